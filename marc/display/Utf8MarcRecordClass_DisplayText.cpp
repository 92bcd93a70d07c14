// Record display members: hexadecimal and UTF-16 displays, RTF text, and the
// highlighting of fixed-field values.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/display/FfdEditConfig.h"
#include "marc/display/HexDisplay.h"
#include "marc/display/RtfText.h"
#include "marc/xml/XmlText.h"

namespace quillmark {

// Converts one field's text between the record's stored form and what a screen or RTF control
// shows. The conversions themselves are free functions in the display namespace; the members here
// supply what those functions cannot know, such as the UTF-8 mode, the tag, the delimiter and the
// fixed-field values. TextFormatted_RtfFfd fills ffdValues_ on its first call, and
// FixedFieldsContainOnlyNacoValues works on the same table.
std::string Utf8MarcRecordClass::Marc2HexDisplay(std::string_view sField) const {
    return display::HexDisplay(sField, Utf8Mode());
}

std::string Utf8MarcRecordClass::HexDisplay2Marc(std::string_view sField) const {
    return display::HexDisplayToMarc(sField);
}

std::string Utf8MarcRecordClass::Marc2Utf16Display(std::string_view sIncomingSfdText) const {
    return display::Utf16Display(sIncomingSfdText, Utf8Mode());
}

std::string Utf8MarcRecordClass::TranslateMarc2RTF(std::string_view sIn, bool bIncludeRtfWrapper,
                                                   int iFontSizeForRtfInPoints, bool bTranslateCurlyBraces,
                                                   bool /*bTranslateBackslashes: a backslash is always escaped*/) {
    std::string text(sIn);
    // The RTF body is built from UTF-8, so text of a record in another encoding is translated
    // first. The translation works on local copies of the text and the indicators.
    if (!Utf8Mode()) {
        std::string indicators = FldInd();
        bool changed = false;
        bool error = false;
        TranslateMarc2Utf8OneField(MarcRecordFormat(), FldTag(), indicators, text, changed, error);
    }
    const std::string body = display::Utf8ToRtfBody(text, bTranslateCurlyBraces);
    return bIncludeRtfWrapper ? display::RtfParagraphDocument(body, iFontSizeForRtfInPoints) : body;
}

std::string Utf8MarcRecordClass::TranslateRTF2Marc(std::string_view sIn, long lfCharSet) {
    const std::string text = display::CutRtfParagraph(sIn);
    if (!Utf8Mode()) return text;
    return display::DecodeRtfEscapes(text, lfCharSet, MarcDelimiter());
}

long Utf8MarcRecordClass::LesserNonZero(long lNumeral1, long lNumeral2) const {
    return xml::LesserNonZero(lNumeral1, lNumeral2);
}

std::string Utf8MarcRecordClass::TextFormatted_RtfFfd(std::string_view sLabel, std::string_view sTag,
                                                      std::string_view sFixedFieldString,
                                                      int iStartingPositionBase1, int iLength,
                                                      long lColorTableIndex) {
    ReadFfdEditConfigOnce();
    return display::RenderFixedFieldValue(ffdValues_, sLabel, sTag, sFixedFieldString, iStartingPositionBase1,
                                          iLength, lColorTableIndex);
}

void Utf8MarcRecordClass::ReadFfdEditConfigOnce() {
    if (ffdEditConfigRead_) return;
    // Marked first, so a failed read is not tried again for this record object.
    ffdEditConfigRead_ = true;
    LoadFfdEditConfig();
}

void Utf8MarcRecordClass::LoadFfdEditConfig() {
    // Without a folder the table stays as it is. ReadFfdEditConfigOnce has set its flag by then,
    // so a folder supplied later is not picked up through that path.
    if (FldOrderFolder().empty()) return;
    ffdValues_ = display::LoadFfdEditFile(FldOrderFolder(), fixedFieldsContainOnlyNacoValues_);
}

void Utf8MarcRecordClass::RtfColorTableExtension(std::string_view vNewValue) {
    rtfColorTableExtension_ = display::ValidatedColorTableEntry(vNewValue);
}

void Utf8MarcRecordClass::FixedFieldsContainOnlyNacoValues(bool vNewValue) {
    fixedFieldsContainOnlyNacoValues_ = vNewValue;
    // The setter may run before or after the table is loaded. The stored flag serves a later load,
    // and this call brings values already in memory into line.
    display::ApplyNacoRestriction(ffdValues_, vNewValue);
}

}  // namespace quillmark
