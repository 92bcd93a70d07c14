// Sort keys of fields, method by method, and the order they give a mixed file.
#include "marc/FieldSortKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <vector>


namespace quillmark {
namespace {

// A comparison form for ASCII text, enough for the keys tested here: letters in
// capitals, digits kept, other signs as blanks, runs of blanks as one, trimmed.
std::string AsciiComparisonForm(std::string_view text) {
    std::string out;
    for (char c : text) {
        char mapped = c;
        if (c >= 'a' && c <= 'z') mapped = static_cast<char>(c - 32);
        else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) mapped = ' ';
        // Drops a blank at the start of the text or after another blank. In "Smith, J." the comma
        // becomes a blank, the real blank after it is skipped, and the final period becomes a
        // blank that the last loop trims, leaving "SMITH J".
        if (mapped == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(mapped);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

const std::string kCfg = std::string(QUILLMARK_SOURCE_DIR) + "/tests/data/cfg/";

// The braces make a two-character string of the delimiter and the code; parentheses would pick the
// constructor that repeats the code 31 times.
std::string Sf(char code, std::string_view text) { return std::string{'\x1F', code} + std::string(text); }

class FieldSortKeyTest : public ::testing::Test {
protected:
    // Built anew for each key, so a rule added to tables_ or a nuc_ set halfway through a test
    // counts from the next key on.
    SortKeyContext Context(FormatGroup g) {
        return SortKeyContext{tables_, g, indicator653_, nuc_, nucSearch_,
                              [](std::string_view t) { return AsciiComparisonForm(t); }};
    }
    std::string Key(FormatGroup g, std::string_view tag, std::string_view ind, std::string_view text) {
        return BuildFieldOrderKey(Context(g), tag, ind, text);
    }
    FieldOrderTables tables_;
    // The 653 case expects this digit after the rule number ("0039"), where a 650 with the same
    // blank indicators gets \xFF.
    std::string indicator653_ = "9";
    std::string nuc_;
    std::string nucSearch_;
};

TEST_F(FieldSortKeyTest, BibliographicBuiltInTable) {
    tables_.InstallBuiltIn(FormatGroup::Bibliographic);
    const auto B = FormatGroup::Bibliographic;
    // A key opens with the rule's number in three digits. What follows depends on the rule: the
    // whole tag (001245), the tag's first digit (0025), or the second indicator, with the $2
    // source after a 7 (0037fast).
    struct Case {
        const char* tag;
        const char* ind;
        std::string text;
        std::string key;
    };
    // Some literals are split after \xFF or \x1F because a hex escape takes in all hex digits
    // behind it: "\xFF2" would be one escape too large for a char. The 700 keys end in a blank or,
    // with $t, in T, so under that rule names alone sort before names with titles.
    const Case cases[] = {
        {"245", "10", Sf('a', "Title"), "001245"},
        {"500", "  ", Sf('a', "Note"), "0025"},
        {"650", " 0", Sf('a', "Cats"), "0030"},
        {"650", " 7", Sf('a', "Cats") + Sf('2', "fast"), "0037fast"},
        {"650", " 7", Sf('a', "Cats") + Sf('2', "lcshac"), "00371"},
        {"654", "  ", Sf('a', "x") + Sf('2', "mesh"), std::string("003\xFF") + "2"},
        {"650", "  ", Sf('a', "Cats"), std::string("003\xFF")},
        {"653", "  ", Sf('a', "cats"), "0039"},
        {"656", " 7", Sf('a', "Job"), "004656"},
        {"700", "1 ", Sf('a', "Name"), "0057 "},
        {"700", "1 ", Sf('a', "Name") + Sf('t', "Work"), "0057T"},
        {"710", "2 ", Sf('a', "Body"), "0067 "},
        {"720", "  ", Sf('a', "Name"), "0107"},  // no range holds 720: the last rule
        // The built-in set pairs 880 fields with their partners.
        {"880", "  ", Sf('6', "245-01") + Sf('a', "x"), "001245\x1F" "6001 G"},
    };
    for (const auto& c : cases) EXPECT_EQ(Key(B, c.tag, c.ind, c.text), c.key) << c.tag << " " << c.text;
    // The generic rule goes in behind the ten built-in ones, so 720 moves from number 010 to 011
    // and still ends in its first digit.
    tables_.EnsureGenericRule(B);
    EXPECT_EQ(Key(B, "720", "  ", Sf('a', "Name")), "0117");
}

TEST_F(FieldSortKeyTest, Without880PairingAn880TakesTheRuleHoldingIt) {
    FieldOrderTables builtIn;
    builtIn.InstallBuiltIn(FormatGroup::Bibliographic);
    // Adding the rules one by one carries over ranges and methods, but not the pairing that
    // InstallBuiltIn turns on. The 880 then ignores its $6 and gets 0108: rule 010 and its own
    // first digit.
    for (const auto& r : builtIn.Table(FormatGroup::Bibliographic)) {
        tables_.Add(FormatGroup::Bibliographic, r.BeginTag, r.EndTag, r.SortMethod);
    }
    EXPECT_EQ(Key(FormatGroup::Bibliographic, "880", "  ", Sf('6', "245-01") + Sf('a', "x")), "0108");
}

TEST_F(FieldSortKeyTest, PairedFieldsFollowTheirPartners) {
    tables_.InstallBuiltIn(FormatGroup::Bibliographic);
    tables_.Add(FormatGroup::Bibliographic, "880", "880", 8);
    const auto B = FormatGroup::Bibliographic;
    // A linked key is the partner's ordinary key, then the delimiter, 6 and the occurrence in
    // three digits; the 880 adds " G". The 245 key is thus a prefix of its 880's key, and a prefix
    // sorts first.
    const std::string six = "\x1F" "6";
    EXPECT_EQ(Key(B, "245", "10", Sf('6', "880-01") + Sf('a', "T")), "001245" + six + "001");
    // The tag in $6 stands in for 880, so the 245 rule makes the key. Occurrence 01 widens to 001,
    // and the script code (N stays out.
    EXPECT_EQ(Key(B, "880", "10", Sf('6', "245-01/(N") + Sf('a', "T")), "001245" + six + "001 G");
    // Occurrence 00 in three digits too, so that its key begins no key of 001-009.
    EXPECT_EQ(Key(B, "880", "10", Sf('6', "245-00/(N") + Sf('a', "T")), "001245" + six + "000 G");
    EXPECT_EQ(Key(B, "245", "10", Sf('6', "880-00") + Sf('a', "T")), "001245" + six + "000");
    EXPECT_EQ(Key(B, "880", "10", Sf('6', "245") + Sf('a', "T")), "001245");  // no occurrence: no suffix
}

TEST_F(FieldSortKeyTest, PairedLcTakesSecondIndicatorZeroForLinked6xx) {
    tables_.InstallBuiltIn(FormatGroup::Bibliographic);
    tables_.Add(FormatGroup::Bibliographic, "880", "880", 10);
    const std::string six = "\x1F" "6";
    // The 880's own second indicator 4 is passed over. Its partner 650 is a 6XX, so a 0 follows
    // rule 003 and the field files with the 650s whose second indicator is 0.
    EXPECT_EQ(Key(FormatGroup::Bibliographic, "880", " 4", Sf('6', "650-02") + Sf('a', "x")), "0030" + six + "002 G");
}

TEST_F(FieldSortKeyTest, HoldingsLinkNumbers) {
    tables_.InstallBuiltIn(FormatGroup::Holdings);
    const auto H = FormatGroup::Holdings;
    // The link number is padded to three digits so that 2 sorts before 12 when keys compare as
    // text. With a part after the point the tag follows as well: "1.2" gives 002, 001.2 and 853.
    EXPECT_EQ(Key(H, "853", "20", Sf('8', "1") + Sf('a', "v.")), "002001");
    EXPECT_EQ(Key(H, "853", "20", Sf('8', "1.2") + Sf('a', "v.")), "002001.2853");
    // A $8 that is not a plain number goes in as it stands, with neither padding nor tag.
    EXPECT_EQ(Key(H, "853", "20", Sf('8', "1\\c") + Sf('a', "v.")), "0021\\c");
    EXPECT_EQ(Key(H, "853", "20", Sf('8', " 12.3 ")), "002012.3853");
    // Padding only lengthens: a link number of four digits is not cut.
    EXPECT_EQ(Key(H, "853", "20", Sf('8', "1234.5")), "0021234.5853");
    // A field without $8 counts as link 000, ahead of link 001.
    EXPECT_EQ(Key(H, "853", "20", Sf('a', "v.")), "002000");
}

TEST_F(FieldSortKeyTest, MethodByMethod) {
    const auto O = FormatGroup::Other;
    auto keyOf = [&](int method, std::string_view tag, std::string_view ind, std::string_view text) {
        // Only the last three digits of rule number 1234 reach the key, hence the 234 in the
        // results below.
        return FieldSortKey(Context(O), 1234, method, tag, ind, text);
    };
    EXPECT_EQ(keyOf(11, "100", "1 ", Sf('a', "x")), "2341");
    EXPECT_EQ(keyOf(12, "336", "  ", Sf('3', " liner notes ") + Sf('a', "text")), "234LINER NOTES336");
    // The star sorts below digits and letters, so under one rule the fields without $3 come before
    // those with one.
    EXPECT_EQ(keyOf(12, "336", "  ", Sf('a', "text")), "234*336");
    // $c keeps its leading blank and its period, unlike the trimmed $3 and $2. Eight zeros take
    // its place when it is missing.
    EXPECT_EQ(keyOf(13, "260", "  ", Sf('c', " 1999.")), "234 1999.");
    EXPECT_EQ(keyOf(13, "260", "  ", Sf('a', "x")), "23400000000");
    // $2 is trimmed but keeps its small letters, so it does not pass through the comparison form.
    // A missing $2 becomes 0, which sorts before letters.
    EXPECT_EQ(keyOf(14, "336", "  ", Sf('2', " rdacontent ")), "234rdacontent336");
    EXPECT_EQ(keyOf(14, "336", "  ", Sf('a', "x")), "2340336");
    // Method 9 drops even the rule number, so its fields get equal keys and a stable sort leaves
    // them as they arrived. Method 8 and the unknown 77 give the bare rule number.
    EXPECT_EQ(keyOf(9, "100", "  ", ""), "*");
    EXPECT_EQ(keyOf(8, "100", "  ", ""), "234");
    EXPECT_EQ(keyOf(77, "100", "  ", ""), "234");
}

TEST_F(FieldSortKeyTest, ReferenceOrderUsesSubfieldWAndHeading) {
    const auto A = FormatGroup::Authority;
    // The key joins rule 002, the tag's first digit 4, a letter from $w and the heading in
    // comparison form. $a and $d run together as one heading, while $w and $5 stay out of it.
    auto keyOf = [&](std::string_view text) { return FieldSortKey(Context(A), 2, 5, "400", "1 ", text); };
    EXPECT_EQ(keyOf(Sf('a', "Smith, J.") + Sf('d', "1900-")), "0024nSMITH J 1900");
    EXPECT_EQ(keyOf(Sf('w', "nnaa") + Sf('a', "Smith")), "0024nSMITH");
    // $w counts wherever it stands in the field. Without one the letter is n, so a field with "a"
    // sorts ahead of it.
    EXPECT_EQ(keyOf(Sf('a', "Smith") + Sf('w', "a")), "0024aSMITH");
    EXPECT_EQ(keyOf(Sf('a', "Smith") + Sf('5', "DLC")), "0024nSMITH");
}

TEST_F(FieldSortKeyTest, LocalFirstByNuc) {
    const auto A = FormatGroup::Authority;
    auto keyOf = [&](std::string_view text) { return FieldSortKey(Context(A), 5, 4, "642", "  ", text); };
    EXPECT_EQ(keyOf(Sf('a', "x") + Sf('5', "DLC")), "005642");  // no Nuc: tag only
    nuc_ = "DLC (OCoLC)";
    // Holds the codes of nuc_ again, each behind a delimiter and 5, so the two strings must change
    // together. The literal is split because 5 and D would otherwise join the hex escape.
    nucSearch_ = "\x1F" "5DLC \x1F" "5(OCoLC)";
    EXPECT_EQ(keyOf(Sf('a', "x")), "0056429");
    // The last digit ranks the owner, lowest first: 5 for a listed code, here matched although
    // nuc_ has it in parentheses, 6 for DLC-X, which only begins like one, and 9 for the others.
    EXPECT_EQ(keyOf(Sf('a', "x") + Sf('5', "OCoLC")), "0056425");
    EXPECT_EQ(keyOf(Sf('a', "x") + Sf('5', "DNLM") + Sf('5', "DLC-X")), "0056426");  // the last $5 counts
    EXPECT_EQ(keyOf(Sf('a', "x") + Sf('5', "DNLM")), "0056429");
    EXPECT_EQ(keyOf(Sf('a', "x") + Sf('5', " ")), "0056429");  // an empty $5 is nobody's
}

TEST_F(FieldSortKeyTest, ArrivalOrderTableGivesOneKeyEvenWithPairing) {
    tables_.InstallArrivalOrder(FormatGroup::Bibliographic);
    tables_.Add(FormatGroup::Bibliographic, "880", "880", 8);
    tables_.EnsureGenericRule(FormatGroup::Bibliographic);
    // Neither the pairing nor the generic rule adds a number or a $6 suffix to the star, so equal
    // keys keep the arrival order.
    EXPECT_EQ(Key(FormatGroup::Bibliographic, "245", "10", Sf('6', "880-01") + Sf('a', "T")), "*");
    EXPECT_EQ(Key(FormatGroup::Bibliographic, "100", "10", Sf('a', "T")), "*");
    FieldOrderTables empty;
    const SortKeyContext context{empty, FormatGroup::Other, "9", "", "", [](std::string_view t) {
                                     return std::string(t);
                                 }};
    // With no rules at all the key is empty, not a star.
    EXPECT_EQ(BuildFieldOrderKey(context, "100", "  ", Sf('a', "x")), "");
}

TEST_F(FieldSortKeyTest, MixedFileOrdersEachFormatByItsOwnFile) {
    tables_.ReadFromFile(FormatGroup::Bibliographic, kCfg + "mixed/BibSup.CFG");
    tables_.ReadFromFile(FormatGroup::Authority, kCfg + "mixed/AUTHSUP.cfg");
    struct Field {
        FormatGroup group;
        const char* tag;
        const char* ind;
        std::string text;
    };
    auto sorted = [&](std::vector<Field> fields) {
        // std::string compares its characters as unsigned octets, which puts the \xFF of a blank
        // second indicator after the digits. Fields with equal keys stay in input order.
        std::stable_sort(fields.begin(), fields.end(), [&](const Field& a, const Field& b) {
            return Key(a.group, a.tag, a.ind, a.text) < Key(b.group, b.tag, b.ind, b.text);
        });
        std::string tags;
        for (const auto& f : fields) tags += std::string(f.tag) + " ";
        return tags;
    };
    const auto B = FormatGroup::Bibliographic;
    const auto A = FormatGroup::Authority;
    // Bibliographic: 001-099, 100-199 by tag; 600-655 by second indicator; 7XX $t last.
    EXPECT_EQ(sorted({{B, "700", "1 ", Sf('a', "A") + Sf('t', "T")},
                      {B, "650", " 7", Sf('a', "B") + Sf('2', "fast")},
                      {B, "100", "1 ", Sf('a', "C")},
                      {B, "650", " 0", Sf('a', "D")},
                      {B, "700", "1 ", Sf('a', "E")},
                      {B, "001", "", "123"}}),
              "001 100 650 650 700 700 ");
    // Authority: 400 and 500 fields in reference order, 700 by second indicator.
    EXPECT_EQ(sorted({{A, "700", " 7", Sf('a', "X")},
                      {A, "500", "1 ", Sf('w', "a") + Sf('a', "B")},
                      {A, "400", "1 ", Sf('a', "Zed")},
                      {A, "500", "1 ", Sf('a', "A")},
                      {A, "700", " 0", Sf('a', "Y")},
                      {A, "100", "1 ", Sf('a', "H")}}),
              "100 400 500 500 700 700 ");
    // The tag list cannot tell the two 500 fields apart, so their keys are checked too: 0055aB
    // sorts before 0055nA, the $w letter outranking the heading.
    EXPECT_EQ(Key(A, "500", "1 ", Sf('w', "a") + Sf('a', "B")), "0055aB");
    EXPECT_EQ(Key(A, "500", "1 ", Sf('a', "A")), "0055nA");
    EXPECT_EQ(Key(A, "700", " 0", Sf('a', "Y")), "0060");
    EXPECT_EQ(Key(B, "650", " 0", Sf('a', "D")), "0030");
}

// The key made in two parts is the whole key split at its first delimiter and
// "6", under every group's built-in table, a table of every method with pairing
// on, and an empty table; for random fields with and without a $6, a delimiter as
// a code, and indicators that are delimiters.  The text is left unsearched only
// where it holds no delimiter followed by "6".
TEST_F(FieldSortKeyTest, KeyInTwoPartsIsTheKeySplitAtItsLinkage) {
    // The fixed seed brings a failing field back when the same build runs again.
    std::mt19937 rng(29);
    const std::string tags[] = {"001", "100", "245", "336", "400", "500", "600", "650", "700", "856", "880", "999"};
    // A delimiter drawn as a code can meet a text of 6s and form a linkage that no code 6 began.
    const std::string codes = "a6tw2c358\x1F ";
    std::vector<std::pair<FieldOrderTables*, FormatGroup>> setups;
    // The unique_ptrs keep each table at one address while this vector grows, so the raw pointers
    // in setups stay valid.
    std::vector<std::unique_ptr<FieldOrderTables>> owned;
    for (const FormatGroup g : {FormatGroup::Bibliographic, FormatGroup::Authority, FormatGroup::Holdings}) {
        owned.push_back(std::make_unique<FieldOrderTables>());
        owned.back()->InstallBuiltIn(g);
        setups.emplace_back(owned.back().get(), g);
    }
    owned.push_back(std::make_unique<FieldOrderTables>());
    for (int method = 1; method <= 14; ++method) {
        // Fourteen methods run over twelve tags, so the index wraps: method 13 lands on 001 and
        // method 14 on 100, giving each a second rule.
        const std::string tag = tags[static_cast<std::size_t>(method - 1) % std::size(tags)];
        owned.back()->Add(FormatGroup::Bibliographic, tag, tag, method);
    }
    owned.back()->EnsureGenericRule(FormatGroup::Bibliographic);
    setups.emplace_back(owned.back().get(), FormatGroup::Bibliographic);
    owned.push_back(std::make_unique<FieldOrderTables>());
    setups.emplace_back(owned.back().get(), FormatGroup::Other);
    int withLinkage = 0;
    for (const auto& [tables, group] : setups) {
        const SortKeyContext context{*tables, group, indicator653_, nuc_, nucSearch_,
                                     [](std::string_view t) { return AsciiComparisonForm(t); }};
        for (int round = 0; round < 400; ++round) {
            const std::string& tag = tags[rng() % std::size(tags)];
            std::string indicators;
            // The two literals join before the subscript applies, giving seven characters: 0, 1,
            // 4, 7, blank, delimiter and 6.
            for (int i = 0; i < 2; ++i) indicators.push_back("0147 \x1F" "6"[rng() % 7]);
            std::string text;
            for (int n = 0, count = static_cast<int>(rng() % 4); n < count; ++n) {
                text += Sf(codes[rng() % codes.size()], std::string(rng() % 3, "6x-0 "[rng() % 5]));
            }
            const std::string whole = BuildFieldOrderKey(context, tag, indicators, text);
            const std::size_t at = whole.find("\x1F" "6");
            const std::string before = whole.substr(0, at);
            // The npos check is needed because substr throws when its start lies beyond the end.
            const std::string after = at == std::string::npos ? std::string() : whole.substr(at);
            const bool linkage = text.find("\x1F" "6") != std::string::npos;
            withLinkage += linkage ? 1 : 0;
            for (const bool search : {true, false}) {
                if (!search && linkage) continue;
                // Filled beforehand so that a call that appends, or leaves a string untouched,
                // fails even where the expected part is empty.
                std::string sortKey = "left over", subKey = "left over";
                BuildFieldOrderKeyInto(context, tag, indicators, text, sortKey, subKey, search);
                ASSERT_EQ(sortKey, before) << tag << " [" << indicators << "] " << text;
                ASSERT_EQ(subKey, after) << tag << " [" << indicators << "] " << text;
            }
        }
    }
    // Keeps the test from passing on fields that hardly touch pairing: of 2000 rounds, five setups
    // of 400, more than 100 must hold a linkage.
    EXPECT_GT(withLinkage, 100);
}

}  // namespace
}  // namespace quillmark
