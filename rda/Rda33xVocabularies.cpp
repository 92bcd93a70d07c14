// The RDA 33X vocabularies and the completion of present 336/337/338 fields.
#include "rda/Rda33xVocabularies.h"

#include "marc/Utf8MarcRecordClass.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"
#include "rda/Rda33xText.h"

namespace quillmark::rda {

namespace {

// Holds the three term lists with their codes, turns each into a pair of lookup maps, and uses
// them to complete 33X fields already in a record. Build33xDictionaries fills one shared set of
// maps once; the getters hand out references to it and give empty maps before that.
// Validate33xTerms reads each field's $a, finds its code through RdaTermCode, and adds a missing
// $b or $2.
constexpr RdaTermPair kContent[] = {
    {"cartographic dataset", "crd"},
    {"cartographic image", "cri"},
    {"cartographic moving image", "crm"},
    {"cartographic tactile image", "crt"},
    {"cartographic tactile three-dimensional form", "crn"},
    {"cartographic three-dimensional form", "crf"},
    {"computer dataset", "cod"},
    {"computer program", "cop"},
    {"notated movement", "ntv"},
    {"notated music", "ntm"},
    {"performed music", "prm"},
    {"sounds", "snd"},
    {"spoken word", "spw"},
    {"still image", "sti"},
    {"tactile image", "tci"},
    {"tactile notated music", "tcm"},
    {"tactile notated movement", "tcn"},
    {"tactile text", "tct"},
    {"tactile three-dimensional form", "tcf"},
    {"text", "txt"},
    {"three-dimensional form", "tdf"},
    {"three-dimensional moving image", "tdm"},
    {"two-dimensional moving image", "tdi"},
    {"other", "xxx"},
    {"unspecified", "zzz"},
};

constexpr RdaTermPair kMedia[] = {
    {"audio", "s"},      {"computer", "c"},   {"microform", "h"}, {"microscopic", "p"},
    {"projected", "g"},  {"stereographic", "e"}, {"unmediated", "n"}, {"video", "v"},
    {"other", "x"},      {"unspecified", "z"},
};

// Each medium has its own code for "other", so those rows carry the medium after a slash.
// Validate33xTerms puts together the same key from a 338 "other" and the term of the 337; a
// changed spelling here would break that match.
constexpr RdaTermPair kCarrier[] = {
    {"audio cartridge", "sg"},
    {"audio cylinder", "se"},
    {"audio disc", "sd"},
    {"sound track reel", "si"},
    {"audio roll", "sq"},
    {"audiocassette", "ss"},
    {"audiotape reel", "st"},
    {"other/audio", "sz"},
    {"computer card", "ck"},
    {"computer chip cartridge", "cb"},
    {"computer disc", "cd"},
    {"computer disc cartridge", "ce"},
    {"computer tape cartridge", "ca"},
    {"computer tape cassette", "cf"},
    {"computer tape reel", "ch"},
    {"online resource", "cr"},
    {"other/computer", "cz"},
    {"aperture card", "ha"},
    {"microfiche", "he"},
    {"microfiche cassette", "hf"},
    {"microfilm cartridge", "hb"},
    {"microfilm cassette", "hc"},
    {"microfilm reel", "hd"},
    {"microfilm roll", "hj"},
    {"microfilm slip", "hh"},
    {"microopaque", "hg"},
    {"other/microform", "hz"},
    {"microscope slide", "pp"},
    {"other/microscopic", "pz"},
    {"film cartridge", "mc"},
    {"film cassette", "mf"},
    {"film reel", "mr"},
    {"film roll", "mo"},
    {"filmslip", "gd"},
    {"filmstrip", "gf"},
    {"filmstrip cartridge", "gc"},
    {"overhead transparency", "gt"},
    {"slide", "gs"},
    {"other/projected", "mz"},
    {"stereograph card", "eh"},
    {"stereograph disc", "es"},
    {"other/stereographic", "ez"},
    {"card", "no"},
    {"flipchart", "nn"},
    {"roll", "na"},
    {"sheet", "nb"},
    {"volume", "nc"},
    {"object", "nr"},
    {"other/unmediated", "nz"},
    {"video cartridge", "vc"},
    {"videocassette", "vf"},
    {"videodisc", "vd"},
    {"videotape reel", "vr"},
    {"other/video", "vz"},
    {"unspecified", "zu"},
};

// Both directions are kept for each vocabulary, and one flag covers all six maps.
struct Maps {
    bool built = false;
    RdaTermMap contentTermToCode, contentCodeToTerm;
    RdaTermMap mediaTermToCode, mediaCodeToTerm;
    RdaTermMap carrierTermToCode, carrierCodeToTerm;
};

// The maps come into being on first use and live until the program ends, so references given out
// by the getters stay valid.
Maps& TheMaps() {
    static Maps maps;
    return maps;
}

// Used on both sides of a comparison, so that a term whose hyphens were turned into blanks still
// meets its row.
std::string HyphensAsBlanks(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c == '-') c = ' ';
    }
    return out;
}

// The lower-cased comparison form of the first $a of the current field; false
// when the field has none.
bool FirstSubfieldATerm(Utf8MarcRecordClass& record, std::string& term) {
    if (!record.SfdFindFirst("a")) return false;
    // The vocabularies are in lower case, so the record's term is brought to lower case before the
    // lookup.
    term = vb::LCase(record.SfdNorm());
    return true;
}

// Besides answering, a hit makes the found subfield current, and the insertion in Validate33xTerms
// depends on that.
bool HasSubfield(Utf8MarcRecordClass& record, const std::string& code) { return record.SfdFindFirst(code); }

}  // namespace

std::span<const RdaTermPair> RdaContentTerms() { return kContent; }
std::span<const RdaTermPair> RdaMediaTerms() { return kMedia; }
std::span<const RdaTermPair> RdaCarrierTerms() { return kCarrier; }

const RdaTermMap& RdaContentTermToCode() { return TheMaps().contentTermToCode; }
const RdaTermMap& RdaContentCodeToTerm() { return TheMaps().contentCodeToTerm; }
const RdaTermMap& RdaMediaTermToCode() { return TheMaps().mediaTermToCode; }
const RdaTermMap& RdaMediaCodeToTerm() { return TheMaps().mediaCodeToTerm; }
const RdaTermMap& RdaCarrierTermToCode() { return TheMaps().carrierTermToCode; }
const RdaTermMap& RdaCarrierCodeToTerm() { return TheMaps().carrierCodeToTerm; }

bool Rda33xDictionariesBuilt() { return TheMaps().built; }

// An entry already present is kept, so if a term or a code occurred twice, the earlier row would
// win in that direction.
void AddTermPair(RdaTermMap& termToCode, RdaTermMap& codeToTerm, std::string_view term, std::string_view code) {
    termToCode.try_emplace(std::string(term), std::string(code));
    codeToTerm.try_emplace(std::string(code), std::string(term));
}

void Build33xDictionaries() {
    Maps& m = TheMaps();
    // Later calls return at once, so callers may ask for the build as often as they like.
    if (m.built) return;
    m.built = true;
    for (const RdaTermPair& p : RdaContentTerms()) AddTermPair(m.contentTermToCode, m.contentCodeToTerm, p.Term, p.Code);
    for (const RdaTermPair& p : RdaMediaTerms()) AddTermPair(m.mediaTermToCode, m.mediaCodeToTerm, p.Term, p.Code);
    for (const RdaTermPair& p : RdaCarrierTerms()) AddTermPair(m.carrierTermToCode, m.carrierCodeToTerm, p.Term, p.Code);
}

std::string RdaTermCode(const RdaTermMap& termToCode, std::string_view term) {
    // The direct lookup spares the scan for terms that match exactly.
    if (const auto it = termToCode.find(term); it != termToCode.end()) return it->second;
    const std::string folded = HyphensAsBlanks(term);
    // The scan ignores the difference between hyphen and blank: "three dimensional form" misses
    // above, meets "three-dimensional form" here and gives "tdf". No match gives an empty code.
    for (const auto& [key, code] : termToCode) {
        if (HyphensAsBlanks(key) == folded) return code;
    }
    return {};
}

// Only adds what is absent: the $a is not rewritten, and a $b already there is kept without being
// compared with the code found.
void Validate33xTerms(bool useBothAandB, const std::string& tag, Utf8MarcRecordClass& record,
                      const RdaTermMap& termToCode, const RdaTermMap& /*codeToTerm*/) {
    // With codes switched off, present fields are left entirely as they are, even those without a
    // $2.
    if (!useBothAandB) return;
    if (!Rda33xDictionariesBuilt()) Build33xDictionaries();

    std::string mediaTerm = "frammis";  // a word of no vocabulary: "other" then matches nothing
    // This search has to finish before the main loop starts, since both move the current field.
    if (tag == "338") {
        record.FldMoveTop();
        while (record.FldFindNext("337")) {
            DoEvents();
            std::string term;
            // With several 337 fields, the last one that has an $a supplies the medium.
            if (FirstSubfieldATerm(record, term)) mediaTerm = term;
        }
    }

    const std::string source = Rda33xSource(tag);
    record.FldMoveTop();
    while (record.FldFindNext(tag)) {
        std::string term;
        // A field without an $a offers nothing to look up and is passed over.
        if (!FirstSubfieldATerm(record, term)) continue;
        // With a 337 "audio", a 338 "other" is looked up as "other/audio" and gets "sz".
        const std::string key = (tag == "338" && term == "other") ? "other/" + mediaTerm : term;
        const std::string code = RdaTermCode(termToCode, key);
        // A term outside the vocabulary gets no $2 either, because that would claim a source it
        // does not come from.
        if (code.empty()) continue;
        if (!HasSubfield(record, "b")) {
            // The code stands before the source, as in a field written whole: $a $b $2.
            if (HasSubfield(record, "2")) record.SfdInsertBefore("b", code);
            else record.SfdAdd("b", code);
        }
        // Comes after the code so that a field lacking both ends up as $a $b $2.
        if (!HasSubfield(record, "2")) record.SfdAdd("2", source);
    }
}

}  // namespace quillmark::rda
