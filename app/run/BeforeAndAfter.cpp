// Before-and-after files: three numbered series of RTF record displays in which
// the fields that differ between the two versions of a record are set in bold.
#include "app/run/ConversionRun.h"
#include "app/run/RunFiles.h"
#include "marc/text/StringHelpers.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

constexpr char kAllCodes[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Whether a tag is one of the blank-separated tags of the list.
bool TagOmitted(std::string_view omitted, std::string_view tag) {
    std::size_t i = 0;
    while (i < omitted.size()) {
        const std::size_t blank = omitted.find(' ', i);
        const std::size_t end = blank == std::string_view::npos ? omitted.size() : blank;
        if (omitted.substr(i, end - i) == tag) return true;
        // Steps past the blank. After the last tag this is one more than the list's size, which
        // ends the loop. Two blanks in a row give an empty piece, which matches no real tag.
        i = end + 1;
    }
    return false;
}

void DropOmittedFields(Utf8MarcRecordClass& r, std::string_view omitted) {
    for (r.FldMoveTop(); r.FldMoveNext(true);)
        if (TagOmitted(omitted, r.FldTag())) r.FldDelete();
    // Loads the record again from its own writing, so that the display and the comparison both
    // start from a record without the dropped fields.
    r.MarcRecordIn(r.MarcRecordOut());
}

}  // namespace

// The display of `shown` with every field that `other` does not hold with the
// same tag and text set in bold.
std::string ConversionRun::BnaDisplay(Utf8MarcRecordClass& shown, Utf8MarcRecordClass& other) {
    std::string display = shown.TextFormatted(10, 2, "", true, 10, 0);
    for (shown.FldMoveTop(); shown.FldMoveNext(true);) {
        // Kept so that the walk resumes from this field, whatever the calls below do to the
        // position.
        const int at = shown.FldPointer();
        const std::string tag = shown.FldTag();
        const std::string text = shown.FldText();
        bool matched = false;
        // Looks through the repeated fields of the tag until one has the same text. One field of
        // the other record can match several equal ones here.
        for (other.FldMoveTop(); !matched && other.FldFindNext(tag);) matched = other.FldText() == text;
        if (matched) continue;
        // Rebuilds the line as the display writes it; a field whose line is not found there stays
        // unbolded.
        const std::string line = tag + ":" + shown.FldInd() + ": \\f0 " + shown.FldTextFormatted(10, false, 10, kAllCodes, "");
        long p = vb::InStr(display, "\\f1  " + line);
        if (p == 0) p = vb::InStr(display, "\\f1 *" + line);
        shown.FldPointer(at);
        if (p == 0) continue;
        const long par = vb::InStr(p, display, "\\par");
        if (par == 0) continue;
        // The later position is filled first: inserting at p first would shift par. The start code
        // goes right after the three characters of "\f1", giving "\f1\b1", so an identical field
        // later in the loop no longer finds this line but the next one.
        display = shown.SafeStuff(display, par, 0, "\\b0");
        display = shown.SafeStuff(display, p + 3, 0, "\\b1");
    }
    return display;
}

void ConversionRun::WriteBeforeAfterPair(BnaSeries& series, const std::string& before, const std::string& after) {
    ++series.RecordsInFile;
    // The pair is counted before the test: with a size of 2, the third pair closes the file and
    // becomes number 1 of the next.
    if (series.RecordsInFile > values_.BnaFileSize) {
        series.File.Close();
        series.RecordsInFile = 1;
    }
    if (!series.File.IsOpen()) {
        ++series.FileNumber;
        series.File.Name(RunFile(series.Suffix + text::LeftPadNumber(static_cast<long>(series.FileNumber), 4, "0") + ".bna"));
    }
    compareRecord_.MarcRecordIn(before);
    workRecord_.MarcRecordIn(after);
    const bool omit = compareRecord_.MarcRecordFormat() != "A" && !values_.BnaOmittedTags.empty();
    if (omit) {
        DropOmittedFields(compareRecord_, values_.BnaOmittedTags);
        DropOmittedFields(workRecord_, values_.BnaOmittedTags);
    }
    const std::string beforeDisplay = BnaDisplay(compareRecord_, workRecord_);
    const std::string afterDisplay = BnaDisplay(workRecord_, compareRecord_);
    series.File.WriteLine(beforeDisplay);
    series.File.WriteLine(afterDisplay);
    // Callers count on workRecord_ holding the whole record after the change, so the shortened
    // records are replaced by full loads.
    if (omit) {
        compareRecord_.MarcRecordIn(before);
        workRecord_.MarcRecordIn(after);
    }
}

void ConversionRun::EnsureBnaSeries() {
    // One pointer stands for all three, which are created together. The bibliographic pass uses
    // its series without a test, so this has to run before it writes pairs.
    if (authorityBna_) return;
    authorityBna_ = std::make_unique<BnaSeries>();
    authorityBna_->Suffix = ".BeforeAndAfter.authority.";
    engineBna_ = std::make_unique<BnaSeries>();
    engineBna_->Suffix = ".MBeforeAndAfter.authority.";
    bibliographicBna_ = std::make_unique<BnaSeries>();
    bibliographicBna_->Suffix = ".BeforeAndAfter.Bibliographic.";
}

}  // namespace quillmark
