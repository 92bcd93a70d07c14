// Recasting the extent of a remote electronic resource.
#include "rda/RdaOnline300.h"

#include <string_view>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark::rda {

namespace {

bool IsClosingPunctuation(char c) { return c == ';' || c == ':' || c == ',' || c == ' '; }

bool EndsWithIntroducer(const std::string& s) {
    return !s.empty() && (s.back() == ';' || s.back() == ':' || s.back() == ',');
}

// Where the extent already counts the resource ("2 electronic resources", maybe with a
// parenthesised extent after it), the count and its noun stay and only the word
// "electronic" changes; the length of the leading "N electronic resource(s)" is
// returned with the count and the plural, 0 when the extent does not begin so.
struct CountedResource {
    std::size_t length = 0;
    std::string count;
    bool plural = false;
};

CountedResource CountedElectronicResource(const std::string& extent) {
    CountedResource found;
    std::size_t at = 0;
    while (at < extent.size() && extent[at] >= '0' && extent[at] <= '9') ++at;
    found.count = extent.substr(0, at);
    while (at < extent.size() && extent[at] == ' ') ++at;
    constexpr std::string_view kNoun = "electronic resource";
    if (!vb::EqualsIgnoringCase(std::string_view(extent).substr(at, kNoun.size()), kNoun)) return {};
    at += kNoun.size();
    if (at < extent.size() && (extent[at] == 's' || extent[at] == 'S')) {
        found.plural = true;
        ++at;
    }
    // Only the whole extent, or the extent followed by its parenthesised detail.
    if (const std::string rest = vb::Trim(extent.substr(at)); !rest.empty() && rest.front() != '(') return {};
    found.length = at;
    return found;
}

// Takes the qualifier "(electronic resource)" out of an extent such as
// "1 v. (electronic resource)", with the blank before it.
std::string WithoutElectronicQualifier(const std::string& extent) {
    constexpr std::string_view kQualifier = "(electronic resource)";
    const std::string lower = vb::LCase(extent);
    const auto at = lower.find(kQualifier);
    if (at == std::string::npos) return extent;
    const std::string rest = extent.substr(at + kQualifier.size());
    return vb::Trim(vb::RTrim(extent.substr(0, at)) + (rest.empty() || rest.front() == ' ' ? rest : " " + rest));
}

// The new extent: "N online resource(s)" where the old one counted electronic or online
// resources, else "1 online resource (old extent)", never with empty parentheses.
std::string OnlineExtent(const std::string& extent, bool useNumeral) {
    if (const CountedResource counted = CountedElectronicResource(extent); counted.length > 0) {
        const std::string count = counted.count.empty() ? (useNumeral ? "1" : "") : counted.count;
        const std::string noun = counted.plural ? "online resources" : "online resource";
        return (count.empty() ? noun : count + " " + noun) + extent.substr(counted.length);
    }
    const std::string head = useNumeral ? "1 online resource" : "online resource";
    const std::string inner = WithoutElectronicQualifier(extent);
    return inner.empty() ? head : head + " (" + inner + ")";
}

}  // namespace

void RecastOnline300a(Utf8MarcRecordClass& record, bool& useNumeral) {
    // Only a remote resource that no 337 calls unmediated is recast.  The 007 is
    // looked at first: most records have no remote one, and the comparison form of
    // each 337 costs more than the search.
    bool remote = false;
    record.FldMoveTop();
    while (!remote && record.FldFindNext("007")) remote = record.FldText().starts_with("cr");
    if (!remote) return;
    record.FldMoveTop();
    while (record.FldFindNext("337")) {
        if (record.SfdFindFirst("a") && record.SfdNorm() == "UNMEDIATED") return;
    }
    if (!record.FldFindFirst("300") || !record.SfdFindFirst("a")) return;
    const std::string norm = record.SfdNorm();
    if (norm.find("ONLINE RESOURCE") != std::string::npos) return;

    std::string extent = record.SfdText();
    std::string tail;
    while (!extent.empty() && IsClosingPunctuation(extent.back())) {
        tail.insert(tail.begin(), extent.back());
        extent.pop_back();
    }
    if (extent.ends_with("pages.") || extent.ends_with("leaves.")) {
        extent.pop_back();
        tail.insert(tail.begin(), '.');
    }
    record.SfdText(OnlineExtent(extent, useNumeral) + tail);

    if (!record.SfdFindFirst("c")) return;
    record.SfdDelete(false);
    if (!record.SfdFindFirst("b") && !record.SfdFindFirst("a")) return;
    std::string text = record.SfdText();
    if (EndsWithIntroducer(text)) {
        text.pop_back();
        record.SfdText(vb::Trim(text));
    }
}

}  // namespace quillmark::rda
