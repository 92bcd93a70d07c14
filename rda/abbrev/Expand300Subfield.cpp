// One subfield of a physical description: mis-encoded characters mended, fixed
// phrases replaced, the word table applied with the count in force, music
// extents recast and what cannot be accounted for reported.
#include <initializer_list>
#include <string>
#include <string_view>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"
#include "rda/abbrev/Abbreviations300.h"
#include "rda/abbrev/Expand300.h"

namespace quillmark::rda {

namespace {

char First(std::string_view s) { return s.empty() ? '\0' : s.front(); }
char Last(std::string_view s) { return s.empty() ? '\0' : s.back(); }

// The text without its leading and trailing blanks, made in place.
void TrimBlanks(std::string& s) {
    const std::size_t last = s.find_last_not_of(' ');
    if (last == std::string::npos) {
        s.clear();
        return;
    }
    s.erase(last + 1);
    s.erase(0, s.find_first_not_of(' '));
}

// The text before the first delimiter, taken off the front of rest with the
// delimiter; all of rest when it holds none.
std::string_view TakePiece(std::string_view& rest, char delimiter) {
    const std::size_t at = rest.find(delimiter);
    const std::string_view piece = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return piece;
}

// Appends the pieces to q and takes the blanks off both ends of the whole.
void AppendTrimmed(std::string& q, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) q.append(piece);
    TrimBlanks(q);
}

// The whole-text forms, compared with the ASCII upper case of the text.
struct WholeText {
    std::string_view upper;
    std::string_view becomes;
};
// Characters that stand for the letter l in badly converted records: Greek small
// beta (U+03B2) and the replacement character (U+FFFD).
constexpr std::string_view kBeta = "\xCE\xB2";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

constexpr WholeText kWholeTexts[] = {
    {"N. P.", "1 volume (unpaged)"},
    {"N.P.", "1 volume (unpaged)"},
    {"P. N. CH.", "1 volume (unpaged)"},
    {"VAR. PAGED.", "1 volume (various pagings)."},
    {"VAR. PAGED. :", "1 volume (various pagings) :"},
    {"BD.", "volumes"},
    {"2 LEA.", "2 leaves"},
    {"3 LEA.", "3 leaves"},
    {"4 LEA.", "4 leaves"},
};

// One physical-description subfield as it goes through the word walk.
class SubfieldExpansion {
public:
    SubfieldExpansion(std::string_view code, Utf8MarcRecordClass& record, ReportChannel channel,
                      std::string_view recordIdentifier)
        : code_(code), record_(record), channel_(channel), recordIdentifier_(recordIdentifier) {}

    void Report(std::string_view message, std::string_view fileLine) const {
        channel_.Report("300", code_, message, fileLine);
    }

    void ReportSpaced(std::string_view prefix, std::string_view spaced) const {
        Report(std::string(prefix) + std::string(spaced), "OTHERSFD\t" + std::string(spaced));
    }

    // The report step of the word walk: only a word with a full stop is reported.
    void ReportUnrecognized(const std::string& w) const {
        if (vb::InStr(w, ".") == 0) return;
        Report("unrecognized abbreviation: " + w, std::string(recordIdentifier_) + "\tUNREC\t" + w + "\t" +
                                                      TextToHex(w) + "\t" + spaced_);
    }

    std::string Walk(std::string x);

    std::string spaced_;

private:
    void PlainAppend(std::string& q, const std::string& l, const std::string& w, const std::string& z) const;
    void DefaultPath(std::string& q, long& count, const std::string& o, const std::string& l, std::string w,
                     const std::string& z);

    std::string code_;
    Utf8MarcRecordClass& record_;
    ReportChannel channel_;
    std::string_view recordIdentifier_;
};

void SubfieldExpansion::PlainAppend(std::string& q, const std::string& l, const std::string& w,
                                    const std::string& z) const {
    if (q == "page" && w.find('-') != std::string::npos) {
        q = "pages ";
        AppendTrimmed(q, {l, w, z});
        return;
    }
    if (l.empty()) {
        AppendTrimmed(q, {" ", w, z});
    } else {
        // A closing mark hugs the word before it, but the "[ ]" of a CIP record, a
        // count not yet known, keeps the blank inside its brackets.
        const bool opensClosed = OneOf(First(l), ")]") && Last(q) != '[';
        // An opening mark hugs the word after it: a bracket, or the "<" of an open
        // extent ("v. <1-5, 7-8>").
        const bool endsOpen = OneOf(Last(l), "[(<");
        if (opensClosed && endsOpen) AppendTrimmed(q, {l, w, z});
        else if (opensClosed) AppendTrimmed(q, {l, " ", w, z});
        else if (endsOpen) AppendTrimmed(q, {" ", l, w, z});
        else AppendTrimmed(q, {" ", l, " ", w, z});
    }
}

void SubfieldExpansion::DefaultPath(std::string& q, long& count, const std::string& o, const std::string& l,
                                    std::string w, const std::string& z) {
    GrammaticalNumberOfCount(count, o, w, record_);
    if (count == 0) {
        bool roman = false;
        if (w.ends_with("p.")) {
            const std::string s = vb::Left(w, vb::Len(w) - 2);
            if (!s.empty() && record_.SafeLCase(s) == s && IsRomanNumeral(s)) {
                w = s + " p.";
                roman = true;
            }
        }
        if (!roman) ReportUnrecognized(w);
    }
    PlainAppend(q, l, w, z);
}

std::string SubfieldExpansion::Walk(std::string x) {
    std::string o;
    // The comma-separated parts and their blank-separated words are read in place.
    std::string_view parts = x;
    while (!parts.empty()) {
        const std::string_view untrimmed = TakePiece(parts, ',');
        const bool beganBlank = First(untrimmed) == ' ';
        const bool endedBlank = Last(untrimmed) == ' ';
        std::string_view part = TrimmedBlanks(untrimmed);
        std::string q;
        long count = 0;
        while (!part.empty()) {
            std::string word(TakePiece(part, ' '));
            std::string l;
            std::string z;
            SplitWordMarks(word, l, z, "([{)}]:;<>");
            const std::string& w = word;
            const Abbreviation300* row = FindAbbreviation300(record_.SafeUCase(w));
            auto expand = [&](std::string_view e) { AppendTrimmed(q, {" ", l, e, z}); };
            auto byCount = [&](std::string_view none, std::string_view one, std::string_view many) {
                expand(count == 0 ? none : count == 1 ? one : many);
            };
            auto reported = [&] {
                ReportUnrecognized(w);
                PlainAppend(q, l, w, z);
            };
            if (row == nullptr) {
                DefaultPath(q, count, o, l, w, z);
                continue;
            }
            switch (row->outcome) {
            case Outcome300::kKept:
                expand(w);
                break;
            case Outcome300::kStopDropped:
                expand(vb::Left(w, vb::Len(w) - 1));
                break;
            case Outcome300::kStopDroppedIn:
                if (code_.size() == 1 && code_[0] == row->code) expand(vb::Left(w, vb::Len(w) - 1));
                else reported();
                break;
            case Outcome300::kExpansion:
                expand(row->none);
                break;
            case Outcome300::kByCount:
                byCount(row->none, row->one, row->many);
                break;
            case Outcome300::kSpecial:
                if (row->key == "ED.") {
                    if (code_ == "e") expand("edition");
                    else reported();
                } else if (row->key == "COLS.") {
                    expand(code_ == "a" ? "columns" : "colors");
                } else if (row->key == "FASC.") {
                    if (code_ == "a") byCount("fascicule", "fascicule", "fascicules");
                    else byCount("facsimile", "facsimile", "facsimiles");
                } else if (row->key == "PT.") {
                    if (code_ == "a") byCount("parts", "part", "parts");
                    else expand("partially");
                } else if (row->key == "SUM.") {
                    if (code_ == "e") expand(count == 0 || count == 1 ? "summary" : "summaries");
                    else reported();
                } else if (row->key == "CO.") {
                    if (q.ends_with(" (some")) expand("color");
                    else DefaultPath(q, count, o, l, w, z);
                } else if (row->key == "S.") {
                    if (w == "s.") byCount("sides", "side", "sides");
                    else reported();
                }
                break;
            }
        }
        if (!o.empty()) o += ", ";
        o += (beganBlank ? " " : "") + q + (endedBlank ? " " : "");
    }
    return o;
}

// The fixed phrases of a physical description, replaced in this order without
// regard to case.
void ReplaceFixedPhrases(std::string& x, const std::string& code, Utf8MarcRecordClass& record) {
    // Every phrase below holds a full stop or an ampersand, so a text with neither
    // has none of them.
    if (x.find_first_of(".&") == std::string::npos) return;
    struct Phrase {
        std::string_view search;
        std::string_view with;
    };
    // The phrases that hold neither the record's superscript one nor its acute are
    // kept in tables; the order of the replacements is the order written below.
    static constexpr Phrase kLeafCounts[] = {
        {"1 p. lea.", "1 preliminary leaf"},     {"2 p. lea.", "2 preliminary leaves"},
        {"3 p. lea.", "3 preliminary leaves"},   {"4 p. lea.", "4 preliminary leaves"},
        {"5 p. lea.", "5 preliminary leaves"},   {"6 p. lea.", "6 preliminary leaves"},
    };
    static constexpr Phrase kLater[] = {
        {"1 p.l.", "1 preliminary leaf"},
        {"p.l.", "preliminary leaves"},
        {"1 p. l.", "1 preliminary leaf"},
        {"p. l.", "preliminary leaves"},
    };
    static constexpr Phrase kLast[] = {
        {"i. e.", "that is, "},
        {"i.e.", "that is, "},
        {" ie.", " that is, "},
        {"i. e ", "that is, "},
        {"i.e ", "that is, "},
        {"[ie.", "[that is, "},
        {" b&w.", " black and white"},
        {"b. & w.", "black and white"},
        {"b. &w.", "black and white"},
        {"b.&w.", "black and white"},
        {"b&w.", "black and white"},
        {"b&w", "black and white"},
        {"h.t.-", "hors-texte,"},
        {"h.-t.", "hors-texte,"},
        {"fac.-sim.", "facsimile"},
    };
    const std::string sup1 = record.MarcSuperscript1();
    const std::string acute = record.MarcAcute();
    CaselessText caseless(x);
    auto replace = [&](std::string_view search, std::string_view with) { caseless.ReplaceAll(search, with, record); };
    // A phrase made with one of the record's characters is in the text, as it
    // stands then, only where that character's first octet is, when that octet is
    // no letter (whose other case would do as well): the phrase is made only then.
    auto mayHold = [&x](std::string_view character) {
        if (character.empty()) return true;
        const char c = character.front();
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
        return x.find(c) != std::string::npos;
    };
    if (mayHold(kBeta)) replace(" " + std::string(kBeta) + ".", " l.");
    if (code == "a" && mayHold(kReplacementCharacter)) {
        replace("p. " + std::string(kReplacementCharacter) + ".", "p. l.");
        replace(std::string(kReplacementCharacter) + ".", "l.");
    }
    for (const Phrase& p : kLeafCounts) replace(p.search, p.with);
    if (mayHold(sup1)) replace("1 p. " + sup1 + ".", "1 preliminary leaf");
    if (mayHold(sup1)) replace("1 p. " + sup1, "1 preliminary leaf");
    if (mayHold(sup1)) replace("p. " + sup1 + ".", "preliminary leaves");
    if (mayHold(acute)) replace(" A" + acute + ".", " l.");
    for (const Phrase& p : kLater) replace(p.search, p.with);
    if (mayHold(sup1)) replace("p. " + sup1 + ".", "preliminary leaves");
    for (const Phrase& p : kLast) replace(p.search, p.with);
}

// "24 pages of music" -> "1 score (24 pages)"; only in subfield `a`.
std::string RecastMusicExtent(std::string o, const std::string& suffix, Utf8MarcRecordClass& record) {
    if (o == "1 page of music" + suffix) return "1 score (1 page)" + suffix;
    if (o == "1 leaf of music" + suffix) return "1 score (1 leaf)" + suffix;
    std::string_view unit = "pages";
    long length = 14;
    const std::string lower = vb::LCase(o);
    long p = vb::InStr(lower, "pages of music");
    if (p == 0) {
        p = vb::InStr(lower, "leaves of music");
        unit = "leaves";
        length = 15;
    }
    if (p == 0) return o;
    const std::string n = record.NormString(vb::Left(o, p - 1), true, "V");
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return o;
    return "1 score (" + n + " " + std::string(unit) + ")" + vb::Mid(o, p + length);
}

}  // namespace

std::string Expand300Subfield(std::string_view subfieldCode, std::string_view subfieldText,
                              Utf8MarcRecordClass& record, ReportChannel reportChannel,
                              const std::string& scriptSmallL, std::string_view recordIdentifier,
                              bool replaceBracketedNumbers, bool combineUnnumberedSequences) {
    // Preparation.
    const std::string t = vb::Trim(subfieldText);
    const bool finalStop = Last(t) == '.';
    const std::string code(subfieldCode);
    if (code.empty() || (code.size() == 1 && OneOf(code[0], "0123456789"))) return t;
    std::string x = t;
    while (!x.empty() && OneOf(x.front(), ".,:; ")) x = vb::Trim(vb::Mid(x, 2));
    if (x.empty()) return t;

    // Every script small l becomes "l." with one full stop, taken from the last
    // back to the first: each search looks only in front of the last one mended.
    if (const std::size_t n = scriptSmallL.size(); n > 0 && x.size() >= n) {
        for (std::size_t at = x.size() - n;; --at) {
            at = x.rfind(scriptSmallL.front(), at);
            if (at == std::string::npos) break;
            if (x.compare(at, n, scriptSmallL) == 0) {
                const long p = static_cast<long>(at) + 1;
                const long length = static_cast<long>(n);
                x = record.SafeStuff(x, p, length, vb::Mid(x, p + length, 1) == "." ? "l" : "l.");
            }
            if (at == 0) break;
        }
    }
    // "lv." alone must end as "1 volume.", not with a blank before its stop.
    if (x.starts_with("lv.")) x = vb::Trim("1 v. " + vb::Mid(x, 4));
    const std::string upper = vb::UCase(x);
    for (const WholeText& w : kWholeTexts) {
        if (upper == w.upper) {
            x = std::string(w.becomes);
            break;
        }
    }

    ReplaceFixedPhrases(x, code, record);
    x = InsertMissingSpaces(x, record);
    if (vb::Len(x) < 2) return t;
    SubfieldExpansion expansion(code, record, reportChannel, recordIdentifier);
    expansion.spaced_ = x;

    if (code != "e") {
        auto followedByText = [&](std::string_view mark) {
            const std::size_t at = x.find(mark);
            return at != std::string::npos && x.find_first_not_of(' ', at + 2) != std::string::npos;
        };
        if (followedByText(" ;")) expansion.ReportSpaced("text follows semicolon: ", x);
        if (followedByText(" :")) expansion.ReportSpaced("text follows colon: ", x);
        if (followedByText(" +")) {
            const std::string type = record.GetLeaderValue(6, 1);
            const bool printedMusic = type.empty() || type == "c" || type == "d";
            if (!(code == "a" && printedMusic)) expansion.ReportSpaced("text follows plus: ", x);
        }
    }

    const std::string suffix = TakeTrailingMarks(x);
    if (x.empty()) return t;

    std::string o = expansion.Walk(x);
    o += suffix;
    o = record.ReplaceCharacters(o, "( ", "(", false);
    o = record.ReplaceCharacters(o, " ,", ",", false);
    o = record.RemoveRepeatedCharacters(o, " ");

    if (code == "a") {
        o = RecastMusicExtent(o, suffix, record);
        o = RecastBracketedPagination("a", o, record, replaceBracketedNumbers, combineUnnumberedSequences);
    }
    if (finalStop && Last(o) != '.') o += ".";
    return o;
}

}  // namespace quillmark::rda
