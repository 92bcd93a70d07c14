// The keys of a profile's Details file, in one table: for each key its member of
// ProfileRecord, its kind, the text an absent key reads as, the read capacity,
// the range rule of a number and the window control that shows it.  Loading,
// saving and the defaults all come from this table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/profile/ProfileRecord.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {

enum class DetailsKind : std::uint8_t { Boolean, Int16, Int32, Text, Date };

// How the control shows the member and how a save takes it back.
enum class DetailsBinding : std::uint8_t {
    None,            // no control (the profile's name)
    Check,           // check box, ticked = true
    Text,            // text box, taken unchanged
    TrimmedText,     // text box, taken without blanks at either end
    Folder,          // text box; trimmed, a separator added; empty loads as the home folder
    SourceText,      // a record source's box, taken unchanged for its own source only
    FileRangeText,   // a file range box, taken trimmed only with the range box ticked (source 0)
    FileSelected,    // the range box itself, for source 0 only; stored "T" or "F"
    YearLimit,       // empty or four digits, checked on saving
    SelectedSource,  // the record-source option group
    OptionIndex,     // an option group: the number of the selected button
    OptionFirst,     // an option group of two: true when the first button is selected
    ComboIndex,      // a list position
    ForcedTerm,      // a forced 33X list: the entry's text, "" for the first entry
    Spinner,         // a spinner's count
    SourceDate,      // a date picker, taken for its own source only
};

// A number brought into range on loading: below minimum gives below, above
// maximum gives above.
struct DetailsRange {
    int minimum;
    int maximum;
    int below;
    int above;
};

struct DetailsKey {
    std::string_view key;
    DetailsKind kind;
    std::string_view defaultText;  // "" reads with ReadIniStringOrEmpty
    int capacity;
    DetailsBinding binding;
    std::string_view control;  // control name, option group or combo; "" for none
    int source = -1;           // the record source of a SourceText or SourceDate
    DetailsRange range{0, 0, 0, 0};
    bool ranged = false;
    int noChoice = 0;          // OptionIndex: the value when no button is selected
    bool onlyTextOne = false;  // the number is 1 only for the text "1"
    bool ProfileRecord::*boolMember = nullptr;
    std::int16_t ProfileRecord::*int16Member = nullptr;
    std::int32_t ProfileRecord::*int32Member = nullptr;
    std::string ProfileRecord::*textMember = nullptr;
    CalendarDate ProfileRecord::*dateMember = nullptr;
};

// Every key, in the order a save writes them.
std::span<const DetailsKey> DetailsKeys();

// The key's row, or nullptr.
const DetailsKey* FindDetailsKey(std::string_view key);

// The stored text of the member the row names.
std::string DetailsValueText(const DetailsKey& row, const ProfileRecord& record);

// Takes a text read from the file into the member, with the key's reading rules
// (truth words, leading number with half-to-even rounding, range rule, date,
// folder); numbers that do not fit the member and texts that are not dates read
// as the key's default.  The shared record object decides truth words.
void DetailsReadValue(const DetailsKey& row, std::string_view text, ProfileRecord& record,
                      const Utf8MarcRecordClass& shared);

// Reads every key of a Details file into the record, each with its capacity and
// the text its absence reads as.
void ReadDetailsValues(const std::string& file, const std::string& section, ProfileRecord& record,
                       const Utf8MarcRecordClass& shared);

// Every key with the stored text of its member, in the order a save writes them.
std::vector<std::pair<std::string, std::string>> DetailsValues(const ProfileRecord& record);

// The folder an empty folder key reads as: the user's home folder.
std::string DefaultProfileFolder();

}  // namespace quillmark
