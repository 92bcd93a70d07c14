// Text tests and the 33X field writer of the 33X derivation.
#include "rda/Rda33xText.h"

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark::rda {

// Gives the 33X derivation its substring tests, its splitter for the 007 list, and its way of
// reading and writing fields. The lookups move the record's current field and subfield, and the
// writer fills the field it has just added.
bool Contains(std::string_view text, std::string_view find) { return text.find(find) != std::string_view::npos; }

bool ContainsAnyCase(std::string_view text, std::string_view find) { return vb::ContainsIgnoringCase(text, find); }

std::vector<std::string> Media007Entries(std::string_view media007List) {
    std::vector<std::string> out;
    constexpr std::string_view kPrefix = "007:";
    std::size_t pos = 0;
    // An entry without the "007:" prefix is skipped, so an empty list yields nothing.
    // "007:cr//007:he" yields "cr" and "he".
    while (pos <= media007List.size()) {
        const std::size_t end = media007List.find("//", pos);
        const std::string_view entry =
            media007List.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (entry.starts_with(kPrefix)) out.emplace_back(entry.substr(kPrefix.size()));
        if (end == std::string_view::npos) break;
        pos = end + 2;
    }
    return out;
}

std::string Rda33xSource(std::string_view tag) {
    // A tag other than 336 and 337 is taken as 338.
    return tag == "336" ? "rdacontent" : tag == "337" ? "rdamedia" : "rdacarrier";
}

void AddRda33xField(Utf8MarcRecordClass& record, const std::string& tag, const std::string& term,
                    const std::string& code, bool useBothAandB) {
    const std::string source = Rda33xSource(tag);
    // The field must exist before its subfields are added, and their order here is their order in
    // the record.
    record.FldAdd(tag, "  ", "", false);
    record.SfdAdd("a", term);
    if (useBothAandB && !code.empty()) record.SfdAdd("b", code);
    record.SfdAdd("2", source);
}

bool FirstFieldText(Utf8MarcRecordClass& record, const std::string& tag, std::string& text) {
    // Cleared first so that a failed search cannot leave an older text behind.
    text.clear();
    if (!record.FldFindFirst(tag)) return false;
    text = record.FldText();
    return true;
}

std::string FirstSubfieldOfFirstField(Utf8MarcRecordClass& record, const std::string& tag,
                                      const std::string& code) {
    if (!record.FldFindFirst(tag)) return {};
    if (!record.SfdFindFirst(code)) return {};
    return record.SfdText();
}

}  // namespace quillmark::rda
