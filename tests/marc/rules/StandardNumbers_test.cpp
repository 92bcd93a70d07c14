// Standard numbers: the index forms the Voyager database searches by, check
// characters against the published standards, and ISBN conversion.
#include "marc/rules/StandardNumbers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

struct IndexCase {
    const char* tag;
    const char* number;
    const char* index;
};

TEST(StandardNumbersTest, IndexFormsMatchTheDatabaseIndex) {
    // Tags 010, 020 and 035 are upper-cased and 022 turns a run of inner hyphens into one space.
    // In 035 a closed parenthesis at the front is removed, while an unclosed one stays, and inner
    // double spaces survive. Other tags are just trimmed. The tag must match exactly, so "10" and
    // " 010" get the trimming alone and keep their small n.
    const IndexCase cases[] = {
        {"010", " n  79021164 ", "N 79021164"},
        {"010", "sh 85-012345", "SH 85012345"},
        {"010", ".,;-()", ""},
        {"020", "0-306-40615-2 (pbk.)", "0306406152 PBK"},
        {"020", "030640615x", "030640615X"},
        {"022", "0378-5955", "0378 5955"},
        {"022", "-1234-5679", "1234 5679"},
        {"022", "1234--5679", "1234 5679"},
        {"035", "(OCoLC)12345 ", "12345"},
        {"035", "(OCoLC", "(OCOLC"},
        {"035", "ocm12345", "OCM12345"},
        {"035", "(DLC)  sh  85", "SH  85"},
        {"024", " abc-1 ", "abc-1"},
        {"10", " n 79 ", "n 79"},
        {" 010", "n 79", "n 79"},
    };
    // The same table runs under both output character sets, since these ASCII numbers must give
    // one index form whichever is chosen.
    for (const char* set : {"U", "M"}) {
        Utf8MarcRecordClass r;
        r.CharacterSetOut(set);
        for (const IndexCase& c : cases)
            EXPECT_EQ(r.NormalizeStandardNumber(c.tag, c.number), c.index) << set << " " << c.tag << " " << c.number;
    }
}

TEST(StandardNumbersTest, IndexFormDropsLettersOutsideAsciiOctetByOctet) {
    Utf8MarcRecordClass r;
    // Both octets of the accented letter are dropped, and the n before them is still upper-cased.
    EXPECT_EQ(r.NormalizeStandardNumber("010", "n\xC3\xA9 79"), "N 79");
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \xA9 escape. The same holds for the e after \xE2 below.
    std::string s = "a\xC3\xA9" "b";
    r.CharacterSetOut("M");
    EXPECT_EQ(r.NormalizeStandardNumber("020", "\xE2" "e 12"), "E 12");
    // KeepOnlyCharacters edits its argument in place. The two octets C3 and A9 are not in "ab", so
    // each is removed.
    rules::KeepOnlyCharacters(s, "ab");
    EXPECT_EQ(s, "ab");
}

struct CheckCase {
    const char* number;
    bool valid;
};

TEST(StandardNumbersTest, CheckCharacters) {
    // Hyphens are ignored but a space is not, so "0306 406152" fails. For 0-306-40615-2 the
    // weights 10 down to 1 give 132, which is 12 times 11. For 0378-5955 the weights 8 down to 1
    // give 165, or 15 times 11. In 0000-006x the 6 gives 12 and x counts as 10, making 22. An X
    // can't end a 13-digit number, and an M number must have nine digits after the M.
    const CheckCase cases[] = {
        {"0-306-40615-2", true},      {"0378-5955", true},        {"0000-006x", true},
        {"978-0-306-40615-7", true},  {"M-2306-7118-7", true},    {"0-306-40615-3", false},
        {"0306 406152", false},       {"030640615A", false},      {"03064O6152", false},
        {"978030640615X", false},     {"M0000001", false},        {"M000000000007", false},
        {"", false},                  {"123", false},
        // Letters in an EAN body or in an ISMN are not digits.
        {"ABCDEFGHIJKL0", false},     {"MA00000001", false},      {"M-2306-7118-7x", false},
    };
    for (const char* set : {"U", "M"}) {
        Utf8MarcRecordClass r;
        r.CharacterSetOut(set);
        for (const CheckCase& c : cases) EXPECT_EQ(r.CheckISXN(c.number), c.valid) << set << " " << c.number;
    }
}

struct ConvertCase {
    const char* in;
    const char* out;
};

TEST(StandardNumbersTest, Isbn13To10) {
    // The 978 is dropped and a new check character worked out over the nine digits left. For
    // 030640009 the weighted sum is 111, remainder 1, so the check value is 10 and is written X.
    // For 030640003 the sum is 99, remainder 0, giving 0. A 979 number or one of twelve digits has
    // no ten-digit form and comes back as given, hyphens included, while text after the number is
    // carried over.
    const ConvertCase cases[] = {
        {"978-0-306-40615-7", "0306406152"}, {"9780306400094", "030640009X"},
        {"9780306400032", "0306400030"},     {"979-0-2306-7118-7", "979-0-2306-7118-7"},
        {"9780306406157 (pbk.)", "0306406152 (pbk.)"}, {"978030640615", "978030640615"},
        {"", ""},
    };
    Utf8MarcRecordClass r;
    for (const ConvertCase& c : cases) EXPECT_EQ(r.ConvertISBN13To10(c.in), c.out) << c.in;
}

TEST(StandardNumbersTest, Isbn10To13) {
    // A nine-digit number is first given a leading zero, so 306406152 becomes 0306406152. The new
    // check digit comes from 978030640615: weights 1 and 3 in turn give 93, so 7 completes it to
    // 100. A number too short to convert still loses its hyphens, unlike in the opposite
    // conversion.
    const ConvertCase cases[] = {
        {"0-306-40615-2", "9780306406157"}, {"306406152", "9780306406157"},
        {"0306406152 (pbk.)", "9780306406157 (pbk.)"}, {"0-306-4061", "03064061"},
        // A lower-case check character is part of the number.
        {"080442957x", "9780804429573"}, {"080442957x (pbk.)", "9780804429573 (pbk.)"},
        {"", ""},
    };
    Utf8MarcRecordClass r;
    for (const ConvertCase& c : cases) EXPECT_EQ(r.ConvertISBN10To13(c.in), c.out) << c.in;
}

// ---- python3-stdnum as an independent oracle ----

const char* const kOracle = R"PY(
import sys
from stdnum import isbn, ean, issn, ismn
for line in sys.stdin:
    kind, value = line.rstrip('\n').split('\t')
    if kind == 'valid':
        v = value.upper().replace('-', '')
        if v.startswith('M'):
            ok = len(v) == 10 and ismn.is_valid(v)
        elif len(v) == 13:
            ok = ean.is_valid(v)
        elif len(v) == 10:
            ok = isbn.is_valid(v)
        elif len(v) == 8:
            ok = issn.is_valid(v)
        else:
            ok = False
        print('1' if ok else '0')
    elif kind == 'to13':
        print(isbn.to_isbn13(value))
    else:
        print(isbn.to_isbn10(value))
)PY";

// Runs the oracle over "kind<TAB>value" lines; empty when python3-stdnum is absent.
std::vector<std::string> AskOracle(const std::vector<std::string>& lines) {
    const std::string dir = ::testing::TempDir();
    const std::string script = dir + "/stdnum_oracle.py", input = dir + "/stdnum_oracle.in";
    // The temporary stream is destroyed at the end of this statement, so the script is written out
    // and closed before Python opens it.
    std::ofstream(script) << kOracle;
    {
        // The inner block closes the input file, and so flushes it, before the command below reads
        // it.
        std::ofstream in(input);
        for (const std::string& l : lines) in << l << '\n';
    }
    // Error output is thrown away. A missing module shows itself through the exit status instead.
    const std::string cmd = "/usr/bin/python3 " + script + " < " + input + " 2>/dev/null";
    std::vector<std::string> out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) {
            std::string s(buf);
            if (!s.empty() && s.back() == '\n') s.pop_back();
            out.push_back(s);
        }
        // A failed run may have printed some answers first, so a non-zero exit status discards
        // them all.
        if (pclose(p) != 0) out.clear();
    }
    // Answers are paired with questions by position alone, so a count that differs would shift the
    // pairs. This also covers popen failing.
    if (out.size() != lines.size()) out.clear();
    return out;
}

// Needs exactly nine digits. For 030640615 the sum is 130, the remainder 9 and the result 2. The
// outer remainder turns 11 into 0 when the sum divides evenly by 11.
char Isbn10Check(const std::string& nine) {
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (nine[i] - '0') * (10 - i);
    const int c = (11 - sum % 11) % 11;
    return c == 10 ? 'X' : static_cast<char>('0' + c);
}

TEST(StandardNumbersTest, AgreesWithStdnum) {
    // The fixed seed makes a failure repeatable on the same standard library.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> digit(0, 9);
    auto digits = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + digit(rng));
        return s;
    };
    std::vector<std::string> valid, to13, to10;
    for (int i = 0; i < 150; ++i) {
        const std::string nine = digits(9);
        const std::string isbn10 = nine + Isbn10Check(nine);
        // One number in three goes in lower case, so that a final x is tried as well as X.
        to13.push_back(i % 3 == 0 ? vb::LCase(isbn10) : isbn10);
        valid.push_back(isbn10);
        valid.push_back(nine + digits(1));          // right about one time in eleven
        valid.push_back("978" + digits(10));        // EAN-13, right one time in ten
        valid.push_back(digits(7) + (i % 2 ? "X" : digits(1)));  // ISSN
        valid.push_back("M" + digits(9));            // ISMN-10
        valid.push_back("979-0-" + digits(8));       // ISMN-13
        // Ten digits with hyphens, so that removing hyphens is compared with the oracle too.
        valid.push_back(digits(3) + "-" + digits(2) + "-" + digits(4) + "-" + digits(1));
    }
    for (int i = 0; i < 150; ++i) {
        const std::string twelve = "978" + digits(9);
        // EAN weights are 1 and 3 in turn, starting with 1 for k = 0. The check digit lifts the
        // sum to a multiple of ten, and the outer remainder turns 10 into 0.
        int sum = 0;
        for (int k = 0; k < 12; ++k) sum += (twelve[k] - '0') * (k % 2 ? 3 : 1);
        to10.push_back(twelve + static_cast<char>('0' + (10 - sum % 10) % 10));
    }
    // The tab is where the script splits each line. The three groups must be queued in the same
    // order as the loops below read the answers, because those loops share one running index.
    std::vector<std::string> lines;
    for (const std::string& v : valid) lines.push_back("valid\t" + v);
    for (const std::string& v : to13) lines.push_back("to13\t" + v);
    for (const std::string& v : to10) lines.push_back("to10\t" + v);
    const std::vector<std::string> answers = AskOracle(lines);
    // This has to be an assertion that stops the test: the loops below would otherwise read past
    // the end of an empty vector.
    ASSERT_FALSE(answers.empty()) << "python3-stdnum (/usr/bin/python3) is missing (Debian package python3-stdnum)";

    Utf8MarcRecordClass r;
    std::size_t k = 0;
    for (const std::string& v : valid) EXPECT_EQ(r.CheckISXN(v) ? "1" : "0", answers[k++]) << v;
    for (const std::string& v : to13) EXPECT_EQ(r.ConvertISBN10To13(v), answers[k++]) << v;
    for (const std::string& v : to10) EXPECT_EQ(r.ConvertISBN13To10(v), answers[k++]) << v;
}

}  // namespace
}  // namespace quillmark
