// The storage invariants hold after random sequences of adding, inserting,
// shifting, rewriting and deleting.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "RecordTestSupport.h"
#include "marc/RecordCursorHooks.h"

namespace quillmark {
namespace {

using testing_support::Marc;

// Walks a linked list from first to last and checks that it is whole. The range test comes before
// the index is used to follow a link, and the repeat test ends the walk on a cycle. Since the
// number of visited slots must equal slots, a slot that no link reaches fails too. An empty list
// passes only if first and last are both kNoIndex and slots is zero.
template <typename Next, typename Prev>
void CheckChain(int first, int last, int slots, Next next, Prev prev, const std::string& what) {
    std::set<int> seen;
    int previous = kNoIndex;
    for (int i = first; i != kNoIndex; i = next(i)) {
        ASSERT_TRUE(i >= 0 && i < slots) << what;
        ASSERT_TRUE(seen.insert(i).second) << what << " visits " << i << " twice";
        ASSERT_EQ(prev(i), previous) << what;
        previous = i;
    }
    EXPECT_EQ(previous, last) << what;
    EXPECT_EQ(static_cast<int>(seen.size()), slots) << what;
}

// Checks the field list first, then each field's own subfield list, then the cursor. Deleted
// fields are not left out: every slot up to FieldCount must be linked.
void CheckInvariants(Utf8MarcRecordClass& r) {
    FieldList& list = RecordCursorHooks::Fields(r);
    EXPECT_EQ(list.FieldCount == 0, list.FirstFieldIndex == kNoIndex);
    CheckChain(
        list.FirstFieldIndex, list.LastFieldIndex, list.FieldCount, [&](int i) { return list[i].NextField; },
        [&](int i) { return list[i].PrevField; }, "fields");
    for (int i = 0; i < list.FieldCount; ++i) {
        const FieldRecord& f = list[i];
        // A search with rfind from position 0 is a prefix test, so 001 and 008 must be control
        // fields and 020 must not.
        EXPECT_EQ(f.IsControlField, f.Tag.rfind("00", 0) == 0) << f.Tag;
        EXPECT_TRUE(f.SortSubKey.empty() || f.SortSubKey.rfind("\x1F" "6", 0) == 0);
        auto sub = [&](int j) -> const SubfieldRecord& { return f.Subfields[static_cast<std::size_t>(j)]; };
        // The subfield chain holds one slot more than SubfieldCount, so a field with two subfields
        // must link three slots.
        CheckChain(
            f.FirstSubfield, f.LastSubfield, f.SubfieldCount + 1, [&](int j) { return sub(j).NextSubfield; },
            [&](int j) { return sub(j).PrevSubfield; }, "subfields of " + f.Tag);
    }
    const CursorState& c = RecordCursorHooks::State(r);
    EXPECT_TRUE(c.FldPointer == kNoIndex || list.IsField(c.FldPointer));
    // The subfield index has meaning only within a current field, so it is checked only when there
    // is one.
    if (list.IsField(c.FldPointer)) {
        EXPECT_TRUE(c.SfdPointer == kNoIndex || IsSubfieldSlot(list[c.FldPointer], c.SfdPointer));
    }
}

TEST(RecordInvariantsTest, RandomEditsKeepListsWhole) {
    const char* tags[] = {"001", "008", "020", "035", "100", "245", "500", "650", "700", "880"};
    const char* texts[] = {"$aOne", "$aTwo$bThree", "$6880-01$aLinked", "$bB$aA", "$a(OCoLC)123", "x", ""};
    const char* codes[] = {"a", "b", "c", "6", "w", "9", "", "x"};
    for (unsigned trial = 1; trial <= 20; ++trial) {
        // A fixed seed per trial lets the trial and step in a failure message be replayed.
        std::mt19937 rng(trial);
        auto pick = [&](auto& array) { return array[rng() % std::size(array)]; };
        Utf8MarcRecordClass r;
        r.SetDefaultFldOrderBib();
        // Even trials delete repeated numbers and odd ones keep them, so the 035 texts take both
        // paths.
        r.RemoveDuplicateOclcNumbers(trial % 2 == 0);
        for (int step = 0; step < 120; ++step) {
            switch (rng() % 9) {
                // Two of nine cases add, so records grow faster than they shrink. The order in
                // which the arguments draw from rng is up to the compiler, so a replay holds for
                // the same build.
                case 0: case 1: r.FldAdd(pick(tags), "1 ", Marc(pick(texts)), rng() % 4 == 0); break;
                case 2: r.SfdAdd(pick(codes), "text"); break;
                case 3: r.SfdInsertBefore(pick(codes), "before"); break;
                case 4: r.SfdInsertAfter(pick(codes), "after"); break;
                case 5: (rng() % 2 ? r.SfdShiftLeft() : r.SfdShiftRight()); break;
                case 6: RecordCursorHooks::ReplaceCurrentField(r, pick(tags), "0 ", Marc(pick(texts))); break;
                case 7: r.FldDelete(); break;
                case 8:
                    // The cast comes before the subtraction so that small draws become negative
                    // instead of wrapping. Fields are set from -2 to 37 and subfields from -2 to
                    // 5, which covers indexes off both ends.
                    r.FldPointer(static_cast<int>(rng() % 40) - 2);
                    r.SfdPointer(static_cast<int>(rng() % 8) - 2);
                    break;
            }
            CheckInvariants(r);
            // A failed ASSERT in the helpers returns only from the helper, so the test itself has
            // to stop here, before later edits hide the step that broke the list.
            if (::testing::Test::HasFailure()) FAIL() << "trial " << trial << " step " << step;
        }
    }
}

}  // namespace
}  // namespace quillmark
