// The object of the RDA bibliographic changes: its settings, the 040 test that
// decides which records a change applies to, and the per-record driver.
#include "rda/RdaAssistantBibClass.h"

#include <exception>
#include <string_view>
#include <vector>

#include "marc/ThesisNoteHook.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"
#include "rda/AddFieldsErrorList.h"
#include "rda/Consolidate856.h"
#include "rda/MusicMedium.h"
#include "rda/RdaConfigFile.h"
#include "rda/RdaOnline300.h"
#include "rda/RdaSubfieldH.h"
#include "rda/RecordTagsHeld.h"
#include "rda/RelatorTerms.h"
#include "rda/Rda33xDerivation.h"
#include "rda/Rda33xVocabularies.h"
#include "rda/ThesisNote.h"
#include "rda/abbrev/Expand300.h"
#include "rda/abbrev/ExpandNotes.h"
#include "rda/abbrev/ExpandPublication.h"

namespace quillmark::rda {

namespace {

// The length test runs first, so an empty format is refused before format[0] is read. "B" passes,
// while "b" and "BD" do not, because the match is exact and for a single letter.
bool IsBibliographicFormat(const std::string& format) {
    return format.size() == 1 && std::string_view("BDFMPSU").find(format[0]) != std::string_view::npos;
}

// Each $a, $b and $c of the field at the cursor through expand(code, text); a
// result replaces the text only when it differs.  True when one was replaced.
template <class Expand>
bool ExpandSubfieldsABC(Utf8MarcRecordClass& LocalMarc, Expand expand) {
    bool changed = false;
    if (!LocalMarc.SfdMoveFirst(true)) return false;
    do {
        const std::string code = LocalMarc.SfdCode();
        // In a do-while loop, continue jumps to the condition, so SfdMoveNext still runs and a
        // skipped subfield cannot stall the loop.
        if (code != "a" && code != "b" && code != "c") continue;
        const std::string text = LocalMarc.SfdText();
        const std::string expanded = expand(code, text);
        if (expanded != text) {
            LocalMarc.SfdText(expanded);
            changed = true;
        }
    } while (LocalMarc.SfdMoveNext(true));
    return changed;
}

// The text of the field at the cursor through expand(text); the result replaces
// the text only when it differs.  True when it was replaced.
template <class Expand>
bool ExpandFieldText(Utf8MarcRecordClass& LocalMarc, Expand expand) {
    const std::string text = LocalMarc.FldText();
    const std::string expanded = expand(text);
    if (expanded == text) return false;
    LocalMarc.FldText(expanded);
    return true;
}

}  // namespace

// Puts a new object into its starting state. Of the switches that AnyChangeSwitchedOn tests, only
// the music medium translation starts on, so the filters set here have no effect until a caller
// turns their change on.
RdaAssistantBibClass::RdaAssistantBibClass() {
    ResetErrorList();
    useNumeral_ = true;
    translateMusicMedium_ = true;
    consolidate856_ = false;
    // The filters go through their setters, which store the value with a blank on either side:
    // "eng" is kept as " eng " and "" as two blanks. Code that reads a stored filter directly must
    // trim it before testing whether it is empty.
    BibExpandAbbreviation245040b("eng");
    BibExpandAbbreviation245040e("");
    BibExpandAbbreviation255040b("eng");
    BibExpandAbbreviation255040e("");
    BibExpandAbbreviation260040b("eng");
    BibExpandAbbreviation260040e("");
    BibExpandAbbreviation300040b("eng");
    BibExpandAbbreviation300040e("");
    BibExpandAbbreviation5xx040b("eng");
    BibExpandAbbreviation5xx040e("rda");
    BibAdd33xFields040b("eng");
    BibAdd33xFields040e("");
    BibRemove245SubfieldH040b("");
    BibRemove245SubfieldH040e("");
    BibRecast502Fields040b("eng");
    BibRecast502Fields040e("");
    BibRecastOnline300a040b("eng");
    BibRecastOnline300a040e("");
    BibDeleteHElsewhere040b("eng");
    BibDeleteHElsewhere040e("");
    replaceBracketedNumbers_ = false;
    combineUnnumberedSequences_ = false;
    homeLibraryAccessStatement_ = kHomeLibraryAccessStatement;
    Build33xDictionaries();
    // The 502 step asks the record to analyse its note.
    InstallThesisNoteRecast();
}

// Undoes the padding of the filter setters, so a getter gives back "eng" for a stored " eng ".
std::string RdaAssistantBibClass::FilterValue(const std::string& stored) { return vb::Trim(stored); }

void RdaAssistantBibClass::ConfigurationFileFolder(const std::string& v) {
    // The blanks are trimmed before the separator is added; otherwise a trailing blank would end
    // up inside the path, in front of the separator.
    configurationFileFolder_ = EnsureTrailingSeparator(vb::Trim(v));
}

long RdaAssistantBibClass::BibliographicAddFieldsErrorCount() const { return TheAddFieldsErrorList().Count(); }

long RdaAssistantBibClass::BibliographicAddFieldsErrorIndex() const { return TheAddFieldsErrorList().Selection(); }

void RdaAssistantBibClass::BibliographicAddFieldsErrorIndex(long index) {
    AddFieldsErrorList& list = TheAddFieldsErrorList();
    // Turns the caller's 0-based index into the list's 1-based selection, where 0 means none. With
    // three entries, index 2 selects entry 3, while -1 and 3 both clear the selection. With an
    // empty list the upper bound is -1, so no index passes.
    list.Selection(index >= 0 && index <= list.Count() - 1 ? index + 1 : 0);
}

std::string RdaAssistantBibClass::BibliographicAddFieldsErrorTag() const {
    const AddFieldsErrorList& list = TheAddFieldsErrorList();
    return list.Entry(list.Selection()).Tag;
}

std::string RdaAssistantBibClass::BibliographicAddFieldsErrorSubfieldCode() const {
    const AddFieldsErrorList& list = TheAddFieldsErrorList();
    return list.Entry(list.Selection()).SubfieldCode;
}

std::string RdaAssistantBibClass::BibliographicAddFieldsErrorMessage() const {
    const AddFieldsErrorList& list = TheAddFieldsErrorList();
    return list.Entry(list.Selection()).Message;
}

// A change applies when it is switched on and both filters let the record pass; an empty filter
// passes every record. The codes come from languageCode_ and conventionList_, so ReadRecord040
// must have run for the current record first.
bool RdaAssistantBibClass::RecordQualifiesFor040(bool change, const std::string& filter040b,
                                                 const std::string& filter040e) const {
    if (!change) return false;
    // Blanks around both sides make this a whole-word search. Filter "eng fre" becomes " eng fre
    // ", in which " fre " is found, while a language "en" becomes " en " and is not found inside
    // "eng".
    if (!vb::Trim(filter040b).empty() && vb::InStr(" " + vb::Trim(filter040b) + " ", " " + languageCode_ + " ") == 0) {
        return false;
    }
    if (vb::Trim(filter040e).empty()) return true;
    const std::string padded = " " + vb::Trim(filter040e) + " ";
    // The loop takes pieces off rest until it is empty, so it works on a copy and leaves
    // conventionList_ for the next change. One matching $e is enough: "rda//pn" passes the filter
    // "pn" on the second piece. A record without $e skips the loop and fails a filter that is not
    // empty.
    std::string rest = conventionList_;
    while (!rest.empty()) {
        std::string piece;
        SplitAtDelimiter(rest, piece, "//");
        DoEvents();
        if (vb::InStr(padded, " " + piece + " ") > 0) return true;
    }
    return false;
}

// Clears what the getters report about the last record, so no result carries over to the next one.
// The settings stay, and the 040 codes are left to ReadRecord040, which sets them afresh.
void RdaAssistantBibClass::ResetResults() {
    marcRecordChanged_ = false;
    recordObjectHeldRecord_ = false;
    field001_.clear();
    was245Expanded_ = was255Expanded_ = was260Expanded_ = was300Expanded_ = was5xxExpanded_ = false;
    was3xxAdded_ = was245HRemoved_ = was502Recast_ = false;
    musicMediumTranslated_ = false;
    subfieldHProblem_ = false;
    recast502Return_ = 0;
}

// A new kind of change must be added here too, or a run with only that change on would return
// before loading the record. Options that merely shape a change, such as add33xBoth_ or
// useNumeral_, are left out because they do nothing alone.
bool RdaAssistantBibClass::AnyChangeSwitchedOn() const {
    return add33x_ || expand245_ || expand255_ || expand260_ || expand300_ || expand5xx_ || remove245h_ ||
           remove240h_ || removeX00h_ || removeX10h_ || removeX11h_ || removeX30h_ || recast502_ ||
           recastOnline300a_ || deleteHElsewhere_ || translateMusicMedium_ || consolidate856_ || expandSubfieldE_;
}

void RdaAssistantBibClass::ReadRecord040(Utf8MarcRecordClass& LocalMarc) {
    conventionList_.clear();
    // A record with no 040, or with no $b in it, counts as catalogued in English and so passes an
    // "eng" filter.
    languageCode_ = "eng";
    if (!LocalMarc.FldFindFirst("040")) return;
    bool languageFound = false;
    if (LocalMarc.SfdMoveFirst(true)) {
        do {
            DoEvents();
            const std::string code = LocalMarc.SfdCode();
            if (code == "e") {
                // Several $e are joined with the "//" at which RecordQualifiesFor040 splits them
                // again: $e rda $e pn gives "rda//pn". The two places must keep the same
                // delimiter.
                if (!conventionList_.empty()) conventionList_ += "//";
                conventionList_ += LocalMarc.SfdText();
            } else if (code == "b" && !languageFound) {
                // The first $b decides and later ones are ignored. A flag is needed because
                // languageCode_ already holds the default "eng" and so cannot show whether a $b
                // was seen.
                languageFound = true;
                languageCode_ = vb::LCase(LocalMarc.SfdNorm());
            }
        } while (LocalMarc.SfdMoveNext(true));
    }
}

// Visits the fields once, in record order, and expands the abbreviations of 245, 255, 260, 300 and
// 5XX, each group under its own switch and filters. On the way it notes in met which tags later
// steps need, which spares those steps a search of their own.
void RdaAssistantBibClass::WalkFieldsForExpansion(Utf8MarcRecordClass& LocalMarc, std::string& scriptL,
                                                  TagsMet& met) {
    // Each field's abbreviation expansion; its result replaces the text only when it differs.
    // The fields no expansion reads are passed by their tags alone.
    LocalMarc.FldMoveTop();
    while (LocalMarc.FldPassNext()) {
        const std::string_view passed = LocalMarc.FldPassedTag();
        if (passed == "856") {
            met.Has856 = true;
            continue;
        }
        // No expansion adds or drops a field, nor does a change between this walk
        // and the recast of the notes, so what the walk meets the recast finds.
        if (!met.Has502) met.Has502 = SearchFindsTag("502", passed);
        // The 5XX range is compared as text, which agrees with numeric order for three-digit tags:
        // "500" and "599" are both inside, "490" and "600" outside. A tag added to the branches
        // below must be let through here as well.
        if (passed != "245" && passed != "255" && passed != "260" && passed != "300" &&
            !(passed >= "500" && passed <= "599")) {
            continue;
        }
        // A view does not own its characters, so the tag is copied before the cursor and the
        // field's text change. The copy is also what the 5XX expansion receives.
        const std::string tag(passed);
        LocalMarc.FldMakeCurrent();
        if (tag == "245") {
            // The filter test stands first, so a record that does not qualify never has its
            // subfields expanded. The flag is only ever set, never cleared here, so one changed
            // field is enough even when a later one stays the same.
            if (RecordQualifiesFor040(expand245_, filterBibExpandAbbreviation245040b_,
                                      filterBibExpandAbbreviation245040e_) &&
                ExpandSubfieldsABC(LocalMarc, [&](const std::string&, const std::string& text) {
                    return Expand245Subfield("", text, LocalMarc, -1, scriptL, "");
                })) {
                was245Expanded_ = true;
            }
        } else if (tag == "255") {
            if (RecordQualifiesFor040(expand255_, filterBibExpandAbbreviation255040b_,
                                      filterBibExpandAbbreviation255040e_) &&
                ExpandFieldText(LocalMarc, [&](const std::string& text) {
                    return Expand255Field("", "", text, LocalMarc, -1, scriptL, "");
                })) {
                was255Expanded_ = true;
            }
        } else if (tag == "260") {
            if (RecordQualifiesFor040(expand260_, filterBibExpandAbbreviation260040b_,
                                      filterBibExpandAbbreviation260040e_) &&
                ExpandSubfieldsABC(LocalMarc, [&](const std::string& code, const std::string& text) {
                    if (code == "a") return ExpandPlaceOfPublication("", text, LocalMarc, -1, scriptL, "");
                    if (code == "b") return ExpandPublisherName("", text, LocalMarc, -1, scriptL, "");
                    // ExpandSubfieldsABC passes on nothing but $a, $b and $c, so what is left at
                    // this point is $c.
                    return Expand260Date("", text, LocalMarc, scriptL);
                })) {
                was260Expanded_ = true;
            }
        } else if (tag == "300") {
            if (RecordQualifiesFor040(expand300_, filterBibExpandAbbreviation300040b_,
                                      filterBibExpandAbbreviation300040e_) &&
                ExpandFieldText(LocalMarc, [&](const std::string& text) {
                    return Expand300Field("", "", text, LocalMarc, -1, scriptL, "", replaceBracketedNumbers_,
                                          combineUnnumberedSequences_);
                })) {
                was300Expanded_ = true;
            }
        } else if (tag >= "500" && tag <= "599") {
            if (RecordQualifiesFor040(expand5xx_, filterBibExpandAbbreviation5xx040b_,
                                      filterBibExpandAbbreviation5xx040e_) &&
                ExpandFieldText(LocalMarc, [&](const std::string& text) {
                    return Expand5xxField("", tag, text, LocalMarc, -1, scriptL, "");
                })) {
                was5xxExpanded_ = true;
            }
        }
    }
}

// Runs after the walk, so the note it analyses may already have had its abbreviations expanded
// under the 5XX switch. It handles the first 502 found and leaves any further ones alone.
void RdaAssistantBibClass::Recast502(Utf8MarcRecordClass& LocalMarc, bool has502) {
    if (!RecordQualifiesFor040(recast502_, filterBibRecast502Fields040b_, filterBibRecast502Fields040e_)) return;
    // Without a 502 the search would only walk every field in vain; each step after
    // this one sets the field cursor afresh.
    if (!has502 || !LocalMarc.FldFindFirst("502")) return;
    std::string degree, institution, date, miscellaneous;
    const int code = LocalMarc.ParseThesisNote(LocalMarc.FldText(), LocalMarc.Get008Value(7, 4), degree, institution,
                                               date, miscellaneous, false);
    // The code is kept before it is tested, so Bib502WasRecastReturn also reports an analysis that
    // did not lead to a recast. Only 1 goes on to rewrite the note.
    recast502Return_ = code;
    if (code != 1) return;
    const std::string text = ThesisNoteFieldText(ThesisNoteParts{degree, institution, date, miscellaneous});
    if (text.empty()) return;  // nothing to write: the note stays as it was
    LocalMarc.FldText(text);
    was502Recast_ = true;
}

// The steps run in a fixed order on the same record object, and each one sees what the earlier
// ones wrote. Most leave the changed flag to BibliographicAddFields, which compares the written
// record before and after.
void RdaAssistantBibClass::ApplyChanges(Utf8MarcRecordClass& LocalMarc) {
    std::string scriptL = LocalMarc.MarcLScript();
    TagsMet met;
    WalkFieldsForExpansion(LocalMarc, scriptL, met);

    // 336/337/338: only the $e filter of this change is consulted.
    if (RecordQualifiesFor040(add33x_, "", filterBibAdd33xFields040e_)) {
        bool added = false;
        // The call gets a local copy, so nothing it does to its argument can alter the setting for
        // later records.
        bool both = add33xBoth_;
        Add33xFields(LocalMarc, both, onlineLocation_, microformLocation_, added, "");
        if (added) {
            marcRecordChanged_ = true;
            was3xxAdded_ = true;
        }
    }

    // This step has no 040 filter: its switch alone decides, as with the 856 consolidation and the
    // relator terms below.
    if (translateMusicMedium_ && TranslateMusicMedium(LocalMarc, musicTables_)) {
        marcRecordChanged_ = true;
        musicMediumTranslated_ = true;
    }

    // The two location settings hold for one record. They are cleared after the 33X step, whether
    // or not it ran, so a caller has to set them again for the next record they apply to.
    onlineLocation_ = false;
    microformLocation_ = false;

    RemoveSubfieldsH(LocalMarc);
    Recast502(LocalMarc, met.Has502);

    if (RecordQualifiesFor040(recastOnline300a_, filterBibRecastOnline300a040b_, filterBibRecastOnline300a040e_)) {
        bool useNumeral = useNumeral_;
        RecastOnline300a(LocalMarc, useNumeral);
    }
    if (met.Has856 && consolidate856_) {
        Consolidate856Notes(LocalMarc, homeLibraryWebServer_, homeLibraryAccessStatement_);
    }
    if (expandSubfieldE_) ExpandRelatorTerms(LocalMarc, configurationFileFolder_, relatorTerms_);
}

const std::string& RdaAssistantBibClass::ListOfHValues(Utf8MarcRecordClass& LocalMarc) {
    // A flag marks the list as built, so even an empty list is not read again. The folder is
    // consulted on the first call only; setting another folder afterwards leaves the list as it
    // is.
    if (listOfHValuesBuilt_) return listOfHValues_;
    listOfHValuesBuilt_ = true;
    std::vector<std::string> lines;
    // A folder without the file (or no folder) gives the built-in list, silently.
    const bool read = ReadConfigurationLines(configurationFileFolder_, "RdaSubfieldH.txt", lines);
    listOfHValues_ = DesignationListFromLines(LocalMarc, read ? &lines : nullptr);
    return listOfHValues_;
}

void RdaAssistantBibClass::RemoveSubfieldsH(Utf8MarcRecordClass& LocalMarc) {
    // This one pair of 040 filters governs the 245 removal and the heading removals alike.
    const std::string& b = filterBibRemove245SubfieldH040b_;
    const std::string& e = filterBibRemove245SubfieldH040e_;
    if (RecordQualifiesFor040(remove245h_, b, e)) {
        const int result = Remove245SubfieldH(ListOfHValues(LocalMarc), LocalMarc);
        // A negative result is reported as a problem and 1 as a removal; any other result leaves
        // both flags as they are.
        if (result < 0) subfieldHProblem_ = true;
        if (result == 1) was245HRemoved_ = true;
    }
    // "Delete $h elsewhere" stands for every heading removal.
    const struct {
        bool on;
        const char* pattern;
    } headings[] = {{remove240h_, "240"}, {removeX00h_, "X00"}, {removeX10h_, "X10"},
                    {removeX11h_, "X11"}, {removeX30h_, "X30"}};
    std::vector<std::string_view> patterns;
    patterns.reserve(std::size(headings));
    for (const auto& h : headings) {
        // With only removeX00h_ on, a qualifying record gives the single pattern "X00"; with
        // deleteHElsewhere_ on it gives all five. The views point at string literals, which live
        // as long as the program.
        if (RecordQualifiesFor040(h.on || deleteHElsewhere_, b, e)) patterns.push_back(h.pattern);
    }
    // Returning here keeps the list of designations from being built when no heading removal
    // applies.
    if (patterns.empty()) return;
    // All patterns go into one call, which gives back several results. Only problems are noted
    // from them; a removal shows up in the comparison of the written record.
    for (const int result : RemoveSubfieldHFromHeadings(patterns, ListOfHValues(LocalMarc), LocalMarc)) {
        if (result < 0) subfieldHProblem_ = true;
    }
}

void RdaAssistantBibClass::BibliographicAddFields(std::string& sRecord, Utf8MarcRecordClass& LocalMarc,
                                                  bool bMarcRecordObjectAlreadyContainsRecord,
                                                  const std::string* heldRecordWritten) {
    // A record object that holds the record already keeps the settings it was loaded
    // with; one that loads it here takes the order rules of the folder first.
    const std::string folder = configurationFileFolder_;
    if (!bMarcRecordObjectAlreadyContainsRecord && !folder.empty() &&
        !vb::EqualsIgnoringCase(folder, LocalMarc.FldOrderFolder())) {
        LocalMarc.FldOrderFolder(folder);
    }

    // The results and messages are cleared before the early return below, so a call with every
    // change off does not show those of the previous record.
    ResetResults();
    ResetErrorList();
    if (!AnyChangeSwitchedOn()) return;

    // The record as it stands before any change, written the way it will be
    // written after them: only a change of content makes the record count as
    // changed, never the writing alone.  An error passes to the caller, whose
    // pass decides what becomes of the record.
    if (!bMarcRecordObjectAlreadyContainsRecord) LocalMarc.MarcRecordIn(sRecord);
    // Set only once loading has succeeded; if MarcRecordIn throws, the flag keeps the false that
    // ResetResults gave it.
    recordObjectHeldRecord_ = true;
    const bool writingGiven = bMarcRecordObjectAlreadyContainsRecord && heldRecordWritten != nullptr;
    const std::string writtenHere = writingGiven ? std::string() : LocalMarc.MarcRecordOut();
    // Both choices are existing strings, so the reference binds without a copy. The caller's
    // string must stay unchanged until the comparison at the end; it may be sRecord itself, which
    // is assigned only after that.
    const std::string& before = writingGiven ? *heldRecordWritten : writtenHere;
    // Read before the format test, so the 001 is available to the caller even for a record that is
    // then left unchanged because of its format.
    if (LocalMarc.FldFindFirst("001")) field001_ = LocalMarc.FldText();
    ReadRecord040(LocalMarc);
    if (!IsBibliographicFormat(LocalMarc.MarcRecordFormat())) return;

    ApplyChanges(LocalMarc);

    std::string after = LocalMarc.MarcRecordOut();
    // sRecord is replaced only when the content differs. When it does not, the caller keeps its
    // own text, even if writing the record would have produced different bytes.
    if (after != before) {
        marcRecordChanged_ = true;
        sRecord = std::move(after);
    }
}

}  // namespace quillmark::rda
