// Reproduction data between the 533 $7 string and the 539 subfields.
#include <gtest/gtest.h>

#include <string>

#include "marc/RecordTestSupport.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {
namespace {

using testing_support::Marc;
using testing_support::Shown;

// The string is cut by position into widths 1, 4, 4, 3, 1, 1 and 1 for $a to $g, and what lies
// beyond these fifteen characters is ignored. An element that is cut short or begins with a blank
// yields no subfield, so "s19" gives only $a.
TEST(ReproductionDataTest, Subfield7To539) {
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"s1999    nyu   ", "$as$b1999$dnyu"},
        {"$7s1999    nyu   ", "$as$b1999$dnyu"},
        {"s19", "$as"},
        {" 1999", "$b1999"},
        {"", ""},
        {"$7      ", ""},
        {"s19 5||||xxkmrb", "$as$b19 5$c||||$dxxk$em$fr$gb"},
        {"s 199", "$as"},
        {"s1999    nyu   extra", "$as$b1999$dnyu"},
        // A two-letter place is a whole country code with its blank.
        {"m19uu19uufr ", "$am$b19uu$c19uu$dfr "},
        {"m19uu19uu f ", "$am$b19uu$c19uu"},
    };
    Utf8MarcRecordClass r;
    for (const Case& c : cases) EXPECT_EQ(Shown(r.Convert533Sfd7To539(Marc(c.in))), c.out) << c.in;
}

// The result has fifteen characters. Absent subfields leave blanks, and a value that is too short
// is filled with "|", as "199" becomes "199|". Unknown subfields are skipped, and of two $b the
// later one wins.
TEST(ReproductionDataTest, Field539ToSubfield7) {
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"$as$b1999$dnyu", "s1999    nyu   "},
        {"$b199$e", " 199|          "},
        {"$b199$e$fr", " 199|       |r "},
        {"$dfr", "         fr|   "},
        {"", "|              "},
        {"s1999", "s              "},
        {"$8x$b1999", " 1999          "},
        {"$b1999$b2000", " 2000          "},
        {"$dfr ", "         fr    "},
    };
    Utf8MarcRecordClass r;
    for (const Case& c : cases) EXPECT_EQ(r.Convert539To533Sfd7(Marc(c.in)), c.out) << c.in;
}

// The 539 text goes straight from one conversion to the other. The blank in "fr " must survive the
// first step, or the second would write "fr|".
TEST(ReproductionDataTest, RoundTripKeepsEveryElement) {
    Utf8MarcRecordClass r;
    for (const char* s7 : {"s1999    nyu   ", "m19uu19uufr mrb", "d19501960xxkaxz"})
        EXPECT_EQ(r.Convert539To533Sfd7(r.Convert533Sfd7To539(s7)), s7) << s7;
}

}  // namespace
}  // namespace quillmark
