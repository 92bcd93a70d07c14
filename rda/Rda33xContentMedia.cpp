// Choosing the content and media terms of a record from its designation, its
// 007 fields, its leader, its 008 and a few of its fields.
#include "rda/Rda33xContentMedia.h"

#include "marc/Utf8MarcRecordClass.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"
#include "rda/Rda33xText.h"

namespace quillmark::rda {

namespace {

// Picks the content and media terms of a record and writes them through AddRda33xField.
// ChooseContentTerms branches on leader position 6 and asks the small tests to settle the finer
// cases, while ChooseMediaTerm tries the designation, then the first 007 entry, then the leader,
// and stops at the first that answers. The tests search the record by moving its current field, so
// code that calls one must not count on the field it was on. Media007List holds the 007 fields
// already judged to describe the resource, and Media007Entries splits it again.
bool OneOf(const std::string& c, std::string_view letters) {
    return c.size() == 1 && letters.find(c[0]) != std::string_view::npos;
}

// The character at a 0-based position of a text, blank past its end.
char At(std::string_view s, std::size_t pos) { return pos < s.size() ? s[pos] : ' '; }

bool AnyFieldNormHas3D(Utf8MarcRecordClass& record, const std::string& tag) {
    record.FldMoveTop();
    while (record.FldFindNext(tag)) {
        // The added blanks let the word match at either end of the text and still keep it whole:
        // "IN 3D" matches, "13D" does not.
        const std::string norm = " " + record.FldNorm() + " ";
        if (Contains(norm, " 3 D ") || Contains(norm, " 3D ")) return true;
    }
    return false;
}

}  // namespace

// The cheapest evidence comes first: the designation, then one 008 position chosen by the leader
// type, then the 006 and 007 fields. One hit is enough, and a later source that says nothing does
// not overrule an earlier one.
bool IsTactileResource(Utf8MarcRecordClass& record, const std::string& Gmd) {
    if (ContainsAnyCase(Gmd, "BRAILLE")) return true;
    const std::string l06 = record.GetLeaderValue(6, 1);
    if (OneOf(l06, "acdpt") && record.Get008Value(23, 1) == "f") return true;
    if (OneOf(l06, "efk") && record.Get008Value(29, 1) == "f") return true;
    record.FldMoveTop();
    while (record.FldFindNext("00")) {
        // The search is for "00", so the tag found has to be read to tell an 006 from an 007.
        const std::string tag = record.FldTag();
        const std::string data = record.FldText();
        if (tag == "006") {
            const std::string kind(1, At(data, 0));
            // An 006 carries its kind at position 0 and then repeats 008 positions from 18 on, so
            // each offset is 17 lower: 008 position 23 is 6 here, and 29 is 12. At gives a blank
            // for short data, which fails the test.
            if (OneOf(kind, "acdpt") && At(data, 6) == 'f') return true;
            if (OneOf(kind, "efk") && At(data, 12) == 'f') return true;
        } else if (tag == "007" && data.starts_with("tc")) {
            return true;
        }
    }
    return false;
}

// Looks through all the entries, so a matching 007 counts even when it is not the first.
bool IsCartographicThreeDimensional(const std::string& Media007List) {
    for (const std::string& data : Media007Entries(Media007List)) {
        if (data.starts_with("aa")) return true;
    }
    return false;
}

// The first 007 entry of category g, k, m or v decides alone; entries of other categories are
// passed over. Only without such an entry do the leader with the 008, then the 300, then the
// designation get their turn. The caller must handle 0.
int ClassifyMovingImage(Utf8MarcRecordClass& record, const std::string& Media007List, const std::string& Gmd) {
    for (const std::string& entry : Media007Entries(Media007List)) {
        // Ten blanks make positions 0 and 4 readable for short or empty data. An entry "mr" has a
        // blank at position 4 and so counts as two-dimensional.
        const std::string data = entry + std::string(10, ' ');
        const char category = data[0];
        if (category == 'g' || category == 'k') return 3;
        if (category == 'm') return data[4] == 'c' ? 2 : 1;
        if (category == 'v') return (AnyFieldNormHas3D(record, "5") || AnyFieldNormHas3D(record, "655")) ? 2 : 1;
    }
    if (record.GetLeaderValue(6, 1) == "g") {
        const std::string c = record.Get008Value(33, 1);
        // A letter in neither list does not end the search; the 300 text is tried next.
        if (OneOf(c, "fiklnopst")) return 3;
        if (OneOf(c, "mv")) return 1;
    }
    std::string text;
    if (FirstFieldText(record, "300", text)) {
        for (const char* word : {"cassette", "reel", "disc"}) {
            if (ContainsAnyCase(text, word)) return 1;
        }
    }
    if (Gmd == "VIDEORECORDING") return 1;
    return 0;
}

int ClassifyNonmusicalSound(Utf8MarcRecordClass& record) {
    const std::string c = record.Get008Value(30, 2);
    // An "s" in either of the two positions wins over another letter: "bs" gives 1, "b " gives 2,
    // and two blanks give 0.
    if (Contains(c, "s")) return 1;
    if (!vb::Trim(c).empty()) return 2;
    return 0;
}

bool IsComputerProgram(Utf8MarcRecordClass& record) {
    return record.GetLeaderValue(6, 1) == "m" && record.Get008Value(26, 1) == "b";
}

// Add33xFields also calls this to let an electronic resource keep going despite an 007 that fits
// nothing.
bool Test300500SoundFile(Utf8MarcRecordClass& record) {
    if (record.FldFindFirst("300") && Contains(record.FldNorm(), "SOUND FILE")) return true;
    record.FldMoveTop();
    while (record.FldFindNext("500")) {
        DoEvents();
        const std::string norm = record.FldNorm();
        // A 500 note counts only when it opens with a number from 1 to 9, as in "2 SOUND FILES"; a
        // note that merely mentions sound files does not.
        if (Contains(norm, "SOUND FILE") && !norm.empty() && norm[0] >= '1' && norm[0] <= '9') return true;
    }
    return false;
}

// The terms are collected first and written at the end, so the tests see the record before a 336
// is added. Each branch leaves at least one term, which is why added is set without a check.
void ChooseContentTerms(Utf8MarcRecordClass& record, const std::string& Gmd, const bool& useBothAandB,
                        const std::string& Media007List, bool& added) {
    struct Term {
        const char* a;
        const char* b;
    };
    std::vector<Term> terms;
    const std::string l06 = record.GetLeaderValue(6, 1);
    if (OneOf(l06, "at")) {
        const std::string b300 = FirstSubfieldOfFirstField(record, "300", "b");
        // The order matters: tactile outranks what $b says, and "all" is tried before "chiefly".
        // With "chiefly maps" two fields result, cartographic image first and text second.
        if (IsTactileResource(record, Gmd)) terms = {{"tactile text", "tct"}};
        else if (ContainsAnyCase(b300, "all ill")) terms = {{"still image", "sti"}};
        else if (ContainsAnyCase(b300, "chiefly ill")) terms = {{"still image", "sti"}, {"text", "txt"}};
        else if (ContainsAnyCase(b300, "all map")) terms = {{"cartographic image", "cri"}};
        else if (ContainsAnyCase(b300, "chiefly map")) terms = {{"cartographic image", "cri"}, {"text", "txt"}};
        else terms = {{"text", "txt"}};
    } else if (OneOf(l06, "cd")) {
        terms = {IsTactileResource(record, Gmd) ? Term{"tactile notated music", "tcm"} : Term{"notated music", "ntm"}};
    } else if (OneOf(l06, "ef")) {
        const bool tactile = IsTactileResource(record, Gmd);
        // The two answers come from different sources, the record and the 007 list, and are
        // independent, so all four combinations have a term.
        const bool threeD = IsCartographicThreeDimensional(Media007List);
        if (tactile && threeD) terms = {{"cartographic tactile three-dimensional form", "crn"}};
        else if (tactile) terms = {{"cartographic tactile image", "crt"}};
        else if (threeD) terms = {{"cartographic three-dimensional form", "crf"}};
        else terms = {{"cartographic image", "cri"}};
    } else if (OneOf(l06, "gk")) {
        if (IsTactileResource(record, Gmd)) {
            terms = {{"tactile image", "tci"}};
        } else {
            switch (ClassifyMovingImage(record, Media007List, Gmd)) {
                case 1: terms = {{"two-dimensional moving image", "tdi"}}; break;
                case 2: terms = {{"three-dimensional moving image", "tdm"}}; break;
                case 3: terms = {{"still image", "sti"}}; break;
                default:
                    // Reached when the classification gave 0. This test respects case, so "1 film
                    // (20 min.)" gives a moving image and "1 poster" a still image.
                    if (Contains(FirstSubfieldOfFirstField(record, "300", "a"), "film")) {
                        terms = {{"two-dimensional moving image", "tdi"}};
                    } else {
                        terms = {{"still image", "sti"}};
                    }
            }
        }
    } else if (l06 == "i") {
        switch (ClassifyNonmusicalSound(record)) {
            case 1: terms = {{"sounds", "snd"}}; break;
            case 2: terms = {{"spoken word", "spw"}}; break;
            default: terms = {{"other", "xxx"}};
        }
    } else if (l06 == "j") {
        terms = {{"performed music", "prm"}};
    } else if (l06 == "m") {
        // The program test goes first, so a program that also mentions sound files stays a
        // program.
        if (IsComputerProgram(record)) terms = {{"computer program", "cop"}};
        else if (Test300500SoundFile(record)) terms = {{"spoken word", "spw"}};
        else terms = {{"computer dataset", "cod"}};
    } else if (OneOf(l06, "op")) {
        terms = {{"other", "xxx"}};
    } else if (l06 == "r") {
        terms = {IsTactileResource(record, Gmd) ? Term{"tactile three-dimensional form", "tcf"}
                                                : Term{"three-dimensional form", "tdf"}};
    } else {
        // Takes in the remaining leader types and a leader value that is empty.
        terms = {{"unspecified", "zzz"}};
    }
    added = true;
    for (const Term& t : terms) AddRda33xField(record, "336", t.a, t.b, useBothAandB);
}

// An empty a means undecided, and each later stage runs only while it is empty. The leader stage
// has a fallback, so a 337 is added on every call.
void ChooseMediaTerm(Utf8MarcRecordClass& record, const std::string& Gmd, const bool& useBothAandB,
                     const std::string& Media007List, bool& added) {
    std::string a, b;
    if (Gmd == "COMPUTER FILE" || Gmd == "ELECTRONIC RESOURCE") {
        a = "computer", b = "c";
    } else if (Gmd == "FILMSTRIP" || Gmd == "MOTION PICTURE" || Gmd == "SLIDE" || Gmd == "TRANSPARENCY") {
        a = "projected", b = "g";
    } else if (Gmd == "MICROFORM" || Gmd == "MICROFICHE") {
        a = "microform", b = "h";
    } else if (Gmd == "MICROSCOPE SLIDE") {
        a = "microscopic", b = "p";
    } else if (Gmd == "SOUND RECORDING" || Gmd == "PHONODISC") {
        a = "audio", b = "s";
    } else if (Gmd == "VIDEORECORDING" || Gmd == "IMAGES ANIMEES") {
        a = "video", b = "v";
    }
    if (a.empty()) {
        const auto entries = Media007Entries(Media007List);
        // Only the first entry is consulted, so "007:cr//007:he" gives computer. The zero
        // character stands for no entry and matches no case.
        const char category = entries.empty() || entries[0].empty() ? '\0' : entries[0][0];
        switch (category) {
            case 'c': a = "computer", b = "c"; break;
            case 'g':
            case 'm': a = "projected", b = "g"; break;
            case 'h': a = "microform", b = "h"; break;
            case 'k':
            case 't': a = "unmediated", b = "n"; break;
            case 's': a = "audio", b = "s"; break;
            case 'v': a = "video", b = "v"; break;
            case 'z': a = "unspecified", b = "z"; break;
            // Other categories leave the choice to the leader: an entry starting with "a" on a
            // record of type e ends as unmediated.
            default: break;
        }
    }
    if (a.empty()) {
        const std::string l06 = record.GetLeaderValue(6, 1);
        if (OneOf(l06, "acdefkrt")) a = "unmediated", b = "n";
        else if (l06 == "g") a = "projected", b = "g";
        else if (OneOf(l06, "ij")) a = "audio", b = "s";
        else if (l06 == "m") a = "computer", b = "c";
        else a = "unspecified", b = "z";
    }
    added = true;
    AddRda33xField(record, "337", a, b, useBothAandB);
}

}  // namespace quillmark::rda
