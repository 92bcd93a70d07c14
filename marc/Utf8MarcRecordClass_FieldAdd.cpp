// Adding fields and subfields: tag checks, the single 008, indicator and text
// preparation, placing a new field by its sort key, splitting field text into
// subfields, OCLC numbers of 035 $a, and rewriting the current field.
#include <algorithm>
#include <array>
#include <functional>

#include "marc/FieldSortKey.h"
#include "marc/FieldText.h"
#include "marc/FixedFields.h"
#include "marc/RecordCursorHooks.h"
#include "marc/SubfieldForms.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

using Hooks = RecordCursorHooks;

const std::string kSubfield6Marker = std::string(1, kSubfieldDelimiter) + "6";

bool IsThreeDigitTag(std::string_view tag) {
    return tag.size() == 3 && std::all_of(tag.begin(), tag.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A sort key splits at its linkage part: SortKey before it, SortSubKey from it on.
void SplitKey(std::string_view key, std::string& sortKey, std::string& subKey) {
    sortKey.assign(key);
    SplitAtLinkage(sortKey, subKey);
}

// The subfields a field text (from its first delimiter on) is split into: visit(code,
// text) for each, until it answers false.  With `trim` the text and the code lose
// their edge blanks.  Every subfield is kept, an empty one too (wherever it stands,
// the last one included), so that what is written loads again as the same
// subfields.  Only a delimiter with neither code nor data makes no subfield.
template <typename Visit>
void ForEachSubfieldOfText(std::string_view all, bool trim, Visit visit) {
    const auto first = all.find(kSubfieldDelimiter);
    if (first == std::string_view::npos) return;
    auto clean = [&](std::string_view s) {
        if (!trim) return s;
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    std::string_view code = all.substr(first + 1, 1);
    std::string_view rest = first + 2 <= all.size() ? all.substr(first + 2) : std::string_view{};
    for (;;) {
        const auto d = rest.find(kSubfieldDelimiter);
        const bool last = d == std::string_view::npos;
        const std::string_view piece = clean(last ? rest : rest.substr(0, d));
        std::string_view next;
        if (!last) {
            next = clean(rest.substr(d + 1, 1));
            rest = d + 2 <= rest.size() ? rest.substr(d + 2) : std::string_view{};
        }
        if ((!code.empty() || !piece.empty()) && !visit(code, piece)) return;
        if (last) return;
        code = next;
    }
}

// The indicators a data field stores: the first two given, blanks for the missing,
// and blanks for invalid ones when the record is told to force them.
inline void StoreIndicators(bool force, std::string_view given, std::string& out) {
    char two[2] = {given.size() > 0 ? given[0] : ' ', given.size() > 1 ? given[1] : ' '};
    if (force) {
        for (char& c : two) {
            if (c != ' ' && (c < '0' || c > '9')) c = ' ';
        }
    }
    // Put an octet at a time: the two were just stored one at a time, and read back
    // as one word they would wait for both stores to land.
    if (out.size() != 2) out.assign(2, ' ');
    out[0] = two[0];
    out[1] = two[1];
}

// a > b as strings compare (octet by octet, unsigned, then the longer above), in a
// plain loop: sort keys are a few octets long, shorter than a call to compare them.
inline bool KeyAbove(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) > static_cast<unsigned char>(b[i]);
    }
    return a.size() > b.size();
}

// The live field other than `except` with the highest key, walked as PlaceNewField
// walks the list; kNoIndex when there is none.
int HighestLiveKeyField(const FieldList& list, int except) {
    int highest = kNoIndex;
    for (int i = list.FirstFieldIndex, steps = 0; list.IsField(i) && steps < list.FieldCount; ++steps) {
        const FieldRecord& f = list[i];
        if (i != except && !f.Deleted && (highest == kNoIndex || KeyAbove(f.SortKey, list[highest].SortKey))) {
            highest = i;
        }
        i = f.NextField;
    }
    return highest;
}

// A field other than an 880 whose $6 names its own tag is the 880 of that link,
// and is added as one.
bool LinkedToItsOwnTag(std::string_view tag, std::string_view text) {
    // The tag first: an 880, half the linked fields of a record, needs no search.
    if (tag.size() != 3 || tag == "880") return false;
    const auto link = text.find(kSubfield6Marker);
    return link != std::string_view::npos && text.substr(link + 2).substr(0, 3) == tag;
}

// Whether an added field is placed after the field its $6 pairs it with: an 880,
// when the record's format group pairs linked fields.
bool PairedByItsLink(Utf8MarcRecordClass& r, std::string_view tag) {
    return tag == "880" && Hooks::PairLinkedFields(r);
}

FieldRecord* Current(Utf8MarcRecordClass& r) {
    return WithCursor(r, [](RecordCursor& c) { return c.CurrentField(); });
}

void MoveBefore(FieldList& list, int i, int anchor) {
    list.Unlink(i);
    list.LinkBefore(i, anchor);
}

void MoveAfter(FieldList& list, int i, int anchor) {
    list.Unlink(i);
    list.LinkAfter(i, anchor);
}

// Places the new field `idx`, just linked at the end of a list holding others.
void PlaceNewField(Utf8MarcRecordClass& r, FieldList& list, int idx, bool pairNoted, bool force) {
    // What the placement reads of the new field (a copy: moves relink the list).
    struct Mine {
        std::string Tag, SortKey, SortSubKey;
    } const mine{list[idx].Tag, list[idx].SortKey, list[idx].SortSubKey};
    auto others = [&](auto visit) {
        for (int i = list.FirstFieldIndex, steps = 0; list.IsField(i) && steps < list.FieldCount; ++steps) {
            const int next = list[i].NextField;
            if (i != idx && visit(i)) return;
            i = next;
        }
    };
    // Fields with equal keys keep the order they arrived in: a field that goes after
    // `anchor` also goes after those that directly follow it and belong no later
    // than it does, so that loading what was written puts every field back in place.
    auto moveAfterRun = [&](int anchor, auto belongsNoLater) {
        int last = anchor;
        for (int steps = 0; steps < list.FieldCount; ++steps) {
            const int next = list[last].NextField;
            if (next == idx || !list.IsField(next) || !belongsNoLater(list[next])) break;
            last = next;
        }
        if (list[last].NextField != idx) MoveAfter(list, idx, last);
    };
    if (!mine.SortSubKey.empty()) {
        // A linked field, keyed by its $6.
        others([&](int i) {
            const FieldRecord& f = list[i];
            if (f.SortKey == mine.SortKey) {
                if (f.SortSubKey == mine.SortSubKey) return false;
                if (!f.SortSubKey.empty() && mine.SortSubKey.starts_with(f.SortSubKey)) {
                    moveAfterRun(i, [&](const FieldRecord& g) {
                        return g.SortKey == mine.SortKey && !g.SortSubKey.empty() && g.SortSubKey <= mine.SortSubKey;
                    });
                    return true;
                }
                if (!f.SortSubKey.empty() && f.SortSubKey > mine.SortSubKey) {
                    MoveBefore(list, idx, i);
                    Hooks::NoteMarcRecordModified(r);
                    return true;
                }
                return false;
            }
            if (f.SortKey > mine.SortKey) {
                MoveBefore(list, idx, i);
                Hooks::NoteMarcRecordModified(r);
                return true;
            }
            return false;
        });
        return;
    }
    if (mine.Tag == "880" && pairNoted) {
        bool followed = false;
        others([&](int i) {
            const FieldRecord& f = list[i];
            if (f.Deleted || f.SortKey != mine.SortKey || !f.SortSubKey.empty()) return false;
            moveAfterRun(i, [&](const FieldRecord& g) {
                return !g.Deleted && g.Tag == "880" && g.SortKey == mine.SortKey && g.SortSubKey.empty();
            });
            followed = true;
            return true;
        });
        if (followed) return;
        // With no field of its key to follow it is placed by its key like any other
        // field: left at the end behind fields of higher keys, it would follow the
        // first field of its key that comes later once the record is loaded again.
    }
    others([&](int i) {
        const FieldRecord& f = list[i];
        const bool belongsBefore = (f.SortKey > mine.SortKey && !f.Deleted) || (f.SortKey == mine.SortKey && force);
        if (!belongsBefore) return false;
        if (!Hooks::TestFieldOrder(r) || Hooks::MakeNoChange(r)) {
            Hooks::NoteFldsOutOfOrder(r);
        } else {
            Hooks::NoteMarcRecordModified(r);
            MoveBefore(list, idx, i);
        }
        return true;
    });
}

// The 035 fields other than the current one whose first live $a is the same OCLC
// number.  Walks the list itself so the caller's cursor and search memory stay.
bool OtherOclcFieldHolds(Utf8MarcRecordClass& r, const std::string& number,
                         const std::function<bool(const std::string&, std::string&)>& normalize) {
    FieldList& list = Hooks::Fields(r);
    const int self = r.FldPointer();
    for (int i = list.FirstFieldIndex, steps = 0; list.IsField(i) && steps < list.FieldCount; ++steps) {
        const FieldRecord& f = list[i];
        i = f.NextField;
        if (&f == &list[self] || f.Deleted || f.Tag != "035") continue;
        for (int j = f.FirstSubfield, k = 0; IsSubfieldSlot(f, j) && k <= f.SubfieldCount; ++k) {
            const SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(j)];
            j = sf.NextSubfield;
            if (sf.Deleted || sf.Code != "a") continue;
            std::string other;
            if (normalize(sf.Text, other) && other == number) return true;
            break;
        }
    }
    return false;
}

}  // namespace

void Utf8MarcRecordClass::FldAdd(const std::string& sNewTag, const std::string& sNewIndicators,
                                 const std::string& sNewFieldText, bool bForceToFirstPosition) {
    std::string tag = sNewTag;
    std::string text = sNewFieldText;
    if (LinkedToItsOwnTag(tag, text)) tag = "880";
    const bool pairNoted = PairedByItsLink(*this, tag);

    // A control field coded with subfields loses its delimiter and code; data that
    // still began with a delimiter would lose two octets more on each load.
    if (IsControlTag(tag)) {
        while (!text.empty() && text[0] == kSubfieldDelimiter) text.erase(0, 2);
    }
    if (tag == "008" && fields_.Field008Index != kNoIndex) {
        Change008Value(0, text);
        return;
    }
    if (!IsThreeDigitTag(tag)) return;
    if (fields_.FieldCount >= kMaxFieldSlots) return;

    const std::string key = Hooks::BuildFieldOrderKey(*this, tag, sNewIndicators, sNewFieldText);
    Hooks::LoadSubfieldOrderRuleForField(*this, tag);

    const bool control = IsControlTag(tag);
    std::string indicators;
    if (control) {
        if (tag == "008") text.resize(fixed::Stored008Length(marcRecordFormat_), ' ');
    } else {
        StoreIndicators(ForceInvalidIndicatorValues(), sNewIndicators, indicators);
        if (!text.empty() && text[0] != kSubfieldDelimiter) text = std::string(1, kSubfieldDelimiter) + "a" + text;
    }

    const int idx = fields_.NewSlot();
    if (idx == kNoIndex) return;
    {
        FieldRecord& f = fields_[idx];
        f.Tag = tag;
        f.Indicators = indicators;
        f.IsControlField = control;
        f.Changed = true;
        f.Deleted = false;
        SplitKey(key, f.SortKey, f.SortSubKey);
    }

    FldPointer(idx);
    if (tag == "008") fields_.Field008Index = idx;

    const bool alone = fields_.FirstFieldIndex == kNoIndex;
    fields_.LinkAtEnd(idx);
    if (!text.empty()) SplitFieldIntoSubfields(idx, text);

    // The field is placed by the key of what it holds once its subfields stand in
    // their order, so that loading what was written puts it in the same place.
    if (!FieldTextEquals(fields_[idx], sNewFieldText) || indicators != sNewIndicators) {
        FieldRecord& f = fields_[idx];
        SplitKey(Hooks::BuildFieldOrderKey(*this, tag, indicators, FieldText(f)), f.SortKey, f.SortSubKey);
    }
    if (!alone) PlaceNewField(*this, fields_, idx, pairNoted, bForceToFirstPosition);
}

bool Utf8MarcRecordClass::AddLoadedField(std::string_view tag, std::string_view givenIndicators,
                                          std::string_view given, int& highestKeyField) {
    // What asks for more than the plain steps goes to FldAdd before anything changes.
    const bool control = IsControlTag(tag);
    if (!IsThreeDigitTag(tag)) return false;
    if (TagIs(tag, "008") && fields_.Field008Index != kNoIndex) return false;
    if (fields_.FieldCount + 1 >= kMaxFieldSlots) return false;
    if (TagIs(tag, "035") && Hooks::RemoveDuplicateOclcNumbers(*this)) return false;
    if (control && given.find(kSubfieldDelimiter) != std::string_view::npos) return false;

    LoadSubfieldOrderRuleForField(tag);
    const SubfieldOrderRule& rule = CurrentSubfieldOrderRule();
    SubfieldOrderPlaces* const places = PlacesForAppendedSubfields();
    std::string_view text = given;
    if (!control && !text.empty() && text.front() != kSubfieldDelimiter) {
        load_->Scratch.assign(1, kSubfieldDelimiter).append(1, 'a').append(text);
        text = load_->Scratch;
    }
    const bool alone = fields_.FirstFieldIndex == kNoIndex;
    const int idx = fields_.NewSlot();
    if (idx == kNoIndex) return false;
    FieldRecord& f = fields_[idx];
    f.Tag.assign(tag);
    if (!control) StoreIndicators(ForceInvalidIndicatorValues(), givenIndicators, f.Indicators);
    f.IsControlField = control;
    f.Changed = true;
    f.Deleted = false;
    if (TagIs(tag, "008")) fields_.Field008Index = idx;
    fields_.LinkAtEnd(idx);

    // The subfields as SfdAdd stores them while a field text is split, their places
    // under the rule found only when asked for; one that its rule would move or
    // report sends the whole field to FldAdd.
    // The stored text is the given one when no octet was added, trimmed or dropped.
    const bool prefixed = text.size() != given.size();
    std::size_t storedLength = 0;
    // Whether the text may hold a linkage part, a delimiter followed by "6": a $6,
    // or a code that is itself a delimiter with data beginning with "6".
    bool mayHoldLinkage = false;
    bool tBefore = false;  // a $t stands before the subfield stored next
    char previousCode = 0;  // the code of the subfield stored last
    auto store = [&](std::string_view code, std::string_view piece) {
        storedLength += 1 + code.size() + piece.size();
        mayHoldLinkage = mayHoldLinkage || code.front() == '6' || code.front() == kSubfieldDelimiter;
        const bool first = f.SubfieldCount < 0;
        const int i = NewSubfieldSlot(f);
        SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(i)];
        // The fresh slot's code is empty and a stored code is one octet: put in
        // place, without the general assignment's call.
        sf.Code.push_back(code.front());
        sf.OrderKind = kOrderPlaceWhenAsked;
        sf.Text.assign(piece);
        if (first) {
            Hooks::NoteFormsToMake(*this, sf, kFormsFirst);
        } else {
            // The record's settings are those the first subfield noted a moment ago;
            // the fresh slot holds no forms and no source of its own already.
            const SubfieldRecord& lead = f.Subfields[0];
            sf.FormsRoad = kFormsInserted;
            sf.FormsUtf8 = lead.FormsUtf8;
            sf.FormsSetOut = lead.FormsSetOut;
            sf.FormsSetIn = lead.FormsSetIn;
            sf.FormsLeader06 = lead.FormsLeader06;
            sf.FormsFormat = lead.FormsFormat;
        }
        LinkSubfieldAtEnd(f, i);
        // Stored at the end, the subfield has no successor to compare with.
        const char c = code.front();
        const bool inOrder = first || ignoreSfdOrder_ ||
                             (places != nullptr ? places->InOrderAfter(rule, previousCode, c, tBefore)
                                                : CompareSubfieldOrder(f, i) == 0);
        tBefore = tBefore || c == 't';
        previousCode = c;
        return inOrder;
    };
    bool inOrder = true;
    if (control) {
        if (!text.empty()) {
            store("9", text);
            if (TagIs(tag, "008")) f.Subfields[0].Text.resize(fixed::Stored008Length(marcRecordFormat_), ' ');
            storedLength = f.Subfields[0].Text.size();
        }
    } else if (!text.empty()) {
        // Subfields lose their edge blanks from tag 011 on (tag >= "011", for the
        // three digits a tag here has).
        const bool trim = !(tag[0] == '0' && (tag[1] == '0' || (tag[1] == '1' && tag[2] == '0')));
        ForEachSubfieldOfText(text, trim, [&](std::string_view code, std::string_view piece) {
            inOrder = IsUsableSubfieldCode(code) && f.SubfieldCount + 2 < kMaxSubfieldSlots && store(code, piece);
            return inOrder;
        });
    }
    // A field linked to its own tag is added as an 880 (its $6 is searched for only
    // in a text whose subfields may hold one).
    if (!inOrder || (mayHoldLinkage && LinkedToItsOwnTag(tag, given))) {
        fields_.Unlink(idx);
        fields_.DropNewestSlot();
        return false;
    }

    // Where FldAdd leaves the cursors: on the field and its last subfield.
    cursor_.FldPointer = idx;
    cursor_.FldWasFound = true;
    cursor_.SfdPointer = f.LastSubfield;
    cursor_.SfdWasFound = f.LastSubfield != kNoIndex;
    if (f.SubfieldCount >= 1) {
        cursor_.SubfieldAtTop = false;
        cursor_.SubfieldAtBottom = false;
    }

    // The key of what the field holds; it stays last when no live field's key is higher.
    {
        if (prefixed || storedLength != given.size()) {
            load_->Scratch = FieldText(f);
            given = load_->Scratch;
        }
        // As BuildFieldOrderKey makes it; the field's subfield-order rule, which that
        // makes current first, is current since the field's first step.
        bool setFree = true;
        const SortKeyContext context{FieldOrder(), LoadedGroup(), sortingIndicatorFor653Field_, nuc_, nucSearchText_,
                                     [this, &setFree](std::string_view t) {
                                         setFree = false;
                                         return NormString(t, true, "V");
                                     }};
        BuildFieldOrderKeyInto(context, tag, f.Indicators, given, f.SortKey, f.SortSubKey, mayHoldLinkage);
        f.KeyFromSource = setFree && load_->KeepKeySources;
        if (f.KeyFromSource) {
            f.KeySourceTag.assign(tag);
            f.KeySourceIndicators.assign(f.Indicators);
            f.KeySourceText.assign(given);
        }
    }
    if (alone) {
        highestKeyField = idx;
        return true;
    }
    if (highestKeyField == kUnknownField) highestKeyField = HighestLiveKeyField(fields_, idx);
    // A linked field, and an 880 to pair, go where FldAdd's placing puts them.
    const bool pairNoted = PairedByItsLink(*this, tag);
    const bool staysLast = f.SortSubKey.empty() && !pairNoted &&
                           (highestKeyField == kNoIndex || !KeyAbove(fields_[highestKeyField].SortKey, f.SortKey));
    if (staysLast) {
        highestKeyField = idx;
    } else {
        PlaceNewField(*this, fields_, idx, pairNoted, false);
        highestKeyField = kUnknownField;
    }
    return true;
}

void Utf8MarcRecordClass::NoteKeySettings() {
    keySourceSettings_.Tables = FieldOrder().Stamp();
    keySourceSettings_.Group = LoadedGroup();
    keySourceSettings_.Sorting653.assign(sortingIndicatorFor653Field_);
    keySourceSettings_.Nuc.assign(nuc_);
    keySourceSettings_.NucSearchText.assign(nucSearchText_);
}

bool Utf8MarcRecordClass::KeySettingsStandAsAtLoad() const {
    const KeySettings& k = keySourceSettings_;
    return k.Tables == FieldOrder().Stamp() && k.Group == LoadedGroup() && k.Sorting653 == sortingIndicatorFor653Field_ &&
           k.Nuc == nuc_ && k.NucSearchText == nucSearchText_;
}

void Utf8MarcRecordClass::PlaceFieldsByTheirKeys(bool keysOfThisLoad) {
    std::vector<int> live;
    std::vector<int> deleted;
    live.reserve(static_cast<std::size_t>(fields_.FieldCount));
    for (int i = fields_.FirstFieldIndex, steps = 0; fields_.IsField(i) && steps < fields_.FieldCount; ++steps) {
        (fields_[i].Deleted ? deleted : live).push_back(i);
        i = fields_[i].NextField;
    }
    const bool keptKeysHold = keysOfThisLoad || KeySettingsStandAsAtLoad();
    std::string text;
    for (const int i : live) {
        FieldRecord& f = fields_[i];
        // The same tag, indicators and text give the key they gave: only the set
        // changed since, and the key was made without anything that depends on it.
        if (keptKeysHold && f.KeyFromSource && f.Tag == f.KeySourceTag && f.Indicators == f.KeySourceIndicators &&
            FieldTextEquals(f, f.KeySourceText)) {
            continue;
        }
        f.KeyFromSource = false;
        text.clear();
        AppendFieldText(f, text);
        SplitKey(BuildFieldOrderKey(f.Tag, f.Indicators, text), f.SortKey, f.SortSubKey);
    }
    // The rule of the last field keyed is the current one, as if every key was made again.
    if (!live.empty()) LoadSubfieldOrderRuleForField(fields_[live.back()].Tag);
    // Each live field in turn, as a load of the record written now adds them: one
    // that a load leaves last stays last, any other goes where FldAdd puts it.
    // Deleted fields, which are never written, follow them.
    for (const int i : live) fields_.Unlink(i);
    for (const int i : deleted) fields_.Unlink(i);
    const bool pairing = Hooks::PairLinkedFields(*this);
    int highest = kNoIndex;
    for (const int i : live) {
        const bool alone = fields_.FirstFieldIndex == kNoIndex;
        fields_.LinkAtEnd(i);
        const FieldRecord& f = fields_[i];
        const bool pairNoted = pairing && f.Tag == "880";
        const bool staysLast = f.SortSubKey.empty() && !pairNoted &&
                               (highest == kNoIndex || !KeyAbove(fields_[highest].SortKey, f.SortKey));
        if (!alone && !staysLast) PlaceNewField(*this, fields_, i, pairNoted, false);
        if (highest == kNoIndex || KeyAbove(f.SortKey, fields_[highest].SortKey)) highest = i;
    }
    for (const int i : deleted) fields_.LinkAtEnd(i);
}

void Utf8MarcRecordClass::SplitFieldIntoSubfields(int iFieldIndex, const std::string& sText) {
    if (!fields_.IsField(iFieldIndex)) return;
    if (cursor_.FldPointer != iFieldIndex) FldPointer(iFieldIndex);
    FieldRecord& f = fields_[iFieldIndex];
    ResetSubfields(f);
    cursor_.SfdPointer = kNoIndex;
    bool& splitting = splittingField_;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{splitting};

    if (f.IsControlField) {
        splitting = true;
        SfdAdd("", sText);
        return;
    }
    std::string code;
    std::string piece;
    ForEachSubfieldOfText(sText, f.Tag >= "011", [&](std::string_view c, std::string_view p) {
        code.assign(c);
        piece.assign(p);
        splitting = true;
        SfdAdd(code, piece);
        splitting = false;
        if (cursor_.FldPointer != iFieldIndex) FldPointer(iFieldIndex);
        return true;
    });
}

bool Utf8MarcRecordClass::SetSubfieldTextsInPlace(int iFieldIndex, const std::string& sText, bool& storedIsText) {
    FieldRecord& f = fields_[iFieldIndex];
    // A control field's data, and an 035 $a whose OCLC number SfdAdd would rewrite,
    // take the split.
    if (f.IsControlField || (TagIs(f.Tag, "035") && Hooks::RemoveDuplicateOclcNumbers(*this))) return false;
    // The slots the split would fill, in the order it would fill them.
    const int n = f.SubfieldCount + 1;
    if (n < 1 || n + 2 >= kMaxSubfieldSlots || f.FirstSubfield != 0 || f.LastSubfield != n - 1 ||
        f.SubfieldCapacity < n - 1 || f.SubfieldCapacity == 0) {
        return false;
    }
    for (int k = 0; k < n; ++k) {
        const SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(k)];
        if (sf.Deleted || sf.PrevSubfield != k - 1 || sf.NextSubfield != (k + 1 < n ? k + 1 : kNoIndex) ||
            sf.Code.size() != 1) {
            return false;
        }
    }
    // The pieces the split would store, kept for the first subfields (a field with
    // more is split again below).
    std::array<std::string_view, 16> kept;
    const bool trim = f.Tag >= "011";
    int count = 0;
    bool same = true;
    ForEachSubfieldOfText(sText, trim, [&](std::string_view code, std::string_view piece) {
        same = count < n && IsUsableSubfieldCode(code) &&
               code.front() == f.Subfields[static_cast<std::size_t>(count)].Code.front();
        if (same && static_cast<std::size_t>(count) < kept.size()) kept[static_cast<std::size_t>(count)] = piece;
        ++count;
        return same;
    });
    if (!same || count != n) return false;
    // The split adds each subfield after those before it; one that its rule puts
    // before its predecessor would be moved or reported.  The comparison reads the
    // codes alone, and those before and after stand as the split has them.
    for (int k = 1; k < n; ++k) {
        if (CompareSubfieldOrder(f, k) < 0) return false;
    }

    // Each subfield as SfdAdd stores it: the first one as the field's first, the
    // others inserted after the one before, losing their edge blanks.
    std::size_t storedLength = 0;
    bool tBefore = false;
    auto store = [&](int k, std::string_view piece) {
        SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(k)];
        sf.OrderPartCodes.clear();
        int matchCount = 0;
        FindSubfieldOrderRule(sf.Code, sf.OrderPosition, sf.OrderKind, sf.OrderPartCodes, matchCount, tBefore);
        sf.Boolean1 = false;
        sf.Boolean2 = false;
        if (k == 0) {
            sf.Text.assign(piece);
            Hooks::NoteFormsToMake(*this, sf, kFormsFirst);
        } else {
            std::string_view data = piece;
            if (!SubfieldKeepsItsBlanks(f.Tag, marcRecordFormat_, sf.Code)) {
                while (!data.empty() && data.front() == ' ') data.remove_prefix(1);
                while (!data.empty() && data.back() == ' ') data.remove_suffix(1);
            }
            sf.Text.assign(data);
            Hooks::NoteFormsToMake(*this, sf, kFormsInserted,
                                   data.size() == piece.size() ? std::string_view{} : piece);
        }
        storedLength += 2 + sf.Text.size();
        tBefore = tBefore || sf.Code.front() == 't';
    };
    if (static_cast<std::size_t>(n) <= kept.size()) {
        for (int k = 0; k < n; ++k) store(k, kept[static_cast<std::size_t>(k)]);
    } else {
        int k = 0;
        ForEachSubfieldOfText(sText, trim, [&](std::string_view, std::string_view piece) {
            store(k++, piece);
            return true;
        });
    }
    // Nothing before the first delimiter, no empty delimiter and no blank left out:
    // the pieces stored are the text's own, end to end.
    storedIsText = !sText.empty() && sText.front() == kSubfieldDelimiter && storedLength == sText.size();
    // Where the split leaves the subfield cursor: on the last subfield, and (once a
    // second subfield was added after the last) neither at the top nor the bottom.
    cursor_.SfdPointer = n - 1;
    cursor_.SfdWasFound = true;
    if (n >= 2) {
        cursor_.SubfieldAtTop = false;
        cursor_.SubfieldAtBottom = false;
    }
    return true;
}

void Utf8MarcRecordClass::SfdAdd(const std::string& sSubfieldCode, const std::string& sSubfieldText) {
    FieldRecord* f = Current(*this);
    if (f == nullptr) return;
    std::string code = sSubfieldCode;
    std::string text = sSubfieldText;

    if (f->Tag == "035" && code == "a" && Hooks::RemoveDuplicateOclcNumbers(*this)) {
        std::string number;
        if (NormalizeOclcNumber(text, number)) {
            text = number;
            auto normalize = [this](const std::string& t, std::string& out) { return NormalizeOclcNumber(t, out); };
            if (OtherOclcFieldHolds(*this, number, normalize)) FldDelete();
        }
    }

    if (code == "6" && !splittingField_) {
        const std::string key = Hooks::BuildFieldOrderKey(*this, f->Tag, f->Indicators,
                                                          kSubfield6Marker + text + FldText());
        std::string ignored;
        SplitKey(key, ignored, f->SortSubKey);
        f->KeyFromSource = false;
        SfdMoveFirst(true);
        SfdInsertBefore(code, text);
        return;
    }

    if (!IsUsableSubfieldCode(code)) {
        code = "9";
        if (!f->IsControlField) Hooks::NoteMarcRecordModified(*this);
    }

    const bool local5 = marcRecordFormat_ == "A" && code == "5" && Hooks::AuthorityRuleMethod(*this, f->SortKey) == 4;

    if (f->IsControlField && f->SubfieldCount >= 0) {
        f->Changed = true;
        if (IsSubfieldSlot(*f, f->FirstSubfield)) {
            Hooks::SetControlData(*this, *f, f->Subfields[static_cast<std::size_t>(f->FirstSubfield)], text);
        }
        return;
    }

    if (f->SubfieldCount >= 0) {
        f->Changed = true;
        if (SfdMoveLast(true)) {
            SfdInsertAfter(code, text);
            if (local5 && !splittingField_ && !Hooks::Nuc(*this).empty()) {
                const std::string nuc = Hooks::Nuc(*this);
                const std::string value = vb::Trim(text.substr(0, text.find(kSubfieldDelimiter)));
                if (vb::InStr(nuc, value + "(") > 0 ||
                    vb::InStr(Hooks::NucSearchText(*this), std::string(1, kSubfieldDelimiter) + "5" + value) > 0) {
                    // Added anew, so that its new $5 can move it to its place.
                    std::string t, i, x;
                    FldLoadInfo(t, i, x);
                    FldDelete();
                    FldAdd(t, i, x, false);
                }
            }
            return;
        }
        ResetSubfields(*f);
    }

    // The first subfield of the field, with its cached comparison forms.
    const int i = NewSubfieldSlot(*f);
    if (i == kNoIndex) return;
    const Hooks::OrderPlace place = Hooks::FindSubfieldOrderRule(*this, code, false);
    SubfieldRecord& sf = f->Subfields[static_cast<std::size_t>(i)];
    sf.Code = code;
    sf.Text = text;
    sf.Deleted = false;
    sf.OrderPosition = place.Position;
    sf.OrderKind = place.Kind;
    sf.OrderPartCodes = place.PartCodes;
    // The comparison forms (an $a's without its nonfiling characters) are made
    // when first read.
    Hooks::NoteFormsToMake(*this, sf, kFormsFirst);
    LinkSubfieldAtEnd(*f, i);
    cursor_.SfdPointer = i;
    cursor_.SfdWasFound = true;
}

void Utf8MarcRecordClass::ReplaceCurrentField(const std::string& sTag, const std::string& sIndicators,
                                              const std::string& sText) {
    if (!fields_.IsField(cursor_.FldPointer)) return;
    const int self = cursor_.FldPointer;
    const int savedSubfield = cursor_.SfdPointer;
    ++fieldsRewritten_;

    std::string tag = sTag;
    std::string indicators = sIndicators;
    // The text is copied only where it is made here: the field's own, or the one
    // given with numeric subfields carried in front of it.
    std::string madeText;
    const std::string* given = &sText;
    if (tag.empty()) {
        tag = fields_[self].Tag;
        indicators = FldInd();
        madeText = FldText();
        given = &madeText;
    }
    // Refused before anything changes: a tag no field can have, a second live 008,
    // or a record whose field slots are used up would otherwise lose the field.
    if (!IsThreeDigitTag(tag)) return;
    if (tag == "008" && fields_.Field008Index != kNoIndex && fields_.Field008Index != self) return;
    if (fields_.FieldCount >= kMaxFieldSlots) return;

    // Only a data field has numeric subfields to keep: a control field's data is
    // held as one subfield coded "9", which carried over would put its old data,
    // behind a delimiter, in front of the new.
    if (Hooks::PreserveLeadingNumericSubfields(*this) && !fields_[self].IsControlField && !IsControlTag(tag)) {
        std::string carried;
        const FieldRecord& f = fields_[self];
        for (int j = f.FirstSubfield, k = 0; IsSubfieldSlot(f, j) && k <= f.SubfieldCount; ++k) {
            const SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(j)];
            j = sf.NextSubfield;
            if (sf.Deleted) continue;
            if (sf.Code > "9") break;
            const std::string pair = std::string(1, kSubfieldDelimiter) + sf.Code;
            if (sf.Code >= "0" && vb::InStr(*given, pair) == 0) carried += pair + sf.Text;
        }
        madeText = carried + *given;
        given = &madeText;
    }
    const std::string& text = *given;

    std::string newKey;
    std::string newSubKey;
    bool keySetFree = false;
    SplitKey(BuildFieldOrderKey(tag, indicators, text, keySetFree), newKey, newSubKey);
    Hooks::LoadSubfieldOrderRuleForField(*this, tag);
    FieldRecord& f = fields_[self];
    f.Changed = true;
    f.KeyFromSource = false;

    bool inPlace = false;
    if (text.find(kSubfield6Marker) != std::string::npos) {
        f.SortSubKey = newSubKey;
        inPlace = true;
    } else if (newKey == f.SortKey && newSubKey == f.SortSubKey) {
        inPlace = true;
    } else if (newSubKey == f.SortSubKey || newSubKey.empty() || f.SortSubKey.empty()) {
        const bool prevOk = !fields_.IsField(f.PrevField) || !(fields_[f.PrevField].SortKey > newKey);
        const bool nextOk = !fields_.IsField(f.NextField) || !(fields_[f.NextField].SortKey < newKey);
        inPlace = prevOk && nextOk;
    }

    if (inPlace) {
        f.Tag = tag;
        f.SortKey = newKey;
        f.IsControlField = IsControlTag(tag);
        f.Indicators = f.IsControlField ? std::string() : vb::Left(indicators + "  ", 2);
        // A translation changes the octets of subfields and keeps their codes: their
        // texts are set where they stand.
        bool storedIsText = false;
        if (!settings_->TestPolicy.TextsInPlace || !SetSubfieldTextsInPlace(self, text, storedIsText)) {
            ResetSubfields(f);
            SplitFieldIntoSubfields(self, text);
        }
        if (tag == "008") fields_.Field008Index = self;
        // An 008 retagged is no longer the record's 008: a later one is added anew.
        else if (fields_.Field008Index == self) fields_.Field008Index = kNoIndex;
        FldPointer(self);
        // The key of what the field holds once its subfields stand in their order.
        FieldRecord& g = fields_[self];
        const std::string stored = storedIsText ? std::string() : FieldText(g);
        if (!storedIsText && stored != text) {
            std::string storedKey, storedSubKey;
            SplitKey(Hooks::BuildFieldOrderKey(*this, tag, g.Indicators, stored), storedKey, storedSubKey);
            g.SortKey = storedKey;
            if (stored.find(kSubfield6Marker) != std::string::npos || storedSubKey == g.SortSubKey) {
                g.SortSubKey = storedSubKey;
            }
            const bool prevOk = !fields_.IsField(g.PrevField) || !(fields_[g.PrevField].SortKey > storedKey);
            const bool nextOk = !fields_.IsField(g.NextField) || !(fields_[g.NextField].SortKey < storedKey);
            if (!prevOk || !nextOk) {
                // Added anew, so that it moves to the place its key asks for.
                const std::string keptTag = g.Tag, keptIndicators = g.Indicators;
                FldDelete();
                FldAdd(keptTag, keptIndicators, stored, false);
                FldPointer(fields_.FieldCount - 1);
            }
        } else if (keySetFree && g.Indicators == indicators && g.SortKey == newKey && g.SortSubKey == newSubKey &&
                   KeySettingsStandAsAtLoad()) {
            // A rewritten field (in a translation into another set, during a load or
            // after it) keeps the key of what it holds, made without the set: the
            // keying of the fields once the set changed need not make it again.
            g.KeyFromSource = true;
            g.KeySourceTag.assign(g.Tag);
            g.KeySourceIndicators.assign(g.Indicators);
            g.KeySourceText.assign(text);
        }
    } else {
        const bool wasControl = IsControlTag(f.Tag);
        FldDelete();
        FldAdd(tag, wasControl ? std::string() : indicators, text, false);
        FldPointer(fields_.FieldCount - 1);
    }
    SfdPointer(savedSubfield);
}

bool Utf8MarcRecordClass::NormalizeOclcNumber(const std::string& sText, std::string& sNormalized) {
    const std::string three = vb::Left(sText, 3);
    const bool oclc = vb::UCase(vb::Left(sText, 7)) == "(OCOLC)" || three == "ocm" || three == "ocl" ||
                      three == "ocn" || (vb::Left(sText, 2) == "oc" && sText.size() >= 3 && sText[2] >= '1' && sText[2] <= '9');
    if (!oclc) return false;
    sNormalized = FormatOclcControlNumber(sText, Hooks::OclcNumbersHaveLeadingZeroes(*this),
                                          !Hooks::RemoveOclcAlphabeticPrefix(*this), true);
    return true;
}

}  // namespace quillmark
