// Installs the dissertation-note analysis for every record, with the record's own
// comparison form and first-word capitalisation in the record's character set.
#include "chars/Utf8CharClass.h"
#include "marc/ThesisNoteHook.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/text/CaseChange.h"
#include "marc/text/Normalize.h"
#include "marc/text/TextContext.h"
#include "rda/ThesisNote.h"

namespace quillmark::rda {
namespace {

int ParseForRecord(Utf8MarcRecordClass& record, std::string_view note, std::string_view dateFrom008,
                   ThesisNoteParts& parts, bool uppercaseDegreeType) {
    text::TextContext context;
    context.utf8Mode = record.Utf8Mode();
    const std::string out = record.CharacterSetOut();
    const std::string in = record.CharacterSetIn();
    context.characterSetOut = out.empty() ? 'U' : out[0];
    context.characterSetIn = in.empty() ? 'U' : in[0];
    Utf8CharClass chars;
    const ThesisNoteText services{
        [&](std::string_view s) { return text::NormString(s, true, "V", context, chars); },
        [&](std::string_view s) { return text::UCaseFirstWord(s, false, context, chars); },
    };
    return ParseThesisNote(note, dateFrom008, parts, uppercaseDegreeType, services);
}

}  // namespace

void InstallThesisNoteRecast() { SetThesisNoteParser(&ParseForRecord); }

}  // namespace quillmark::rda
