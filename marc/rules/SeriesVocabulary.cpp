// The caption vocabulary of series numbering.
#include "marc/rules/SeriesVocabulary.h"

#include <algorithm>

#include "platform/VbString.h"

namespace quillmark::rules {

// Reduces the caption words of a series numbering to common abbreviations, so that variants such
// as "VOL", "VOLUME" and "VOLUMEN" all become "V". The normalizer takes words from the left of the
// comparison form, merges new-series pairs, drops chapter words and looks the others up in the
// joined abbreviation texts. Lookups search for a word with a blank on both sides, so the blanks
// at the ends of the texts and of their continued literals are part of the data. The only state is
// the joined abbreviation text, built on first use and constant afterwards.
const std::string_view kCaptionTexts[5] = {
    " AARSSKRIFT AASTAK AASTAKAIK ABD ABDR ABDRUCK ABH ABHAND ABHANDLUNG ABHANDLUNGEN ABSCHN ABSCHNITT ABSTRACT ABT "
    "ABTEIL ABTEILUNG ABTH ABTHEIL ABTHEILUNG ADAD ADD ADDENDUM AFD AFDELING AFL AFLEVERING ALADAD ALBUM ALKITAB "
    "ALQISM ALSIFR AN AND ANEJO ANEXO ANN ANNEE ANNEX ANNO ANO ANY ARBEITSPAPIER ARG ARGANG ARGGRAFFIAD ARSSKRIFT ART "
    "ARTICLE AUSSTELLUNG AVD AVDELNING AVHANDLINGER AVIV BAND BANDCHEN BANDE BD BDE BDCHEN BDCHN BEIHEFT BEIHEFTE "
    "BEILAG BEILAGEN BEITRAG BERICHT BHFT BIL BILANGAN BILDHEFT BIND BK BKS BLATT BLOCK BOOK BOOKLET BOOKS BROCHURE "
    "BUCH BUCHER BUL BULL BULLETIN CAHIER CAHIERS CASSETTE CAT CATALOG CATALOGUE CH CHAP CHAPBOOK CHAPITRE CHAPTER "
    "CHIH CIS CISLO COMUNICACAO CONFERENCE CONTRIBUTION CORPUS COURSE CUADERNO ",
    " DAI DEEL DEL DEELEN DELEN DIL DISC DOC DOCUMENT DOCUMENTO DOKUMENT DOSSIER DRUCK DZEL EINZELAUSG ERGANZUNGSBAND "
    "ERGANZUNGSBD ERGANZUNGSHEFT ESTUDIO ESTUDIOS ETUDE ETUDES EXTRA FASC FASCICOLO FASE FASCICLE FASCICULE FASZ "
    "FASZIKEL FG FICHE FICHES FILM FOL FOLJD FOLJDEN FOLGE FORUM FS GRADE GRADES GRANTHANKAH GROUP GRUNNA GUIDE "
    "GUIDE-BOOK GUIDES GUIDEBOOK ",
    " HAFT HALB HALB-BD HALBBAND HALBBD HANDBOOK HANDLIST HAO HAUPTABTH HDBK HEFT HEFTE HELEK HF HFT HFTE HOV HOVERET "
    "IMLEABHAR ISSUE ITEM ITEMS IWE JAARG JAARGANG JAHR JAHRESREIHE JAHRG JAHRGAG JAHRGANG JG JHRG KAN KAP KAPITEL "
    "KEREK KEREKH KITAB KN KNJ KNIGA KNIHA KOMPLEKT LEAFLET LECTURE LEHRHEFT LEVEL LEVELS LEVNADSTECKNINGAR LFG LIBER "
    "LIBR LIBROS LIEFERUNG LIST LIVR LIVRAISON LIVRE MANUAL MAP MAPPE MEMOIRE MEMORIA MICROCOPY MIS MODULE MONOGRAFIA "
    "MONOGRAFIE MONOGRAPH MONOGRAPHS MONOGRAPHY MUJALLAD ",
    " NIDE NIDE-T NIDOS NIVEL NIZ NO NOMBOR NOMOR NOS NOTE NR NRS NUM NUMBER NUMERO NUMERUS NUMMER OBRA OEUVRE OPUS "
    "OSA PAGE PAGES PAM PAMPHLET PAPER PAPERS PARATEMA PARS PART PARTE PARTES PARTIE PARTIES PARTS PERIODICAL PHASE "
    "PIRSUM POS POSITION PRAPARANDENHEFT PROGRAM PT PTE PTIE PTS PTES PUB PUBBLICAZIONE PUBBLICAZIONI PUBLICACI "
    "PUBLICACIO PUBLICACION PUBLICATION PUBLICATIONS PT QISM QUADERNI QUADERNO RADA RAEKKE RAPPORT RECUEIL REDA REEK "
    "REEKS REEL REELS REG REIHE REIRE REKKE RELATORIO RELEASE REP REPORT REPT RESEARCH ROC ROCNIK ROCZ ROCZNIK ROK RPT ",
    " SA SAGGI SARJA SATSU SAYI SAYISI SB SBORNIK SCHRIFT SEC SECT SECTIO SECTION SECTIONS SECTS SEFER SEGMENT "
    "SELECTIONS SER SERIE SERIES SERIIA SERIJA SESS SESSION SET SEZ SEZIONE SHEET SIFR SKRIFTER SKUPINA SONDERBAND "
    "SONDERBD SPECIAL STAGE STUCK STUDIA STUDIE STUDIEN STUDIES STUDIESTUK STUDY STUK SV SVAZEK SVAZOK SZ TAGUNGSBD "
    "TAPE TEIL TEILBAND TEILBD TEXT TESTI TEXTE TEXTBAND TEXTS TH THEIL THEME THROUGH TI TITLE TITRE TITULO TL TOM "
    "TOME TOMO TOMOS TOMUS TOPIC TRACT TSUKAN UNIT UNITS VED VEREINSJAHR VERHANDELING VEROFFENTLICHUNG "
    "VEROFFENTLICHUNGEN VERSLAG VIP VO VOL VOLS VOLUME VOLUMEN VOLUMES VOLYM VORTRAG VORTRAGE VYP WHOLE WORK WORKING "
    "WORKSHOP YEAR ZAHL ZEHNT ZESZ ZESZYT ZV ",
};

// Each group lists its words first and then "*" with their abbreviation, so a word takes the next
// star to its right: "ABDR" passes "ABDRUCK" and gets "ABD". A word added after a star without a
// star of its own would get the abbreviation of the following group. Each text begins with a
// blank, because the ten are joined with nothing between them; without it "*AFD" and "AFLEVERING"
// would run together.
const std::string_view kCaptionAbbreviationTexts[10] = {
    " AASTAKAIK *AASTAK ABDR ABDRUCK *ABD ABHAND ABHANDLUNG ABHANDLUNGEN *ABH ABTEIL ABTEILUNG ABTH ABTHEIL "
    "ABTHEILUNG *ABT ADDENDUM *ADD AFDELING *AFD",
    " AFLEVERING *AFL ANEJO ANN ANNEE ANNO ANO *AN ANEXO *ANNEX ARGANG ARGGRAFFIAD *ARG ARTICLE *ART BAND BANDCHEN "
    "BANDE BDE BDCHEN BDCHN *BD",
    " BEIHEFT BEIHEFTE *BHFT BEILAGEN *BEILAG BILANGAN *BIL BOOK BOOKLET BOOKS *BK BULL BULLETIN *BUL CATALOG "
    "CATALOGUE *CAT CONGRESS *CONG",
    " DEEL DEL *D DOCUMENT DOCUMENTO DOKUMENT *DOC ERGANZUNGSBAND *ERGANZUNGSBD FASCICOLO FASCICLE FASCICULE FASZ "
    "FASZIKEL *FASC FICHES *FICHE",
    " FOLGE *F HAFT HEFT *HFT HALBBAND HALBBANDE HALBBDE *HALBBD ITEMS *ITEM JAARGANG JAHRESREIHE JAHRG JAHRGAG "
    "JAHRGANG JAHR *JHRG KNJ KNIGA KNIHA *KN LEVELS *LEVEL",
    " LIEFERUNG *LFG LIVRE LIVRAISON *LIVR MAPPE MAPS *MAP MONOGRAFIA MONOGRAFIE *MONOGRAPH NOMBOR NOMOR NOS NR NRS "
    "NUM NUMBER NUMERO NUMMER *NO PAGES *PAGE",
    " PAPERS *PAPER PARS PART PARTE PARTES PARTIE PARTIES PARTS PTS PTES *PT POSITION *POS PUBLICACI PUBLICACION "
    "PUBLICATION *PUB",
    " QUADERNI *QUADERNO RAEKKE REEKS *REEK REELS *REEL REIRE *REIHE REPORT RAPPORT REP RPT *REPT ROCNIK ROCZ ROCZNIK "
    "ROK *ROC SEC SECTION SECTIONS SECTS *SECT",
    // Zeszyt (Polish: issue, fascicle) is no session: it has an abbreviation of
    // its own instead of SESS.
    " SERIE SERIES SERIIA *SER SESSION *SESS ZESZYT *ZESZ SONDERBAND *SONDERBD ERGANZUNGSHEFT ERGANZUNGSHEFTE "
    "ERGANZUNGSHFT SUPLEMENTO SUPP SUPPL SUPPLEMENT SUPPLEMENTA SUPPLEMENTBAND SUPPLEMENTBD SUPPLEMENTO SUPPLEMENTARY "
    "SUPPLEMENTS SUPPLEMENTUM *SUP",
    " TEIL TEILBAND TEILBD THEIL TOM TOME TOMO TOMUS *T TEXTBAND TEXTS *TEXT VEROFFENTLICHUNGEN *VEROFFENTLICHUNG "
    "VOLS VOLUME VOLUMEN VOLUMES VOL *V",
};

// "!#$%&'*+-.:;?@\^_", the grave accent, "|~", the double quote, and the MARC-8
// prime, middle dot, flat, plus-minus, alif, ayn, double prime, dotless i,
// pound, degree, sound recording sign, sharp and the inverted ? and !.
const std::string_view kSeriesPunctuationCharacters =
    "!#$%&'*+-.:;?@\\^_`|~\"\xA7\xA8\xA9\xAB\xAE\xB0\xB7\xB8\xB9\xC0\xC2\xC4\xC5\xC6";

bool InWordList(std::string_view list, std::string_view word) {
    // The added blanks keep "SERI" from matching inside "SERIES", and let the first and last
    // entries match only if the list has its outer blanks. An empty word searches for two blanks
    // in a row, which a list with single blanks does not contain.
    return list.find(" " + std::string(word) + " ") != std::string_view::npos;
}

std::string AbbreviationOf(std::string_view list, std::string_view word) {
    // A starred abbreviation is not found by its bare spelling, since "*" and not a blank stands
    // before it: "ABD" gives an empty result, which the normalizer takes as leave to keep the
    // word.
    const std::size_t at = list.find(" " + std::string(word) + " ");
    if (at == std::string_view::npos) return {};
    const std::size_t star = list.find('*', at + 1);
    if (star == std::string_view::npos) return {};
    std::size_t end = list.find(' ', star + 1);
    // The last abbreviation of the joined texts, "*V", has no blank after it and runs to the end
    // of the list.
    if (end == std::string_view::npos) end = list.size();
    return std::string(list.substr(star + 1, std::min<std::size_t>(end - star - 1, 50)));
}

std::string FirstWord(std::string_view text) {
    // A text that begins with a blank has an empty first word; the caller must trim it if that is
    // not wanted.
    const std::size_t blank = text.find(' ');
    return std::string(blank == std::string_view::npos ? text : text.substr(0, blank));
}

std::string LastWord(std::string_view text) {
    // Likewise a trailing blank makes the last word empty.
    const std::size_t blank = text.rfind(' ');
    return std::string(blank == std::string_view::npos ? text : text.substr(blank + 1));
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    // The last word sets start to size + 1, which ends the loop. An empty text makes one pass that
    // adds nothing.
    while (start <= text.size()) {
        std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) blank = text.size();
        // Neighbouring blanks give a zero-length piece, which is skipped: "A  B" yields two words.
        if (blank > start) words.emplace_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

const std::string& CaptionAbbreviations() {
    // A local static is initialized once, even with concurrent first calls, so the returned
    // reference stays valid and later calls cost no joining.
    static const std::string all = [] {
        std::string joined;
        for (std::string_view text : kCaptionAbbreviationTexts) joined += text;
        return joined;
    }();
    return all;
}

std::string NormalizeCaptionWords(std::string_view input, bool plainOnly,
                                  const std::function<std::string(std::string_view)>& norm) {
    std::string text = vb::Trim(norm(input));
    if (plainOnly) return text;
    std::string out;
    // The trim removes the leading blank that the first word would otherwise get while the result
    // is still empty.
    auto append = [&out](std::string_view x) { out = vb::Trim(out + " " + std::string(x)); };
    auto takeWord = [](std::string& rest) {
        const long blank = vb::InStr(rest, " ");
        // The word must be copied out before the remainder is overwritten. Trimming the remainder
        // means the next call starts on a letter or sign, so each call removes a non-empty word
        // and the main loop ends.
        std::string word = blank ? vb::Left(rest, blank - 1) : rest;
        rest = blank ? vb::Trim(vb::Mid(rest, blank + 1)) : std::string();
        return word;
    };
    while (!text.empty()) {
        std::string word = takeWord(text);
        if (InWordList(kNewSeriesAbbreviations, word)) {
            append("NEW SER");
            continue;
        }
        // Holds the list in which a partner would complete a new-series phrase: series words for a
        // "new" word and the reverse, so "NEUE FOLGE" and "SERIE NOUVELLE" both match. It stays
        // empty for other words, which skips the partner search.
        std::string_view pair;
        if (InWordList(kSeriesNewWords, word)) {
            pair = kSeriesWords;
        } else if (InWordList(kSeriesWords, word)) {
            pair = kSeriesNewWords;
        } else if (InWordList(kChapterWords, word)) {
            // Dropped without a trace in the result, so "CHAPTER 5" becomes "5".
            continue;
        }
        if (!pair.empty()) {
            if (!text.empty()) {
                // Looks ahead on a copy; the text moves past the partner only when the pair is
                // complete, otherwise the next word is still handled in its own right.
                std::string rest = text;
                if (InWordList(pair, takeWord(rest))) {
                    append("NEW SER");
                    text = rest;
                    continue;
                }
            }
            // Looks back at the word already written, which can be a partner that the look ahead
            // missed. In "REIRE NEUE" the first word is not a series word but is written as
            // "REIHE", which is one, so "NEUE" then turns it into "NEW SER".
            if (!out.empty()) {
                const std::size_t blank = out.rfind(' ');
                const std::size_t lastStart = blank == std::string::npos ? 0 : blank + 1;
                if (InWordList(pair, std::string_view(out).substr(lastStart))) {
                    // Replaces only the last written word and keeps what stands before it.
                    out = out.substr(0, lastStart) + "NEW SER";
                    continue;
                }
            }
        }
        // Numbers, unlisted words and series words without a partner end up here: "FOLGE 3"
        // becomes "F 3", while "NEUE" alone has no abbreviation and stays as it is.
        const std::string abbreviation = AbbreviationOf(CaptionAbbreviations(), word);
        append(abbreviation.empty() ? word : abbreviation);
    }
    std::string collapsed;
    for (char c : vb::Trim(out)) {
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed.push_back(c);
    }
    return collapsed;
}

}  // namespace quillmark::rules
