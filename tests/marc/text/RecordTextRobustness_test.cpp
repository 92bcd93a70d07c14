// Every text member takes arbitrary octets, in UTF-8 and in each MARC-8
// convention, without reading out of bounds, looping or throwing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

// Deterministic octet strings weighted towards the octets the scans treat
// specially: delimiters, escapes, lead and continuation octets, nonsort marks.
std::vector<std::string> Samples() {
    // Entries are single octets, so sizeof gives their number for the index below; a wider element
    // type would make that index run past the end.
    static const unsigned char kSpecial[] = {0x1F, 0x1B, 0x88, 0x89, 0xC2, 0x98, 0x9C, 0xCD, 0xE2, 0xEF, 0xF0, 0x80,
                                             0xBF, ' ', ',', '-', '.', '\'', 'a', 'A', '(', 'p', 's', 'g', '$', '6'};
    // The fixed seed gives the same strings in every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    // Unsigned 32-bit arithmetic wraps by rule, which the generator relies on; a signed state
    // would overflow with undefined behaviour.
    auto next = [&] { return state = state * 1103515245u + 12345u; };
    std::vector<std::string> out;
    for (int n = 0; n < 200; ++n) {
        std::string s;
        // The upper half is used because the low bits of such a generator repeat after short
        // periods. The shift leaves at most 65535, so the int is not negative and the length lies
        // from 0 to 23.
        const int len = static_cast<int>(next() >> 16) % 24;
        for (int i = 0; i < len; ++i) {
            const std::uint32_t r = next() >> 8;
            // The lowest bit chooses between a listed octet and an arbitrary one. With r = 25 the
            // bit is set and 25 >> 1 = 12 picks 0xBF.
            s += (r & 1) ? static_cast<char>(kSpecial[(r >> 1) % sizeof(kSpecial)]) : static_cast<char>(r >> 3);
        }
        out.push_back(s);
    }
    return out;
}

TEST(RecordTextRobustnessTest, MembersTakeArbitraryOctets) {
    for (const char* set : {"U", "M", "O", "V", "L"}) {
        Utf8MarcRecordClass r;
        r.CharacterSetOut(set);
        for (const std::string& s : Samples()) {
            // Renewed for each sample along with the indicators, since some members change the
            // text or indicators they are given.
            std::string copy = s;
            std::string ind = "14";
            std::string out;
            int value = 0;
            // Results are ignored: an exception, a crash or a hang is what fails here. The first
            // exception ends the block for that sample. Each comma must stay inside a call's
            // parentheses, or the macro would take it as separating arguments.
            EXPECT_NO_THROW({
                r.NormString(s, true);
                r.NormStringNaco(s, false, "P", "A", "100", "a");
                r.RemoveDiacritics(s);
                r.SafeUCase(s);
                r.SafeLCase(s);
                r.UCaseFirstWord(s, true);
                r.LCaseFirstWord(s);
                r.SafeTitleCase(s, "*A*THE*");
                r.SafeSentenceCase(s);
                r.CharIsNumeric(s, value);
                r.CharCategory(s);
                r.StringIsNumeric(s, "-");
                r.LastNondiacriticCharacter(s);
                r.RemoveNonfilingCharacters("B", "245", ind, s, true);
                r.RemoveNonfilingZone(copy);
                r.NormalizeWholeField("Q", "B", "100", "14", s, out);
                r.GenerateNacoFormFromRaw("100", s);
                r.RemoveTextFromFront("a", copy, true);
                r.VernacularDataPresent(s);
                r.ContainsRightToLeftCharacters(s);
                r.SubstituteRegularCharacters(s);
                r.AbbreviatePlaceName(s, false);
                r.SafeMid(s, 2, 3, true);
                r.SafeRight(s, 2);
                r.CLCL(s, copy);
                r.RemoveDelimiters(s, "$");
                r.AddSpacesAroundDelimiters(s);
                r.RemoveSpacesAroundDelimiters(s);
                r.ExtractSubfield(s, "a", out);
            }) << set;
        }
    }
}

}  // namespace
}  // namespace quillmark
