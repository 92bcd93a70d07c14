// The two record content tests that read the loaded record text.
#include "marc/ContentTests.h"

#include <vector>

#include "marc/Iso2709.h"
#include "platform/VbString.h"

namespace quillmark::content {
namespace {

struct LoadedField {
    std::string_view tag;
    long length = 0;
    // Past the two indicators, without the terminator; empty when the field is too
    // short to hold both or lies outside the data.
    std::string_view content;
};

// The fields of a loaded text as the content tests split it: entries of 12
// characters while the entry's start lies within the directory.  A field shorter
// than its indicators and terminator, or reaching past the data, has no content.
std::vector<LoadedField> SplitLoadedText(std::string_view record) {
    std::vector<LoadedField> fields;
    const long base = iso2709::BaseAddress(record);
    if (base < iso2709::kMinBaseAddress || static_cast<std::size_t>(base) > record.size()) return fields;
    const std::string_view data = iso2709::RecordDataOf(record);
    for (const auto& e : iso2709::ParseDirectory(iso2709::DirectoryOf(record))) {
        LoadedField f;
        f.tag = e.tag;
        f.length = e.length;
        if (e.length >= 3 && e.start <= static_cast<long>(data.size()) &&
            e.length - 3 <= static_cast<long>(data.size()) - e.start - 2) {
            f.content = data.substr(static_cast<std::size_t>(e.start + 2), static_cast<std::size_t>(e.length - 3));
        }
        fields.push_back(f);
    }
    return fields;
}

bool Between(std::string_view tag, std::string_view low, std::string_view high) {
    return tag >= low && tag <= high;
}

// Expected first code and codes allowed before it; false when the tag is not tested.
bool LeadingRule(std::string_view format, std::string_view tag, char& expected, std::string_view& allowed) {
    if (tag.size() >= 2 && tag.substr(0, 2) == "00") return false;
    if (format == "A") {
        if (tag.empty() || (tag[0] != '1' && tag[0] != '4' && tag[0] != '5')) return false;
        const std::string_view end = tag.size() >= 3 ? tag.substr(1, 2) : std::string_view{};
        expected = end == "80" ? 'x' : end == "81" ? 'z' : end == "82" ? 'y' : end == "85" ? 'v' : 'a';
        allowed = tag[0] == '1' ? "68" : "wi68";
        return true;
    }
    expected = 'a';
    if (Between(tag, "700", "740")) {
        allowed = "68i";
        return true;
    }
    allowed = "68";
    return Between(tag, "100", "130") || tag == "222" || tag == "240" || tag == "245" ||
           Between(tag, "400", "440") || Between(tag, "600", "651") || tag == "655" || Between(tag, "800", "830");
}

}  // namespace

void AddMessageLine(std::string& messages, std::string_view line) {
    if (!messages.empty()) messages += "\r\n";
    messages += line;
}

bool FindUnexpectedLeadingSubfields(std::string_view record, std::string_view format, std::string& messages) {
    messages.clear();
    if (record.empty() || format.size() != 1 || vb::InStr("ABDFMPSU", format) == 0) return false;
    bool found = false;
    for (const auto& f : SplitLoadedText(record)) {
        if (f.length < 4) continue;
        char expected = 'a';
        std::string_view allowed;
        if (!LeadingRule(format, f.tag, expected, allowed)) continue;
        const std::string_view first = f.content.size() >= 2 ? f.content.substr(1, 1) : std::string_view{};
        if (first.size() == 1 && first[0] == expected) continue;
        const char marker[2] = {kSubfieldDelimiter, expected};
        const std::size_t at = f.content.find(std::string_view(marker, 2));
        std::string_view named = first;
        if (at != std::string_view::npos) {
            bool unexpected = false;
            for (std::size_t i = 0; i + 1 < at && !unexpected; ++i) {
                if (f.content[i] != kSubfieldDelimiter) continue;
                if (allowed.find(f.content[i + 1]) == std::string_view::npos) {
                    named = f.content.substr(i + 1, 1);
                    unexpected = true;
                }
            }
            if (!unexpected) continue;
        }
        AddMessageLine(messages, std::string(f.tag) + " began with unexpected subfield $" + std::string(named));
        found = true;
    }
    return found;
}

bool FindBlankSubfieldCodes(std::string_view record, std::string& messages) {
    messages.clear();
    if (record.empty()) return false;
    bool found = false;
    const char marker[2] = {kSubfieldDelimiter, ' '};
    for (const auto& f : SplitLoadedText(record)) {
        if (f.length <= 1 || f.tag.substr(0, 2) == "00") continue;
        if (f.content.find(std::string_view(marker, 2)) == std::string_view::npos) continue;
        AddMessageLine(messages, std::string(f.tag) + " has 'blank' subfield");
        found = true;
    }
    return found;
}

}  // namespace quillmark::content
