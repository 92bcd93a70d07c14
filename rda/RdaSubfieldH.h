// Removal of general material designations ($h) from 245 and from the title
// parts of headings, and the list of designations that may be removed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// The list "/" term "/" term ... "/" from the lines of a list file (each line in
// comparison form; empty forms skipped), or, without lines, from the 35 built-in
// designations.
std::string DesignationListFromLines(Utf8MarcRecordClass& record, const std::vector<std::string>* lines);

// 1 when every $h of the first 245 was removed, -1 when one stayed, 0 when the
// record has no 245 or no $h in it.
int Remove245SubfieldH(const std::string& list, Utf8MarcRecordClass& record);

// Removes $h from the heading fields that the pattern ("240", "X00", "X10", "X11"
// or "X30") reaches, and from the 880 fields linked to them: 0 when none had a
// $h, -1 when some $h stayed, 1 otherwise.
int RemoveSubfieldHFromHeadings(const std::string& pattern, const std::string& list, Utf8MarcRecordClass& record);
// The same for several patterns in one walk of the record: the headings of each
// pattern in turn, in the order given, and one result for each pattern.
std::vector<int> RemoveSubfieldHFromHeadings(std::span<const std::string_view> patterns, const std::string& list,
                                             Utf8MarcRecordClass& record);

}  // namespace quillmark::rda
