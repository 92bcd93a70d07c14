// Record display members: one field or one subfield in the output kinds.
#include <algorithm>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/display/BarMarks.h"
#include "marc/display/HexDisplay.h"
#include "marc/display/RtfText.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

constexpr std::string_view kDefaultSubfieldCodes = "0123456789abcdefghijklmnopqrstuvwxyz";

// Whether a code is in a list; the empty code counts as in every list that is
// not empty.
bool CodeIn(std::string_view list, std::string_view code) {
    if (list.empty()) return false;
    if (code.size() == 1) return list.find(code.front()) != std::string_view::npos;
    return code.empty() || list.find(code) != std::string_view::npos;
}

}  // namespace

namespace display {
namespace {

// The walk both bar-marked forms share: each subfield of the lists in turn, its
// mark ("|", " |" after the first) and code, a blank and its text handed to
// `append(mark, code, text)`.  False when a subfield cannot be shown this way
// (see BarMarkedSubfields) or `append` says so.
template <typename Append>
bool WalkBarMarked(const FieldRecord& field, std::string_view include, std::string_view exclude, Append append) {
    constexpr char kDelimiter = '\x1F';
    // The list of every digit and small letter, which the record displays give, is
    // read as the two ranges it is.
    const bool includeAll = include == kDefaultSubfieldCodes;
    const auto included = [&](const std::string& code) {
        if (includeAll && code.size() == 1) {
            const char c = code.front();
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
        }
        return CodeIn(include, code);
    };
    std::string_view mark = "|";
    for (int i = field.FirstSubfield; IsSubfieldSlot(field, i);
         i = field.Subfields[static_cast<std::size_t>(i)].NextSubfield) {
        const SubfieldRecord& sub = field.Subfields[static_cast<std::size_t>(i)];
        if (sub.Deleted) continue;
        if (!included(sub.Code) || (!exclude.empty() && CodeIn(exclude, sub.Code))) continue;
        if (sub.Code.size() != 1 || sub.Code[0] == kDelimiter || sub.Text.find(kDelimiter) != std::string::npos)
            return false;
        if (!append(mark, sub.Code, sub.Text)) return false;
        mark = " |";
    }
    return true;
}

}  // namespace

bool BarMarkedSubfields(const FieldRecord& field, std::string_view include, std::string_view exclude,
                        std::string& out) {
    out.clear();
    return WalkBarMarked(field, include, exclude,
                         [&out](std::string_view mark, std::string_view code, std::string_view text) {
                             out += mark;
                             out += code;
                             out += ' ';
                             out += text;
                             return true;
                         });
}

bool AppendBarMarkedDisplay(std::string& out, const FieldRecord& field, std::string_view include,
                            std::string_view exclude, bool utf8) {
    // Room for the display of every subfield slot, made once: the walk writes in place.
    std::size_t room = 0;
    const std::size_t slots = std::min(field.Subfields.size(), static_cast<std::size_t>(std::max(field.SubfieldCount + 1, 0)));
    for (std::size_t i = 0; i < slots; ++i) {
        const SubfieldRecord& sub = field.Subfields[i];
        room += 2 + HexDisplayRoom(sub.Code.size()) + 1 + HexDisplayRoom(sub.Text.size());
    }
    const std::size_t had = out.size();
    out.resize(had + room);
    char* at = out.data() + had;
    const bool whole = WalkBarMarked(
        field, include, exclude, [&at, utf8](std::string_view mark, std::string_view code, std::string_view text) {
            // The mark ("|" or " |") and the blank are shown as they are, and so is
            // a code of printable ASCII; each other piece is shown alone only where
            // the display of the joined text would show it the same.
            at = std::copy(mark.begin(), mark.end(), at);
            const auto octet = static_cast<unsigned char>(code.front());
            if (octet >= 0x20 && octet < 0x80) {
                *at++ = code.front();
            } else {
                if (!ShownByItself(code, utf8)) return false;
                at = WriteHexDisplay(at, code, utf8);
            }
            *at++ = ' ';
            if (!ShownByItself(text, utf8)) return false;
            at = WriteHexDisplay(at, text, utf8);
            return true;
        });
    out.resize(whole ? static_cast<std::size_t>(at - out.data()) : had);
    return whole;
}

}  // namespace display

std::string Utf8MarcRecordClass::FldTextWithOnlyCertainSubfields(const std::string& sSubfieldsToInclude,
                                                                 const std::string& sSubfieldsToExclude) {
    const int fieldIndex = cursor_.FldPointer;
    if (!fields_.IsField(fieldIndex)) return {};
    const FieldRecord& field = fields_[fieldIndex];
    if (vb::Left(field.Tag, 2) == "00") {
        return IsSubfieldSlot(field, field.FirstSubfield) ? field.Subfields[static_cast<std::size_t>(field.FirstSubfield)].Text
                                                          : std::string{};
    }
    const std::string_view include = sSubfieldsToInclude.empty() ? kDefaultSubfieldCodes : sSubfieldsToInclude;
    std::string out;
    for (int i = field.FirstSubfield; IsSubfieldSlot(field, i);
         i = field.Subfields[static_cast<std::size_t>(i)].NextSubfield) {
        const SubfieldRecord& sub = field.Subfields[static_cast<std::size_t>(i)];
        if (sub.Deleted) continue;
        if (!CodeIn(include, sub.Code) || CodeIn(sSubfieldsToExclude, sub.Code)) continue;
        out += MarcDelimiter();
        out += sub.Code;
        out += sub.Text;
    }
    return out;
}

// The current field's subfields other than control subfields ($0-$9, $w) as a
// SACO proposal, with the proposal's "{(}" and "{)}" shown as parentheses.  The
// walk leaves the record without a current subfield.
std::string Utf8MarcRecordClass::SacoProposalOfCurrentField() {
    std::string collected;
    bool more = SfdMoveFirst(true);
    do {
        const std::string code = SfdCode();
        if (!CodeIn("0123456789w", code)) collected += MarcDelimiter() + code + SfdText();
        more = more && SfdMoveNext(true);
    } while (more);
    const std::string proposal = Marc2SacoProposal(collected);
    return ReplaceCharacters(ReplaceCharacters(proposal, "{(}", "(", false), "{)}", ")", false);
}

std::string Utf8MarcRecordClass::FldTextFormatted(int iOutput, bool bIncludeRtfWrapper, int iRtfFontSizeInPoints,
                                                  const std::string& sSubfieldsToInclude,
                                                  const std::string& sSubfieldsToExclude) {
    if (!fields_.IsField(cursor_.FldPointer)) return {};
    const auto prepared = [&] {
        return AddSpacesAroundDelimiters(FldTextWithOnlyCertainSubfields(sSubfieldsToInclude, sSubfieldsToExclude));
    };
    const auto barMarks = [&] { return RemoveDelimiters(prepared(), "|"); };
    const auto blankMarksCollapsed = [&] { return RemoveRepeatedCharacters(RemoveDelimiters(prepared(), " "), " "); };
    const auto rtf = [&](const std::string& text) { return TranslateMarc2RTF(text, false, 10, true, true); };

    std::string body;
    switch (iOutput) {
    case 0: {
        const FieldRecord& field = fields_[cursor_.FldPointer];
        if (vb::Left(field.Tag, 2) != "00" &&
            display::AppendBarMarkedDisplay(
                body, field, sSubfieldsToInclude.empty() ? kDefaultSubfieldCodes : sSubfieldsToInclude,
                sSubfieldsToExclude, Utf8Mode()))
            return body;
        return Marc2HexDisplay(barMarks());
    }
    case 1:
        return vb::Trim(Marc2MsoftAscii(RemoveRepeatedCharacters(barMarks(), " "), 1));
    case 2:
        return Marc2MsoftAscii(barMarks(), 2);
    case 3:
        return barMarks();
    case 4:
        return SacoProposalOfCurrentField();
    case 5:
        return FldTag() == "880" ? barMarks() : Marc2HexDisplay(barMarks());
    case 7:
        return Marc2MsoftAscii(blankMarksCollapsed(), 1);
    case 8:
        return vb::Trim(Marc2MsoftAscii(blankMarksCollapsed(), 1));
    case 9:
        return Marc2MsoftAscii(barMarks(), 9);
    case 10:
        body = rtf(prepared());
        break;
    case 12:
        body = vb::Trim(rtf(blankMarksCollapsed()));
        break;
    case 11:
        body = rtf(TranslateDiacriticsIntoLabels(prepared()));
        break;
    case 13:
    case 14: {
        std::string collected;
        for (bool more = SfdMoveFirst(true); more; more = SfdMoveNext(true)) {
            const std::string code = SfdCode();
            if (!CodeIn(sSubfieldsToInclude, code) || CodeIn(sSubfieldsToExclude, code)) continue;
            collected += ' ';
            collected += MarcDelimiter();
            collected += code;
            collected += ' ';
            collected += iOutput == 13 ? SfdNormNaco() : SfdNorm();
        }
        body = rtf(vb::Trim(collected));
        break;
    }
    case 15:
        return Marc2Utf16Display(barMarks());
    default:  // kind 6 and any other kind
        return {};
    }
    return bIncludeRtfWrapper ? display::RtfParagraphDocument(body, iRtfFontSizeInPoints) : body;
}

std::string Utf8MarcRecordClass::SfdTextFormatted(const int& iOutput) {
    if (cursor_.FldPointer < 0 || cursor_.SfdPointer < 0 || cursor_.SubfieldAtTop) return {};
    const std::string text = SfdText();
    const auto barMarks = [&] { return RemoveDelimiters(AddSpacesAroundDelimiters(text), "|"); };
    switch (iOutput) {
    case 0:
        return Marc2HexDisplay(barMarks());
    case 1:
        return Marc2MsoftAscii(barMarks(), 1);
    case 2:
        return Marc2MsoftAscii(barMarks(), 2);
    case 3:
        return barMarks();
    case 4:
        return SacoProposalOfCurrentField();
    case 5:
        return FldTag() == "880" ? barMarks() : Marc2HexDisplay(barMarks());
    case 7:
        return Marc2PlainText(text);
    case 8:
        return Marc2MsoftAscii(RemoveDelimiters(AddSpacesAroundDelimiters(text), " "), 1);
    case 9:
        return Marc2MsoftAscii(barMarks(), 9);
    case 15:
        return Marc2Utf16Display(text);
    default:  // kind 6, the RTF kinds 10 to 14 and any other kind
        return {};
    }
}

}  // namespace quillmark
