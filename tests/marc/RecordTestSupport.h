// Helpers for tests that build records through the record's own members.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The records of an ISO 2709 file, at most `most` of them.
inline std::vector<std::string> RecordsOf(const std::filesystem::path& file, std::size_t most) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    std::string record;
    while (out.size() < most && std::getline(in, record, '\x1D')) out.push_back(record + '\x1D');
    return out;
}

}  // namespace quillmark::testing_support
