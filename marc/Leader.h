// The record leader: its default form, the format code derived from leader/06-07,
// the serial test, and reading and overwriting positions (counted from 0) under
// the guard that keeps a record within its family of types.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::leader {

inline constexpr std::string_view kDefaultLeader = "00000n    2200000n  4500";
inline constexpr int kLength = 24;

// The bibliographic record types of MARC 21 (leader/06), the family within which
// leader/06 may change.
inline constexpr std::string_view kBibliographicTypes = "acdefgijkmoprt";
// Bibliographic types MARC 21 has made obsolete that old records still carry:
// b (archival and manuscripts control, now p), h (microform publications) and
// n (special instructional material).  A run handles such a record as a
// bibliographic record, but no change of leader/06 leads to or from them.
inline constexpr std::string_view kObsoleteBibliographicTypes = "bhn";
inline constexpr std::string_view kHoldingsTypes = "uvxy";

// Whether leader/06 is that of a bibliographic record, current or obsolete.
[[nodiscard]] constexpr bool IsBibliographicType(char type) {
    return kBibliographicTypes.find(type) != std::string_view::npos ||
           kObsoleteBibliographicTypes.find(type) != std::string_view::npos;
}

// True when leader/06-07 are those of a serial: "a" followed by "b", "i" or "s".
// An argument of exactly two characters is leader/06-07 itself; 3 to 6 characters
// (and the empty text) give False; longer ones are read at leader/06-07.
bool SerialBibliographicRecord(std::string_view leaderOrTypeAndLevel);

// The one-letter format code of a leader: an argument of 24 characters or more is
// read at leader/06, a shorter one at its first character; "?" for unknown types.
std::string FormatCode(std::string_view leaderOrType);

// Whether leader/06 may change from `current` to `proposed`: a blank accepts any
// type; bibliographic and holdings types change only within their family; every
// other type never changes.
bool TypeChangeAllowed(char current, char proposed);

// `length` characters from `position`; "" when the leader is empty, the position is
// above 23 or the span passes position 24.  Negative arguments throw Error 5.
std::string GetValue(std::string_view leader, int position, int length);

// Overwrites the leader from `position` with `value` when the change fits a
// 24-character leader and passes the type guard at leader/06.  Returns whether
// anything was written.  A negative position is refused.
bool ChangeValue(std::string& leader, int position, std::string_view value);

}  // namespace quillmark::leader
