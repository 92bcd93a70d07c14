// The looked-up comparison forms of ASCII characters are the ones the rules give.
#include <gtest/gtest.h>

#include <string>

#include "chars/CharCategory.h"
#include "chars/CharNorm.h"
#include "chars/Utf8CharClass.h"

namespace quillmark {
namespace {

// Compares Utf8CharNorm with chars::ComparisonForm for all 128 ASCII octets, under the four
// pairings of object and caller scheme. A change to either side must be matched in the other.
TEST(CharNormAsciiTest, LookedUpFormsMatchTheRulesUnderEveryScheme) {
    for (const char* objectScheme : {"V", "P"}) {
        Utf8CharClass ch;
        ch.NormalizationScheme(objectScheme);
        for (const char* callerScheme : {"V", "P"}) {
            for (int b = 0; b < 128; ++b) {
                const std::string octets(1, static_cast<char>(b));
                ch.Utf8Char(octets);
                // Below 128 the code point and the packed octet are the same number, so b serves
                // as both.
                const std::string want = chars::ComparisonForm({chars::CategoryOf(b), b, octets,
                                                                std::string(objectScheme) == "P",
                                                                std::string(callerScheme) == "P"});
                EXPECT_EQ(ch.Utf8CharNorm(callerScheme), want) << "byte " << b << " object " << objectScheme
                                                               << " caller " << callerScheme;
            }
        }
    }
    // Fixed results catch an error that the lookup and the rules might share.
    Utf8CharClass ch;
    ch.Utf8Char("@");
    EXPECT_EQ(ch.Utf8CharNorm("P"), "@");
    EXPECT_EQ(ch.Utf8CharNorm("V"), " ");
}

}  // namespace
}  // namespace quillmark
