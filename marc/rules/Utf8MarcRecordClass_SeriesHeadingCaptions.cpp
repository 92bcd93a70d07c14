// Caption words at the front of a numbering key that only repeat the series
// heading ("ASTM STP 1234" under "ASTM special technical publication") go, so
// that numberings written with and without them file together.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/SeriesVocabulary.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

using rules::InCharacterSet;

bool BeginsWithDigit(std::string_view key) { return InCharacterSet(rules::kDigits, vb::Left(key, 1)); }

// An empty word passes, and so does an ordinary word spelt only with these seven capitals, such as
// MIX.
bool AllRoman(std::string_view word) { return word.find_first_not_of("IVXLCDM") == std::string_view::npos; }

// The caption words of a key (before its first numeric word) and its numeric rest.
struct SplitKey {
    std::vector<std::string> captions;
    std::string rest;
};

// Collects words up to the first one that begins with a digit and keeps everything from there on
// in rest: "PAPER B 00000012 A" gives PAPER and B, and the rest "00000012 A". Without such a word
// rest stays empty.
SplitKey Split(std::string_view key) {
    SplitKey split;
    std::size_t start = 0;
    while (start < key.size()) {
        if (key[start] == ' ') {
            ++start;
            continue;
        }
        if (rules::kDigits.find(key[start]) != std::string_view::npos) {
            split.rest = std::string(key.substr(start));
            break;
        }
        std::size_t blank = key.find(' ', start);
        if (blank == std::string_view::npos) blank = key.size();
        split.captions.emplace_back(key.substr(start, blank - start));
        start = blank;
    }
    return split;
}

std::string Join(const std::vector<std::string>& words, std::string_view between, std::size_t from = 0) {
    std::string joined;
    for (std::size_t k = from; k < words.size(); ++k) joined += (k > from ? std::string(between) : "") + words[k];
    return joined;
}

// "ASTM SPECIAL TECHNICAL PUBLICATION" gives "ASTP". With significantOnly the minor words
// contribute no letter.
std::string Initials(std::string_view text, bool significantOnly) {
    std::string initials;
    for (const std::string& word : rules::Words(text)) {
        if (significantOnly && rules::InWordList(rules::kMinorWords, word)) continue;
        initials += word.front();
    }
    return initials;
}

}  // namespace

// Tries one kind of repetition after another and returns once the key begins with its number, so
// that no later step cuts into the number. For "ASTM STP 00001234" under "ASTM SPECIAL TECHNICAL
// PUBLICATION" the joined captions ASTMSTP are not in the initials ASTP, the first-word step drops
// ASTM, and the word loop finds STP in ASTP, which leaves "00001234".
void Utf8MarcRecordClass::DropCaptionsRepeatingHeading(std::string_view sOriginalHeading, std::string_view sHeading,
                                                       std::string& sKey) {
    if (BeginsWithDigit(sKey)) return;
    // Keys that open with a series phrase keep it. The asterisks make the four characters match as
    // a whole, blank included, so "SERI" does not count as "SER ".
    if (vb::InStr("*NEW *SER *SUP *", "*" + vb::Left(sKey, 4) + "*") > 0 || vb::Left(sKey, 5) == "HORS ") return;

    // Taken from the key as it came in. A first word that reads as a Roman numeral may be a
    // number, so it limits the later steps.
    const long firstBlank = vb::InStr(sKey, " ");
    const bool romanFirst = firstBlank > 0 && AllRoman(vb::Left(sKey, firstBlank - 1));

    const SplitKey initial = Split(sKey);
    const std::string c = Join(initial.captions, "");
    const bool hadCaptions = !initial.captions.empty();
    auto form = [this](std::string_view s) { return vb::Trim(NormString(s, true, "V")); };

    // The caption words as the heading's initials.
    std::string heldSignificant;
    auto headingPass = [&](std::string_view heading, std::string_view source) {
        const std::string all = Initials(heading, false), sig = Initials(heading, true);
        std::string all2, sig2;
        if (vb::InStr(source, "-") > 0) {
            const std::string original = form(sOriginalHeading);
            all2 = Initials(original, false);
            sig2 = Initials(original, true);
        }
        // Kept even when this pass fails, because the word loop at the end reads it. A second pass
        // for a heading with a parenthesis replaces the value of the first.
        heldSignificant = sig;
        // At least two letters are asked for, since a single one would turn up in almost any
        // heading's initials. The match may lie anywhere in them: STP is found in ASTP.
        if (vb::Len(c) > 1 && c != "SER" &&
            (vb::InStr(all2, c) > 0 || vb::InStr(all, c) > 0 || vb::InStr(sig2, c) > 0 || vb::InStr(sig, c) > 0)) {
            // The captions go all together. A key without a numeric word becomes empty here.
            sKey = initial.rest;
            return true;
        }
        return false;
    };
    if (!headingPass(sHeading, sOriginalHeading)) {
        if (const long paren = vb::InStr(sOriginalHeading, "("); paren > 0) {
            // The added blank makes a parenthesis glued to the word before it begin a word of its
            // own, and so give its own initial.
            const std::string source =
                RemoveDelimiters(vb::Left(sOriginalHeading, paren - 1) + " " + vb::Mid(sOriginalHeading, paren), "", "");
            headingPass(form(source), source);
        }
    }
    if (BeginsWithDigit(sKey)) return;

    // The whole heading repeated.
    {
        const SplitKey split = Split(sKey);
        // Here the captions must contain the heading, not the reverse. "OCCASIONAL PAPER 00000012"
        // under "OCCASIONAL PAPER" becomes "00000012", and caption words beyond the heading go as
        // well.
        if (split.captions.size() >= 2 && vb::InStr(Join(split.captions, " "), sHeading) > 0) sKey = split.rest;
    }
    if (BeginsWithDigit(sKey)) return;

    // The first word begins the heading or is one of its words.
    if (const long blank = vb::InStr(sKey, " "); blank > 2) {
        const std::string w = vb::Left(sKey, blank - 1);
        // Both tests accept the beginning of a word, so TECH matches TECHNICAL. A Roman first word
        // must stand at the very start of the heading to be dropped.
        if (w != "SER" && (vb::Left(sHeading, vb::Len(w)) == w || (!romanFirst && vb::InStr(sHeading, " " + w) > 0)))
            sKey = vb::Mid(sKey, blank + 1);
    }
    if (BeginsWithDigit(sKey)) return;

    // The first word as the heading's abbreviation: its first word and initials.
    if (vb::InStr(sHeading, " ") > 0) {
        const std::vector<std::string> words = rules::Words(sHeading);
        std::string k = words.empty() ? std::string() : words.front();
        // "IEEE CONFERENCE RECORD" gives "IEEECR". The comparison below runs over the length of
        // the key's first word, so "IEEEC" is accepted too.
        for (std::size_t i = 1; i < words.size(); ++i) k += words[i].front();
        const long blank = vb::InStr(sKey, " ");
        if (blank > 2 && vb::Left(k, blank - 1) == vb::Left(sKey, blank - 1)) sKey = vb::Mid(sKey, blank + 1);
    }
    if (BeginsWithDigit(sKey)) return;

    // The initials of the heading without its articles.
    std::string n;
    bool hasArticle = false;
    for (const std::string& word : rules::Words(sHeading)) {
        if (rules::InWordList(rules::kArticles, word)) {
            hasArticle = true;
        } else {
            n += word.front();
        }
    }
    {
        const SplitKey split = Split(sKey);
        const std::string j = Join(split.captions, "");
        // Without an article n is the same as the full initials that the first pass has tried.
        if (hasArticle && vb::Len(j) > 1 && j != "SER" && vb::InStr(n, j) > 0) sKey = split.rest;
    }
    if (BeginsWithDigit(sKey) || romanFirst || !hadCaptions) return;

    // Word by word, from the front.
    const std::string original = form(sOriginalHeading);
    const SplitKey split = Split(sKey);
    for (std::size_t k = 0; k < split.captions.size(); ++k) {
        const std::string& w = split.captions[k];
        // Returns before sKey is assigned, so the repeating words already passed over stay in the
        // key as well.
        if (AllRoman(w)) return;
        const bool stop = w == "SER" || w == "NEW" || w == "HORS" || vb::Len(w) == 1;
        const bool repeats = vb::Len(w) >= 2 && (vb::Left(original, vb::Len(w)) == w ||
                                                 vb::InStr(heldSignificant, w) > 0 || vb::InStr(n, w) > 0);
        // The first word that does not repeat the heading ends the search. It stays, with the
        // captions and the number after it, and only the words before it are lost.
        if (stop || !repeats) {
            const std::string after = Join(split.captions, " ", k + 1);
            sKey = w + " " + (after.empty() ? std::string() : after + " ") + split.rest;
            return;
        }
    }
    sKey = split.rest;
}

}  // namespace quillmark
