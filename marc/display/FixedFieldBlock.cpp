// The labelled fixed-field block of a formatted record (see FixedFieldBlock.h).
#include "marc/display/FixedFieldBlock.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "marc/display/RtfText.h"
#include "platform/VbString.h"

namespace quillmark::display {
namespace {

// Chooses the text a value is cut from and, in the highlighted block, the table of allowed values:
// "000" for the leader, "008" for the 008.
enum class From { Leader, F008 };

// One label and the value at MARC positions first to last (counted from 0).
struct Item {
    // A view of a string literal, which lives as long as the program. The label carries its own
    // blanks and punctuation, since the builder puts nothing between items.
    std::string_view Label;
    From Source;
    int First;
    // Inclusive, so a single position has Last equal to First.
    int Last;
};
using Line = std::vector<Item>;

// A layout as data: changing a display means editing a table, not the builder. The tables hold
// vectors filled during static initialization, whose order between source files is not fixed, so
// code that runs in another file's static initializers must not rely on them.
struct Block {
    std::vector<Line> Lines;
    // Tables that leave this out get true; those that want no closing separator give false as a
    // second initializer after their lines.
    bool LastLineEnds = true;  // whether the last line is followed by the separator
};

// Leader values here are always one character, so one position is enough.
constexpr Item L(std::string_view label, int pos) { return {label, From::Leader, pos, pos}; }
// Without `last` the item covers one position: F("  Form: ", 23) is 008/23 alone, while F("
// Dates: ", 7, 10) is the four characters 008/07 to 008/10.
constexpr Item F(std::string_view label, int first, int last = -1) {
    return {label, From::F008, first, last < 0 ? first : last};
}

// ----- layout 2 -----
const Block kLayout2Authority{{
    {L("Rec stat: ", 5), F("  Entered: ", 0, 5), L(" Char:      ", 9)},
    {L("Type:     ", 6), F("  Upd status:  ", 31), L("  Enc lvl:   ", 17), F("  Source:   ", 39)},
    {F("Roman:    ", 7), F("  Ref status:  ", 29), F("  Mod rec:   ", 38), F("  Name use: ", 14)},
    {F("Govt agn: ", 28), F("  Auth status: ", 33), F("  Subj:      ", 11), F("  Subj use: ", 15)},
    {F("Series:   ", 12), F("  Auth/ref:    ", 9), F("  Geo subd:  ", 6), F("  Ser use:  ", 16)},
    {F("Ser num:  ", 13), F("  Name:        ", 32), F("  Subdiv tp: ", 17), F("  Rules:    ", 10)},
}};
// The blanks in the labels line up columns in a fixed-width font: Type or BLvl takes 7 characters
// with its value and ELvl or Form takes 9, so Srce and Conf both follow 16 characters and need the
// same five blanks. The second date has only a comma as its label, so the dates read "1998,2001".
const Block kLayout2Books{{
    {L("Rec stat: ", 5), F("  Entered: ", 0, 5), L("  Char:    ", 9)},
    {L("Type: ", 6), L("  ELvl: ", 17), F("     Srce: ", 39), F("  Audn: ", 22), L("  Ctrl: ", 8),
     F("  Lang: ", 35, 37)},
    {L("BLvl: ", 7), F("  Form: ", 23), F("     Conf: ", 29), F("  Biog: ", 34), F("  MRec: ", 38),
     F("  Ctry: ", 15, 17)},
    {F("         Cont: ", 24, 27), F("  GPub: ", 28), F("  LitF: ", 33), F("  Indx: ", 31)},
    {L("Desc: ", 18), F("  Ills: ", 18, 21), F("  Fest: ", 30), F("  DtSt: ", 6), F("  Dates: ", 7, 10),
     F(",", 11, 14)},
}};
// Time holds three characters where Audn above it holds one, so Ctrl has four leading blanks and
// MRec two, and both labels begin in the same column. Form is read from 008/29 here, not from
// 008/23 as for books.
const Block kLayout2Visual{{
    {L("Rec stat: ", 5), F("  Entered: ", 0, 5), L("  Char:    ", 9)},
    {L("Type: ", 6), L("  ELvl: ", 17), F("  Srce: ", 39), F("  Audn: ", 22), L("    Ctrl: ", 8),
     F("  Lang: ", 35, 37)},
    {L("BLvl: ", 7), F("  Form: ", 29), F("  GPub: ", 28), F("  Time: ", 18, 20), F("  MRec: ", 38),
     F("  Ctry: ", 15, 17)},
    {L("Desc: ", 18), F("  TMat: ", 33), F("  Tech: ", 34), F("  DtSt: ", 6), F("    Dates: ", 7, 10),
     F(",", 11, 14)},
}};
// Form of item of music is 008/23 in MARC 21.
const Block kLayout2Music{{
    {L("Rec stat: ", 5), F("  Entered: ", 0, 5), L("  Char:    ", 9)},
    {L("Type: ", 6), L("  ELvl: ", 17), F("  Srce: ", 39), F("   Audn: ", 22), L("       Ctrl: ", 8),
     F("  Lang: ", 35, 37)},
    {L("BLvl: ", 7), F("  Form: ", 23), F("  Comp: ", 18, 19), F("  AccM: ", 24, 29), F("  MRec: ", 38),
     F("  Ctry: ", 15, 17)},
    {F("         Part: ", 21), F("  TrAr: ", 33)},
    {L("Desc: ", 18), F("  FMus: ", 20), F("  LTxt: ", 30, 31), F("  DtSt: ", 6), F("       Dates: ", 7, 10),
     F(",", 11, 14)},
}};
// SpFm is two characters shorter than Relf above it, so MRec has two more leading blanks than Ctrl
// to begin in the same column. A change to the width of one item has to be balanced in the next
// label.
const Block kLayout2Maps{{
    {L("Rec stat: ", 5), F("  Entered: ", 0, 5), L("  Char:    ", 9)},
    {L("Type: ", 6), L("  ELvl: ", 17), F("  Srce: ", 39), F("   Relf: ", 18, 21), L("  Ctrl: ", 8),
     F("  Lang: ", 35, 37)},
    {L("BLvl: ", 7), F("  Form: ", 29), F("  GPub: ", 28), F("   SpFm: ", 33, 34), F("    MRec: ", 38),
     F("  Ctry: ", 15, 17)},
    {F("CrTp: ", 25), F("  Indx: ", 31), F("  Proj: ", 22, 23), F("  DtSt: ", 6), F("     Dates: ", 7, 10),
     F(",", 11, 14)},
}};
// Cont starts at 008/25 here and not at 24 as for books, because 008/24 is shown on its own as
// EntW. Four blanks before GPub, Freq and Regl keep these three under one another.
const Block kLayout2Serials{{
    {L("Rec stat: ", 5), F("  Entered: ", 0, 5), L("  Char:    ", 9)},
    {L("Type: ", 6), L("  ELvl: ", 17), F("  Srce: ", 39), F("    GPub: ", 28), L("  Ctrl: ", 8),
     F("  Lang: ", 35, 37)},
    {L("BLvl: ", 7), F("  Form: ", 23), F("  Conf: ", 29), F("    Freq: ", 18), F("  MRec: ", 38),
     F("  Ctry: ", 15, 17)},
    {F("S/L:  ", 34), F("  Orig: ", 22), F("  EntW: ", 24), F("    Regl: ", 19), F("  Alph: ", 33)},
    {L("Desc: ", 18), F("  SrTp: ", 21), F("  Cont: ", 25, 27), F("  DtSt: ", 6), F("  Dates: ", 7, 10),
     F(",", 11, 14)},
}};
// The highlighted authority block: labels one or two blanks shorter, since each
// value comes with a blank on either side.
const Block kLayout2AuthorityHighlighted{{
    {L("Rec stat:", 5), F(" Entered:", 0, 5), L("Char:     ", 9)},
    {L("Type:    ", 6), F(" Upd status: ", 31), L(" Enc lvl:  ", 17), F(" Source:  ", 39)},
    {F("Roman:   ", 7), F(" Ref status: ", 29), F(" Mod rec:  ", 38), F(" Name use:", 14)},
    {F("Govt agn:", 28), F(" Auth status:", 33), F(" Subj:     ", 11), F(" Subj use:", 15)},
    {F("Series:  ", 12), F(" Auth/ref:   ", 9), F(" Geo subd: ", 6), F(" Ser use: ", 16)},
    {F("Ser num: ", 13), F(" Name:       ", 32), F(" Subdiv tp:", 17), F(" Rules:   ", 10)},
}};

// ----- layout 1 -----
const Block kLayout1Authority{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5), L(" Char: ", 9)},
    {L("Type: ", 6), F(" Upd status: ", 31), L(" Enc lvl: ", 17), F(" Source: ", 39)},
    {F("Roman: ", 7), F(" Ref status: ", 29), F(" Mod rec: ", 38), F(" Name use: ", 14)},
    {F("Govt agn: ", 28), F(" Auth status: ", 33), F(" Subj: ", 11), F(" Subj use: ", 15)},
    {F("Series: ", 12), F(" Auth/ref: ", 9), F(" Geo subd: ", 6), F(" Ser use: ", 16)},
    {F("Ser num: ", 13), F(" Name: ", 32), F(" Subdiv tp: ", 17), F(" Rules: ", 10)},
}};
// Layout 1 sets items apart by one blank and does not pad them into columns, so the same positions
// as in layout 2 come with shorter labels.
const Block kLayout1Books{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5), L(" Char: ", 9)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Audn: ", 22), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 23), F(" Conf: ", 29), F(" Biog: ", 34), F(" MRec: ", 38), F(" Ctry: ", 15, 17)},
    {F("Cont: ", 24, 27), F(" GPub: ", 28), F(" LitF: ", 33), F(" Indx: ", 31)},
    {L("Desc: ", 18), F(" Ills: ", 18, 21), F(" Fest: ", 30), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
// Layout 2 has no block for format "D" and falls back to this one, so a change here shows in both
// layouts.
const Block kLayout1Computer{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Audn:  ", 22), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" File: ", 26), F(" GPub: ", 28), F(" MRec:  ", 38), F(" Ctry:  ", 15, 17)},
    {L("Desc: ", 18), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
// The first line stops after the entry date; Leader/09, shown as Char in the books block, is not
// part of it.
const Block kLayout1Visual{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Audn:  ", 22), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 29), F(" GPub: ", 28), F(" Time: ", 18, 20), F(" MRec: ", 38), F(" Ctry: ", 15, 17)},
    {L("Desc: ", 18), F(" TMat: ", 33), F(" Tech:  ", 34), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
// Serves format "H" in every layout: layout 0 names it directly, and layout 2 reaches it through
// layout 1. "FMT H" is fixed text inside the first label, not a value from the record. No
// separator follows the last line.
const Block kLayout1Holdings{{
                                  {L("FMT H RT ", 6), L(" STAT ", 5), L(" E/LVL ", 17), L(" CHAR ", 9)},
                                  {F("R/STAT ", 6), F(" MTHD ", 7), F(" DT/CAN ", 8, 11), F(" G/RTN ", 12),
                                   F(" S/RTN ", 13, 15), F(" CMPLT ", 16), F(" LEND ", 20), F(" REPOL ", 21),
                                   F(" LAN ", 22, 24)},
                                  {F("SEP/COMP ", 25), F(" RPT/DT ", 26, 31)},
                              },
                              false};
// Form of item is 008/23 of music and 008/29 of maps, and the type of
// cartographic material 008/25, in MARC 21.
const Block kLayout1Music{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Audn:  ", 22), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 23), F(" Comp:  ", 18, 19), F(" AccM: ", 24, 29), F(" MRec: ", 38),
     F(" Ctry: ", 15, 17)},
    {L("Desc: ", 18), F(" FMus: ", 20), F(" LTxt: ", 30, 31), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
// Desc has a line to itself after the dates, so this block has five lines, where the music block
// puts Desc at the head of its fourth.
const Block kLayout1Maps{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Relf: ", 18, 21), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 29), F(" GPub: ", 28), F(" SpFm:  ", 33, 34), F(" MRec: ", 38),
     F(" Ctry: ", 15, 17)},
    {F("CrTp: ", 25), F(" Indx: ", 31), F(" Proj: ", 22, 23), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
    {L("Desc: ", 18)},
}};
// Carries 008/20 as ISSN, which the layout 2 block for serials does not show; the other 008
// positions are the same in both.
const Block kLayout1Serials{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" GPub: ", 28), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 23), F(" Conf: ", 29), F(" Freq:  ", 18), F(" MRec: ", 38), F(" Ctry: ", 15, 17)},
    {F("S/L: ", 34), F(" Orig: ", 22), F(" EntW: ", 24), F(" Regl: ", 19), F(" ISSN: ", 20), F(" Alph: ", 33)},
    {L("Desc: ", 18), F(" SrTp: ", 21), F(" Cont: ", 25, 27), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
// A single line made from the 008 alone, with the format code as fixed text in its first label.
// Layout 2 uses it as well, through the fallback to layout 1.
const Block kLayout1Mixed{{
    {F("FMT U  SRC ", 39), F(" PLACE ", 15, 17), F(" LANG ", 35, 37), F(" MOD ", 38), F(" REPRO ", 23),
     F(" D/CODE ", 6), F(" DT/1 ", 7, 10), F(" DT/2 ", 11, 14)},
}};

// ----- layout 0 -----
const Block kLayout0Authority{{
                                  {L("RT ", 6), L(" STAT ", 5), L(" E/LVL ", 17), L(" CHAR ", 9),
                                   F(" FMT A  LANG ", 8), F(" SUBD ", 17)},
                                  {F("SRC ", 39), F(" ROM ", 7), F(" MOD ", 38), F(" UNIQUE ", 32), F(" GOVT ", 28),
                                   F(" S/SYS ", 11), F(" D/I ", 6), F(" NUM ", 13), F(" S/TYP ", 12)},
                                  {F("NAME ", 14), F(" SUBJ ", 15), F(" SER ", 16), F(" KIND ", 9),
                                   F(" H/ESTAB ", 33), F(" T/EVAL ", 29), F(" IP ", 31), F(" RULES ", 10)},
                              },
                              false};
// The first line of every bibliographic block follows its format code.
const Line kLayout0RecordType{L(" RT ", 6), L(" BL ", 7), L(" STAT ", 5), L(" E/LVL ", 17), L(" DCF ", 18),
                              L(" CHAR ", 9)};
// Follows the record-type line, so it holds 008 values only. Its last line is closed by a
// separator, as in the serials and mixed blocks of this layout.
const Block kLayout0Books{{
    {F("SRC ", 39), F(" PLACE ", 15, 17), F(" LANG ", 35, 37), F(" MOD ", 38), F(" T/AUD ", 22), F(" REPRO ", 23),
     F(" D/CODE ", 6), F(" DT/1 ", 7, 10), F(" DT/2 ", 11, 14)},
    {F("CONT ", 24, 27), F(" ILLUS ", 18, 21), F(" GOVT ", 28), F(" BIOG ", 34), F(" FEST ", 30), F(" CONF ", 29),
     F(" LITF ", 33), F(" INDX ", 31)},
}};
// Unlike the layout 2 block, CONT takes 008/24 to 008/27 as one value of four characters, with no
// separate item for 008/24.
const Block kLayout0Serials{{
    {F("SRC ", 39), F(" PLACE ", 15, 17), F(" LANG ", 35, 37), F(" MOD ", 38), F(" OA ", 33), F(" REPRO ", 23),
     F(" D/CODE ", 6), F(" DT/1 ", 7, 10), F(" DT/2 ", 11, 14)},
    {F("CONT ", 24, 27), F(" S/T ", 21), F(" FREQ ", 18), F(" REG ", 19), F(" MED ", 22), F(" GOVT ", 28),
     F(" ISDS ", 20), F(" CONF ", 29), F(" SLE ", 34)},
}};
// Ends without a separator, as do the visual, music and maps blocks of this layout; what the
// caller adds next continues on the same line unless it brings its own break.
const Block kLayout0Computer{{
                                 {F("SRC ", 39), F(" PLACE ", 15, 17), F(" LANG ", 35, 37), F(" MOD ", 38),
                                  F(" T/AUD ", 22), F(" D/CODE ", 6), F(" DT/1 ", 7, 10), F(" DT/2 ", 11, 14)},
                                 {F("DF/TYP ", 26), F(" GOVT ", 28)},
                             },
                             false};
// Target audience of visual materials is 008/22 in MARC 21, as for the others.
const Block kLayout0Visual{{
                               {F("SRC ", 39), F(" PLACE ", 15, 17), F(" LANG ", 35, 37), F(" MOD ", 38),
                                F(" T/AUD ", 22), F(" D/CODE ", 6), F(" DT/1 ", 7, 10), F(" DT/2 ", 11, 14)},
                               {F("T/MAT ", 33), F(" TECH ", 34), F(" GOVT ", 28), F(" A/MAT ", 22, 26),
                                F(" R/TIME ", 18, 20)},
                           },
                           false};
// The first label begins with a blank, as in the maps and mixed blocks, so the line starts one
// character further in than for books.
const Block kLayout0Music{{
                              {F(" SRC ", 39), F(" PLACE ", 15, 17), F(" LANG ", 35, 37), F(" MOD ", 38),
                               F(" T/AUD ", 22), F(" REPRO ", 23), F(" D/CODE ", 6), F(" DT/1 ", 7, 10),
                               F(" DT/2 ", 11, 14)},
                              {F("F/COMP ", 18, 19), F(" SCORE ", 20), F(" A/MAT ", 24, 29), F(" L/TEXT ", 30, 31)},
                          },
                          false};
// Type of cartographic material is 008/25 in MARC 21.
const Block kLayout0Maps{{
                             {F(" SRC ", 39), F(" PLACE ", 15, 17), F(" LANG ", 35, 37), F(" MOD ", 38),
                              F(" CM/TYP ", 25), F(" D/CODE ", 6), F(" DT/1 ", 7, 10), F(" DT/2 ", 11, 14)},
                             {F("BME ", 22, 24), F(" RELIEF ", 18, 21), F(" SP/FORM ", 33, 34), F(" GOVT ", 28),
                              F(" INDX ", 31)},
                         },
                         false};
// One line of 008 values; with the record-type line ahead of it the display has two lines, each
// closed by a separator.
const Block kLayout0Mixed{{
    {F(" SRC ", 39), F(" PLACE ", 15, 17), F(" LANG ", 35, 37), F(" MOD ", 38), F(" REPRO ", 23), F(" D/CODE ", 6),
     F(" DT/1 ", 7, 10), F(" DT/2 ", 11, 14)},
}};
// With no lines the builder's loop never runs, so the result is empty and not even a separator is
// added, although LastLineEnds is true.
const Block kLayout0RecordTypeOnly{{}};

// The whole code is compared, case included. A null result is no error: it sends the caller to
// layout 1, as happens for "D", "H" and "U".
const Block* Layout2Block(std::string_view format) {
    if (format == "A") return &kLayout2Authority;
    if (format == "B") return &kLayout2Books;
    if (format == "F") return &kLayout2Visual;
    if (format == "M") return &kLayout2Music;
    if (format == "P") return &kLayout2Maps;
    if (format == "S") return &kLayout2Serials;
    return nullptr;
}

// Null here means that no labelled block exists for the format, and the caller shows the 008 text
// as it is.
const Block* Layout1Block(std::string_view format) {
    if (format == "A") return &kLayout1Authority;
    if (format == "B") return &kLayout1Books;
    if (format == "D") return &kLayout1Computer;
    if (format == "F") return &kLayout1Visual;
    if (format == "H") return &kLayout1Holdings;
    if (format == "M") return &kLayout1Music;
    if (format == "P") return &kLayout1Maps;
    if (format == "S") return &kLayout1Serials;
    if (format == "U") return &kLayout1Mixed;
    return nullptr;
}

// Table positions count from 0 and Mid counts from 1, so positions 7 to 10 become start 8 and
// length 4. The result is a view into `in`, to be used while the input is alive and unchanged.
std::string_view ValueOf(const FixedFieldBlockInput& in, const Item& item) {
    const std::string& source = item.Source == From::Leader ? in.Leader : in.Field008;
    return vb::MidView(source, item.First + 1, item.Last - item.First + 1);
}

// Joins label and value for each item, line by line. With `highlighted` set, HighlightTables is
// dereferenced without a test, so the caller must have made sure that it is not null.
std::string Build(const FixedFieldBlockInput& in, const Block& block, bool highlighted) {
    std::string out;
    // Only saves regrowing the string; a longer block still comes out whole.
    out.reserve(512);  // the longest block with its labels, values and separators
    for (std::size_t n = 0; n < block.Lines.size(); ++n) {
        for (const Item& item : block.Lines[n]) {
            if (highlighted) {
                const bool leader = item.Source == From::Leader;
                // The allowed values are keyed by position counted from 1, hence First + 1: 008/39
                // is looked up under 40. This call also adds the label and a blank on either side
                // of the value, so the rest of the loop body is skipped.
                out += RenderFixedFieldValue(*in.HighlightTables, item.Label, leader ? "000" : "008",
                                             leader ? in.Leader : in.Field008, item.First + 1,
                                             item.Last - item.First + 1, in.ColorIndex);
                continue;
            }
            // Labels go out unescaped even for RTF, since none in the tables holds a backslash or
            // a brace; a new label with one would need escaping.
            out += item.Label;
            const std::string_view value = ValueOf(in, item);
            if (in.Rtf)
                out += EscapeRtfText(value);
            else
                out += value;
        }
        // Separators stand between lines in every block; only the one after the last line depends
        // on the table.
        if (n + 1 < block.Lines.size() || block.LastLineEnds) out += in.Separator;
    }
    return out;
}

// A bibliographic block of layout 0, chosen by the type of record (Leader/06),
// with the code of its format in front.
std::pair<const Block*, std::string_view> Layout0BibliographicBlock(const FixedFieldBlockInput& in) {
    // Leader/06 is the 7th character when counted from 1.
    const std::string type = vb::Mid(in.Leader, 7, 1);
    // The test for an empty type is needed because find returns 0 for an empty text: a leader too
    // short to have a type would otherwise match "at" and be shown as a book.
    auto is = [&type](std::string_view types) { return !type.empty() && types.find(type) != std::string_view::npos; };
    // The Serial flag counts only for types "a" and "t"; for the other types it has no effect.
    if (is("at")) return in.Serial ? std::pair{&kLayout0Serials, "FMT S "} : std::pair{&kLayout0Books, "FMT B "};
    if (is("m")) return {&kLayout0Computer, "FMT D "};
    if (is("gkor")) return {&kLayout0Visual, "FMT F "};
    if (is("cdij")) return {&kLayout0Music, "FMT M "};
    if (is("ef")) return {&kLayout0Maps, "FMT P "};
    if (is("bp")) return {&kLayout0Mixed, "FMT U "};
    // An unknown or absent type gets neither a format code nor 008 lines, and only the record-type
    // line remains.
    return {&kLayout0RecordTypeOnly, ""};
}

std::string Layout0(const FixedFieldBlockInput& in) {
    // The prefix selects font 1 in RTF. Only the authority block of this layout gets it, and only
    // when the input asks for the wrapper.
    if (in.Format == "A") return (in.Wrapper ? "\\f1 " : "") + Build(in, kLayout0Authority, false);
    if (in.Format == "H") return Build(in, kLayout1Holdings, false);
    // The length test keeps out texts that find would accept as part of the list: an empty format,
    // or a run such as "BD". "A" and "H" are missing from the list because they have returned
    // already.
    if (in.Format.size() == 1 && std::string_view("BDFMPSU").find(in.Format) != std::string_view::npos) {
        // From here the type of record decides, not the format: a record with format "B" and type
        // "e" gets the maps block and "FMT P ".
        const auto [block, code] = Layout0BibliographicBlock(in);
        // Wraps the shared line as a block whose last line ends, which puts a separator between it
        // and the 008 lines. For a book of type "a" and level "m" the text begins "FMT B  RT a BL
        // m".
        const Block recordType{{kLayout0RecordType}};
        return std::string(code) + Build(in, recordType, false) + Build(in, *block, false);
    }
    // Other kinds of record: the 008 text on a line of its own, nothing after it.
    return in.Separator + "\n" + (in.Rtf ? EscapeRtfText(in.Field008) : in.Field008);
}

// For a format without a block, the 008 text stands between two separators before it and one after
// it, escaped when the output is RTF.
std::string Layout1(const FixedFieldBlockInput& in) {
    if (const Block* block = Layout1Block(in.Format)) return Build(in, *block, false);
    const std::string f008 = in.Rtf ? EscapeRtfText(in.Field008) : in.Field008;
    return in.Separator + in.Separator + f008 + in.Separator;
}

}  // namespace

// Any layout other than 0, 1 or 2 gives an empty text, which a caller cannot tell from a block
// that has nothing to show.
std::string FixedFieldBlock(const FixedFieldBlockInput& in) {
    if (in.Layout == 0) return Layout0(in);
    if (in.Layout == 1) return Layout1(in);
    if (in.Layout != 2) return {};
    const Block* block = Layout2Block(in.Format);
    // This test must come before the block is dereferenced below; formats known only to layout 1
    // are shown in its form.
    if (block == nullptr) return Layout1(in);
    // Highlighting needs an authority record, a colour index of 2 or more and loaded tables. If
    // one of them is lacking, the plain block with its wider labels is used, as its values come
    // without added blanks.
    if (in.Format == "A" && in.ColorIndex > 1 && in.HighlightTables != nullptr)
        return Build(in, kLayout2AuthorityHighlighted, true);
    return Build(in, *block, false);
}

}  // namespace quillmark::display
