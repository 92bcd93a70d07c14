// Helpers for tests that build records through the record's own members.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "marc/FieldSortKey.h"
#include "marc/FieldText.h"
#include "marc/Iso2709.h"
#include "marc/RecordCursorHooks.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark::testing_support {

// Field text with "$" shown for the subfield delimiter, and back.
inline std::string Shown(const std::string& text) { return vb::Replace(text, "\x1F", "$"); }
inline std::string Marc(const std::string& text) { return vb::Replace(text, "$", "\x1F"); }

// The live fields in list order, each as "tag ind text".
inline std::vector<std::string> Fields(Utf8MarcRecordClass& r) {
    std::vector<std::string> out;
    const int saved = r.FldPointer();
    for (r.FldMoveTop(); r.FldMoveNext(true);) out.push_back(r.FldTag() + " " + r.FldInd() + " " + Shown(r.FldText()));
    r.FldPointer(saved);
    return out;
}

// The records of an ISO 2709 file in their order, at most `most` of them.
inline std::vector<std::string> RecordsOf(const std::filesystem::path& file,
                                          std::size_t most = std::numeric_limits<std::size_t>::max()) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> out;
    std::string_view rest = bytes;
    for (std::string_view r = iso2709::NextRecord(rest); !r.empty() && out.size() < most; r = iso2709::NextRecord(rest)) {
        out.emplace_back(r);
    }
    return out;
}

// Each live field's keys against those its tag, indicators and text give now; the
// fields whose keys were kept from the translation are counted in `kept`.
inline void ExpectKeysOfWhatFieldsHold(Utf8MarcRecordClass& r, const std::string& where, int& kept) {
    FieldList& list = RecordCursorHooks::Fields(r);
    for (int i = 0; i < list.FieldCount; ++i) {
        const FieldRecord& f = list[i];
        if (f.Deleted) continue;
        kept += f.KeyFromSource;
        std::string key = RecordCursorHooks::BuildFieldOrderKey(r, f.Tag, f.Indicators, FieldText(f));
        std::string subKey;
        SplitAtLinkage(key, subKey);
        EXPECT_EQ(f.SortKey, key) << where << " field " << f.Tag << ": " << FieldText(f);
        EXPECT_EQ(f.SortSubKey, subKey) << where << " field " << f.Tag << ": " << FieldText(f);
    }
}

}  // namespace quillmark::testing_support
