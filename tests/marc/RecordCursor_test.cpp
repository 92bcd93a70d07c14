// The field and subfield cursors driven as callers drive them, over small
// hand-made field lists.
#include "marc/RecordCursor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/VbString.h"

namespace quillmark {
namespace {

// One subfield as a test writes it down for Add; leaving out the third value makes it live.
struct Sub {
    const char* code;
    const char* text;
    bool deleted = false;
};

// Normalized text: the test form is the upper-cased text.
class TestHooks : public CursorHooks {
public:
    // Both arguments are kept as references, so the hooks see each later change to the list and
    // the cursor state, and both must outlive this object.
    explicit TestHooks(FieldList& list, CursorState& state) : list_(list), state_(state) {}
    // Logs each field reported as current, in order, so that tests can check which fields a move
    // or search made current and which it only passed.
    void FieldBecameCurrent(const FieldRecord& field) override { currentTags.push_back(field.Tag); }
    // Joins the NormText of the subfields in link order with single blanks, so $aT$bS gives "T S".
    // Deleted subfields are not left out, and a field must be current, since FldPointer is used as
    // an index unchecked.
    std::string CurrentFieldNorm() override {
        const FieldRecord& f = list_[state_.FldPointer];
        std::string out;
        for (int i = f.FirstSubfield; i != kNoIndex; i = f.Subfields[static_cast<std::size_t>(i)].NextSubfield) {
            if (!out.empty()) out += ' ';
            out += f.Subfields[static_cast<std::size_t>(i)].NormText;
        }
        return out;
    }
    // Must fold text the same way Add folds NormText, by upper-casing, or no search text would
    // match; "dog" becomes "DOG", which begins "DOGS".
    std::string ComparisonForm(std::string_view text) override { return vb::UCase(vb::Trim(text)); }
    std::vector<std::string> currentTags;

private:
    FieldList& list_;
    CursorState& state_;
};

// Holds a small field list with a cursor over it. The tests read and set the cursor state
// directly, both to check what a call left behind and to set up situations that the cursor's own
// methods would not produce.
class RecordCursorTest : public ::testing::Test {
protected:
    RecordCursorTest() { list.Reset(); }

    // Builds a field in a new slot, links it at the end of the list and returns its slot index,
    // the number SetFldPointer takes. Slots are numbered from 0 in order of arrival, and a later
    // Unlink or LinkAfter changes the list order but not the index.
    int Add(const char* tag, std::initializer_list<Sub> subs, bool deleted = false) {
        const int i = list.NewSlot();
        FieldRecord& f = list[i];
        f.Tag = tag;
        f.Deleted = deleted;
        for (const Sub& s : subs) {
            // The slot is made before the reference to it is taken, and the reference is taken
            // anew for each subfield, so growth of the subfield array cannot leave it dangling.
            const int j = NewSubfieldSlot(f);
            SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(j)];
            sf.Code = s.code;
            sf.Text = s.text;
            // The form is filled in here because the cursor reads it as stored; a subfield without
            // it could not be found by text.
            sf.NormText = vb::UCase(s.text);
            sf.Deleted = s.deleted;
            LinkSubfieldAtEnd(f, j);
        }
        list.LinkAtEnd(i);
        return i;
    }

    // Starts at the top or bottom, from where the first move lands on the first or last live
    // field, and collects tags until a move fails. Deleted fields are skipped, and the cursor ends
    // with no field current.
    std::vector<std::string> WalkTags(bool backward = false) {
        std::vector<std::string> tags;
        if (backward) {
            for (c.FldMoveBottom(); c.FldMovePrev(true);) tags.push_back(c.CurrentField()->Tag);
        } else {
            for (c.FldMoveTop(); c.FldMoveNext(true);) tags.push_back(c.CurrentField()->Tag);
        }
        return tags;
    }

    // A dash stands for no current field, so a missing field fails a comparison instead of
    // dereferencing a null pointer.
    std::string CurrentTag() { return c.CurrentField() ? c.CurrentField()->Tag : std::string("-"); }
    std::string CurrentText() { return c.CurrentSubfield() ? c.CurrentSubfield()->Text : std::string("-"); }

    // The order of these four members matters: they are initialized as declared, hooks takes
    // references to list and state, and c takes references to all three.
    FieldList list;
    CursorState state;
    TestHooks hooks{list, state};
    RecordCursor c{list, state, hooks};
};

using Tags = std::vector<std::string>;

TEST_F(RecordCursorTest, EmptyRecordHasNoFieldAndSetsNoFlag) {
    EXPECT_FALSE(c.FldMoveFirst(false));
    // An empty list has no top to stand at, so the move fails and the flag stays off instead of
    // promising a field that is not there.
    EXPECT_FALSE(c.FldMoveTop());
    EXPECT_EQ(state.FldPointer, kNoIndex);
    EXPECT_FALSE(state.FieldAtTop);
    EXPECT_FALSE(c.FldMoveBottom());
    EXPECT_FALSE(state.FieldAtBottom);
    EXPECT_FALSE(c.FldFindFirst("245", ""));
}

TEST_F(RecordCursorTest, PlacingTheFieldCursor) {
    Add("100", {{"a", "One"}});
    const int deleted = Add("245", {{"a", "Two"}, {"b", "Sub"}}, true);
    // Cleared first so that the 0 checked below can only come from SetFldPointer, which also
    // accepts a deleted field.
    state.SfdPointer = kNoIndex;
    c.SetFldPointer(deleted);
    EXPECT_EQ(state.FldPointer, deleted);
    EXPECT_TRUE(state.FldWasFound);
    EXPECT_EQ(state.SfdPointer, 0);
    EXPECT_EQ(hooks.currentTags.back(), "245");
    // The list has two fields, in slots 0 and 1, so 2 is the first index past the end.
    for (const int bad : {2, -1, -7, 40000}) {
        c.SetFldPointer(bad);
        EXPECT_EQ(state.FldPointer, kNoIndex) << bad;
        EXPECT_FALSE(state.FldWasFound);
    }
    // The subfield cursor is left alone when no field becomes current.
    EXPECT_EQ(state.SfdPointer, 0);
}

TEST_F(RecordCursorTest, TopAndBottomWalksVisitLiveFieldsInListOrder) {
    Add("001", {{"9", "x"}});
    Add("100", {{"a", "A"}}, true);
    const int late = Add("050", {{"a", "QA"}});
    Add("245", {{"a", "T"}});
    Add("999", {{"a", "Z"}}, true);
    // Placed out of arrival order: list order is what the walk follows.
    list.Unlink(late);
    // Moves slot 2 behind slot 0, so the links run 0, 2, 1, 3, 4 and a walk by slot number would
    // give the wrong order.
    list.LinkAfter(late, 0);
    EXPECT_EQ(WalkTags(), (Tags{"001", "050", "245"}));
    EXPECT_EQ(state.FldPointer, kNoIndex);
    EXPECT_EQ(WalkTags(true), (Tags{"245", "050", "001"}));
    // Without skipping, deleted fields are visited too.
    std::vector<std::string> all;
    for (bool ok = c.FldMoveFirst(false); ok; ok = c.FldMoveNext(false)) all.push_back(CurrentTag());
    EXPECT_EQ(all, (Tags{"001", "050", "100", "245", "999"}));
}

TEST_F(RecordCursorTest, MovesClearEveryFlag) {
    Add("100", {{"a", "A"}});
    Add("245", {{"a", "T"}});
    c.FldMoveTop();
    // Set by hand, since FldMoveTop sets only the field flag; the next move must clear flags of
    // both kinds.
    state.SubfieldAtTop = true;
    // From the top the move lands on the first field, 100, and not on the second.
    EXPECT_TRUE(c.FldMoveNext(true));
    EXPECT_FALSE(state.FieldAtTop || state.SubfieldAtTop || state.FieldAtBottom || state.SubfieldAtBottom);
    EXPECT_EQ(CurrentTag(), "100");
    EXPECT_TRUE(c.FldMoveNext(true));
    EXPECT_FALSE(c.FldMoveNext(true));
    EXPECT_EQ(state.FldPointer, kNoIndex);
}

TEST_F(RecordCursorTest, NeighbourTagsIncludeDeletedFields) {
    const int a = Add("100", {{"a", "A"}});
    Add("245", {{"a", "T"}}, true);
    const int last = Add("500", {{"a", "N"}});
    c.SetFldPointer(a);
    // The neighbour is given although it is deleted, so this tag may differ from where
    // FldMoveNext(true) would land.
    EXPECT_EQ(c.FldNextTag(), "245");
    EXPECT_EQ(c.FldPrevTag(), "");
    c.SetFldPointer(last);
    EXPECT_EQ(c.FldNextTag(), "");
    c.SetFldPointer(kNoIndex);
    EXPECT_EQ(c.FldNextTag(), "");
}

TEST_F(RecordCursorTest, FindsByTagPatternAndUpperCaseIt) {
    Add("001", {{"9", "x"}});
    Add("100", {{"a", "A"}});
    Add("650", {{"a", "Cats"}});
    Add("651", {{"a", "Paris"}});
    Add("700", {{"a", "B"}});
    // The pattern is upper-cased before it is remembered, and X stands for any digit: "6xx"
    // matches 650 and 651 but not 700.
    EXPECT_TRUE(c.FldFindFirst("6xx", ""));
    EXPECT_EQ(CurrentTag(), "650");
    EXPECT_EQ(state.FieldTagList, "6XX");
    // Empty arguments mean the remembered pattern, so the search carries on with "6XX" from the
    // field after the current one.
    EXPECT_TRUE(c.FldFindNext("", ""));
    EXPECT_EQ(CurrentTag(), "651");
    EXPECT_FALSE(c.FldFindNext("", ""));
    EXPECT_EQ(state.FldPointer, kNoIndex);
    // After a search ran off the list, FldFindNext answers False and stays put.
    EXPECT_FALSE(c.FldFindNext("", ""));
    EXPECT_EQ(state.FldPointer, kNoIndex);

    // Runs of blanks between patterns shrink to one, and a short pattern matches by its beginning:
    // "7" finds 700. Searching from the end reaches 700 before 100, whatever the order of the
    // patterns.
    EXPECT_TRUE(c.FldFindLast("1XX   7", ""));
    EXPECT_EQ(CurrentTag(), "700");
    EXPECT_EQ(state.FieldTagList, "1XX 7");
    EXPECT_TRUE(c.FldFindPrev("", ""));
    EXPECT_EQ(CurrentTag(), "100");
}

TEST_F(RecordCursorTest, FindNextAfterTopTestsTheFirstField) {
    Add("001", {{"9", "x"}});
    Add("245", {{"a", "T"}});
    c.FldMoveTop();
    // At the top the first field has not been visited yet, so the search tests it instead of
    // stepping past it; the bottom works the same way for FldFindPrev.
    EXPECT_TRUE(c.FldFindNext("001", ""));
    EXPECT_EQ(CurrentTag(), "001");
    c.FldMoveBottom();
    EXPECT_TRUE(c.FldFindPrev("245", ""));
    EXPECT_EQ(CurrentTag(), "245");
}

TEST_F(RecordCursorTest, FindPrevAfterBottomAppliesTheTextToTheLastField) {
    Add("650", {{"a", "Dogs"}});
    Add("650", {{"a", "Cats"}});
    c.FldMoveBottom();
    // The last field is "Cats", whose tag matches but whose text does not. Testing only its tag
    // would stop there; the search must go on back to "Dogs".
    EXPECT_TRUE(c.FldFindPrev("650", "dog"));
    EXPECT_EQ(CurrentText(), "Dogs");
}

TEST_F(RecordCursorTest, EachFindRemembersTheTextInItsOwnWay) {
    Add("650", {{"a", "Cats"}});
    Add("650", {{"a", "Dogs"}});
    Add("650", {{"a", "Cats and dogs"}});
    EXPECT_TRUE(c.FldFindFirst("650", "cats"));
    EXPECT_EQ(state.FieldSearchText, "CATS");
    // The remembered "CATS" passes over "Dogs" and stops at the third field, whose form begins
    // with it.
    EXPECT_TRUE(c.FldFindNext("", ""));  // the remembered text still applies
    EXPECT_EQ(CurrentText(), "Cats and dogs");

    EXPECT_TRUE(c.FldFindFirst("650", ""));  // forgets the text
    EXPECT_EQ(state.FieldSearchText, "");
    EXPECT_TRUE(c.FldFindNext("", ""));
    EXPECT_EQ(CurrentText(), "Dogs");

    EXPECT_TRUE(c.FldFindFirst("650", "dogs"));
    // With an empty text FldFindLast stops on the tag alone, at "Cats and dogs", but leaves "DOGS"
    // remembered, unlike FldFindFirst, which forgets it.
    EXPECT_TRUE(c.FldFindLast("650", ""));  // keeps the text without applying it
    EXPECT_EQ(state.FieldSearchText, "DOGS");
    EXPECT_EQ(CurrentText(), "Cats and dogs");
    // The form "CATS AND DOGS" holds the word but does not begin with it; only the second field
    // does.
    EXPECT_TRUE(c.FldFindPrev("", ""));  // applies it again
    EXPECT_EQ(CurrentText(), "Dogs");
}

TEST_F(RecordCursorTest, FindNextWithoutAnyPatternDoesNotMove) {
    const int f = Add("245", {{"a", "T"}});
    c.SetFldPointer(f);
    // Nothing was searched before, so there is no pattern to fall back on. FldFindNext then leaves
    // the cursor in place, while FldFindFirst, with just as little to look for, leaves no field
    // current.
    EXPECT_FALSE(c.FldFindNext("", ""));
    EXPECT_EQ(state.FldPointer, f);
    EXPECT_FALSE(c.FldFindFirst("", ""));
    EXPECT_EQ(state.FldPointer, kNoIndex);
}

TEST_F(RecordCursorTest, FieldTestsLeaveTheCursorWhereItWas) {
    Add("100", {{"a", "A"}});
    const int title = Add("245", {{"a", "T"}, {"b", "S"}});
    Add("650", {{"a", "C"}});
    c.SetFldPointer(title);
    c.SetSfdPointer(1);
    EXPECT_TRUE(c.FldFindFirst("245", ""));  // remembered pattern "245"
    // The search put the subfield cursor on 0, so it is moved to 1 again; otherwise the 0 expected
    // after the test would prove nothing.
    c.SetSfdPointer(1);
    EXPECT_FALSE(c.FldTestFirst("999"));
    EXPECT_EQ(state.FldPointer, title);
    EXPECT_EQ(state.SfdPointer, 0);  // back on the field's first subfield
    EXPECT_EQ(state.FieldTagList, "245");
    EXPECT_TRUE(state.FldWasFound);
    // Each test starts from the restored 245, so 650 lies ahead and 100 behind whatever the
    // earlier tests found.
    EXPECT_TRUE(c.FldTestNext("650"));
    EXPECT_TRUE(c.FldTestPrev("100"));
    EXPECT_FALSE(c.FldTestPrev("650"));
    EXPECT_TRUE(c.FldTestLast("1XX"));
    EXPECT_EQ(state.FldPointer, title);
    EXPECT_EQ(state.FieldTagList, "245");
}

TEST_F(RecordCursorTest, FieldTestWithoutCurrentFieldRestoresNone) {
    Add("100", {{"a", "A"}});
    EXPECT_TRUE(c.FldTestFirst("100"));
    EXPECT_EQ(state.FldPointer, kNoIndex);
    EXPECT_FALSE(state.FldWasFound);
    // A test whose search cannot run reports nothing found.
    state.FldWasFound = true;
    // No pattern is given and none is remembered, so the search cannot start. The found mark left
    // over from before must not be taken for its answer.
    state.FieldTagList.clear();
    EXPECT_FALSE(c.FldTestNext(""));
}

TEST_F(RecordCursorTest, SearchMakesOnlyFieldsWithAMatchingTagCurrent) {
    Add("001", {{"9", "x"}});
    Add("100", {{"a", "A"}});
    Add("650", {{"a", "Dogs"}}, true);
    Add("650", {{"a", "Dogs"}});
    Add("651", {{"a", "Paris"}});
    Add("650", {{"a", "Cats"}});
    Add("700", {{"a", "B"}});
    hooks.currentTags.clear();
    // The deleted 650 and the 651 are passed without being reported as current, and the search
    // stops at "Cats" before reaching 700.
    EXPECT_TRUE(c.FldFindFirst("650", "cat"));
    EXPECT_EQ(CurrentText(), "Cats");
    // The first field, where every search starts, then only the live 650s.
    EXPECT_EQ(hooks.currentTags, (Tags{"001", "650", "650"}));
    hooks.currentTags.clear();
    // Only the 700 lies ahead and its tag does not match, so the search ends with no field current
    // and nothing logged.
    EXPECT_FALSE(c.FldFindNext("", ""));
    EXPECT_EQ(state.FldPointer, kNoIndex);
    EXPECT_FALSE(state.FldWasFound);
    EXPECT_EQ(hooks.currentTags, Tags{});
}

TEST_F(RecordCursorTest, SearchOnACycleOfLiveFieldsEnds) {
    const int a = Add("100", {{"a", "A"}});
    const int b = Add("245", {{"a", "T"}});
    // Joins the end to the start in both directions, so neither walk meets an end link; the
    // searches must limit their steps themselves or they would never return.
    list[b].NextField = a;
    list[a].PrevField = b;
    EXPECT_FALSE(c.FldFindFirst("650", ""));
    EXPECT_EQ(state.FldPointer, kNoIndex);
    c.FldMoveBottom();
    EXPECT_FALSE(c.FldFindPrev("650", ""));
    EXPECT_EQ(state.FldPointer, kNoIndex);
}

TEST_F(RecordCursorTest, DamagedListEndsTheWalk) {
    const int a = Add("100", {{"a", "A"}}, true);
    const int b = Add("245", {{"a", "T"}}, true);
    // Here no field is live, so the loop that skips deleted fields must also come to an end by
    // itself.
    list[b].NextField = a;  // a cycle of deleted fields
    list[a].PrevField = b;
    EXPECT_FALSE(c.FldMoveFirst(true));
    EXPECT_EQ(state.FldPointer, kNoIndex);
    // The list has two slots, so following link 77 would read outside it; the move has to answer
    // false instead.
    list[a].NextField = 77;  // a link outside the array
    c.SetFldPointer(a);
    EXPECT_FALSE(c.FldMoveNext(false));
}

// What a walk over the live fields saw and where it left the cursor.
struct WalkSeen {
    std::vector<std::string> worked;  // tags of the fields worked on, current at the time
    // A copy of the whole state, though the comparison below takes in only the pointers, the
    // field's found mark and the four place flags, not the remembered search patterns.
    CursorState end;
    std::string lastCurrent;  // the tag whose subfield-order rule the record holds at the end
    bool operator==(const WalkSeen& o) const {
        return worked == o.worked && end.FldPointer == o.end.FldPointer && end.SfdPointer == o.end.SfdPointer &&
               end.FldWasFound == o.end.FldWasFound && end.FieldAtTop == o.end.FieldAtTop &&
               end.FieldAtBottom == o.end.FieldAtBottom && end.SubfieldAtTop == o.end.SubfieldAtTop &&
               end.SubfieldAtBottom == o.end.SubfieldAtBottom && lastCurrent == o.lastCurrent;
    }
};

// FldPassNext walks without making fields current, and the caller calls FldMakeCurrent on those it
// works on. For each layout the same work is done over FldMoveNext and over FldPassNext, and both
// must visit the same fields and leave the same cursor state and the same field last made current.
TEST_F(RecordCursorTest, APassEndsAsAWalkEndsMakingCurrentOnlyTheFieldsWorkedOn) {
    struct Layout {
        const char* name;
        std::vector<std::pair<const char*, bool>> fields;  // tag, deleted
        // The default -1 switches the jump off, because the index of a field being worked on is
        // never negative.
        int jumpFrom = -1, jumpTo = -1;  // work on the field at jumpFrom moves the cursor to jumpTo
    };
    const Layout layouts[] = {
        {"live fields only", {{"001", false}, {"245", false}, {"300", false}, {"650", false}}},
        {"a worked field last", {{"001", false}, {"300", false}, {"245", false}}},
        {"deleted fields at the end", {{"001", false}, {"245", false}, {"500", true}, {"999", true}}},
        {"deleted fields first and between",
         {{"010", true}, {"001", false}, {"100", true}, {"245", false}, {"260", true}, {"300", false}}},
        {"one field", {{"245", false}}},
        {"every field deleted", {{"100", true}, {"245", true}}},
        {"no field", {}},
        {"work moves the cursor on", {{"001", false}, {"245", false}, {"300", false}, {"650", false}}, 1, 2},
        {"work leaves no field current", {{"245", false}, {"300", false}, {"650", false}}, 0, kNoIndex},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // Rebuilds the list and the state for each run, so the second starts from what the first
        // started from. The objects are reset in place because hooks and c hold references to
        // them.
        const auto run = [&](bool pass) {
            list.Reset();
            state = CursorState{};
            for (const auto& [tag, deleted] : layout.fields) Add(tag, {{"a", tag}}, deleted);
            hooks.currentTags.clear();
            WalkSeen seen;
            std::size_t made = 0;
            c.FldMoveTop();
            // Counts the log after the move to the top, so that any entry added by that move is
            // not blamed on the pass.
            made = hooks.currentTags.size();
            while (pass ? c.FldPassNext() : c.FldMoveNext(true)) {
                const std::string tag = list[state.FldPointer].Tag;
                // Only 245 and 650 get work. The others are passed by, yet they still matter at
                // the end: when 300 is the last live field, the plain walk made it current last,
                // and the pass must match that.
                if (tag != "245" && tag != "650") continue;
                if (pass) {
                    // The log must not have grown since the last work, which shows that reaching
                    // this field, and passing any before it, reported none as current.
                    EXPECT_EQ(hooks.currentTags.size(), made) << "a field passed became current";
                    c.FldMakeCurrent();
                }
                EXPECT_EQ(hooks.currentTags.back(), tag);
                seen.worked.push_back(tag);
                // Work may move the cursor itself: in the layout jumping from 1 to 2, the walk
                // goes on from 300, so the next field worked on is 650.
                if (state.FldPointer == layout.jumpFrom) c.SetFldPointer(layout.jumpTo);
                // Counted again after the work, since FldMakeCurrent and the jump may both have
                // added to the log.
                made = hooks.currentTags.size();
            }
            seen.end = state;
            seen.lastCurrent = hooks.currentTags.empty() ? "" : hooks.currentTags.back();
            return seen;
        };
        // The plain walk runs first and sets the standard the pass is held to.
        const WalkSeen walked = run(false);
        EXPECT_TRUE(run(true) == walked);
    }
}

// ===== subfields

TEST_F(RecordCursorTest, FieldWithoutSubfieldsHasNoSubfieldCursor) {
    c.SetFldPointer(Add("245", {}));
    // Both ways of moving must fail, since there is no subfield to land on whether or not deleted
    // ones are skipped.
    for (const bool skip : {false, true}) {
        EXPECT_FALSE(c.SfdMoveFirst(skip));
        EXPECT_FALSE(c.SfdMoveLast(skip));
    }
    EXPECT_FALSE(c.SfdMoveTop());
    EXPECT_FALSE(c.SfdMoveBottom());
    EXPECT_EQ(state.SfdPointer, kNoIndex);
}

TEST_F(RecordCursorTest, AllSubfieldsDeleted) {
    c.SetFldPointer(Add("245", {{"a", "x", true}, {"b", "y", true}}));
    EXPECT_FALSE(c.SfdMoveFirst(true));
    // Deleted subfields can still be reached when they are not skipped, so the failure above comes
    // from skipping and not from an empty field.
    EXPECT_TRUE(c.SfdMoveFirst(false));
    EXPECT_EQ(CurrentText(), "x");
    EXPECT_FALSE(c.SfdMoveLast(true));
}

TEST_F(RecordCursorTest, TopThenNextLandsOnFirstLiveSubfield) {
    c.SetFldPointer(Add("245", {{"a", "x", true}, {"b", "y"}, {"c", "z", true}, {"d", "w"}}));
    EXPECT_TRUE(c.SfdMoveTop());
    EXPECT_TRUE(state.SubfieldAtTop);
    // The top rests on the first live subfield, index 1, not on the deleted one at 0; the flag
    // tells this apart from having moved there.
    EXPECT_EQ(state.SfdPointer, 1);
    // Leaving the top clears the flag and stays on index 1, so "y" is not missed.
    EXPECT_TRUE(c.SfdMoveNext(true));
    EXPECT_EQ(CurrentText(), "y");
    EXPECT_TRUE(c.SfdMoveNext(true));
    EXPECT_EQ(CurrentText(), "w");
    EXPECT_FALSE(c.SfdMoveNext(true));
    EXPECT_EQ(state.SfdPointer, kNoIndex);
    EXPECT_TRUE(c.SfdMoveBottom());
    EXPECT_TRUE(c.SfdMovePrev(true));
    EXPECT_EQ(CurrentText(), "w");
    // From "w" at index 3 the move goes one link back to the deleted "z" at 2; skipping would have
    // gone on to "y".
    EXPECT_TRUE(c.SfdMovePrev(false));
    EXPECT_EQ(CurrentText(), "z");
}

TEST_F(RecordCursorTest, FirstStoredFieldIsWalkedLikeAnyOther) {
    const int f = Add("100", {{"a", "One"}, {"a", "Two"}});
    // Index 0 is a real field, so a test for no current field has to compare with kNoIndex and not
    // with zero.
    EXPECT_EQ(f, 0);
    c.SetFldPointer(f);
    EXPECT_TRUE(c.SfdFindFirst("a", ""));
    EXPECT_TRUE(c.SfdFindNext("", ""));
    EXPECT_EQ(CurrentText(), "Two");
}

TEST_F(RecordCursorTest, TopThenFindNextVisitsEveryMatch) {
    c.SetFldPointer(Add("245", {{"a", "One"}, {"b", "Sub"}, {"a", "Two"}}));
    c.SfdMoveTop();
    // From the top the first subfield itself is tested, so a loop over FindNext needs no separate
    // FindFirst.
    EXPECT_TRUE(c.SfdFindNext("a", ""));
    EXPECT_EQ(CurrentText(), "One");
    EXPECT_TRUE(c.SfdFindNext("a", ""));
    EXPECT_EQ(CurrentText(), "Two");
    EXPECT_FALSE(c.SfdFindNext("a", ""));
    EXPECT_EQ(state.SfdPointer, kNoIndex);
    EXPECT_FALSE(c.SfdFindNext("a", ""));  // without a current subfield: nothing
    c.SfdMoveBottom();
    // Unlike FldFindPrev, which tests the last field from the bottom, this search begins one step
    // before the last subfield and so passes over "Two".
    EXPECT_TRUE(c.SfdFindPrev("a", ""));  // starts before the last live subfield
    EXPECT_EQ(CurrentText(), "One");
    // Each character of the list is a code of its own: "ab" accepts $a or $b, and the last such
    // subfield is the second $a.
    EXPECT_TRUE(c.SfdFindLast("ab", ""));
    EXPECT_EQ(CurrentText(), "Two");
}

TEST_F(RecordCursorTest, SubfieldFindUsesCodeListAndComparisonPrefix) {
    c.SetFldPointer(Add("700", {{"a", "Smit"}, {"b", "Smith John"}}));
    // The subfield's form must begin with the search text, not the other way round: "SMITH JOHN"
    // begins with "SMITH", but "SMIT" is too short to match.
    EXPECT_TRUE(c.SfdFindFirst("abc", "Smith"));
    EXPECT_EQ(CurrentText(), "Smith John");
    EXPECT_FALSE(c.SfdFindFirst("a", "Smith"));
    EXPECT_EQ(state.SfdPointer, kNoIndex);
    EXPECT_FALSE(state.SfdWasFound);
}

TEST_F(RecordCursorTest, RememberedCodeListNeedsAFoundField) {
    const int f = Add("245", {{"a", "One"}, {"b", "Two"}});
    c.SetFldPointer(f);
    EXPECT_TRUE(c.SfdFindFirst("b", ""));
    EXPECT_FALSE(c.FldFindFirst("999", ""));
    // Writing the pointer directly skips SetFldPointer, so FldWasFound stays false from the failed
    // search although a field is now current.
    state.FldPointer = f;  // as a caller that kept its own index would
    c.SetSfdPointer(0);
    // An empty code list would fall back on the remembered "b", but only after a found field. The
    // refusal leaves both the cursor and the remembered list alone.
    EXPECT_FALSE(c.SfdFindFirst("", ""));
    EXPECT_EQ(state.SfdPointer, 0);
    EXPECT_EQ(state.SubfieldCodeList, "b");
}

TEST_F(RecordCursorTest, ControlFieldDataIsSubfieldNine) {
    c.SetFldPointer(Add("001", {{"9", "12345"}}));
    // The test data stores the control field under code 9, and the subfield search treats that
    // code like any other.
    EXPECT_TRUE(c.SfdFindFirst("9", ""));
    EXPECT_FALSE(c.SfdFindFirst("a", ""));
}

TEST_F(RecordCursorTest, AssigningTheSubfieldCursor) {
    c.SetFldPointer(Add("245", {{"a", "One"}, {"b", "Two", true}}));
    // A deleted subfield can be made current by index; only an index outside the field's two
    // subfields, such as 2 below, is turned down.
    c.SetSfdPointer(1);
    EXPECT_EQ(state.SfdPointer, 1);
    EXPECT_TRUE(state.SfdWasFound);
    c.SetSfdPointer(2);
    EXPECT_EQ(state.SfdPointer, kNoIndex);
    EXPECT_FALSE(state.SfdWasFound);
    c.SetFldPointer(kNoIndex);
    // Index 0 is valid only within a current field; without one, the assignment leaves no subfield
    // current.
    c.SetSfdPointer(0);
    EXPECT_EQ(state.SfdPointer, kNoIndex);
}

TEST_F(RecordCursorTest, SubfieldTestsLeaveTheCursorWhereItWas) {
    c.SetFldPointer(Add("650", {{"a", "One"}, {"z", "Two"}, {"x", "Three"}}));
    // Leaves "x" as the remembered code list, so the last check can tell that none of the tests
    // replaced it with its own.
    EXPECT_TRUE(c.SfdFindFirst("x", ""));
    c.SetSfdPointer(0);
    // From index 0, $z lies ahead and nothing lies behind, so the next test finds it and the
    // previous one does not; SfdTestFirst looks from the start wherever the cursor is.
    EXPECT_TRUE(c.SfdTestNext("z"));
    EXPECT_FALSE(c.SfdTestPrev("z"));
    EXPECT_TRUE(c.SfdTestFirst("z"));
    EXPECT_FALSE(c.SfdTestFirst("q"));
    EXPECT_EQ(state.SfdPointer, 0);
    EXPECT_TRUE(state.SfdWasFound);
    EXPECT_EQ(state.SubfieldCodeList, "x");
}

}  // namespace
}  // namespace quillmark
