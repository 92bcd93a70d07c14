// Record display members: one field or one subfield in the output kinds.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/display/BarMarks.h"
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

bool BarMarkedSubfields(const FieldRecord& field, std::string_view include, std::string_view exclude,
                        std::string& out) {
    constexpr char kDelimiter = '\x1F';
    out.clear();
    for (int i = field.FirstSubfield; IsSubfieldSlot(field, i);
         i = field.Subfields[static_cast<std::size_t>(i)].NextSubfield) {
        const SubfieldRecord& sub = field.Subfields[static_cast<std::size_t>(i)];
        if (sub.Deleted) continue;
        if (!CodeIn(include, sub.Code) || CodeIn(exclude, sub.Code)) continue;
        if (sub.Code.size() != 1 || sub.Code[0] == kDelimiter || sub.Text.find(kDelimiter) != std::string::npos)
            return false;
        out += out.empty() ? "|" : " |";
        out += sub.Code;
        out += ' ';
        out += sub.Text;
    }
    return true;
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
            display::BarMarkedSubfields(field, sSubfieldsToInclude.empty() ? kDefaultSubfieldCodes : sSubfieldsToInclude,
                               sSubfieldsToExclude, body))
            return Marc2HexDisplay(body);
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
