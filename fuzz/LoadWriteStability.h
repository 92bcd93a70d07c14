// The load-write stability check shared by the fuzz target and the record tests: a
// record written from a load and loaded again writes the same bytes, under every
// input and output character set and every option that steers a load.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"

namespace quillmark::stability {

inline constexpr std::array<const char*, 5> kSetsIn{"U", "M", "O", "V", "L"};
inline constexpr std::array<const char*, 6> kSetsOut{"U", "M", "O", "V", "L", "ULC"};
// The options below, one bit each.
inline constexpr int kOptionCount = 11;

// One way of loading and writing: the sets and a bit per option.
struct Settings {
    int setIn = 0;
    int setOut = 0;
    unsigned options = 0;

    // A configuration read from one octet of choice and one of options.
    static Settings From(std::uint8_t choice, std::uint8_t optionBits, std::uint8_t moreBits) {
        Settings s;
        s.setIn = choice % kSetsIn.size();
        s.setOut = (choice / kSetsIn.size()) % kSetsOut.size();
        s.options = optionBits | (static_cast<unsigned>(moreBits) << 8);
        return s;
    }

    std::string Describe() const {
        return std::string("in ") + kSetsIn[setIn] + ", out " + kSetsOut[setOut] + ", options " +
               std::to_string(options & ((1u << kOptionCount) - 1));
    }

    void Apply(Utf8MarcRecordClass& r) const {
        auto bit = [&](int n) { return ((options >> n) & 1u) != 0; };
        r.CharacterSetIn(kSetsIn[setIn]);
        r.CharacterSetOut(kSetsOut[setOut]);
        r.IgnoreSfdOrder(bit(0));
        r.TestFieldOrder(!bit(1));
        r.TestSubfieldOrder(!bit(2));
        r.MakeNoChange(bit(3));
        r.PreserveLeadingNumericSubfields(bit(4));
        r.DisableUtf8Decomposition(bit(5));
        r.ForceInvalidIndicatorValues(!bit(6));
        r.RemoveDuplicative035Fields(!bit(7));
        r.UseDoubleWidthDiacritics(bit(8));
        r.RemoveDuplicateOclcNumbers(bit(9));
        if (bit(10)) {
            r.SetDefaultFldOrderAuth();
            r.SetDefaultFldOrderBib();
            r.SetDefaultFldOrderHold();
        }
    }
};

// Empty when loading `record` into `r` as it stands, writing it, loading that and
// writing again gives the same bytes twice (or when the record does not load or
// write at all); else what differed, with `describe` naming the set-up.  The
// second load declares `setIn` when one is given.
inline std::string WrittenTwice(Utf8MarcRecordClass& r, std::string_view record, const char* setIn,
                                const std::string& describe) {
    r.MarcRecordIn(record);
    if (r.MarcRecordIn().empty()) return {};
    std::string first;
    try {
        first = r.MarcRecordOut();
    } catch (const Error&) {
        return {};
    }
    // A record whose every field was left out on load is written bare (leader and
    // terminators), which is no record to load again; the load has reported each field.
    if (first.empty() || first.size() == iso2709::kLeaderLength + 2) return {};
    if (setIn) r.CharacterSetIn(setIn);
    r.MarcRecordIn(first);
    if (r.MarcRecordIn().empty()) return "the written record does not load again: " + r.IsMarcErrorText();
    std::string second;
    try {
        second = r.MarcRecordOut();
    } catch (const Error& e) {
        return std::string("the written record does not write again: ") + e.what();
    }
    if (second == first) return {};
    std::size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    return "written twice, the records differ from octet " + std::to_string(at) + " (" + describe +
           ")\nfirst:  " + first + "\nsecond: " + second;
}

// Empty when loading `record`, writing it, loading that (in the set it was written
// in) and writing again gives the same bytes twice (or when the record does not load or write at all); else what
// differed.
inline std::string Check(std::string_view record, const Settings& settings) {
    Utf8MarcRecordClass r;
    settings.Apply(r);
    // What was written is loaded again as a caller would load that file: declared in
    // the set it was written in.  Declaring the first input's set instead would read
    // MARC-8 written as "M" with the "V" table (or the reverse), which changes the
    // characters whatever the record holds; that is no load of what was written.
    return WrittenTwice(r, record, kSetsOut[settings.setOut], settings.Describe());
}

}  // namespace quillmark::stability
