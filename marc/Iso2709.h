// The ISO 2709 exchange form of a record: its separators and layout, the
// structural checks of a record text, the repair of a leader that lost characters,
// reading the directory, splitting a file into records, the positional form of an
// 007 coded with subfields, the writer's assembly of leader, directory and data
// within the format's limits, and the record handled as text in its three parts.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marc/OctetBuffer.h"
#include "marc/SubfieldDelimiter.h"

namespace quillmark::iso2709 {

// The separators of the exchange form; the subfield delimiter is in SubfieldDelimiter.h.
inline constexpr char kFieldTerminator = '\x1E';
inline constexpr char kRecordTerminator = '\x1D';
inline constexpr char kFill = '|';

inline constexpr std::size_t kLeaderLength = 24;
// The record length (leader/00-04) and the base address of data (leader/12-16).
inline constexpr std::size_t kRecordLengthAt = 0;
inline constexpr std::size_t kBaseAddressAt = 12;
inline constexpr std::size_t kLeaderNumberWidth = 5;
// A directory entry: the tag, the field length (terminator included) and the
// field's start in the data (0 for the first field), in fixed-width digits.
inline constexpr std::size_t kEntryLength = 12;
inline constexpr std::size_t kTagLength = 3;
inline constexpr std::size_t kFieldLengthAt = 3;
inline constexpr std::size_t kFieldLengthWidth = 4;
inline constexpr std::size_t kFieldStartAt = 7;
inline constexpr std::size_t kFieldStartWidth = 5;
// The smallest base address of data: the leader and the directory's terminator.
inline constexpr long kMinBaseAddress = 25;
// The widest numbers the directory and the leader can hold.
inline constexpr long kMaxFieldLength = 9999;
inline constexpr long kMaxRecordLength = 99999;
// The shortest record the structural check accepts.
inline constexpr std::size_t kMinRecordLength = 50;

// The messages of the structural check, in the order the checks run.
inline constexpr const char* kTooShort = "Too short to be a MARC record";
inline constexpr const char* kLengthNotNumeric = "First 5 characters not all numeric";
inline constexpr const char* kLengthMismatch =
    "Record length in leader does not match actual record length";
inline constexpr const char* kBaseBeyondRecord = "Base address of data longer than record length";
inline constexpr const char* kBaseUnacceptable = "Base address of data unacceptable";
inline constexpr const char* kDirectoryNotTerminated =
    "Directory does not end with end-of-field character";
inline constexpr const char* kRecordNotTerminated =
    "Record does not end with end-of-record character";
inline constexpr const char* kLastFieldNotTerminated =
    "Last field does not end with end-of-field character";

// A number in the leader or a directory entry, read leniently: blanks are skipped,
// reading stops at the first other character that is not a digit, no digits give 0.
// The value saturates instead of overflowing.
long ReadNumber(std::string_view digits);

// leader/00-04 and leader/12-16 of a record text (0 when the text is too short).
long RecordLength(std::string_view record);
long BaseAddress(std::string_view record);

// The structural check of a record text: "" when it passes, else the message of the
// first check that fails.  A base address inside the leader is refused: the
// directory and the data could not be told apart.
std::string_view CheckStructure(std::string_view record);

// The text with blanks inserted before leader/20 so that the last "45" of its
// leader stands at leader/20-21; the text unchanged when the leader has no "45"
// before leader/20.  The directory and data shift with the leader.
std::string RepairShortLeader(std::string_view record);

// The text a load accepts: the record itself when it passes the check, else its
// repaired form when that passes.  `accepted` is false and `message` says why when
// neither passes (the message of the repaired text when a repair was made, else of
// the record as received).
struct Acceptance {
    bool accepted = false;
    std::string text;
    std::string_view message;
};
Acceptance Accept(std::string_view record);

// The parts of a record that passed the check.
std::string_view DirectoryOf(std::string_view record);   // without its terminator
std::string_view RecordDataOf(std::string_view record);  // without the record terminator

// One directory entry as read: the tag (up to 3 characters: a short last entry is
// read as far as it goes), the field length with its terminator and the start.
struct DirectoryEntry {
    std::string_view entry;
    std::string_view tag;
    long length = 0;
    long start = 0;
};
std::vector<DirectoryEntry> ParseDirectory(std::string_view directory);
// The one entry that starts at `at` in the directory (at < its size), read as
// ParseDirectory reads each: for a walk that keeps no list.
DirectoryEntry ReadDirectoryEntry(std::string_view directory, std::size_t at);

// Whether the entry's field, without its terminator, lies inside the data: false
// for an empty field and for one that starts or ends past the data.
bool FieldInsideData(const DirectoryEntry& entry, std::string_view data);
// The field's text without its terminator; "" when it does not lie inside the data.
std::string_view FieldText(const DirectoryEntry& entry, std::string_view data);

// The positional form of an 007 coded with subfields (the text after its leading
// delimiter and code is dropped by the caller or here: a leading delimiter and
// code are dropped).  A category without a positional layout gives the text with
// every delimiter turned into the fill character.
std::string Positional007(std::string_view text);

// Splitting a file of records: each call gives the next record, through its record
// terminator (or the rest of the file when no terminator follows), and advances
// `rest` past it.  Line ends between records are passed over.  An empty view when
// the file is used up.
std::string_view NextRecord(std::string_view& rest);

// The writer's assembly.  Fields are added in the order they are written; each
// text holds the indicators and the data, its terminator optional.  A field or a
// record that the fixed-width numbers cannot describe throws quillmark::Error.
class Writer {
public:
    // `source` names the caller in the error it throws.
    explicit Writer(std::string source = "MarcClass");
    // Adds one field; a tag of other than 3 characters is left out.
    void AddField(std::string_view tag, std::string_view text);
    // Adds one field made of its indicators and its data.
    void AddField(std::string_view tag, std::string_view indicators, std::string_view text);
    // As AddField, with the data appended by `writeText(OctetBuffer& data)` straight
    // into the writer's data, without a text of its own; a field for which it
    // appends nothing is left out, indicators and all.
    template <typename WriteText>
    void AddFieldWith(std::string_view tag, std::string_view indicators, WriteText writeText) {
        if (tag.size() != 3) return;
        const std::size_t start = data_.Size();
        data_.Append(indicators);
        const std::size_t textStart = data_.Size();
        writeText(data_);
        if (data_.Size() == textStart) {
            data_.Truncate(start);
            return;
        }
        EndField(tag, start);
    }
    // The data part written so far (terminators included), to be changed in place.
    std::span<char> Data() { return data_.Octets(); }
    // The whole record: the leader (its length, base address and leader/22-23 set),
    // the directory, the data and the record terminator.
    std::string Finish(std::string_view leader) const;
    // The leader as Finish writes it, for a caller that keeps it.
    static std::string FinalLeader(std::string_view leader);
    // Makes `leader` the leader FinalLeader gives, in place.
    static void SetFinalLeader(std::string& leader);
    void Clear();

private:
    void CheckFieldLength(std::string_view tag, std::size_t length) const;
    // Refuses a field that would start beyond what the record can hold.
    void CheckFieldStart(std::size_t start) const;
    // The terminator, checks and directory entry of the field whose data (from
    // `start`) was just appended.
    void EndField(std::string_view tag, std::size_t start);
    // The directory entry of a field of three-character `tag`, after the checks.
    void AppendEntry(std::string_view tag, std::size_t length, std::size_t start);
    std::string source_;
    OctetBuffer directory_;
    OctetBuffer data_;
};

// ----- The record as text in its three parts -----
// For the steps that look into a record without loading it: leader (its first 24
// octets), directory (up to the first field terminator) and data (everything
// after it, the record terminator included).  Positions and offsets are 1-based
// and count octets.

// The three parts; all three empty when the record holds no field terminator.
// The base address in the leader is not consulted.
void SplitRecord(std::string_view sRecord, std::string& sLeader, std::string& sDirectory, std::string& sData);

// Whether the tag matches: an "X" matches any character (even a missing one), any
// other character itself; only as many tag characters as the pattern has count.
[[nodiscard]] bool TagMatchesPattern(std::string_view sPattern, std::string_view sTag);

// The 1-based offset of the first directory entry whose tag matches, 0 for none.
[[nodiscard]] long FindDirectoryEntry(std::string_view sPattern, std::string_view sDirectory);

// The field of the directory entry at the 1-based offset.  An entry whose numbers
// are not all digits, or an offset outside the directory, leaves the outputs as
// they were and answers false; a field that runs past the data gives a shorter text.
bool ExtractField(long vOffset, std::string_view sDirectory, std::string_view sData, std::string& sTag,
                  std::string& sIndicators, std::string& sText);

// The trimmed text of the first subfield with the code (up to the next delimiter).
void GetSubfieldByCode(std::string_view sFieldText, std::string_view sCode, std::string& sResult);

// The record put together from its parts with its length and base address worked
// out (leader/22-23 "00"); "" when the record would be longer than its five digits
// of length can say, or the leader is too short to carry the numbers.
[[nodiscard]] std::string AssembleOneRecord(std::string_view sLeader, std::string_view sDirectory,
                                            std::string_view sData);

}  // namespace quillmark::iso2709
