// Unknown place and publisher (260 $a, $b), "et al." in 245 brackets and dates
// of publication (260 $c).
#include "rda/abbrev/ExpandPublication.h"

#include <gtest/gtest.h>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::rda {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(ExpandPlaceOfPublication, BracketedConventions) {
    Utf8MarcRecordClass r;
    // Brackets or following punctuation mark the convention: "S.l. :" is expanded, a bare "S.l."
    // is not. An earlier bracket pair with a real place, as in "[London] ; [S.l.]", leaves the
    // whole text alone. "[S.l]" may lack its last stop, but "[N. p]" may not.
    const Cases cases = {
        {"[S.l.] :", "[Place of publication not identified] :"},
        {"[s.l.]", "[Place of publication not identified]"},
        {"[S.l]", "[Place of publication not identified]"},
        {"[N. p.]", "[Place of publication not identified]"},
        {"[N. p]", "[N. p]"},
        {"[v.p.]", "[Various places of publication]"},
        {"S.l. :", "[Place of publication not identified] :"},
        {"S.l.", "S.l."},
        {"Paris [i.e. Lyon]", "Paris [i.e. Lyon]"},
        {"London ; [S.l.]", "London ; [Place of publication not identified]"},
        {"[London] ; [S.l.]", "[London] ; [S.l.]"},
        {"  [S.l.]  ", "[Place of publication not identified]"},
        // The blank after an unstopped "S.l" stays.
        {"[S.l : s.n.]", "[Place of publication not identified : s.n.]"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ExpandPlaceOfPublication("", in, r), out) << in;
    // Another language still gets its outer blanks trimmed, but no new wording.
    EXPECT_EQ(ExpandPlaceOfPublication("fre", " [S.l.] ", r), "[S.l.]");
    // The language code is compared with regard to case, so "ENG" does not count as English
    // although "eng" does.
    EXPECT_EQ(ExpandPlaceOfPublication("ENG", "[S.l.]", r), "[S.l.]");
    EXPECT_EQ(ExpandPlaceOfPublication("eng", "[S.l.]", r), "[Place of publication not identified]");
}

TEST(ExpandPublisherName, BracketedConventions) {
    Utf8MarcRecordClass r;
    // The same "[v.p.]" that means various places in $a means various publishers here. "[N.P.G.
    // Press]" guards against finding an abbreviation inside a longer name. Punctuation that
    // follows is kept, so "s.n.," keeps its comma, and "[s.n," is expanded although its bracket
    // never closes.
    const Cases cases = {
        {"[s.n.]", "[Publisher not identified]"},
        {"[s.n.],", "[Publisher not identified],"},
        {"s.n.,", "Publisher not identified,"},
        {"[N.P.G. Press]", "[N.P.G. Press]"},
        {"[v.p.]", "[Various publishers]"},
        {"[S. n.]", "[Publisher not identified]"},
        {"[S. n]", "[S. n]"},
        {"[s.n]", "[Publisher not identified]"},
        {"[s.n,", "[Publisher not identified,"},
        {"[s.n ; 1990]", "[Publisher not identified ; 1990]"},
        {"Penguin", "Penguin"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ExpandPublisherName("", in, r), out) << in;
    EXPECT_EQ(ExpandPublisherName("fre", "[s.n.]", r), "[s.n.]");
}

TEST(Expand245Subfield, EtAlOnlyInsideBrackets) {
    Utf8MarcRecordClass r;
    // One bracket is enough, whether opening or closing: "[et al." and "et al.]" are both
    // expanded, while the unbracketed "et al." stays. The "..." before the bracket goes only
    // together with a replacement, so "Smith ... [and 3 others]" keeps it.
    const Cases cases = {
        {"by John Smith, et al.", "by John Smith, et al."},
        {"[et al.]", "[and others]"},
        {"[et al]", "[and others]"},
        {"Smith ... [et al.]", "Smith [and others]"},
        {"Smith ... [and 3 others]", "Smith ... [and 3 others]"},
        {"by A. Smith [et al.", "by A. Smith [and others"},
        {"et al.]", "and others]"},
        {"[et al.] ... [et al.]", "[and others] [and others]"},
        {"... [et al.]", "[and others]"},
        // Nothing replaced, so the mark of omission stays.
        {"Smith ... [et al (eds.)]", "Smith ... [et al (eds.)]"},
        // "et al." as a word only.
        {"[het al.]", "[het al.]"},
        {"[Smith et.al.]", "[Smith and others]"},
    };
    // The language is "fre" and the wording still changes: unlike the place and publisher
    // expansions, this one does not depend on the language.
    for (const auto& [in, out] : cases) EXPECT_EQ(Expand245Subfield("fre", in, r), out) << in;
}

TEST(ReplaceEtAl, ReportsOnlyARealReplacement) {
    Utf8MarcRecordClass r;
    bool changed = true;
    EXPECT_EQ(ReplaceEtAl("J. Smith et al", r, changed), "J. Smith and others");
    EXPECT_TRUE(changed);
    EXPECT_EQ(ReplaceEtAl("et al", r, changed), "and others");
    EXPECT_TRUE(changed);
    // A stop set off by a blank is taken along with the abbreviation, so no stray " ." is left
    // behind.
    EXPECT_EQ(ReplaceEtAl("Smith et al .", r, changed), "Smith and others");
    EXPECT_TRUE(changed);
    // The flag is still true from the call before, so this call has to write false itself when it
    // replaces nothing.
    EXPECT_EQ(ReplaceEtAl("et al (eds.)", r, changed), "et al (eds.)");
    EXPECT_FALSE(changed);
    // "Sweet alps" contains the letters "et al" across its two words, so a plain substring search
    // would wrongly match here.
    EXPECT_EQ(ReplaceEtAl("Sweet alps", r, changed), "Sweet alps");
    EXPECT_FALSE(changed);
}

// The expected signs are asked of the record itself rather than written out, because their bytes
// depend on the record's character set.
class Expand260DateTest : public ::testing::Test {
protected:
    std::string C() const { return r.MarcCopyright(); }
    std::string P() const { return r.MarcPressing(); }
    std::string D(const std::string& in, const std::string& language = "") { return Expand260Date(language, in, r); }
    Utf8MarcRecordClass r;
};

TEST_F(Expand260DateTest, MisreadLettersAndEmptyTexts) {
    EXPECT_EQ(D(""), "");
    // Text made only of blanks and punctuation comes back empty, not as leftover marks.
    EXPECT_EQ(D(" ,;: "), "");
    // A letter "l" becomes 1 when it stands alone or belongs to a number: "19ll" gives 1911. After
    // another letter ("Bl990"), after a hyphen ("1990-l") or before a stop ("l.") it stays.
    const Cases cases = {
        {"l", "1"}, {"199l", "1991"}, {"l990", "1990"}, {"19ll", "1911"}, {"Bl990", "Bl990"}, {"1990-l", "1990-l"}, {"[l990]", "[1990]"}, {"l.", "l."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(D(in), out) << in;
}

TEST_F(Expand260DateTest, AbbreviationsAndPhrases) {
    // An unbracketed "n.d." ends with a stop, the bracketed one does not. A missing blank is
    // supplied before "[i.e." and after "ca", so "ca1990" gives "approximately 1990".
    const Cases cases = {
        {"[ca. 1990]", "[approximately 1990]"},
        {"ca1990", "approximately 1990"},
        {"[n.d.]", "[date of production not identified]"},
        {"n.d.", "date of production not identified."},
        {"1990 [i.e. 1991]", "1990 [that is, 1991]"},
        {"1990[i.e. 1991]", "1990 [that is, 1991]"},
        {"bk.", "Book."},
        {"1990 ;", "1990 ;"},
        {"1990,   1991", "1990, 1991"},
        // The first row that matches without regard to case wins, so a capitalised
        // twin listed after it never applies.
        {"Cent.", "century."},
        {"cent.", "century."},
        {"CENT.", "century."},
        {"Rev. ed.", "revised edition."},
        {"Ser. 2", "series 2"},
        {"N.D.", "date of production not identified."},
        {"Pref. 1990", "preface 1990"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(D(in), out) << in;
}

TEST_F(Expand260DateTest, CopyrightAndPhonogramSigns) {
    const Cases cases = {
        {"c1990", C() + "1990"},
        {"cop. 1990", C() + " 1990"},
        {"1990, cop. 1985", "1990, " + C() + "1985"},
        {"1990,c1985", "1990, " + C() + " 1985"},
        {"1990 [p]", "1990 " + P()},
        {"p1990", P() + "1990"},
        {"cl990", C() + "1990"},
        {"pc1990", P() + C() + "1990"},
        {"p&c1990", P() + C() + "1990"},
        {"1990 (c)", "1990 " + C()},
        {"1990, c1985.", "1990, " + C() + "1985."},
        {"c.1985, c. 1990", C() + "1985, " + C() + "1990"},
        {"1990 \xEF\xBF\xBD", "1990 " + C()},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(D(in), out) << in;
    // The signs are applied whatever the language; abbreviations such as "ca." are expanded only
    // for English.
    EXPECT_EQ(D("c1990", "fre"), C() + "1990");
    EXPECT_EQ(D("[ca. 1990]", "fre"), "[ca. 1990]");
}

TEST_F(Expand260DateTest, SignsInMarc8Records) {
    Utf8MarcRecordClass m;
    m.CharacterSetOut("M");
    // Were the MARC-8 and default signs the same, the checks below could not tell whether the
    // record's character set was used.
    ASSERT_NE(m.MarcCopyright(), C());
    EXPECT_EQ(Expand260Date("", "c1990", m), m.MarcCopyright() + "1990");
    EXPECT_EQ(Expand260Date("", "p1990", m), m.MarcPressing() + "1990");
}

TEST_F(Expand260DateTest, VolumesAndCopyrightNeedTwoCharactersAfterThem) {
    const Cases cases = {
        {"v.12", "volume 12"}, {"v. 2", "volume 2"}, {"v.2", "v.2"}, {"1990, c.5", "1990, c.5"},
        {"1990, c.55", "1990, " + C() + "55"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(D(in), out) << in;
}

}  // namespace
}  // namespace quillmark::rda
