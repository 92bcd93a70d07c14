// Choosing the carrier term of a record, and the 007 tests of the 33X derivation.
//
// Every code written comes from the carrier vocabulary: an 007's own two letters
// are not always a carrier code (007 "co" is a computer disc, "cd"), and the
// "other" of each group has its own code.
#include "rda/Rda33xCarrier.h"

#include <optional>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"
#include "rda/RecordTagsHeld.h"
#include "rda/Rda33xText.h"
#include "rda/Rda33xVocabularies.h"

namespace quillmark::rda {

namespace {

// A chosen carrier: a term, and for "other" the media group it belongs to.
struct Carrier {
    std::string term;
    // Filled for the term "other" only; ChooseCarrierTerm joins it to the term to find the code.
    std::string otherGroup;
};

Carrier Other(const char* group) { return {"other", group}; }

// '\0' stands for a position the 007 does not have, and matches nothing.
bool OneOf(char c, std::string_view letters) { return c != '\0' && letters.find(c) != std::string_view::npos; }

// With anyCase false the words must match in case as well, so "Disc" is not found by "disc".
bool AnyOf(std::string_view text, std::initializer_list<std::string_view> words, bool anyCase) {
    for (const std::string_view w : words) {
        if (anyCase ? ContainsAnyCase(text, w) : Contains(text, w)) return true;
    }
    return false;
}

// The microform carrier that the first 300, then the first 533, names; the 533
// names a microopaque by any of opaqueWords.
std::optional<Carrier> MicroformIn300Or533(Utf8MarcRecordClass& record,
                                           std::initializer_list<std::string_view> opaqueWords) {
    // Film and reel are tested before fiche, so a field that names both gives the microfilm reel.
    // A 300 that names neither does not end the search; the 533 is read next.
    std::string text;
    if (FirstFieldText(record, "300", text)) {
        if (AnyOf(text, {"film", "reel"}, true)) return Carrier{"microfilm reel", ""};
        if (ContainsAnyCase(text, "fiche")) return Carrier{"microfiche", ""};
    }
    if (FirstFieldText(record, "533", text)) {
        if (AnyOf(text, {"film", "reel"}, true)) return Carrier{"microfilm reel", ""};
        if (ContainsAnyCase(text, "fiche")) return Carrier{"microfiche", ""};
        if (AnyOf(text, opaqueWords, true)) return Carrier{"microopaque", ""};
    }
    return std::nullopt;
}

// The text of the first 300, or of the first 305 when there is no 300.
bool Text300Or305(Utf8MarcRecordClass& record, std::string& text) {
    return FirstFieldText(record, "300", text) || FirstFieldText(record, "305", text);
}

// The audio carrier that the first 300 (or 305) names; a disc is named by any
// of discWords.
Carrier SoundCarrierIn300Or305(Utf8MarcRecordClass& record, std::initializer_list<std::string_view> discWords) {
    // Matching is case-sensitive and the order decides mixed extents: "1 sound disc, 1 cassette"
    // gives audiocassette. With no 300 or 305, or no known word, the answer is the audio group's
    // "other", so the caller gets a carrier in every case.
    std::string text;
    if (!Text300Or305(record, text)) return Other("audio");
    if (Contains(text, "cassette")) return {"audiocassette", ""};
    if (Contains(text, "reel")) return {"audiotape reel", ""};
    if (AnyOf(text, discWords, false)) return {"audio disc", ""};
    if (Contains(text, "cylinder")) return {"audio cylinder", ""};
    return Other("audio");
}

// Stage 2: the 007 that describes the resource.  No value sends the choice on.
std::optional<Carrier> From007(Utf8MarcRecordClass& record, const std::string& Gmd, const std::string& Media007List) {
    // Picks one 007 and maps its first two characters to a term. An empty result and Other()
    // differ: an empty one lets Choose go on to Fallback, while Other() settles the carrier as
    // "other" of that group.
    if (!Contains(Media007List, "007:")) return std::nullopt;
    const auto entries = Media007Entries(Media007List);
    if (entries.empty()) return std::nullopt;
    std::string D = entries[0];
    // For an electronic resource, the first entry after entries[0] that begins with "c" takes its
    // place. With a video 007 first and a "co" 007 second, the "co" is used and gives computer
    // disc.
    if (Gmd == "ELECTRONIC RESOURCE" && Contains(Media007List, "//007:c")) {
        for (std::size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].starts_with("c")) {
                D = entries[i];
                break;
            }
        }
    }
    // An entry too short for a position yields '\0', which ends in the default branches below.
    const char category = D.empty() ? '\0' : D[0];
    const char smd = D.size() > 1 ? D[1] : '\0';
    auto term = [](const char* t) { return std::optional<Carrier>(Carrier{t, ""}); };
    switch (category) {
        case 'c':
            switch (smd) {
                case 'a': return term("computer tape cartridge");
                case 'b': return term("computer chip cartridge");
                case 'c':
                case 'e': return term("computer disc cartridge");
                case 'd':
                case 'j':
                case 'm':
                case 'o': return term("computer disc");
                case 'f': return term("computer tape cassette");
                case 'h': return term("computer tape reel");
                case 'k': return term("computer card");
                case 'r': return term("online resource");
                // A fill character says nothing about the carrier, so the later stages decide;
                // other unlisted letters, and a missing one, give the computer group's "other".
                case '|': return std::nullopt;
                default: return Other("computer");
            }
        case 'g':
            switch (smd) {
                case 'c': return term("filmstrip cartridge");
                case 'd': return term("filmslip");
                case 'f':
                case 'o': return term("filmstrip");
                case 's': return term("slide");
                case 't': return term("overhead transparency");
                case 'z': return Other("projected");
                // Unlike the film and video categories, an unlisted letter here does not settle on
                // "other" but leaves the choice to the GMD and the extent.
                default: return std::nullopt;
            }
        case 'h':
            switch (smd) {
                case 'a': return term("aperture card");
                case 'b': return term("microfilm cartridge");
                case 'c': return term("microfilm cassette");
                case 'd': return term("microfilm reel");
                case 'e': return term("microfiche");
                case 'f': return term("microfiche cassette");
                case 'g': return term("microopaque");
                case 'h': return term("microfilm slip");
                case 'j': return term("microfilm roll");
                // The 300 and 533 are asked before settling on "other"; here "microcard" is the
                // one word that names a microopaque.
                default: return MicroformIn300Or533(record, {"microcard"}).value_or(Other("microform"));
            }
        case 'k':
            if (OneOf(smd, "aop")) return term("card");
            // Other pictures, such as prints or posters, go on to Fallback, where GraphicRules can
            // read the extent.
            return std::nullopt;
        case 'm':
            switch (smd) {
                case 'c': return term("film cartridge");
                case 'f': return term("film cassette");
                case 'o': return term("film roll");
                case 'r': return term("film reel");
                default: return Other("projected");
            }
        case 's':
            switch (smd) {
                case 'd': return term("audio disc");
                case 'e': return term("audio cylinder");
                case 'g': return term("audio cartridge");
                case 'i': return term("sound-track reel");
                case 'q': return term("audio roll");
                case 's': return term("audiocassette");
                case 't': return term("audiotape reel");
                // An unlisted or missing letter lets the 300 or 305 name the carrier, with a
                // shorter list of disc words than Fallback uses.
                default: return SoundCarrierIn300Or305(record, {"disc", "side", "disk"});
            }
        case 'v':
            switch (smd) {
                case 'c': return term("video cartridge");
                case 'd': return term("videodisc");
                case 'f': return term("videocassette");
                case 'r': return term("videotape reel");
                default: return Other("video");
            }
        default: return std::nullopt;
    }
}

// Goes from the coded 008 to the descriptive fields and then to weaker signs, stopping at the
// first answer. It ends with "other", so for the GMD MICROFORM the leader and extent rules are not
// reached.
std::optional<Carrier> MicroformRules(Utf8MarcRecordClass& record) {
    const std::string format = record.MarcRecordFormat();
    auto by008 = [&](int pos) -> std::optional<Carrier> {
        const std::string c = record.Get008Value(pos, 1);
        if (c == "a") return Carrier{"microfilm reel", ""};
        if (c == "b") return Carrier{"microfiche", ""};
        if (c == "c") return Carrier{"microopaque", ""};
        return std::nullopt;
    };
    // The position read depends on the record format. In format S position 22 goes before 23: "a"
    // at 22 and "b" at 23 give microfilm reel. Formats not named here skip the 008 at this stage.
    if (format == "B" || format == "D" || format == "M") {
        if (auto c = by008(23)) return c;
    } else if (format == "S") {
        if (auto c = by008(22)) return c;
        if (auto c = by008(23)) return c;
    }
    if (auto c = MicroformIn300Or533(record, {"microcard", "opaque"})) return c;
    // FldFindNext searches on from the cursor, which the earlier look-ups have moved, so the
    // search has to start from the top.
    record.FldMoveTop();
    while (record.FldFindNext("500")) {
        DoEvents();
        const std::string whole = record.FldText();
        // The whole field is read first because "microcard" may stand in any subfield, while film
        // and fiche are looked for in $a alone. A 500 without $a is passed over before all three
        // tests.
        if (!record.SfdFindFirst("a")) continue;
        const std::string a = record.SfdText();
        if (ContainsAnyCase(a, "microfilm")) return Carrier{"microfilm reel", ""};
        if (ContainsAnyCase(a, "microfiche")) return Carrier{"microfiche", ""};
        if (ContainsAnyCase(whole, "microcard")) return Carrier{"microopaque", ""};
    }
    // Both positions must agree; one of them alone decides nothing.
    if ((format == "B" || format == "D" || format == "F" || format == "P" || format == "S") &&
        record.Get008Value(17, 1) == "u" && record.Get008Value(28, 1) == "f") {
        return Carrier{"microfiche", ""};
    }
    // Back to the top again, since the loop over the 500 fields has moved the cursor.
    record.FldMoveTop();
    while (record.FldFindNext("035 040")) {
        if (Contains(record.FldText(), "MvI")) return Carrier{"microfiche", ""};
    }
    return Other("microform");
}

// The order of the tests settles extents with several words: "1 portfolio (20 sheets)" gives
// volume, because portfolio is tested before sheet. Any word containing "card", such as
// "postcards", gives card. Without a 300, or with no known word, the result is "other" of the
// unmediated group.
Carrier GraphicRules(Utf8MarcRecordClass& record) {
    std::string text;
    if (!FirstFieldText(record, "300", text)) return Other("unmediated");
    if (ContainsAnyCase(text, "card")) return {"card", ""};
    if (AnyOf(text, {"album", "portfolio"}, true)) return {"volume", ""};
    if (AnyOf(text, {"flipchart", "flip chart"}, true)) return {"flipchart", ""};
    if (ContainsAnyCase(text, "roll")) return {"roll", ""};
    if (AnyOf(text, {"sheet", "drawing", "map", "print", "wall chart", "pictures", "photograph", "poster"}, true)) {
        return {"sheet", ""};
    }
    return Other("unmediated");
}

// The extent goes first, and the date the record was made serves as a guess when the extent names
// no carrier.
Carrier VideoRules(Utf8MarcRecordClass& record) {
    std::string text;
    if (FirstFieldText(record, "300", text)) {
        if (ContainsAnyCase(text, "cassette")) return {"videocassette", ""};
        if (ContainsAnyCase(text, "reel")) return {"videotape reel", ""};
        if (AnyOf(text, {"disc", "dvd"}, true)) return {"videodisc", ""};
        // Reads the current field rather than "text", so it needs the cursor still on the 300.
        if (ContainsAnyCase(record.FldNorm(), "blu ray")) return {"videodisc", ""};
    }
    // The first two characters of the 008 are the year of entry without its century. "07" is 7, at
    // most 50, and gives videodisc; "95" gives videocassette.
    const double year = vb::Val(record.Get008Value(0, 2));
    return year <= 50 ? Carrier{"videodisc", ""} : Carrier{"videocassette", ""};
}

// Reads the carrier from 300 $a, with a word list chosen by the leader's type of record. Without a
// 300 or its $a, or for a type not listed, there is no result and no 338 is written.
std::optional<Carrier> ByLeaderAndExtent(Utf8MarcRecordClass& record) {
    const std::string l06 = record.GetLeaderValue(6, 1);
    if (!record.FldFindFirst("300") || !record.SfdFindFirst("a")) return std::nullopt;
    const std::string a = record.SfdText();
    auto term = [](const char* t) { return std::optional<Carrier>(Carrier{t, ""}); };
    if (l06 == "a" || l06 == "c" || l06 == "t") {
        if (AnyOf(a, {"number", "leaves", "page", "p."}, true)) return term("volume");
        if (AnyOf(a, {"v.", "volume"}, true)) return term("volume");
        if (AnyOf(a, {"broadside", "sheet"}, true)) return term("sheet");
        if (ContainsAnyCase(a, "score")) return term("volume");
        if (Contains(a, "online resource")) return term("online resource");
        // From here on only computer carriers remain, so an extent that does not say "computer"
        // has no answer.
        if (!ContainsAnyCase(a, "computer")) return std::nullopt;
        // Cartridge is settled first and needs its kind: "1 computer disc cartridge" must not
        // reach the disc test below, which would make it a computer disc. A cartridge of no known
        // kind gets no term.
        if (ContainsAnyCase(a, "cartridge")) {
            if (ContainsAnyCase(a, "chip")) return term("computer chip cartridge");
            if (ContainsAnyCase(a, "disc")) return term("computer disc cartridge");
            if (ContainsAnyCase(a, "tape")) return term("computer tape cartridge");
            return std::nullopt;
        }
        if (Contains(a, "cassette")) {
            return ContainsAnyCase(a, "tape") ? term("computer tape cassette") : std::nullopt;
        }
        if (Contains(a, "reel")) return ContainsAnyCase(a, "tape") ? term("computer tape reel") : std::nullopt;
        if (Contains(a, "card")) return term("computer card");
        if (AnyOf(a, {"disc", "disk"}, false)) return term("computer disc");
        return std::nullopt;
    }
    if (l06 == "e") {
        // The blanks at both ends let a word be matched whole even when it comes first or last in
        // the extent.
        std::string t = " " + record.NormString(a, true) + " ";
        for (char& c : t) {
            // Digits become blanks so that a number run together with its unit still matches:
            // "24P" turns into a free-standing P.
            if (c >= '0' && c <= '9') c = ' ';
        }
        // A map that is not on paper gets no term here, even if the extent also speaks of maps or
        // sheets.
        if (AnyOf(t, {"ELECTRONIC", "REMOTE", "ONLINE"}, false)) return std::nullopt;
        if (Contains(t, "PORTFOLIO")) return term("sheet");
        // Atlas is tested before map, so "1 atlas (30 maps)" gives volume and not sheet.
        if (AnyOf(t, {" ATLAS ", " ATLASES "}, false)) return term("volume");
        if (Contains(t, " POSTER ")) return term("sheet");
        if (AnyOf(t, {" SHEET ", " SHEETS ", " MAP ", " MAPS ", " CHART ", " CHARTS "}, false)) return term("sheet");
        if (AnyOf(t, {" P ", " PAGE ", " PAGES ", " LEAF ", " LEAVES ", " V ", " VOLUME ", " VOLUMES "}, false)) {
            return term("volume");
        }
        return std::nullopt;
    }
    if (l06 == "i" || l06 == "j") {
        if (Contains(a, "cartridge")) return term("audio cartridge");
        if (Contains(a, "cylinder")) return term("audio cylinder");
        if (Contains(a, "disc")) return term("audio disc");
        if (Contains(a, "roll")) return term("audio roll");
        if (Contains(a, "cassette")) return term("audiocassette");
        // A reel alone does not decide: it needs "tape" for the audiotape reel, or both "sound"
        // and "track" for the sound-track reel. Tape is tested first and wins when all of them
        // occur.
        if (Contains(a, "reel") && Contains(a, "tape")) return term("audiotape reel");
        if (Contains(a, "reel") && Contains(a, "track") && Contains(a, "sound")) return term("sound-track reel");
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Carrier> Fallback(Utf8MarcRecordClass& record, const std::string& Gmd) {
    // The leader's "r" goes before the GMD, so such a record gives object whatever GMD it has.
    if (record.GetLeaderValue(6, 1) == "r") return Carrier{"object", ""};
    if (Gmd == "ELECTRONIC RESOURCE") {
        std::string text;
        // Only a CD-ROM is settled here; any other electronic resource goes on to
        // ByLeaderAndExtent, as does a GMD not named in this chain.
        if (FirstFieldText(record, "300", text) && ContainsAnyCase(text, "CD-ROM")) {
            return Carrier{"computer disc", ""};
        }
    } else if (Gmd == "MICROFORM") {
        return MicroformRules(record);
    } else if (Gmd == "MICROSCOPE SLIDE") {
        return Carrier{"microscope slide", ""};
    } else if (Gmd == "GRAPHIC") {
        return GraphicRules(record);
    } else if (Gmd == "SLIDE") {
        return Carrier{"slide", ""};
    } else if (Gmd == "SOUND RECORDING") {
        // The wider list catches older extents that give sides, speeds or sizes: "2 s. 12 in."
        // contains " s." and gives audio disc. Cassette and reel have been ruled out by then.
        return SoundCarrierIn300Or305(record, {"disc", "side", " s.", "disk", "4 3/4", "33 1", "12 in"});
    } else if (Gmd == "VIDEORECORDING") {
        return VideoRules(record);
    }
    return ByLeaderAndExtent(record);
}

std::optional<Carrier> Choose(Utf8MarcRecordClass& record, const std::string& Gmd, const std::string& GmdNormalized,
                              const std::string& Media007List) {
    // These four GMDs decide before an 007 is read, so the GMD FILMSTRIP gives "filmstrip" even
    // when the 007 says filmstrip cartridge.
    if (Gmd == "ACTIVITY CARD") return Carrier{"card", ""};
    if (Gmd == "FILMSTRIP") return Carrier{"filmstrip", ""};
    if (GmdNormalized == "PHONOTAPE") return Carrier{"audiotape reel", ""};
    if (GmdNormalized == "PHONOTAPE CARTRIDGE") return Carrier{"audiocassette", ""};

    if (auto c = From007(record, Gmd, Media007List)) return c;
    return Fallback(record, Gmd);
}

}  // namespace

// Writes one 338 for the chosen carrier, or nothing when no rule gave one. "added" is set to true
// but never cleared, so the caller must set it beforehand.
void ChooseCarrierTerm(Utf8MarcRecordClass& record, const std::string& Gmd, const std::string& GmdNormalized,
                       const bool& useBothAandB, const std::string& Media007List, bool& added) {
    const std::optional<Carrier> chosen = Choose(record, Gmd, GmdNormalized, Media007List);
    if (!chosen) return;
    // Has to come before the look-up, which reads the vocabulary it builds.
    Build33xDictionaries();
    // "other" occurs once per media group, so its key names the group: "other/audio" for audio.
    // The field itself gets the bare term "other".
    const std::string key = chosen->term == "other" ? "other/" + chosen->otherGroup : chosen->term;
    const std::string code = RdaTermCode(RdaCarrierTermToCode(), key);
    added = true;
    AddRda33xField(record, "338", chosen->term, code, useBothAandB);
}

// Tells whether an 007 fits the record, judging its category by the leader, the GMD and the
// caller's flags. An empty leader makes the leader comparisons fail, leaving the other signs to
// decide. A category without a case here gives false.
bool Test007AgainstRecord(const std::string& tag, const std::string& data, const std::string& Leader0607,
                          const std::string& Gmd, const std::string& /*ExtentText*/,
                          const std::string& /*OtherDetailsText*/, bool Has305, bool online, bool microform) {
    if (tag != "007" || data.empty()) return false;
    const char l06 = Leader0607.empty() ? '\0' : Leader0607[0];
    switch (data[0]) {
        case 'a': return l06 == 'e' || l06 == 'f';
        case 'c': return online || Contains(Gmd, "ELECTRONIC RESOURCE");
        case 'g': return ContainsAnyCase(Gmd, "filmstrip");
        case 'h': return ContainsAnyCase(Gmd, "microf") || microform;
        case 'k': return ContainsAnyCase(Gmd, "picture") || ContainsAnyCase(Gmd, "graphic");
        // A 305 is enough for a sound 007, whatever the type of record.
        case 's': return Has305 || l06 == 'i' || l06 == 'j';
        case 't': return l06 == 'a';
        case 'v': return l06 == 'g' || Contains(Gmd, "VIDEO");
        default: return false;
    }
}

// Tells whether an 007 fits the descriptive texts passed in. The categories are not exclusive:
// "dvd" in textA agrees with c, m, s and v alike, so true does not mean that the other categories
// are ruled out.
bool Test007AgainstText(Utf8MarcRecordClass& record, const std::string& tag, const std::string& data,
                        const std::string& textA, const std::string& textB, const std::string& /*textC*/,
                        bool defaultValue) {
    if (tag != "007" || data.empty()) return false;
    // Matched as a whole word, since the letters "cd" could also occur within another word; the
    // added blanks cover a CD at either end of the text.
    auto cd = [&] { return Contains(" " + record.NormString(textA, true) + " ", " CD "); };
    switch (data[0]) {
        case 'a': return AnyOf(textA, {"map", "atlas"}, true) || ContainsAnyCase(textB, "map");
        case 'c':
            if (AnyOf(textA, {"computer dis", "disc", "disk", "computer las"}, true) || cd() ||
                ContainsAnyCase(textA, "dvd") || ContainsAnyCase(textB, "digital") || Contains(textB, "PDF")) {
                return true;
            }
            // The caller's default counts for category c alone; the other categories answer false
            // when no word matches.
            return defaultValue;
        case 'g': return AnyOf(textA, {"slide", "filmstrip", "fr.", "frame", "transparency"}, true);
        case 'h': return ContainsAnyCase(textA, "microf");
        case 'k':
            return AnyOf(textA,
                         {"poster", "picture", "graphic", "chart", "drawing", "program", "decal", "post card",
                          "postcard", "print", "sheet", "photograph", "album"},
                         true);
        case 'm': return AnyOf(textA, {"dvd", "film"}, true);
        case 's': return AnyOf(textA, {"sound", "audio", "dvd", "cassette", "disc", "disk"}, true) || cd();
        case 'v': return AnyOf(textA, {"video", "dvd"}, true) || cd() || AnyOf(textA, {"cassette", "disc", "disk"}, true);
        default: return false;
    }
}

void Repair33xOther(Utf8MarcRecordClass& record) {
    // Each repair starts from a first 336 or 338 whose $a reads "other": a record
    // where neither reads "other" needs nothing more.
    {
        constexpr std::string_view kTags[] = {"336", "338"};
        // Filled in the order of kTags: firsts[0] is the 336 and firsts[1] the 338.
        First33x firsts[std::size(kTags)];
        ReadFirst33xFields(record, kTags, firsts);
        if (!firsts[0].Other && !firsts[1].Other) return;
    }
    // Leaves the cursor on the $a it read, so a second call for another tag loses the place in the
    // first field. A missing field or $a gives an empty string, which equals none of the terms
    // compared below.
    auto firstANorm = [&](const std::string& tag) -> std::string {
        if (!record.FldFindFirst(tag) || !record.SfdFindFirst("a")) return {};
        return record.SfdNorm();
    };
    // Both repairs test the first 337, which cannot be MICROFORM and UNMEDIATED at once, so at
    // most one of them runs in a call.
    if (firstANorm("336") == "OTHER" && firstANorm("337") == "MICROFORM") {
        // The 336 is looked up again because the test of the 337 moved the cursor off it; without
        // this the 337 would be overwritten.
        record.FldFindFirst("336");
        record.SfdFindFirst("a");
        record.SfdText("text");
        // A 336 without $b gets the new term but no $b is added.
        if (record.SfdFindFirst("b")) record.SfdText("txt");
    }
    // The order of the conditions matters: $b is looked for while the cursor is still on the 338,
    // before the last test moves it to the 337.
    if (firstANorm("338") == "OTHER" && record.SfdFindFirst("b") && firstANorm("337") == "UNMEDIATED") {
        record.FldFindFirst("338");
        record.SfdFindFirst("b");
        // The $a keeps its "other"; only a code that differs is replaced.
        if (record.SfdText() != "nz") record.SfdText("nz");
    }
}

}  // namespace quillmark::rda
