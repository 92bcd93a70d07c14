// The labelled fixed-field block of a formatted record (see FixedFieldBlock.h).
#include "marc/display/FixedFieldBlock.h"

#include <initializer_list>
#include <vector>

#include "marc/display/RtfText.h"
#include "platform/VbString.h"

namespace quillmark::display {
namespace {

enum class From { Leader, F008 };

// One label and the value at MARC positions first to last (counted from 0).
struct Item {
    std::string_view Label;
    From Source;
    int First;
    int Last;
};
using Line = std::vector<Item>;

struct Block {
    std::vector<Line> Lines;
    bool LastLineEnds = true;  // whether the last line is followed by the separator
};

constexpr Item L(std::string_view label, int pos) { return {label, From::Leader, pos, pos}; }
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
const Block kLayout2Maps{{
    {L("Rec stat: ", 5), F("  Entered: ", 0, 5), L("  Char:    ", 9)},
    {L("Type: ", 6), L("  ELvl: ", 17), F("  Srce: ", 39), F("   Relf: ", 18, 21), L("  Ctrl: ", 8),
     F("  Lang: ", 35, 37)},
    {L("BLvl: ", 7), F("  Form: ", 29), F("  GPub: ", 28), F("   SpFm: ", 33, 34), F("    MRec: ", 38),
     F("  Ctry: ", 15, 17)},
    {F("CrTp: ", 25), F("  Indx: ", 31), F("  Proj: ", 22, 23), F("  DtSt: ", 6), F("     Dates: ", 7, 10),
     F(",", 11, 14)},
}};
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
const Block kLayout1Books{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5), L(" Char: ", 9)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Audn: ", 22), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 23), F(" Conf: ", 29), F(" Biog: ", 34), F(" MRec: ", 38), F(" Ctry: ", 15, 17)},
    {F("Cont: ", 24, 27), F(" GPub: ", 28), F(" LitF: ", 33), F(" Indx: ", 31)},
    {L("Desc: ", 18), F(" Ills: ", 18, 21), F(" Fest: ", 30), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
const Block kLayout1Computer{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Audn:  ", 22), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" File: ", 26), F(" GPub: ", 28), F(" MRec:  ", 38), F(" Ctry:  ", 15, 17)},
    {L("Desc: ", 18), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
const Block kLayout1Visual{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Audn:  ", 22), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 29), F(" GPub: ", 28), F(" Time: ", 18, 20), F(" MRec: ", 38), F(" Ctry: ", 15, 17)},
    {L("Desc: ", 18), F(" TMat: ", 33), F(" Tech:  ", 34), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
const Block kLayout1Holdings{{
                                  {L("FMT H RT ", 6), L(" STAT ", 5), L(" E/LVL ", 17), L(" CHAR ", 9)},
                                  {F("R/STAT ", 6), F(" MTHD ", 7), F(" DT/CAN ", 8, 11), F(" G/RTN ", 12),
                                   F(" S/RTN ", 13, 15), F(" CMPLT ", 16), F(" LEND ", 20), F(" REPOL ", 21),
                                   F(" LAN ", 22, 24)},
                                  {F("SEP/COMP ", 25), F(" RPT/DT ", 26, 31)},
                              },
                              false};
const Block kLayout1Music{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Audn:  ", 22), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 20), F(" Comp:  ", 18, 19), F(" AccM: ", 24, 29), F(" MRec: ", 38),
     F(" Ctry: ", 15, 17)},
    {L("Desc: ", 18), F(" FMus: ", 20), F(" LTxt: ", 30, 31), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
const Block kLayout1Maps{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" Relf: ", 18, 21), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 23), F(" GPub: ", 28), F(" SpFm:  ", 33, 34), F(" MRec: ", 38),
     F(" Ctry: ", 15, 17)},
    {F("CrTp: ", 24), F(" Indx: ", 31), F(" Proj: ", 22, 23), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
    {L("Desc: ", 18)},
}};
const Block kLayout1Serials{{
    {L("Rec stat: ", 5), F(" Entered: ", 0, 5)},
    {L("Type: ", 6), L(" ELvl: ", 17), F(" Srce: ", 39), F(" GPub: ", 28), L(" Ctrl: ", 8), F(" Lang: ", 35, 37)},
    {L("BLvl: ", 7), F(" Form: ", 23), F(" Conf: ", 29), F(" Freq:  ", 18), F(" MRec: ", 38), F(" Ctry: ", 15, 17)},
    {F("S/L: ", 34), F(" Orig: ", 22), F(" EntW: ", 24), F(" Regl: ", 19), F(" ISSN: ", 20), F(" Alph: ", 33)},
    {L("Desc: ", 18), F(" SrTp: ", 21), F(" Cont: ", 25, 27), F(" DtSt: ", 6), F(" Dates: ", 7, 10), F(",", 11, 14)},
}};
const Block kLayout1Mixed{{
    {F("FMT U  SRC ", 39), F(" PLACE ", 15, 17), F(" LANG ", 35, 37), F(" MOD ", 38), F(" REPRO ", 23),
     F(" D/CODE ", 6), F(" DT/1 ", 7, 10), F(" DT/2 ", 11, 14)},
}};

const Block* Layout2Block(std::string_view format) {
    if (format == "A") return &kLayout2Authority;
    if (format == "B") return &kLayout2Books;
    if (format == "F") return &kLayout2Visual;
    if (format == "M") return &kLayout2Music;
    if (format == "P") return &kLayout2Maps;
    if (format == "S") return &kLayout2Serials;
    return nullptr;
}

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

std::string ValueOf(const FixedFieldBlockInput& in, const Item& item) {
    const std::string& source = item.Source == From::Leader ? in.Leader : in.Field008;
    return vb::Mid(source, item.First + 1, item.Last - item.First + 1);
}

std::string Build(const FixedFieldBlockInput& in, const Block& block, bool highlighted) {
    std::string out;
    for (std::size_t n = 0; n < block.Lines.size(); ++n) {
        for (const Item& item : block.Lines[n]) {
            if (highlighted) {
                const bool leader = item.Source == From::Leader;
                out += RenderFixedFieldValue(*in.HighlightTables, item.Label, leader ? "000" : "008",
                                             leader ? in.Leader : in.Field008, item.First + 1,
                                             item.Last - item.First + 1, in.ColorIndex);
                continue;
            }
            out += item.Label;
            const std::string value = ValueOf(in, item);
            out += in.Rtf ? EscapeRtfText(value) : value;
        }
        if (n + 1 < block.Lines.size() || block.LastLineEnds) out += in.Separator;
    }
    return out;
}

std::string Layout1(const FixedFieldBlockInput& in) {
    if (const Block* block = Layout1Block(in.Format)) return Build(in, *block, false);
    const std::string f008 = in.Rtf ? EscapeRtfText(in.Field008) : in.Field008;
    return in.Separator + in.Separator + f008 + in.Separator;
}

}  // namespace

std::string FixedFieldBlock(const FixedFieldBlockInput& in) {
    if (in.Layout == 1) return Layout1(in);
    if (in.Layout != 2) return {};
    const Block* block = Layout2Block(in.Format);
    if (block == nullptr) return Layout1(in);
    if (in.Format == "A" && in.ColorIndex > 1 && in.HighlightTables != nullptr)
        return Build(in, kLayout2AuthorityHighlighted, true);
    return Build(in, *block, false);
}

}  // namespace quillmark::display
