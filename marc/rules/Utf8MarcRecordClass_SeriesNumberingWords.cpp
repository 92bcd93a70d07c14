// The numbers and words of a series numbering appended to its sort key: numbers padded to
// 8 digits, ordinal endings cut, caption words dropped or abbreviated, and the
// words "SER", "NEW SER" and "HORS SER" placed for series phrases.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/SeriesVocabulary.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

using rules::InCharacterSet;
using rules::InWordList;

bool IsDigit(std::string_view c) { return InCharacterSet(rules::kDigits, c); }

// A key grows by a blank and a text, trimmed.
void Append(std::string& key, std::string_view text) { key = vb::Trim(key + " " + std::string(text)); }

// The key without its last word.
void DropLastWord(std::string& key) {
    // A key of a single word becomes empty.
    const long blank = vb::InStrRev(key, " ");
    key = blank > 0 ? vb::Trim(vb::Left(key, blank - 1)) : std::string();
}

}  // namespace

// "12" is appended as "00000012", so that numbers compared as text keep their numeric order. Eight
// digits or more are appended uncut. The buffer is emptied for the caller's next number or word
// group.
void Utf8MarcRecordClass::AppendPaddedNumber(std::string& sKey, std::string& sDigits) const {
    const long n = vb::Len(sDigits);
    Append(sKey, n < 8 ? vb::String(8 - n, '0') + sDigits : sDigits);
    sDigits.clear();
}

// Looks only at the word directly before and the word directly after the number. Single letters do
// not count, even if the vocabulary lists them.
bool Utf8MarcRecordClass::IsNextToSeriesWord(std::string_view sBefore, std::string_view sRest) const {
    auto seriesWord = [](const std::string& w) {
        return vb::Len(w) >= 2 &&
               (InWordList(rules::kSeriesWords, w) || InWordList(" CONG CONGRESS CONGRES SESS SESSION ANNEE AN ", w));
    };
    return seriesWord(rules::LastWord(vb::Trim(sBefore))) || seriesWord(rules::FirstWord(vb::Trim(sRest)));
}

// A word that starts with digits loses the ending after them if it fits the last digit: "12TH"
// becomes "12", and "3EME CONGRES" becomes "3 CONGRES". Other endings stay, as in "5B". The words
// come back joined by single blanks.
std::string Utf8MarcRecordClass::RemoveOrdinalSuffixes(std::string_view sPiece, bool bLast) const {
    const std::vector<std::string> words = rules::Words(sPiece);
    std::string out;
    for (std::size_t k = 0; k < words.size(); ++k) {
        std::string w = words[k];
        std::string rest;
        // The words still to come, used both for the neighbour test and to see whether another
        // number follows.
        for (std::size_t m = k + 1; m < words.size(); ++m) rest += (rest.empty() ? "" : " ") + words[m];
        if (!w.empty() && rules::kDigits.find(w[0]) != std::string_view::npos) {
            const std::size_t cut = w.find_first_not_of(rules::kDigits);
            if (cut != std::string::npos) {
                const std::string ending = vb::Trim(w.substr(cut));
                const char d = w[cut - 1];
                const bool open = !(bLast && !rest.empty() && !HasDigit(rest));  // a last "2e serie" keeps its "e"
                auto is = [&ending](std::string_view list) { return InWordList(list, ending); };
                bool drop = false;
                // The endings in "always" go wherever they stand. Those in "single" and "nearLong"
                // could also be a volume's own letter, so they go only beside a series or congress
                // word. These defaults hold for every last digit but 1, 2 and 3.
                std::string_view always = " TH ", single = " A O E ";
                std::string_view nearLong = " ME EME ";
                bool nearD = false;
                if (d == '1') {
                    always = " ST TH ";
                    nearLong = " RE ERE ";
                } else if (d == '2') {
                    always = " ND TH ";
                    nearD = true;
                    single = " A D E O ";
                } else if (d == '3') {
                    always = " RD TH ";
                    nearD = true;
                    single = " A E O ";
                }
                if (is(always)) {
                    drop = true;
                } else if ((is(nearLong) || (nearD && is(" D ")) || (open && is(single))) && IsNextToSeriesWord(out, rest)) {
                    drop = true;
                }
                if (drop) w = w.substr(0, cut);
            }
        }
        Append(out, w);
    }
    return out;
}

// Takes the words gathered between two numbers and appends what matters for the order.
// bSeriesDropped tells the caller that a series word was left out and may have to return as "SER".
// bOrdinalPending lives across calls, because the prefix and its counter word stand on either side
// of a number. sWords is always emptied.
void Utf8MarcRecordClass::AppendCaptionWords(std::string& sKey, std::string& sWords, bool bSlash, bool bNumberSeen,
                                             bool bFinalGroup, bool& bSeriesDropped, bool& bOrdinalPending) {
    const std::string group = vb::Trim(sWords);
    sWords.clear();
    // The closing words of a numbering are normalized as one text, without the pairing of series
    // words below.
    if (bFinalGroup) {
        Append(sKey, NormalizeCaptionWords(group, bSlash));
        return;
    }
    // A series word that is alone in a piece without a number belongs to the number before it:
    // "00000001 00000002" becomes "00000001 SER 00000002". If the key does not end in a number,
    // "SER" goes to its end.
    if (vb::InStr(group, " ") == 0 && !bNumberSeen && InWordList(rules::kSeriesWords, group) && vb::Len(group) >= 4) {
        const long blank = vb::InStrRev(sKey, " ");
        if (blank == 0) {
            sKey = "SER " + sKey;
        } else if (IsDigit(vb::Mid(sKey, blank + 1, 1))) {
            sKey = vb::Left(sKey, blank) + "SER " + vb::Mid(sKey, blank + 1);
        } else {
            sKey += " SER";
        }
        // "SER" is in place now, so the caller must not add it a second time.
        bSeriesDropped = false;
        return;
    }
    const std::string delimiter = MarcDelimiter();
    std::vector<std::string> words = rules::Words(group);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string& w = words[k];
        const bool last = k + 1 == words.size();
        enum class Kind { kNone, kNew, kHors, kSeries } kind = Kind::kNone;
        std::string_view pairList;
        std::string_view pairText;
        // The marker left by a numero sign separates words but never enters the key.
        if (w == delimiter) continue;
        if (InWordList(rules::kSeriesNewWords, w)) {
            kind = Kind::kNew, pairList = rules::kSeriesWords, pairText = "NEW SER";
        } else if (InWordList(rules::kHorsWords, w)) {
            kind = Kind::kHors, pairList = rules::kSeriesWords, pairText = "HORS SER";
        } else if (InWordList(rules::kNewSeriesAbbreviations, w)) {
            // One abbreviation stands for the whole phrase. The words after it in this group are
            // left out.
            Append(sKey, "NEW SER");
            return;
        } else if (InWordList(rules::kSeriesWords, w)) {
            kind = Kind::kSeries, pairList = rules::kSeriesNewWords, pairText = "NEW SER";
            // A series word stays as it is after a whole-number word, or when it stands between
            // other words as part of a longer phrase. Directly after a number it goes on to the
            // pairing below.
            if (!vb::Trim(sKey).empty()) {
                const std::string lastKeyWord = rules::LastWord(sKey);
                const bool wholeNumber = vb::Left(lastKeyWord, 4) == "GANZ" || vb::Left(lastKeyWord, 4) == "WHOL";
                const bool wordFollows = !last && !IsDigit(vb::Left(words[k + 1], 1));
                if (wholeNumber || (!IsDigit(vb::Right(sKey, 1)) && wordFollows)) {
                    Append(sKey, w);
                    continue;
                }
            }
        } else if (InWordList(SeriesCaptionWords(), w)) {
            // The caption itself is dropped, but an ordinal prefix right before a number is
            // remembered, so that the counter word behind that number can go too.
            if (last && InWordList(rules::kOrdinalPrefixWords, w)) bOrdinalPending = true;
            continue;
        } else {
            if (last && InWordList(rules::kOrdinalPrefixWords, w)) {
                bOrdinalPending = true;
                continue;
            }
            if (bOrdinalPending) {
                bOrdinalPending = false;
                // "dai 5 kan": the counter word of the fifth volume.
                if (InWordList(rules::kCounterWords, vb::Trim(NormString(w, true, "V")))) continue;
            }
            // Beside a slash words are not abbreviated but normalized in full.
            const std::string abbreviation = bSlash ? std::string() : rules::AbbreviationOf(rules::kWordAbbreviations, w);
            Append(sKey, abbreviation.empty() ? vb::Trim(NormString(w, true, "V")) : abbreviation);
            continue;
        }

        // Pairing: "new" and "series" words make one phrase in either order.
        if (last) {
            // A single letter may be the designation of a part, so it is kept rather than read as
            // a series word.
            if (vb::Len(w) == 1) {
                Append(sKey, w);
            } else if (kind == Kind::kSeries) {
                bSeriesDropped = true;
            }
            return;
        }
        if (InWordList(pairList, words[k + 1])) {
            // The partner word is used up here, so the loop must step over it.
            ++k;
            Append(sKey, pairText);
            continue;
        }
        const bool afterHors = InWordList(rules::kHorsWords, rules::LastWord(sKey));
        if (kind == Kind::kSeries) {
            if (afterHors) {
                // The word for "hors" is already in the key from an earlier step. It is replaced
                // by the full phrase, so that both spellings give "HORS SER".
                DropLastWord(sKey);
                Append(sKey, "HORS SER");
            } else if (vb::Len(w) == 1) {
                Append(sKey, w);
            } else {
                bSeriesDropped = true;
            }
        } else if (kind == Kind::kHors && afterHors) {
            DropLastWord(sKey);
            Append(sKey, "HORS SER");
        } else {
            Append(sKey, w);
        }
    }
}

// Walks through the piece and switches between a number and a group of words, handing each
// finished run to AppendPaddedNumber or AppendCaptionWords. Afterwards it sets "SER" before the
// number it belongs to. The separators matter only when they are slashes, and bLast marks the
// closing piece of the numbering.
void Utf8MarcRecordClass::AppendNumberingPiece(std::string& sKey, std::string_view sPiece,
                                               std::string_view sSeparatorAfter, std::string_view sSeparatorBefore,
                                               bool bLast) {
    if (!SeriesListsBuilt()) BuildSeriesNumberLists();
    const std::string k0 = sKey;
    // The length of the key on entry marks where this piece's own part begins. The steps after the
    // loop use it to leave the earlier pieces alone.
    const long b = vb::Len(k0);
    const bool slash = sSeparatorAfter == "/" || sSeparatorBefore == "/";
    const std::string piece = RemoveOrdinalSuffixes(sPiece, bLast);

    std::string buffer;
    bool inNumber = !piece.empty() && IsDigit(vb::Left(piece, 1));
    bool numberSeen = false, groupDone = false, needSer = false, ordinalPending = false, dropped = false;
    const long n = vb::Len(piece);
    for (long k = 1; k <= n; ++k) {
        const std::string ch = vb::Mid(piece, k, 1);
        if (ch == " ") {
            if (inNumber) {
                AppendPaddedNumber(sKey, buffer);
                numberSeen = true;
                if (k == n) break;
                // Looks one character ahead, because the blank itself does not tell whether a
                // number or a word follows.
                inNumber = IsDigit(vb::Mid(piece, k + 1, 1));
            } else {
                buffer += ch;
            }
        } else if (rules::kDigits.find(ch) != std::string_view::npos) {
            if (inNumber) {
                buffer += ch;
            } else {
                numberSeen = true;
                // A letter glued to the number is no caption letter: "A5" gives "A-".
                if (!buffer.empty() && rules::kCapitals.find(buffer.back()) != std::string_view::npos) buffer += "-";
                AppendCaptionWords(sKey, buffer, slash, numberSeen, false, dropped, ordinalPending);
                // Only the first word group of the piece may ask for "SER".
                if (dropped && !groupDone) needSer = true;
                groupDone = true;
                buffer = ch;
                inNumber = true;
            }
        } else if (inNumber) {
            // A letter directly after digits ends the number. The hyphen put before it has the
            // same purpose as above: in "5A" the "-A" is not taken for a caption letter.
            AppendPaddedNumber(sKey, buffer);
            numberSeen = true;
            buffer = "-" + ch;
            inNumber = false;
        } else {
            buffer += ch;
        }
    }
    if (!buffer.empty()) {
        if (inNumber) {
            AppendPaddedNumber(sKey, buffer);
        } else {
            // A piece between two slashes that has no number is treated like the closing words.
            const bool finalGroup = bLast || (sSeparatorAfter == "/" && sSeparatorBefore == "/" && !numberSeen);
            AppendCaptionWords(sKey, buffer, slash, numberSeen, finalGroup, dropped, ordinalPending);
            if (dropped && !groupDone) needSer = true;
        }
    }

    // A series word dropped from the piece: "SER" in front of its number.
    if (needSer && vb::InStr(vb::Mid(sKey, b + 1), "SER") == 0) {
        if (b == 0) {
            sKey = vb::Trim("SER " + sKey);
        } else if (vb::Len(sKey) > b) {
            // Position b + 1 is the blank after the old key. With "00000001" before and "00000001
            // 00000002" now, b is 8 and the result is "00000001 SER 00000002".
            sKey = vb::Left(sKey, b + 1) + "SER " + vb::Mid(sKey, b + 2);
        } else {
            sKey += " SER";
        }
    }

    // "00000002 SER" files as "SER 00000002".
    std::string added = k0.empty() ? sKey : vb::Trim(vb::Mid(sKey, b + 1));
    const long lastBlank = vb::InStrRev(added, " ");
    // Any series word at the end is read as "SER", but only in this copy. sKey changes only if one
    // of the two forms below fits.
    if (lastBlank > 2 && InWordList(rules::kSeriesWords, vb::Mid(added, lastBlank + 1))) {
        added = vb::Left(added, lastBlank) + "SER";
    }
    if (vb::Right(added, 4) == " SER") {
        const std::string t = vb::Trim(vb::Left(added, vb::Len(added) - 4));
        if (vb::InStr(t, " ") > 0) {
            const std::string a = rules::LastWord(t);
            const std::string t0 = vb::Trim(vb::Left(t, vb::Len(t) - vb::Len(a)));
            // An ordinal letter that was left on the number is dropped here: "00000002 E SER"
            // becomes "SER 00000002". The zero in third place is found in padded numbers of up to
            // five digits.
            if (vb::InStr(t0, " ") == 0 && IsDigit(vb::Left(t0, 1)) && vb::Mid(t0, 3, 1) == "0" &&
                (a == "A" || a == "D" || a == "E"))
                sKey = vb::Trim(k0 + " SER " + t0);
        } else if (IsDigit(vb::Left(t, 1)) && vb::Mid(t, 3, 1) == "0") {
            sKey = vb::Trim(k0 + " SER " + t);
        }
    }
}

}  // namespace quillmark
