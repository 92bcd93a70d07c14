// The whole record as plain text and RTF: line forms, the fixed-field block,
// tag lists, font sizes and the field cursor.
#include <gtest/gtest.h>

#include <filesystem>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/RecordTestSupport.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

using testing_support::Marc;

constexpr char kBooksLeader[] = "00000cam a2200000 a 4500";
// 008 of a book: entered 870521, dates 1987 and four blanks, place nyu, language eng.
//                             0         1         2         3
//                             0123456789012345678901234567890123456789
constexpr char kBooks008[] = "870521s1987    nyua    |     001 0 eng d";
static_assert(sizeof(kBooks008) == 41);

// A new record of the type and level, with the given leader and 008 and no 005.
void StartRecord(Utf8MarcRecordClass& r, const std::string& type, const std::string& leader,
                 const std::string& f008) {
    r.NewRecord(type, "m");
    r.Leader(leader);
    if (r.FldFindFirst("005")) r.FldDelete();
    if (r.FldFindFirst("008")) r.FldText(f008);
}

// The 245 carries what the displays treat differently: a letter outside ASCII, braces and a
// backslash. Clearing the changed marks at the end lets a test mark a field itself and expect a
// blank at the start of the other lines.
void AddBookFields(Utf8MarcRecordClass& r) {
    StartRecord(r, "a", kBooksLeader, kBooks008);
    r.FldAdd("001", "", "ocm123", true);
    r.FldAdd("100", "1 ", Marc("$aSmith, John,$d1900-"));
    r.FldAdd("245", "10", Marc("$aCaf\xC3\xA9 {life} \\ more$cby J."));
    r.FldChangedClearAll();
}

TEST(RecordDisplayTest, PlainListingHasLeaderAndEveryLine) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    r.FldFindFirst("245");
    r.FldChanged(true);
    EXPECT_EQ(r.TextRaw(),
              " 000     " + std::string(kBooksLeader) +
                  "\r\n 001     ocm123"
                  "\r\n 008     870521s1987    nyua    |     001 0 eng d"
                  "\r\n 100:1 : |a Smith, John, |d 1900-"
                  "\r\n*245:10: |a Caf\xC3\xA9 {life} \\ more |c by J.");
}

TEST(RecordDisplayTest, BooksBlockInLayoutTwoThenFieldLines) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    const std::string text = r.TextFormatted(0, 2, "", true, 10, 0);
    // With a block in front, the leader and the 008 get no line of their own. The bar at 008
    // position 23 shows as Form ?, positions 29 to 31 as Conf 0, Fest 0 and Indx 1, and the letter
    // outside ASCII as its two octets C3 and A9.
    EXPECT_EQ(text,
              "Rec stat: c  Entered: 870521  Char:    a\r\n"
              "Type: a  ELvl:       Srce: d  Audn:    Ctrl:    Lang: eng\r\n"
              "BLvl: m  Form: ?     Conf: 0  Biog:    MRec:    Ctry: nyu\r\n"
              "         Cont:       GPub:    LitF: 0  Indx: 1\r\n"
              "Desc: a  Ills: a     Fest: 0  DtSt: s  Dates: 1987,    \r\n"
              "\r\n 001     ocm123"
              "\r\n 100:1 : |a Smith, John, |d 1900-"
              "\r\n 245:10: |a Caf\\&HC3\\&HA9 {life} \\ more |c by J.");
}

TEST(RecordDisplayTest, RtfLineFormIsFixedForTheChangedLineSearch) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    // The document is made before the cursor moves to the 245, whose line is then built from the
    // single-field kind and looked for inside it. A change to one form that is not made in the
    // other fails here.
    const std::string doc = r.TextFormatted(10, 2, "", true, 10, 0);
    r.FldFindFirst("245");
    const std::string line = "\\f1  245:10: \\f0 " + r.FldTextFormatted(10, false, 10,
                                                                        "0123456789abcdefghijklmnopqrstuvwxyz", "");
    // Each delimiter becomes character 8225, the double dagger, and the "?" after a number is what
    // a reader without Unicode prints instead. Braces get a backslash, and the backslash itself is
    // written as character 92.
    EXPECT_EQ(r.FldTextFormatted(10, false, 10, "", ""),
              "\\u8225?a Caf\\u233? \\{life\\} \\u92? more \\u8225?c by J.");
    EXPECT_NE(doc.find(line + "\\par}"), std::string::npos);
    EXPECT_NE(doc.find("\\par  \\f1  100:1 : \\f0 \\u8225?a Smith, John, \\u8225?d 1900-\\par "), std::string::npos);
    EXPECT_EQ(doc.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0\\formshade\\deflang1033{\\stylesheet ", 0), 0u);
    EXPECT_NE(doc.find("\\pard\\plain \\ql \\fi-1000\\li1000\\ri0"), std::string::npos);
    EXPECT_NE(doc.find("\\f1\\fs20 Rec stat: c"), std::string::npos);
    EXPECT_NE(doc.find("\\par \\f0\\fs20 \\f0\\par  \\f1  001     \\f0 ocm123"), std::string::npos);
}

TEST(RecordDisplayTest, ControlFieldTextIsEscapedInsideRtf) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    r.FldFindFirst("001");
    r.FldText("a\\b{c}\xC3\xA9");
    const std::string doc = r.TextFormatted(10, 2, "", true, 10, 0);
    // The hexadecimal notation is made first and escaped afterwards, so the backslash of \&HC3 is
    // doubled too; left single, it would be read as the start of an RTF control. Setting the text
    // also marked the field changed, hence the star.
    EXPECT_NE(doc.find("*001     \\f0 a\\\\b\\{c\\}\\\\&HC3\\\\&HA9\\par "), std::string::npos);
    // Plain kinds keep the display as it is.
    EXPECT_NE(r.TextFormatted(0, 2, "", true, 10, 0).find("*001     a\\b{c}\\&HC3\\&HA9"), std::string::npos);
}

TEST(RecordDisplayTest, EmptyRecordRendersLeaderOnlyOrNothing) {
    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    // Deleting leaves the cursor where the next step can go on from it, so one pass empties the
    // record.
    for (r.FldMoveTop(); r.FldMoveNext(true);) r.FldDelete();
    const std::string leader = r.Leader();
    // Kind 3 has a leader line and no block, so the leader remains. Kind 0 has nothing left to
    // show, while kind 10 still writes its wrapper and font codes around an empty body.
    EXPECT_EQ(r.TextFormatted(3, 2, "", true, 10, 0), " 000     " + leader);
    EXPECT_EQ(r.TextFormatted(0, 2, "", true, 10, 0), "");
    const std::string doc = r.TextFormatted(10, 2, "", true, 10, 0);
    EXPECT_NE(doc.find("\\fs20 \\f0\\fs20 \\f0\\par}"), std::string::npos);
}

TEST(RecordDisplayTest, TagListHoldsWholeTagsOnly) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    EXPECT_EQ(r.TextFormatted(3, 2, "245", true, 10, 0), "\r\n 245:10: |a Caf\xC3\xA9 {life} \\ more |c by J.");
    // "1000" is one tag of four characters: neither 100 nor 000 passes.
    EXPECT_EQ(r.TextFormatted(3, 2, "1000", true, 10, 0), "");
    EXPECT_EQ(r.TextFormatted(3, 2, "001,100", true, 10, 0),
              "\r\n 001     ocm123\r\n 100:1 : |a Smith, John, |d 1900-");
}

TEST(RecordDisplayTest, FontSizesCorrectedAndClamped) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    struct Row {
        int size, fixedSize;
        std::string indent, fixed, lines;
    };
    // A size of 12 gives an indent of 12 * 100 and \fs24, and the fixed size 9 gives \fs18. Size 2
    // is replaced by 10, and a fixed size of 0 follows the line size. The line size stops at 327,
    // as 328 * 100 would pass 32767, the largest signed 16-bit number; the fixed size stops at
    // 16383, whose double is 32766.
    const Row rows[] = {
        {2, 0, "1000", "20", "20"},
        {12, 9, "1200", "18", "24"},
        {328, 0, "32700", "654", "654"},
        {100000, 100000, "32700", "32766", "654"},
    };
    for (const Row& row : rows) {
        const std::string doc = r.TextFormatted(10, 2, "", true, row.size, row.fixedSize);
        EXPECT_NE(doc.find("\\fi-" + row.indent + "\\li" + row.indent + "\\"), std::string::npos) << row.size;
        EXPECT_NE(doc.find("\\f1\\fs" + row.fixed + " Rec stat"), std::string::npos) << row.size;
        EXPECT_NE(doc.find("\\f0\\fs" + row.lines + " \\f0"), std::string::npos) << row.size;
    }
}

TEST(RecordDisplayTest, ColourExtensionFoundOrAppended) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    r.RtfColorTableExtension("\\red1\\green2\\blue3;");
    // The extension goes after the last built-in colour and before the closing brace, so the
    // numbers of the built-in colours stay the same.
    EXPECT_NE(r.TextFormatted(10, 2, "", true, 10, 0).find("\\red225\\green255\\blue225;\\red1\\green2\\blue3;}"),
              std::string::npos);
    // Wrapper off or a plain kind: the colour table is not written.
    EXPECT_EQ(r.TextFormatted(10, 2, "", false, 10, 0).find("colortbl"), std::string::npos);
}

TEST(RecordDisplayTest, ChangedMarksAndCursorKept) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    r.FldFindFirst("001");
    r.FldChanged(true);
    r.FldFindFirst("008");
    r.FldChanged(true);
    r.FldFindFirst("100");
    const int cursor = r.FldPointer();
    const std::string text = r.TextFormatted(3, 2, "", true, 10, 0);
    EXPECT_NE(text.find("\r\n*001     ocm123"), std::string::npos);
    // The 008 was marked too, yet its line keeps a blank in this kind.
    EXPECT_NE(text.find("\r\n 008     "), std::string::npos);
    // Rendering walks through the fields, so the position has to be put back; a caller in the
    // middle of an edit would otherwise go on in another field.
    EXPECT_EQ(r.FldPointer(), cursor);
    const std::string doc = r.TextFormatted(10, 2, "", true, 10, 0);
    EXPECT_NE(doc.find(" \\f1 *001     \\f0 ocm123"), std::string::npos);
    EXPECT_EQ(r.FldPointer(), cursor);
}

// The field lines of the plain record kind built as each field shows alone: the
// changed mark, the tag, the indicators and the field's own plain kind; a control
// field's text in hexadecimal notation.
std::string FieldLinesOneByOne(Utf8MarcRecordClass& r) {
    std::string lines;
    for (r.FldMoveTop(); r.FldMoveNext(true);) {
        // Kept in case the calls below move the cursor; the last step of the loop sets it back, so
        // the walk goes on from this field.
        const int at = r.FldPointer();
        const std::string tag = r.FldTag();
        const std::string mark = r.FldChanged() ? "*" : " ";
        if (tag == "008") continue;
        // The tags compare as text: 001 to 009 fall below and get five blanks, no indicators and
        // no subfield treatment, which makes a 009 a control field as well.
        if (tag >= "010")
            lines += "\r\n" + mark + tag + ":" + r.FldInd() + ": " +
                     r.FldTextFormatted(0, false, 10, "0123456789abcdefghijklmnopqrstuvwxyz", "");
        else
            lines += "\r\n" + mark + tag + "     " + r.Marc2HexDisplay(r.FldText());
        r.FldPointer(at);
    }
    return lines;
}

TEST(RecordDisplayTest, PlainRecordIsEveryFieldInItsOwnPlainKind) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data";
    int records = 0;
    for (const char* name : {"bib_marc8.mrc", "bib_utf8.mrc", "auth_utf8.mrc"}) {
        for (const std::string& raw : testing_support::RecordsOf(data / name, 50)) {
            // Held in UTF-8 and in MARC-8, with every other field marked changed.
            for (const char* set : {"U", "M"}) {
                SCOPED_TRACE(std::string(name) + " record " + std::to_string(records) + " in " + set);
                Utf8MarcRecordClass r;
                r.CharacterSetOut(set);
                r.MarcRecordIn(raw);
                bool mark = false;
                // The first field gets false, the second true and so on, so both marks occur in a
                // record of two fields or more.
                for (r.FldMoveTop(); r.FldMoveNext(true); mark = !mark) r.FldChanged(mark);
                const std::string text = r.TextFormatted(0, 2, "", true, 10, 0);
                const std::string lines = FieldLinesOneByOne(r);
                // A text ends with the empty string whatever it holds, so without this the next
                // check would pass for a record that gave no lines.
                ASSERT_FALSE(lines.empty());
                EXPECT_TRUE(text.ends_with(lines)) << text << "\n----\n" << lines;
            }
            ++records;
        }
    }
    EXPECT_GT(records, 0);

    // Text a field shows in the general road: a delimiter inside a subfield, codes
    // outside the list, control characters and octets outside ASCII.
    Utf8MarcRecordClass r;
    AddBookFields(r);
    // The $A is outside the default list, the three octets after y are the double dagger itself,
    // and the last octet starts a character that is not finished.
    r.FldAdd("500", "  ", testing_support::Marc("$Ax$a\x01y\xE2\x80\xA1z$b\xC3"));
    r.FldAdd("505", "0 ", testing_support::Marc("$aone$btwo"));
    ASSERT_TRUE(r.FldFindFirst("505"));
    r.SfdMoveFirst(true);
    // Going through SfdText puts a delimiter inside the text of one subfield, where in the text of
    // a whole field it would begin a new one.
    r.SfdText(testing_support::Marc("one$ctwo"));
    r.FldAdd("009", "", "c\xC3\xA9\x1F|");
    r.FldAdd("590", "  ", testing_support::Marc("$ax\xE2\x80$by\xF0"));
    EXPECT_TRUE(r.TextFormatted(0, 2, "", true, 10, 0).ends_with(FieldLinesOneByOne(r)));
}

TEST(RecordDisplayTest, PlainRecordLeavesTheCursorsAsAWalkThroughEveryFieldLeavesThem) {
    // The record kinds search for the 008, walk every field from the top and then
    // put the field cursor back where it stood.
    for (const bool with008 : {true, false}) {
        for (const bool deletedLast : {false, true}) {
            SCOPED_TRACE(std::string(with008 ? "with" : "without") + " 008" + (deletedLast ? ", deleted last" : ""));
            // Two records built alike: one is rendered, the other is taken through the same moves
            // by hand, and the cursors are compared.
            Utf8MarcRecordClass shown, walked;
            for (Utf8MarcRecordClass* r : {&shown, &walked}) {
                AddBookFields(*r);
                if (!with008 && r->FldFindFirst("008")) r->FldDelete();
                r->FldAdd("999", "  ", Marc("$ax$by"));
                // Adding made the 999 the current field, so this deletes it and leaves a deleted
                // field at the end of the walk.
                if (deletedLast) r->FldDelete();
                ASSERT_TRUE(r->FldFindFirst("100"));
            }
            (void)shown.TextFormatted(0, 2, "", true, 10, 0);
            const int saved = walked.FldPointer();
            (void)walked.FldFindFirst("008");
            for (walked.FldMoveTop(); walked.FldMoveNext(true);) {
            }
            walked.FldPointer(saved);
            EXPECT_EQ(shown.FldPointer(), walked.FldPointer());
            // Comparing just the field pointer would miss what the search and the walk leave
            // behind in the found flags and the subfield cursor.
            EXPECT_EQ(shown.FldWasFound(), walked.FldWasFound());
            EXPECT_EQ(shown.SfdPointer(), walked.SfdPointer());
            EXPECT_EQ(shown.SfdWasFound(), walked.SfdWasFound());
            // The next step goes on from there, not from the top.
            EXPECT_EQ(shown.FldMoveNext(true), walked.FldMoveNext(true));
            EXPECT_EQ(shown.FldPointer(), walked.FldPointer());
            EXPECT_EQ(shown.SfdMoveNext(true), walked.SfdMoveNext(true));
            EXPECT_EQ(shown.SfdPointer(), walked.SfdPointer());
        }
    }
}

TEST(RecordDisplayTest, MusicFormOfItemIs008Position23) {
    Utf8MarcRecordClass r;
    //                                                   0         1         2         3
    //                                                   0123456789012345678901234567890123456789
    StartRecord(r, "c", "00000ccm a2200000 a 4500", "870521s1987    nyuopz  rabcdef   n eng d");
    // The 008 holds op at positions 18 and 19, r at 23 and abcdef at 24 to 29, which the line
    // shows as Comp, Form and AccM.
    const std::string text = r.TextFormatted(0, 2, "", true, 10, 0);
    EXPECT_NE(text.find("BLvl: m  Form: r  Comp: op  AccM: abcdef"), std::string::npos) << text;
}

TEST(RecordDisplayTest, LayoutOneTakesFormAndCartographicTypeFromTheirMarcPositions) {
    Utf8MarcRecordClass music;
    //                                                       0         1         2         3
    //                                                       0123456789012345678901234567890123456789
    StartRecord(music, "c", "00000ccm a2200000 a 4500", "870521s1987    nyuopz  rabcdef   n eng d");
    EXPECT_NE(music.TextFormatted(0, 1, "", true, 10, 0).find("BLvl: m Form: r Comp:  op"), std::string::npos);
    Utf8MarcRecordClass maps;
    StartRecord(maps, "e", "00000cem a2200000 a 4500", "870521s1987    nyuab  eexa   r 1   eng d");
    const std::string text = maps.TextFormatted(0, 1, "", true, 10, 0);
    // For maps the form is position 29, not 23 as for music: this 008 has e at 23 and r at 29, so
    // reading the wrong one shows. CrTp a is position 25 and Indx 1 position 31.
    EXPECT_NE(text.find("BLvl: m Form: r GPub:  "), std::string::npos) << text;
    EXPECT_NE(text.find("CrTp: a Indx: 1"), std::string::npos) << text;
}

TEST(RecordDisplayTest, OtherFormatsFallBackToLayoutOne) {
    Utf8MarcRecordClass r;
    StartRecord(r, "m", "00000cmm a2200000 a 4500", "870521s1987    nyu        m        eng d");
    const std::string text = r.TextFormatted(0, 2, "", true, 10, 0);
    // Layout 2 was asked for, but type m gets the lines of layout 1, recognisable by the single
    // blank between the items and the break after Entered.
    EXPECT_EQ(text.rfind("Rec stat: c Entered: 870521\r\nType: m ELvl:   Srce: d Audn:    Ctrl:   Lang: eng\r\n", 0),
              0u)
        << text;
}

TEST(RecordDisplayTest, FieldKindsOfTheCurrentField) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    r.FldFindFirst("100");
    // Kind 3 keeps the codes behind bars and kind 8 drops them. With d excluded in kind 1, the
    // blank before its delimiter goes too. Kinds 6 and 16 give an empty text for a field.
    EXPECT_EQ(r.FldTextFormatted(3, false, 10, "", ""), "|a Smith, John, |d 1900-");
    EXPECT_EQ(r.FldTextFormatted(8, false, 10, "", ""), "Smith, John, 1900-");
    EXPECT_EQ(r.FldTextFormatted(1, false, 10, "", "d"), "|a Smith, John,");
    EXPECT_EQ(r.FldTextFormatted(6, false, 10, "", ""), "");
    EXPECT_EQ(r.FldTextFormatted(16, false, 10, "", ""), "");
    EXPECT_EQ(r.FldTextFormatted(10, true, 12, "", ""),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode "
              "MS;}}\\viewkind4\\uc1\\pard\\f0\\fs24 \\u8225?a Smith, John, \\u8225?d 1900-\\par}");
    EXPECT_EQ(r.FldTextWithOnlyCertainSubfields("", ""), Marc("$aSmith, John,$d1900-"));
    EXPECT_EQ(r.FldTextWithOnlyCertainSubfields("d", ""), Marc("$d1900-"));
    r.FldFindFirst("008");
    EXPECT_EQ(r.FldTextWithOnlyCertainSubfields("a", "9"), kBooks008);
    EXPECT_EQ(r.FldTextFormatted(3, false, 10, "", ""), kBooks008);
    // With the pointer at -1 there is no current field, and the result is empty instead of an
    // error.
    r.FldPointer(-1);
    EXPECT_EQ(r.FldTextFormatted(3, false, 10, "", ""), "");
}

TEST(RecordDisplayTest, PlainKindOfAFieldIsItsTextWithBarsAndBlanksShown) {
    // Kind 0 is the field's chosen subfields with blanks around each delimiter,
    // the delimiters shown as "|" and what is no ASCII in hexadecimal notation.
    const struct {
        const char* name;
        std::string text;
        std::string include;
        std::string exclude;
        std::string shown;
    } cases[] = {
        {"plain", Marc("$aSmith, John,$d1900-"), "", "", "|a Smith, John, |d 1900-"},
        {"outside ASCII", Marc("$aCaf\xC3\xA9$bx"), "", "", "|a Caf\\&HC3\\&HA9 |b x"},
        {"empty last subfield", Marc("$ax$b"), "", "", "|a x |b "},
        {"include list", Marc("$ax$by$cz"), "ac", "", "|a x |c z"},
        {"exclude list", Marc("$ax$by$cz"), "", "b", "|a x |c z"},
        {"code outside the default list", Marc("$ax$Ay"), "", "", "|a x"},
        {"control character copied", Marc("$ax\x01y"), "", "", "|a x\x01y"},
        // A character cut short at the end of a code or a text takes in the octets
        // shown after it, as in the display of the whole text.
        {"cut character before the next subfield", Marc("$ax\xC3$by"), "", "", "|a x\\&HC3\\&H20|b y"},
        {"cut character ending the field", Marc("$ax$by\xE2\x80"), "", "", "|a x |b y\\&HE2\\&H80"},
        {"code outside ASCII", Marc("$ax$\xC3y"), "a\xC3", "", "|a x |\\&HC3\\&H20y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8MarcRecordClass r;
        AddBookFields(r);
        r.FldAdd("500", "  ", c.text);
        ASSERT_TRUE(r.FldFindFirst("500"));
        // In the first cut case the steps turn the field into x, C3, a blank and the delimiter. C3
        // announces two octets, so the blank after it is taken as the second and shown as \&H20
        // before the bar.
        EXPECT_EQ(r.FldTextFormatted(0, false, 10, c.include, c.exclude), c.shown);
        // The one walk gives what the steps of the general kinds give one after another.
        EXPECT_EQ(r.FldTextFormatted(0, false, 10, c.include, c.exclude),
                  r.Marc2HexDisplay(r.RemoveDelimiters(
                      r.AddSpacesAroundDelimiters(r.FldTextWithOnlyCertainSubfields(c.include, c.exclude)), "|")));
    }
}

TEST(RecordDisplayTest, PlainKindShowsTheCodesOfTheDefaultListAndNoOthers) {
    // Every printable code in a subfield of its own, beside an $a: the default
    // list is the digits and the small letters, and the one walk of the plain kind
    // keeps what the general steps keep.
    for (int octet = 0x21; octet < 0x7F; ++octet) {
        const char code = static_cast<char>(octet);
        SCOPED_TRACE(std::string("code ") + code);
        Utf8MarcRecordClass r;
        AddBookFields(r);
        r.FldAdd("500", "  ", std::string("\x1F" "ax\x1F") + code + "t");
        ASSERT_TRUE(r.FldFindFirst("500"));
        // The subfields as the record keeps them, in their order: a code it cannot
        // use is stored as "9", and some codes go first.
        std::string expected;
        int shown = 0;
        for (bool more = r.SfdMoveFirst(true); more; more = r.SfdMoveNext(true)) {
            const std::string stored = r.SfdCode();
            ASSERT_EQ(stored.size(), 1U);
            const char c = stored.front();
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) continue;
            expected += (expected.empty() ? "|" : " |") + stored + " " + r.SfdText();
            ++shown;
        }
        const bool listed = (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z');
        // A given code in the list makes two subfields shown, any other leaves the $a alone. The
        // count is needed because a subfield lost on storing would be missing from the expected
        // text as well.
        EXPECT_EQ(shown, listed ? 2 : 1);
        const std::string general = r.Marc2HexDisplay(
            r.RemoveDelimiters(r.AddSpacesAroundDelimiters(r.FldTextWithOnlyCertainSubfields("", "")), "|"));
        EXPECT_EQ(r.FldTextFormatted(0, false, 10, "", ""), expected);
        EXPECT_EQ(general, expected);
        // The field was added, so its line is marked changed.
        EXPECT_TRUE(r.TextFormatted(0, 2, "", true, 10, 0).ends_with("\r\n*500:  : " + expected));
    }
}

TEST(RecordDisplayTest, PlainKindOfADeletedSubfieldLeavesItOut) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    r.FldFindFirst("100");
    r.SfdFindFirst("d");
    r.SfdDelete(false);
    // The blank that stood before the deleted subfield's delimiter is gone as well.
    EXPECT_EQ(r.FldTextFormatted(0, false, 10, "", ""), "|a Smith, John,");
}

TEST(RecordDisplayTest, SubfieldKinds) {
    Utf8MarcRecordClass r;
    AddBookFields(r);
    r.FldFindFirst("245");
    r.SfdMoveFirst(true);
    EXPECT_EQ(r.SfdTextFormatted(3), "Caf\xC3\xA9 {life} \\ more");
    EXPECT_EQ(r.SfdTextFormatted(0), "Caf\\&HC3\\&HA9 {life} \\ more");
    EXPECT_EQ(r.SfdTextFormatted(15), "Caf[U+00E9] {life} \\ more");
    EXPECT_EQ(r.SfdTextFormatted(10), "");
    // The cursor now stands before the first subfield, so there is none to show.
    r.SfdMoveTop();
    EXPECT_EQ(r.SfdTextFormatted(3), "");
}

TEST(RecordDisplayTest, MarcEightRecordGivesTheSameRtfAsUtf8) {
    Utf8MarcRecordClass utf8;
    Utf8MarcRecordClass marc8;
    marc8.CharacterSetOut("M");
    utf8.FldAdd("245", "10", Marc("$aCafe\xCC\x81"));
    marc8.FldAdd("245", "10", Marc("$aCaf\xE2" "e"));
    // UTF-8 has the accent CC 81 after its e, MARC-8 has E2 in front of it. The results are
    // compared with each other, so the order must be settled before the RTF is written.
    EXPECT_EQ(marc8.FldTextFormatted(10, false, 10, "", ""), utf8.FldTextFormatted(10, false, 10, "", ""));
}

}  // namespace
}  // namespace quillmark
