// The octets that structure MARC data, a record builder, and a comparison of
// octet strings that shows, when they differ, the octets from the first
// difference in hexadecimal with the structural ones named.
//
// The constants are spelled out here rather than taken from marc/, so that a
// test of the project's own constants compares with an independent value.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "marc/Iso2709.h"

namespace quillmark::testing_support {

// One-octet strings, for building field and record texts with +.
inline const std::string kD(1, '\x1F');    // subfield delimiter (ISO 2709 unit separator)
inline const std::string kFt(1, '\x1E');   // field terminator
inline const std::string kRt(1, '\x1D');   // record terminator
inline const std::string kEsc(1, '\x1B');  // escape: opens a MARC-8 character set change

// Leaders of a book record whose length and base address the writer fills in;
// leader/09 says how the record's text is encoded.
inline constexpr std::string_view kUtf8Leader = "00000nam a2200000 a 4500";
inline constexpr std::string_view kMarc8Leader = "00000nam  2200000 a 4500";

// A record of (tag, indicators + text) fields, field texts without their
// terminators, written by the project's ISO 2709 writer under the given leader.
inline std::string MakeRecord(const std::vector<std::pair<std::string, std::string>>& fields,
                              std::string_view leader = kUtf8Leader) {
    iso2709::Writer w;
    for (const auto& [tag, text] : fields) w.AddField(tag, text);
    return w.Finish(leader);
}

// How many octets a failed comparison shows from the first difference.
inline constexpr std::size_t kShownOctets = 32;

// The octets of `s` from `from` on, at most kShownOctets of them: each in
// hexadecimal, the structural ones by name, and "..." when more follow.
inline std::string OctetsFrom(std::string_view s, std::size_t from) {
    if (from >= s.size()) return "(ends here)";
    std::string out;
    const std::size_t end = std::min(s.size(), from + kShownOctets);
    for (std::size_t i = from; i < end; ++i) {
        if (!out.empty()) out += ' ';
        switch (static_cast<unsigned char>(s[i])) {
            case 0x1B: out += "ESC"; break;
            case 0x1D: out += "RT"; break;
            case 0x1E: out += "FT"; break;
            case 0x1F: out += "DELIM"; break;
            default: {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(s[i]));
                out += hex;
            }
        }
    }
    if (end < s.size()) out += " ...";
    return out;
}

// For EXPECT_PRED_FORMAT2(SameBytes, actual, expected): passes when the two
// strings hold the same octets; otherwise says where they first differ, both
// lengths, and both strings from that offset (ESC, DELIM, FT and RT named).
inline ::testing::AssertionResult SameBytes(const char* actualExpr, const char* expectedExpr,
                                            std::string_view actual, std::string_view expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin());
    return ::testing::AssertionFailure()
           << actualExpr << " and " << expectedExpr << " differ at offset " << at << " (lengths "
           << actual.size() << " and " << expected.size() << ")\n"
           << "  " << actualExpr << ": " << OctetsFrom(actual, at) << "\n"
           << "  " << expectedExpr << ": " << OctetsFrom(expected, at);
}

}  // namespace quillmark::testing_support
