// The RDA changes to bibliographic records: one object that a run configures
// from the profile and then asks to change every bibliographic record.
#pragma once

#include <string>

#include "rda/MusicMedium.h"
#include "rda/RelatorTerms.h"

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

class RdaAssistantBibClass {
public:
    RdaAssistantBibClass();

    // ----- Results of the last record.
    bool MarcRecordChanged() const { return marcRecordChanged_; }
    // Whether the last BibliographicAddFields had the record object hold the record
    // (given so, or loaded there) before its changes; not when every change is off.
    bool RecordObjectHeldRecord() const { return recordObjectHeldRecord_; }

    // ----- Switches and options.
    bool BibExpandAbbreviation245() const { return expand245_; }
    void BibExpandAbbreviation245(bool v) { expand245_ = v; }
    bool BibExpandAbbreviation255() const { return expand255_; }
    void BibExpandAbbreviation255(bool v) { expand255_ = v; }
    bool BibExpandAbbreviation260() const { return expand260_; }
    void BibExpandAbbreviation260(bool v) { expand260_ = v; }
    bool BibExpandAbbreviation300() const { return expand300_; }
    void BibExpandAbbreviation300(bool v) { expand300_ = v; }
    bool BibExpandAbbreviation5xx() const { return expand5xx_; }
    void BibExpandAbbreviation5xx(bool v) { expand5xx_ = v; }
    bool BibAdd33xFields() const { return add33x_; }
    void BibAdd33xFields(bool v) { add33x_ = v; }
    bool BibAdd33xFieldsUseBothAandB() const { return add33xBoth_; }
    void BibAdd33xFieldsUseBothAandB(bool v) { add33xBoth_ = v; }
    bool BibMicroformLocation() const { return microformLocation_; }
    void BibMicroformLocation(bool v) { microformLocation_ = v; }
    bool BibOnlineLocation() const { return onlineLocation_; }
    void BibOnlineLocation(bool v) { onlineLocation_ = v; }

    // Applies every switched-on change whose 040 filters the record passes.
    // sRecord is one ISO 2709 record; it receives the changed record only when the
    // record's content changed.  With bMarcRecordObjectAlreadyContainsRecord the
    // record object already holds the record and sRecord is only written; a caller
    // that knows what writing the record object as it holds it gives passes that in
    // heldRecordWritten, and it is not written again before the changes.  An error
    // inside the changes leaves the record as it came, and is reported in the
    // message list.
    void BibliographicAddFields(std::string& sRecord, Utf8MarcRecordClass& LocalMarc,
                                bool bMarcRecordObjectAlreadyContainsRecord,
                                const std::string* heldRecordWritten = nullptr);

    bool BibRemove245SubfieldH() const { return remove245h_; }
    void BibRemove245SubfieldH(bool v) { remove245h_ = v; }
    bool BibRecast502Fields() const { return recast502_; }
    void BibRecast502Fields(bool v) { recast502_ = v; }

    bool Bib245WasExpanded() const { return was245Expanded_; }
    bool Bib255WasExpanded() const { return was255Expanded_; }
    bool Bib260WasExpanded() const { return was260Expanded_; }
    bool Bib300WasExpanded() const { return was300Expanded_; }
    bool Bib5xxWasExpanded() const { return was5xxExpanded_; }
    bool Bib3xxWasAdded() const { return was3xxAdded_; }
    bool Bib245HWasRemoved() const { return was245HRemoved_; }
    bool Bib502WasRecast() const { return was502Recast_; }
    long Bib502WasRecastReturn() const { return recast502Return_; }

    // ----- The message list of the last record.
    long BibliographicAddFieldsErrorCount() const;
    // The setter selects the entry of a 0-based index (nothing when out of range);
    // the getter gives the 1-based number of the selected entry, 0 for none.
    long BibliographicAddFieldsErrorIndex() const;
    void BibliographicAddFieldsErrorIndex(long index);
    std::string BibliographicAddFieldsErrorTag() const;
    std::string BibliographicAddFieldsErrorSubfieldCode() const;
    std::string BibliographicAddFieldsErrorMessage() const;

    std::string Bibliographic001Field() const { return field001_; }

    bool BibRecastOnline300a() const { return recastOnline300a_; }
    void BibRecastOnline300a(bool v) { recastOnline300a_ = v; }
    // The numeral option as a number: 0 for "1 online resource", 1 for "online resource".
    int BibRecastOnline300aUseNumeralInteger() const { return useNumeral_ ? 0 : 1; }
    void BibRecastOnline300aUseNumeralInteger(int v) { useNumeral_ = v == 0; }
    bool BibDeleteHElsewhere() const { return deleteHElsewhere_; }
    void BibDeleteHElsewhere(bool v) { deleteHElsewhere_ = v; }

    // ----- 040 filters: codes separated by blanks; empty lets every record pass.
#define QM_RDA_FILTER(name)                                          \
    std::string name() const { return FilterValue(filter##name##_); } \
    void name(const std::string& v) { filter##name##_ = " " + v + " "; }
    QM_RDA_FILTER(BibRecastOnline300a040b)
    QM_RDA_FILTER(BibRecastOnline300a040e)
    QM_RDA_FILTER(BibDeleteHElsewhere040b)
    QM_RDA_FILTER(BibDeleteHElsewhere040e)
    QM_RDA_FILTER(BibRecast502Fields040b)
    QM_RDA_FILTER(BibRecast502Fields040e)
    QM_RDA_FILTER(BibRemove245SubfieldH040b)
    QM_RDA_FILTER(BibRemove245SubfieldH040e)
    QM_RDA_FILTER(BibAdd33xFields040b)
    QM_RDA_FILTER(BibAdd33xFields040e)
    QM_RDA_FILTER(BibExpandAbbreviation5xx040b)
    QM_RDA_FILTER(BibExpandAbbreviation5xx040e)
    QM_RDA_FILTER(BibExpandAbbreviation300040b)
    QM_RDA_FILTER(BibExpandAbbreviation300040e)
    QM_RDA_FILTER(BibExpandAbbreviation260040b)
    QM_RDA_FILTER(BibExpandAbbreviation260040e)
    QM_RDA_FILTER(BibExpandAbbreviation255040b)
    QM_RDA_FILTER(BibExpandAbbreviation255040e)
    QM_RDA_FILTER(BibExpandAbbreviation245040b)
    QM_RDA_FILTER(BibExpandAbbreviation245040e)
#undef QM_RDA_FILTER

    bool SubfieldHProblem() const { return subfieldHProblem_; }
    // The list of designations that a $h may hold to be removed: "/" term "/" ...,
    // read once from "RdaSubfieldH.txt" in the configuration folder (the built-in
    // list without a folder or file).
    const std::string& ListOfHValues(Utf8MarcRecordClass& LocalMarc);

    // The folder of the configuration texts, ending in a folder separator.
    std::string ConfigurationFileFolder() const { return configurationFileFolder_; }
    void ConfigurationFileFolder(const std::string& v);
    bool BibRemove240SubfieldH() const { return remove240h_; }
    void BibRemove240SubfieldH(bool v) { remove240h_ = v; }
    bool BibRemoveX00SubfieldH() const { return removeX00h_; }
    void BibRemoveX00SubfieldH(bool v) { removeX00h_ = v; }
    bool BibRemoveX10SubfieldH() const { return removeX10h_; }
    void BibRemoveX10SubfieldH(bool v) { removeX10h_ = v; }
    bool BibRemoveX11SubfieldH() const { return removeX11h_; }
    void BibRemoveX11SubfieldH(bool v) { removeX11h_ = v; }
    bool BibRemoveX30SubfieldH() const { return removeX30h_; }
    void BibRemoveX30SubfieldH(bool v) { removeX30h_ = v; }
    bool BibTranslateMusicMedium() const { return translateMusicMedium_; }
    void BibTranslateMusicMedium(bool v) { translateMusicMedium_ = v; }
    bool BibMusicMediumTranslated() const { return musicMediumTranslated_; }
    bool BibRecastOnline300aUseNumeralBoolean() const { return useNumeral_; }
    void BibRecastOnline300aUseNumeralBoolean(bool v) { useNumeral_ = v; }
    bool BibReplaceBracketedNumbers() const { return replaceBracketedNumbers_; }
    void BibReplaceBracketedNumbers(bool v) { replaceBracketedNumbers_ = v; }
    bool BibCombineUnnumberedSequences() const { return combineUnnumberedSequences_; }
    void BibCombineUnnumberedSequences(bool v) { combineUnnumberedSequences_ = v; }
    bool KzlOnlyConsolidationOf856z() const { return consolidate856_; }
    void KzlOnlyConsolidationOf856z(bool v) { consolidate856_ = v; }
    bool BibExpandAbbreviationSubfieldE() const { return expandSubfieldE_; }
    void BibExpandAbbreviationSubfieldE(bool v) { expandSubfieldE_ = v; }

    // The home library's web server (scheme and host, "" for none) and the access
    // statement that the 856 consolidation adds to links to it.
    std::string HomeLibraryWebServer() const { return homeLibraryWebServer_; }
    void HomeLibraryWebServer(const std::string& v) { homeLibraryWebServer_ = v; }
    std::string HomeLibraryAccessStatement() const { return homeLibraryAccessStatement_; }
    void HomeLibraryAccessStatement(const std::string& v) { homeLibraryAccessStatement_ = v; }

private:
    static std::string FilterValue(const std::string& stored);
    // Whether a change applies to the record whose 040 codes were read last.
    bool RecordQualifiesFor040(bool change, const std::string& filter040b, const std::string& filter040e) const;

    void ResetResults();
    bool AnyChangeSwitchedOn() const;
    void ReadRecord040(Utf8MarcRecordClass& LocalMarc);
    void ApplyChanges(Utf8MarcRecordClass& LocalMarc);
    // Which tags the walk met that later changes look for.
    struct TagsMet {
        bool Has856 = false;
        bool Has502 = false;  // a field that the search for 502 finds
    };
    void WalkFieldsForExpansion(Utf8MarcRecordClass& LocalMarc, std::string& scriptL, TagsMet& met);
    // has502: whether the record holds a field that the search for 502 finds.
    void Recast502(Utf8MarcRecordClass& LocalMarc, bool has502);
    void RemoveSubfieldsH(Utf8MarcRecordClass& LocalMarc);

    // Settings.
    bool expand245_ = false, expand255_ = false, expand260_ = false, expand300_ = false, expand5xx_ = false;
    bool add33x_ = false, add33xBoth_ = false, microformLocation_ = false, onlineLocation_ = false;
    bool remove245h_ = false, remove240h_ = false, removeX00h_ = false, removeX10h_ = false, removeX11h_ = false,
         removeX30h_ = false, deleteHElsewhere_ = false;
    bool recast502_ = false, recastOnline300a_ = false, useNumeral_ = true;
    bool translateMusicMedium_ = true, consolidate856_ = false, expandSubfieldE_ = false;
    bool replaceBracketedNumbers_ = false, combineUnnumberedSequences_ = false;
    std::string configurationFileFolder_;
    std::string homeLibraryWebServer_;
    std::string homeLibraryAccessStatement_;
    std::string listOfHValues_;
    RelatorTermTable relatorTerms_;
    MusicMediumTables musicTables_;
    bool listOfHValuesBuilt_ = false;
    std::string filterBibRecastOnline300a040b_, filterBibRecastOnline300a040e_;
    std::string filterBibDeleteHElsewhere040b_, filterBibDeleteHElsewhere040e_;
    std::string filterBibRecast502Fields040b_, filterBibRecast502Fields040e_;
    std::string filterBibRemove245SubfieldH040b_, filterBibRemove245SubfieldH040e_;
    std::string filterBibAdd33xFields040b_, filterBibAdd33xFields040e_;
    std::string filterBibExpandAbbreviation5xx040b_, filterBibExpandAbbreviation5xx040e_;
    std::string filterBibExpandAbbreviation300040b_, filterBibExpandAbbreviation300040e_;
    std::string filterBibExpandAbbreviation260040b_, filterBibExpandAbbreviation260040e_;
    std::string filterBibExpandAbbreviation255040b_, filterBibExpandAbbreviation255040e_;
    std::string filterBibExpandAbbreviation245040b_, filterBibExpandAbbreviation245040e_;

    // The record's 040 codes: its language of cataloguing and its conventions.
    std::string languageCode_ = "eng";
    std::string conventionList_;

    // Results of the last record.
    bool marcRecordChanged_ = false;
    bool recordObjectHeldRecord_ = false;
    bool was245Expanded_ = false, was255Expanded_ = false, was260Expanded_ = false, was300Expanded_ = false,
         was5xxExpanded_ = false, was3xxAdded_ = false, was245HRemoved_ = false, was502Recast_ = false;
    long recast502Return_ = 0;
    bool musicMediumTranslated_ = false, subfieldHProblem_ = false;
    std::string field001_;
};

}  // namespace quillmark::rda
