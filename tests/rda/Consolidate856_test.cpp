// One public note per 856 link.
#include "rda/Consolidate856.h"

#include <gtest/gtest.h>

#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;
using Fieldset = std::vector<std::pair<std::string, std::string>>;

const std::string kHost = "https://library.example.edu";
const std::string kStatement = kHomeLibraryAccessStatement;

// Puts the given 856 fields behind a minimal 001, 008 and 245, runs the consolidation and returns
// what is left of each 856. The two indicator characters, such as "40", are part of the input but
// not of the returned text, which is why the expected strings begin with a subfield sign.
std::vector<std::string> Consolidated(const Fieldset& f856, const std::string& host = kHost) {
    Fieldset all = {{"001", "1"}, {"008", Data008()}, {"245", "00$aTitle."}};
    all.insert(all.end(), f856.begin(), f856.end());
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", all));
    Consolidate856Notes(r, host, kStatement);
    return TextsOf(r, "856");
}

TEST(Consolidate856, ScatteredNotesBecomeOne) {
    // The pieces are joined in the order $3, $y, $z with ". " between them, and the single $z ends
    // up behind $u.
    EXPECT_EQ(Consolidated({{"856", "40$3Part 1$uhttp://x.org/a$yFull text$zOnline version"}}),
              std::vector<std::string>{"$uhttp://x.org/a$zPart 1. Full text. Online version"});
    // A link without a note gets a general one.
    EXPECT_EQ(Consolidated({{"856", "40$uhttp://x.org/a"}}), std::vector<std::string>{"$uhttp://x.org/a$zOnline access"});
    // The second note opens with the words of the first in another case, so it is dropped as a
    // repetition.
    EXPECT_EQ(Consolidated({{"856", "40$uhttp://x.org/a$zFree access$zfree ACCESS for all"}}),
              std::vector<std::string>{"$uhttp://x.org/a$zFree access"});
    // A piece that already ends in ":" is followed by a blank alone, not by ". ".
    EXPECT_EQ(Consolidated({{"856", "40$3Vol. 1:$uhttp://x.org/a$zFree"}}),
              std::vector<std::string>{"$uhttp://x.org/a$zVol. 1: Free"});
}

TEST(Consolidate856, NoteOnlyFieldIsCarriedIntoTheLink) {
    // Two fields go in and one comes out. The link has no note of its own, so the general "Online
    // access" comes first and the carried note follows it.
    EXPECT_EQ(Consolidated({{"856", "40$zAccess restricted to members."},
                            {"856", "40$u" + kHost + "/a"}}),
              std::vector<std::string>{"$u" + kHost + "/a$zOnline access. Access restricted to members."});
}

TEST(Consolidate856, HomeServerLinksGetTheAccessStatement) {
    // The URL starts with the host passed in. The statement is added after a blank, unlike the
    // notes, which are parted by ". ".
    EXPECT_EQ(Consolidated({{"856", "40$u" + kHost + "/a$zOnline version"}}),
              std::vector<std::string>{"$u" + kHost + "/a$zOnline version " + kStatement});
    // Without a home server no link gets it.
    EXPECT_EQ(Consolidated({{"856", "40$u" + kHost + "/a$zOnline version"}}, ""),
              std::vector<std::string>{"$u" + kHost + "/a$zOnline version"});
}

TEST(Consolidate856, NoteOnlyFieldStaysWhenThereIsNoLink) {
    // With no $u to receive it, the note would be lost if its field were removed, so the field
    // must come through unchanged.
    EXPECT_EQ(Consolidated({{"856", "40$zAccess restricted to members."}}),
              std::vector<std::string>{"$zAccess restricted to members."});
}

}  // namespace
}  // namespace quillmark::rda
