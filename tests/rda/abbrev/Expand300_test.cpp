// The physical description (300): the word table row by row, the subfield
// expansion and the field walk with its recoding after " : ", " ; " and "+".
#include "rda/abbrev/Expand300.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"
#include "rda/AddFieldsErrorList.h"
#include "rda/abbrev/Abbreviations300.h"

namespace quillmark::rda {
namespace {

// Tests write $ where a record holds the subfield delimiter 0x1F. Shown turns delimiters into $
// for comparing, and Marc, below, goes the other way. The pair swaps each such character blindly,
// so a text with a real dollar sign would not survive the way there and back.
std::string Shown(const std::string& text) { return vb::Replace(text, "\x1F", "$"); }
std::string Marc(const std::string& text) { return vb::Replace(text, "$", "\x1F"); }

// A bibliographic record whose leader gives type (06) and punctuation (18).
void SetLeader(Utf8MarcRecordClass& r, char type, char form) {
    // The indexes count from 0, as leader positions do, so 6 and 18 need no adjustment. The other
    // positions of the template are the same in each test, which leaves the record type and the
    // punctuation form as the two parts of the leader that can change a result. A record that does
    // not pass through here has whatever leader a fresh object starts with.
    std::string leader = "00000nam a2200000 a 4500";
    leader[6] = type;
    leader[18] = form;
    r.Leader(leader);
}

// Runs one subfield with reports going to the shared list, no record id and both recasting
// switches off. The script small l is taken from the same record, because its bytes depend on the
// record's character set.
std::string Sub(Utf8MarcRecordClass& r, const std::string& code, const std::string& text) {
    const std::string l = r.MarcLScript();
    return Expand300Subfield(code, text, r, -1, l, "", false, false);
}

// The string l starts out empty and the walk fills it from the record, unlike Sub, which has to
// supply the character itself. The empty first argument is the language, taken as English; the
// second is a subfield code, left empty here because the text holds its own codes.
std::string Field(Utf8MarcRecordClass& r, const std::string& text) {
    std::string l;
    return Shown(Expand300Field("", "", Marc(text), r, -1, l, "", false, false));
}

// Flattens the shared list into "tag code message" strings so that a test can compare tag,
// subfield, wording and order in one check. Entries are numbered from 1. The list itself is left
// as it is, so a test that calls the expansion again must reset it first or it will see the old
// entries too.
std::vector<std::string> Messages() {
    std::vector<std::string> out;
    const AddFieldsErrorList& list = TheAddFieldsErrorList();
    for (long i = 1; i <= list.Count(); ++i) {
        out.push_back(list.Entry(i).Tag + " " + list.Entry(i).SubfieldCode + " " + list.Entry(i).Message);
    }
    return out;
}

// The error list outlives each test, so it is emptied on both sides: before, in case another suite
// left entries, and after, so that this one leaves none. The record is a member, and googletest
// builds a new fixture for each test, so a leader or field set in one test does not reach the
// next.
class Expand300Test : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorList(); }
    void TearDown() override { ResetErrorList(); }
    Utf8MarcRecordClass r;
};

// One word of the table with the results expected when nothing, 1 or 3 stands before it. The
// trailing zz keeps the word off the end of the subfield, where a final full stop is kept and
// would hide whether the word itself lost its own. Having no full stop, zz is not reported.
struct Row {
    const char* word;
    const char* code;
    const char* none;  // "word zz"
    const char* one;   // "1 word zz", without the "1 "
    const char* many;  // "3 word zz", without the "3 "
    // True when the word is not accepted in that subfield: it then keeps its full stop and each of
    // the three runs adds one message. Words tied to particular subfields have two rows, such as
    // numbers., which loses its stop in $a and is reported in $b.
    bool reported;
};

// Every row of the word table once, written in lower case.  "ill.." is left out:
// the blank step turns it into "ill. ." before the word is looked up.
const Row kRows[] = {
    {"abb.", "b", "abb. zz", "abb. zz", "abb. zz", false},
    {"carte.", "b", "carte. zz", "carte. zz", "carte. zz", false},
    {"cartes.", "b", "cartes. zz", "cartes. zz", "cartes. zz", false},
    {"coul.", "b", "coul. zz", "coul. zz", "coul. zz", false},
    {"couv.", "b", "couv. zz", "couv. zz", "couv. zz", false},
    {"darst.", "b", "darst. zz", "darst. zz", "darst. zz", false},
    {"farb.", "b", "farb. zz", "farb. zz", "farb. zz", false},
    {"graf.", "b", "graf. zz", "graf. zz", "graf. zz", false},
    {"il.", "b", "il. zz", "il. zz", "il. zz", false},
    {"ilustr.", "b", "ilustr. zz", "ilustr. zz", "ilustr. zz", false},
    {"kolor.", "b", "kolor. zz", "kolor. zz", "kolor. zz", false},
    {"kt.", "b", "kt. zz", "kt. zz", "kt. zz", false},
    {"cm.", "b", "cm. zz", "cm. zz", "cm. zz", false},
    {"mm.", "b", "mm. zz", "mm. zz", "mm. zz", false},
    {"rpm.", "b", "rpm. zz", "rpm. zz", "rpm. zz", false},
    {"album.", "b", "album zz", "album zz", "album zz", false},
    {"analog.", "b", "analog zz", "analog zz", "analog zz", false},
    {"annual.", "b", "annual zz", "annual zz", "annual zz", false},
    {"arms.", "b", "arms zz", "arms zz", "arms zz", false},
    {"atlas.", "b", "atlas zz", "atlas zz", "atlas zz", false},
    {"box.", "b", "box zz", "box zz", "box zz", false},
    {"boxes.", "b", "boxes zz", "boxes zz", "boxes zz", false},
    {"broadsheet.", "b", "broadsheet zz", "broadsheet zz", "broadsheet zz", false},
    {"broadside.", "b", "broadside zz", "broadside zz", "broadside zz", false},
    {"broadsides.", "b", "broadsides zz", "broadsides zz", "broadsides zz", false},
    {"card.", "b", "card zz", "card zz", "card zz", false},
    {"cards.", "b", "cards zz", "cards zz", "cards zz", false},
    {"case.", "b", "case zz", "case zz", "case zz", false},
    {"cartoons.", "b", "cartoons zz", "cartoons zz", "cartoons zz", false},
    {"cassette.", "b", "cassette zz", "cassette zz", "cassette zz", false},
    {"chart.", "b", "chart zz", "chart zz", "chart zz", false},
    {"charts.", "b", "charts zz", "charts zz", "charts zz", false},
    {"chiefly.", "b", "chiefly zz", "chiefly zz", "chiefly zz", false},
    {"cd-rom.", "b", "cd-rom zz", "cd-rom zz", "cd-rom zz", false},
    {"cd-roms.", "b", "cd-roms zz", "cd-roms zz", "cd-roms zz", false},
    {"color.", "b", "color zz", "color zz", "color zz", false},
    {"columns.", "b", "columns zz", "columns zz", "columns zz", false},
    {"container.", "b", "container zz", "container zz", "container zz", false},
    {"cover.", "b", "cover zz", "cover zz", "cover zz", false},
    {"digital.", "b", "digital zz", "digital zz", "digital zz", false},
    {"disc.", "b", "disc zz", "disc zz", "disc zz", false},
    {"discs.", "b", "discs zz", "discs zz", "discs zz", false},
    {"file.", "b", "file zz", "file zz", "file zz", false},
    {"files.", "b", "files zz", "files zz", "files zz", false},
    {"filmstrip.", "b", "filmstrip zz", "filmstrip zz", "filmstrip zz", false},
    {"filmstrips.", "b", "filmstrips zz", "filmstrips zz", "filmstrips zz", false},
    {"folded.", "b", "folded zz", "folded zz", "folded zz", false},
    {"folder.", "b", "folder zz", "folder zz", "folder zz", false},
    {"folders.", "b", "folders zz", "folders zz", "folders zz", false},
    {"foliations.", "b", "foliations zz", "foliations zz", "foliations zz", false},
    {"folio.", "b", "folio zz", "folio zz", "folio zz", false},
    {"form.", "b", "form zz", "form zz", "form zz", false},
    {"format.", "b", "format zz", "format zz", "format zz", false},
    {"forms.", "b", "forms zz", "forms zz", "forms zz", false},
    {"graph.", "b", "graph zz", "graph zz", "graph zz", false},
    {"graphs.", "b", "graphs zz", "graphs zz", "graphs zz", false},
    {"group.", "b", "group zz", "group zz", "group zz", false},
    {"groups.", "b", "groups zz", "groups zz", "groups zz", false},
    {"html.", "b", "html zz", "html zz", "html zz", false},
    {"information.", "b", "information zz", "information zz", "information zz", false},
    {"inserted.", "b", "inserted zz", "inserted zz", "inserted zz", false},
    {"items.", "b", "items zz", "items zz", "items zz", false},
    {"jpeg.", "b", "jpeg zz", "jpeg zz", "jpeg zz", false},
    {"leaf.", "b", "leaf zz", "leaf zz", "leaf zz", false},
    {"leaves.", "b", "leaves zz", "leaves zz", "leaves zz", false},
    {"looseleaf.", "b", "looseleaf zz", "looseleaf zz", "looseleaf zz", false},
    {"loose-leaf.", "b", "loose-leaf zz", "loose-leaf zz", "loose-leaf zz", false},
    {"map.", "b", "map zz", "map zz", "map zz", false},
    {"maps.", "b", "maps zz", "maps zz", "maps zz", false},
    {"microfiches.", "b", "microfiches zz", "microfiches zz", "microfiches zz", false},
    {"microgroove.", "b", "microgroove zz", "microgroove zz", "microgroove zz", false},
    {"monthly.", "b", "monthly zz", "monthly zz", "monthly zz", false},
    {"multigraphed.", "b", "multigraphed zz", "multigraphed zz", "multigraphed zz", false},
    {"music.", "b", "music zz", "music zz", "music zz", false},
    {"of.", "b", "of zz", "of zz", "of zz", false},
    {"pages.", "b", "pages zz", "pages zz", "pages zz", false},
    {"paginations.", "b", "paginations zz", "paginations zz", "paginations zz", false},
    {"paging.", "b", "paging zz", "paging zz", "paging zz", false},
    {"pagings.", "b", "pagings zz", "pagings zz", "pagings zz", false},
    {"pamphlet.", "b", "pamphlet zz", "pamphlet zz", "pamphlet zz", false},
    {"pamphlets.", "b", "pamphlets zz", "pamphlets zz", "pamphlets zz", false},
    {"parts.", "b", "parts zz", "parts zz", "parts zz", false},
    {"pdf.", "b", "pdf zz", "pdf zz", "pdf zz", false},
    {"photographs.", "b", "photographs zz", "photographs zz", "photographs zz", false},
    {"pieces.", "b", "pieces zz", "pieces zz", "pieces zz", false},
    {"plan.", "b", "plan zz", "plan zz", "plan zz", false},
    {"plans.", "b", "plans zz", "plans zz", "plans zz", false},
    {"plate.", "b", "plate zz", "plate zz", "plate zz", false},
    {"pocket.", "b", "pocket zz", "pocket zz", "pocket zz", false},
    {"portfolio.", "b", "portfolio zz", "portfolio zz", "portfolio zz", false},
    {"portfolios.", "b", "portfolios zz", "portfolios zz", "portfolios zz", false},
    {"postcard.", "b", "postcard zz", "postcard zz", "postcard zz", false},
    {"postcards.", "b", "postcards zz", "postcards zz", "postcards zz", false},
    {"poster.", "b", "poster zz", "poster zz", "poster zz", false},
    {"posters.", "b", "posters zz", "posters zz", "posters zz", false},
    {"profiles.", "b", "profiles zz", "profiles zz", "profiles zz", false},
    {"reel.", "b", "reel zz", "reel zz", "reel zz", false},
    {"reels.", "b", "reels zz", "reels zz", "reels zz", false},
    {"reproductions.", "b", "reproductions zz", "reproductions zz", "reproductions zz", false},
    {"score.", "b", "score zz", "score zz", "score zz", false},
    {"scores.", "b", "scores zz", "scores zz", "scores zz", false},
    {"script.", "b", "script zz", "script zz", "script zz", false},
    {"semimonthly.", "b", "semimonthly zz", "semimonthly zz", "semimonthly zz", false},
    {"sheet.", "b", "sheet zz", "sheet zz", "sheet zz", false},
    {"sheets.", "b", "sheets zz", "sheets zz", "sheets zz", false},
    {"sketches.", "b", "sketches zz", "sketches zz", "sketches zz", false},
    {"slides.", "b", "slides zz", "slides zz", "slides zz", false},
    {"some.", "b", "some zz", "some zz", "some zz", false},
    {"table.", "b", "table zz", "table zz", "table zz", false},
    {"tables.", "b", "tables zz", "tables zz", "tables zz", false},
    {"tape.", "b", "tape zz", "tape zz", "tape zz", false},
    {"text.", "b", "text zz", "text zz", "text zz", false},
    {"unnumbered.", "b", "unnumbered zz", "unnumbered zz", "unnumbered zz", false},
    {"unpaged.", "b", "unpaged zz", "unpaged zz", "unpaged zz", false},
    {"weekly.", "b", "weekly zz", "weekly zz", "weekly zz", false},
    {"wrapper.", "b", "wrapper zz", "wrapper zz", "wrapper zz", false},
    {"addendum.", "b", "addendum zz", "addendum zz", "addendum zz", false},
    {"annex.", "b", "annex zz", "annex zz", "annex zz", false},
    {"blueprints.", "b", "blueprints zz", "blueprints zz", "blueprints zz", false},
    {"booklet.", "b", "booklet zz", "booklet zz", "booklet zz", false},
    {"bound.", "b", "bound zz", "bound zz", "bound zz", false},
    {"brochures.", "b", "brochures zz", "brochures zz", "brochures zz", false},
    {"coat-of-arms.", "b", "coat-of-arms zz", "coat-of-arms zz", "coat-of-arms zz", false},
    {"certificate.", "b", "certificate zz", "certificate zz", "certificate zz", false},
    {"colour.", "b", "colour zz", "colour zz", "colour zz", false},
    {"containers.", "b", "containers zz", "containers zz", "containers zz", false},
    {"correspondence.", "b", "correspondence zz", "correspondence zz", "correspondence zz", false},
    {"diagram.", "b", "diagram zz", "diagram zz", "diagram zz", false},
    {"disk.", "b", "disk zz", "disk zz", "disk zz", false},
    {"disks.", "b", "disks zz", "disks zz", "disks zz", false},
    {"document.", "b", "document zz", "document zz", "document zz", false},
    {"documentation.", "b", "documentation zz", "documentation zz", "documentation zz", false},
    {"dolby.", "b", "dolby zz", "dolby zz", "dolby zz", false},
    {"engraved.", "b", "engraved zz", "engraved zz", "engraved zz", false},
    {"etc.", "b", "etc zz", "etc zz", "etc zz", false},
    {"facsimile.", "b", "facsimile zz", "facsimile zz", "facsimile zz", false},
    {"facsimiles.", "b", "facsimiles zz", "facsimiles zz", "facsimiles zz", false},
    {"figures.", "b", "figures zz", "figures zz", "figures zz", false},
    {"frontispiece.", "b", "frontispiece zz", "frontispiece zz", "frontispiece zz", false},
    {"frontispieces.", "b", "frontispieces zz", "frontispieces zz", "frontispieces zz", false},
    {"genealogical.", "b", "genealogical zz", "genealogical zz", "genealogical zz", false},
    {"illustration.", "b", "illustration zz", "illustration zz", "illustration zz", false},
    {"page.", "b", "page zz", "page zz", "page zz", false},
    {"portraits.", "b", "portraits zz", "portraits zz", "portraits zz", false},
    {"profile.", "b", "profile zz", "profile zz", "profile zz", false},
    {"smaller.", "b", "smaller zz", "smaller zz", "smaller zz", false},
    {"title.", "b", "title zz", "title zz", "title zz", false},
    {"units.", "b", "units zz", "units zz", "units zz", false},
    {"numbers.", "a", "numbers zz", "numbers zz", "numbers zz", false},
    {"numbers.", "b", "numbers. zz", "numbers. zz", "numbers. zz", true},
    {"resource.", "a", "resource zz", "resource zz", "resource zz", false},
    {"resource.", "b", "resource. zz", "resource. zz", "resource. zz", true},
    {"site.", "a", "site zz", "site zz", "site zz", false},
    {"site.", "b", "site. zz", "site. zz", "site. zz", true},
    {"volumes.", "a", "volumes zz", "volumes zz", "volumes zz", false},
    {"volumes.", "b", "volumes. zz", "volumes. zz", "volumes. zz", true},
    {"negative.", "b", "negative zz", "negative zz", "negative zz", false},
    {"negative.", "a", "negative. zz", "negative. zz", "negative. zz", true},
    {"positive.", "b", "positive zz", "positive zz", "positive zz", false},
    {"positive.", "a", "positive. zz", "positive. zz", "positive. zz", true},
    {"processed.", "b", "processed zz", "processed zz", "processed zz", false},
    {"processed.", "a", "processed. zz", "processed. zz", "processed. zz", true},
    {"white.", "b", "white zz", "white zz", "white zz", false},
    {"white.", "a", "white. zz", "white. zz", "white. zz", true},
    {"papers.", "b", "papers zz", "papers zz", "papers zz", false},
    {"papers.", "a", "papers. zz", "papers. zz", "papers. zz", true},
    {"samples.", "b", "samples zz", "samples zz", "samples zz", false},
    {"samples.", "a", "samples. zz", "samples. zz", "samples. zz", true},
    {"sequences.", "b", "sequences zz", "sequences zz", "sequences zz", false},
    {"sequences.", "a", "sequences. zz", "sequences. zz", "sequences. zz", true},
    {"quarto.", "b", "quarto zz", "quarto zz", "quarto zz", false},
    {"quarto.", "a", "quarto. zz", "quarto. zz", "quarto. zz", true},
    {"edition.", "e", "edition zz", "edition zz", "edition zz", false},
    {"edition.", "b", "edition. zz", "edition. zz", "edition. zz", true},
    {"guide.", "e", "guide zz", "guide zz", "guide zz", false},
    {"guide.", "b", "guide. zz", "guide. zz", "guide. zz", true},
    {"guides.", "e", "guides zz", "guides zz", "guides zz", false},
    {"guides.", "b", "guides. zz", "guides. zz", "guides. zz", true},
    {"index.", "e", "index zz", "index zz", "index zz", false},
    {"index.", "b", "index. zz", "index. zz", "index. zz", true},
    {"insert.", "e", "insert zz", "insert zz", "insert zz", false},
    {"insert.", "b", "insert. zz", "insert. zz", "insert. zz", true},
    {"inserts.", "e", "inserts zz", "inserts zz", "inserts zz", false},
    {"inserts.", "b", "inserts. zz", "inserts. zz", "inserts. zz", true},
    {"instructions.", "e", "instructions zz", "instructions zz", "instructions zz", false},
    {"instructions.", "b", "instructions. zz", "instructions. zz", "instructions. zz", true},
    {"libretto.", "e", "libretto zz", "libretto zz", "libretto zz", false},
    {"libretto.", "b", "libretto. zz", "libretto. zz", "libretto. zz", true},
    {"lyrics.", "e", "lyrics zz", "lyrics zz", "lyrics zz", false},
    {"lyrics.", "b", "lyrics. zz", "lyrics. zz", "lyrics. zz", true},
    {"manual.", "e", "manual zz", "manual zz", "manual zz", false},
    {"manual.", "b", "manual. zz", "manual. zz", "manual. zz", true},
    {"notes.", "e", "notes zz", "notes zz", "notes zz", false},
    {"notes.", "b", "notes. zz", "notes. zz", "notes. zz", true},
    {"slipcase.", "e", "slipcase zz", "slipcase zz", "slipcase zz", false},
    {"slipcase.", "b", "slipcase. zz", "slipcase. zz", "slipcase. zz", true},
    {"summary.", "e", "summary zz", "summary zz", "summary zz", false},
    {"summary.", "b", "summary. zz", "summary. zz", "summary. zz", true},
    {"supplement.", "e", "supplement zz", "supplement zz", "supplement zz", false},
    {"supplement.", "b", "supplement. zz", "supplement. zz", "supplement. zz", true},
    {"feet.", "f", "feet zz", "feet zz", "feet zz", false},
    {"feet.", "b", "feet. zz", "feet. zz", "feet. zz", true},
    {"add.", "b", "additional zz", "additional zz", "additional zz", false},
    {"addtl.", "b", "additional zz", "additional zz", "additional zz", false},
    {"adv.", "b", "advertisement zz", "advertisement zz", "advertisement zz", false},
    {"ads.", "b", "advertisements zz", "advertisements zz", "advertisements zz", false},
    {"advt.", "b", "advertisements zz", "advertisements zz", "advertisements zz", false},
    {"advts.", "b", "advertisements zz", "advertisements zz", "advertisements zz", false},
    {"advertisms.", "b", "advertisements zz", "advertisements zz", "advertisements zz", false},
    {"all.", "b", "all zz", "all zz", "all zz", false},
    {"app.", "b", "approximately zz", "approximately zz", "approximately zz", false},
    {"approx.", "b", "approximately zz", "approximately zz", "approximately zz", false},
    {"ca.", "b", "approximately zz", "approximately zz", "approximately zz", false},
    {"autog.", "b", "autographs zz", "autographs zz", "autographs zz", false},
    {"bibl.", "b", "bibliography zz", "bibliography zz", "bibliography zz", false},
    {"cds.", "b", "cards zz", "cards zz", "cards zz", false},
    {"chromolith.", "b", "chromolithographic zz", "chromolithographic zz", "chromolithographic zz", false},
    {"chron.", "b", "chronological zz", "chronological zz", "chronological zz", false},
    {"chronol.", "b", "chronological zz", "chronological zz", "chronological zz", false},
    {"col.", "b", "color zz", "color zz", "color zz", false},
    {"cold.", "b", "color zz", "color zz", "color zz", false},
    {"col'd.", "b", "color zz", "color zz", "color zz", false},
    {"coll.", "b", "color zz", "color zz", "color zz", false},
    {"colums.", "b", "columns zz", "columns zz", "columns zz", false},
    {"contin.", "b", "continuously zz", "continuously zz", "continuously zz", false},
    {"cu.", "b", "cubic zz", "cubic zz", "cubic zz", false},
    {"diagrs.", "b", "diagrams zz", "diagrams zz", "diagrams zz", false},
    {"diags.", "b", "diagrams zz", "diagrams zz", "diagrams zz", false},
    {"daigrs.", "b", "diagrams zz", "diagrams zz", "diagrams zz", false},
    {"dairs.", "b", "diagrams zz", "diagrams zz", "diagrams zz", false},
    {"diagrams.", "b", "diagrams zz", "diagrams zz", "diagrams zz", false},
    {"diagrms.", "b", "diagrams zz", "diagrams zz", "diagrams zz", false},
    {"digrs.", "b", "diagrams zz", "diagrams zz", "diagrams zz", false},
    {"diars.", "b", "diagrams zz", "diagrams zz", "diagrams zz", false},
    {"ea.", "b", "each zz", "each zz", "each zz", false},
    {"engr.", "b", "engraved zz", "engraved zz", "engraved zz", false},
    {"err.", "b", "errata zz", "errata zz", "errata zz", false},
    {"errata.", "b", "errata zz", "errata zz", "errata zz", false},
    {"facsims.", "b", "facsimiles zz", "facsimiles zz", "facsimiles zz", false},
    {"facs.", "b", "facsimiles zz", "facsimiles zz", "facsimiles zz", false},
    {"fasims.", "b", "facsimiles zz", "facsimiles zz", "facsimiles zz", false},
    {"fascims.", "b", "facsimiles zz", "facsimiles zz", "facsimiles zz", false},
    {"facims.", "b", "facsimiles zz", "facsimiles zz", "facsimiles zz", false},
    {"facisms.", "b", "facsimiles zz", "facsimiles zz", "facsimiles zz", false},
    {"facsisms.", "b", "facsimiles zz", "facsimiles zz", "facsimiles zz", false},
    {"fig.", "b", "figure zz", "figure zz", "figure zz", false},
    {"figs.", "b", "figures zz", "figures zz", "figures zz", false},
    {"fol.", "b", "folded zz", "folded zz", "folded zz", false},
    {"fold.", "b", "folded zz", "folded zz", "folded zz", false},
    {"folds.", "b", "folded zz", "folded zz", "folded zz", false},
    {"fols.", "b", "folded zz", "folded zz", "folded zz", false},
    {"folde.", "b", "folded zz", "folded zz", "folded zz", false},
    {"fldg.", "b", "folded zz", "folded zz", "folded zz", false},
    {"front.", "b", "frontispiece zz", "frontispiece zz", "frontispiece zz", false},
    {"frontis.", "b", "frontispiece zz", "frontispiece zz", "frontispiece zz", false},
    {"fron.", "b", "frontispiece zz", "frontispiece zz", "frontispiece zz", false},
    {"fronts.", "b", "frontispieces zz", "frontispieces zz", "frontispieces zz", false},
    {"frontp.", "b", "frontispieces zz", "frontispieces zz", "frontispieces zz", false},
    {"frons.", "b", "frontispieces zz", "frontispieces zz", "frontispieces zz", false},
    {"geneal.", "b", "genealogical zz", "genealogical zz", "genealogical zz", false},
    {"geneol.", "b", "genealogical zz", "genealogical zz", "genealogical zz", false},
    {"general.", "b", "genealogical zz", "genealogical zz", "genealogical zz", false},
    {"geol.", "b", "geological zz", "geological zz", "geological zz", false},
    {"gloss.", "b", "glossary zz", "glossary zz", "glossary zz", false},
    {"hr.", "b", "hr. zz", "hr. zz", "hr. zz", false},
    {"hrs.", "b", "hr. zz", "hr. zz", "hr. zz", false},
    {"hours.", "b", "hr. zz", "hr. zz", "hr. zz", false},
    {"illum.", "b", "illumination zz", "illumination zz", "illumination zz", false},
    {"illustrations.", "b", "illustrations zz", "illustrations zz", "illustrations zz", false},
    {"illustrs.", "b", "illustrations zz", "illustrations zz", "illustrations zz", false},
    {"in1.", "b", "in 1 zz", "in 1 zz", "in 1 zz", false},
    {"incl.", "b", "including zz", "including zz", "including zz", false},
    {"inc.", "b", "including zz", "including zz", "including zz", false},
    {"inclu.", "b", "including zz", "including zz", "including zz", false},
    {"inclc.", "b", "including zz", "including zz", "including zz", false},
    {"irreg.", "b", "irregular zz", "irregular zz", "irregular zz", false},
    {"km.", "b", "km zz", "km zz", "km zz", false},
    {"micro.", "b", "microgroove zz", "microgroove zz", "microgroove zz", false},
    {"mimeo.", "b", "mimeographed zz", "mimeographed zz", "mimeographed zz", false},
    {"min.", "b", "min. zz", "min. zz", "min. zz", false},
    {"mins.", "b", "min. zz", "min. zz", "min. zz", false},
    {"misc.", "b", "miscellaneous zz", "miscellaneous zz", "miscellaneous zz", false},
    {"mono.", "b", "mono zz", "mono zz", "mono zz", false},
    {"mount.", "b", "mounted zz", "mounted zz", "mounted zz", false},
    {"ms.", "b", "manuscript zz", "manuscript zz", "manuscript zz", false},
    {"multigr.", "b", "multigraphed zz", "multigraphed zz", "multigraphed zz", false},
    {"mus.", "b", "music zz", "music zz", "music zz", false},
    {"nos.", "b", "numbers zz", "numbers zz", "numbers zz", false},
    {"num.", "b", "numbered zz", "numbered zz", "numbered zz", false},
    {"numb.", "b", "numbered zz", "numbered zz", "numbered zz", false},
    {"number.", "b", "numbered zz", "numbered zz", "numbered zz", false},
    {"obl.", "b", "oblong zz", "oblong zz", "oblong zz", false},
    {"pag.", "b", "pagings zz", "pagings zz", "pagings zz", false},
    {"pgs.", "b", "pagings zz", "pagings zz", "pagings zz", false},
    {"pams.", "b", "pamphlets zz", "pamphlets zz", "pamphlets zz", false},
    {"part.", "b", "partly zz", "partly zz", "partly zz", false},
    {"par.", "b", "partly zz", "partly zz", "partly zz", false},
    {"partfold.", "b", "partly folded zz", "partly folded zz", "partly folded zz", false},
    {"photos.", "b", "photographs zz", "photographs zz", "photographs zz", false},
    {"photogs.", "b", "photographs zz", "photographs zz", "photographs zz", false},
    {"phots.", "b", "photographs zz", "photographs zz", "photographs zz", false},
    {"phtos.", "b", "photographs zz", "photographs zz", "photographs zz", false},
    {"pls.", "b", "plates zz", "plates zz", "plates zz", false},
    {"plates.", "b", "plates zz", "plates zz", "plates zz", false},
    {"port.", "b", "portrait zz", "portrait zz", "portrait zz", false},
    {"por.", "b", "portrait zz", "portrait zz", "portrait zz", false},
    {"portr.", "b", "portrait zz", "portrait zz", "portrait zz", false},
    {"portrait.", "b", "portrait zz", "portrait zz", "portrait zz", false},
    {"ports.", "b", "portraits zz", "portraits zz", "portraits zz", false},
    {"pots.", "b", "portraits zz", "portraits zz", "portraits zz", false},
    {"portrs.", "b", "portraits zz", "portraits zz", "portraits zz", false},
    {"pp.", "b", "pages zz", "pages zz", "pages zz", false},
    {"prelim.", "b", "preliminary zz", "preliminary zz", "preliminary zz", false},
    {"pts.", "b", "parts zz", "parts zz", "parts zz", false},
    {"quad.", "b", "quadrophonic zz", "quadrophonic zz", "quadrophonic zz", false},
    {"ref.", "b", "reference zz", "reference zz", "reference zz", false},
    {"sd.", "b", "sound zz", "sound zz", "sound zz", false},
    {"sec.", "b", "sec. zz", "sec. zz", "sec. zz", false},
    {"second.", "b", "sec. zz", "sec. zz", "sec. zz", false},
    {"seconds.", "b", "sec. zz", "sec. zz", "sec. zz", false},
    {"ser.", "b", "series zz", "series zz", "series zz", false},
    {"si.", "b", "silent zz", "silent zz", "silent zz", false},
    {"sil.", "b", "silent zz", "silent zz", "silent zz", false},
    {"stats.", "b", "statistics zz", "statistics zz", "statistics zz", false},
    {"statis.", "b", "statistical zz", "statistical zz", "statistical zz", false},
    {"stereo.", "b", "stereo zz", "stereo zz", "stereo zz", false},
    {"stereophonic.", "b", "stereo zz", "stereo zz", "stereo zz", false},
    {"stereos.", "b", "stereo zz", "stereo zz", "stereo zz", false},
    {"sup.", "b", "supplement zz", "supplement zz", "supplement zz", false},
    {"supp.", "b", "supplement zz", "supplement zz", "supplement zz", false},
    {"suppl.", "b", "supplement zz", "supplement zz", "supplement zz", false},
    {"suppls.", "b", "supplements zz", "supplements zz", "supplements zz", false},
    {"tab.", "b", "table zz", "table zz", "table zz", false},
    {"tabl.", "b", "table zz", "table zz", "table zz", false},
    {"tabs.", "b", "tables zz", "tables zz", "tables zz", false},
    {"tabls.", "b", "tables zz", "tables zz", "tables zz", false},
    {"tbls.", "b", "tables zz", "tables zz", "tables zz", false},
    {"typog.", "b", "typographical zz", "typographical zz", "typographical zz", false},
    {"unnumb.", "b", "unnumbered zz", "unnumbered zz", "unnumbered zz", false},
    {"unp.", "b", "unpaged zz", "unpaged zz", "unpaged zz", false},
    {"var.", "b", "various zz", "various zz", "various zz", false},
    {"vols.", "b", "volumes zz", "volumes zz", "volumes zz", false},
    {"bill.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"cill.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"ill.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"illus.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"ilus.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"illi.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"ills.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"illlus.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"illustr.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"iilus.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"illis.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"illu.", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"illus", "b", "illustrations zz", "illustration zz", "illustrations zz", false},
    {"diag.", "b", "diagram zz", "diagram zz", "diagrams zz", false},
    {"diagr.", "b", "diagram zz", "diagram zz", "diagrams zz", false},
    {"daigr.", "b", "diagram zz", "diagram zz", "diagrams zz", false},
    {"diagra.", "b", "diagram zz", "diagram zz", "diagrams zz", false},
    {"diar.", "b", "diagram zz", "diagram zz", "diagrams zz", false},
    {"facsim.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"facism.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"facsism.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"fascim.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"fascism.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"fasim.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"fac-sim.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"facsm.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"facim.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"fac.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"facisim.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"facsi.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"faxsim.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"fracsim.", "b", "facsimile zz", "facsimile zz", "facsimiles zz", false},
    {"fr.", "b", "frames zz", "frame zz", "frames zz", false},
    {"ft.", "b", "feet zz", "foot zz", "feet zz", false},
    {"l.", "b", "leaves zz", "leaf zz", "leaves zz", false},
    {"no.", "b", "numbers zz", "number zz", "numbers zz", false},
    {"p.", "b", "pages zz", "page zz", "pages zz", false},
    {"pam.", "b", "pamphlets zz", "pamphlet zz", "pamphlets zz", false},
    {"phot.", "b", "photograph zz", "photograph zz", "photographs zz", false},
    {"photo.", "b", "photograph zz", "photograph zz", "photographs zz", false},
    {"photogr.", "b", "photograph zz", "photograph zz", "photographs zz", false},
    {"pl.", "b", "plates zz", "plate zz", "plates zz", false},
    {"sect.", "b", "sections zz", "section zz", "sections zz", false},
    {"v.", "b", "volumes zz", "volume zz", "volumes zz", false},
    {"vol.", "b", "volumes zz", "volume zz", "volumes zz", false},
};

TEST(Abbreviations300, HoldsEveryKeyOnceInItsGroup) {
    // Counting by outcome catches a row moved to another group, which the total of 368 would not
    // show. The six groups add up to it: 15 + 133 + 27 + 140 + 46 + 7. Adding a row to the table
    // means raising both the total and the count of its group here.
    std::map<Outcome300, int> counts;
    for (const Abbreviation300& a : Abbreviations300()) ++counts[a.outcome];
    EXPECT_EQ(Abbreviations300().size(), 368u);
    EXPECT_EQ(counts[Outcome300::kKept], 15);
    EXPECT_EQ(counts[Outcome300::kStopDropped], 133);
    // The number agrees with the 27 words that kRows lists twice, once for a subfield that takes
    // them and once for one that reports them.
    EXPECT_EQ(counts[Outcome300::kStopDroppedIn], 27);
    EXPECT_EQ(counts[Outcome300::kExpansion], 140);
    EXPECT_EQ(counts[Outcome300::kByCount], 46);
    EXPECT_EQ(counts[Outcome300::kSpecial], 7);
    EXPECT_EQ(FindAbbreviation300("ILL.")->one, "illustration");
    // The full stop is part of the key: ILL. is listed, ILL is not. ILLUS is in the table both
    // with and without it.
    EXPECT_EQ(FindAbbreviation300("ILL"), nullptr);
}

TEST(Abbreviations300, EveryKeyFindsItsOwnRowAndNothingElseFindsOne) {
    for (const Abbreviation300& a : Abbreviations300()) {
        // Comparing addresses rather than texts shows that the lookup returns the very row, so a
        // key listed twice would fail for one of its two rows.
        EXPECT_EQ(FindAbbreviation300(a.key), &a) << a.key;
        // The key less its last octet, or with one more, is no key unless the table has it.
        for (const std::string& other : {std::string(a.key.substr(0, a.key.size() - 1)), std::string(a.key) + "S"}) {
            // The near misses may be keys themselves: ILL. less its last octet is not one, but
            // ILLUS. less its full stop is ILLUS, which is. A plain search through the table
            // therefore decides what the lookup should answer. A lookup that matched on a prefix,
            // or overlooked a missing full stop, would disagree with it.
            const bool listed = std::any_of(Abbreviations300().begin(), Abbreviations300().end(),
                                            [&](const Abbreviation300& b) { return b.key == other; });
            EXPECT_EQ(FindAbbreviation300(other) != nullptr, listed) << other;
        }
    }
    for (const char* word : {"ILLUS", "SOUND", "DISC", "", "ILLUS."}) {
        // Among these five words just the two beginning with ILLUS are keys, so the prefix test
        // stands in for a list of expected answers. A word added to the loop must fit that rule.
        // The empty string has to come back as not found, too.
        EXPECT_EQ(FindAbbreviation300(word) != nullptr, std::string_view(word).starts_with("ILLUS")) << word;
    }
}

// Runs each word three ways. For ill. that gives "illustrations zz", "1 illustration zz" and "3
// illustrations zz", so a missing count reads as plural. Not so for diag., facsim. and phot.,
// whose rows expect the singular when no number stands before them.
TEST_F(Expand300Test, EveryRowOfTheWordTable) {
    for (const Row& row : kRows) {
        const std::string w = row.word;
        // Reset for each row, not just for each test, since the count below is taken for one word.
        ResetErrorList();
        EXPECT_EQ(Sub(r, row.code, w + " zz"), row.none) << w;
        EXPECT_EQ(Sub(r, row.code, "1 " + w + " zz"), std::string("1 ") + row.one) << w;
        EXPECT_EQ(Sub(r, row.code, "3 " + w + " zz"), std::string("3 ") + row.many) << w;
        const long expected = row.reported ? 3 : 0;
        EXPECT_EQ(TheAddFieldsErrorList().Count(), expected) << w;
        if (row.reported) {
            // The message quotes the word as written, with its full stop. Entry 1 exists only once
            // a report was made, hence the condition.
            EXPECT_EQ(TheAddFieldsErrorList().Entry(1).Message, "unrecognized abbreviation: " + w);
        }
    }
}

TEST_F(Expand300Test, SubfieldCases) {
    // A count carries on to the next word: after 1 v. the text ill. becomes "illustration", after
    // 2 v. "illustrations". A final full stop is kept, as in "24 cm." and "Album.", but "maps"
    // gets none. "24 pages of music" turns into a score with the pages in parentheses, yet "xii,
    // 24 pages of music", with a second sequence in front, stays as it is. The letter in lv. is
    // read as the number 1, and xiip. is split without its p. being expanded.
    const std::pair<const char*, const char*> a[] = {
        {"ill.", "illustrations."},
        {"1 v. ill.", "1 volume illustration."},
        {"2 v. ill.", "2 volumes illustrations."},
        {"xii, 300 p. :", "xii, 300 pages :"},
        // Pages with no count before them: the CIP forms of a count not yet known.
        {"p.", "pages."},
        {"p. cm.", "pages cm."},
        {"p. ;", "pages ;"},
        {"[ ] p.", "[ ] pages."},
        {"[ ] p. ;", "[ ] pages ;"},
        {"v. <1-5, 7-8>", "volumes <1-5, 7-8>"},
        {"24 cm.", "24 cm."},
        {"Album.", "Album."},
        {"maps", "maps"},
        {"col. ill.", "color illustrations."},
        {"(some col.)", "(some color)"},
        {"xii p. (some co.)", "xii pages (some color)"},
        {"N.P.", "1 volume (unpaged)."},
        {"n.p.", "1 volume (unpaged)."},
        {"var. paged.", "1 volume (various pagings)."},
        {"lv.", "1 volume."},
        {"p. l.", "preliminary leaves."},
        {"p.l.", "preliminary leaves."},
        {"1 p. lea.", "1 preliminary leaf."},
        {"xiip.", "xii p."},
        {"p. 12-15", "pages 12-15"},
        {"1 page of music.", "1 score (1 page)."},
        {"24 pages of music ;", "1 score (24 pages) ;"},
        {"xii, 24 pages of music", "xii, 24 pages of music"},
        {". ;", ". ;"},
        {"  vii, 23 p.  ", "vii, 23 pages."},
        {"23cm.", "23 cm."},
        {"1 sound disc (40:00)", "1 sound disc (40:00)"},
        {"6.5 cm.", "6.5 cm."},
        {"b&w", "black and white"},
        {"[ie. 300] p.", "[that is, 300] pages."},
    };
    for (const auto& [in, out] : a) EXPECT_EQ(Sub(r, "a", in), out) << in;
    // Subfield 3 is outside the expansion: the blanks at its ends go but v. stays. Text without a
    // subfield code keeps its abbreviation as well.
    EXPECT_EQ(Sub(r, "3", " 2 v. "), "2 v.");
    EXPECT_EQ(Sub(r, "", "2 v."), "2 v.");
}

TEST_F(Expand300Test, PhrasesMadeWithTheRecordsCharactersAreReplacedInEitherEncoding) {
    // The beta and the replacement character typed for the letter l, the
    // superscript one of "p. 1." and the acute of "A'.", in a UTF-8 and a MARC-8
    // record, each where it stands and where the text holds none of them.
    Utf8MarcRecordClass m;
    // From here on m gives its special characters in MARC-8, whereas r gives them in UTF-8, so the
    // same phrase can have different bytes in each.
    m.CharacterSetOut("M");
    for (Utf8MarcRecordClass* record : {&r, &m}) {
        // Fetched inside the loop because the bytes depend on the record. Characters taken from r
        // need not match the phrases that the expansion builds for m.
        const std::string sup1 = record->MarcSuperscript1();
        const std::string acute = record->MarcAcute();
        const std::string utf8 = record == &r ? "UTF-8 " : "MARC-8 ";
        // The beta and the replacement character are written as UTF-8 bytes in both runs. A
        // superscript 1 after p. is read as the letter l, not as a number: with 1 in front it
        // gives "1 preliminary leaf", with viii "viii preliminary leaves". When 300 p. follows,
        // the new count takes over from the 1, so pages is plural. The last row holds none of the
        // special characters and checks that an ordinary text is still expanded.
        const std::pair<std::string, std::string> cases[] = {
            {"23 \xCE\xB2.", "23 leaves."},
            {"p. \xEF\xBF\xBD.", "preliminary leaves."},
            {"24 \xEF\xBF\xBD.", "24 leaves."},
            {"1 p. " + sup1 + ".", "1 preliminary leaf."},
            {"1 p. " + sup1 + " 300 p.", "1 preliminary leaf 300 pages."},
            {"viii p. " + sup1 + ".", "viii preliminary leaves."},
            {"12 A" + acute + ".", "12 leaves."},
            {"12 a" + acute + ".", "12 leaves."},
            {"300 p.", "300 pages."},
        };
        for (const auto& [in, out] : cases) {
            // Names the encoding as well as the text, since both runs go through the same kinds of
            // cases.
            SCOPED_TRACE(utf8 + in);
            EXPECT_EQ(Expand300Subfield("a", in, *record, -1, record->MarcLScript(), "", false, false), out);
        }
    }
}

TEST_F(Expand300Test, ScriptSmallLBecomesLeafInEitherEncoding) {
    const std::string l = r.MarcLScript();
    EXPECT_EQ(Sub(r, "a", "p. " + l + "."), "preliminary leaves.");
    // No full stop is needed after the script letter, and none is added: 200 and the letter give
    // "200 leaves". After p. the same letter makes "preliminary leaves" instead, so the two have
    // to be looked at together before p. alone can become pages.
    EXPECT_EQ(Sub(r, "a", "200 " + l), "200 leaves");
    Utf8MarcRecordClass m;
    m.CharacterSetOut("M");
    const std::string ml = m.MarcLScript();
    // Stops the test if both encodings gave the same bytes, since the MARC-8 check would then
    // prove nothing beyond the UTF-8 one. The letter and the record passed in the next call belong
    // together for the same reason.
    ASSERT_NE(ml, l);
    EXPECT_EQ(Expand300Subfield("a", "200 " + ml, m, -1, ml, "", false, false), "200 leaves");
}

TEST_F(Expand300Test, EveryScriptSmallLIsMendedWhereverItStands) {
    const std::string l = r.MarcLScript();
    // The letter is found here even with no blank around it. Directly before v. it gives "leaves
    // volumes.", and two in a row give "leaves leaves", with the missing blanks supplied. In the
    // last case the full stop between the two letters disappears with the expansion, while the
    // text after the semicolon is left alone.
    const std::pair<std::string, std::string> cases[] = {
        {"2 " + l + ", 3 " + l, "2 leaves, 3 leaves"},
        {l + "v.", "leaves volumes."},
        {"12 " + l + l + ".", "12 leaves leaves."},
        {"x, " + l + "." + l + " ; 24 cm", "x, leaves leaves ; 24 cm"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Sub(r, "a", in), out) << in;
}

TEST_F(Expand300Test, ReportsWhatItCannotAccountFor) {
    // Reports come in text order and keep the capital of Co., and the unknown words stay in the
    // text with their full stops.
    EXPECT_EQ(Sub(r, "b", "Co. xyz."), "Co. xyz.");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"300 b unrecognized abbreviation: Co.",
                                                    "300 b unrecognized abbreviation: xyz."}));
    ResetErrorList();
    // Lower case xiip. is split into "xii p." in SubfieldCases, but the capitals are not, so the
    // word is reported and left.
    EXPECT_EQ(Sub(r, "a", "XIIP."), "XIIP.");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"300 a unrecognized abbreviation: XIIP."}));
    ResetErrorList();
    // The abbreviation ed. is known in $e and unknown in $a, as a later call in this test shows.
    // Colon, semicolon and plus are accepted inside $e: the next text has one of each and no
    // report is made. In $a text after such a mark is reported, as the case with both marks below
    // shows.
    EXPECT_EQ(Sub(r, "e", "ed."), "edition.");
    EXPECT_EQ(Sub(r, "e", "1 booklet ; 1 map : col. + 1 index"), "1 booklet ; 1 map : color + 1 index");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Sub(r, "a", "ed."), "ed.");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"300 a unrecognized abbreviation: ed."}));
    ResetErrorList();
    // The semicolon is reported ahead of the colon although it stands later in the text, and both
    // messages quote the subfield before expansion, with p. and ill. as written. The expected list
    // depends on that order.
    Sub(r, "a", "xii p. : ill. ; 24 cm.");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"300 a text follows semicolon: xii p. : ill. ; 24 cm.",
                                                    "300 a text follows colon: xii p. : ill. ; 24 cm."}));
    ResetErrorList();
    // A mark that only blanks follow, or that opens the text, reports nothing.
    Sub(r, "a", " ; 24 cm");
    Sub(r, "a", "xii p. ;");
    EXPECT_EQ(Messages(), (std::vector<std::string>{}));
}

TEST_F(Expand300Test, PlusInPrintedMusicIsNotReported) {
    // Leader type c is notated music, where a plus before the parts is accepted in $a. The same
    // text in a record of type a is reported. No reset is needed between the two calls because the
    // first one leaves the list empty.
    SetLeader(r, 'c', ' ');
    Sub(r, "a", "1 score (20 p.) + 4 parts");
    EXPECT_TRUE(Messages().empty());
    SetLeader(r, 'a', ' ');
    Sub(r, "a", "1 score (20 p.) + 4 parts");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"300 a text follows plus: 1 score (20 p.) + 4 parts"}));
}

TEST_F(Expand300Test, FileChannelGetsOneLinePerReport) {
    std::ostringstream file;
    const std::string l = r.MarcLScript();
    // The five columns, split by tabs, are the record id, UNREC, the word, its bytes in
    // hexadecimal and the whole subfield. For xyz. the bytes are 78 79 7A 2E. The line ends in one
    // newline, and a stream channel adds nothing to the shared list.
    Expand300Subfield("b", "xyz. ;", r, ReportChannel(file), l, "ocm1", false, false);
    EXPECT_EQ(file.str(), "ocm1\tUNREC\txyz.\t78797A2E\txyz. ;\n");
    EXPECT_TRUE(Messages().empty());
    // Channel 0 drops the report: the list stays empty even though the word is unknown.
    Expand300Subfield("b", "xyz.", r, 0, l, "", false, false);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Expand300Test, FieldWalkAddsTheFullStopTheLeaderAsksFor) {
    // With a blank in position 18 the walk ends $a with a full stop before $c. With a or i it adds
    // nothing, and the field comes back as it was. The input is the same each time, so the leader
    // alone makes the difference.
    SetLeader(r, 'e', ' ');
    EXPECT_EQ(Field(r, "$a1 map$c30 x 40 cm."), "$a1 map.$c30 x 40 cm.");
    SetLeader(r, 'e', 'a');
    EXPECT_EQ(Field(r, "$a1 map$c30 x 40 cm."), "$a1 map$c30 x 40 cm.");
    SetLeader(r, 'e', 'i');
    EXPECT_EQ(Field(r, "$a1 map$c30 x 40 cm."), "$a1 map$c30 x 40 cm.");
    // A record whose leader was not set gets no full stop either, so a missing position 18 must
    // not be taken for a blank one.
    Utf8MarcRecordClass empty;
    std::string l;
    EXPECT_EQ(Shown(Expand300Field("", "", Marc("$a1 map$c30 x 40 cm."), empty, -1, l, "", false, false)),
              "$a1 map$c30 x 40 cm.");
    SetLeader(r, 'a', ' ');
    // Subfield 3 keeps its v., while $a is expanded. The blank form asks for a full stop, but $a
    // ends in a semicolon and gets none. In the next check the empty $a vanishes instead of
    // leaving a bare code before $b.
    EXPECT_EQ(Field(r, "$3v. 1$a2 v.;$bill."), "$3v. 1$a2 volumes;$billustrations.");
    EXPECT_EQ(Field(r, "$a$bcol."), "$bcolor.");
}

TEST_F(Expand300Test, LanguageOtherThanEnglishLeavesTheField) {
    std::string l;
    // A language code other than English returns the field untouched and leaves l empty, so the
    // walk has not started. With an empty code the field is expanded as English, and l comes back
    // holding the script small l of the record.
    EXPECT_EQ(Expand300Field("fre", "", Marc("$a2 v."), r, -1, l, "", false, false), Marc("$a2 v."));
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(Expand300Field("", "", Marc("$a2 v."), r, -1, l, "", false, false), Marc("$a2 volumes."));
    EXPECT_EQ(l, r.MarcLScript());
}

TEST_F(Expand300Test, RecodesTextAfterColonAndSemicolon) {
    SetLeader(r, 'a', 'a');
    // The blank after each mark gives way to a new delimiter and code: the colon starts $b and the
    // semicolon $c, with the mark left at the end of the subfield before. Expanded as a single $a,
    // this very text gets two reports in an earlier test; here the words after the marks have
    // found their own subfields and nothing is reported.
    EXPECT_EQ(Field(r, "$axii p. : ill. ; 24 cm."), "$axii pages :$billustrations ;$c24 cm.");
    EXPECT_TRUE(Messages().empty());
    // Here $b and $c are already in place, and just the text after the plus is moved, into a new
    // $e. The p. and ill. before it are still expanded.
    EXPECT_EQ(Field(r, "$axii, 200 p. :$bill. ;$c24 cm. + 1 map."), "$axii, 200 pages :$billustrations ;$c24 cm. $e1 map.");
    EXPECT_TRUE(Messages().empty());
    // A second subfield a is never recoded.
    EXPECT_EQ(Field(r, "$a2 v. : ill. ;$a24 cm."), "$a2 volumes : illustrations ;$a24 cm.");
    ResetErrorList();
    // "+" after millimetres stays.
    EXPECT_EQ(Field(r, "$a1 map ;$c30 x 40 mm. + 1 map."), "$a1 map ;$c30 x 40 mm. + 1 map.");
    ResetErrorList();
    // Too little after the colon.
    EXPECT_EQ(Field(r, "$a1 map : b"), "$a1 map : b");
}

TEST_F(Expand300Test, TextAfterSemicolonMovesToDimensionsOnlyWhenItIsOne) {
    SetLeader(r, 'j', 'a');
    // What follows the semicolon must look like a size before it goes to $c. "4 3/4 in." and "24 x
    // 30 cm." do, "2 sound discs" does not, although it also begins with a number. The colon in
    // the same text gives $b in its own right.
    EXPECT_EQ(Field(r, "$a1 sound disc : digital ; 4 3/4 in."), "$a1 sound disc :$bdigital ;$c4 3/4 in.");
    ResetErrorList();
    EXPECT_EQ(Field(r, "$a1 score ; 2 sound discs"), "$a1 score ; 2 sound discs");
    ResetErrorList();
    EXPECT_EQ(Field(r, "$a1 atlas ; 24 x 30 cm."), "$a1 atlas ;$c24 x 30 cm.");
    ResetErrorList();
    // The characters "#c" in front of the size are dropped, and the size still reaches $c.
    EXPECT_EQ(Field(r, "$a1 atlas ; #c 30 cm."), "$a1 atlas ;$c30 cm.");
}

TEST_F(Expand300Test, NothingStoresAnEmptyText) {
    // A subfield with nothing but punctuation comes back unchanged rather than empty, and an empty
    // field stays empty.
    EXPECT_EQ(Field(r, "$a. ;"), "$a. ;");
    EXPECT_EQ(Field(r, ""), "");
}

TEST(RecastBracketedPagination, RecastsUnnumberedSequences) {
    Utf8MarcRecordClass r;
    // The unit belongs to the sequence before the brackets as well, so it is repeated there: "xii,
    // 245, [3] pages" gives "xii, 245 pages" and then "3 unnumbered pages". Nothing is recast when
    // the brackets end a range, as in "1-[3]", or hold something other than a plain number, as in
    // [iv] and [x3]. Inside the parentheses of an atlas the same rules apply, and the words before
    // them are left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"xii, [3] pages", "xii pages, 3 unnumbered pages"},
        {"245, [3] pages", "245 pages, 3 unnumbered pages"},
        {"xii, 245, [3] pages", "xii, 245 pages, 3 unnumbered pages"},
        {"[4] leaves of plates", "4 unnumbered leaves of plates"},
        {"xii, [iv] pages", "xii, [iv] pages"},
        {"[x3] pages", "[x3] pages"},
        {"[3] p. unpaged", "[3] p. unpaged"},
        {"1-[3] pages", "1-[3] pages"},
        {"1 atlas (xii, [3] pages)", "1 atlas (xii pages, 3 unnumbered pages)"},
        // Already unnumbered: said once, not twice.
        {"[3] unnumbered pages", "3 unnumbered pages"},
        // One unnumbered page is singular.
        {"3, [1] pages", "3 pages, 1 unnumbered page"},
        {"[1] leaf", "1 unnumbered leaf"},
        // Without a closing bracket nothing is recast.
        {"xii, [3 pages", "xii, [3 pages"},
        {"1 atlas (xii, 3 pages)", "1 atlas (xii, 3 pages)"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RecastBracketedPagination("a", in, r, true, true), out) << in;
    // Two guards: subfield b leaves the text alone, and so does the first switch when it is off,
    // even with the second one on. An empty code counts like a, so a text handed over without its
    // code is recast too.
    EXPECT_EQ(RecastBracketedPagination("b", "[4] leaves", r, true, true), "[4] leaves");
    EXPECT_EQ(RecastBracketedPagination("a", "[4] leaves", r, false, true), "[4] leaves");
    EXPECT_EQ(RecastBracketedPagination("", "[4] leaves", r, true, true), "4 unnumbered leaves");
}

TEST(CombineUnnumberedSequences, JoinsSequencesOfOneUnit) {
    Utf8MarcRecordClass r;
    // Each joined number keeps its place and the unit is said once, at the end, in the plural,
    // even for 1 and 1. A run ends where the next sequence is not unnumbered: in "2 unnumbered
    // leaf, 3 unnumbered leaf, 4 leaves" the first two join and the 4 stays apart. A singular unit
    // in the input does not prevent joining. The last case also loses its doubled blank and the
    // blank before the comma.
    const std::pair<const char*, const char*> cases[] = {
        {"3 unnumbered pages, 5 unnumbered pages", "3, 5 unnumbered pages"},
        {"1 unnumbered page, 1 unnumbered page", "1, 1 unnumbered pages"},
        {"3 unnumbered leaves, 2 unnumbered leaves", "3, 2 unnumbered leaves"},
        {"1 unnumbered leaf, 1 unnumbered leaf", "1, 1 unnumbered leaves"},
        {"2 unnumbered page, 3 unnumbered page, 4 unnumbered pages", "2, 3, 4 unnumbered pages"},
        {"2 unnumbered leaf, 3 unnumbered leaf, 4 leaves", "2, 3 unnumbered leaves, 4 leaves"},
        {"x,  2 unnumbered pages ,", "x, 2 unnumbered pages,"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(CombineUnnumberedSequences(in, r, true), out) << in;
    // With the switch off the sequences stay separate, but the unit is still made to agree with
    // its number, so "1 unnumbered leaves" becomes "1 unnumbered leaf".
    EXPECT_EQ(CombineUnnumberedSequences("2 unnumbered pages, 5 unnumbered pages", r, false),
              "2 unnumbered pages, 5 unnumbered pages");
    EXPECT_EQ(CombineUnnumberedSequences("x, 1 unnumbered leaves", r, false), "x, 1 unnumbered leaf");
}

TEST_F(Expand300Test, SwitchesReachTheRecastingOfSubfieldA) {
    const std::string l = r.MarcLScript();
    // Both changes show in one result: p. becomes pages and the bracketed 3 becomes "3 unnumbered
    // pages", with the full stop still at the end. In the second call the first switch is off, so
    // the brackets stay even though the other switch is on; the abbreviation is expanded
    // regardless.
    EXPECT_EQ(Expand300Subfield("a", "xii, [3] p.", r, -1, l, "", true, true), "xii pages, 3 unnumbered pages.");
    EXPECT_EQ(Expand300Subfield("a", "xii, [3] p.", r, -1, l, "", false, true), "xii, [3] pages.");
}

// The CIP extent "p. cm." reads "pages cm." whether an RDA record takes it whole or
// the walk expands it word by word.
TEST_F(Expand300Test, PagesCentimetresOfAnRdaRecordAsAWhole) {
    std::string l;
    // No 040 has been added yet, so this call shows the result for a record without $erda. The
    // same text must give the same words once the 040 is there.
    EXPECT_EQ(Expand300Field("", "a", "p. cm.", r, -1, l, "", false, false), "pages cm.");
    r.FldAdd("040", "  ", Marc("$aDLC$beng$erda$cDLC"));
    r.FldAdd("300", "  ", Marc("$ap. cm."));
    // Makes the 300 the current field. Its position is kept in at, and the check after the next
    // call shows that the expansion leaves the same field current; a caller walking from field to
    // field would otherwise go on from the wrong place.
    ASSERT_TRUE(r.FldFindFirst("300"));
    const int at = r.FldPointer();
    EXPECT_EQ(Expand300Field("", "a", "p. cm.", r, -1, l, "", false, false), "pages cm.");
    EXPECT_EQ(r.FldPointer(), at);
    // Neither a code nor a delimiter is given, and the text is still read as the extent.
    EXPECT_EQ(Expand300Field("", "", "p. cm.", r, -1, l, "", false, false), "pages cm.");
    // An extent that is not just p. cm. is expanded in an RDA record as well: $a gives "pages ;"
    // and $c keeps its cm. with the full stop.
    EXPECT_EQ(Expand300Field("", "", Marc("$ap. ;$c24 cm."), r, -1, l, "", false, false), Marc("$apages ;$c24 cm."));
}

}  // namespace
}  // namespace quillmark::rda
