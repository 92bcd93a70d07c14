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

}  // namespace

void RecastOnline300a(Utf8MarcRecordClass& record, bool& useNumeral) {
    record.FldMoveTop();
    while (record.FldFindNext("337")) {
        if (record.SfdFindFirst("a") && record.SfdNorm() == "UNMEDIATED") return;
    }
    bool remote = false;
    record.FldMoveTop();
    while (!remote && record.FldFindNext("007")) remote = record.FldText().starts_with("cr");
    if (!remote) return;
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
    const std::string head = useNumeral ? "1 online resource" : "online resource";
    // An extent that says the resource is electronic already counts it: "1
    // electronic resource" becomes "1 online resource", never "1 online resource
    // (1 electronic resource)".
    const std::string lower = vb::LCase(extent);
    const std::string_view phrase = "electronic resource";
    if (const auto at = lower.find(phrase); at != std::string::npos) {
        const std::string before = vb::Trim(extent.substr(0, at));
        const std::string rest = extent.substr(at + phrase.size());
        const bool counted = before.empty() || before.find_first_not_of("0123456789") == std::string::npos;
        record.SfdText(counted ? head + rest + tail : head + " (" + before + ")" + rest + tail);
    } else {
        record.SfdText(head + " (" + extent + ")" + tail);
    }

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
