// Character entity references: the named table against HTML 4.01, and the
// numeric forms over the whole of Unicode.
#include "chars/marc8/EntityReference.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "chars/Utf8CharClass.h"
#include "chars/marc8/Substitution.h"
#include "chars/marc8/Utf8Octets.h"
#include "support/Utf8Text.h"

namespace quillmark::marc8 {
namespace {

// Expected text is written as code points, so a decomposed letter such as 'e' followed by U+0301
// can't be mistaken for the precomposed one.
std::string U(std::initializer_list<char32_t> cps) { return testing_support::Utf8Of(cps); }

// An empty optional means the candidate is refused, while an empty string is a successful
// translation to nothing, as for &shy; and &kgreen;.
struct Case {
    std::string candidate;
    std::optional<std::string> text;
};

// GoogleTest finds this by argument-dependent lookup, so PrintToString names the failing row by
// its candidate in the trace.
void PrintTo(const Case& c, std::ostream* os) { *os << c.candidate; }

void CheckEntity(const Case& param) {
    const auto r = TranslateEntity(param.candidate);
    // A failed ASSERT leaves only this helper, so the loop in the calling test goes on to the next
    // row. Past this line both optionals agree, which makes the dereference of param.text valid
    // whenever r holds a value.
    ASSERT_EQ(r.has_value(), param.text.has_value());
    if (r) {
        EXPECT_EQ(r->text, *param.text);
    }
}

// Names are case-sensitive: &amp; translates but &AMP; does not, and &xi; and &Xi; give different
// letters. The candidate must be exactly one reference, so text before the ampersand, text after
// the semicolon or a second reference makes it fail.
TEST(Entity, Named) {
    for (const Case& param : std::vector<Case>{
        Case{"&amp;", "&"}, Case{"&AMP;", std::nullopt}, Case{"&lt;", "<"}, Case{"&quot;", "\""},
        Case{"&bull;", U({0x2022})}, Case{"&eacute;", U({'e', 0x0301})},
        Case{"&Igrave;", U({'I', 0x0300})}, Case{"&igrave;", U({'i', 0x0300})},
        Case{"&euml;", U({'e', 0x0308})}, Case{"&Lmidot;", U({'L', 0x00B7})},
        Case{"&mdash;", "--"}, Case{"&nbsp;", " "}, Case{"&frac12;", "1/2"}, Case{"&shy;", ""},
        Case{"&kgreen;", ""}, Case{"&ETH;", U({0x0110})}, Case{"&xi;", U({0x03BE})},
        Case{"&Xi;", U({0x039E})}, Case{"&Alpha;", std::nullopt}, Case{"&euro;", std::nullopt},
        Case{"&Bacute;", std::nullopt}, Case{"&xx;", std::nullopt}, Case{"amp;", std::nullopt},
        Case{"&amp", std::nullopt}, Case{"x&amp;", std::nullopt}, Case{"&amp;x", std::nullopt},
        Case{"&amp;&lt;", std::nullopt}, Case{"&;", std::nullopt}, Case{"&", std::nullopt},
        Case{"", std::nullopt}, Case{"&1;", std::nullopt}}) {
        SCOPED_TRACE(testing::PrintToString(param));
        CheckEntity(param);
    }
}

// The limits are tested from both sides: 1114111 is 0x10FFFF and is accepted, 1114112 is refused.
// The twenty-digit decimal is too large for 64 bits, so accumulation has to refuse overflow
// instead of wrapping to a valid value. 57343 is 0xDFFF, the last surrogate.
TEST(Entity, Numeric) {
    for (const Case& param : std::vector<Case>{
        Case{"&#233;", U({0x00E9})}, Case{"&#65;", "A"}, Case{"&#0065;", "A"}, Case{"&#x41;", "A"},
        Case{"&#X41;", "A"}, Case{"&x41;", "A"}, Case{"&X41;", "A"}, Case{"&#x4a;", "J"},
        Case{"&#913;", U({0x0391})}, Case{"&#8364;", U({0x20AC})},
        Case{"&#12a;", std::nullopt}, Case{"&#-5;", std::nullopt}, Case{"&#+65;", std::nullopt},
        Case{"&# 65;", std::nullopt}, Case{"&#xG1;", std::nullopt},
        // The whole of Unicode, beyond U+FFFF too.
        Case{"&#128512;", U({0x1F600})}, Case{"&#x1F600;", U({0x1F600})},
        Case{"&#x10FFFF;", U({0x10FFFF})}, Case{"&#1114111;", U({0x10FFFF})},
        Case{"&#x0000000041;", "A"},
        // No digits, values beyond Unicode, surrogates.
        Case{"&#;", std::nullopt}, Case{"&#x;", std::nullopt}, Case{"&x;", std::nullopt},
        Case{"&#x110000;", std::nullopt}, Case{"&#1114112;", std::nullopt},
        Case{"&#99999999999999999999;", std::nullopt}, Case{"&#xFFFFFFFFFFFF;", std::nullopt},
        Case{"&#xD800;", std::nullopt}, Case{"&#57343;", std::nullopt},
        // Characters that would break the record's structure.
        Case{"&#0;", std::nullopt}, Case{"&#x0;", std::nullopt}, Case{"&#29;", std::nullopt},
        Case{"&#30;", std::nullopt}, Case{"&#31;", std::nullopt}, Case{"&#x1F;", std::nullopt},
        Case{"&#9;", "\t"}}) {
        SCOPED_TRACE(testing::PrintToString(param));
        CheckEntity(param);
    }
}

TEST(EntityTable, NamesPerKindAndAgainstHtml401) {
    // The keys are views, so the names in the HTML table must outlive this map.
    std::map<std::string_view, char32_t> html;
    for (const auto& e : Html401Entities()) {
        html[e.name] = e.ucs;
    }
    // A repeated name would collapse into one key, so this counts distinct names.
    ASSERT_EQ(html.size(), 252u);
    std::map<int, int> kinds;
    int decomposedHtml = 0;
    for (const auto& row : EntityRows()) {
        ++kinds[row.kind];
        const auto it = html.find(row.name);
        // A kind 1 row must carry an HTML name and give exactly the HTML character, while a kind 2
        // name may lie outside HTML and is then only counted.
        if (row.kind == 1) {
            ASSERT_NE(it, html.end()) << row.name;
            EXPECT_EQ(row.replacement, EncodeUtf8(it->second)) << row.name;
        } else if (row.kind == 2 && it != html.end()) {
            // The decomposition of the HTML character, as substitution gives it.
            ++decomposedHtml;
            EXPECT_EQ(SubstituteCharacter(EncodeUtf8(it->second)), std::string(row.replacement))
                << row.name;
        }
    }
    EXPECT_EQ(kinds, (std::map<int, int>{{1, 162}, {2, 157}, {3, 49}}));
    // Of the 157 rows of kind 2, 56 carry an HTML name and went through the comparison above; the
    // other 101 did not.
    EXPECT_EQ(decomposedHtml, 56);
    std::set<std::string_view> unknown;
    // The loop over the rows can't notice an HTML name that has no row, so this one starts from
    // the HTML names. Comparing whole sets fails both when a name stops translating and when one
    // of these six starts to.
    for (const auto& [name, ucs] : html) {
        if (!TranslateEntity("&" + std::string(name) + ";")) {
            unknown.insert(name);
        }
    }
    EXPECT_EQ(unknown, (std::set<std::string_view>{"Alpha", "Prime", "circ", "tilde", "euro",
                                                    "weierp"}));
}

TEST(TranslateEntityReference, HexadecimalSetsTheCurrentCharacter) {
    Utf8CharClass c;
    c.Utf8Char("Q");
    // The old content shows that a successful call replaces the output instead of appending to it.
    std::string out = "old";
    EXPECT_TRUE(c.TranslateEntityReference("&amp;", out));
    EXPECT_EQ(out, "&");
    EXPECT_EQ(c.Utf8Char(), "Q");
    EXPECT_TRUE(c.TranslateEntityReference("&#x1F600;", out));
    EXPECT_EQ(out, U({0x1F600}));
    EXPECT_EQ(c.Utf8Char(), U({0x1F600}));
    // A refused reference empties the output but leaves the current character from the previous
    // call in place.
    EXPECT_FALSE(c.TranslateEntityReference("&#x;", out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(c.Utf8Char(), U({0x1F600}));
}

}  // namespace
}  // namespace quillmark::marc8
