// The analysis of a free-text dissertation note (502), as typed in one $a, into
// its degree, granting institution, year and miscellaneous parts, so that the note
// can be recast as $b $g $c $d.  Notes that follow no known pattern are refused
// with a code saying why.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "marc/ThesisNoteHook.h"

namespace quillmark::rda {

// The result codes of the analysis.
enum ThesisNoteCode : int {
    kThesisParsed = 1,
    kThesisAlreadySubfielded = 99,
    kThesisNoSeparator = -1,
    kThesisNotStartingWithA = -2,
    kThesisMoreSubfields = -3,
    kThesisBlockingText = -4,
    kThesisDoubleDoubleDashes = -5,
    kThesisNothingAfterSeparator = -6,
    kThesisBadParentheses = -7,
    kThesisShortIntroductoryWord = -8,
    kThesisUnrecognizedIntroductoryWord = -9,
    kThesisBadDegree = -10,
    kThesisTrialDateNotOk = -11,
    kThesisYearNotOk = -12,
};

// The message a run reports for a refusal ("" for 1, 99 and unknown codes).
std::string_view ThesisNoteMessage(int code);

// The text services of the record holding the note: its comparison form (trimmed,
// scheme "V") and its first-word capitalisation (not at hyphens).
struct ThesisNoteText {
    std::function<std::string(std::string_view)> Norm;
    std::function<std::string(std::string_view)> UCaseFirstWord;
};

// Analyses a whole 502 field text (delimiters and codes included).  The parts are
// emptied first; read them only when the code is 1.
int ParseThesisNote(std::string_view note, std::string_view dateFrom008, ThesisNoteParts& parts,
                    bool uppercaseDegreeType, const ThesisNoteText& text);

// A comparison form that spells a degree abbreviation such as "M A" or "PH D".
bool IsDegreeAbbreviation(std::string_view comparisonForm);

// The note holds a phrase that marks it as something other than a thesis note.
bool IsNonThesisNote(std::string_view note);

// Makes every record reach this analysis: writing a record with its option
// RdaReCast502Fields on recasts its notes, and the record's ParseThesisNote
// answers.  The program calls it once at start-up.
void InstallThesisNoteRecast();

}  // namespace quillmark::rda
