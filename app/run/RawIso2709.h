// Records handled as ISO 2709 text without a record object: split into leader,
// directory and data, find and take out fields and subfields, and put the three
// parts together again.
#pragma once

#include <string>
#include <string_view>

#include "marc/SubfieldDelimiter.h"

namespace quillmark::run {

inline constexpr char kRawFieldTerminator = '\x1E';
inline constexpr char kRawRecordTerminator = '\x1D';
// A directory entry tagged so stands for a field to be dropped.
inline constexpr std::string_view kDeletedFieldTag = "000";
inline constexpr long kDirectoryEntryLength = 12;

// The separators are constants; kept for callers that set them up first.
void InitMarcSeparators();

// Leader (first 24 octets), directory (up to the first field terminator) and data
// (everything after it); all three empty when the record holds no field terminator.
void SplitRecord(std::string_view sRecord, std::string& sLeader, std::string& sDirectory, std::string& sData);

// Whether the tag matches: an "X" matches any character (even a missing one), any
// other character itself; only as many tag characters as the pattern has count.
bool TagMatchesPattern(std::string_view sPattern, std::string_view sTag);

// The 1-based offset of the first directory entry whose tag matches, 0 for none.
long FindDirectoryEntry(std::string_view sPattern, std::string_view sDirectory);

// The field of the directory entry at the 1-based offset.  An entry whose numbers
// cannot be read, or an offset outside the directory, leaves the outputs as they
// were and answers false; a field that runs past the data gives a shorter text.
bool ExtractField(long vOffset, std::string_view sDirectory, std::string_view sData, std::string& sTag,
                  std::string& sIndicators, std::string& sText);

// The trimmed text of the first subfield with the code (up to the next delimiter).
void GetSubfieldByCode(std::string_view sFieldText, std::string_view sCode, std::string& sResult);

// The record put together from its parts with its length and base address worked
// out; "" when the record would hold 100,000 octets or more (its length would not
// fit its five digits) or the leader is too short to carry the numbers.
std::string AssembleOneRecord(std::string_view sLeader, std::string_view sDirectory, std::string_view sData);

}  // namespace quillmark::run
