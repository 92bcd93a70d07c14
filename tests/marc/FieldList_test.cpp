// Field and subfield slots and their links.
#include "marc/FieldList.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace quillmark {
namespace {

// Follows the links rather than the slot numbers, since the order of the record is held only in
// the links.
std::vector<int> ForwardOrder(const FieldList& list) {
    std::vector<int> out;
    for (int i = list.FirstFieldIndex; i != kNoIndex; i = list[i].NextField) out.push_back(i);
    return out;
}

// Walks from the end but inserts at the front, so the result reads first to last and can be
// compared directly with ForwardOrder.
std::vector<int> BackwardOrder(const FieldList& list) {
    std::vector<int> out;
    for (int i = list.LastFieldIndex; i != kNoIndex; i = list[i].PrevField) out.insert(out.begin(), i);
    return out;
}

TEST(FieldList, ResetGivesOneSpareSlotAndEmptyList) {
    FieldList list;
    list.Reset();
    EXPECT_EQ(list.FieldCount, 0);
    EXPECT_EQ(list.FirstFieldIndex, kNoIndex);
    EXPECT_EQ(list.LastFieldIndex, kNoIndex);
    EXPECT_EQ(list.Field008Index, kNoIndex);
    // The vector holds one slot more than FieldCount, so its size must not be taken for the number
    // of fields.
    EXPECT_EQ(list.Fields.size(), 1u);
}

TEST(FieldList, NewSlotKeepsSpareSlotAndUnlinkedNeighbours) {
    FieldList list;
    list.Reset();
    const int i = list.NewSlot();
    EXPECT_EQ(i, 0);
    EXPECT_EQ(list.FieldCount, 1);
    EXPECT_EQ(list.Fields.size(), 2u);
    EXPECT_EQ(list[i].NextField, kNoIndex);
    EXPECT_EQ(list[i].PrevField, kNoIndex);
    EXPECT_EQ(list[i].FirstSubfield, kNoIndex);
    // A field without subfields has kNoIndex here, not 0, so code testing for an empty field must
    // not compare with zero.
    EXPECT_EQ(list[i].SubfieldCount, kNoIndex);
}

TEST(FieldList, PlacingBeforeEarlierFieldsChangesListNotSlots) {
    FieldList list;
    list.Reset();
    const int a = list.NewSlot();
    list[a].Tag = "245";
    list.LinkAtEnd(a);
    const int b = list.NewSlot();
    list[b].Tag = "100";
    // b has the higher slot number but comes first in the list; no slot is moved to achieve this.
    list.LinkBefore(b, a);
    EXPECT_EQ(ForwardOrder(list), (std::vector<int>{b, a}));
    EXPECT_EQ(BackwardOrder(list), (std::vector<int>{b, a}));
    EXPECT_EQ(list[a].Tag, "245");  // the index is still a handle on the same field
    // A field already in the list is taken out before it is linked elsewhere, otherwise its old
    // neighbours would still point to it.
    list.Unlink(b);
    list.LinkAfter(b, a);
    EXPECT_EQ(ForwardOrder(list), (std::vector<int>{a, b}));
    EXPECT_EQ(list.LastFieldIndex, b);
}

TEST(FieldList, RefusesSlotBeyondLimit) {
    FieldList list;
    list.Reset();
    for (int i = 0; i < kMaxFieldSlots; ++i) ASSERT_EQ(list.NewSlot(), i);
    // At the limit the call returns kNoIndex and leaves the count as it was, so callers have to
    // test the result before using it as an index.
    EXPECT_EQ(list.NewSlot(), kNoIndex);
    EXPECT_EQ(list.FieldCount, kMaxFieldSlots);
}

TEST(FieldList, RandomLinkingKeepsBothDirectionsConsistent) {
    // The fixed seed makes every run take the same steps, so a failure can be repeated.
    std::mt19937 rng(7);
    FieldList list;
    list.Reset();
    for (int step = 0; step < 500; ++step) {
        const int op = static_cast<int>(rng() % 4);
        if (op < 2 || list.FieldCount == 0) {
            const int i = list.NewSlot();
            // The new slot is number FieldCount - 1, and the modulus leaves it out so that it is
            // never its own anchor. With five slots, i is 4 and the anchor is 0 to 3. The first
            // slot has no other to link to and gets kNoIndex.
            const int anchor = list.FieldCount > 1 ? static_cast<int>(rng() % (list.FieldCount - 1)) : kNoIndex;
            if (op == 0) list.LinkBefore(i, anchor);
            else list.LinkAfter(i, anchor);
        } else {
            const int i = static_cast<int>(rng() % list.FieldCount);
            list.Unlink(i);
            // FirstFieldIndex is read after the unlink, so it cannot be i itself. If i was the
            // only field, the list is empty by then.
            list.LinkAfter(i, op == 2 ? kNoIndex : list.FirstFieldIndex);
        }
        const auto forward = ForwardOrder(list);
        ASSERT_EQ(forward, BackwardOrder(list));
        // Each slot taken is linked at once and relinked after every unlink, so the walk must meet
        // all of them; the set below shows that none is met twice.
        ASSERT_EQ(static_cast<int>(forward.size()), list.FieldCount);
        ASSERT_EQ(std::set<int>(forward.begin(), forward.end()).size(), forward.size());
    }
}

TEST(SubfieldSlots, GrowFiveAtATimeAndRestartAfterReset) {
    FieldList list;
    list.Reset();
    auto& field = list[list.NewSlot()];
    const int first = NewSubfieldSlot(field);
    EXPECT_EQ(first, 0);
    // Five slots and a spare. Taking slots 0 to 6 needs one more step of five, which gives the 11
    // below.
    EXPECT_EQ(field.Subfields.size(), 6u);
    for (int i = 1; i < 7; ++i) ASSERT_EQ(NewSubfieldSlot(field), i);
    EXPECT_EQ(field.Subfields.size(), 11u);
    for (int i = 0; i < 7; ++i) LinkSubfieldAtEnd(field, i);
    EXPECT_EQ(field.FirstSubfield, 0);
    EXPECT_EQ(field.LastSubfield, 6);
    // Leaves text in a slot to be reused. Slot 0 is the one checked after the reset, where
    // numbering starts again and the slot handed out must be empty.
    field.Subfields[3].Text = "old";
    ResetSubfields(field);
    EXPECT_EQ(field.SubfieldCount, kNoIndex);
    EXPECT_EQ(NewSubfieldSlot(field), 0);
    EXPECT_TRUE(field.Subfields[0].Text.empty());
}

TEST(SubfieldSlots, LinkBeforeFirstAndUnlinkLast) {
    FieldRecord field;
    ResetSubfields(field);
    const int a = NewSubfieldSlot(field);
    LinkSubfieldAtEnd(field, a);
    const int b = NewSubfieldSlot(field);
    LinkSubfieldBefore(field, b, a);
    EXPECT_EQ(field.FirstSubfield, b);
    EXPECT_EQ(field.Subfields[b].NextSubfield, a);
    UnlinkSubfield(field, a);
    EXPECT_EQ(field.LastSubfield, b);
    EXPECT_EQ(field.Subfields[b].NextSubfield, kNoIndex);
    // Unlinking removes a from the order but not from the slots, so its index stays valid. Index 2
    // is refused because only 0 and 1 were taken.
    EXPECT_TRUE(IsSubfieldSlot(field, a));
    EXPECT_FALSE(IsSubfieldSlot(field, 2));
}

}  // namespace
}  // namespace quillmark
