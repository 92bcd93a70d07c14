// The nonfiling count of a title kept over the same text when a record changes
// character set: octets in MARC-8, characters in UTF-8, a character reference one
// character of all its octets, and a record refused where no digit holds the count.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/translation/Marc8TablesLookup.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "platform/Error.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

using testing_support::kD;
using testing_support::kEsc;
using testing_support::kMarc8Leader;
using testing_support::kUtf8Leader;
using testing_support::MakeRecord;

TEST(NonfilingCountTest, MarcEightCharactersAndWhatTheyReadAs) {
    const struct {
        const char* name;
        std::string body;       // MARC-8 text after the delimiter and code
        std::size_t counted;    // MARC-8 characters
        std::size_t octets;     // the octets they take
        std::size_t utf8;       // the UTF-8 count of the part they make
        std::size_t back;       // the smallest MARC-8 count that makes as many
    } cases[] = {
        {"plain ASCII", "The title", 4, 4, 4, 4},
        {"a mark at the end leaves with its letter", "L'\xE2" "ecole", 3, 3, 2, 2},
        {"a mark before its letter is a character", "\xE2" "A la", 3, 3, 3, 3},
        {"a reference counts its octets, and reads as one character", "A&#x00df;en Haus", 12, 12, 5, 12},
        {"a reference the count cuts leaves", "A&#x00df;en Haus", 5, 5, 1, 1},
        {"a decimal reference", "&#223; Test", 7, 7, 2, 7},
        {"escape sequences are no character", kEsc + "(Sa" + kEsc + "(B Test", 2, 8, 2, 2},
        {"an East Asian character is one of three octets", kEsc + "$1" "\x21\x30\x21" + kEsc + "(B x", 2, 10, 2, 2},
        {"a count past the text keeps its excess", "Ab", 5, 5, 5, 5},
    };
    const auto& lookup = translation::Marc8Tables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(translation::Marc8NonfilingOctets(c.body, c.counted), c.octets);
        EXPECT_EQ(translation::Marc8CharactersIn(c.body, c.octets), c.counted);
        EXPECT_EQ(translation::Utf8NonfilingCount(lookup, "M", c.body, c.counted), c.utf8);
        EXPECT_EQ(translation::Marc8NonfilingCount(lookup, "M", c.body, c.utf8, 20), c.back);
        if (c.back > 9) {
            EXPECT_EQ(translation::Marc8NonfilingCount(lookup, "M", c.body, c.utf8, 9), std::nullopt);
        }
    }
}

// The 245 of a record read in one set and written in another: its second
// indicator, written, counts the same text as it counted read, which the record
// written, loaded into UTF-8, shows; where no digit can count it, the record is
// refused.
TEST(NonfilingCountTest, CoversTheSameTextInEverySet) {
    constexpr char kRefused = 0;
    const struct {
        const char* name;
        const char* from;
        const char* to;
        char counted;
        std::string text;   // $a as read, in `from`
        char written;       // the indicator written, or kRefused
        std::string part;   // the nonfiling text, in UTF-8
    } cases[] = {
        // Eszett has no octet under "V": the 8-octet reference takes its place.
        {"the reported case: a reference inside five characters needs 12", "O", "V", '5', "A\xC7" "en Haus", kRefused,
         ""},
        {"the same read under M", "M", "V", '5', "A\xC7" "en Haus", kRefused, ""},
        {"a reference inside, one over", "M", "V", '3', "A\xC7 Test", kRefused, ""},
        {"a reference inside that nine octets hold", "M", "V", '2', "\xC7 Test", '9', "\xC3\x9F "},
        {"a reference after the part", "M", "V", '4', "Die Stra\xC7" "e", '4', "Die "},
        {"a reference before the part's end under O", "O", "V", '2', "\xC7 Test", '9', "\xC3\x9F "},
        {"V to M keeps a reference", "V", "M", '9', "&#x00df; Test", '9', "\xC3\x9F "},
        {"a superscript under V takes escapes under M, which count nothing", "V", "M", '2', "\xC2 Test", '2',
         "\xC2\xB2 "},
        {"and loses them under V", "M", "V", '2', kEsc + "p2" + kEsc + "s Test", '2', "\xC2\xB2 "},
        {"escapes inside the part read into UTF-8", "M", "U", '2', kEsc + "(Sa" + kEsc + "(B Test", '2', "\xCE\xB1 "},
        {"a Greek letter written from UTF-8", "U", "M", '2', "\xCE\xB1 Test", '2', "\xCE\xB1 "},
        {"M to O changes no octet", "M", "O", '5', "A\xC7" "en Haus", '5', "A\xC3\x9F" "en "},
        {"a reference read into UTF-8 is one character", "M", "U", '9', "&#x00df; Test", '2', "\xC3\x9F "},
        {"a reference after the part read into UTF-8", "M", "U", '4', "The &#x0259;", '4', "The "},
        {"a mark at the part's end leaves it", "M", "U", '3', "L'\xE2" "ecole", '2', "L'"},
        {"UTF-8 eszett is one octet under M", "U", "M", '2', "\xC3\x9F Test", '2', "\xC3\x9F "},
        {"UTF-8 eszett is a reference under V", "U", "V", '2', "\xC3\x9F Test", '9', "\xC3\x9F "},
        {"UTF-8 to V: the reported case", "U", "V", '5', "A\xC3\x9F" "en Haus", kRefused, ""},
        {"a character MARC-8 lacks, inside", "U", "M", '2', "\xC9\x99 Test", '9', "\xC9\x99 "},
        {"a character MARC-8 lacks, after", "U", "M", '4', "The \xC9\x99", '4', "The "},
        {"a mark inside the part", "U", "M", '3', "e\xCC\x81 Test", '3', "e\xCC\x81 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool utf8 = std::string_view(c.from) == "U";
        const std::string record =
            MakeRecord({{"001", "1"}, {"245", std::string("1") + c.counted + kD + "a" + c.text + kD + "cby me."}},
                       utf8 ? kUtf8Leader : kMarc8Leader);
        Utf8MarcRecordClass r;
        r.CharacterSetIn(c.from);
        r.CharacterSetOut(c.to);
        r.MarcRecordIn(record);
        ASSERT_TRUE(r.LoadWarnings().empty());
        std::string written;
        try {
            written = r.MarcRecordOut();
            EXPECT_NE(c.written, kRefused) << "written with indicators [" << r.FldInd() << "]";
        } catch (const Error& e) {
            EXPECT_EQ(c.written, kRefused) << e.what();
            EXPECT_EQ(e.Number(), static_cast<int>(ErrorCode::NonfilingCountUnwritable));
            EXPECT_NE(std::string(e.what()).find("field 245"), std::string::npos) << e.what();
            continue;
        }
        ASSERT_TRUE(r.FldFindFirst("245"));
        EXPECT_EQ(r.FldInd(), std::string("1") + c.written);
        // Loaded into UTF-8, the record counts the same text.
        Utf8MarcRecordClass back;
        back.CharacterSetIn(c.to);
        back.CharacterSetOut("U");
        back.MarcRecordIn(written);
        ASSERT_TRUE(back.FldFindFirst("245"));
        const std::string ind = back.FldInd();
        const std::string body = back.FldText().substr(2);
        std::size_t at = 0;
        for (int k = 0; k < ind[1] - '0' && at < body.size(); ++k) {
            do ++at;
            while (at < body.size() && (static_cast<unsigned char>(body[at]) & 0xC0) == 0x80);
        }
        EXPECT_EQ(body.substr(0, at), c.part);
    }
}

// A record refused for its count is refused until another record is loaded.
TEST(NonfilingCountTest, TheNextRecordLoadedIsWrittenAgain) {
    Utf8MarcRecordClass r;
    r.CharacterSetIn("M");
    r.CharacterSetOut("V");
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"245", "15" + kD + "aA\xC7" "en Haus"}}, kMarc8Leader));
    EXPECT_THROW((void)r.MarcRecordOut(), Error);
    EXPECT_THROW((void)r.MarcRecordOut(), Error);
    r.MarcRecordIn(MakeRecord({{"001", "2"}, {"245", "14" + kD + "aDie Stra\xC7" "e"}}, kMarc8Leader));
    EXPECT_NO_THROW((void)r.MarcRecordOut());
    r.MarcRecordIn(MakeRecord({{"001", "1"}, {"245", "15" + kD + "aA\xC7" "en Haus"}}, kMarc8Leader));
    r.NewRecord("a", "m");
    r.FldAddGeneric("245", "10", kD + "aA title", 0);
    EXPECT_NO_THROW((void)r.MarcRecordOut());
}

}  // namespace
}  // namespace quillmark
