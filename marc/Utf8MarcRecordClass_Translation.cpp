// The record's field translations between MARC-8, UTF-8, the other MARC-8 byte
// conventions and typed Windows text; the work is done in marc/translation/.
#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "chars/marc8/Marc8OneChar.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/translation/AnselText.h"
#include "marc/translation/ByteConventions.h"
#include "marc/translation/CharacterSets.h"
#include "marc/translation/CombiningMarks.h"
#include "marc/translation/DoubleHalfDiacritics.h"
#include "marc/translation/Marc8TablesLookup.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "marc/translation/ScreenFont.h"
#include "marc/translation/Utf8ToMarc8.h"
#include "marc/translation/WindowsDisplay.h"
#include "marc/translation/WindowsText.h"
#include "platform/VbString.h"

namespace quillmark {

// Moves field text between encodings and byte conventions by calling the translation services with
// the record's settings and writing back what changed. This state holds what must outlast a single
// call: the combining marks, the byte table and the storage for translation into UTF-8.
// Translation() creates it on first use. The byte table needs SetUp with a direction before a text
// goes through it, and it is shared, so the latest SetUp governs. The passes over the record set
// the field cursor and leave each field to TranslateCurrentFieldByTable, which works on the
// current field.
struct Utf8MarcRecordClass::TranslationState {
    translation::MarkBuffer marks;
    translation::ByteTranslationTable table;
    translation::Marc8ToUtf8Storage marc8ToUtf8;
};

void Utf8MarcRecordClass::TranslationStateDeleter::operator()(TranslationState* state) const {
    // The state's type is complete only from its definition above, so the delete has to stand here
    // and not where the record class is declared.
    delete state;
}

Utf8MarcRecordClass::TranslationState& Utf8MarcRecordClass::Translation() {
    // Later calls return the same object, which is how pushed marks and the table's direction
    // survive from one method to the next.
    if (!translation_) translation_.reset(new TranslationState);
    return *translation_;
}

void Utf8MarcRecordClass::ClearHeldCombiningMarks() { Translation().marks.Clear(); }

std::string_view Utf8MarcRecordClass::TranslationConvention() const {
    // With no set loaded the convention is "M". Otherwise the view points into
    // loadedCharacterSet_, so it must not be held across a change of that member.
    return loadedCharacterSet_.empty() ? std::string_view("M") : std::string_view(loadedCharacterSet_);
}

std::string Utf8MarcRecordClass::CharacterizeCharacterSet(std::string_view sMarcRecord) {
    // An empty argument stands for the record itself. The leader value then comes from
    // characterEncodingScheme_ and not from the text, with a blank when that is empty.
    if (sMarcRecord.empty()) {
        const char leader09 = characterEncodingScheme_.empty() ? ' ' : characterEncodingScheme_[0];
        return translation::CharacterizeCharacterSet(marcRecordIn_, leader09);
    }
    // Index 9 is the tenth octet, so a text of nine octets or fewer gets a blank instead of a read
    // past its end.
    const char leader09 = sMarcRecord.size() >= 10 ? sMarcRecord[9] : ' ';
    return translation::CharacterizeCharacterSet(sMarcRecord, leader09);
}

void Utf8MarcRecordClass::TranslateMarc2Utf8OneField(std::string_view sMarcRecordFormat,
                                                     std::string_view sTag,
                                                     std::string& sIndicators, std::string& sField,
                                                     bool& bChanged, bool& bError) {
    // The settings are gathered anew for each field, so a changed flag takes effect from the next
    // field translated and does not touch earlier ones.
    translation::Marc8ToUtf8Settings settings;
    settings.convention = TranslationConvention();
    settings.useLcPattern = ulcFlag_;
    settings.utf8Mode = utf8Mode_;
    settings.useDoubleWidthDiacritics = useDoubleWidthDiacritics_;
    translation::TranslateMarc2Utf8OneField(translation::Marc8Tables(), settings, sMarcRecordFormat,
                                            sTag, sIndicators, sField, bChanged, bError, Translation().marc8ToUtf8);
}

void Utf8MarcRecordClass::TranslateMarc2Utf8Text(std::string& sMarc8CharacterSetCode0,
                                                 std::string& sMarc8CharacterSetCode1,
                                                 std::string_view sTag, std::string& sText,
                                                 bool& bChanged, bool& bError) {
    translation::TranslateMarc2Utf8Text(translation::Marc8Tables(), TranslationConvention(),
                                        sMarc8CharacterSetCode0, sMarc8CharacterSetCode1, sTag,
                                        sText, bChanged, bError);
}

void Utf8MarcRecordClass::TranslateMarc2Utf8HexNotation(std::string& sOut) const {
    translation::TranslateMarc2Utf8HexNotation(sOut);
}

std::string Utf8MarcRecordClass::TranslateMarc2Utf8OneFieldLcPattern(std::string_view sTag,
                                                                     std::string_view sOut) const {
    return translation::TranslateMarc2Utf8OneFieldLcPattern(sTag, sOut, utf8Mode_);
}

std::string Utf8MarcRecordClass::Hex2CharString(std::string_view sIn) const {
    return translation::Hex2CharString(sIn);
}

void Utf8MarcRecordClass::TranslateMarc2Utf8OneFieldFindBreakAdjustCode(
    std::string& sCode, long lEscPosition, std::string& sRemaining) const {
    translation::TranslateMarc2Utf8OneFieldFindBreakAdjustCode(sCode, lEscPosition, sRemaining);
}

void Utf8MarcRecordClass::PushCombiningMark(std::string_view sCharacter) {
    // Length tells the two forms apart: a combining mark in UTF-8 takes at least two octets
    // (U+0300 is CC 80), so a single octet must be MARC-8. The cast keeps the octet in 0 to 255;
    // where char is signed, 0xE2 would otherwise read as -30.
    if (sCharacter.size() == 1) {
        Translation().marks.PushMarc8(static_cast<unsigned char>(sCharacter[0]));
    } else {
        Translation().marks.PushUtf8(sCharacter);
    }
}

std::string Utf8MarcRecordClass::FlushCombiningMarks() { return Translation().marks.Flush(); }

void Utf8MarcRecordClass::TranslateUtf82MarcOneField(std::string& sMarc8CharacterSetCodes,
                                                     std::string_view sTag, std::string& sText,
                                                     bool& bChanged, bool& bError) {
    // Marks still held belong to text handled earlier; cleared here, they cannot turn up in a
    // later flush.
    Translation().marks.Clear();
    translation::TranslateUtf82MarcOneField(translation::Marc8Tables(), characterSetOut_,
                                            sMarc8CharacterSetCodes, sTag, sText, bChanged, bError);
}

std::string Utf8MarcRecordClass::TranslateUtf82MarcShortCodeToLong(
    std::string_view sShortCharacterSetCode) const {
    return translation::TranslateUtf82MarcShortCodeToLong(sShortCharacterSetCode);
}

bool Utf8MarcRecordClass::Utf8TextContainsOnlyMarc8Characters(std::string_view sIn) const {
    std::size_t i = 0;
    while (i < sIn.size()) {
        const auto lead = static_cast<unsigned char>(sIn[i]);
        std::size_t n = static_cast<std::size_t>(translation::Utf8LeadLength(lead));
        // Limits a character cut off at the end of the text to the octets present: a lead octet of
        // 0xE2 announces three, but with two left n becomes 2. The walk also relies on a length of
        // at least 1 for every lead octet, or it would not advance.
        n = std::min(n, sIn.size() - i);
        // Octets below 0x80 pass without a lookup.
        if (lead >= 0x80) {
            const char category =
                marc8::Marc8CategoryOfCodePoint(translation::DecodeUtf8(sIn.substr(i, n)));
            // One character outside these two categories settles the answer, so the rest is not
            // read.
            if (category != '1' && category != '3') return false;
        }
        i += n;
    }
    // An empty text also ends here and counts as true.
    return true;
}

void Utf8MarcRecordClass::SetUpTranslation(const int& Translation) {
    const std::string_view direction = translation::TranslationDirectionName(Translation);
    // The parameter hides the method of the same name, hence the this->. A number without a
    // direction name leaves the table as it was, with its earlier direction still in force.
    if (!direction.empty()) this->Translation().table.SetUp(direction);
}

void Utf8MarcRecordClass::Translate880FieldTranslateThePiece(std::string& sPiece, bool& bChanged) {
    // Uses whatever direction was set up last, so SetUpTranslation or another SetUp has to come
    // first.
    Translation().table.TranslateTextByTable(sPiece, bChanged, characterSetOut_);
}

std::string Utf8MarcRecordClass::MsoftAscii2Marc(std::string_view sIn) const {
    return translation::MsoftAscii2Marc(sIn, utf8Mode_, characterSetOut_);
}

std::string Utf8MarcRecordClass::AdjustDoubleHalfDiacritics(std::string_view sIn) const {
    return translation::AdjustDoubleHalfDiacritics(sIn, useDoubleWidthDiacritics_);
}

void Utf8MarcRecordClass::UseDoubleWidthDiacritics(bool vNewValue) {
    useDoubleWidthDiacritics_ = vNewValue;
    // The flag is stored before this so that the pass over the fields can see the new value.
    // Without a loaded record, or with another outgoing set, it only affects later translations.
    if (!marcRecordIn_.empty() && characterSetOut_ == "U") AdjustDoubleHalfDiacriticsAllFields();
}

void Utf8MarcRecordClass::TranslateRecordByTable(std::string_view direction) {
    Translation().table.SetUp(direction);
    TranslateAllFieldsByTable();
}

void Utf8MarcRecordClass::TranslateCurrentFieldByTable(bool segmentsWithoutEscape) {
    const translation::ByteTranslationTable& table = Translation().table;
    // Tag, indicators and text are worked on as copies and written back only after a change, so a
    // field the table leaves alone is not rewritten.
    const std::string tag = FldTag();
    std::string indicators = FldInd();
    std::string text = FldText();
    bool changed = false;
    // An 880 is split into segments if its text has an escape, or regardless of that if the caller
    // asks for it.
    if (tag == "880" && (segmentsWithoutEscape || text.find('\x1B') != std::string::npos)) {
        table.Translate880FieldBySegments(text, changed);
    } else if (const std::size_t counted = translation::NonfilingCharacterCount(MarcRecordFormat(), tag, indicators);
               counted > 0 && table.TranslationDirection() != "L2M") {
        // Between the MARC-8 conventions the nonfiling part ends after the delimiter,
        // the code and the characters counted; the count written is of the
        // characters written for them.
        const std::size_t head = std::min<std::size_t>(2, text.size());
        // For a delimiter, the code "a" and "The cat" with a count of 4, head is 2, the counted
        // part takes 4 octets and end is 6. In a text shorter than two octets head shrinks with
        // it, so substr cannot throw.
        std::size_t end = head + translation::Marc8NonfilingOctets(std::string_view(text).substr(head), counted);
        // The address of end is passed so that the boundary can move along when the octets before
        // it grow or shrink.
        table.TranslateTextByTable(text, changed, characterSetOut_, &end);
        // Both values are unsigned: if end came back below head, the subtraction would wrap to a
        // huge length.
        if (changed && end >= head) {
            KeepNonfilingCount(tag, indicators,
                               translation::Marc8CharactersIn(std::string_view(text).substr(head), end - head));
        }
    } else {
        // Taken when no nonfiling characters are counted and for the direction "L2M"; the
        // indicators are written back as they were read.
        table.TranslateTextByTable(text, changed, characterSetOut_);
    }
    if (changed) {
        FldChange(tag, indicators, text);
        marcRecordTranslated_ = true;
    }
}

void Utf8MarcRecordClass::TranslateAllFieldsByTable() {
    // Taken before the walk because a rewritten field can land in a new slot. With 12 fields at
    // the start, slots 0 to 11 are handled and a slot 12 met later is skipped, so its text is not
    // translated twice.
    const int count = fields_.FieldCount;
    for (bool more = FldMoveFirst(true); more; more = FldMoveNext(true)) {
        const int index = FldPointer();
        // Control fields are translated as the translation into UTF-8 has them:
        // all but the coded 005-008, so that 001 reads the same in every convention.
        if (index >= count || FldDeleted() || (FldIsControl() && translation::IsFixedLengthTag(FldTag()))) continue;
        TranslateCurrentFieldByTable(false);
        // Rewriting may leave the cursor elsewhere; the walk has to go on from the slot it had
        // reached.
        FldPointer(index);
    }
}

void Utf8MarcRecordClass::TranslateEscapedFields() {
    const int savedCursor = FldPointer();
    // The fields are taken before the pass: a rewritten field can move further down
    // the list, and a second translation of an already translated text would
    // change it again.
    for (const int index : LiveFieldsInOrder(std::numeric_limits<int>::max())) {
        // Checked again at each turn, since the list of indexes is older than the rewrites made
        // during the pass.
        if (!fields_.IsField(index) || fields_[index].Deleted) continue;
        // The tests and the translation below act on the current field, so the cursor has to be
        // moved first.
        FldPointer(index);
        if (FldIsControl() || FldText().find('\x1B') == std::string::npos) continue;
        TranslateCurrentFieldByTable(false);
    }
    FldPointer(savedCursor);
}

void Utf8MarcRecordClass::TranslateAllFieldsResumingOnError() {
    const int savedCursor = FldPointer();
    // Deleted fields are passed over: they are never written out, and rewriting
    // one through the field cursor would bring it back. As above, the fields are
    // taken before the pass so that none is translated twice.
    for (const int index : LiveFieldsInOrder(std::numeric_limits<int>::max())) {
        // A field that cannot be translated keeps its text and the pass goes on
        // with the next one: one bad field must not leave the rest of the record
        // in the old convention.
        try {
            if (!fields_.IsField(index) || fields_[index].Deleted) continue;
            FldPointer(index);
            if (FldIsControl()) continue;
            // True sends each 880 through the segment path, even one without an escape.
            TranslateCurrentFieldByTable(true);
        } catch (const std::exception&) {
            continue;
        }
    }
    // Failures are caught inside the loop, so the caller's cursor is put back after those as well.
    FldPointer(savedCursor);
}

void Utf8MarcRecordClass::AnselTextToUtf8(std::string& sText, bool& bChanged) {
    // Only the first letter of the incoming set is passed. An empty set stays empty here, unlike
    // in TextContext(), which puts 'U' in its place.
    translation::AnselTextToUtf8(translation::Marc8Tables(), vb::Left(CharacterSetIn(), 1), sText,
                                 bChanged);
}

void Utf8MarcRecordClass::MoveCombiningMarksAfterBase(std::string& sText, bool& bChanged) const {
    translation::MoveCombiningMarksAfterBase(sText, bChanged);
}

void Utf8MarcRecordClass::Marc8CombiningMarksToUcs(std::string& sText, bool& bChanged) const {
    translation::Marc8CombiningMarksToUcs(sText, bChanged);
}

std::string Utf8MarcRecordClass::Marc2MsoftAscii(std::string_view sIn, const long& sFlavor) const {
    return translation::Marc2MsoftAscii(sIn, static_cast<int>(sFlavor), utf8Mode_, characterSetOut_);
}

// The screen font is drawn from the "V" convention: the byte table of the
// record's set brings a text there and back.
std::string Utf8MarcRecordClass::Marc2OclcScreenFont(std::string_view sField) {
    std::string text(sField);
    // Text of these two sets is returned as it came, before the shared table is touched.
    if (characterSetOut_ == "U" || characterSetOut_ == "L") return text;
    if (characterSetOut_ == "M" || characterSetOut_ == "O") {
        // Replaces the direction of the shared table, so a table translation that follows needs
        // its own SetUp. Sets other than "M" and "O" skip this step and go straight to the font
        // mapping.
        Translation().table.SetUp(characterSetOut_ == "M" ? "M2V" : "O2V");
        bool changed = false;
        Translation().table.TranslateTextByTable(text, changed, characterSetOut_);
    }
    return translation::VToOclcScreenFont(std::move(text));
}

std::string Utf8MarcRecordClass::OclcScreenFont2Marc(std::string_view sField) {
    // The steps run in the reverse order of Marc2OclcScreenFont: the font form is first turned
    // into "V", because the table directions below start from that convention.
    std::string text = translation::OclcScreenFontToV(std::string(sField));
    if (characterSetOut_ == "M" || characterSetOut_ == "O") {
        Translation().table.SetUp(characterSetOut_ == "M" ? "V2M" : "V2O");
        bool changed = false;
        Translation().table.TranslateTextByTable(text, changed, characterSetOut_);
    }
    return text;
}

}  // namespace quillmark
