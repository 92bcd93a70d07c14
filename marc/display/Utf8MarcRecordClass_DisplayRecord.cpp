// Record display members: the whole record as plain text or RTF.
#include <algorithm>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/FieldText.h"
#include "marc/display/BarMarks.h"
#include "marc/display/FixedFieldBlock.h"
#include "marc/display/HexDisplay.h"
#include "marc/display/RtfText.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// WalkBarMarked compares its list with this same string to test codes by range; a list spelled
// differently would be searched code by code instead.
constexpr std::string_view kAllSubfieldCodes = "0123456789abcdefghijklmnopqrstuvwxyz";

// The empty first entry is index 0 and 18 colours follow it. TextFormatted relies on that count,
// and on the closing brace being the last character, when it appends a colour as number 19.
constexpr std::string_view kColorTable =
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
    "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
    "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
    "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;"
    "\\red225\\green255\\blue225;\\red225\\green255\\blue225;}";

constexpr std::string_view kStyleSheet =
    "{\\stylesheet {\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0"
    "\\itap0 \\fs24\\lang1033\\langfe1033\\cgrid\\langnp1033\\langfenp1033 \\snext0 Normal;}{\\*\\cs10 \\additive "
    "\\ssemihidden Default Paragraph Font;}{\\*\\ts11\\tsrowd\\trftsWidthB3\\trpaddl108\\trpaddr108\\trpaddfl3"
    "\\trpaddft3\\trpaddfb3\\trpaddfr3\\trcbpat1\\trcfpat1\\tblind0\\tblindtype3\\tscellwidthfts0\\tsvertalt"
    "\\tsbrdrt\\tsbrdrl\\tsbrdrb\\tsbrdrr\\tsbrdrdgl\\tsbrdrdgr\\tsbrdrh\\tsbrdrv \\ql \\li0\\ri0\\widctlpar"
    "\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 \\fs20\\lang1024\\langfe1024\\cgrid"
    "\\langnp1024\\langfenp1024 \\snext11 \\ssemihidden Normal Table;}}";

// The body refers to these fonts by number: \f0 is the proportional font of the field text, \f1
// the fixed-pitch font of the fixed-field block and the line heads. Renumbering them here means
// changing those places too.
constexpr std::string_view kFontTable =
    "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}{\\f1\\fmodern\\frpq1\\fcharset0 Courier New;}}";

// The largest point size whose document values (size times 100) RTF readers take.
constexpr int kLargestFontSize = 327;
// Font sizes are written in half-points, and 16383 times 2 is 32766, just inside the signed 16-bit
// range.
constexpr int kLargestFixedFieldFontSize = 16383;

bool IsRtfKind(int kind) { return kind == 10 || kind == 11 || kind == 13 || kind == 14; }

// Whether a tag is one of the tags of the list, which are separated by anything
// that is neither a digit nor a letter ("100 245", "100,245").
bool TagInList(std::string_view list, std::string_view tag) {
    // Tags are compared as whole runs and with their case: in "100,245" the runs are "100" and
    // "245", so "10" or "24" is not found.
    const auto separator = [](char c) {
        return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    };
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && separator(list[i])) ++i;
        std::size_t j = i;
        while (j < list.size() && !separator(list[j])) ++j;
        // Separators at the end of the list leave an empty run, which must not count as a match
        // for an empty tag.
        if (j > i && list.substr(i, j - i) == tag) return true;
        i = j;
    }
    return false;
}

// Puts the field cursor back where it stood, also when a step fails.
class FieldCursorRestorer {
public:
    // Holds a reference, so the record must outlive this object. Copying is ruled out because a
    // second copy would set the cursor again at a time of its own.
    explicit FieldCursorRestorer(Utf8MarcRecordClass& record) : record_(record), saved_(record.FldPointer()) {}
    ~FieldCursorRestorer() { record_.FldPointer(saved_); }
    FieldCursorRestorer(const FieldCursorRestorer&) = delete;
    FieldCursorRestorer& operator=(const FieldCursorRestorer&) = delete;

private:
    Utf8MarcRecordClass& record_;
    int saved_;
};

}  // namespace

std::string Utf8MarcRecordClass::TextFormatted(int iOutput, int iFixedFieldFormat, const std::string& sTagList,
                                               const bool& bIncludeRtfWrapper, int iRtfFontSizeInPoints,
                                               int iRtfFixedFieldFontSizeInPoints) {
    // Sizes under 3, zero and negative ones included, fall back to 10 points; the fixed-field size
    // falls back to the size chosen here. Each is then held under its own limit.
    const int fontSize = std::min(iRtfFontSizeInPoints < 3 ? 10 : iRtfFontSizeInPoints, kLargestFontSize);
    const int fixedFieldFontSize =
        std::min(iRtfFixedFieldFontSizeInPoints < 3 ? fontSize : iRtfFixedFieldFontSizeInPoints,
                 kLargestFixedFieldFontSize);
    const std::string extension = RtfColorTableExtension();

    const bool rtfKind = IsRtfKind(iOutput);
    // The blank belongs to the RTF control word and ends it; without it, letters or digits that
    // follow would be read as part of the word.
    const std::string separator = rtfKind ? "\\par " : "\r\n";
    // The colour table is needed only by a document with its wrapper.
    std::string colorTable;
    long colorIndex = 0;
    bool wrapper = false;
    if (rtfKind && bIncludeRtfWrapper) {
        colorTable = kColorTable;
        if (!extension.empty()) {
            const long p = vb::InStr(colorTable, extension);
            if (p > 0) {
                // The index of a colour is the number of semicolons before it. For
                // \red0\green0\blue255; two come before, one after \colortbl and one after black,
                // which gives 2.
                colorIndex = static_cast<long>(std::count(colorTable.begin(), colorTable.begin() + p, ';'));
            } else {
                // The closing brace is taken off so that the new colour lands inside the group,
                // and is put back after it.
                colorTable.pop_back();
                colorTable += extension;
                colorTable += '}';
                colorIndex = 19;
            }
        }
        wrapper = true;
    }

    const bool filtered = !sTagList.empty();
    const auto passes = [&](std::string_view tag) { return !filtered || TagInList(sTagList, tag); };

    // Declared before the first cursor move, so that both returns below, and an exception, put the
    // caller's field back.
    FieldCursorRestorer restorer(*this);
    std::string body;
    // Kind 3 shows the leader as a line of its own and builds no fixed-field block; its 008 is
    // written by the field loop instead.
    if (iOutput == 3) {
        if (passes("000")) body = " 000     " + Leader();
    } else if (passes("008") && FldFindFirst("008")) {
        display::FixedFieldBlockInput block;
        block.Leader = Leader();
        // FldText() reads the current field, which the FldFindFirst in the condition has just set
        // to the 008.
        block.Field008 = vb::Replace(FldText(), MarcFill(), "?");
        block.Format = MarcRecordFormat();
        block.Layout = iFixedFieldFormat;
        block.Separator = separator;
        block.Rtf = rtfKind;
        block.ColorIndex = colorIndex;
        block.Wrapper = wrapper;
        if (iFixedFieldFormat == 0) block.Serial = SerialBibliographicRecord(block.Leader);
        // An index of 0 means that there is no extension colour to highlight with. The block
        // receives only a pointer to ffdValues_, so the configuration is read before
        // FixedFieldBlock runs.
        if (block.Format == "A" && colorIndex > 1 && iFixedFieldFormat == 2) {
            ReadFfdEditConfigOnce();
            block.HighlightTables = &ffdValues_;
        }
        body = display::FixedFieldBlock(block);
    }
    // Ends the fixed-field size set in the document header and goes over to the size of the field
    // lines, in half-points: 10 points give \fs20.
    if (wrapper) body += "\\f0\\fs" + std::to_string(fontSize * 2) + " \\f0";

    // The plain kind passes over the fields without making each current (which
    // loads its subfield-order rule): showing a field needs none.  The pass
    // leaves the cursors as a walk with FldMoveNext leaves them.
    const bool followList = iOutput == 0;
    const auto nextField = [&]() -> int {
        return (followList ? FldPassNext() : FldMoveNext(true)) ? FldPointer() : kNoIndex;
    };
    // A line of some sixty octets a field, so that the text seldom grows again.
    body.reserve(body.size() + 64 * static_cast<std::size_t>(fields_.FieldCount));
    // The search for the 008 may have moved the cursor, so the walk has to start again from the
    // top.
    FldMoveTop();
    for (int fieldIndex = nextField(); fieldIndex != kNoIndex; fieldIndex = nextField()) {
        const FieldRecord& field = fields_[fieldIndex];
        const std::string& tag = field.Tag;
        const std::string_view tagView = tag;
        if (!passes(tag)) continue;
        // A star marks a changed field. In the wrapped document the mark is set in the fixed-pitch
        // font, so that star and blank take the same width and the tags stay aligned.
        const std::string_view mark =
            wrapper ? (field.Changed ? " \\f1 *" : " \\f1  ") : (field.Changed ? "*" : " ");
        // The 008 is already shown in the fixed-field block, so for kinds other than 3 it gets no
        // line here.
        if (tagView == std::string_view("008")) {
            if (iOutput == 3) {
                body += separator;
                body += " 008     ";
                // Tags are compared as text. From "010" upwards a field is shown with indicators
                // and subfields; lower tags go to the control-field branch.
                display::AppendHexDisplay(body, FieldText(field), Utf8Mode());
            }
        } else if (tagView >= std::string_view("010")) {
            const std::string_view indicators =
                !IsControlTag(tag) && !field.IsControlField ? std::string_view(field.Indicators) : std::string_view();
            // These length checks are what keep head within its bounds: 2 for the separator, 1 for
            // the mark, 3 for the tag, up to 2 indicators, two colons and a blank make 11. The RTF
            // separator is longer and takes the other branch.
            if (!wrapper && separator.size() == 2 && mark.size() == 1 && tag.size() == 3 && indicators.size() <= 2) {
                // The plain line's head, at most eleven octets, added at once.
                char head[11] = {separator[0], separator[1], mark[0], tag[0], tag[1], tag[2], ':'};
                std::size_t length = 7;
                for (const char c : indicators) head[length++] = c;
                head[length++] = ':';
                head[length++] = ' ';
                body.append(head, length);
            } else {
                body += separator;
                body += mark;
                body += tag;
                body += ':';
                body += indicators;
                body += wrapper ? ": \\f0 " : ": ";
            }
            // When the direct display cannot be used, it returns false with body cut back to its
            // former length, so the general route below can append without leaving half a field
            // behind.
            if (iOutput == 0 &&
                display::AppendBarMarkedDisplay(body, field, kAllSubfieldCodes, "", Utf8Mode())) {
                continue;
            }
            // FldTextFormatted works on the current field, and the plain pass does not make its
            // fields current, so this has to be done before the call.
            if (followList) FldMakeCurrent();
            body += FldTextFormatted(iOutput, false, 10, std::string(kAllSubfieldCodes), "");
        } else {
            // Control-field text is display text: inside RTF its backslashes and
            // braces are escaped so that the document stays whole.
            body += separator;
            body += mark;
            body += tag;
            body += wrapper ? "     \\f0 " : "     ";
            if (rtfKind) {
                body += display::EscapeRtfText(Marc2HexDisplay(FieldText(field)));
            } else {
                display::AppendHexDisplay(body, FieldText(field), Utf8Mode());
                continue;
            }
        }
        // Formatting may have moved the cursors; setting the field again lets the next FldMoveNext
        // go on from this one.
        if (!followList) FldPointer(fieldIndex);
    }

    if (!wrapper) return body;
    // Used both as a negative first-line indent and as the left indent, so that continued lines
    // hang under the text: 10 points give 1000.
    const std::string hangingIndent = std::to_string(fontSize * 100);
    std::string document = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\formshade\\deflang1033";
    document += kStyleSheet;
    document += kFontTable;
    document += colorTable;
    document += "\\viewkind4\\uc1\\pard\\plain \\ql \\fi-" + hangingIndent + "\\li" + hangingIndent +
                "\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin360\\itap0"
                "\\lang1033\\langfe1033\\cgrid\\langnp1033\\langfenp1033\\f1\\fs" +
                std::to_string(fixedFieldFontSize * 2) + " ";
    document += body;
    document += "\\par}";
    return document;
}

// Kind 3 is no RTF kind, so no wrapper is added in spite of the true, and the layout and font
// sizes have no effect on the result.
std::string Utf8MarcRecordClass::TextRaw() { return TextFormatted(3, 2, "", true, 10, 0); }

}  // namespace quillmark
