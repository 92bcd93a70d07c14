// The 33X derivation: what the record says about its form, which 007 fields
// describe the resource itself, and the choice or completion of each 33X tag.
#include "rda/Rda33xDerivation.h"

#include <array>
#include <string_view>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"
#include "rda/Rda33xCarrier.h"
#include "rda/Rda33xContentMedia.h"
#include "rda/Rda33xText.h"
#include "rda/Rda33xVocabularies.h"
#include "rda/RecordTagsHeld.h"

namespace quillmark::rda {

namespace {

// Gathers what a record says about its form, decides which 007 fields describe the resource
// itself, and then adds or completes the 336, 337 and 338. Add33xFields drives it: the 245 $h
// passes through NormalizeGmdTerm and AdjustGmd, the 300 and note fields become working texts, and
// the 007 fields are tested against both. The accepted ones are joined into a list that goes to
// the choosers with the designation. An 007 that fits nothing can stop the work before a 33X field
// is touched.
struct GmdRow {
    std::string_view from;
    std::string_view to;
};

// Keys must be written in the form SfdNorm returns, since they are compared exactly. An empty
// right side means the designation is dropped altogether.
constexpr GmdRow kGmdTerms[] = {
    {"BILDMATERIAL", "GRAPHIC"},
    {"FLASH CARD", "GRAPHIC"},
    {"PICTURE", "GRAPHIC"},
    {"POSTER", "GRAPHIC"},
    {"TRANSPARENCY", "GRAPHIC"},
    {"BILDTONTRAGER", "VIDEORECORDING"},
    {"BLU RAY DISC", "VIDEORECORDING"},
    {"BLU RAY VIDEO DISC", "VIDEORECORDING"},
    {"DVD", "VIDEORECORDING"},
    {"DVD VIDEORECORDING", "VIDEORECORDING"},
    {"ENREGISTREMENT VIDEO", "VIDEORECORDING"},
    {"IMAGES ANIMEES", "VIDEORECORDING"},
    {"VIDEO RECORDING", "VIDEORECORDING"},
    {"VIDEODISC", "VIDEORECORDING"},
    {"VIDEOGRABACION", "VIDEORECORDING"},
    {"VIDEOPOSNETEK", "VIDEORECORDING"},
    {"VIDEORECORDING DVD", "VIDEORECORDING"},
    {"COMPACT DISC", "SOUND RECORDING"},
    {"CD", "SOUND RECORDING"},
    {"ENREGISTREMENT SONORE", "SOUND RECORDING"},
    {"PHONODISC", "SOUND RECORDING"},
    {"PHONORECORD", "SOUND RECORDING"},
    {"PERFORMED MUSIC", "SOUND RECORDING"},
    {"SOUND RECORDING CD", "SOUND RECORDING"},
    {"TONTRAGER", "SOUND RECORDING"},
    {"ELECTRONIC RESOURCE VIDEO", "ELECTRONIC RESOURCE"},
    {"EKELTRONISCHE RESSOURCE", "ELECTRONIC RESOURCE"},
    {"ELEKTRONISCHE DATEN", "ELECTRONIC RESOURCE"},
    {"ELEKTRONISCHE MIDDELEN", "ELECTRONIC RESOURCE"},
    {"EKELTRONISK RESSURS", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC REPRODUCTION", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC JOURNAL", "ELECTRONIC RESOURCE"},
    {"ELEKTRONISK RESSURS", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC BOOK", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC RECORD", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC REFERNCE", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC RESORURCE", "ELECTRONIC RESOURCE"},
    {"ELECTRONIC RESOUCE", "ELECTRONIC RESOURCE"},
    {"RESSOURCE ELECTRONIQUE", "ELECTRONIC RESOURCE"},
    {"RECURSO ELECTRONICO", "ELECTRONIC RESOURCE"},
    {"MICROFICHE", "MICROFORM"},
    {"MIKROFORM", "MICROFORM"},
    {"TEXTE IMPRIME", ""},
    {"TEXTO IMPRESO", ""},
    {"TEXT LARGE PRINT", ""},
};

// The designation after the adjustments of the derivation.
std::string AdjustGmd(const std::string& normalized, const std::string& data008) {
    if (normalized == "BLURAY VIDEO DISC") return "VIDEORECORDING";
    if (normalized == "ELECTRONIC REFERENCE" || normalized == "ELECTRONIC RESORUCE" ||
        normalized == "ELEKTRONISCHE RESSOURCE") {
        return "ELECTRONIC RESOURCE";
    }
    // GmdNormalized keeps the value from before this step, so ChooseCarrierTerm receives both:
    // "PHONOTAPE" there and "SOUND RECORDING" in Gmd.
    if (normalized == "PHONOTAPE" || normalized == "PHONOTAPE CASSETTE") return "SOUND RECORDING";
    if (normalized == "SLIDE SET" || normalized == "SLIDES") return "SLIDE";
    // The designation is dropped only when the 008 has "c" at position 6. A record without an 008
    // arrives here with blanks and keeps it.
    if (normalized == "MUSIQUE" && data008.size() > 6 && data008[6] == 'c') return "";
    return normalized;
}

// The text must contain a plus, which both callers check first. It is cut at the first one: "12 cm
// + 1 booklet" returns "12 cm " and puts "1 booklet" in after.
std::string TextBeforePlus(const std::string& s, std::string& after) {
    const auto plus = s.find('+');
    after = vb::Trim(std::string_view(s).substr(plus + 1));
    return s.substr(0, plus);
}

}  // namespace

// A single pass over the table: the result is not looked up again, and a text without a row comes
// back unchanged.
std::string NormalizeGmdTerm(const std::string& text) {
    for (const GmdRow& row : kGmdTerms) {
        if (text == row.from) return std::string(row.to);
    }
    return text;
}

// The words go only into the working text that the 007 tests read, not into the record. For leader
// "am" with "o" at 008 position 23, "1 volume" becomes "1 volume electronic resource". Leaders
// "ab", "ai" and "as" have position 22 read as well as 23.
void AddReproductionQualifier(std::string& ExtentText, const std::string& Leader0607, const std::string& Data008) {
    auto qualifier = [&](std::size_t pos) {
        const char c = pos < Data008.size() ? Data008[pos] : ' ';
        if (c == 'a' || c == 'b' || c == 'c') ExtentText += " microform";
        else if (c == 'o' || c == 'q' || c == 's') ExtentText += " electronic resource";
    };
    const char l06 = Leader0607.empty() ? '\0' : Leader0607[0];
    if (l06 == 'a' || l06 == 'c' || l06 == 'd' || l06 == 'p') qualifier(23);
    if (Leader0607 == "ab" || Leader0607 == "ai" || Leader0607 == "as") qualifier(22);
}

// Returns 2 or 0. Add33xFields uses the 2 as a veto: for a music record (type j) accompanied by "1
// videodisc", an 007 starting with "v" belongs to the videodisc.
int Test006007ForSoundVideo(const std::string& tag, const std::string& data, const std::string& Leader0607,
                            const std::string& /*Gmd*/, const std::string& /*ExtentText*/,
                            const std::string& /*OtherDetailsText*/, const std::string& /*DimensionsText*/,
                            const std::string& AccompanyingText) {
    const char l06 = Leader0607.empty() ? '\0' : Leader0607[0];
    if (tag == "006" && data.starts_with("j") && l06 == 'a' && ContainsAnyCase(AccompanyingText, "sound")) return 2;
    if (tag == "007" && data.starts_with("v") && l06 == 'j' && ContainsAnyCase(AccompanyingText, "video")) return 2;
    return 0;
}

// A format outside the bibliographic letters skips the gathering but still reaches the choices
// below, with an empty designation and an empty 007 list.
void Add33xFields(Utf8MarcRecordClass& record, bool& useBothAandB, bool online, bool microform, bool& added,
                  const std::string& /*spareText*/) {
    // Must come before the map getters are used further down, because the maps are empty until
    // they are built.
    Build33xDictionaries();
    std::string Gmd, GmdNormalized, Media007List;
    const std::string format = record.MarcRecordFormat();
    const bool bibliographic = format.size() == 1 && std::string_view("BDFMPSU").find(format[0]) != std::string_view::npos;

    // The tags looked for below that a record often lacks, found in one pass: a
    // search for a tag the record lacks walks every field.
    enum Held : std::size_t { k305, k500, k525, k533, k007, k336, k337, k338 };
    // The tags must stand in the order of Held, whose values serve as positions in this list: k305
    // is 0 and k338 is 7.
    const TagsHeld held(record, {"305", "500", "525", "533", "007", "336", "337", "338"});

    bool goOn = true;
    if (bibliographic) {
        const std::string Leader0607 = record.GetLeaderValue(6, 2);
        std::string Data008;
        // Forty blanks keep the position tests below working when there is no 008.
        if (!FirstFieldText(record, "008", Data008)) Data008 = std::string(40, ' ');

        if (record.FldFindFirst("245") && record.SfdFindFirst("h")) {
            const std::string hNorm = record.SfdNorm();
            GmdNormalized = NormalizeGmdTerm(hNorm);
            Gmd = AdjustGmd(GmdNormalized, Data008);
            // Gmd still carries the meaning after the subfield is gone: "DVD" is removed here
            // while Gmd stays "VIDEORECORDING". The removal stands even if the derivation stops
            // later.
            if (Gmd.empty() || Gmd != hNorm) record.SfdDelete(true);
        }

        std::string ExtentText, OtherDetailsText, DimensionsText, AccompanyingText;
        bool Has305 = false;
        if (record.FldFindFirst("300")) {
            if (record.SfdFindFirst("a")) ExtentText = record.SfdText();
            if (record.SfdFindFirst("b")) OtherDetailsText = record.SfdText();
            if (record.SfdFindFirst("c")) DimensionsText = record.SfdText();
            if (record.SfdFindFirst("e")) {
                // Accompanying material is taken from $e if present, otherwise from behind a plus
                // in $c. The $b is searched for a plus only when there is no $c at all.
                AccompanyingText = record.SfdText();
            } else if (record.SfdFindFirst("c")) {
                if (Contains(DimensionsText, "+")) DimensionsText = TextBeforePlus(DimensionsText, AccompanyingText);
            } else if (record.SfdFindFirst("b") && Contains(OtherDetailsText, "+")) {
                OtherDetailsText = TextBeforePlus(OtherDetailsText, AccompanyingText);
            }
        } else {
            Has305 = held.Holds(k305) && record.FldFindFirst("305");
        }

        // Has to follow the reading of 300 $a, which would overwrite the added words, and precede
        // the 007 tests, which look at them.
        AddReproductionQualifier(ExtentText, Leader0607, Data008);

        if (held.Holds(k500)) {
            record.FldMoveTop();
            while (record.FldFindNext("500")) {
                const std::string text = record.FldText();
                // Long notes are left out; the limit counts bytes, so accented letters weigh more
                // than one.
                if (ContainsAnyCase(text, "accompanied by") && text.size() < 300) AccompanyingText += " " + text;
            }
        }
        // The $a is only a condition; the text of the whole field is what gets appended.
        if (held.Holds(k525) && record.FldFindFirst("525") && record.SfdFindFirst("a")) ExtentText += record.FldText();
        if (held.Holds(k533) && record.FldFindFirst("533") && record.SfdFindFirst("a")) ExtentText += " microform";

        bool UnmatchedFound = false;
        // The data is copied out first because the tests below are given the record and may search
        // it, which would disturb a running FldFindNext loop.
        std::vector<std::string> data007;
        if (held.Holds(k007)) {
            record.FldMoveTop();
            while (record.FldFindNext("007")) data007.push_back(record.FldText());
        }
        for (const std::string& data : data007) {
            bool describesResource = false;
            // Agreement with the record's own type settles the matter, and the texts are then not
            // consulted.
            if (Test007AgainstRecord("007", data, Leader0607, Gmd, ExtentText, OtherDetailsText, Has305, online,
                                     microform)) {
                describesResource = true;
            } else {
                const bool accompanying =
                    Test007AgainstText(record, "007", data, AccompanyingText, "", "", online);
                const bool description =
                    Test007AgainstText(record, "007", data, ExtentText, OtherDetailsText, DimensionsText, false);
                // An 007 that fits only the accompanying material is left out of the list but does
                // not count as unmatched. One that fits both texts is kept unless the sound and
                // video test returns 2.
                if (accompanying) {
                    describesResource = description && Test006007ForSoundVideo("007", data, Leader0607, Gmd, ExtentText,
                                                                                OtherDetailsText, DimensionsText,
                                                                                AccompanyingText) != 2;
                } else if (description) {
                    describesResource = true;
                } else {
                    UnmatchedFound = true;
                }
            }
            // Builds the form that Media007Entries takes apart, such as "007:cr//007:he". The
            // order of the fields is kept, and ChooseMediaTerm relies on the first.
            if (describesResource) Media007List += (Media007List.empty() ? "007:" : "//007:") + data;
        }

        // One unmatched 007 ends the derivation even if others were accepted. The exception is an
        // electronic resource whose 300 or 500 speaks of a sound file.
        if (UnmatchedFound && !(Gmd == "ELECTRONIC RESOURCE" && Test300500SoundFile(record))) goOn = false;
    }
    if (!goOn) return;

    // Choosing one tag's terms adds fields of that tag alone, so what the pass found
    // of the next tag still holds.
    if (!held.Holds(k336) || !record.FldFindFirst("336")) ChooseContentTerms(record, Gmd, useBothAandB, Media007List, added);
    else Validate33xTerms(useBothAandB, "336", record, RdaContentTermToCode(), RdaContentCodeToTerm());
    // The 337 is settled before the 338 because completing a 338 "other" needs the media term,
    // which may have been added just here.
    if (!held.Holds(k337) || !record.FldFindFirst("337")) ChooseMediaTerm(record, Gmd, useBothAandB, Media007List, added);
    else Validate33xTerms(useBothAandB, "337", record, RdaMediaTermToCode(), RdaMediaCodeToTerm());
    if (!held.Holds(k338) || !record.FldFindFirst("338"))
        ChooseCarrierTerm(record, Gmd, GmdNormalized, useBothAandB, Media007List, added);
    else Validate33xTerms(useBothAandB, "338", record, RdaCarrierTermToCode(), RdaCarrierCodeToTerm());

    // Runs last so that it sees the terms just added as well as those already present.
    Repair33xOther(record);
}

}  // namespace quillmark::rda
