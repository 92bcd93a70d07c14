// The record's character-set settings and the translation of the whole record
// when the set it is held in changes, with the character-set steps of its load.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "marc/FieldText.h"
#include "marc/StrayOctets.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/translation/CharacterSets.h"
#include "marc/translation/Decomposition.h"
#include "marc/translation/DoubleHalfDiacritics.h"
#include "marc/translation/Marc8TablesLookup.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "marc/translation/Utf8ToMarc8.h"
#include "marc/translation/WindowsText.h"
#include "platform/Error.h"
#include "platform/Preferences.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// The character the decomposition leaves the record's character object on, kept
// while fields are looked at and handed to the object only before a field is
// decomposed and at the end: the object does work for each character it is
// given, and only the last one given stays.
class PendingCharacter {
public:
    void Hold(std::string_view ch) { held_.assign(ch); }
    // The character held since the last call, or empty.
    std::string Take() { return std::exchange(held_, std::string()); }

private:
    std::string held_;
};

// Whether the decomposition leaves a field's text as it is, settled in one pass
// over its pieces; the first character of more than one octet, which the
// decomposition would leave the character object on, is then held in `pending`.
bool LeftAsItIsByDecomposition(const FieldRecord& field, PendingCharacter& pending) {
    std::string_view first;
    if (!translation::DecompositionLeavesFieldAsItIs(field, first)) return false;
    if (!first.empty()) pending.Hold(first);
    return true;
}

// Whether AdjustDoubleHalfDiacritics may change FieldText(field): whether the text
// holds a mark it adjusts, looked for subfield by subfield (the delimiter ends any
// mark).  A code other than one ASCII octet, which might begin a mark its text
// ends, is looked at with its text.
bool MayHoldMarksToAdjust(const FieldRecord& f, bool useDoubleWidth) {
    bool may = false;
    const bool listed = VisitLiveSubfields(f, [&](const SubfieldRecord& sf) {
        if (may) return;
        if (sf.Code.size() == 1 && static_cast<unsigned char>(sf.Code[0]) < 0x80) {
            may = translation::HoldsMarksToAdjust(sf.Text, useDoubleWidth);
        } else {
            may = translation::HoldsMarksToAdjust(sf.Code + sf.Text, useDoubleWidth);
        }
    });
    // A damaged list builds no text.
    return listed && may;
}

// Calls visit(index) for each live field in list order, as LiveFieldsInOrder
// lists them, without the list.
template <typename Visit>
void VisitLiveFields(const FieldList& fields, Visit visit) {
    int i = fields.FirstFieldIndex;
    for (int steps = 0; fields.IsField(i) && steps < fields.FieldCount; ++steps) {
        if (!fields[i].Deleted) visit(i);
        i = fields[i].NextField;
    }
}

constexpr std::string_view kSource = "MarcClass";

using translation::IsFixedLengthTag;

// Tags above "009" or below "000" in character-code order: every field but the
// control fields 000-009.  Read in place: a tag between the two begins "00" and a
// digit, the last one "9" only when nothing follows it.
bool IsVariableTag(std::string_view tag) {
    if (tag.size() < 3 || tag[0] != '0' || tag[1] != '0') return true;
    return tag[2] < '0' || tag[2] > (tag.size() == 3 ? '9' : '8');
}

// Whether every live field a pass looks at (`looksAt`) is known to be plain ASCII
// (`known` by slot, as the load found it): then the pass has nothing to change.
template <typename LooksAt>
bool EveryFieldLookedAtKnownPlainAscii(const FieldList& fields, const std::vector<char>& known, LooksAt looksAt) {
    // Every slot known, as after the load of a record of ASCII text, is the common case.
    if (known.size() == static_cast<std::size_t>(fields.FieldCount) &&
        std::find(known.begin(), known.end(), 0) == known.end()) {
        return true;
    }
    for (int i = 0; i < fields.FieldCount; ++i) {
        const FieldRecord& f = fields[i];
        if (f.Deleted || !looksAt(f)) continue;
        if (static_cast<std::size_t>(i) >= known.size() || known[static_cast<std::size_t>(i)] == 0) return false;
    }
    return true;
}

// Whether the translation into MARC-8 gives the stored field's text back as it is,
// judged without building the text.
bool StoredFieldIsOwnMarc8Form(const FieldRecord& f) {
    translation::OwnMarc8Form form(f.Tag);
    if (IsControlTag(f.Tag)) {
        form.Add(ControlFieldData(f));
        return form.Holds();
    }
    const bool whole = VisitLiveSubfields(f, [&](const SubfieldRecord& sf) {
        if (form.Holds()) form.AddSubfield(sf.Code, sf.Text);
    });
    // A damaged list gives no text.
    return whole ? form.Holds() : translation::OwnMarc8Form(f.Tag).Holds();
}

// The graphic sets a field's MARC-8 text switches into, each added to `sets` once,
// in the order first met, by the name field 066 $c gives it: the final character of
// the designation after "(" for a set of one octet a character, whether it is
// designated as G0 or as G1 (")Q" names the extended Cyrillic set "(Q"), and "$1"
// for the East Asian set; "b", "p" and "g" for the subscripts, superscripts and
// Greek symbols reached by a single escape character.  ASCII and ANSEL, the sets a
// record starts in, are not named.
void AddSetsSwitchedInto(std::string_view text, std::vector<std::string>& sets) {
    for (std::size_t at = text.find('\x1B'); at != std::string_view::npos; at = text.find('\x1B', at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        std::string name;
        if (rest.size() >= 2 && std::string_view("(,)-").find(rest[0]) != std::string_view::npos) {
            if (rest[1] != 'B' && rest[1] != '!') name = std::string("(") + rest[1];
        } else if (rest.size() >= 2 && rest[0] == '$') {
            const bool intermediate = std::string_view("(,)-").find(rest[1]) != std::string_view::npos;
            if (!intermediate) name = std::string("$") + rest[1];
            else if (rest.size() >= 3) name = std::string("$") + rest[2];
        } else if (!rest.empty() && std::string_view("bpg").find(rest[0]) != std::string_view::npos) {
            // The subscript, superscript and Greek-symbol sets are named by their
            // one-character escapes.
            name = std::string(1, rest[0]);
        }
        if (!name.empty() && std::find(sets.begin(), sets.end(), name) == sets.end()) sets.push_back(std::move(name));
    }
}

// Field 066, added last (`added`), moved back past the fields behind it whose tags
// come after its own, so that it stands in tag order.  Where fields are placed by
// their keys it passes only fields of its own key: a load keeps those in the order
// written, and places every other field by its key as the addition did.
void Place066InTagOrder(FieldList& list, int added, bool placedByKey) {
    int before = kNoIndex;
    for (int i = list[added].PrevField, steps = 0; list.IsField(i) && steps < list.FieldCount;
         i = list[i].PrevField, ++steps) {
        const FieldRecord& f = list[i];
        if (f.Deleted) continue;
        if (f.Tag <= "066" || (placedByKey && f.SortKey != list[added].SortKey)) break;
        before = i;
    }
    if (before == kNoIndex) return;
    list.Unlink(added);
    list.LinkBefore(added, before);
}

// A control field coded with subfields loses its leading delimiters and codes
// when it is added.  One whose text begins with them only once it is translated
// (an escape sequence, or an octet that is no character, before a delimiter)
// loses them the same way, so that what is written loads again as itself.
// Gives the load warning when anything was left out, else empty.
std::string DropLeadingSubfieldCodes(std::string_view tag, std::string& text) {
    if (!IsControlTag(tag) || text.empty() || text[0] != kSubfieldDelimiter) return {};
    while (!text.empty() && text[0] == kSubfieldDelimiter) text.erase(0, 2);
    return "field " + std::string(tag) + ": its data began with a delimiter and code once translated; they were left out";
}

}  // namespace

std::string Utf8MarcRecordClass::CharacterSetIn() const {
    return loadedCharacterSet_.empty() ? declaredCharacterSet_ : loadedCharacterSet_;
}

void Utf8MarcRecordClass::CharacterSetIn(std::string_view vNewValue) {
    const std::string letter = vb::Left(vNewValue, 1);
    if (letter.empty() || vb::InStr("VOMUL", letter) == 0) {
        throw Error(ErrorCode::InvalidPropertyValue, std::string(kSource), "Invalid value for CharacterSetIn property");
    }
    declaredCharacterSet_ = letter;
}

bool Utf8MarcRecordClass::RecordPresentForTranslation() const {
    return !marcRecordIn_.empty() || newRecordStarted_;
}

void Utf8MarcRecordClass::CharacterSetOut(std::string_view vNewValue) {
    // The serialisation is not used: its own preparation of the record is what
    // counts, and the only preparation that changes the record is the recast of
    // the 502 fields, so the record is serialised here only when that is on.  A
    // record it refuses to write is refused again when it is written.
    if (RdaReCast502Fields() && RecordPresentForTranslation() && fields_.FieldCount > 0) {
        try {
            (void)MarcRecordOut();
        } catch (const Error&) {
        }
    }
    const std::string loaded = loadedCharacterSet_;
    const std::string previous = StoreCharacterSetOut(vNewValue);
    if (!RecordPresentForTranslation() || previous == characterSetOut_) return;
    loadedCharacterSet_ = previous;
    TranslateRecordBetweenSets();
    loadedCharacterSet_ = loaded;
    // Keyed and placed in the new set, as a load of the record written in it places them.
    if (!LoadPlacesFields()) PlaceFieldsByTheirKeys();
}

std::string Utf8MarcRecordClass::StoreCharacterSetOut(std::string_view vNewValue) {
    // A set's own letter, as every load gives it, is taken as it is.
    if (vNewValue.size() == 1 && std::string_view("VOMUL").find(vNewValue.front()) != std::string_view::npos) {
        std::string previous = characterSetOut_;
        characterSetOut_.assign(vNewValue);
        utf8Mode_ = vNewValue.front() == 'U';
        ulcFlag_ = false;
        return previous;
    }
    std::string letter = vb::UCase(vb::Left(vb::Trim(vNewValue), 1));
    if (letter == "Y") letter = "M";
    if (letter.empty() || vb::InStr("VOMUL", letter) == 0) {
        throw Error(ErrorCode::InvalidPropertyValue, std::string(kSource),
                    "Invalid value for CharacterSetOut property: " + std::string(vNewValue));
    }
    std::string previous = characterSetOut_;
    characterSetOut_ = letter;
    utf8Mode_ = letter == "U";
    // The 880 pattern belongs to "ULC" alone: any other set clears it.
    ulcFlag_ = vNewValue == "ULC";
    return previous;
}

void Utf8MarcRecordClass::FinishLoadCharacterSets(const std::string& outputSet) {
    // The fields the decomposition last decomposed in full, while no other step has
    // changed the record since: after it only they may hold a double-width mark.
    std::vector<int> decomposedInFull;
    bool decomposedLast = false;
    if (loadedCharacterSet_ == "U" && !DisableUtf8Decomposition()) {
        decomposedLast = DecomposeRecordAfterInput(decomposedInFull);
    }
    if (outputSet != characterSetOut_) {
        decomposedLast = false;
        // A translation may put octets above 0x7F into any field.  What the load
        // found serves only the translation from MARC-8 into UTF-8, and not after
        // the recast of the 502 fields that a change of set runs first.
        load_->FoundOnLoad.swap(load_->PlainAscii);
        load_->PlainAscii.clear();
        if (RdaReCast502Fields()) load_->FoundOnLoad.clear();
        CharacterSetOut(outputSet);
        load_->FoundOnLoad.clear();
        // A record brought into UTF-8 is cleaned up as a UTF-8 record is on load
        // (MARC-8's sharp s, for one, becomes "ss"), so that loading what is
        // written from it changes nothing.
        if (characterSetOut_ == "U" && loadedCharacterSet_ != "U" && !DisableUtf8Decomposition()) {
            decomposedLast = DecomposeRecordAfterInput(decomposedInFull);
        }
    }
    // Every record held in UTF-8 has its double-width marks adjusted, whichever
    // set it came from and whether it is written "U" or "ULC": the translation
    // from MARC-8 adjusts each run of text alone, and misses halves in two runs.
    // The marks are UTF-8: in a record held in MARC-8 the same octets are other
    // characters (0xCD 0xA1 is U+0361 in UTF-8, two letters in "V").
    if (characterSetOut_ == "U") AdjustDoubleHalfDiacriticsAllFields(decomposedLast ? &decomposedInFull : nullptr);
    load_->PlainAscii.clear();
}

const std::vector<char>& Utf8MarcRecordClass::LoadPlainAscii() const {
    static const std::vector<char> kNone;
    return load_ != nullptr ? load_->PlainAscii : kNone;
}

void Utf8MarcRecordClass::TranslateRecordBetweenSets() {
    marcRecordTranslated_ = false;
    const std::string& from = loadedCharacterSet_;
    const std::string& to = characterSetOut_;
    const bool toMarc8 = to == "M" || to == "O" || to == "V";
    if ((from == "M" || from == "O" || from == "V") && to == "U") {
        TranslateRecordMarc8ToUtf8();
    } else if (from == "M" && to == "O") {
        TranslateRecordByTable("M2O");
    } else if (from == "M" && to == "V") {
        TranslateRecordByTable("M2V");
    } else if (from == "O" && to == "M") {
        TranslateRecordByTable("O2M");
    } else if (from == "O" && to == "V") {
        TranslateRecordByTable("O2V");
    } else if (from == "V" && to == "M") {
        // A record made by NewRecord and never loaded holds no "V" bytes.
        if (!marcRecordIn_.empty()) TranslateRecordByTable("V2M");
    } else if (from == "V" && to == "O") {
        TranslateRecordByTable("V2O");
    } else if (from == "L" && toMarc8) {
        TranslateRecordByTable("L2M");
    } else if (from == "L" && to == "U") {
        ConvertAnsiRecordToUtf8();
    } else if (from == "U" && (toMarc8 || to == "L")) {
        TranslateRecordUtf8ToMarc8();
    }
}

void Utf8MarcRecordClass::DeleteAll066Fields() {
    bool any = false;
    for (int i = 0; i < fields_.FieldCount; ++i) {
        FieldRecord& f = fields_[i];
        if (!TagIs(f.Tag, "066") || f.Deleted) continue;
        // As FldDelete leaves it (no 066 is the record's 008).
        f.Deleted = true;
        any = true;
    }
    // The cursor is left as a search for a field 066 that finds none leaves it,
    // which is where deleting each found in turn ends; a search walks every
    // field, the costly part of a load, and is made once.
    if (any) FldFindFirst("066");
}

std::vector<int> Utf8MarcRecordClass::LiveFieldsInOrder(int limit) const {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(fields_.FieldCount));
    int i = fields_.FirstFieldIndex;
    for (int steps = 0; fields_.IsField(i) && steps < fields_.FieldCount; ++steps) {
        if (!fields_[i].Deleted && i < limit) order.push_back(i);
        i = fields_[i].NextField;
    }
    return order;
}

void Utf8MarcRecordClass::TranslateRecordMarc8ToUtf8() {
    const bool savedMode = utf8Mode_;
    const int savedCursor = FldPointer();
    utf8Mode_ = true;
    const std::string format = MarcRecordFormat();
    // During a load the fields left as they are are known to be plain ASCII by the
    // steps that follow.
    if (LoadPlacesFields()) load_->PlainAscii.assign(static_cast<std::size_t>(fields_.FieldCount), 0);
    std::string text;
    for (const int index : LiveFieldsInOrder(fields_.FieldCount)) {
        const FieldRecord& f = fields_[index];
        if (f.Deleted || IsFixedLengthTag(f.Tag)) continue;
        // What the translation gives back unchanged without a copy to read it from.
        const bool found = load_ != nullptr && static_cast<std::size_t>(index) < load_->FoundOnLoad.size() &&
                           load_->FoundOnLoad[static_cast<std::size_t>(index)] == kStandsForItself;
        if (!translation::RecountsNonfilingCharacters(format, f.Tag, f.Indicators) &&
            (found || FieldTextPiecesAll(f, translation::Marc8TextStandsForItself))) {
            if (LoadPlacesFields()) load_->PlainAscii[static_cast<std::size_t>(index)] = 1;
            continue;
        }
        std::string tag = f.Tag;
        std::string indicators = f.Indicators;
        text.clear();
        AppendFieldText(f, text);
        if (text.find("\x1B)E") != std::string::npos) {
            // The shorthand other readers take for ESC ) ! E, ANSEL into G1: read
            // as that, and said.
            loadWarnings_.push_back(FieldLoadWarning(LoadWarningKind::AnselShorthandDesignation, f,
                                                     "field " + tag +
                                                         ": the escape sequence ESC ) E was read as ESC ) ! E (ANSEL)"));
        }
        bool changed = false, error = false;
        TranslateMarc2Utf8OneField(format, tag, indicators, text, changed, error);
        if (changed) {
            FldPointer(index);
            if (std::string w = DropLeadingSubfieldCodes(tag, text); !w.empty()) {
                loadWarnings_.push_back(
                    FieldLoadWarning(LoadWarningKind::LeadingDelimitersLeftOut, fields_[index], std::move(w)));
            }
            FldChange(tag, indicators, text);
            marcRecordTranslated_ = true;
        }
    }
    DeleteAll066Fields();
    KeepFixedFieldsAscii();
    if (leader_.size() > 9) leader_[9] = 'a';
    FldPointer(savedCursor);
    utf8Mode_ = savedMode;
}

void Utf8MarcRecordClass::KeepFixedFieldsAscii() {
    // The coded fields 005-008 are not translated: each position is one character.
    // An octet of another set there would make the UTF-8 record invalid, so it
    // becomes the fill character and the change is reported.
    auto replaces = [](char c) {
        const auto octet = static_cast<unsigned char>(c);
        return octet >= 0x80 || octet == 0x1B;
    };
    for (const int index : LiveFieldsInOrder(fields_.FieldCount)) {
        if (!IsFixedLengthTag(fields_[index].Tag)) continue;
        const std::string_view data = ControlFieldData(fields_[index]);
        const auto replaced = std::count_if(data.begin(), data.end(), replaces);
        if (replaced == 0) continue;
        loadWarnings_.push_back(FieldLoadWarning(LoadWarningKind::FixedFieldOctetsFilled, fields_[index],
                                                 "field " + fields_[index].Tag + ": " + std::to_string(replaced) +
                                                     " octets outside ASCII became the fill character \"|\""));
        std::string text(data);
        std::replace_if(text.begin(), text.end(), replaces, '|');
        FldPointer(index);
        FldText(text);
    }
}

void Utf8MarcRecordClass::KeepNonfilingCount(std::string_view tag, std::string& indicators,
                                             std::optional<std::size_t> count) {
    const int position = translation::NonfilingIndicatorPosition(MarcRecordFormat(), tag);
    if (position <= 0 || indicators.size() < static_cast<std::size_t>(position)) return;
    char& digit = indicators[static_cast<std::size_t>(position - 1)];
    if (count && *count <= 9) {
        digit = static_cast<char>('0' + *count);
    } else if (nonfilingRefusal_.empty()) {
        nonfilingRefusal_ = "field " + std::string(tag) + ": its " + digit +
                            " nonfiling characters count more than 9 in character set \"" + characterSetOut_ +
                            "\", where a character reference counts all its octets: indicator " +
                            std::to_string(position) + " cannot hold the count; the record is not written";
    }
}

void Utf8MarcRecordClass::TranslateRecordUtf8ToMarc8() {
    const int savedCursor = FldPointer();
    const std::string format = MarcRecordFormat();
    // The 880 fields' script codes, which the field translation keeps; field 066 is
    // made from the sets the translated fields switch into.
    std::string codes;
    std::vector<std::string> sets;
    std::string text;
    translation::Utf8ToMarc8Storage storage;
    bool anyTranslatable = false;
    for (const int index : LiveFieldsInOrder(fields_.FieldCount)) {
        const FieldRecord& f = fields_[index];
        if (f.Deleted) continue;
        // The fields the opposite direction translates: all but 005-008, so that a
        // record going to MARC-8 and back keeps its control fields whole.
        if (IsFixedLengthTag(f.Tag)) continue;
        anyTranslatable = true;
        // Most fields are printable ASCII, which the translation gives back as it is.
        if (StoredFieldIsOwnMarc8Form(f)) continue;
        const std::string tag = f.Tag;
        text.clear();
        AppendFieldText(f, text);
        bool changed = false, error = false;
        std::string indicators = f.Indicators;
        // The stored field was judged above not to be its own MARC-8 form.
        translation::TranslateUtf82MarcField(translation::Marc8Tables(), characterSetOut_, codes, tag, text, changed,
                                             error, storage);
        AddSetsSwitchedInto(text, sets);
        if (const std::size_t counted = translation::NonfilingCharacterCount(format, tag, indicators);
            changed && counted > 0) {
            // The characters counted take the MARC-8 characters written for them (a
            // character reference all of its octets), as a reading of the field counts them.
            const std::string_view body = std::string_view(text).substr(std::min<std::size_t>(2, text.size()));
            KeepNonfilingCount(tag, indicators,
                               translation::Marc8NonfilingCount(translation::Marc8Tables(), characterSetOut_, body,
                                                                counted, 9));
        }
        if (changed) {
            FldPointer(index);
            // As FldText(text) rewrites it, without a copy of the text: a translated
            // data field's text starts with its delimiter.
            if (!text.empty() && (text.front() == kSubfieldDelimiter || IsControlTag(tag))) {
                ReplaceCurrentField(FldTag(), indicators, text);
            } else {
                FldText(text);
            }
            marcRecordTranslated_ = true;
        }
    }
    // Each field's translation starts with no combining marks held.
    if (anyTranslatable) ClearHeldCombiningMarks();
    DeleteAll066Fields();
    if (!sets.empty()) {
        std::string field066;
        for (const std::string& set : sets) field066 += "\x1F" "c" + set;
        FldAddGeneric("066", "  ", field066, 0);
        Place066InTagOrder(fields_, FldPointer(), testFieldOrder_ && !makeNoChange_);
    }
    if (leader_.size() > 9) leader_[9] = ' ';
    FldPointer(savedCursor);
}

void Utf8MarcRecordClass::ConvertAnsiRecordToUtf8() {
    const bool savedMode = utf8Mode_;
    const int savedCursor = FldPointer();
    utf8Mode_ = true;
    const int count = fields_.FieldCount;
    for (bool more = FldMoveFirst(true); more; more = FldMoveNext(true)) {
        const int index = FldPointer();
        if (index >= count) continue;
        std::string tag, indicators, text;
        FldLoadInfo(tag, indicators, text);
        if (IsFixedLengthTag(tag)) continue;
        std::string converted = MsoftAscii2Marc(text);
        if (converted != text) {
            if (std::string w = DropLeadingSubfieldCodes(tag, converted); !w.empty()) {
                loadWarnings_.push_back(
                    FieldLoadWarning(LoadWarningKind::LeadingDelimitersLeftOut, fields_[index], std::move(w)));
            }
            FldChange(tag, indicators, converted);
            marcRecordTranslated_ = true;
        }
        FldPointer(index);
    }
    DeleteAll066Fields();
    KeepFixedFieldsAscii();
    if (leader_.size() > 9) leader_[9] = 'a';
    FldPointer(savedCursor);
    utf8Mode_ = savedMode;
}

std::string Utf8MarcRecordClass::DecomposeUnicodeCharactersInString(std::string_view sField,
                                                                    bool& bChanged) {
    // The character object is left on the last character looked up in the
    // substitution tables, as when each was handed to it.
    std::string_view first;
    if (translation::DecompositionLeavesAsItIs(sField, first)) {
        if (!first.empty()) CharObject().Utf8Char(first);
        bChanged = false;
        return std::string(sField);
    }
    std::string last;
    std::string text = translation::DecomposeUnicodeCharactersInString(sField, bChanged, &last);
    if (!last.empty()) CharObject().Utf8Char(last);
    return text;
}

bool Utf8MarcRecordClass::DecomposeRecordAfterInput(std::vector<int>& decomposedInFull) {
    charactersDecomposed_ = false;
    decomposedInFull.clear();
    if (decomposeBypassed_) return false;
    if (!decomposePreferenceRead_) {
        decomposePreferenceRead_ = true;
        if (ReferringToVoyagerIsOK() &&
            vb::UCase(CurrentPreferences().VoyagerCatPreference("BypassAutoDecompose")) == "TRUE") {
            decomposeBypassed_ = true;
            return false;
        }
    }
    const int savedCursor = FldPointer();
    if (EveryFieldLookedAtKnownPlainAscii(fields_, LoadPlainAscii(),
                                          [](const FieldRecord& f) { return IsVariableTag(f.Tag); })) {
        FldPointer(savedCursor);
        return true;
    }
    // The fields the quick pass sends on, found first (the pass changes nothing),
    // each with the character the object would hold when its turn comes.
    struct ToDecompose {
        int index;
        std::string characterBefore;
    };
    std::vector<ToDecompose> toDecompose;
    PendingCharacter pending;
    VisitLiveFields(fields_, [&](int index) {
        if (!IsVariableTag(fields_[index].Tag)) return;
        if (KnownPlainAscii(index)) return;  // nothing to decompose
        // Most fields hold nothing to decompose, which one pass over their text settles.
        if (LeftAsItIsByDecomposition(fields_[index], pending)) return;
        toDecompose.push_back({index, pending.Take()});
    });
    for (const ToDecompose& field : toDecompose) {
        decomposedInFull.push_back(field.index);
        if (!field.characterBefore.empty()) CharObject().Utf8Char(field.characterBefore);
        bool changed = false;
        // Text that says it is UTF-8 and is not is read as Windows-1252, never in silence.
        if (const std::string stray = StrayUtf8Octets(FieldText(fields_[field.index])); !stray.empty())
            loadWarnings_.push_back(FieldLoadWarning(LoadWarningKind::Windows1252Read, fields_[field.index],
                                                     "field " + fields_[field.index].Tag + ": octets that are not UTF-8 (" +
                                                         OctetsInHex(stray) + ") were read as Windows-1252"));
        const std::string text = DecomposeUnicodeCharactersInString(FieldText(fields_[field.index]), changed);
        if (changed) {
            charactersDecomposed_ = true;
            FldPointer(field.index);
            FldText(text);
        }
    }
    const std::string last = pending.Take();
    if (!last.empty()) CharObject().Utf8Char(last);
    FldPointer(savedCursor);
    return true;
}

void Utf8MarcRecordClass::AdjustDoubleHalfDiacriticsAllFields(const std::vector<int>* splitIn) {
    const int savedCursor = FldPointer();
    const bool decompose = !DisableUtf8Decomposition() && !decomposeBypassed_;
    // Where a decomposition has just split the marks, only the fields it decomposed
    // in full may hold one: its quick pass leaves no field with a double-width mark.
    const bool onlySplitIn = splitIn != nullptr && !useDoubleWidthDiacritics_;
    if ((onlySplitIn && splitIn->empty()) ||
        EveryFieldLookedAtKnownPlainAscii(fields_, LoadPlainAscii(),
                                          [](const FieldRecord& f) { return !IsControlTag(f.Tag); })) {
        FldPointer(savedCursor);
        return;
    }
    // The fields that hold a mark to adjust, found first (the search changes nothing).
    std::vector<char> mayHold;
    if (onlySplitIn) {
        mayHold.assign(static_cast<std::size_t>(fields_.FieldCount), 0);
        for (const int index : *splitIn) {
            if (fields_.IsField(index)) mayHold[static_cast<std::size_t>(index)] = 1;
        }
    }
    std::vector<int> toAdjust;
    VisitLiveFields(fields_, [&](int index) {
        if (!mayHold.empty() && mayHold[static_cast<std::size_t>(index)] == 0) return;
        if (IsControlTag(fields_[index].Tag) || KnownPlainAscii(index)) return;
        if (MayHoldMarksToAdjust(fields_[index], useDoubleWidthDiacritics_)) toAdjust.push_back(index);
    });
    for (const int index : toAdjust) {
        const std::string text = FieldText(fields_[index]);
        std::string adjusted = AdjustDoubleHalfDiacritics(text);
        // A double-width mark made whole here is split again when the record written
        // from it is loaded, and that decomposition collapses the field's runs of
        // blanks: the field takes now the form that load gives it.
        if (decompose && IsVariableTag(fields_[index].Tag) &&
            (adjusted.find(translation::kUtf8DoubleWidthLigature) != std::string::npos ||
             adjusted.find(translation::kUtf8DoubleWidthTilde) != std::string::npos)) {
            bool changed = false;
            const std::string decomposed = DecomposeUnicodeCharactersInString(adjusted, changed);
            if (changed) adjusted = AdjustDoubleHalfDiacritics(decomposed);
        }
        // Only a real change is written back: an unchanged write would still move
        // the field through the order rules for nothing.
        if (adjusted != text) {
            FldPointer(index);
            FldText(adjusted);
        }
    }
    FldPointer(savedCursor);
}

}  // namespace quillmark
