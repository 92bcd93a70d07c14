// Building records with FldAdd and SfdAdd, and rewriting the current field.
#include <gtest/gtest.h>

#include <functional>

#include "RecordTestSupport.h"
#include "marc/RecordCursorHooks.h"

namespace quillmark {
namespace {

using testing_support::Fields;
using testing_support::Marc;
using testing_support::Shown;
using Lines = std::vector<std::string>;

// What counts is the tag inside $6: "880-01" in a 245 is an ordinary link and leaves the tag
// alone, while "245-01" names the field's own tag and turns it into an 880.
TEST(RecordFieldAddTest, FieldLinkedToItsOwnTagBecomes880) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "10", Marc("$6880-01$aTitle"));
    EXPECT_EQ(r.FldTag(), "245");
    r.FldAdd("245", "10", Marc("$6245-01$aTitle"));
    EXPECT_EQ(r.FldTag(), "880");
}

TEST(RecordFieldAddTest, TagsThatAreNotThreeDigitsAddNothing) {
    Utf8MarcRecordClass r;
    // This field is there so that a refused tag can be seen to leave the cursor where it was, as
    // well as adding nothing.
    r.FldAdd("100", "1 ", Marc("$aName"));
    for (const char* bad : {"24", "2450", "24a", "", "abc"}) {
        r.FldAdd(bad, "  ", Marc("$aX"));
        EXPECT_EQ(r.FldTag(), "100") << bad;
    }
    EXPECT_EQ(Fields(r).size(), 1u);
}

TEST(RecordFieldAddTest, SecondOO8ChangesTheFirst) {
    Utf8MarcRecordClass r;
    r.FldAdd("008", "", "123");
    // A short 008 is filled with blanks to 40 characters, here 3 given and 37 added.
    EXPECT_EQ(r.FldText(), "123" + std::string(37, ' '));
    r.FldAdd("245", "10", Marc("$aT"));
    r.FldAdd("008", "", "ab");
    EXPECT_EQ(r.FldTag(), "245");  // the cursor does not move
    // The second text is laid over the first from position 0, so "ab" over "123" leaves the 3 in
    // place; the rest is not blanked.
    EXPECT_EQ(r.Get008Value(0, 4), "ab3 ");
    EXPECT_EQ(Fields(r).size(), 2u);
}

TEST(RecordFieldAddTest, HoldingsOO8IsThirtyTwoLong) {
    Utf8MarcRecordClass r;
    // The leader has to be set before the 008 is added, because the x at position 6 marks a
    // holdings record and so decides the length: 3 characters and 29 blanks. The subfield mark and
    // code in front of the data are dropped.
    r.Leader("00000nx   2200000n  4500");
    r.FldAdd("008", "", Marc("$9123"));
    EXPECT_EQ(r.FldText(), "123" + std::string(29, ' '));
}

TEST(RecordFieldAddTest, DeletedOO8NoLongerCatchesTheNextOne) {
    Utf8MarcRecordClass r;
    r.FldAdd("008", "", "old");
    r.FldDelete();
    // The deleted 008 must not count as the one to change, or "new" would be written into a field
    // that is no longer part of the record.
    r.FldAdd("008", "", "new");
    EXPECT_EQ(r.FldTag(), "008");
    EXPECT_FALSE(r.FldDeleted());
    EXPECT_EQ(r.Get008Value(0, 3), "new");
    EXPECT_EQ(Fields(r), (Lines{"008  new" + std::string(37, ' ')}));
}

TEST(RecordFieldAddTest, IndicatorsAndTextArePrepared) {
    Utf8MarcRecordClass r;
    r.FldAdd("500", "", "Note");
    EXPECT_EQ(r.FldInd(), "  ");
    EXPECT_EQ(Shown(r.FldText()), "$aNote");
    r.FldAdd("600", "1", Marc("$aX"));
    EXPECT_EQ(r.FldInd(), "1 ");
    r.FldAdd("650", "a#", Marc("$aX"));  // invalid indicators are forced to blanks
    EXPECT_EQ(r.FldInd(), "  ");
    // A control field drops both the indicators given and a leading subfield code, keeping the
    // bare data.
    r.FldAdd("001", "12", Marc("$9ocm123"));
    EXPECT_EQ(r.FldInd(), "");
    EXPECT_TRUE(r.FldIsControl());
    EXPECT_EQ(r.FldText(), "ocm123");
}

// A data field keeps the first two indicators given, blanks for those missing;
// with invalid values forced, any but a blank or a digit becomes a blank.
TEST(RecordFieldAddTest, IndicatorsKeptPaddedAndForced) {
    // Each position is judged by itself and nothing moves up to fill a gap: "1a2" is cut to "1a"
    // and then becomes "1 ", not "12".
    struct Case {
        const char* given;
        bool force;
        const char* stored;
    } const cases[] = {
        {"", true, "  "},   {"1", true, "1 "},  {"a#", true, "  "}, {"1a2", true, "1 "}, {" 9", true, " 9"},
        {"9x", true, "9 "}, {"", false, "  "},  {"x", false, "x "}, {"a#", false, "a#"}, {"123", false, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.given + "] " + (c.force ? "forced" : "kept"));
        Utf8MarcRecordClass r;
        r.ForceInvalidIndicatorValues(c.force);
        r.FldAdd("500", c.given, Marc("$aNote"));
        EXPECT_EQ(r.FldInd(), c.stored);
    }
}

TEST(RecordFieldAddTest, SplittingFieldText) {
    Utf8MarcRecordClass r;
    // Empty subfields are kept wherever they stand, so that a field written and
    // loaded again keeps the same subfields.
    r.FldAdd("245", "10", Marc("$aOne$b"));
    EXPECT_EQ(Shown(r.FldText()), "$aOne$b");
    r.FldAdd("245", "10", Marc("$a$bTwo$c$dFour"));
    EXPECT_EQ(Shown(r.FldText()), "$a$bTwo$c$dFour");
    r.FldAdd("500", "  ", Marc("$a"));
    EXPECT_EQ(Shown(r.FldText()), "$a");
    r.FldAdd("500", "  ", Marc("$aOne\x1F"));  // a delimiter with neither code nor data
    EXPECT_EQ(Shown(r.FldText()), "$aOne");
    // Blanks at the ends of a subfield are trimmed, except in the 010 below, where they are kept
    // as part of the number.
    r.FldAdd("245", "10", Marc("$a One $b Two "));
    EXPECT_EQ(Shown(r.FldText()), "$aOne$bTwo");
    r.FldAdd("010", "  ", Marc("$a One $b Two "));
    EXPECT_EQ(Shown(r.FldText()), "$a One $b Two ");
    // Text ahead of the first delimiter becomes a $a of its own. Here it is one blank, which is
    // trimmed away, and the empty subfield is kept, hence two $a.
    r.FldAdd("500", "  ", Marc(" $aOne"));
    EXPECT_EQ(Shown(r.FldText()), "$a$aOne");
}

TEST(RecordFieldAddTest, NewFieldIsCurrentWithItsLastSubfield) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "10", Marc("$aOne$bTwo"));
    EXPECT_EQ(r.SfdText(), "Two");
    r.FldAdd("246", "  ", "");
    EXPECT_EQ(r.FldTag(), "246");
    // Empty text gives a field without subfields, and the subfield pointer then stands at -1.
    EXPECT_EQ(r.SfdPointer(), -1);
}

// A code that is empty, blank or longer than one character is replaced by 9, so the text is kept
// instead of refused. SfdChange differs: it ignores such a call.
TEST(RecordFieldAddTest, UnusableSubfieldCodesBecomeNine) {
    Utf8MarcRecordClass r;
    r.FldAdd("500", "  ", Marc("$aNote"));
    r.SfdAdd("", "x");
    r.SfdAdd(" ", "y");
    r.SfdAdd("ab", "z");
    EXPECT_EQ(Shown(r.FldText()), "$aNote$9x$9y$9z");
}

// SfdAdd drops an empty subfield once the field has one, unlike the splitting in FldAdd, which
// keeps empty subfields at any position.
TEST(RecordFieldAddTest, FirstSubfieldIsStoredEvenWhenEmptyLaterOnesAreNot) {
    Utf8MarcRecordClass r;
    r.FldAdd("500", "  ", "");
    r.SfdAdd("a", "");
    r.SfdAdd("b", "");
    EXPECT_EQ(Shown(r.FldText()), "$a");
}

TEST(RecordFieldAddTest, ControlFieldDataIsReplaced) {
    Utf8MarcRecordClass r;
    r.FldAdd("001", "", "one");
    // The code has no meaning in a control field, and the new data takes the place of the old
    // instead of following it. The comparison form read below must follow the new data too.
    r.SfdAdd("a", "two");
    EXPECT_EQ(r.FldText(), "two");
    r.SfdMoveFirst(true);
    EXPECT_EQ(r.SfdNorm(), "TWO");
}

TEST(RecordFieldAddTest, LeadingSubfieldSixGoesFirst) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "10", Marc("$aTitle$bSub"));
    const int at = r.FldPointer();
    // The cursor is on $b, the last subfield added, yet $6 goes to the front of the field. The
    // field itself must keep its place in the record.
    r.SfdAdd("6", "880-01");
    EXPECT_EQ(Shown(r.FldText()), "$6880-01$aTitle$bSub");
    EXPECT_EQ(r.FldPointer(), at);
}

TEST(RecordFieldAddTest, NacoFormOfSubfieldAIsTheSameOnEveryRoad) {
    Utf8MarcRecordClass r;
    r.FldAdd("100", "1 ", Marc("$aSmith, John"));  // first subfield
    r.SfdMoveFirst(true);
    const std::string first = r.SfdNormNaco();
    EXPECT_EQ(first, "SMITH, JOHN");
    // Starting with $b means the $a under test comes in through an insertion and not as the
    // field's first stored subfield. Both insertions leave the new subfield current, so the form
    // can be read at once.
    r.FldAdd("700", "1 ", Marc("$bx"));
    r.SfdMoveFirst(true);
    r.SfdInsertAfter("a", "Smith, John");
    EXPECT_EQ(r.SfdNormNaco(), first);
    r.SfdMoveFirst(true);
    r.SfdInsertBefore("a", "Smith, John");
    EXPECT_EQ(r.SfdNormNaco(), first);

    // Without an inner comma the form must agree as well, and a comma at the very end counts for
    // nothing: "Smith," gives the same form as "Smith".
    r.FldAdd("110", "2 ", Marc("$aSmith"));
    r.SfdMoveFirst(true);
    const std::string plain = r.SfdNormNaco();
    r.SfdInsertBefore("a", "Smith");
    EXPECT_EQ(r.SfdNormNaco(), plain);
    r.SfdInsertAfter("a", "Smith,");  // comma last: the plain form
    EXPECT_EQ(r.SfdNormNaco(), plain);

    // A text whose subfield-level NACO form differs from its plain form.
    r.FldAdd("110", "2 ", Marc("$aA@B"));
    r.SfdMoveFirst(true);
    const std::string byFirst = r.SfdNormNaco();
    r.SfdInsertBefore("a", "A@B");
    EXPECT_EQ(r.SfdNormNaco(), byFirst);
    r.SfdInsertAfter("a", "A@B");
    EXPECT_EQ(r.SfdNormNaco(), byFirst);
}

TEST(RecordFieldAddTest, BothFormsAreTheSameWhicheverIsReadFirst) {
    // The NACO form is made only when it is first read, before or after the
    // comparison form: either way both come from the subfield as it was stored.
    struct Case {
        const char* name;
        std::function<void(Utf8MarcRecordClass&)> build;  // leaves the subfield current
        const char* naco;                                 // nullptr: not pinned
    };
    const Case cases[] = {
        {"first $a without its nonfiling part",
         [](Utf8MarcRecordClass& r) {
             // The second indicator, 4, skips "The " in both forms; the comma that remains is kept
             // in the NACO form.
             r.FldAdd("245", "14", Marc("$aThe cat, a dog$bsits"));
             r.SfdMoveFirst(true);
         },
         "CAT, A DOG"},
        {"first $a that is all nonfiling part",
         [](Utf8MarcRecordClass& r) {
             // The text is stored trimmed as "The", three characters, while the indicator counts
             // four, so the skip runs past the end. Only the agreement of the two orders is
             // checked here.
             r.FldAdd("245", "14", Marc("$aThe $bsits"));
             r.SfdMoveFirst(true);
         },
         nullptr},
        {"first subfield of another code",
         [](Utf8MarcRecordClass& r) {
             r.FldAdd("100", "1 ", Marc("$dd. 1900-$aSmith"));
             r.SfdMoveFirst(true);
         },
         nullptr},
        {"$a inserted after",
         [](Utf8MarcRecordClass& r) {
             r.FldAdd("700", "1 ", Marc("$bx"));
             r.SfdMoveFirst(true);
             r.SfdInsertAfter("a", " Smith, John ");
         },
         "SMITH, JOHN"},
        {"$d inserted before",
         [](Utf8MarcRecordClass& r) {
             r.FldAdd("100", "1 ", Marc("$aSmith, John"));
             r.SfdMoveFirst(true);
             r.SfdInsertBefore("d", "1900-");
         },
         nullptr},
        {"control field data",
         [](Utf8MarcRecordClass& r) {
             r.FldAdd("001", "", "ocm-123, x");
             r.SfdMoveFirst(true);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two records are needed because a form is kept once it has been read: each record has a
        // different form read first, after the same build.
        Utf8MarcRecordClass normFirst, nacoFirst;
        c.build(normFirst);
        c.build(nacoFirst);
        // These first readings are made before the scheme is changed below, and serve as the
        // expected values for the other record.
        const std::string norm = normFirst.SfdNorm();
        const std::string naco = nacoFirst.SfdNormNaco();
        // The record's own scheme of the moment does not reach a form made later.
        normFirst.NormalizationScheme("P");
        nacoFirst.NormalizationScheme("P");
        // Each record now makes its second form, after the first one and under the changed scheme;
        // it must equal what the other record gave at once.
        EXPECT_EQ(normFirst.SfdNormNaco(), naco);
        EXPECT_EQ(nacoFirst.SfdNorm(), norm);
        if (c.naco != nullptr) {
            EXPECT_EQ(naco, c.naco);
        }
    }
}

TEST(RecordFieldAddTest, FirstSubfieldAFilesWithoutItsNonfilingCharacters) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "14", Marc("$aThe cat$bsits"));
    // The skip of four characters affects only the derived form: the stored text keeps "The cat"
    // and the indicators stay as given.
    r.SfdMoveFirst(true);
    EXPECT_EQ(r.SfdText(), "The cat");
    EXPECT_EQ(r.SfdNorm(), "CAT");
    EXPECT_EQ(r.FldInd(), "14");
}

TEST(RecordFieldAddTest, CachedFormsLeaveTheRecordsSchemeAsItWas) {
    Utf8MarcRecordClass r;
    // Two different schemes are tried, here and below, so that a fixed scheme left behind by the
    // adding or inserting could not pass both checks.
    r.NormalizationScheme("P");
    r.FldAdd("100", "1 ", Marc("$aSmith, John$dX"));
    r.SfdInsertBefore("a", "Jones");
    EXPECT_EQ(r.NormalizationScheme(), "P");
    r.NormalizationScheme("V");
    r.FldAdd("100", "1 ", Marc("$aSmith, John"));
    EXPECT_EQ(r.NormalizationScheme(), "V");
}

TEST(RecordFieldAddTest, ReplaceRewritesInPlace) {
    Utf8MarcRecordClass r;
    r.FldAdd("100", "1 ", Marc("$aOne"));
    r.FldAdd("245", "10", Marc("$aTwo$bThree"));
    const int at = r.FldPointer();
    // The pointer is kept by position, not by code or text: 1 stands on "Three" now and on "Text"
    // after the rewrite. When the new text has a single subfield, position 1 no longer exists and
    // the pointer becomes -1.
    r.SfdPointer(1);
    RecordCursorHooks::ReplaceCurrentField(r, "245", "00", Marc("$aNew$bText$cMore"));
    EXPECT_EQ(r.FldPointer(), at);
    EXPECT_EQ(r.SfdPointer(), 1);
    EXPECT_TRUE(r.FldChanged());
    EXPECT_EQ(Fields(r), (Lines{"100 1  $aOne", "245 00 $aNew$bText$cMore"}));
    r.SfdPointer(1);
    RecordCursorHooks::ReplaceCurrentField(r, "245", "00", Marc("$aShort"));
    EXPECT_EQ(r.SfdPointer(), -1);  // subfield 1 is gone
}

TEST(RecordFieldAddTest, ReplaceRefusesBeforeItDeletes) {
    Utf8MarcRecordClass r;
    r.FldAdd("008", "", "data");
    r.FldAdd("245", "10", Marc("$aTitle"));
    // The tag has to be checked before the old field is deleted, or a refusal would lose the 245.
    // "008" is refused here because the record already has one, and adding another would change
    // that one, as SecondOO8ChangesTheFirst shows.
    for (const char* bad : {"24", "24x", "008"}) {
        RecordCursorHooks::ReplaceCurrentField(r, bad, "10", Marc("$aOther"));
        EXPECT_EQ(r.FldTag(), "245") << bad;
        EXPECT_FALSE(r.FldDeleted()) << bad;
    }
    EXPECT_EQ(Fields(r).size(), 2u);
    EXPECT_EQ(r.Get008Value(0, 4), "data");
}

TEST(RecordFieldAddTest, ReplaceOfTheOO8KeepsALiveOO8) {
    Utf8MarcRecordClass r;
    r.FldAdd("008", "", "abc");
    // Here the current field is itself the 008, so the replacement is allowed. The new data must
    // end up in a live field, not in the one being replaced.
    RecordCursorHooks::ReplaceCurrentField(r, "008", "", "xyz");
    EXPECT_EQ(r.Get008Value(0, 3), "xyz");
    EXPECT_EQ(Fields(r).size(), 1u);
}

TEST(RecordFieldAddTest, EmptyTagRewritesTheFieldAsItIs) {
    Utf8MarcRecordClass r;
    r.FldAdd("245", "10", Marc("$aTitle$bSub"));
    r.SfdMoveFirst(true);
    r.SfdDeleted();
    // An empty tag means that the field is written again from its own tag, indicators and
    // subfields; the empty text given with it does not clear the field.
    RecordCursorHooks::ReplaceCurrentField(r, "", "", "");
    EXPECT_EQ(Fields(r), (Lines{"245 10 $aTitle$bSub"}));
}

TEST(RecordFieldAddTest, RewriteCanKeepLeadingNumericSubfields) {
    Utf8MarcRecordClass r;
    r.IgnoreSfdOrder(true);
    r.PreserveLeadingNumericSubfields(true);
    r.FldAdd("650", " 0", Marc("$6880-01$3Part$aOld$0(id)"));
    // Only numeric subfields ahead of the first other one are kept, so $0 after $a goes with the
    // old text. A kept code that the new text also leads with is taken from the new text: $6
    // survives, while "Part" gives way to "Other".
    RecordCursorHooks::ReplaceCurrentField(r, "650", " 0", Marc("$3Other$aNew"));
    EXPECT_EQ(Shown(r.FldText()), "$6880-01$3Other$aNew");
    // Rewriting the field from its own content must not put the kept subfields in twice.
    RecordCursorHooks::ReplaceCurrentField(r, "", "", "");
    EXPECT_EQ(Shown(r.FldText()), "$6880-01$3Other$aNew");
}

TEST(RecordFieldAddTest, OclcNumbersAreRecognised) {
    Utf8MarcRecordClass r;
    std::string out = "unchanged";
    // Digits without a prefix are not recognised, and a refusal must leave the output string
    // untouched.
    EXPECT_FALSE(RecordCursorHooks::NormalizeOclcNumber(r, "12345", out));
    EXPECT_EQ(out, "unchanged");
    for (const char* yes : {"(OCoLC)123", "(ocolc)123", "ocm00012345", "ocn123456789", "ocl1", "oc1234"}) {
        EXPECT_TRUE(RecordCursorHooks::NormalizeOclcNumber(r, yes, out)) << yes;
    }
    // After a bare "oc" a number starting with 0 is refused, though "oc1234" passes. Letter case
    // is ignored for the prefix in parentheses, but "OCM" in capitals is refused.
    EXPECT_FALSE(RecordCursorHooks::NormalizeOclcNumber(r, "oc0123", out));
    EXPECT_FALSE(RecordCursorHooks::NormalizeOclcNumber(r, "OCM123", out));
}

}  // namespace
}  // namespace quillmark
