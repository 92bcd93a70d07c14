// The record services the cursors and adding members reach.
#include "marc/RecordCursorHooks.h"

#include "marc/SubfieldForms.h"

#include "platform/VbString.h"

namespace quillmark {

namespace {

// Sets the record's normalization scheme for one call and puts the old one back.
class SchemeForCall {
public:
    // The scheme in force is copied before anything is set, so the destructor has a value to
    // return to. The setter is called just when the scheme differs, so a nested call that asks for
    // the same scheme sets nothing.
    SchemeForCall(Utf8MarcRecordClass& r, std::string_view scheme) : r_(r), saved_(r.NormalizationScheme()) {
        if (scheme != saved_) r_.NormalizationScheme(scheme);
    }
    // Compares with the scheme as it stands now, not with the one asked for, so a change made
    // during the call is undone too. As a destructor it also runs when the call leaves by an
    // exception.
    ~SchemeForCall() {
        if (r_.NormalizationScheme() != saved_) r_.NormalizationScheme(saved_);
    }
    // Copying is barred because each copy would put the scheme back at the end of its own life,
    // possibly in the middle of another call.
    SchemeForCall(const SchemeForCall&) = delete;
    SchemeForCall& operator=(const SchemeForCall&) = delete;

private:
    Utf8MarcRecordClass& r_;
    std::string saved_;
};

}  // namespace

// The rule loaded here is state held by the record, and it stays in force until another tag's rule
// is loaded; FindSubfieldOrderRule answers from it.
void RecordCursorHooks::FieldBecameCurrent(const FieldRecord& field) {
    r_.LoadSubfieldOrderRuleForField(field.Tag);
}

std::string RecordCursorHooks::CurrentFieldNorm() { return r_.FldNorm(); }

// Trimming and scheme "V" must stay the same as in MakeNormForm: a search text can only match a
// stored NormText when both were made the same way.
std::string RecordCursorHooks::ComparisonForm(std::string_view text) { return NormString(r_, text, true, "V"); }

std::string RecordCursorHooks::NormString(Utf8MarcRecordClass& r, std::string_view text, bool trim,
                                          std::string_view scheme) {
    // The comparison form follows the record's scheme; it is set for the call so
    // that a cached form is the same whichever road its subfield came by.
    SchemeForCall scope(r, scheme);
    return r.NormString(text, trim, scheme);
}

// The tag and code go along with the text, and the format is the record's value of the moment.
// While MakeNacoForm runs, that is the format noted with the subfield.
std::string RecordCursorHooks::NormStringNaco(Utf8MarcRecordClass& r, std::string_view text,
                                              std::string_view tag, std::string_view code) {
    SchemeForCall scope(r, "P");
    return r.NormStringNaco(text, true, "P", r.marcRecordFormat_, tag, code);
}

std::string RecordCursorHooks::ListSubfieldsForNormalization(Utf8MarcRecordClass& r, std::string_view tag) {
    return r.ListSubfieldsForNormalization(r.marcRecordFormat_, tag);
}

void RecordCursorHooks::AssignCharacterSetOut(Utf8MarcRecordClass& r, const std::string& value) {
    r.CharacterSetOut(value);
}

// Storing new text must go with a new note of the forms: the note empties NormText and NacoText,
// which would otherwise still describe the old text.
void RecordCursorHooks::SetControlData(Utf8MarcRecordClass& r, FieldRecord& field, SubfieldRecord& data,
                                       const std::string& text) {
    (void)field;
    data.Text = text;
    NoteFormsToMake(r, data, kFormsControlData);
}

// Makes no form itself. It notes by which road the subfield came and the settings of this moment,
// and the forms are made from that note later by MakeNormForm and MakeNacoForm. Later changes to
// the record's settings therefore do not alter the result. Call it again whenever the subfield's
// text changes.
void RecordCursorHooks::NoteFormsToMake(Utf8MarcRecordClass& r, SubfieldRecord& sf, SubfieldFormsRoad road,
                                        std::string_view source) {
    sf.FormsRoad = road;
    sf.FormsUtf8 = r.utf8Mode_;
    // One character stands for each setting, with a fallback when it is empty: 'U' for the
    // character sets, a blank for a leader shorter than seven characters, and '\0' for the format,
    // which is turned back into an empty string when the settings are put in place.
    sf.FormsSetOut = r.characterSetOut_.empty() ? 'U' : r.characterSetOut_.front();
    // CharacterSetIn, read in place.
    const std::string& in = r.loadedCharacterSet_.empty() ? r.declaredCharacterSet_ : r.loadedCharacterSet_;
    sf.FormsSetIn = in.empty() ? 'U' : in.front();
    sf.FormsLeader06 = r.leader_.size() > 6 ? r.leader_[6] : ' ';
    sf.FormsFormat = r.marcRecordFormat_.empty() ? '\0' : r.marcRecordFormat_.front();
    // Most subfields make their forms from their own text: nothing to copy.
    if (source.empty()) sf.FormsSource.clear();
    else sf.FormsSource.assign(source);
    // Both cached forms are emptied so that no reader takes one made from the earlier text or
    // settings.
    sf.NormText.clear();
    sf.NacoText.clear();
}

namespace {

// Puts back, for the making of a subfield's forms, the record's settings of the
// moment the subfield was stored; the settings of now return after it.
class SettingsOfTheSubfield {
public:
    // The references are to the record's own members, so the swap is seen by every record method
    // called while this object lives. The copies are taken in the initializer list, before the
    // body overwrites anything.
    SettingsOfTheSubfield(bool& utf8, std::string& out, std::string& loaded, std::string& leader, std::string& format,
                          const SubfieldRecord& sf)
        : utf8_(utf8), out_(out), loaded_(loaded), leader_(leader), format_(format), savedUtf8_(utf8),
          savedOut_(out), savedLoaded_(loaded), savedFormat_(format) {
        savedLeader06_ = leader.size() > 6 ? leader[6] : ' ';
        utf8_ = sf.FormsUtf8;
        out_.assign(1, sf.FormsSetOut);
        // Setting the loaded character set is enough: it goes before the declared one, which is
        // consulted only when the loaded one is empty, and here it always holds one character.
        loaded_.assign(1, sf.FormsSetIn);
        // A leader shorter than seven characters has no position 6 and is left alone, here and in
        // the destructor.
        if (leader_.size() > 6) leader_[6] = sf.FormsLeader06;
        if (sf.FormsFormat == '\0') format_.clear();
        else format_.assign(1, sf.FormsFormat);
    }
    ~SettingsOfTheSubfield() {
        utf8_ = savedUtf8_;
        out_ = savedOut_;
        loaded_ = savedLoaded_;
        if (leader_.size() > 6) leader_[6] = savedLeader06_;
        format_ = savedFormat_;
    }
    SettingsOfTheSubfield(const SettingsOfTheSubfield&) = delete;
    SettingsOfTheSubfield& operator=(const SettingsOfTheSubfield&) = delete;

private:
    bool& utf8_;
    std::string& out_;
    std::string& loaded_;
    std::string& leader_;
    std::string& format_;
    bool savedUtf8_;
    std::string savedOut_;
    std::string savedLoaded_;
    std::string savedFormat_;
    char savedLeader06_ = ' ';
};

// The NACO form of an $a: the comparison form before its first comma and the NACO
// form after it.
std::string NacoFormOfA(Utf8MarcRecordClass& r, std::string_view text) {
    // The splitting at the comma is done by NacoFormOfSubfieldA, which calls back for each
    // normalization with the scheme it wants; each callback sets that scheme for its own duration.
    return NacoFormOfSubfieldA(text, [&](std::string_view t, std::string_view scheme) {
        return RecordCursorHooks::NormString(r, t, true, scheme);
    });
}

}  // namespace

// Makes NormText by the noted road and leaves behind what MakeNacoForm will need. The
// kFormsNacoOnly bit is added to the road first, recording that only the NACO form is still to be
// made, while the switch works on the road as it was read before.
void RecordCursorHooks::MakeNormForm(Utf8MarcRecordClass& r, const FieldRecord& field, SubfieldRecord& sf) {
    const SubfieldFormsRoad road = static_cast<SubfieldFormsRoad>(sf.FormsRoad);
    sf.FormsRoad = static_cast<std::uint8_t>(road | kFormsNacoOnly);
    SettingsOfTheSubfield settings(r.utf8Mode_, r.characterSetOut_, r.loadedCharacterSet_, r.leader_,
                                   r.marcRecordFormat_, sf);
    switch (road) {
        case kFormsControlData:
            sf.NormText = NormString(r, sf.Text, true, "V");
            break;
        case kFormsInserted:
            // An empty FormsSource means that the subfield's own Text is the source. With "abc"
            // noted as source, NormText comes from "abc" while the NACO form is later made from
            // Text.
            sf.NormText = NormString(r, sf.FormsSource.empty() ? sf.Text : sf.FormsSource, true, "V");
            // The NACO form of an inserted subfield comes from its Text.
            sf.FormsSource.clear();
            break;
        case kFormsFirst:
            if (sf.Code == "a") {
                // An $a is compared without its nonfiling part, in both forms: that
                // text is kept for the NACO form, made from it when first read.
                const std::string format = sf.FormsLeader06 == 'z' ? "A" : "B";
                // The format is chosen from the noted leader character, not the record's present
                // one: 'z' gives "A", anything else "B".
                std::string comparison = RemoveNonfilingCharacters(r, format, field.Tag, field.Indicators, sf.Text);
                sf.NormText = NormString(r, comparison, true, "V");
                // An empty result cannot be kept in FormsSource, because empty there means "use
                // Text" and would bring the nonfiling part back. The NACO form is therefore made
                // at once, under the same settings, and the road is marked as finished.
                if (comparison.empty()) {
                    sf.NacoText = NacoFormOfA(r, comparison);
                    sf.FormsRoad = kFormsMade;
                } else if (comparison != sf.Text) {
                    // Kept only when something was removed; when the text is unchanged,
                    // MakeNacoForm falls back to Text and no copy is needed.
                    sf.FormsSource = std::move(comparison);
                }
            } else {
                sf.NormText = NormString(r, sf.Text, true, "V");
            }
            break;
        default: break;
    }
}

// The comparison form has to come first, since for an $a on the kFormsFirst road it decides the
// text the NACO form is made from. That step may also finish both forms, in which case the road is
// kFormsMade and nothing remains to be done.
void RecordCursorHooks::MakeNacoForm(Utf8MarcRecordClass& r, const FieldRecord& field, SubfieldRecord& sf) {
    if ((sf.FormsRoad & kFormsNacoOnly) == 0) MakeNormForm(r, field, sf);
    if (sf.FormsRoad == kFormsMade) return;
    const SubfieldFormsRoad road = static_cast<SubfieldFormsRoad>(sf.FormsRoad & ~kFormsNacoOnly);
    sf.FormsRoad = kFormsMade;
    // Put in place only after MakeNormForm has returned and restored the record's settings, so
    // what is saved here is the record's present state.
    SettingsOfTheSubfield settings(r.utf8Mode_, r.characterSetOut_, r.loadedCharacterSet_, r.leader_,
                                   r.marcRecordFormat_, sf);
    const std::string& code = sf.Code;
    switch (road) {
        case kFormsControlData:
            sf.NacoText = NormStringNaco(r, sf.Text, field.Tag, code);
            break;
        case kFormsInserted:
            // An $a gets the same NACO form on every road by which it enters a field.
            sf.NacoText = code == "a" ? NacoFormOfA(r, sf.Text) : NormStringNaco(r, sf.Text, field.Tag, code);
            break;
        case kFormsFirst:
            sf.NacoText = code == "a" ? NacoFormOfA(r, sf.FormsSource.empty() ? sf.Text : sf.FormsSource)
                                      : NormStringNaco(r, sf.Text, field.Tag, code);
            break;
        default: break;
    }
    // The source text has served both forms by now, so it is dropped.
    sf.FormsSource.clear();
}

// ----- order rules

void RecordCursorHooks::LoadSubfieldOrderRuleForField(Utf8MarcRecordClass& r, const std::string& tag) {
    r.LoadSubfieldOrderRuleForField(tag);
}

std::string RecordCursorHooks::BuildFieldOrderKey(Utf8MarcRecordClass& r, const std::string& tag,
                                                  const std::string& indicators, const std::string& text) {
    return r.BuildFieldOrderKey(tag, indicators, text);
}

// Answers from the order rule loaded at the moment, so the rule for the field's tag must be loaded
// first. The match count is not passed on.
RecordCursorHooks::OrderPlace RecordCursorHooks::FindSubfieldOrderRule(Utf8MarcRecordClass& r,
                                                                       const std::string& code, bool tPrecedes) {
    OrderPlace place;
    int matchCount = 0;
    r.FindSubfieldOrderRule(code, place.Position, place.Kind, place.PartCodes, matchCount, tPrecedes);
    return place;
}

// Returns the place stored with the subfield, or works it out when it is marked
// kOrderPlaceWhenAsked. The worked-out place is not stored, so it is found anew at each request.
// The index must lie within the field's subfields; it is not checked.
RecordCursorHooks::OrderPlace RecordCursorHooks::SubfieldOrderPlaceOf(Utf8MarcRecordClass& r,
                                                                      const FieldRecord& field, int index) {
    const SubfieldRecord& sf = field.Subfields[static_cast<std::size_t>(index)];
    OrderPlace place;
    if (sf.OrderKind != kOrderPlaceWhenAsked) {
        place.Position = sf.OrderPosition;
        place.Kind = sf.OrderKind;
        place.PartCodes = sf.OrderPartCodes;
        return place;
    }
    bool tBefore = false;
    // Only subfields before this one count. With codes a, t, d, index 2 gives true, but index 1
    // gives false because the t itself is not before itself.
    for (int j = 0; j < index; ++j) tBefore = tBefore || field.Subfields[static_cast<std::size_t>(j)].Code == "t";
    // The field asked about need not be the current one, so the five values of the loaded rule are
    // set aside and put back after the lookup. The tag is held as a copy because loading another
    // rule may overwrite it.
    const SubfieldOrderRule* rule = r.currentSubfieldOrderRule_;
    SubfieldOrderPlaces* places = r.currentSubfieldOrderPlaces_;
    const std::string tag = r.currentSubfieldOrderTag_;
    const FormatGroup group = r.currentSubfieldOrderGroup_;
    const bool found = r.currentSubfieldOrderFound_;
    r.LoadSubfieldOrderRuleForField(field.Tag);
    int matchCount = 0;
    r.FindSubfieldOrderRule(sf.Code, place.Position, place.Kind, place.PartCodes, matchCount, tBefore);
    r.currentSubfieldOrderRule_ = rule;
    r.currentSubfieldOrderPlaces_ = places;
    r.currentSubfieldOrderTag_ = tag;
    r.currentSubfieldOrderGroup_ = group;
    r.currentSubfieldOrderFound_ = found;
    return place;
}

int RecordCursorHooks::CompareSubfieldOrder(Utf8MarcRecordClass& r, const FieldRecord& field, int index) {
    return r.CompareSubfieldOrder(field, index);
}

bool RecordCursorHooks::PairLinkedFields(Utf8MarcRecordClass& r) {
    return r.FieldOrder().Pairing(r.LoadedGroup()).PairLinkedFields;
}

// The first three characters of the sort key are a rule number counted from 1: "012" gives 12 and
// reads table entry 11. Text that is not a number gives 0, and like any number beyond the table's
// size it returns 0 without touching the table.
int RecordCursorHooks::AuthorityRuleMethod(Utf8MarcRecordClass& r, const std::string& sortKey) {
    const auto& table = r.FieldOrder().Table(FormatGroup::Authority);
    const double number = vb::Val(vb::Left(sortKey, 3));
    if (number < 1 || number > static_cast<double>(table.size())) return 0;
    return table[static_cast<std::size_t>(number) - 1].SortMethod;
}

bool RecordCursorHooks::TestFieldOrder(Utf8MarcRecordClass& r) { return r.TestFieldOrder(); }
bool RecordCursorHooks::TestSubfieldOrder(Utf8MarcRecordClass& r) { return r.TestSubfieldOrder(); }
bool RecordCursorHooks::MakeNoChange(Utf8MarcRecordClass& r) { return r.MakeNoChange(); }
bool RecordCursorHooks::PreserveLeadingNumericSubfields(Utf8MarcRecordClass& r) {
    return r.PreserveLeadingNumericSubfields();
}
void RecordCursorHooks::NoteMarcRecordModified(Utf8MarcRecordClass& r) { r.marcRecordModified_ = true; }
void RecordCursorHooks::NoteFldsOutOfOrder(Utf8MarcRecordClass& r) { r.fldsOutOfOrder_ = true; }

// Sets one of two flags, depending on whether the subfield was moved or merely found out of order,
// and adds the tag to a blank-separated list unless it is already found there. From an empty list,
// "245" gives " 245", or "245" with trim; "100" then makes it "245 100".
void RecordCursorHooks::NoteSubfieldOutOfOrder(Utf8MarcRecordClass& r, const std::string& tag, bool moved,
                                               bool trim) {
    if (moved) r.sfdOrderChanged_ = true;
    else r.subfieldsOutOfOrder_ = true;
    std::string& list = r.fldsWithSfdsOutOfOrder_;
    if (vb::InStr(list, tag) == 0) list += " " + tag;
    if (trim) list = vb::Trim(list);
}

// ----- options

bool RecordCursorHooks::RemoveDuplicateOclcNumbers(Utf8MarcRecordClass& r) { return r.RemoveDuplicateOclcNumbers(); }
bool RecordCursorHooks::RemoveOclcAlphabeticPrefix(Utf8MarcRecordClass& r) { return r.RemoveOclcAlphabeticPrefix(); }
bool RecordCursorHooks::OclcNumbersHaveLeadingZeroes(Utf8MarcRecordClass& r) {
    return r.OclcNumbersHaveLeadingZeroes();
}
bool RecordCursorHooks::ForceInvalidIndicatorValues(Utf8MarcRecordClass& r) {
    return r.ForceInvalidIndicatorValues();
}
std::string RecordCursorHooks::Nuc(Utf8MarcRecordClass& r) { return r.Nuc(); }
std::string RecordCursorHooks::NucSearchText(Utf8MarcRecordClass& r) { return r.NucSearchText(); }

// The indicators are taken by value, so whatever the record's method does to them stays in this
// copy and does not reach the field.
std::string RecordCursorHooks::RemoveNonfilingCharacters(Utf8MarcRecordClass& r, const std::string& format,
                                                         const std::string& tag, std::string indicators,
                                                         const std::string& text) {
    return r.RemoveNonfilingCharacters(format, tag, indicators, text, true);
}

}  // namespace quillmark
