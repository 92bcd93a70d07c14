// Reading, checking, repairing and writing the ISO 2709 form of a record.
#include "marc/Iso2709.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Error.h"
#include "platform/VbString.h"

namespace quillmark::iso2709 {

// Blanks are skipped wherever they stand and any other non-digit ends the number: " 12 3" reads as
// 123, "12a4" as 12, and text without digits as 0.
long ReadNumber(std::string_view digits) {
    long value = 0;
    for (const char c : digits) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        // Further digits are dropped once the value is past this bound, so a long run of digits
        // stays too large but stops growing.
        if (value > kMaxRecordLength * 100000L) continue;  // already beyond any use
        value = value * 10 + (c - '0');
    }
    return value;
}

long RecordLength(std::string_view record) { return ReadNumber(record.substr(0, 5)); }

long BaseAddress(std::string_view record) {
    // substr throws when it starts beyond the end, so a text too short to hold a base address
    // reads as 0.
    if (record.size() <= 12) return 0;
    return ReadNumber(record.substr(12, 5));
}

// Returns "" when the record passes, else the reason of the first check that fails. The order
// matters: the size check protects the fixed indexes, and base <= length <= size keeps the
// directory terminator's index inside the text. A stated length shorter than the text passes, and
// the last two checks look at the end of the text, not at the stated length.
std::string_view CheckStructure(std::string_view record) {
    if (record.size() < kMinRecordLength) return kTooShort;
    // Tested octet by octet because ReadNumber is more lenient: it would skip blanks and stop
    // quietly at a letter.
    for (std::size_t i = 0; i < 5; ++i) {
        if (record[i] < '0' || record[i] > '9') return kLengthNotNumeric;
    }
    const long size = static_cast<long>(record.size());
    const long length = RecordLength(record);
    if (length > size) return kLengthMismatch;
    const long base = BaseAddress(record);
    if (base > length) return kBaseBeyondRecord;
    if (base < kMinBaseAddress) return kBaseUnacceptable;
    // The base address counts from 0 and points at the first field's data, so the octet just
    // before it closes the directory.
    if (record[static_cast<std::size_t>(base - 1)] != kFieldTerminator) return kDirectoryNotTerminated;
    if (record.back() != kRecordTerminator) return kRecordNotTerminated;
    if (record[record.size() - 2] != kFieldTerminator) return kLastFieldNotTerminated;
    return {};
}

std::string RepairShortLeader(std::string_view record) {
    const std::string leader = vb::Left(record, kLeaderLength);
    // The last "45" is wanted, since the same digits can also occur earlier in the leader, in the
    // length or the base address.
    const long p = vb::InStrRev(leader, "45");
    std::string text(record);
    // With "45" at 1-based 19, two blanks go in before it and it lands at 21. At 21 it is already
    // in place, and at 0 it was not found; both leave the text as it is.
    if (p >= 1 && p <= 20) {
        // 21 - p blanks at 1-based p: "45" moves to 1-based 21-22.
        text.insert(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(21 - p), ' ');
    }
    return text;
}

// Tries the record as it stands, then once more with its leader repaired. After a repair, `text`
// differs from the input, so a caller must go on with `text` and not with the record it passed in.
Acceptance Accept(std::string_view record) {
    Acceptance result;
    result.message = CheckStructure(record);
    if (result.message.empty()) {
        result.accepted = true;
        result.text = std::string(record);
        return result;
    }
    std::string repaired = RepairShortLeader(record);
    // The repair only ever inserts blanks, so an equal size means nothing was changed and the
    // first message stands.
    if (repaired.size() == record.size()) return result;
    // Both fail: the reason is that of the repaired text, the one a load checks.
    result.message = CheckStructure(repaired);
    if (result.message.empty()) {
        result.accepted = true;
        result.text = std::move(repaired);
    }
    return result;
}

// The directory without its closing terminator, as a view into the record. A base address of 49
// gives 49 - 1 - 24 = 24 octets, two entries of 12. A base address out of range gives "".
std::string_view DirectoryOf(std::string_view record) {
    const long base = BaseAddress(record);
    if (base < kMinBaseAddress || static_cast<std::size_t>(base) > record.size()) return {};
    return record.substr(kLeaderLength, static_cast<std::size_t>(base) - 1 - kLeaderLength);
}

std::string_view RecordDataOf(std::string_view record) {
    const long base = BaseAddress(record);
    // Here the base address must lie strictly inside the record: at base == size, the length size
    // - 1 - base would wrap round. The octet left off the end is the record terminator.
    if (base < kMinBaseAddress || static_cast<std::size_t>(base) >= record.size()) return {};
    return record.substr(static_cast<std::size_t>(base), record.size() - 1 - static_cast<std::size_t>(base));
}

namespace {

// A directory number as ReadNumber reads it.  Nearly every one is all digits, which
// reads straight through; anything else (a blank, a letter, a short last entry)
// takes ReadNumber's road.
template <std::size_t Width>
long ReadEntryNumber(std::string_view entry, std::size_t at) {
    // Every digit is converted without stopping. An octet below '0' wraps to a large unsigned
    // number, so the one test digit > 9 catches both sides, and a value spoilt that way is thrown
    // away for ReadNumber's.
    if (entry.size() >= at + Width) {
        long value = 0;
        unsigned outside = 0;
        for (std::size_t i = 0; i < Width; ++i) {
            const unsigned digit = static_cast<unsigned char>(entry[at + i]) - static_cast<unsigned>('0');
            outside |= digit > 9 ? 1U : 0U;
            value = value * 10 + static_cast<long>(digit);
        }
        if (outside == 0) return value;
    }
    return ReadNumber(entry.substr(at, Width));
}

}  // namespace

// An entry is a tag of 3, a length of 4 and a start of 5 octets: "245001200345" is tag 245, length
// 12, start 345. A short last entry is read as far as it goes, and a number with no octets at all
// keeps its default. `at` must not lie beyond the directory's end, or substr throws.
DirectoryEntry ReadDirectoryEntry(std::string_view directory, std::size_t at) {
    DirectoryEntry e;
    e.entry = directory.substr(at, kEntryLength);
    e.tag = e.entry.substr(0, 3);
    if (e.entry.size() > 3) e.length = ReadEntryNumber<4>(e.entry, 3);
    if (e.entry.size() > 7) e.start = ReadEntryNumber<5>(e.entry, 7);
    return e;
}

std::vector<DirectoryEntry> ParseDirectory(std::string_view directory) {
    std::vector<DirectoryEntry> entries;
    // The extra one is for a short last entry: 30 octets give entries at 0, 12 and 24, which is 30
    // / 12 + 1 = 3.
    entries.reserve(directory.size() / kEntryLength + 1);
    for (std::size_t at = 0; at < directory.size(); at += kEntryLength) entries.push_back(ReadDirectoryEntry(directory, at));
    return entries;
}

bool FieldInsideData(const DirectoryEntry& entry, std::string_view data) {
    const long size = static_cast<long>(data.size());
    const long text = entry.length - 1;  // without the terminator
    // A length of 0 or 1 leaves no text and is refused. The start is compared before it is
    // subtracted. In 100 octets of data, start 90 with length 11 fits (10 <= 10), while length 12
    // does not.
    return text >= 1 && entry.start <= size && text <= size - entry.start;
}

// The field without its terminator, as a view into `data`. An entry that points outside gives "",
// so a caller who must tell the cases apart asks FieldInsideData.
std::string_view FieldText(const DirectoryEntry& entry, std::string_view data) {
    if (!FieldInsideData(entry, data)) return {};
    return data.substr(static_cast<std::size_t>(entry.start), static_cast<std::size_t>(entry.length - 1));
}

namespace {

// Where each subfield of an 007 lands, by category; -1 where the code has no place.
struct Category007 {
    char category;
    int length;
};
// The index of a category here is its column in kPositions, so a category added or moved here
// needs the same change in every row there.
constexpr std::array<Category007, 15> kCategories{{{'a', 8}, {'c', 14}, {'d', 6}, {'f', 10}, {'g', 9},
                                                   {'h', 13}, {'k', 6}, {'m', 23}, {'o', 2}, {'q', 2},
                                                   {'r', 11}, {'s', 14}, {'t', 2}, {'v', 9}, {'z', 2}}};

// Positions by code, for the categories in kCategories' order a c d f g h k m o q r s t v z.
struct CodePositions {
    char code;
    std::array<signed char, 15> at;
};
// The gaps between positions leave room for longer values: in category "h", $f starts at 5 and $g
// at 9, so $f may hold four characters before it runs into $g.
constexpr std::array<CodePositions, 16> kPositions{{
    //        a   c   d   f   g   h   k   m   o   q   r   s   t   v   z
    {'b', {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1}}},
    {'d', {{3, 3, 3, 3, 3, 3, 3, 3, -1, -1, 3, 3, -1, 3, -1}}},
    {'e', {{4, 4, 4, 5, 4, 4, 4, 4, -1, -1, 4, 4, -1, 4, -1}}},
    {'f', {{5, 5, 5, 6, 5, 5, 5, 5, -1, -1, 5, 5, -1, 5, -1}}},
    {'g', {{6, 6, -1, 9, 6, 9, -1, 6, -1, -1, 6, 6, -1, 6, -1}}},
    {'h', {{7, 9, -1, -1, 7, 10, -1, 7, -1, -1, 7, 7, -1, 7, -1}}},
    {'i', {{-1, 10, -1, -1, 8, 11, -1, 8, -1, -1, 8, 8, -1, 8, -1}}},
    {'j', {{-1, 11, -1, -1, -1, 12, -1, 9, -1, -1, 9, 9, -1, -1, -1}}},
    {'k', {{-1, 12, -1, -1, -1, -1, -1, 10, -1, -1, -1, 10, -1, -1, -1}}},
    {'l', {{-1, 13, -1, -1, -1, -1, -1, 11, -1, -1, -1, 11, -1, -1, -1}}},
    {'m', {{-1, -1, -1, -1, -1, -1, -1, 12, -1, -1, -1, 12, -1, -1, -1}}},
    {'n', {{-1, -1, -1, -1, -1, -1, -1, 13, -1, -1, -1, 13, -1, -1, -1}}},
    {'o', {{-1, -1, -1, -1, -1, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1}}},
    {'p', {{-1, -1, -1, -1, -1, -1, -1, 15, -1, -1, -1, -1, -1, -1, -1}}},
    {'q', {{-1, -1, -1, -1, -1, -1, -1, 16, -1, -1, -1, -1, -1, -1, -1}}},
    {'4', {{-1, -1, -1, -1, -1, -1, -1, 17, -1, -1, -1, -1, -1, -1, -1}}},
}};

}  // namespace

// Turns a 007 written with subfields into its positional form. Dropping the first delimiter and
// its code leaves the category in front. With category "o", a $b of "u" turns "o|" into "ou".
// Characters between the category and the next delimiter are not taken over.
std::string Positional007(std::string_view text) {
    if (!text.empty() && text.front() == kSubfieldDelimiter) text.remove_prefix(std::min<std::size_t>(2, text.size()));
    const char category = text.empty() ? '\0' : text.front();
    const auto cat = std::find_if(kCategories.begin(), kCategories.end(),
                                  [&](const Category007& c) { return c.category == category; });
    // An unknown category has no length or positions to work with, so the text is kept, codes
    // included, with only its delimiters turned into fill characters. Empty text also comes here
    // and gives "".
    if (cat == kCategories.end()) {
        std::string out(text);
        std::replace(out.begin(), out.end(), kSubfieldDelimiter, kFill);
        return out;
    }
    const auto column = static_cast<std::size_t>(cat - kCategories.begin());
    // Starting from fill characters means a position whose subfield is absent reads "|" and not
    // blank.
    std::string out(static_cast<std::size_t>(cat->length), kFill);
    out[0] = category;
    // Each later subfield: its code is the character after a delimiter; its value
    // runs to the next delimiter or the end.
    std::size_t at = text.find(kSubfieldDelimiter);
    while (at != std::string_view::npos) {
        const std::size_t next = text.find(kSubfieldDelimiter, at + 1);
        // A delimiter at the very end has no code after it and is passed over.
        if (at + 1 < text.size()) {
            const char code = text[at + 1];
            const std::size_t from = at + 2;
            const std::string_view value =
                from >= text.size() ? std::string_view{}
                                    : text.substr(from, (next == std::string_view::npos ? text.size() : next) - from);
            const auto pos = std::find_if(kPositions.begin(), kPositions.end(),
                                          [&](const CodePositions& p) { return p.code == code; });
            // A code without a row, or with -1 for this category, is dropped. When a code is
            // repeated, the later value overwrites the earlier one.
            if (pos != kPositions.end() && pos->at[column] >= 0) {
                const auto p = static_cast<std::size_t>(pos->at[column]);
                // The value replaces as many characters as it has; past the end it lengthens the field.
                if (out.size() < p + value.size()) out.resize(p + value.size(), kFill);
                out.replace(p, value.size(), value);
            }
        }
        at = next;
    }
    return out;
}

// Takes one record off the front of `rest`, terminator included, and moves `rest` past it. Line
// breaks before a record are skipped, and "" means nothing is left. The view points into the
// caller's text, which must outlive it.
std::string_view NextRecord(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == '\n' || rest.front() == '\r')) rest.remove_prefix(1);
    if (rest.empty()) return {};
    const std::size_t end = rest.find(kRecordTerminator);
    // A last record without a terminator is handed over as it is, so that CheckStructure can give
    // the reason for refusing it.
    const std::size_t take = end == std::string_view::npos ? rest.size() : end + 1;
    const std::string_view record = rest.substr(0, take);
    rest.remove_prefix(take);
    return record;
}

namespace {

// The two digits of every number from 00 to 99, one after the other.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) {
        // The pair for n starts at index 2 * n: 37 puts '3' at 74 and '7' at 75.
        pairs[static_cast<std::size_t>(2 * n)] = static_cast<char>('0' + n / 10);
        pairs[static_cast<std::size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// value as `Width` (4 or 5) decimal digits with leading zeros, two digits at a
// time.  The caller has checked that the value fits, so no digit is taken from
// beyond the width.
template <int Width>
void PutDigits(char* out, std::size_t value) {
    static_assert(Width == 4 || Width == 5);
    auto v = static_cast<unsigned>(value);
    if constexpr (Width == 5) {
        // 12345 gives '1' here and leaves 2345, which the pairs below write as "23" and "45".
        const unsigned first = v / 10000;
        *out++ = static_cast<char>('0' + first);
        v -= first * 10000;
    }
    // At most 99 for a value that fits. 10000 at width 4 would give 100 and read beyond the table,
    // which is why callers check first.
    const unsigned high = v / 100;
    std::memcpy(out, kDigitPairs.data() + 2 * high, 2);
    std::memcpy(out + 2, kDigitPairs.data() + 2 * (v - 100 * high), 2);
}

// A directory entry at `entry`: the three-character tag, the length and the start
// (the caller has checked that both fit).
void PutEntry(char* entry, std::string_view tag, std::size_t length, std::size_t start) {
    // Copies three octets whatever the tag's size, so a shorter tag must not get this far.
    std::memcpy(entry, tag.data(), 3);
    PutDigits<4>(entry + 3, length);
    PutDigits<5>(entry + 7, start);
}

}  // namespace

Writer::Writer(std::string source) : source_(std::move(source)) {}

// Both buffers are emptied together because the starts in the directory are offsets into the data.
// The source name stays, so the same writer can take the next record.
void Writer::Clear() {
    directory_.Clear();
    data_.Clear();
}

// The length counts the terminator, as the directory entry does.
void Writer::CheckFieldLength(std::string_view tag, std::size_t length) const {
    if (length > static_cast<std::size_t>(kMaxFieldLength)) {
        throw Error(ErrorCode::RecordTooLong, source_,
                    "Field " + std::string(tag) + " is " + std::to_string(length) +
                        " octets long; ISO 2709 allows at most " + std::to_string(kMaxFieldLength) +
                        ": the record is not written");
    }
}

void Writer::AddField(std::string_view tag, std::string_view text) { AddField(tag, {}, text); }

// Both checks come before anything is appended, so a field that throws leaves the directory and
// the data as they were. A tag that is not three octets long cannot fill its place in an entry,
// and such a field is skipped without an error.
void Writer::AddField(std::string_view tag, std::string_view indicators, std::string_view text) {
    if (tag.size() != 3) return;
    // The field's last octet is the text's or, when there is no text, that of the indicators. One
    // that is already a terminator is not doubled.
    const bool terminated = !text.empty() ? text.back() == kFieldTerminator
                                          : (!indicators.empty() && indicators.back() == kFieldTerminator);
    // Two indicators and 20 octets of text without a terminator make 23, and the terminator then
    // goes to index 22.
    const std::size_t length = indicators.size() + text.size() + (terminated ? 0 : 1);
    CheckFieldLength(tag, length);
    const std::size_t start = data_.Size();
    CheckFieldStart(start);
    AppendEntry(tag, length, start);
    char* at = data_.Extend(length);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero octets.
    if (!indicators.empty()) std::memcpy(at, indicators.data(), indicators.size());
    if (!text.empty()) std::memcpy(at + indicators.size(), text.data(), text.size());
    if (!terminated) at[length - 1] = kFieldTerminator;
}

void Writer::AppendEntry(std::string_view tag, std::size_t length, std::size_t start) {
    PutEntry(directory_.Extend(kEntryLength), tag, length, start);
}

// Tests only where the field begins, so that its start fits the entry. The length of the whole
// record is checked in Finish.
void Writer::CheckFieldStart(std::size_t start) const {
    if (start > static_cast<std::size_t>(kMaxRecordLength)) {
        throw Error(ErrorCode::RecordTooLong, source_,
                    "The record is longer than the " + std::to_string(kMaxRecordLength) +
                        " octets ISO 2709 allows: the record is not written");
    }
}

// Closes a field whose octets were already written to data_ from `start` on, then adds its
// directory entry. The tag must have three octets, which is not tested here as it is in AddField.
// If a limit is passed, the exception leaves the field's data in place without an entry.
void Writer::EndField(std::string_view tag, std::size_t start) {
    // A field whose data already ends in a terminator gets no second one.
    if (data_.Back() != kFieldTerminator) data_.Append(kFieldTerminator);
    const std::size_t length = data_.Size() - start;
    // One combined test for the usual case. The two checks inside then throw with the message that
    // fits.
    if (length > static_cast<std::size_t>(kMaxFieldLength) || start > static_cast<std::size_t>(kMaxRecordLength))
        [[unlikely]] {
        CheckFieldLength(tag, length);
        CheckFieldStart(start);
    }
    PutEntry(directory_.Extend(kEntryLength), tag, length, start);
}

namespace {

// The leader as FinalLeader gives it, into `out`: its first 24 characters, padded
// with blanks, with leader/22-23 "00".
void PutFinalLeader(char* out, std::string_view leader) {
    const std::size_t kept = std::min(leader.size(), kLeaderLength);
    if (kept > 0) std::memcpy(out, leader.data(), kept);
    std::memset(out + kept, ' ', kLeaderLength - kept);
    out[22] = '0';
    out[23] = '0';
}

}  // namespace

// Leaves the record length and base address as the given leader has them; Finish fills those in.
std::string Writer::FinalLeader(std::string_view leader) {
    std::string out(kLeaderLength, ' ');
    PutFinalLeader(out.data(), leader);
    return out;
}

void Writer::SetFinalLeader(std::string& leader) {
    // resize cuts a longer leader as well as padding a shorter one, which gives the same result as
    // FinalLeader, but in place.
    if (leader.size() != kLeaderLength) leader.resize(kLeaderLength, ' ');
    leader[22] = '0';
    leader[23] = '0';
}

// Puts the record together as leader, directory, terminator, data, terminator. One field of 30
// octets has a 12-octet directory, so the base address is 24 + 12 + 1 = 37 and the length 37 + 30
// + 1 = 68. The buffers are only read, so they stay filled until Clear.
std::string Writer::Finish(std::string_view leader) const {
    const std::size_t base = kLeaderLength + directory_.Size() + 1;
    const std::size_t length = base + data_.Size() + 1;
    // Must come before PutDigits, which relies on the length and the base address fitting five
    // digits.
    if (length > static_cast<std::size_t>(kMaxRecordLength)) {
        throw Error(ErrorCode::RecordTooLong, source_,
                    "The record is " + std::to_string(length) + " octets long; ISO 2709 allows at most " +
                        std::to_string(kMaxRecordLength) + ": the record is not written");
    }
    char head[kLeaderLength];
    PutFinalLeader(head, leader);
    // Written after PutFinalLeader, which copies the caller's leader whole and would otherwise put
    // its old numbers back.
    PutDigits<5>(head, length);
    PutDigits<5>(head + 12, base);
    std::string record;
    record.reserve(length);  // the one allocation of the record
    record.append(head, kLeaderLength);
    record.append(directory_.View());
    record.push_back(kFieldTerminator);
    record.append(data_.View());
    record.push_back(kRecordTerminator);
    return record;
}

}  // namespace quillmark::iso2709
