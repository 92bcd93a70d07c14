// Small bibliographic records for the tests of the RDA changes, written field by
// field with "$" standing for the subfield delimiter.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::rda::testing {

using testing_support::Fields;
using testing_support::Marc;
using testing_support::Shown;

// A record of the leader and fields "tag" -> "indicators + text" (control fields
// without indicators).
inline std::string BibRecord(const std::string& leader,
                             const std::vector<std::pair<std::string, std::string>>& fields) {
    iso2709::Writer w;
    for (const auto& [tag, text] : fields) w.AddField(tag, Marc(text));
    return w.Finish(leader);
}

// An 008 for books with the given characters put at their 0-based positions.
inline std::string Data008(const std::vector<std::pair<int, std::string>>& at = {}) {
    std::string d = "200101s2001    xxu           000 0 eng d";
    for (const auto& [pos, s] : at) d.replace(static_cast<std::size_t>(pos), s.size(), s);
    return d;
}

// The texts of the fields with a tag, in record order, "$" for the delimiter.
inline std::vector<std::string> TextsOf(Utf8MarcRecordClass& r, const std::string& tag) {
    std::vector<std::string> out;
    r.FldMoveTop();
    while (r.FldFindNext(tag)) out.push_back(Shown(r.FldText()));
    return out;
}

}  // namespace quillmark::rda::testing
