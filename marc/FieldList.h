// Field and subfield storage of one record: every field and subfield keeps its
// array slot for the record's life, order lives only in the links between slots,
// and deleting only marks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmark {

// "No field", "no subfield", "end of the list" in every link and cursor.
inline constexpr int kNoIndex = -1;

// A record holds at most this many field slots (deleted ones included) and a
// field at most this many subfield slots; a request for one more is refused
// (the new-slot functions answer kNoIndex) instead of overflowing an index.
inline constexpr int kMaxFieldSlots = 32767;
inline constexpr int kMaxSubfieldSlots = 32767;

// Subfield slots are added five at a time.
inline constexpr int kSubfieldSlotGrowth = 5;

// The order kind of a subfield whose place under its rule is found when asked for.
inline constexpr int kOrderPlaceWhenAsked = -1;

struct SubfieldRecord {
    // What every load, walk and write reads comes first, within the first cache
    // lines of the slot; the cached forms and the rule's codes, read seldom, last.
    std::string Code;            // one character; "9" for a control field's data
    std::string Text;            // the data, without delimiter and code
    int NextSubfield = 0;
    int PrevSubfield = 0;
    // Where the subfield-order rule put the code when the subfield was stored: the
    // part holding it, its kind and its codes.  A subfield a load built straight
    // into its slot has kind kOrderPlaceWhenAsked instead: nothing reads these on a
    // load, so they are found only when asked for (RecordCursorHooks).
    int OrderPosition = 0;
    int OrderKind = 0;
    bool Deleted = false;
    bool Boolean1 = false;
    bool Boolean2 = false;
    // The two forms are made when first read, as they would have been made when the
    // subfield was stored: by the road it came by and under the record's settings
    // of that moment (UTF-8 mode, output and input set, leader/06, format).
    std::uint8_t FormsRoad = 0;  // a SubfieldFormsRoad value (with kFormsNacoOnly); 0 once made
    bool FormsUtf8 = true;
    char FormsSetOut = 'U';
    char FormsSetIn = 'U';
    char FormsLeader06 = ' ';
    char FormsFormat = 'B';
    std::string NormText;        // cached comparison form of Text
    std::string NacoText;        // cached NACO comparison form of Text
    std::string FormsSource;     // the text the forms come from, when it is not Text
                                 // (for the NACO form alone: an $a without its nonfiling part)
    std::string OrderPartCodes;  // the codes of the part (see OrderPosition)
};

// How a subfield's comparison forms are to be made.
enum SubfieldFormsRoad : std::uint8_t {
    kFormsMade = 0,        // NormText and NacoText hold them
    kFormsFirst = 1,       // the first subfield added to a field (an $a loses its nonfiling part)
    kFormsInserted = 2,    // inserted beside another subfield
    kFormsControlData = 3, // the data of a control field
    // Joined to a road once NormText holds its form: the NACO form, which few
    // readers ask for, is still to be made by that road when first read.
    kFormsNacoOnly = 0x80
};

struct FieldRecord {
    // What every load, walk and write reads comes first.
    std::string Tag;
    std::string Indicators;      // two characters; "" for a control field
    bool IsControlField = false;
    bool Changed = false;
    bool Deleted = false;
    bool Boolean1 = false;
    bool Boolean2 = false;
    // What a load made both keys from, when it made them without the comparison
    // form of a text (the one part of a key that depends on the set the record is
    // held in): the same tag, indicators and text give the same keys again.  The
    // load marks the fields it builds into their slots and those it rewrites in
    // its change of set; any other road that sets a key clears the mark.
    bool KeyFromSource = false;
    int NextField = 0;
    int PrevField = 0;
    int FirstSubfield = 0;
    int LastSubfield = 0;
    int SubfieldCapacity = 0;    // Subfields holds slots 0 to SubfieldCapacity
    int SubfieldCount = 0;       // highest subfield slot in use, -1 for none
    std::vector<SubfieldRecord> Subfields;
    std::string SortKey;         // sort key up to its linkage part
    std::string SortSubKey;      // linkage part: from the first delimiter + "6"
    std::string KeySourceTag;
    std::string KeySourceIndicators;
    std::string KeySourceText;
    std::string DirectoryEntry;  // the 12-character entry the field was loaded from
};

// True when i names a subfield slot in use in the field.
inline bool IsSubfieldSlot(const FieldRecord& field, int i) {
    return i >= 0 && i <= field.SubfieldCount && i < static_cast<int>(field.Subfields.size());
}

// Empties the field's subfield list so that the slots fill again from 0 (a
// rewrite of the field from its text drops its deleted subfields this way).
void ResetSubfields(FieldRecord& field);

// Takes the next subfield slot (SubfieldCount + 1), growing the array by five
// slots when needed, and gives it fresh contents with unlinked neighbours.
// Returns its index, or kNoIndex when the field already holds kMaxSubfieldSlots.
inline int NewSubfieldSlot(FieldRecord& field);

// Chain subfield slot i into the field's list: at the end, before or after the
// anchor (an anchor of kNoIndex puts it at the front / at the end).
inline void LinkSubfieldAtEnd(FieldRecord& field, int i);
void LinkSubfieldBefore(FieldRecord& field, int i, int anchor);
void LinkSubfieldAfter(FieldRecord& field, int i, int anchor);
// Takes slot i out of the list (the slot keeps its contents).
void UnlinkSubfield(FieldRecord& field, int i);

// The field array with its linked list.  Slots 0 to FieldCount - 1 hold fields;
// the array always keeps one spare slot after them, and after a Reset the slots
// of the fields before (up to a limit) stay too, so that new fields reuse their
// storage.
class FieldList {
public:
    std::vector<FieldRecord> Fields;
    int FieldCount = 0;
    int FirstFieldIndex = kNoIndex;
    int LastFieldIndex = kNoIndex;
    int Field008Index = kNoIndex;

    // The state a load or a new record starts from: one empty slot, no fields.
    void Reset();

    bool IsField(int i) const { return i >= 0 && i < FieldCount; }
    FieldRecord& operator[](int i) { return Fields[static_cast<std::size_t>(i)]; }
    const FieldRecord& operator[](int i) const { return Fields[static_cast<std::size_t>(i)]; }

    // Takes slot FieldCount for a new field, with its links and subfield indexes
    // set to kNoIndex.  Returns its index, or kNoIndex when kMaxFieldSlots are in use.
    int NewSlot();
    // Gives back the slot the last NewSlot took (already unlinked), storage and all,
    // as if it had never been taken.
    void DropNewestSlot();

    // Chain field slot i into the list: at the end, before or after the anchor
    // (an anchor of kNoIndex puts it at the front / at the end).
    void LinkAtEnd(int i);
    void LinkBefore(int i, int anchor);
    void LinkAfter(int i, int anchor);
    // Takes slot i out of the list (the slot keeps its contents).
    void Unlink(int i);
};

// Every subfield a load stores takes a slot and is linked at the end: both are
// written out here, where the compiler sees them whole.

// Makes room for slot SubfieldCount + 1 (five more slots).
void GrowSubfieldSlots(FieldRecord& field);

inline int NewSubfieldSlot(FieldRecord& field) {
    const int i = field.SubfieldCount + 1;
    if (i >= kMaxSubfieldSlots) return kNoIndex;
    if (i > field.SubfieldCapacity || field.SubfieldCapacity == 0) GrowSubfieldSlots(field);
    // The slot's strings keep their storage for what comes next; one already empty
    // is left alone, so that storage no one reads is not written either.
    auto empty = [](std::string& s) {
        if (!s.empty()) s.clear();
    };
    auto& slot = field.Subfields[static_cast<std::size_t>(i)];
    empty(slot.Code);
    empty(slot.Text);
    empty(slot.NormText);
    empty(slot.NacoText);
    slot.OrderPosition = 0;
    slot.OrderKind = 0;
    empty(slot.OrderPartCodes);
    slot.Deleted = false;
    slot.Boolean1 = false;
    slot.Boolean2 = false;
    slot.FormsRoad = kFormsMade;
    slot.FormsUtf8 = true;
    slot.FormsSetOut = 'U';
    slot.FormsSetIn = 'U';
    slot.FormsLeader06 = ' ';
    slot.FormsFormat = 'B';
    empty(slot.FormsSource);
    slot.NextSubfield = kNoIndex;
    slot.PrevSubfield = kNoIndex;
    field.SubfieldCount = i;
    return i;
}

inline void LinkSubfieldAtEnd(FieldRecord& field, int i) {
    auto& slot = field.Subfields[static_cast<std::size_t>(i)];
    const int last = field.LastSubfield;
    if (last == kNoIndex) {
        slot.NextSubfield = kNoIndex;
        slot.PrevSubfield = kNoIndex;
        field.FirstSubfield = field.LastSubfield = i;
        return;
    }
    auto& anchor = field.Subfields[static_cast<std::size_t>(last)];
    const int after = anchor.NextSubfield;
    slot.PrevSubfield = last;
    slot.NextSubfield = after;
    anchor.NextSubfield = i;
    if (after == kNoIndex) field.LastSubfield = i;
    else field.Subfields[static_cast<std::size_t>(after)].PrevSubfield = i;
}

}  // namespace quillmark
