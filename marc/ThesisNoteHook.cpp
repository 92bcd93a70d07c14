// The installed analysis of dissertation notes.
#include "marc/ThesisNoteHook.h"

#include <atomic>

namespace quillmark {
namespace {
// Keeps one process-wide parser pointer, stored and loaded atomically so threads need no lock, and
// joins note parts into delimited subfields.
std::atomic<ThesisNoteParser> installedParser{nullptr};
}  // namespace

std::string ThesisNoteFieldText(const ThesisNoteParts& parts) {
    const std::string d(1, '\x1F');
    // Written even when Degree is empty; "Ph.D." with only Date "2004" gives $bPh.D.$d2004.
    std::string out = d + "b" + parts.Degree;
    if (!parts.Miscellaneous.empty()) out += d + "g" + parts.Miscellaneous;
    if (!parts.Institution.empty()) out += d + "c" + parts.Institution;
    if (!parts.Date.empty()) out += d + "d" + parts.Date;
    return out;
}

void SetThesisNoteParser(ThesisNoteParser parser) { installedParser.store(parser); }
// Null until a parser is stored, so test the result before calling it.
ThesisNoteParser GetThesisNoteParser() { return installedParser.load(); }

}  // namespace quillmark
