// The record's subfield-order rules, forwarded to the rule tables, and the
// dumps of the sections read while debugging is on.
#include <algorithm>
#include <fstream>
#include <memory>

#include "marc/TagOctets.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/VbString.h"

namespace quillmark {

// Finds the order rule for a field's tag and answers from it where a subfield belongs.
// LoadSubfieldOrderRuleForField makes a rule and its prepared places current, from a per-group
// index of three-digit tags where it can; FindSubfieldOrderRule and CompareSubfieldOrder then work
// on that current rule. The tables lie in the shared settings, while the index and places are this
// record's own and point into them. Hence code that alters a table first calls
// SubfieldOrderTablesChanging, which drops those pointers and keeps a copy of the current rule.
void Utf8MarcRecordClass::SubfieldOrderTablesChanging() {
    // The copy must be taken while the old table still stands; afterwards the pointer would
    // dangle. A second call finds the rule already detached and leaves it alone.
    if (currentSubfieldOrderRule_ != &detachedSubfieldOrderRule_) {
        detachedSubfieldOrderRule_ = *currentSubfieldOrderRule_;
        currentSubfieldOrderRule_ = &detachedSubfieldOrderRule_;
    }
    // Makes the next load search again even for the same tag and group, since the rule may differ
    // by then.
    currentSubfieldOrderFound_ = false;
    currentSubfieldOrderPlaces_ = nullptr;
    for (auto& index : subfieldOrderIndex_) index.clear();
    for (auto& places : subfieldOrderPlaces_) places.clear();
}

// Unlike SetSfdOrder, this works while fields are loaded. The mark lets PrepareOrderTables act on
// the group later, and a table still empty then gets the built-in rules.
void Utf8MarcRecordClass::ClearSfdOrder(std::string_view sMarcFormat) {
    SubfieldOrderTablesChanging();
    const FormatGroup g = FormatGroupOf(sMarcFormat);
    EditSettings().SubfieldOrder[GroupIndex(g)].clear();
    MarkOrderTablesChanged(g);
}

void Utf8MarcRecordClass::SetSfdOrder(std::string_view sMarcFormat, std::string_view sTag,
                                      std::string_view sInstruction) {
    // Rules cannot be replaced under loaded fields, whose subfields already carry positions taken
    // from the old ones.
    if (HoldsFields()) return;
    // EditSettings makes this call itself when it copies, but not when the settings are already
    // private, so it is needed here too.
    SubfieldOrderTablesChanging();
    SetSubfieldOrder(EditSettings().SubfieldOrder[GroupIndex(FormatGroupOf(sMarcFormat))], sTag, sInstruction);
}

// Counts the rules of the bibliographic group, whatever format the loaded record has.
int Utf8MarcRecordClass::SfdMax() const {
    return static_cast<int>(SubfieldOrderOf(FormatGroup::Bibliographic).size());
}

void Utf8MarcRecordClass::SetAllDefaultSfdOrders() {
    SetDefaultSfdOrderAuth();
    SetDefaultSfdOrderBib();
    SetDefaultSfdOrderHold();
    SetDefaultSfdOrderOther();
}

void Utf8MarcRecordClass::SetDefaultSfdOrderAuth() {
    SubfieldOrderTablesChanging();
    InstallBuiltInSubfieldOrder(EditSettings().SubfieldOrder[GroupIndex(FormatGroup::Authority)], FormatGroup::Authority);
}

void Utf8MarcRecordClass::SetDefaultSfdOrderBib() {
    SubfieldOrderTablesChanging();
    InstallBuiltInSubfieldOrder(EditSettings().SubfieldOrder[GroupIndex(FormatGroup::Bibliographic)], FormatGroup::Bibliographic);
}

void Utf8MarcRecordClass::SetDefaultSfdOrderHold() {
    SubfieldOrderTablesChanging();
    InstallBuiltInSubfieldOrder(EditSettings().SubfieldOrder[GroupIndex(FormatGroup::Holdings)], FormatGroup::Holdings);
}

void Utf8MarcRecordClass::SetDefaultSfdOrderOther() {
    SubfieldOrderTablesChanging();
    InstallBuiltInSubfieldOrder(EditSettings().SubfieldOrder[GroupIndex(FormatGroup::Other)], FormatGroup::Other);
}

// Adds the file's rules through SetSfdOrder without emptying the table first; FldOrderFolder calls
// ClearSfdOrder for that. While the record holds fields, the section is read but no rule is
// stored.
void Utf8MarcRecordClass::ReadSubfieldOrderSection(std::string_view sMarcFormat, std::string_view file) {
    std::ofstream dump;
    if (debugOn_) {
        ++subfieldOrderDumpCount_;
        std::string number = std::to_string(subfieldOrderDumpCount_);
        // Pads to three digits, so 7 gives "007"; 1000 and above keep their full length.
        if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
        // Without a folder of their own, dumps go to the user's home folder.
        const std::string folder = debugFilePath_.empty() ? EnsureTrailingSeparator(HomeFolder()) : debugFilePath_;
        dump.open(NativePath(folder + "MarcRecordDebug.SetSfdOrderFromFile." + number + ".txt"), std::ios::binary);
        // A dump that cannot be opened turns debugging off, and the rules are still read.
        if (!dump) debugOn_ = false;
    }
    const auto lines = ConfiguredSectionLines(IniReadSection(file, "SubfieldOrder"));
    if (dump) {
        std::string text;
        for (const auto& line : lines) text += (text.empty() ? "" : "\r\n") + line;
        dump << "****************************\r\n"
             << "Read section SubfieldOrder from " << file << "\r\n"
             << "Received:\r\n"
             << text << "\r\n";
    }
    for (const auto& line : SubfieldOrderLines(lines)) SetSfdOrder(sMarcFormat, line.Tag, line.Pattern);
}

void Utf8MarcRecordClass::CompleteSubfieldOrderRules(FormatGroup group) {
    SubfieldOrderTablesChanging();
    // The qualifier is needed because the member of the same name hides the free function.
    quillmark::CompleteSubfieldOrderRules(EditSettings().SubfieldOrder[GroupIndex(group)]);
}

void Utf8MarcRecordClass::LoadSubfieldOrderRuleForField(std::string_view tag) {
    const FormatGroup g = LoadedGroup();
    // Consecutive fields with the same tag and group keep the rule already current.
    if (currentSubfieldOrderFound_ && g == currentSubfieldOrderGroup_ && SameTag(tag, currentSubfieldOrderTag_)) {
        return;
    }
    // Every field a load adds or a walk makes current asks: a three-digit tag whose
    // rule and places the index holds already is served from it at once.
    if (tag.size() == 3) {
        // "245" gives 2 * 100 + 4 * 10 + 5 = 245. A character below '0' wraps to a huge unsigned
        // value and one above '9' gives 10 or more, so the digit test rejects both before n is
        // used as an index.
        const unsigned n = static_cast<unsigned>(tag[0] - '0') * 100U + static_cast<unsigned>(tag[1] - '0') * 10U +
                           static_cast<unsigned>(tag[2] - '0');
        const bool digits = static_cast<unsigned>(tag[0] - '0') < 10 && static_cast<unsigned>(tag[1] - '0') < 10 &&
                            static_cast<unsigned>(tag[2] - '0') < 10;
        const auto& index = subfieldOrderIndex_[GroupIndex(g)];
        // Null Places means that the rule is known but its places are not built yet; that case
        // goes on to the full search. The size test refuses an index whose places no longer match
        // the table.
        if (digits && !index.empty() && index[n].Places != nullptr &&
            subfieldOrderPlaces_[GroupIndex(g)].size() == SubfieldOrderOf(g).size() && !SubfieldOrderOf(g).empty()) {
            currentSubfieldOrderRule_ = index[n].Rule;
            currentSubfieldOrderPlaces_ = index[n].Places;
            KeepTag(tag, currentSubfieldOrderTag_);
            currentSubfieldOrderGroup_ = g;
            currentSubfieldOrderFound_ = true;
            return;
        }
    }
    FindSubfieldOrderRuleForField(tag, g);
}

void Utf8MarcRecordClass::FindSubfieldOrderRuleForField(std::string_view tag, FormatGroup g) {
    // An empty table is completed before use, except in the Other group, which may stay empty and
    // is then handled by the first branch below.
    if (SubfieldOrderOf(g).empty() && g != FormatGroup::Other) {
        SubfieldOrderTablesChanging();
        quillmark::CompleteSubfieldOrderRules(EditSettings().SubfieldOrder[GroupIndex(g)]);
    }
    // Taken after the completion above, because EditSettings may have moved the settings to a new
    // object.
    const SubfieldOrderTable& table = SubfieldOrderOf(g);
    const bool threeDigits = tag.size() == 3 && std::all_of(tag.begin(), tag.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (table.empty() || !threeDigits) {
        currentSubfieldOrderRule_ = &SubfieldOrderRuleRefFor(table, tag);
        currentSubfieldOrderPlaces_ = nullptr;
        // The catch-all rule lies outside the table, so it must be ruled out before the pointer
        // subtraction below, which gives a rule number only for an element of the table.
        if (currentSubfieldOrderRule_ == &CatchAllSubfieldOrderRule()) {
            currentSubfieldOrderPlaces_ = &catchAllSubfieldOrderPlaces_;
        } else if (!table.empty()) {
            currentSubfieldOrderPlaces_ = &PlacesOfRule(g, static_cast<std::size_t>(currentSubfieldOrderRule_ - table.data()));
        }
    } else {
        // The index gives what SubfieldOrderRuleRefFor finds: the first rule with
        // the tag, else the catch-all rule.  Every rule's places have their slot
        // before it is made, so that none it points at is given up while it stands.
        auto& index = subfieldOrderIndex_[GroupIndex(g)];
        auto& places = subfieldOrderPlaces_[GroupIndex(g)];
        if (index.empty() || places.size() != table.size()) {
            places.clear();
            places.resize(table.size());
            // One entry for each tag from 000 to 999, preset to the catch-all rule so that tags
            // without a rule of their own need no further search.
            index.assign(1000, SubfieldOrderOfTag{&CatchAllSubfieldOrderRule(), &catchAllSubfieldOrderPlaces_});
            // Runs from the last rule to the first so that the earliest one wins: if rules 2 and 5
            // both have tag 650, rule 5 is entered first and rule 2 overwrites it.
            for (std::size_t i = table.size(); i-- > 0;) {
                const std::string& t = table[i].Tag;
                if (t.size() == 3 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                    index[static_cast<std::size_t>((t[0] - '0') * 100 + (t[1] - '0') * 10 + (t[2] - '0'))] =
                        SubfieldOrderOfTag{&table[i], nullptr};
                }
            }
        }
        SubfieldOrderOfTag& entry =
            index[static_cast<std::size_t>((tag[0] - '0') * 100 + (tag[1] - '0') * 10 + (tag[2] - '0'))];
        // Places are built when a tag is first met, so rules for tags that do not occur cost
        // nothing.
        if (entry.Places == nullptr) {
            entry.Places = &PlacesOfRule(g, static_cast<std::size_t>(entry.Rule - table.data()));
        }
        currentSubfieldOrderRule_ = entry.Rule;
        currentSubfieldOrderPlaces_ = entry.Places;
    }
    KeepTag(tag, currentSubfieldOrderTag_);
    currentSubfieldOrderGroup_ = g;
    currentSubfieldOrderFound_ = true;
}

// The rule number must be below the table's size. A size mismatch discards the group's places, and
// with them whatever pointers to them were kept.
SubfieldOrderPlaces& Utf8MarcRecordClass::PlacesOfRule(FormatGroup g, std::size_t rule) {
    auto& places = subfieldOrderPlaces_[GroupIndex(g)];
    if (places.size() != SubfieldOrderOf(g).size()) {
        places.clear();
        places.resize(SubfieldOrderOf(g).size());
    }
    auto& kept = places[rule];
    if (kept == nullptr) kept = std::make_unique<SubfieldOrderPlaces>();
    return *kept;
}

void Utf8MarcRecordClass::FindSubfieldOrderRule(std::string_view code, int& position, int& kind,
                                                std::string& partCodes, int& matchCount, bool tPrecedes) const {
    // These values stand when ordering is ignored; partCodes is then left as the caller passed it.
    position = 1;
    kind = partkind::kLeadFirst;
    matchCount = 0;
    if (ignoreSfdOrder_) return;
    // The prepared places are looked up by one character, so an empty or longer code takes the
    // general search.
    if (currentSubfieldOrderPlaces_ != nullptr && code.size() == 1) {
        currentSubfieldOrderPlaces_->Find(CurrentSubfieldOrderRule(), code.front(), tPrecedes, position, kind,
                                          partCodes, matchCount);
        return;
    }
    quillmark::FindSubfieldOrderRule(CurrentSubfieldOrderRule(), code, position, kind, partCodes, matchCount,
                                     tPrecedes);
}

// Insert and Shift read a negative result as a wish to move left, a positive one as right and 0 as
// in place. Ignoring the order therefore stops such moves altogether.
int Utf8MarcRecordClass::CompareSubfieldOrder(const FieldRecord& field, int index) const {
    if (ignoreSfdOrder_) return 0;
    if (currentSubfieldOrderPlaces_ != nullptr) {
        return currentSubfieldOrderPlaces_->Compare(CurrentSubfieldOrderRule(), field, index);
    }
    return quillmark::CompareSubfieldOrder(CurrentSubfieldOrderRule(), field, index);
}

// Null tells the caller that the prepared places cannot be used: there are none, the rule has no
// parts, or FitsOrders refuses the rule. The pointer is good until the tables change.
SubfieldOrderPlaces* Utf8MarcRecordClass::PlacesForAppendedSubfields() const {
    const SubfieldOrderRule& rule = CurrentSubfieldOrderRule();
    if (currentSubfieldOrderPlaces_ == nullptr || rule.Parts.empty() || !currentSubfieldOrderPlaces_->FitsOrders(rule)) {
        return nullptr;
    }
    return currentSubfieldOrderPlaces_;
}

}  // namespace quillmark
