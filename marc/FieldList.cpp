// Slot allocation and list links of fields and subfields.
#include "marc/FieldList.h"

#include <algorithm>

namespace quillmark {

namespace {

// The same doubly linked list over field slots and over subfield slots.
template <typename Node, typename Next, typename Prev>
struct Chain {
    std::vector<Node>& nodes;
    int& first;
    int& last;
    Next next;
    Prev prev;

    Node& at(int i) { return nodes[static_cast<std::size_t>(i)]; }

    void linkAfter(int i, int anchor) {
        if (anchor == kNoIndex) anchor = last;
        if (anchor == kNoIndex) {
            next(at(i)) = kNoIndex;
            prev(at(i)) = kNoIndex;
            first = last = i;
            return;
        }
        const int after = next(at(anchor));
        prev(at(i)) = anchor;
        next(at(i)) = after;
        next(at(anchor)) = i;
        if (after == kNoIndex) last = i;
        else prev(at(after)) = i;
    }

    void linkBefore(int i, int anchor) {
        if (anchor == kNoIndex) anchor = first;
        if (anchor == kNoIndex) {
            linkAfter(i, kNoIndex);
            return;
        }
        const int before = prev(at(anchor));
        next(at(i)) = anchor;
        prev(at(i)) = before;
        prev(at(anchor)) = i;
        if (before == kNoIndex) first = i;
        else next(at(before)) = i;
    }

    void unlink(int i) {
        const int before = prev(at(i));
        const int after = next(at(i));
        if (before == kNoIndex) first = after;
        else next(at(before)) = after;
        if (after == kNoIndex) last = before;
        else prev(at(after)) = before;
        next(at(i)) = kNoIndex;
        prev(at(i)) = kNoIndex;
    }
};
// clang 14 (the fuzz build) deduces no template arguments for aggregates by itself.
template <typename Node, typename Next, typename Prev>
Chain(std::vector<Node>&, int&, int&, Next, Prev) -> Chain<Node, Next, Prev>;

auto fieldChain(FieldList& list) {
    return Chain{list.Fields, list.FirstFieldIndex, list.LastFieldIndex,
                 [](FieldRecord& f) -> int& { return f.NextField; },
                 [](FieldRecord& f) -> int& { return f.PrevField; }};
}

auto subfieldChain(FieldRecord& field) {
    return Chain{field.Subfields, field.FirstSubfield, field.LastSubfield,
                 [](SubfieldRecord& s) -> int& { return s.NextSubfield; },
                 [](SubfieldRecord& s) -> int& { return s.PrevSubfield; }};
}

}  // namespace

void ResetSubfields(FieldRecord& field) {
    field.FirstSubfield = kNoIndex;
    field.LastSubfield = kNoIndex;
    field.SubfieldCount = kNoIndex;
}

void GrowSubfieldSlots(FieldRecord& field) {
    field.SubfieldCapacity += kSubfieldSlotGrowth;
    // A slot taken from the spares may hold more subfield slots already.
    if (field.Subfields.size() < static_cast<std::size_t>(field.SubfieldCapacity) + 1) {
        field.Subfields.resize(static_cast<std::size_t>(field.SubfieldCapacity) + 1);
    }
}

void LinkSubfieldBefore(FieldRecord& field, int i, int anchor) { subfieldChain(field).linkBefore(i, anchor); }
void LinkSubfieldAfter(FieldRecord& field, int i, int anchor) { subfieldChain(field).linkAfter(i, anchor); }
void UnlinkSubfield(FieldRecord& field, int i) { subfieldChain(field).unlink(i); }

namespace {

constexpr std::size_t kMaxSpareSlots = 2048;

}  // namespace

void FieldList::Reset() {
    // The slots stay with their storage, for the fields of the next record; never
    // more than a large record uses.
    const std::size_t keep = std::max<std::size_t>(1, std::min(Fields.size(), kMaxSpareSlots));
    if (Fields.size() != keep) Fields.resize(keep);
    FieldCount = 0;
    FirstFieldIndex = kNoIndex;
    LastFieldIndex = kNoIndex;
    Field008Index = kNoIndex;
}

int FieldList::NewSlot() {
    if (FieldCount >= kMaxFieldSlots) return kNoIndex;
    const int i = FieldCount;
    // The slot and the spare after it.
    if (Fields.size() < static_cast<std::size_t>(i) + 2) Fields.resize(static_cast<std::size_t>(i) + 2);
    // The slot emptied: its strings and subfield slots keep their storage.
    auto& slot = Fields[static_cast<std::size_t>(i)];
    slot.Tag.clear();
    slot.Indicators.clear();
    slot.IsControlField = false;
    slot.SortKey.clear();
    slot.SortSubKey.clear();
    slot.KeyFromSource = false;
    slot.Changed = false;
    slot.Deleted = false;
    slot.Boolean1 = false;
    slot.Boolean2 = false;
    slot.DirectoryEntry.clear();
    slot.SubfieldCapacity = 0;
    slot.NextField = kNoIndex;
    slot.PrevField = kNoIndex;
    slot.FirstSubfield = kNoIndex;
    slot.LastSubfield = kNoIndex;
    slot.SubfieldCount = kNoIndex;
    ++FieldCount;
    return i;
}

void FieldList::DropNewestSlot() {
    if (FieldCount <= 0) return;
    --FieldCount;  // the slot stays, with its storage, for the next field
    if (Field008Index == FieldCount) Field008Index = kNoIndex;
}

void FieldList::LinkAtEnd(int i) { fieldChain(*this).linkAfter(i, kNoIndex); }
void FieldList::LinkBefore(int i, int anchor) { fieldChain(*this).linkBefore(i, anchor); }
void FieldList::LinkAfter(int i, int anchor) { fieldChain(*this).linkAfter(i, anchor); }
void FieldList::Unlink(int i) { fieldChain(*this).unlink(i); }

}  // namespace quillmark
