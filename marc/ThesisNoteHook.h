// The record's way to the analysis of dissertation notes (502), which belongs to
// the RDA changes: the RDA module installs its analysis here, so that writing a
// record can recast its notes without the record module depending on it.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

class Utf8MarcRecordClass;

// The four parts of an analysed note: $b, $c, $d and $g of the recast field.
struct ThesisNoteParts {
    std::string Degree;
    std::string Institution;
    std::string Date;
    std::string Miscellaneous;
};

// The text of a recast 502: $b degree, then $g, $c and $d when not empty.
std::string ThesisNoteFieldText(const ThesisNoteParts& parts);

// Analyses one whole 502 field text of the record; answers 1 when the parts are
// valid, another code when the note is left alone.
using ThesisNoteParser = int (*)(Utf8MarcRecordClass& record, std::string_view note,
                                 std::string_view dateFrom008, ThesisNoteParts& parts,
                                 bool uppercaseDegreeType);

// The installed analysis; none until the RDA module installs one, and then notes
// are never recast.
void SetThesisNoteParser(ThesisNoteParser parser);
ThesisNoteParser GetThesisNoteParser();

}  // namespace quillmark
