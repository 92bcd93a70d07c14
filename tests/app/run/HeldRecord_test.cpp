// The owner of a pass's record text: the work record is loaded only when it does
// not hold the text already, and an edited record is never taken for a loaded one.
#include "app/run/HeldRecord.h"

#include <gtest/gtest.h>

namespace quillmark::run {
namespace {

std::string SampleRecord(const std::string& title) {
    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    for (r.FldMoveTop(); r.FldMoveNext(true);) r.FldDelete();
    r.FldAdd("001", "", "ocm00000001");
    r.FldAdd("245", "10", "\x1F" "a" + title);
    return r.MarcRecordOut();
}

// A 500 that no load of the sample holds: seen only when the record was not loaded again.
bool HoldsMarkerNote(Utf8MarcRecordClass& r) { return r.FldFindFirst("500"); }

TEST(HeldRecordTest, TheWorkRecordIsLoadedOnlyWhenItDoesNotHoldTheText) {
    Utf8MarcRecordClass work;
    HeldRecord held(work);
    const std::string text = SampleRecord("First title.");
    work.MarcRecordIn(SampleRecord("Another record."));
    held.Set(text, HeldRecord::Hold::Nothing);
    EXPECT_EQ(held.LoadedOrNone(), nullptr);
    EXPECT_EQ(held.Loaded().MarcRecordIn(), text);
    EXPECT_TRUE(held.HoldsAsLoaded());

    // Held as loaded: asked again, the record stands as it is.
    work.FldAdd("500", "  ", "\x1F" "aMarker.");
    EXPECT_TRUE(HoldsMarkerNote(held.Loaded()));
    EXPECT_EQ(held.LoadedOrNone(), &work);

    // Something else used the work record: the text is loaded again.
    held.Forget();
    EXPECT_FALSE(HoldsMarkerNote(held.Content()));
}

TEST(HeldRecordTest, AnEditedRecordServesForItsContentButNotAsLoaded) {
    Utf8MarcRecordClass work;
    HeldRecord held(work);
    held.Set(SampleRecord("First title."), HeldRecord::Hold::Nothing);
    Utf8MarcRecordClass& record = held.Loaded();
    record.FldAdd("500", "  ", "\x1F" "aMarker.");
    held.WriteFromWork();
    EXPECT_EQ(held.Holds(), HeldRecord::Hold::Edited);
    EXPECT_NE(held.Text().find("Marker."), std::string::npos);

    // Its content is the record as edited, changed marks and all.
    ASSERT_TRUE(held.Content().FldFindFirst("500"));
    EXPECT_TRUE(work.FldChanged());
    // A loaded record is wanted: the text written from it is loaded, its marks cleared.
    EXPECT_EQ(held.LoadedOrNone(), nullptr);
    ASSERT_TRUE(held.Loaded().FldFindFirst("500"));
    EXPECT_FALSE(work.FldChanged());
    EXPECT_EQ(work.MarcRecordIn(), held.Text());
}

TEST(HeldRecordTest, WhatWritingTheWorkRecordGivesIsKnownOnlyWhileItHoldsTheText) {
    using Hold = HeldRecord::Hold;
    Utf8MarcRecordClass work;
    const std::string text = SampleRecord("First title.");
    const struct {
        const char* name;
        void (*step)(HeldRecord&, const std::string&);
        bool known;
    } cases[] = {
        {"held as loaded, the writing noted", [](HeldRecord&, const std::string&) {}, true},
        {"another text set", [](HeldRecord& h, const std::string& t) { h.Set(t, Hold::AsLoaded); }, false},
        {"the work record used for something else", [](HeldRecord& h, const std::string&) { h.Forget(); }, false},
        {"loaded by a step outside", [](HeldRecord& h, const std::string&) { h.NowLoaded(); }, false},
        {"held as loaded, asked for again", [](HeldRecord& h, const std::string&) { (void)h.Loaded(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldRecord held(work);
        held.Set(text, Hold::Nothing);
        held.Loaded();
        EXPECT_EQ(held.Written(), nullptr);
        held.WrittenAs(work.MarcRecordOut());
        c.step(held, text);
        ASSERT_EQ(held.Written() != nullptr, c.known);
        if (c.known) {
            EXPECT_EQ(*held.Written(), work.MarcRecordOut());
        }
    }

    // Holding nothing, a writing is not taken; written from the work record after
    // an edit, the text is its writing.
    HeldRecord held(work);
    held.Set(text, Hold::Nothing);
    held.WrittenAs(text);
    EXPECT_EQ(held.Written(), nullptr);
    held.Loaded().FldAdd("500", "  ", "\x1F" "aMarker.");
    held.WriteFromWork();
    ASSERT_NE(held.Written(), nullptr);
    EXPECT_EQ(*held.Written(), held.Text());
    // Loaded again from that text, the work record is no longer the one written.
    held.Forget();
    held.Loaded();
    EXPECT_EQ(held.Written(), nullptr);
}

// The record in hand is the work record as it stands when it holds the text as
// loaded, else the text loaded now; a text that is no record gives none.
TEST(HeldRecordTest, TheRecordInHandIsLoadedOnlyWhenNeededAndNeverFromATextThatIsNoRecord) {
    using Hold = HeldRecord::Hold;
    const std::string text = SampleRecord("First title.");
    const struct {
        const char* name;
        std::string text;
        Hold hold;
        bool inHand, marker;  // a record in hand; the work record's marker note still there
    } cases[] = {
        {"held as loaded", text, Hold::AsLoaded, true, true},
        {"edited", text, Hold::Edited, true, false},
        {"nothing held", text, Hold::Nothing, true, false},
        {"a text that is no record", "no record", Hold::Nothing, false, true},
        {"an empty text", "", Hold::Nothing, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8MarcRecordClass work;
        work.MarcRecordIn(text);
        work.FldAdd("500", "  ", "\x1F" "aMarker.");
        HeldRecord held(work);
        held.Set(c.text, c.hold);
        Utf8MarcRecordClass* inHand = held.InHand();
        EXPECT_EQ(inHand != nullptr, c.inHand);
        EXPECT_EQ(HoldsMarkerNote(work), c.marker);
        if (inHand == nullptr) continue;
        EXPECT_EQ(inHand, &work);
        EXPECT_TRUE(held.HoldsAsLoaded());
    }
}

TEST(HeldRecordTest, ARecordShowsAsLoadedWithNoFieldMarkedChangedAndNoneEmpty) {
    const std::string text = SampleRecord("First title.");
    const struct {
        const char* name;
        void (*step)(Utf8MarcRecordClass&);
        bool shows;
    } cases[] = {
        {"as loaded", [](Utf8MarcRecordClass&) {}, true},
        {"a field marked changed", [](Utf8MarcRecordClass& r) {
             ASSERT_TRUE(r.FldFindFirst("245"));
             r.FldChanged(true);
         }, false},
        {"a field that holds nothing", [](Utf8MarcRecordClass& r) {
             ASSERT_TRUE(r.FldFindFirst("245"));
             r.SfdMoveFirst(true);
             r.SfdDelete(false);
             r.FldChangedClearAll();
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8MarcRecordClass r;
        r.MarcRecordIn(text);
        c.step(r);
        EXPECT_EQ(ShowsAsLoaded(r), c.shows);
    }
}

}  // namespace
}  // namespace quillmark::run
