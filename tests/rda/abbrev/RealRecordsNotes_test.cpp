// The title, publication, scale and note expansions over the 245, 255, 260 and
// 5XX fields of real records: nothing emptied, a second expansion changes
// nothing, and known fields come out in RDA wording.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlTestSupport.h"
#include "platform/VbString.h"
#include "rda/AddFieldsErrorList.h"
#include "rda/abbrev/ExpandNotes.h"
#include "rda/abbrev/ExpandPublication.h"

namespace quillmark::rda {
namespace {

using testing_support::RealRecords;
using testing_support::Shown;

// "tag[code] before => after" for every text the expansions change.
std::set<std::string> ExpandAll(const std::vector<std::string>& records) {
    // Being a set, it holds a repeated change once, so the callers can test for exactly 1.
    std::set<std::string> changes;
    for (const std::string& text : records) {
        Utf8MarcRecordClass r;
        r.CharacterSetOut("U");
        r.MarcRecordIn(text);
        for (bool ok = r.FldMoveFirst(true); ok; ok = r.FldMoveNext(true)) {
            const std::string tag = r.FldTag();
            ResetErrorList();
            // Takes the expansion as a callable so that the same checks serve all the fields,
            // whatever arguments their functions need. The callables capture by reference, which
            // is sound because check runs them before it returns.
            auto check = [&](const std::string& label, const std::string& before, auto expand) {
                const std::string after = expand(before);
                // Text that was blank to begin with may stay blank; only losing real text is an
                // error.
                EXPECT_FALSE(vb::Trim(before).size() > 0 && vb::Trim(after).empty()) << label << Shown(before);
                // Feeds the result back in: expanded wording must not be recognised as something
                // to expand again.
                EXPECT_EQ(expand(after), after) << label << Shown(before);
                // Trimming outer blanks alone is not recorded, so " Paris " becoming "Paris" adds
                // no entry.
                if (after != before && after != vb::Trim(before)) {
                    changes.insert(label + " " + Shown(before) + " => " + Shown(after));
                }
            };
            // The 255 and 5XX expansions take the whole field with its delimiters, so the label is
            // the tag alone. The 245 and 260 are handled one subfield at a time, giving labels
            // such as "260c".
            if (tag == "255") {
                check(tag, r.FldText(), [&](const std::string& t) { return Expand255Field("", "", t, r); });
            } else if (tag[0] == '5') {
                check(tag, r.FldText(), [&](const std::string& t) { return Expand5xxField("", tag, t, r); });
            } else if (tag == "245" || tag == "260") {
                for (bool s = r.SfdMoveFirst(true); s; s = r.SfdMoveNext(true)) {
                    const std::string c = r.SfdCode();
                    const std::string label = tag + c;
                    // Other subfields of the 245 and 260 match no branch and are passed over
                    // unchecked.
                    if (tag == "245" && (c == "a" || c == "b" || c == "c")) {
                        check(label, r.SfdText(), [&](const std::string& t) { return Expand245Subfield("", t, r); });
                    } else if (tag == "260" && c == "a") {
                        check(label, r.SfdText(), [&](const std::string& t) { return ExpandPlaceOfPublication("", t, r); });
                    } else if (tag == "260" && c == "b") {
                        check(label, r.SfdText(), [&](const std::string& t) { return ExpandPublisherName("", t, r); });
                    } else if (tag == "260" && c == "c") {
                        check(label, r.SfdText(), [&](const std::string& t) { return Expand260Date("", t, r); });
                    }
                }
            }
        }
    }
    // Leaves no reports behind for whichever test runs next.
    ResetErrorList();
    return changes;
}

TEST(RealRecordsNotes, RdaSample) {
    const auto records = RealRecords("rda_sample_536.mrc");
    ASSERT_FALSE(records.empty()) << "tests/data/real/rda_sample_536.mrc";
    const std::set<std::string> changes = ExpandAll(records);
    // "p. [30]-34" is a range although its first number is bracketed, hence "pages". In the 255
    // only the closing stop is new; its coordinates must survive byte for byte. The literals are
    // cut after the degree and prime signs so that digits following them are not read into the hex
    // escape.
    for (const char* change : {
             "245c by F.L. Browne ... [et al.]. => by F.L. Browne [and others].",
             "245c by B.V. Coplan ... [et al]. => by B.V. Coplan [and others].",
             "260a [S.l.] : => [Place of publication not identified] :",
             "260b s.n., => Publisher not identified,",
             "260c c1991. => \xC2\xA9" "1991.",
             "260c [ca. 1851?] => [approximately 1851?]",
             "504 $aIncludes bibliographical references (p. [30]-34). => "
             "$aIncludes bibliographical references (pages [30]-34).",
             "500 $aFrom: Przemys\xC5\x82 Chemiczny Vol. 13 (40), No. 7, 1957, p. 401-405. => "
             "$aFrom: Przemys\xC5\x82 Chemiczny volume 13 (40), No. 7, 1957, pages 401-405.",
             "255 $aScale 1:250,000 ;$c(W 77\xC2\xB0" "15\xCA\xB9--W 76\xC2\xB0" "15\xCA\xB9/N 11\xC2\xB0" "45\xCA\xB9--N "
             "12\xC2\xB0" "30\xCA\xB9) => $aScale 1:250,000 ;$c(W 77\xC2\xB0" "15\xCA\xB9--W 76\xC2\xB0" "15\xCA\xB9/N "
             "11\xC2\xB0" "45\xCA\xB9--N 12\xC2\xB0" "30\xCA\xB9).",
         }) {
        EXPECT_EQ(changes.count(change), 1u) << change;
    }
}

TEST(RealRecordsNotes, Jazz) {
    const auto records = RealRecords("jazz_1k.mrc");
    ASSERT_FALSE(records.empty()) << "tests/data/real/jazz_1k.mrc";
    const std::set<std::string> changes = ExpandAll(records);
    // "T.p." keeps its capital as "Title page", and the 511 changes only by the double blank after
    // its colon. In "1981, c1957" the sign replaces the "c" and the plain first date stays.
    for (const char* change : {
             "260c 1981, c1957 => 1981, \xC2\xA9" "1957",
             "260c c1980-1985. => \xC2\xA9" "1980-1985.",
             "260b [s.n.], => [Publisher not identified],",
             "500 $a\"Created by musicians for musicians\" -- T.p. => "
             "$a\"Created by musicians for musicians\" -- Title page.",
             "511 $aIan McDougall Quartet:  Ian McDougall, trombone ; Oliver Gannon, guitar ; Ron Johnston, piano ; "
             "Torben Oxbol, bass. => $aIan McDougall Quartet: Ian McDougall, trombone ; Oliver Gannon, guitar ; Ron "
             "Johnston, piano ; Torben Oxbol, bass.",
         }) {
        EXPECT_EQ(changes.count(change), 1u) << change;
    }
}

}  // namespace
}  // namespace quillmark::rda
