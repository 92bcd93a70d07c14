// The installed analysis of dissertation notes.
#include "marc/ThesisNoteHook.h"

#include <atomic>

namespace quillmark {
namespace {
std::atomic<ThesisNoteParser> installedParser{nullptr};
}  // namespace

void SetThesisNoteParser(ThesisNoteParser parser) { installedParser.store(parser); }
ThesisNoteParser GetThesisNoteParser() { return installedParser.load(); }

}  // namespace quillmark
