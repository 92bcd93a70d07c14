// A raw ISO 2709 record rebuilt without the fields marked deleted (directory tag
// "000"), its directory optionally put in order by tag groups first; and the
// masking of an 035 that repeats the record's 001.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::run {

// A directory entry tagged so stands for a field to be dropped; no MARC field has it.
inline constexpr std::string_view kDeletedFieldTag = "000";

// Rebuilds directory and data without the entries tagged "000" or of length
// "0000"; with bSort the entries are first ordered by the tag-group rules
// (authority rules when sLeaderForSort's leader/06 is "z").  Each entry of length
// "0000" left out is described in `notes`, when given, for the run's error file.
void CleanUpOneRecord(std::string& sDirectory, std::string& sData, Utf8MarcRecordClass& recordObject, bool bSort,
                      std::string_view sLeaderForSort, std::vector<std::string>* notes = nullptr);

// The record assembled from the cleaned-up parts ("" when it would be too long).
std::string CleanUpAndAssembleRecord(std::string_view sLeader, std::string sDirectory, std::string sData,
                                     Utf8MarcRecordClass& recordObject, bool bSort, std::string_view sLeaderForSort,
                                     std::vector<std::string>* notes = nullptr);

// Removes every 035 whose only subfield's text is exactly the record's 001, and
// rebuilds the record with its fields sorted; the record stays as it was when
// there is no 001 or no such 035.
void MaskVoyagerId035(std::string& record, Utf8MarcRecordClass& recordObject,
                      std::vector<std::string>* notes = nullptr);

}  // namespace quillmark::run
