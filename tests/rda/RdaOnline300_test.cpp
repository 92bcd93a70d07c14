// The extent of remote electronic resources recast as "1 online resource (...)".
#include "rda/RdaOnline300.h"

#include <gtest/gtest.h>

#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;
using Fieldset = std::vector<std::pair<std::string, std::string>>;

// The numeral flag chooses between "1 online resource" and "online resource". It affects only the
// singular: "2 electronic resources" becomes "2 online resources" with either setting.
struct Case {
    Fieldset fields;
    bool numeral;
    std::vector<std::string> expected300;
};

// The old extent moves into brackets, and $c goes together with the " ;" before it. A closing full
// stop ends up outside the bracket, as in "(xii, 243 pages).", but the point of an abbreviation
// stays inside, as in "(243 p.)". An older "electronic resource" is reworded and not wrapped a
// second time, and an extent already recast is left alone, so repeated runs are stable.
TEST(RecastOnline300a, Cases) {
    // The 007 beginning "cr" marks every case as remote. The last case shows that a 337 of
    // "unmediated" overrules it and keeps the 300 as it was.
    const Fieldset remote = {{"007", "cr |||||||||||"}};
    const Case cases[] = {
        {{{"300", "  $axii, 243 pages."}}, true, {"$a1 online resource (xii, 243 pages)."}},
        {{{"300", "  $a243 p. ;$c28 cm"}}, true, {"$a1 online resource (243 p.)"}},
        {{{"300", "  $a243 pages :$billustrations ;$c24 cm"}}, true,
         {"$a1 online resource (243 pages) :$billustrations"}},
        {{{"300", "  $a243 pages :$billustrations ;$c24 cm"}}, false,
         {"$aonline resource (243 pages) :$billustrations"}},
        {{{"300", "  $a243 pages :$billustrations"}}, true, {"$a1 online resource (243 pages) :$billustrations"}},
        {{{"300", "  $a1 online resource (1 volume)"}}, true, {"$a1 online resource (1 volume)"}},
        {{{"300", "  $a1 electronic resource"}}, true, {"$a1 online resource"}},
        {{{"300", "  $a1 electronic resource (xii, 200 p.) ;$c28 cm"}}, true, {"$a1 online resource (xii, 200 p.)"}},
        {{{"300", "  $a2 electronic resources"}}, true, {"$a2 online resources"}},
        {{{"300", "  $a2 electronic resources"}}, false, {"$a2 online resources"}},
        {{{"300", "  $a3 online resources"}}, true, {"$a3 online resources"}},
        {{{"300", "  $a1 v. (electronic resource)"}}, true, {"$a1 online resource (1 v.)"}},
        {{{"300", "  $a1 v. (electronic resource) :$bill. ;$c28 cm"}}, true, {"$a1 online resource (1 v.) :$bill."}},
        {{{"300", "  $a(Electronic resource)"}}, true, {"$a1 online resource"}},
        {{{"337", "  $aunmediated$bn$2rdamedia"}, {"300", "  $a243 pages"}}, true, {"$a243 pages"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.back().second);
        Fieldset all = {{"001", "1"}, {"008", Data008()}, {"245", "00$aTitle."}};
        all.insert(all.end(), remote.begin(), remote.end());
        all.insert(all.end(), c.fields.begin(), c.fields.end());
        Utf8MarcRecordClass r;
        r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", all));
        // The cases are const, so the function is given a modifiable local copy of the flag.
        bool numeral = c.numeral;
        RecastOnline300a(r, numeral);
        EXPECT_EQ(TextsOf(r, "300"), c.expected300);
    }
}

// The 007 here begins "co": still an electronic resource, but not a remote one, so the second
// character decides and the extent stays as it is.
TEST(RecastOnline300a, OnlyRemoteResources) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(BibRecord("00000nam a2200000 i 4500", {{"001", "1"},
                                                          {"007", "co |||||||||||"},
                                                          {"008", Data008()},
                                                          {"245", "00$aTitle."},
                                                          {"300", "  $a243 pages"}}));
    bool numeral = true;
    RecastOnline300a(r, numeral);
    EXPECT_EQ(TextsOf(r, "300"), std::vector<std::string>{"$a243 pages"});
}

}  // namespace
}  // namespace quillmark::rda
