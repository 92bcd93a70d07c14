// The test that a record held in UTF-8 reads back from its MARC-8 writing as
// itself: whenever it says so, writing the record in MARC-8 and loading that into
// UTF-8 gives the record again, octet for octet, on real and generated records.
#include "marc/translation/ReadsBackFromMarc8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

const std::filesystem::path kData = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests" / "data";

// The UTF-8 writing of a record, as a run's record object (UTF-8 in and out) makes it.
std::string Utf8Writing(const std::string& record) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(record);
    return r.MarcRecordOut();
}

// The record held as `text`, written in MARC-8 and loaded again into UTF-8, written.
std::string ThroughMarc8(const std::string& text) {
    Utf8MarcRecordClass held;
    held.MarcRecordIn(text);
    held.CharacterSetOut("M");
    const std::string marc8 = held.MarcRecordOut();
    Utf8MarcRecordClass back;
    back.MarcRecordIn(marc8);
    return back.MarcRecordOut();
}

TEST(ReadsBackFromMarc8, WhatItPassesReadsBackAsItselfOnRealAndGeneratedRecords) {
    int passed = 0, refused = 0;
    for (const char* name : {"real/jazz_1k.mrc", "real/rda_sample_536.mrc", "real/lc_authorities_546.mrc",
                             "scripts/scripts-40.mrc", "scripts/scripts-40-utf8.mrc"}) {
        const auto records = testing_support::RecordsOf(kData / name, 300);
        ASSERT_FALSE(records.empty()) << "the records " << name << " are missing";
        for (const std::string& record : records) {
            const std::string text = Utf8Writing(record);
            Utf8MarcRecordClass r;
            r.MarcRecordIn(text);
            if (!translation::ReadsBackFromMarc8(text, r.MarcRecordFormat())) {
                ++refused;
                continue;
            }
            ++passed;
            EXPECT_EQ(ThroughMarc8(text), text) << name;
        }
    }
    // Both answers are met: the test says something of each road.
    EXPECT_GT(passed, 100);
    EXPECT_GT(refused, 0);
}

// Each kind of text the MARC-8 reading would take for more than itself, or not give
// back as it is, is refused.
TEST(ReadsBackFromMarc8, RefusesWhatTheReadingChanges) {
    struct Case {
        const char* why;
        std::string field245;
        bool readsBack;
    };
    const std::vector<Case> cases = {
        {"plain ASCII", "10\x1F" "aA title", true},
        {"a letter with its mark after it", "10\x1F" "aCafe\xCC\x81", true},
        {"a character reference the reading decodes", "10\x1F" "aA &#x41; title", false},
        {"an escape the reading follows", "10\x1F" "aA \x1B(B title", false},
        {"an empty subfield the writing drops", "10\x1F" "aCafe\xCC\x81\x1F" "b", false},
        {"an empty subfield in plain ASCII, which the writing keeps", "10\x1F" "aA title\x1F" "b", true},
        {"a mark with no letter before it", "10\x1F" "a\xCC\x81" "A title", false},
        {"a stray octet that is no UTF-8", "10\x1F" "aA \xC3 title", false},
        {"a nonfiling count over more than ASCII", "14\x1F" "ae\xCC\x81te title", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Utf8MarcRecordClass r;
        r.NewRecord("a", "m");
        r.FldAdd("245", c.field245.substr(0, 2), c.field245.substr(2));
        const std::string text = r.MarcRecordOut();
        EXPECT_EQ(translation::ReadsBackFromMarc8(text, "B"), c.readsBack);
        if (c.readsBack) {
            EXPECT_EQ(ThroughMarc8(text), text);
        }
    }
}

}  // namespace
}  // namespace quillmark
