// The check shared by the byte-convention fuzz target and the record tests: a
// record read in one MARC-8 convention ("M", "O" or "V"), written in another and
// read from that into UTF-8 gives the characters it gives written in its own
// convention and read from that, or is refused for a nonfiling count that the
// other convention cannot hold.  (Written in its own convention a record is
// written as loaded, with the load's clean-ups; those are the stability check's
// to judge, so they are on both sides here.)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/LoadWriteStability.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"

namespace quillmark::conventions {

inline constexpr std::array<const char*, 3> kConventions{"M", "O", "V"};

// The convention read, the one written in between, and the record options (as
// the stability check has them), from one octet of choice and one of options.
struct Settings {
    int read = 0;
    int between = 0;
    unsigned options = 0;

    static Settings From(std::uint8_t choice, std::uint8_t optionBits) {
        return {choice % 3, (choice / 3) % 3, optionBits};
    }

    std::string Describe() const {
        return std::string("read ") + kConventions[read] + ", written " + kConventions[between] + ", options " +
               std::to_string(options);
    }

    // A record object with the options, reading `in` into `out`.
    void Apply(Utf8MarcRecordClass& r, const char* in, const char* out) const {
        stability::Settings{0, 0, options}.Apply(r);
        r.CharacterSetIn(in);
        r.CharacterSetOut(out);
    }
};

// The live fields in list order: tag, indicators and text.
inline std::vector<std::string> Fields(Utf8MarcRecordClass& r) {
    std::vector<std::string> out;
    for (r.FldMoveTop(); r.FldMoveNext(true);) out.push_back(r.FldTag() + " " + r.FldInd() + " " + r.FldText());
    return out;
}

// The record read in `in`, written in `between`: `written` and the fields read
// from it into UTF-8.  False when the record does not load, write or load again;
// `refusal` is then the number of the error its writing refused it with, if any.
inline bool ReadBack(std::string_view record, const Settings& s, const char* in, const char* between,
                     std::string& written, std::vector<std::string>& fields, int& refusal) {
    refusal = 0;
    Utf8MarcRecordClass first;
    s.Apply(first, in, between);
    first.MarcRecordIn(record);
    if (first.MarcRecordIn().empty()) return false;
    try {
        written = first.MarcRecordOut();
    } catch (const Error& e) {
        refusal = e.Number();
        return false;
    }
    Utf8MarcRecordClass back;
    s.Apply(back, between, "U");
    back.MarcRecordIn(written);
    if (back.MarcRecordIn().empty()) return false;
    fields = Fields(back);
    return true;
}

// Empty when the record reads into UTF-8 the same by way of its own convention
// and of the other (or when it does not load or write in its own); else what
// differed.
inline std::string Check(std::string_view record, const Settings& s) {
    std::string own, written;
    std::vector<std::string> want, got;
    int refusal = 0;
    if (!ReadBack(record, s, kConventions[s.read], kConventions[s.read], own, want, refusal)) return {};
    if (!ReadBack(record, s, kConventions[s.read], kConventions[s.between], written, got, refusal)) {
        // The other convention may write a field's nonfiling characters as more than
        // its indicator counts (eszett as a reference under "V"): such a record is
        // refused, never written with a wrong count.
        if (refusal == static_cast<int>(ErrorCode::NonfilingCountUnwritable)) return {};
        return "the record written in the other convention does not load again (" + s.Describe() + ")";
    }
    if (want == got) return {};
    std::string fault = "read back otherwise (" + s.Describe() + ")\nwritten: " + written;
    for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
        const std::string a = i < want.size() ? want[i] : "(none)", b = i < got.size() ? got[i] : "(none)";
        if (a != b) fault += "\nown:   " + a + "\nother: " + b;
    }
    return fault;
}

}  // namespace quillmark::conventions
