// The physical-description expansion over every 300 field of real records, in
// UTF-8 and in MARC-8: nothing emptied, numbers never split, a second expansion
// changes nothing, and known fields come out in RDA wording.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlTestSupport.h"
#include "platform/VbString.h"
#include "rda/AddFieldsErrorList.h"
#include "rda/abbrev/Expand300.h"

namespace quillmark::rda {
namespace {

using testing_support::RealRecords;
using testing_support::Shown;

// A field that recurs with the same text adds to both counters but only once to pairs, so the set
// can be smaller than changed.
struct Outcome {
    int fields = 0;
    int changed = 0;
    std::set<std::string> pairs;  // "before => after" in "$" form
};

// A number cut by a blank after its point or colon: "6. 5", "40: 00".
bool HasSplitNumber(std::string_view s) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Writing the bound as i + 3 < size keeps it right for texts under four characters; size() - 3
    // would wrap around, being unsigned. "6. 5" matches at i = 0.
    for (std::size_t i = 0; i + 3 < s.size(); ++i) {
        if (digit(s[i]) && (s[i + 1] == '.' || s[i + 1] == ':') && s[i + 2] == ' ' && digit(s[i + 3])) return true;
    }
    return false;
}

Outcome ExpandEvery300(const std::vector<std::string>& records, const std::string& characterSet) {
    Outcome o;
    for (const std::string& text : records) {
        Utf8MarcRecordClass r;
        r.CharacterSetOut(characterSet);
        r.MarcRecordIn(text);
        // Declared per record, so the 300 fields of one record share it. The second expansion
        // below gets its own l2 and cannot disturb what the next field receives.
        std::string l;
        for (bool ok = r.FldFindFirst("300"); ok; ok = r.FldFindNext("300")) {
            // Without this, reports would pile up over all fields of the file.
            ResetErrorList();
            const std::string before = r.FldText();
            const std::string after = Expand300Field("", "", before, r, -1, l, "", false, false);
            ++o.fields;
            EXPECT_FALSE(vb::Trim(after).empty()) << Shown(before);
            // InStr gives 0 when nothing is found. A doubled word would mean that wording already
            // supplied was supplied again.
            EXPECT_EQ(vb::InStr(after, "unnumbered unnumbered"), 0) << Shown(before);
            // Numbers already split in the source are excused; the expansion must only not create
            // new ones.
            if (!HasSplitNumber(before)) {
                EXPECT_FALSE(HasSplitNumber(after)) << Shown(before) << " => " << Shown(after);
            }
            std::string l2;
            // Expands the result once more: a record processed twice must not drift. Both sides
            // are in "$" form so that a failure can be read.
            EXPECT_EQ(Shown(Expand300Field("", "", after, r, -1, l2, "", false, false)), Shown(after))
                << Shown(before);
            if (after != before) {
                ++o.changed;
                o.pairs.insert(Shown(before) + " => " + Shown(after));
            }
        }
    }
    ResetErrorList();
    return o;
}

TEST(RealRecords300, RdaSampleInUtf8) {
    const auto records = RealRecords("rda_sample_536.mrc");
    // With no records the loops would run zero times and their checks would pass unnoticed.
    ASSERT_FALSE(records.empty()) << "tests/data/real/rda_sample_536.mrc";
    const Outcome o = ExpandEvery300(records, "U");
    // Lower bounds catch a walk that stops early or an expansion that quietly does nothing.
    EXPECT_GT(o.fields, 500);
    EXPECT_GT(o.changed, 150);
    // The number decides singular or plural: "1 v." gives volume, "3 v." gives volumes. In the
    // videodisc row "min." stays while "sd., col." is expanded. Entries must match in full,
    // punctuation included.
    for (const char* pair : {
             "$a120 p. :$bill. (some col.) ;$c27 cm. => $a120 pages :$billustrations (some color) ;$c27 cm.",
             "$a1 v. (various pagings) ;$c28 cm. => $a1 volume (various pagings) ;$c28 cm.",
             "$a3 v. in 1 ;$c18 cm. => $a3 volumes in 1 ;$c18 cm.",
             "$ap. 5-19 :$bill. ;$c28 cm. => $apages 5-19 :$billustrations ;$c28 cm.",
             "$a1 videodisc (132 min.) :$bsd., col. ;$c4 3/4 in. => "
             "$a1 videodisc (132 min.) :$bsound, color ;$c4 3/4 in.",
         }) {
        EXPECT_EQ(o.pairs.count(pair), 1u) << pair;
    }
    // Already in RDA wording: left alone.
    for (const std::string& p : o.pairs) EXPECT_EQ(p.find("$a241, 17 unnumbered pages ;"), std::string::npos) << p;
}

TEST(RealRecords300, JazzInMarc8AndUtf8) {
    const auto records = RealRecords("jazz_1k.mrc");
    ASSERT_FALSE(records.empty()) << "tests/data/real/jazz_1k.mrc";
    // The same records run under both character sets, and the field and change counts must agree:
    // the set may affect bytes, not which fields are altered.
    const Outcome m = ExpandEvery300(records, "M");
    const Outcome u = ExpandEvery300(records, "U");
    EXPECT_GT(m.fields, 900);
    EXPECT_EQ(m.fields, u.fields);
    EXPECT_EQ(m.changed, u.changed);
    // The stop after "stereo" goes before " +" but stays at the end of the field. A bare " : "
    // with no subfield after it gains its $b, and "44 p. of music" is recast as a score with the
    // pages in brackets.
    for (const char* pair : {
             "$a1 sound disc :$bdigital, stereo. +$e1 booklet. => $a1 sound disc :$bdigital, stereo +$e1 booklet.",
             "$a1 sound disc : digital, stereo. => $a1 sound disc :$bdigital, stereo.",
             "$a44 p. of music => $a1 score (44 pages)",
             "$a3350p., ill. => $a3350 pages, illustrations.",
         }) {
        EXPECT_EQ(m.pairs.count(pair), 1u) << pair;
    }
}

}  // namespace
}  // namespace quillmark::rda
