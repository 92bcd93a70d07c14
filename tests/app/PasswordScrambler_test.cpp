// Tests of the stored form of passwords.
#include "app/profile/PasswordScrambler.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/VbString.h"

namespace quillmark {
namespace {

// Scrambles passwords into text and reads them back, and checks how stored text is classified on
// the way in. The stored form is a list of numbers separated by blanks, with " FC" at the end for
// longer passwords. The shape test counts those numbers by dropping the suffix and adding one to
// the number of blanks. The form argument of UnscramblePassword tells an empty result that was
// stored as empty from one that could not be read, which the returned text alone cannot do.
int numberCount(const std::string& scrambled) {
    std::string body = scrambled;
    if (body.size() >= 3 && body.compare(body.size() - 3, 3, " FC") == 0) body.resize(body.size() - 3);
    int count = 1;
    for (char c : body) count += c == ' ';
    return count;
}

TEST(PasswordScrambler, EveryPrintablePasswordUpToThirtyCharactersReadsBack) {
    // The fixed seed gives the same passwords on each run with a given standard library, so a
    // failure can be repeated.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> printable(32, 126);
    for (int length = 0; length <= 30; ++length) {
        for (int round = 0; round < 40; ++round) {
            std::string password;
            for (int i = 0; i < length; ++i) password += static_cast<char>(printable(random));
            // Blanks at either end are part of the password.
            if (length >= 2 && round % 4 == 0) password.front() = password.back() = ' ';
            const std::string stored = ScramblePassword(password);
            StoredPasswordForm form;
            EXPECT_EQ(UnscramblePassword(stored, form), password) << "stored: " << stored;
            // An empty password is stored as empty text and has no scrambled form to report.
            if (length > 0) {
                EXPECT_EQ(form, StoredPasswordForm::Scrambled);
            }
        }
    }
}

TEST(PasswordScrambler, EveryOctetReadsBack) {
    std::string password;
    for (int c = 0; c < 256; ++c) password += static_cast<char>(c);
    // Sixteen pieces of sixteen octets cover all 256 values. The first piece starts with a zero
    // octet, so code that stops at a C string's end would fail.
    for (std::size_t from = 0; from < password.size(); from += 16) {
        const std::string piece = password.substr(from, 16);
        EXPECT_EQ(UnscramblePassword(ScramblePassword(piece)), piece);
    }
}

TEST(PasswordScrambler, ShapeOfTheStoredForm) {
    EXPECT_EQ(ScramblePassword(""), "");
    const std::string three = ScramblePassword("abc");
    EXPECT_EQ(numberCount(three), 11);
    EXPECT_EQ(vb::Right(three, 3).find("FC"), std::string::npos);
    const std::string ten = ScramblePassword("abcdefghij");
    // Three and ten characters both give eleven numbers, so the count does not reveal a short
    // password's length. At eleven characters the list grows to twelve numbers and gains the
    // suffix.
    EXPECT_EQ(numberCount(ten), 11);
    EXPECT_NE(vb::Right(ten, 3), " FC");
    const std::string eleven = ScramblePassword("abcdefghijk");
    EXPECT_EQ(numberCount(eleven), 12);
    EXPECT_EQ(vb::Right(eleven, 3), " FC");
    EXPECT_EQ(ScramblePassword("secret").find("secret"), std::string::npos);
}

TEST(PasswordScrambler, TwoScramblesMayDifferButBothReadBack) {
    for (int i = 0; i < 5; ++i) {
        // The two texts are not compared, since neither equality nor difference is promised.
        const std::string a = ScramblePassword("pw");
        const std::string b = ScramblePassword("pw");
        EXPECT_EQ(UnscramblePassword(a), "pw");
        EXPECT_EQ(UnscramblePassword(b), "pw");
    }
}

TEST(PasswordScrambler, ValuesNotInTheScrambledShapeReadUnchanged) {
    // Clear text comes back as it stands, so passwords kept unscrambled still work. "1234" has no
    // blank and "12 ab" has a word of letters, so both count as clear, while "12 3x 4 5 6" in the
    // next test counts as damaged.
    struct Case {
        const char* stored;
        StoredPasswordForm form;
    } cases[] = {
        {"", StoredPasswordForm::Empty},
        {"plainword", StoredPasswordForm::Clear},
        {"a1 2", StoredPasswordForm::Clear},
        {"12 ab", StoredPasswordForm::Clear},
        {"1234", StoredPasswordForm::Clear},
    };
    for (const auto& c : cases) {
        StoredPasswordForm form;
        const std::string read = UnscramblePassword(c.stored, form);
        EXPECT_EQ(form, c.form) << c.stored;
        EXPECT_EQ(read, c.stored);
    }
}

TEST(PasswordScrambler, DamagedScrambledValuesReadAsEmptyAndSaySo) {
    const std::string good = ScramblePassword("abc");
    const std::string longGood = ScramblePassword("abcdefghijkl");
    // The rows with 999 and 20 hold the right count of eleven numbers, so only the value can give
    // them away. The rows built from good and longGood break the agreement between count and
    // suffix instead.
    const std::string cases[] = {
        "12 34",                                  // too few numbers
        good.substr(0, good.rfind(' ')),          // one number short
        good + " 70",                             // one number too many
        "999 1 1 1 43 1 1 1 1 1 1",               // a code beyond 255
        "1 1 1 1 20 1 1 1 1 1 1",                 // a length marker below one
        longGood.substr(0, longGood.size() - 3),  // a long password without its suffix
        good + " FC",                             // a short password with the suffix
        "12 3x 4 5 6",                            // not a number
    };
    for (const auto& stored : cases) {
        StoredPasswordForm form;
        EXPECT_EQ(UnscramblePassword(stored, form), "") << stored;
        EXPECT_EQ(form, StoredPasswordForm::Unreadable) << stored;
    }
}

}  // namespace
}  // namespace quillmark
