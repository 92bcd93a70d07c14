// The entries of the main window's fixed lists.
#include "app/profile/FormLists.h"

#include <algorithm>

#include "platform/VbString.h"

namespace quillmark {

namespace {

// The list comes in by value, so it is sorted in place and handed back without touching the
// caller's entries.
std::vector<std::string> sorted(std::vector<std::string> entries) {
    // Comparing lowercased text byte by byte puts kUseProgramLogic first, because its leading "-"
    // sorts before any letter. Position 0 therefore means "no forced value" in all three 33X
    // lists, and new entries must not sort ahead of it. The bracket counts too: "computer disc
    // [cd]" precedes "computer disc cartridge [cc]" because "[" sorts before "c".
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return vb::LCase(a) < vb::LCase(b); });
    return entries;
}

}  // namespace

// The order written here does not matter: "other [xxx]" ends up between "notated music [ntm]" and
// "performed music [prm]". Adding an entry shifts the positions after it, so a choice is only
// lasting as text, not as a number.
std::vector<std::string> Force336Entries() {
    return sorted({std::string(kUseProgramLogic), "cartographic dataset [crd]", "cartographic image [cri]",
                   "cartographic moving image [crm]", "cartographic tactile image [crt]",
                   "cartographic tactile three-dimensional form [crn]", "cartographic three-dimensional form [crf]",
                   "computer dataset [cod]", "computer program [cop]", "notated movement [ntv]",
                   "notated music [ntm]", "performed music [prm]", "sounds [snd]", "spoken word [spw]",
                   "still image [sti]", "tactile image [tci]", "tactile notated music [tcm]",
                   "tactile notated movement [tcn]", "tactile text [tct]", "tactile three-dimensional form [tcf]",
                   "text [txt]", "three-dimensional form [tdf]", "three-dimensional moving image [tdm]",
                   "two-dimensional form [tdi]", "other [xxx]", "unspecified [zzz]"});
}

// "unmediated [n]" moves ahead of "unspecified [z]" when sorted.
std::vector<std::string> Force337Entries() {
    return sorted({std::string(kUseProgramLogic), "audio [s]", "computer [c]", "microform [h]", "microscopic [p]",
                   "other [x]", "projected [g]", "stereographic [e]", "unspecified [z]", "unmediated [n]",
                   "video [v]"});
}

// Four entries read "computer disc" and differ only in their code, so the code is part of what
// identifies an entry. "other" and "unspecified" carry no bracketed code, so code that takes an
// entry apart must cope without one.
std::vector<std::string> Force338Entries() {
    return sorted({std::string(kUseProgramLogic),
                   "audio cartridge [sg]", "audio cylinder [se]", "audio disc [sd]", "audio roll [sq]",
                   "audiocassette [ss]", "audiotape reel [st]", "sound-track reel [si]", "computer card [ck]",
                   "computer chip cartridge [cb]", "computer disc [cd]", "computer disc [cj]", "computer disc [cm]",
                   "computer disc [co]", "computer disc cartridge [cc]", "computer disc cartridge [ce]",
                   "computer tape cartridge [ca]", "computer tape cassette [cf]", "computer tape reel [ch]",
                   "online resource [cr]", "aperture card [ha]", "microfiche [he]", "microfiche cassette [hf]",
                   "microfilm cartridge [hb]", "microfilm cassette [hc]", "microfilm reel [hd]",
                   "microfilm roll [hj]", "microfilm slip [hh]", "microopaque [hg]", "microscope slide [pp]",
                   "film cartridge [mc]", "film cassette [mf]", "film reel [mr]", "film roll [mo]",
                   "filmslip [gd]", "filmstrip [gf]", "filmstrip cartridge [gc]", "overhead transparency [gt]",
                   "slide [gs]", "stereograph card [eh]", "stereograph disc [es]", "card [no]", "flipchart [nn]",
                   "object [nr]", "roll [na]", "sheet [nb]", "volume [nc]", "video cartridge [vc]",
                   "videocassette [vf]", "videodisc [vd]", "videotape reel [vr]", "other (audio carrier) [sz]",
                   "other (computer carrier) [cz]", "other (microform carrier) [hz]", "other (film carrier) [mz]",
                   "other (video carrier) [vz]", "other (stereographic carrier) [ez]",
                   "other (unmediated carrier) [nz]", "other", "unspecified"});
}

// Position is meaning here: 0 is Phase 1 and 3 is Phase 3B. Inserting or reordering entries would
// change what an already stored number selects; appending at the end does not.
std::vector<std::string> AuthorityConversionModeEntries() {
    return {"Phase 1 (mark with 667 only)", "Phase 2 (modify access fields)", "Phase 3A (change 1XX fields, etc.)",
            "Phase 3B (re-code as RDA, and more)", "Work ONLY with RDA 7XX fields", "Miscellaneous cleanup for LC"};
}

// Position 0, "Display all such 4XX", is also what FormState::SetChoice falls back to for a number
// outside 0 to 2.
std::vector<std::string> HandlingOf1XXFrom4XXEntries() {
    return {"Display all such 4XX", "Suppress all such 4XX", "Display only if change is in last subfield"};
}

}  // namespace quillmark
