// One MARC record in memory: loading, checking and writing ISO 2709, the leader
// and fixed fields, fields and subfields with their cursors and order rules, the
// text services and the translation between character sets.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chars/Utf8CharClass.h"
#include "marc/text/TextContext.h"
#include "marc/CursorState.h"
#include "marc/display/FfdEditConfig.h"
#include "marc/FieldList.h"
#include "marc/FieldOrderRules.h"
#include "marc/Iso2709.h"
#include "marc/LoadWarning.h"
#include "marc/RecordSettings.h"
#include "marc/SubfieldOrderRules.h"

namespace quillmark {

namespace xml {
struct MarcXmlRecord;
}

class Utf8MarcRecordClass {
public:
    Utf8MarcRecordClass();
    ~Utf8MarcRecordClass();
    Utf8MarcRecordClass(const Utf8MarcRecordClass&) = delete;
    Utf8MarcRecordClass& operator=(const Utf8MarcRecordClass&) = delete;

    // ===== Record data model, construction, options and character tables.
    // Options of the record options file "MarcRecordClass.INI", section [Booleans].
    // Assigning one of these four writes it back when IniFilePath is not empty.
    bool RemoveDuplicateOclcNumbers() const { return settings_->RemoveDuplicateOclcNumbers; }
    void RemoveDuplicateOclcNumbers(bool value);
    bool RemoveOclcAlphabeticPrefix() const { return settings_->RemoveOclcAlphabeticPrefix; }
    void RemoveOclcAlphabeticPrefix(bool value);
    bool OclcNumbersHaveLeadingZeroes() const { return settings_->OclcNumbersHaveLeadingZeroes; }
    void OclcNumbersHaveLeadingZeroes(bool value);
    bool RdaReCast502Fields() const { return settings_->RdaReCast502Fields; }
    void RdaReCast502Fields(bool value);
    // Read from the options file too, but never written back.
    bool RemoveDuplicative035Fields() const { return settings_->RemoveDuplicative035Fields; }
    void RemoveDuplicative035Fields(bool value);

    bool ForceInvalidIndicatorValues() const { return forceInvalidIndicatorValues_; }
    void ForceInvalidIndicatorValues(bool value) { forceInvalidIndicatorValues_ = value; }
    bool DisableUtf8Decomposition() const { return settings_->DisableUtf8Decomposition; }
    void DisableUtf8Decomposition(bool value);
    bool CharactersDecomposed() const { return charactersDecomposed_; }
    bool ReferringToVoyagerIsOK() const { return referringToVoyagerIsOK_; }
    void ReferringToVoyagerIsOK(bool value) { referringToVoyagerIsOK_ = value; }

    // Folder of the options file, or a prefix that "MarcRecordClass.INI" follows
    // directly; every assignment re-reads the five options.  Assigning one of the
    // four options above throws quillmark::Error (OptionNotWritten) when the file
    // cannot be written.
    std::string IniFilePath() const { return settings_->IniFilePath; }
    void IniFilePath(std::string_view value);
    bool DebugOn() const { return debugOn_; }
    void DebugOn(bool value) { debugOn_ = value; }
    // Folder of the subfield-order dumps, kept with a separator at its end; a
    // non-empty value also switches DebugOn on.
    std::string DebugFilePath() const { return debugFilePath_; }
    void DebugFilePath(std::string_view value);

    // The local institution's codes as they stand in $5, separated by blanks, and
    // the same codes each preceded by the delimiter and "5".
    std::string Nuc() const { return nuc_; }
    void Nuc(std::string_view value);
    std::string NucSearchText() const { return nucSearchText_; }
    // Codes of the institutions whose authority numbers count as national, held
    // in their comparison form.
    std::string NationalAuthorityInstitutions() const { return nationalAuthorityInstitutions_; }
    void NationalAuthorityInstitutions(std::string_view value);

    // What the record reads from its configuration (the options above, the order
    // folder and tables), with the tables of every format group prepared as a load
    // prepares them: records given one such object share it, and two records hold
    // the same settings exactly when they hold the same object.  Assigning any of
    // them afterwards gives the record a copy of its own.
    [[nodiscard]] std::shared_ptr<const RecordSettings> Settings();
    // Takes the settings of another record; only while the record holds no fields.
    void UseSettings(std::shared_ptr<const RecordSettings> settings);

    // Diagnostics kept for callers; none of them shows or changes anything.
    void DumpArray(std::string_view sTagList, bool bIncludeSubfieldDetails) const;
    void DisplayWithStack() const {}
    long CountWithStack() const { return 0; }

    // ===== end of data model =====

    // ===== Field and subfield order rules, sort keys, order checks.
    // Every table change but ClearSfdOrder is ignored while the record holds fields.
    void ClearFldOrder(std::string_view sMarcFormat);
    void SetFldOrder(std::string_view sMarcFormat, std::string_view sBeginTag, std::string_view sEndTag,
                     int iSortMethod);
    void SetDefaultFldOrderAuth();
    void SetDefaultFldOrderBib();
    void SetDefaultFldOrderHold();
    std::string SortingIndicatorFor653Field() const { return sortingIndicatorFor653Field_; }
    void SortingIndicatorFor653Field(std::string_view value);

    void ClearSfdOrder(std::string_view sMarcFormat);
    void SetSfdOrder(std::string_view sMarcFormat, std::string_view sTag, std::string_view sInstruction);
    // Number of rules in the bibliographic subfield-order table.
    int SfdMax() const;
    bool IgnoreSfdOrder() const { return ignoreSfdOrder_; }
    void IgnoreSfdOrder(bool value) { ignoreSfdOrder_ = value; }
    bool PreserveLeadingNumericSubfields() const { return preserveLeadingNumericSubfields_; }
    void PreserveLeadingNumericSubfields(bool value) { preserveLeadingNumericSubfields_ = value; }

    // Switches between repairing order and only reporting it.
    bool TestFieldOrder() const { return testFieldOrder_; }
    void TestFieldOrder(bool value) { testFieldOrder_ = value; }
    bool TestSubfieldOrder() const { return testSubfieldOrder_; }
    void TestSubfieldOrder(bool value) { testSubfieldOrder_ = value; }
    bool MakeNoChange() const { return makeNoChange_; }
    void MakeNoChange(bool value) { makeNoChange_ = value; }
    // What the building of the current record found or changed.
    bool FldsOutOfOrder() const { return fldsOutOfOrder_; }
    bool MarcRecordModified() const { return marcRecordModified_; }
    bool SubfieldsOutOfOrder() const { return subfieldsOutOfOrder_; }
    bool SfdOrderChanged() const { return sfdOrderChanged_; }
    bool FldOrderChanged() const { return fldOrderChanged_; }
    std::string FldsWithSfdsOutOfOrder() const { return fldsWithSfdsOutOfOrder_; }

    // The field-order rules of table "A", "B" or "H", one line each; "" for others.
    std::string SummarizeFieldOrderInstructions(std::string_view sType) const;

    // Folder of the Voyager client's "bibsup.cfg", "holdsup.cfg" and "authsup.cfg";
    // assigning it reads their field and subfield order.
    std::string FldOrderFolder() const { return settings_->FldOrderFolder; }
    void FldOrderFolder(std::string_view value);
    // Completes or installs the order tables of the format's group when they
    // changed since that group was last prepared (a step of every load).
    void PrepareOrderTables(std::string_view format);

    // ===== end of order rules =====

    // ===== Field and subfield cursors and searches, field and subfield access,
    // ===== leader and fixed fields, subfield insertion, adding fields and subfields.

    // Field cursor: an index into the field array, -1 for no current field.
    int FldPointer() const;
    void FldPointer(int vNewValue);
    bool FldWasFound() const;
    bool FldMoveFirst(bool bSkipDeletedFields);
    bool FldMoveNext(bool bSkipDeletedFields);
    bool FldMovePrev(bool bSkipDeletedFields);
    bool FldMoveLast(bool bSkipDeletedFields);
    bool FldMoveTop();
    bool FldMoveBottom();
    std::string FldNextTag();
    std::string FldPrevTag();
    // For a walk from FldMoveTop that looks at most fields by their tags alone:
    // FldPassNext steps as FldMoveNext(true) does, but the field it lands on becomes
    // current (with its subfield-order rule) only at FldMakeCurrent; before that only
    // FldPassedTag is read of it.  The last, failing step leaves the record as the
    // last FldMoveNext of a walk does.
    bool FldPassNext();
    std::string_view FldPassedTag() const;
    void FldMakeCurrent();
    bool TagCompare(const std::string& sTagWantedOrListOfTags, const std::string& sComparisonTag,
                    int iTagWantedLength = 0) const;
    // Field searches by tag pattern and the start of the normalized field text.
    bool FldFindFirst(const std::string& sTagToFind, const std::string& sNormalizedFieldText = {});
    bool FldFindNext(const std::string& sTagToFind, const std::string& sNormalizedFieldText = {});
    bool FldFindPrev(const std::string& sTagToFind, const std::string& sNormalizedFieldText = {});
    bool FldFindLast(const std::string& sTagToFind, const std::string& sNormalizedFieldText = {});
    // Whether such a field exists; the cursor stays where it was.
    bool FldTestFirst(const std::string& sTag);
    bool FldTestNext(const std::string& sTag);
    bool FldTestPrev(const std::string& sTag);
    bool FldTestLast(const std::string& sTag);

    // Subfield cursor: an index into the current field's subfield array, -1 for none.
    int SfdPointer() const;
    void SfdPointer(int vNewValue);
    bool SfdWasFound() const;
    bool SfdMoveFirst(bool bIgnoreDeletedSubfields);
    bool SfdMoveLast(bool bSkipDeletedSubfields);
    bool SfdMoveNext(bool bSkipDeletedSubfields);
    bool SfdMovePrev(bool bSkipDeletedSubfields);
    bool SfdMoveTop();
    bool SfdMoveBottom();
    // Subfield searches by code list and the start of the comparison form.
    bool SfdFindFirst(const std::string& sSubfieldCode, const std::string& sNormalizedSubfieldText = {});
    bool SfdFindNext(const std::string& sSubfieldCode, const std::string& sNormalizedSubfieldText = {});
    bool SfdFindLast(const std::string& sSubfieldCode, const std::string& sNormalizedSubfieldText = {});
    bool Sfdfindprev(const std::string& sSubfieldCode, const std::string& sNormalizedSubfieldText = {});
    bool SfdTestFirst(const std::string& sSubfieldCode);
    bool SfdTestNext(const std::string& sSubfieldCode);
    bool SfdTestPrev(const std::string& sSubfieldCode);

    // The current field.
    std::string FldText();
    std::string FldTag();
    std::string FldInd();
    std::string FldInd1();
    std::string FldInd2();
    bool FldIsControl();
    std::string FldDirectory();
    void FldLoadInfo(std::string& sTag, std::string& sIndicators, std::string& sField);
    void FldGetInfo(std::string& sTag, std::string& sIndicators, std::string& sField);
    std::string FldTextNormalizable();
    void FldLoadInfoNormalizable(std::string& sTag, std::string& sIndicators, std::string& sField);
    void FldDelete();
    bool FldDeleted();
    void FldUndelete();
    bool FldChanged();
    void FldChanged(bool vNewValue);
    void FldChangedClearAll();
    bool FldBoolean1();
    void FldBoolean1(bool vNewValue);
    bool FldBoolean2();
    void FldBoolean2(bool vNewValue);

    // The current subfield.
    std::string SfdCode();
    std::string SfdText();
    std::string SfdNorm();
    std::string SfdNormNaco();
    bool SfdDeleted();
    void SfdUndelete();
    bool SfdBoolean1();
    void SfdBoolean1(bool vNewValue);
    bool Sfdboolean2();
    void Sfdboolean2(bool vNewValue);
    std::string SfdDelim(const std::string& sSubfieldCode);
    // Delimiter + code + text; the caller's code becomes the one character used.
    std::string SfdMake(std::string& sSubfieldCode, const std::string& sSubfieldText);

    // Leader and fixed fields; positions count from 0.
    std::string Leader() const;
    void Leader(const std::string& vNewValue);
    std::string GetLeaderValue(int MarcLeaderPosition, int MarcLeaderLength);
    void ChangeLeaderValue(int iStartingPosition, const std::string& sNewLeaderValue);
    std::string Get008Value(int Marc008Position, int Marc008Length);
    void Change008Value(int iStartingPosition, const std::string& sNew008Value);
    std::string GetFixedField(int iMarcStartingPosition, int iLength);
    void ChangeFixedField(int iMarcStartingPosition, int iLength, const std::string& sNewValue);
    std::string Default008(const std::string& sSingleCharacterMarcFormatCode,
                           const std::string& sSuppliedDateOfCreation);
    std::string SetFormatCode(const std::string& sMarcLeader = {});
    bool SerialBibliographicRecord(const std::string& sLeader = {});

    // Subfield insertion beside the current subfield, and shifting.
    void SfdInsertBefore(const std::string& sSubfieldCode, const std::string& sSubfieldText);
    void SfdInsertAfter(const std::string& sSubfieldCode, const std::string& sSubfieldText);
    void SfdShiftLeft();
    void SfdShiftRight();

    // Adding fields and subfields.
    void FldAdd(const std::string& sNewTag, const std::string& sNewIndicators, const std::string& sNewFieldText,
                bool bForceToFirstPosition = false);
    void SfdAdd(const std::string& sSubfieldCode, const std::string& sSubfieldText);

    // ===== end of cursors and access =====

    // ===== Field and subfield editing, loading and writing ISO 2709, new records,
    // ===== field insertion at the cursor, record content tests.

    // Changing the current field; every change rewrites the field, which may move
    // to its ordered place.  Without a current field nothing happens.
    void FldText(const std::string& vNewValue);
    void FldTag(const std::string& vNewValue);
    void FldInd(const std::string& vNewValue);
    void FldInd1(const std::string& vNewValue);
    void FldInd2(const std::string& vNewValue);
    void FldChange(const std::string& sTag, const std::string& sIndicators, const std::string& sField);
    void FldReset(const std::string& sTag, const std::string& sIndicators, const std::string& sField);
    void FldAddGeneric(const std::string& sNewTag, const std::string& sNewIndicators,
                       const std::string& sNewFieldText, int iForceTagLength = 0);

    // Changing the current subfield.
    void SfdCode(const std::string& vNewValue);
    void SfdText(const std::string& vNewValue);
    void SfdChange(const std::string& sSubfieldCode, const std::string& sSubfieldText);
    void SfdDelete(bool bConsider245HPunctuation);
    void FldInsertSubfieldH(const std::string& sSubfieldHText);

    // Loading and validating an ISO 2709 record.
    const std::string& MarcRecordIn() const;
    void MarcRecordIn(std::string_view sMarcRecord);
    // What the last load dropped or changed beyond its stated clean-ups (fields
    // refused for their tag, directory entries past the data, fields cut short,
    // a repaired leader), one line each; empty when nothing was.
    const std::vector<LoadWarning>& LoadWarnings() const { return loadWarnings_; }
    // Whether a warning of the last load says that it left data out (or could not
    // read the fields as MARC 21 has them): written, the record would lose it.
    [[nodiscard]] bool LoadLeftDataOut() const;
    // The record, built outside a load (from MARCXML) and just written as `written`,
    // taken as loaded from that text without loading it: true when a load of the
    // text gives this very record, which then holds what that load leaves (the
    // text, its directory, no load warning, no field marked changed, no current
    // field).  False when only a load gives it: the text is then to be loaded.
    [[nodiscard]] bool TakeWrittenAsLoaded(const std::string& written);
    bool IsMarc(const std::string& sSuspect);
    std::string IsMarcErrorText() const;
    std::string Directory() const;
    bool IsAuthority() const;
    int Fld008Length() const;
    std::string MarcRecordFormat() const;
    bool NationalAuthorityRecord(std::string& sReturnedAuthority);

    // Writing the record as ISO 2709.  A field or record too long for the format's
    // numbers throws quillmark::Error (RecordTooLong) instead of being written, and
    // so does a record whose translation into the set written left a nonfiling
    // count that no indicator digit holds (NonfilingCountUnwritable).
    std::string MarcRecordOut();
    // Whether writing writes every live field the record holds: none holds nothing.
    [[nodiscard]] bool WritesEveryField() const;

    // The analysis of a dissertation note (502) by the installed analysis (see
    // marc/ThesisNoteHook.h); -1 with empty parts when none is installed.
    int ParseThesisNote(const std::string& sIncomingWhole502Field, const std::string& sDateFrom008_07,
                        std::string& sReturnedDegreeType, std::string& sReturnedInstitution,
                        std::string& sReturnedDate, std::string& sReturnedMiscellaneous,
                        bool bUppercaseDegreeType = false);

    // Starting an empty record of a type and bibliographic level.
    void NewRecord(const std::string& sRecordType, const std::string& sBibliographicLevel);

    // Inserting a field beside the current one, and moving it among equal keys.
    void FldInsertAfter(const std::string& sNewTag, const std::string& sNewInd, const std::string& sNewFieldText);
    void FldInsertBefore(const std::string& sNewTag, const std::string& sNewInd, const std::string& sNewFieldText);
    void FldShiftUp();
    void FldShiftDown();

    // Record content tests; message lines are joined with CR LF.
    bool TestRecordForEmptySubfields(std::string& sReturnMessages);
    bool TestRecordForLeadingSubfield(std::string& sReturnMessages);
    bool TestRecordForBlankSubfieldCodes(std::string& sReturnMessages);
    std::string FieldsToTestForEmptySubfieldsAuth() const;
    void FieldsToTestForEmptySubfieldsAuth(const std::string& vNewValue);
    std::string FieldsToTestForEmptySubfieldsBib() const;
    void FieldsToTestForEmptySubfieldsBib(const std::string& vNewValue);
    std::string FieldsToTestForEmptySubfieldsHold() const;
    void FieldsToTestForEmptySubfieldsHold(const std::string& vNewValue);

    // ===== end of editing, loading and writing =====

    // ===== Text services: string helpers, predicates, special characters,
    // ===== normalization, vernacular tests, substitution, case changing.
    // Positions and counts are 1-based octets unless a name says characters.

    // String helpers (octets; no encoding test).
    std::string SafeStuff(std::string_view sOriginalText, long lStartingPositionInOctets,
                          long iLengthToRemoveInOctets, std::string_view sReplacementText) const;
    std::string ReplaceCharacters(std::string_view sIn, std::string_view sCharacterToRemove,
                                  std::string_view sReplacementCharacter,
                                  bool bReplaceMultipleSpacesWithSingle) const;
    std::string RemoveRepeatedCharacters(std::string_view sOriginalString,
                                         std::string_view sSingleCharToRemoveIfMultiple) const;
    std::string RemoveSpaces(std::string_view sText) const;
    std::string RemoveLeadingCharacter(std::string_view sOriginalString, std::string_view sCharacterToRemove) const;
    std::string RemoveTrailingCharacter(std::string_view sOriginalString, std::string_view sCharacterToRemove) const;
    long Rat(std::string_view sSourceString, std::string_view sStringToFind) const;
    long RatExtended(std::string_view sSourceString, std::string_view sStringToFind, long ComparisonType) const;
    std::string LeftPad(std::string_view sIn, long iFinishedLengthInOctets, std::string_view sPaddingCharacter) const;
    std::string LeftPadNumber(long lIn, long iFinishedLengthInOctets, std::string_view sPaddingCharacter) const;
    std::string AddSpacesAroundDelimiters(std::string_view sInputMarcString) const;
    std::string RemoveSpacesAroundDelimiters(std::string_view sText) const;
    std::string RemoveDelimiters(std::string_view sMarcText, std::string_view sDelimiterReplacement = "",
                                 std::string_view sAlternateDelimiter = "") const;
    long ExtractSubfield(std::string_view sOriginalField, std::string_view sSubfieldCodeWithoutDelimiter,
                         std::string& sReturnedSubfieldText, long lStartingPosition = 1) const;

    // Truth words of stored settings; the same answer in every character set.
    bool IsTrue(std::string_view sInput) const;

    // String helpers that count characters in a UTF-8 record and octets otherwise.
    long LengthInCharacters(std::string_view sString) const;
    long SafeLen(std::string_view sString) const;
    std::string SafeMid(std::string_view sSourceString, long lStart, long lLengthInCharacters = -1,
                        bool bStartIsGivenInUtf8CharactersNotOctets = false) const;
    std::string SafeRight(std::string_view sSourceString, long lLengthInCharacters) const;
    long CLCL(std::string_view sString1, std::string_view sString2, long lMaximumLength = 5000) const;

    // Character predicates in the record's encoding.  iReturnValue -99 asks for no value.
    bool CharIsNumeric(std::string_view sInChar, int& iReturnValue);
    bool CharIsAlpha(std::string_view sInChar);
    bool CharIsUpper(std::string_view sInChar);
    bool CharIsLower(std::string_view sInChar);
    bool StringIsNumeric(std::string_view sInString, std::string_view sAdditionalAllowedCharacters);
    std::string CharCategory(std::string_view sChar);
    std::string LastNondiacriticCharacter(std::string_view sMarcString);

    // Special characters in the record's encoding.
#define QM_SPECIAL(name, marc8, ucs) std::string Marc##name() const;
#define QM_SPECIAL_SET(name, marc8, v, o, ucs) std::string Marc##name() const;
#define QM_SCRIPT(name, c, supV, subV, supUcs, subUcs) \
    std::string MarcSuperscript##name() const;          \
    std::string MarcSubscript##name() const;
#include "chars/MarcCharacters.def"
#define QM_RECORD_UTF8_ONLY(name) std::string Marc##name() const;
#include "marc/text/RecordMarks.def"
    std::string MarcTverdiiZnak() const;
    std::string MarcNonSortBegin() const;
    std::string MarcNonSortEnd() const;
    std::string MarcDelimiter() const;
    std::string MarcEndOfField() const;
    std::string MarcEndOfRecord() const;
    std::string MarcFill() const;
    std::string MarcEscape() const;

    // Comparison forms of one text.
    std::string NormString(std::string_view sCharacterString, bool bTrim, std::string_view sScheme = "V");
    std::string NormStringNaco(std::string_view sCharacterString, bool bTrim, std::string_view sScheme,
                               std::string_view sRecordFormat, std::string_view sTag, std::string_view sSfdCode);
    std::string RemoveDiacritics(std::string_view sIn);

    // Field comparison forms and nonfiling characters.  The scheme is "P" or "V";
    // any other letter throws error 380 and leaves the stored letter as it was.
    std::string NormalizationScheme() const { return normalizationScheme_; }
    void NormalizationScheme(std::string_view vNewValue);
    std::string NormalizeWholeField(std::string_view sNormalizationScheme, std::string_view sMarcFormat,
                                    std::string_view sTag, std::string_view sIndicators, std::string_view sInputText,
                                    std::string& sReturnedSubfieldsOfInterestButNotNormalized);
    std::string FldNorm();
    std::string FldNormNaco();
    std::string FldNormNacoAlmost();
    std::string ListSubfieldsForNormalization(std::string_view sFormat, std::string_view sTag) const;
    std::string RemoveNonfilingCharacters(std::string_view sRecordType, std::string_view sTag,
                                          std::string& sIndicators, std::string_view sField,
                                          bool bUppercaseFirstWord);
    bool RemoveNonfilingZone(std::string& sTextIn);
    std::string GenerateNacoFormFromRaw(std::string_view sTag, std::string_view sField);
    bool RemoveTextFromFront(std::string_view sTextToRemove, std::string& sTextFromWhichToRemove,
                             bool bRemoveAdditionalNulls);

    // Vernacular scripts, right-to-left text, 880 links and $w tests.
    bool VernacularDataCharacterize(std::string_view sIn, std::string& sCharacterSetsPresent) const;
    bool VernacularDataPresent(std::string_view sIn) const;
    bool FldContainsVernacularData() const;
    bool FldCharacterizeVernacularData(std::string& sCharacterSetsContained) const;
    bool SfdContainsVernacularData() const;
    bool ContainsRightToLeftCharacters(std::string_view sIn) const;
    std::string FldTagTrue() const;
    bool FldFormerHeading() const;
    bool FldIsFormerHeading();
    bool FldIsSuppressedReference();

    // Plain letters for uncommon ones, and place-name abbreviations.
    std::string SubstituteRegularCharacters(std::string_view sIn) const;
    std::string AbbreviatePlaceName(std::string_view sIn, bool bOnlyReturnAbbreviations);

    // Case changing; delimiters and subfield codes keep their case.
    std::string SafeUCase(std::string_view sSourceString);
    std::string SafeLCase(std::string_view sSourceString);
    std::string UCaseFirstWord(std::string_view sString, bool bUppercaseAtHyphens = false);
    std::string LCaseFirstWord(std::string_view sString);
    std::string SafeTitleCase(std::string_view sSourceString, std::string_view sWordsNotToBeUppercased);
    std::string SafeSentenceCase(std::string_view sSourceString);

    // ===== end of text services =====

    // ===== Character sets of the record and their translation.
    // The set of incoming records: the set found for the record being loaded, else
    // the one assigned ("V", "O", "M", "U" or "L"; error 380 for anything else).
    std::string CharacterSetIn() const;
    void CharacterSetIn(std::string_view vNewValue);
    // The set the record is held and written in; "Y" is stored as "M".
    std::string CharacterSetOut() const { return characterSetOut_; }
    void CharacterSetOut(std::string_view vNewValue);
    bool Utf8Mode() const { return utf8Mode_; }
    bool UlcFlag() const { return ulcFlag_; }

    // The census of a record's bytes; an empty argument means the loaded record.
    std::string CharacterizeCharacterSet(std::string_view sMarcRecord);
    // Leader/09 of the loaded record; a blank while a load is under way.
    std::string CharacterEncodingScheme() const { return characterEncodingScheme_; }
    // Whether the last whole-record translation changed a field.
    bool MarcRecordTranslated() const { return marcRecordTranslated_; }

    // MARC-8 field text to UTF-8, read in the set the record was loaded in.
    void TranslateMarc2Utf8OneField(std::string_view sMarcRecordFormat, std::string_view sTag,
                                    std::string& sIndicators, std::string& sField, bool& bChanged,
                                    bool& bError);
    void TranslateMarc2Utf8Text(std::string& sMarc8CharacterSetCode0,
                                std::string& sMarc8CharacterSetCode1, std::string_view sTag,
                                std::string& sText, bool& bChanged, bool& bError);
    void TranslateMarc2Utf8HexNotation(std::string& sOut) const;
    std::string TranslateMarc2Utf8OneFieldLcPattern(std::string_view sTag, std::string_view sOut) const;
    std::string Hex2CharString(std::string_view sIn) const;
    // The code of the escape sequence at the 1-based position lEscPosition of
    // sRemaining brought to the form the translation reads ("(B" -> "s", "$,1" ->
    // "$1"), and the sequence removed from sRemaining.
    void TranslateMarc2Utf8OneFieldFindBreakAdjustCode(std::string& sCode, long lEscPosition,
                                                       std::string& sRemaining) const;
    // Kept for callers of an earlier interface; they do nothing.
    void ZZZ_TranslateMarc2Utf8OneField_Save(std::string_view, std::string_view, std::string&,
                                             std::string&, bool&, bool&) const {}
    void ZZZ_TranslateMarc2Utf8OneFieldFindBreak_Save(std::string&, std::string&, std::string&,
                                                      std::string&) const {}
    // The record's mark buffer: marks given as UTF-8 or as one MARC-8 byte come
    // back ordered by class, marks of one class in the order they were pushed.
    void PushCombiningMark(std::string_view sCharacter);
    std::string FlushCombiningMarks();

    // UTF-8 field text to MARC-8 in the convention of CharacterSetOut.
    void TranslateUtf82MarcOneField(std::string& sMarc8CharacterSetCodes, std::string_view sTag,
                                    std::string& sText, bool& bChanged, bool& bError);
    std::string TranslateUtf82MarcShortCodeToLong(std::string_view sShortCharacterSetCode) const;
    bool Utf8TextContainsOnlyMarc8Characters(std::string_view sIn) const;
    void TranslateUtf8Text2Marc(std::string_view, std::string_view) const {}

    // Byte tables between "M", "O" and "V": 0 "M2O", 1 "M2V", 2 "O2M", 3 "O2V",
    // 4 "V2M", 5 "V2O"; any other number does nothing.
    void SetUpTranslation(const int& Translation);
    void Translate880FieldTranslateThePiece(std::string& sPiece, bool& bChanged);

    // Typed Windows-1252 text as UTF-8 (UTF-8 mode) or MARC-8 of CharacterSetOut.
    std::string MsoftAscii2Marc(std::string_view sIn) const;

    // Half marks or double-width marks for the ligature and the double tilde.
    bool UseDoubleWidthDiacritics() const { return useDoubleWidthDiacritics_; }
    void UseDoubleWidthDiacritics(bool vNewValue);
    std::string AdjustDoubleHalfDiacritics(std::string_view sIn) const;

    // A UTF-8 text decomposed: precomposed letters, double-width marks, stray
    // Windows-1252 bytes; bChanged is cleared first.
    std::string DecomposeUnicodeCharactersInString(std::string_view sField, bool& bChanged);

    // A whole MARC-8 text in the convention of CharacterSetIn to UTF-8 (the XML
    // output); the text is replaced only when bChanged ends True.
    void AnselTextToUtf8(std::string& sText, bool& bChanged);
    void MoveCombiningMarksAfterBase(std::string& sText, bool& bChanged) const;
    void Marc8CombiningMarksToUcs(std::string& sText, bool& bChanged) const;

    // Display text of a field or subfield: Windows-1252 (flavours 1 and 9), or
    // UTF-8 with precomposed Latin-1 letters (flavour 2 of a UTF-8 record).
    std::string Marc2MsoftAscii(std::string_view sIn, const long& sFlavor) const;

    // One field text between CharacterSetOut and the OCLC screen font; a UTF-8 or
    // Windows text is not converted to the screen font. Each leaves the byte table
    // of the direction it used as the record's current one.
    std::string Marc2OclcScreenFont(std::string_view sField);
    std::string OclcScreenFont2Marc(std::string_view sField);

    // Whole-record byte-table passes by the current direction: the fields that hold
    // an escape byte only, and every field with an error in one field not ending
    // the pass.
    void TranslateEscapedFields();
    void TranslateAllFieldsResumingOnError();

    // ===== end of character sets =====

    // ===== Roman numerals, date phrases and the sort keys of dates and
    // ===== chronological subdivisions.  They read only their text.

    long RomanNumberValue(std::string_view sNormalizedPutativeRomanNumeral) const;
    bool IsThisARomanNumeral(std::string_view sPotentialRomanNumeral);
    // The era flags: before Christ, and crossing into the common era.
    void FindEraMarkers(std::string& sText, bool& bBeforeChrist, bool& bAnnoDomini) const;
    std::string RemoveDateQualifiers(std::string_view sText) const;
    bool IsYearAfterTo(std::string_view sText, long iPosition) const;
    bool IsThisAMonthName(std::string_view sText, std::string& sMonthNumber);
    std::string FindDateInString(std::string_view sText) const;
    std::string SfdSortingFormD(std::string_view sSfdText);
    std::string SfdSortingFormDExtension(std::string_view sMonthAndDay);
    std::string SfdSortingFormY(std::string_view sSfdText);
    // The sort key of the current subfield; "" without one.
    std::string SfdSortingForm(bool bSubfieldComesFromPersonalNameHeading);
    std::string FldSortingForm(bool bIncludeRedundantSubfieldC);  // the current field's filing form

    // ===== end of Roman numerals and date sort keys =====

    // ===== Series numbering: patterns and the caption vocabulary.

    // The shape of a numbering with its numbers taken out: from its comparison
    // form (1), or as written with stand-alone capitals as "A" (2); "R" for a
    // roman numeral.
    std::string ReduceSeriesNumberingToPattern1(std::string_view sSeriesNumbering);
    std::string ReduceSeriesNumberingToPattern2(std::string_view sSeriesNumbering);
    // The character sets and caption words of numberings, built once in the
    // record's encoding of the time.
    void BuildSeriesNumberLists();
    bool SeriesListsBuilt() const { return seriesListsBuilt_; }
    std::string SeriesBracketCharacters() const;
    std::string SeriesPunctuationCharacters() const;
    std::string SeriesLeadingCharacters() const;
    const std::string& SeriesCaptionWords() const { return seriesCaptionWords_; }
    const std::string& SeriesBreakMarker() const { return seriesBreakMarker_; }
    const std::string& SuperscriptDigits() const { return superscriptDigits_; }
    const std::string& SubscriptDigits() const { return subscriptDigits_; }
    // Caption words as the numbering key names them ("tome" -> "T").
    std::string NormalizeCaptionWords(std::string_view sText, bool bPlainOnly);

    // The sort key of a series numbering ($v): 1 its comparison form, 2 with
    // numbers padded to 8 digits, 3 from its first number on, 4 with captions
    // rewritten, series phrases placed and words repeating the heading dropped.
    std::string NormalizeSeriesNumberForSorting(long NormalizationMode, std::string_view sOriginalHeading,
                                                std::string_view sHeading, std::string_view sSeriesSubfieldV);
    // The steps of the numbering key, reachable for tests.
    std::string PadNumbersForSorting(std::string_view sText);
    std::string SeriesNumberFromFirstNumber(std::string_view sText);
    std::string RemoveChapterCaption(std::string_view sText) const;
    std::string NormalizeNumeroMark(std::string_view sText, std::string_view sMark);
    std::string NormalizeNumeroMarkOneCharacter(std::string_view sText, std::string_view sMark);
    bool ContainsDigit(std::string_view sText) const;
    std::string NormalizeSeriesNumberWithCaptions(std::string_view sOriginalHeading, std::string_view sHeading,
                                                  std::string_view sSeriesSubfieldV);
    // Single letters standing for caption words become the break marker.
    std::string MarkVolumeAbbreviations(std::string_view sText, bool bBothCases);
    std::string MarkLetterAbbreviations(std::string_view sLetters, std::string_view sText, bool bBothCases);
    bool IsLetterInSeriesPhrase(long q, std::string_view sText, std::string_view sNextWords,
                                std::string_view sPreviousWords);
    bool FirstWordIsRomanNumeral(std::string_view sText);
    bool HasDigit(std::string_view sText) const;
    // One piece of a numbering appended to its key.
    void AppendNumberingPiece(std::string& sKey, std::string_view sPiece, std::string_view sSeparatorAfter,
                              std::string_view sSeparatorBefore, bool bLast);
    void AppendCaptionWords(std::string& sKey, std::string& sWords, bool bSlash, bool bNumberSeen, bool bFinalGroup,
                            bool& bSeriesDropped, bool& bOrdinalPending);
    void AppendPaddedNumber(std::string& sKey, std::string& sDigits) const;
    std::string RemoveOrdinalSuffixes(std::string_view sPiece, bool bLast) const;
    bool IsNextToSeriesWord(std::string_view sBefore, std::string_view sRest) const;
    // Leading caption words of a key that only repeat the series heading go.
    void DropCaptionsRepeatingHeading(std::string_view sOriginalHeading, std::string_view sHeading,
                                      std::string& sKey);

    // ===== end of series numbering =====

    // ===== Record display: the formatted record, field and subfield, the
    // ===== hexadecimal and UTF-16 displays, RTF text and fixed-field highlighting.

    // The whole record as text or RTF: output kind (3 plain listing with the leader,
    // 10, 11, 13, 14 RTF, others CR LF lines), fixed-field layout (0, 1 or 2; others
    // none), the tags to show ("" for all), the document wrapper of the RTF kinds,
    // and the point sizes of the field lines and of the fixed-field block.
    std::string TextFormatted(int iOutput, int iFixedFieldFormat, const std::string& sTagList,
                              const bool& bIncludeRtfWrapper, int iRtfFontSizeInPoints,
                              int iRtfFixedFieldFontSizeInPoints);
    std::string TextRaw();

    // The current field or subfield in one of the output kinds 0 to 15.
    std::string FldTextFormatted(int iOutput, bool bIncludeRtfWrapper, int iRtfFontSizeInPoints,
                                 const std::string& sSubfieldsToInclude, const std::string& sSubfieldsToExclude);
    std::string SfdTextFormatted(const int& iOutput);
    // The current field's delimiters, codes and texts of the chosen subfields
    // (digits and lower-case letters when the include list is empty).
    std::string FldTextWithOnlyCertainSubfields(const std::string& sSubfieldsToInclude,
                                                const std::string& sSubfieldsToExclude);

    // Field text in plain ASCII ("\&Hhh" per octet, "[U+hhhh]" per character, "|"
    // for the delimiter), and back.
    std::string Marc2HexDisplay(std::string_view sField) const;
    std::string HexDisplay2Marc(std::string_view sField) const;
    std::string Marc2Utf16Display(std::string_view sIncomingSfdText) const;

    // Field text to RTF and back.  Font character sets 177 (Hebrew) and 178
    // (Arabic) read byte escapes by their Windows code pages.
    std::string TranslateMarc2RTF(std::string_view sIn, bool bIncludeRtfWrapper, int iFontSizeForRtfInPoints,
                                  bool bTranslateCurlyBraces, bool bTranslateBackslashes);
    std::string TranslateRTF2Marc(std::string_view sIn, long lfCharSet);
    long LesserNonZero(long lNumeral1, long lNumeral2) const;

    // Special characters, diacritics and (UTF-8 text) bidirectional marks, Hebrew
    // and Arabic characters written as character labels "<-acute->", and back.
    // MARC-8 text is labelled only where the default Latin sets are in force.
    std::string TranslateDiacriticsIntoLabels(std::string_view sText);
    std::string TranslateLabelsIntoDiacritics(std::string sText);
    // One display line as printer lines joined by CR LF, each fitting the printable
    // width of the installed printer (platform/PrinterMeasures.h).
    std::string BreakLongLinesForPrinter(std::string_view sIn) const;
    // UTF-8 text with its XML and HTML character references decoded and its line
    // ends removed, ready for RTF; other text unchanged.
    std::string XmlUnconditionTextForRTF(std::string_view sText, bool bTranslateUnknownAmpsersandNotations);
    // Field text for a SACO proposal (special characters spelled out in "{(}...{)}")
    // and as plain ASCII; precomposed letters are decomposed first.
    std::string Marc2SacoProposal(std::string_view sText);
    std::string Marc2PlainText(std::string_view sText);
    std::string SacoProposalOfCurrentField();  // field kind 4 and subfield kind 4

    // One labelled leader or 008 value, highlighted when "FfdEdit.cfg" in the
    // field-order folder does not allow it at its position (read on first use).
    std::string TextFormatted_RtfFfd(std::string_view sLabel, std::string_view sTag,
                                     std::string_view sFixedFieldString, int iStartingPositionBase1, int iLength,
                                     long lColorTableIndex);
    // One RTF colour entry (\redN\greenN\blueN;); anything else is stored as "".
    std::string RtfColorTableExtension() const { return rtfColorTableExtension_; }
    void RtfColorTableExtension(std::string_view vNewValue);
    // When on, "d" is not an allowed cataloguing source (008/39).
    bool FixedFieldsContainOnlyNacoValues() const { return fixedFieldsContainOnlyNacoValues_; }
    void FixedFieldsContainOnlyNacoValues(bool vNewValue);

    // ===== end of record display =====

    // ===== Cataloguing rules: standard numbers, call numbers, place names, $6
    // ===== linkage and final full stops, series treatment, reproduction data,
    // ===== field sorting forms.

    // Standard numbers.  The index form must stay exactly what the Voyager
    // database indexes; a tag other than 010, 020, 022 or 035 only trims.
    std::string NormalizeStandardNumber(const std::string& sStandardNumberTag,
                                        const std::string& sStandardNumberText);
    bool CheckISXN(std::string_view sIsbnOrIssn);
    std::string ConvertISBN13To10(std::string_view s13CharacterISBN) const;
    std::string ConvertISBN10To13(std::string_view s10CharacterISBN) const;


    // Call numbers in the fixed-column form the Voyager database stores (empty
    // when normalization fails), and whether an 852 holds a real call number.
    std::string NormalizeCallNumber(const std::string& sCallNumber, const std::string& sCallNumbertype);
    bool TestForCallNumber(const std::string& sIndicators, const std::string& sField, const std::string& sTnp);

    // Place names: "X (Abbrev.)" as $z larger place $z place.
    std::string IndirectSubdivisionForm(const std::string& sHeading);
    void ExpandPlaceAbbreviation(std::string& sZ2, const std::string& sOldField, std::string& sField);
    bool IndirectSubdivisionFormIsJurisdiction(const std::string& sIn) const;
    // Places in Australian states subdivided through the state rather than Australia.
    bool AustralianSubdivisionPractice() const { return australianSubdivisionPractice_; }
    void AustralianSubdivisionPractice(bool vNewValue) { australianSubdivisionPractice_ = vNewValue; }

    // $6 linkage pieces, and whether a final full stop belongs to the data:
    // 1 yes (or no full stop), 2 punctuation, 3 cannot tell.  The cursors are
    // put back before it returns.
    void IdentifySubfield6Pieces(const std::string& sIncomingSubfield6Text, std::string& sReturnTag,
                                 std::string& sReturnSequence, std::string& sReturnSuffix) const;
    int IsTheFullStopAtTheEndProbablyIntegral(const std::string& sHeadingOrWordToTest);

    // Series treatment (642, 644, 645, 646) for the Library of Congress, DPCC and
    // the institution's own codes (Nuc): the practice, with the index of the field
    // that gave it written into lReturnFieldPointer.  The cursors are put back.
    std::string SeriesNumberingPatternDlc(long& lReturnFieldPointer);
    std::string SeriesAnalysisPolicyDlc(long& lReturnFieldPointer);
    std::string SeriesTracingPolicyDlc(long& lReturnFieldPointer);
    std::string SeriesClassificationPolicyDlc(long& lReturnFieldPointer);
    std::string SeriesNumberingPatternDpcc(long& lReturnFieldPointer);
    std::string SeriesAnalysisPolicyDpcc(long& lReturnFieldPointer);
    std::string SeriesTracingPolicyDpcc(long& lReturnFieldPointer);
    std::string SeriesClassificationPolicyDpcc(long& lReturnFieldPointer);
    std::string SeriesNumberingPatternLocal(long& lReturnFieldPointer);
    std::string SeriesAnalysisPolicyLocal(long& lReturnFieldPointer);
    std::string SeriesTracingPolicyLocal(long& lReturnFieldPointer);
    std::string SeriesClassificationPolicyLocal(long& lReturnFieldPointer);
    // Whether a $5 names one of the institution's own codes (Nuc), or another one.
    bool IsOwnSeriesCode(const std::string& sSubfield5Text) const;
    bool IsOtherInstitutionCode(const std::string& sSubfield5Text) const;

    // Reproduction data: a 533 $7 as 539 subfields, and 539 subfields as the
    // fifteen-position 533 $7.
    std::string Convert533Sfd7To539(const std::string& s533Subfield7) const;
    std::string Convert539To533Sfd7(const std::string& sWhole539Field) const;

    // ===== end of cataloguing rules =====

    // ===== Record XML: the record as MARCXML (0), MODS or MADS (1, 3, 5), RDF
    // ===== (2) or OAI (4) Dublin Core; MARCXML in; character references.
    // Every document is UTF-8 and valid against the schema it names; the cursors
    // and CharacterSetOut read the same on return.  A form the record's format
    // does not take, or an unknown code, gives "".
    std::string XMLRecordOut(const long& sForm);
    std::string AddQuotes(const std::string& sInputString) const;
    std::string XmlTags(const std::string& sTag, const std::string& sText) const;
    std::string XmlConditionText(const std::string& sText) const;
    // Replaces the record with the first record of a MARCXML text.
    void XmlRecordIn(const std::string& vNewValue);
    // Replaces the record with a record element as the MARCXML readers give it
    // (the text's own road reads its text into one first).
    void XmlRecordIn(const xml::MarcXmlRecord& in);
    // Repairs diacritics that arrived as Windows-1252 spacing marks (1) or as
    // MARC-8 octets (2) before loading the text.
    void XmlRecordInWithScrewyDiacritics(std::string sText, long lScrewyStyle);
    // XML and HTML character references decoded (UTF-8 records only).
    std::string XmlUnconditionText(const std::string& sText, bool bTranslateUnknownAmpsersandNotations);
    // MODS name writers: one name element from the current field, appended to
    // sOut after sCrlfTabTab; nothing when the field has no $a.
    void XmlModsAssembleNamePersonal(std::string& sOut, const std::string& sRole, const std::string& sType,
                                     const std::string& sCrlfTabTab, const std::string& sAuthority);
    void XmlModsAssembleNameCorporate(std::string& sOut, const std::string& sRole, const std::string& sType,
                                      const std::string& sCrlfTabTab, const std::string& sAuthority);
    void XmlModsAssembleNameConference(std::string& sOut, const std::string& sRole, const std::string& sType,
                                       const std::string& sCrlfTabTab, const std::string& sAuthority);
    // Wraps the name parts sField in a name element with its role.
    void XmlModsAssembleNameGeneric(std::string& sOut, const std::string& sField, const std::string& sType,
                                    const std::string& sRole, const std::string& sCrlfTabTab,
                                    const std::string& sAuthority);
    // The MODS genre terms of the fixed fields appended to sOut, which is returned.
    std::string XmlRecordOutGenreSection(std::string& sOut, const std::string& sCrlfTabTab);

    // ===== end of record XML =====

private:
    // ----- state of the data model -----
    // The options file and its five keys.
    void ReadOptionsFile(const std::string& fileName);
    void WriteOption(std::string_view key, bool value) const;
    std::string OptionsFileName() const;
    // The codes of a list of national institutions, each in its comparison form.
    void StoreNationalAuthorityCodes(std::string_view value);
    std::vector<std::string> nationalAuthorityCodes_;

    // Never null; shared with other records, it is never changed (EditSettings).
    std::shared_ptr<const RecordSettings> settings_ = std::make_shared<RecordSettings>();
    // The record made settings_ itself (it was not given them), so that it may change
    // them in place while no other record holds them.
    bool settingsMadeHere_ = true;
    // The record's settings to be changed: a copy of its own first when they are shared.
    RecordSettings& EditSettings();
    void PrepareOrderTables(FormatGroup g);
    bool forceInvalidIndicatorValues_ = true;
    bool charactersDecomposed_ = false;
    bool referringToVoyagerIsOK_ = false;
    bool debugOn_ = false;
    std::string debugFilePath_;
    std::string nuc_;
    std::string nucSearchText_;
    std::string nationalAuthorityInstitutions_;

    // The record's character object, made on first use and kept for its life.
    Utf8CharClass& CharObject();
    // The label of one Hebrew or Arabic character, or the character itself.
    std::string TranslateDiacriticsIntoLabels_OneHebrewCharacter(Utf8CharClass& oChar) const;
    std::string TranslateDiacriticsIntoLabels_OneArabicCharacter(Utf8CharClass& oChar) const;
    std::unique_ptr<Utf8CharClass> charObject_;

    FieldList fields_;    // field array and list, FieldCount, First/Last/Field008Index
    CursorState cursor_;  // FldPointer, SfdPointer, their flags and search arguments

    std::string marcRecordIn_;             // record text accepted by the last load
    iso2709::Writer writer_;               // the writer of MarcRecordOut, kept for its storage
    std::string leader_;                   // the 24-character leader
    std::string directory_;                // directory entries of the loaded record
    std::string recordData_;               // data part of the loaded record
    std::string marcRecordFormat_ = "B";   // one-letter format code
    bool isAuthority_ = false;             // leader/06 of the loaded record is "z"
    std::string isMarcErrorText_;          // why the last validation rejected a record
    std::vector<LoadWarning> loadWarnings_;  // what the last load dropped or changed
    int fld008Length_ = 0;                 // 008 length as it stood in the loaded record
    std::string characterEncodingScheme_;  // leader/09 of the loaded record
    std::string loadedCharacterSet_;       // character set found for the record being loaded
    bool newRecordStarted_ = false;        // started by NewRecord rather than loaded
    bool subfieldShiftNested_ = false;     // a subfield shift is making a follow-up move
    std::string fieldsToTestForEmptySubfieldsAuth_;
    std::string fieldsToTestForEmptySubfieldsBib_;
    std::string fieldsToTestForEmptySubfieldsHold_;
    std::string outputSetForBlankLeader09_ = "V";  // output set when leader/09 becomes blank
    // Year bounds of the date sorting forms.
    std::string highestYearText_ = "9999";
    int highestYear_ = 9999;
    std::string lowestYearText_ = "0000";

    // ----- state of the order rules -----
    bool HoldsFields() const { return fields_.FieldCount != 0; }
    FormatGroup LoadedGroup() const { return FormatGroupOf(marcRecordFormat_); }
    void MarkOrderTablesChanged(FormatGroup g) { EditSettings().OrderTablesChanged[GroupIndex(g)] = true; }

    void SetDefaultFldOrderOther();
    int FieldOrderMethodCode(std::string_view keyword) const;
    void ReadFieldOrderSection(std::string_view sMarcFormat, std::string_view file);
    void EnsureGenericFieldOrderRule(FormatGroup group);
    // Step 1 of preparing a group, which starting a new record runs every time.
    void PrepareFieldOrderTable(FormatGroup group);

    // The sort key of a field (it also makes the tag's subfield-order rule current)
    // and the key of one method.
    std::string BuildFieldOrderKey(std::string_view tag, std::string_view indicators, std::string_view fieldText);
    // As BuildFieldOrderKey; setFree tells whether the key was made without the
    // comparison form of a text, and so is the same in every set.
    std::string BuildFieldOrderKey(std::string_view tag, std::string_view indicators, std::string_view fieldText,
                                   bool& setFree);
    std::string FieldSortKey(int ruleNumber, int method, std::string_view tag, std::string_view indicators,
                             std::string_view fieldText);

    void SetAllDefaultSfdOrders();
    void SetDefaultSfdOrderAuth();
    void SetDefaultSfdOrderBib();
    void SetDefaultSfdOrderHold();
    void SetDefaultSfdOrderOther();
    void ReadSubfieldOrderSection(std::string_view sMarcFormat, std::string_view file);
    void CompleteSubfieldOrderRules(FormatGroup group);
    void LoadSubfieldOrderRuleForField(std::string_view tag);
    // LoadSubfieldOrderRuleForField's search, for a tag the index does not serve yet.
    void FindSubfieldOrderRuleForField(std::string_view tag, FormatGroup g);
    void FindSubfieldOrderRule(std::string_view code, int& position, int& kind, std::string& partCodes,
                               int& matchCount, bool tPrecedes) const;
    int CompareSubfieldOrder(const FieldRecord& field, int index) const;
    // The current rule's places when they answer CompareSubfieldOrder for a subfield
    // of one-octet code linked at the end of its field after a live one of the same
    // kind (SubfieldOrderPlaces::InOrderAfter); nullptr when the comparison itself
    // must answer.
    SubfieldOrderPlaces* PlacesForAppendedSubfields() const;

    const FieldOrderTables& FieldOrder() const { return settings_->FieldOrder; }
    const SubfieldOrderTable& SubfieldOrderOf(FormatGroup g) const { return settings_->SubfieldOrder[GroupIndex(g)]; }
    // The rule of the field being built: a rule of the tables, or a copy of one
    // kept when the tables change under it.  Found again only when the tag, the
    // group or the tables change.
    const SubfieldOrderRule& CurrentSubfieldOrderRule() const { return *currentSubfieldOrderRule_; }
    // Called before any change to the subfield-order tables.
    void SubfieldOrderTablesChanging();
    SubfieldOrderRule detachedSubfieldOrderRule_;
    const SubfieldOrderRule* currentSubfieldOrderRule_ = &detachedSubfieldOrderRule_;
    std::string currentSubfieldOrderTag_;
    FormatGroup currentSubfieldOrderGroup_ = FormatGroup::Other;
    bool currentSubfieldOrderFound_ = false;
    // Per group, the rule of each three-digit tag (the first of the table with the
    // tag, else the catch-all rule) and its places once first asked for; made when
    // first needed after the tables change.
    struct SubfieldOrderOfTag {
        const SubfieldOrderRule* Rule = nullptr;
        SubfieldOrderPlaces* Places = nullptr;
    };
    std::array<std::vector<SubfieldOrderOfTag>, kFormatGroupCount> subfieldOrderIndex_;
    // Beside each rule of the tables (and the catch-all rule), where its codes
    // belong, found as they are asked for; the current rule's, or none for a
    // detached copy.  Each is made when its rule is first used: a table has many
    // rules, a record uses few.
    std::array<std::vector<std::unique_ptr<SubfieldOrderPlaces>>, kFormatGroupCount> subfieldOrderPlaces_;
    SubfieldOrderPlaces catchAllSubfieldOrderPlaces_;
    SubfieldOrderPlaces* currentSubfieldOrderPlaces_ = nullptr;
    SubfieldOrderPlaces& PlacesOfRule(FormatGroup g, std::size_t rule);
    std::string sortingIndicatorFor653Field_ = "9";
    long subfieldOrderDumpCount_ = 0;

    bool testFieldOrder_ = true;
    bool testSubfieldOrder_ = true;
    bool makeNoChange_ = false;
    bool ignoreSfdOrder_ = false;
    bool preserveLeadingNumericSubfields_ = false;
    bool fldsOutOfOrder_ = false;
    bool marcRecordModified_ = false;
    bool subfieldsOutOfOrder_ = false;
    bool sfdOrderChanged_ = false;
    bool fldOrderChanged_ = false;
    std::string fldsWithSfdsOutOfOrder_;

    // ----- state of the cursors and access -----
    friend class RecordCursorHooks;
    bool splittingField_ = false;  // SfdAdd is called by SplitFieldIntoSubfields

    int NextFieldIndex();
    int PrevFieldIndex();
    int NextSubfieldIndex();
    int PrevSubfieldIndex();
    void ReplaceCurrentField(const std::string& sTag, const std::string& sIndicators, const std::string& sText);
    void SplitFieldIntoSubfields(int iFieldIndex, const std::string& sText);
    // What SplitFieldIntoSubfields leaves, reached by setting the texts of the
    // field's subfields in place: done (true) only when the field's subfields fill
    // slots 0 on in list order, the text splits into the same codes in the same
    // order, no split would move or report a subfield, and the split changes
    // nothing but the subfields themselves.  storedIsText: the field's text is now
    // sText octet for octet.  False, with nothing changed, otherwise.
    bool SetSubfieldTextsInPlace(int iFieldIndex, const std::string& sText, bool& storedIsText);
    bool NormalizeOclcNumber(const std::string& sText, std::string& sNormalized);

    // ----- state of editing, loading and writing -----
    // Every trace of the record held before gone (its text, leader, fields, load
    // warnings, order reports), as a load and a new record start.
    void ClearRecord();
    // A new record's leader, format and field order, without the 005 and 008 that
    // NewRecord then adds: the start of a record whose fields all come from a text.
    void StartRecordWithoutFields(const std::string& sRecordType, const std::string& sBibliographicLevel);
    // True when a field was read as its directory gives it with terminators inside.
    bool BuildFieldsFromDirectory();
    // Leaves out the terminators that end a field's or a subfield's text once the
    // load has brought the record into its output set.
    void LeaveOutTerminatorsEndingText();
    // One field of a load, its text as stored (a data field's indicators first),
    // added by the road every loaded field takes, ISO 2709 or MARCXML: the
    // duplicate 035, the 007 coded with subfields, and a load warning naming the
    // field by `source` and `number` when it is left out or holds nothing.
    void LoadField(const std::string& tag, std::string_view text, std::string_view source, std::size_t number,
                   std::string_view directoryEntry, std::string& remembered001, int& highestKeyField);
    // A load warning about a loaded field: its tag, and the offset of its data in
    // the record as loaded when it came from a directory entry.
    LoadWarning FieldLoadWarning(LoadWarningKind kind, const FieldRecord& field, std::string text) const;
    // A loaded field (indicators "" for a control field) built straight into its slot,
    // leaving what FldAdd leaves, when nothing in it asks for more than FldAdd's plain
    // steps: its subfields and its key come in order, no link to its own tag, no
    // second 008, no OCLC number to normalize.  `highestKeyField` is the live field with the highest key
    // (kNoIndex: none yet; kUnknownField: to be found).  False, with nothing changed,
    // when FldAdd must add the field.
    bool AddLoadedField(std::string_view tag, std::string_view indicators, std::string_view text,
                        int& highestKeyField);
    static constexpr int kUnknownField = -2;
    // Every live field keyed again from the text it holds now and placed as a load
    // of the record written now places it: for a record brought into another set,
    // and one whose load rewrote fields after they were placed.
    // keysOfThisLoad: the load that called has changed nothing the keys are made
    // with but the set, so that a field whose key is marked as made from what it
    // still holds keeps it.  Called after the load, such a field keeps it too while
    // the settings the keys are made with stand as they stood at the load.
    void PlaceFieldsByTheirKeys(bool keysOfThisLoad = false);
    // What a key is made with besides the field itself and the set.
    struct KeySettings {
        std::uint64_t Tables = 0;  // the field-order tables' stamp
        FormatGroup Group = FormatGroup::Other;
        std::string Sorting653, Nuc, NucSearchText;
    };
    // Those of the keys kept by the last load into another set, noted as it keys them.
    KeySettings keySourceSettings_;
    void NoteKeySettings();
    bool KeySettingsStandAsAtLoad() const;
    unsigned fieldsRewritten_ = 0;  // counts ReplaceCurrentField calls
    // What a load keeps only while it loads, ISO 2709 or MARCXML: each load makes
    // one and drops it when it ends, so nothing of it outlives the load.
    struct LoadInProgress {
        // The load's last character-set steps run: it places the fields once at their end.
        bool PlacesFields = false;
        // While the fields of a record's data are read from its directory: no octet of
        // the data is above 0x7F, so that no field read from it needs looking at.
        bool DataPlainAscii = false;
        // The load will bring the record from MARC-8 into UTF-8: it finds which fields
        // stand for themselves (the octets of Marc8OctetStandsForItself).
        bool FindOwnTranslations = false;
        // The load will bring the record into another set and key its fields again:
        // each field keeps what its key was made from.
        bool KeepKeySources = false;
        // By field slot, while the load's last character-set steps run on the text as
        // it was loaded: 1 when the field built straight from the directory holds no
        // octet above 0x7F, kStandsForItself when moreover every octet stands for
        // itself in MARC-8 (0: not known).
        std::vector<char> PlainAscii;
        // What the load found of each field, kept for the translation from MARC-8
        // into UTF-8 that brings a loaded record into its output set.
        std::vector<char> FoundOnLoad;
        std::string Scratch;  // a loaded field text given its leading delimiter and code
    };
    // The load under way, for the length of MarcRecordIn or XmlRecordIn; none between.
    LoadInProgress* load_ = nullptr;
    // Makes the load's object, and drops it however the load ends.
    class LoadScope {
    public:
        explicit LoadScope(Utf8MarcRecordClass& r) : r_(r) { r_.load_ = &load_; }
        ~LoadScope() { r_.load_ = nullptr; }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;

    private:
        Utf8MarcRecordClass& r_;
        LoadInProgress load_;
    };
    bool LoadPlacesFields() const { return load_ != nullptr && load_->PlacesFields; }
    // The load's knowledge of plain ASCII fields by slot (none outside a load).
    const std::vector<char>& LoadPlainAscii() const;
    static constexpr char kStandsForItself = 2;
    bool KnownPlainAscii(int index) const {
        return load_ != nullptr && index >= 0 && static_cast<std::size_t>(index) < load_->PlainAscii.size() &&
               load_->PlainAscii[static_cast<std::size_t>(index)] != 0;
    }
    void CheckStoredSequence();
    void RecastAll502Fields();
    void RecastCurrent502Field();
    // Inserting beside the cursor: `after` for FldInsertAfter.
    void InsertBesideCurrent(bool after, const std::string& sNewTag, const std::string& sNewInd,
                             const std::string& sNewFieldText);
    // One indicator of the current field (position 1 or 2) replaced; blank when empty.
    void ReplaceIndicator(int position, const std::string& vNewValue);

    // ----- state of the text services -----
    // What the text services read of the record at each call.
    text::TextContext TextContext() const;
    std::string normalizationScheme_ = "V";  // "P" or "V"

    // ----- state of the character sets -----
    // Stores the set letter of a CharacterSetOut assignment and the flags that go
    // with it; answers the previous letter.
    std::string StoreCharacterSetOut(std::string_view vNewValue);

    std::string declaredCharacterSet_ = "U";
    std::string characterSetOut_ = "U";
    bool utf8Mode_ = true;
    bool ulcFlag_ = false;

    // The set a field translation reads MARC-8 text in.
    std::string_view TranslationConvention() const;
    // The mark buffer and the byte table, made on first use.
    struct TranslationState;
    struct TranslationStateDeleter {
        void operator()(TranslationState* state) const;
    };
    TranslationState& Translation();
    // Drops the combining marks held for the character-by-character translation.
    void ClearHeldCombiningMarks();
    std::unique_ptr<TranslationState, TranslationStateDeleter> translation_;
    bool marcRecordTranslated_ = false;
    // Why the record cannot be written: a translation whose nonfiling characters no
    // indicator digit counts; empty when it can.
    std::string nonfilingRefusal_;
    bool useDoubleWidthDiacritics_ = false;
    bool decomposePreferenceRead_ = false;
    bool decomposeBypassed_ = false;

    // Whether a record is present for the whole-record translations.
    bool RecordPresentForTranslation() const;
    // The load's last character-set steps, once the fields are built: the
    // decomposition of UTF-8 input, then the output set (or the double-half
    // diacritics when the set stays).
    void FinishLoadCharacterSets(const std::string& outputSet);
    void TranslateRecordBetweenSets();
    void TranslateRecordMarc8ToUtf8();
    // 005-008 of a record going to UTF-8 keep ASCII only (a load warning says what changed).
    void KeepFixedFieldsAscii();
    void TranslateRecordUtf8ToMarc8();
    void ConvertAnsiRecordToUtf8();
    // Decomposes the data fields of a record held in UTF-8 and gives the slots of the
    // fields it decomposed in full (every other one holds no double-width mark
    // then); false when the decomposition is bypassed.
    bool DecomposeRecordAfterInput(std::vector<int>& decomposedInFull);
    // With `splitIn` (when the marks are split): only those slots may hold a mark.
    void AdjustDoubleHalfDiacriticsAllFields(const std::vector<int>* splitIn = nullptr);
    // The byte-table record translations: the direction, then every field.
    void TranslateRecordByTable(std::string_view direction);
    void TranslateAllFieldsByTable();
    // Translates the current field by the current byte table and writes it back when
    // it changed; an 880 goes by its script segments when it holds an escape, or
    // always with segmentsWithoutEscape.
    void TranslateCurrentFieldByTable(bool segmentsWithoutEscape);
    // A translation's new count for the nonfiling indicator of a field (`tag`,
    // `indicators` rewritten): a count above 9, or none, is left unwritten and keeps
    // the record from being written (MarcRecordOut refuses it).
    void KeepNonfilingCount(std::string_view tag, std::string& indicators, std::optional<std::size_t> count);
    void DeleteAll066Fields();
    // The indexes of the live fields in list order, those below `limit` only
    // (fields a pass adds are not handled again).
    std::vector<int> LiveFieldsInOrder(int limit) const;

    // ----- Roman numerals and date sort keys -----
    std::string RomanThousands(long lValue) const;
    std::string RomanHundreds(long lValue) const;
    std::string RomanHundredsAdditive(long lValue) const;
    std::string RomanTens(long lValue) const;
    std::string RomanTensAdditive(long lValue) const;
    std::string RomanUnits(long lValue) const;
    std::string RomanUnitsAdditive(long lValue) const;
    int ReducePeriodToYearSpan(std::string& sText, long lLastBlank, bool& bBeforeChrist, bool& bAnnoDomini);

    // ----- series numbering -----
    bool seriesListsBuilt_ = false;
    std::string seriesCaptionWords_;
    std::string seriesBreakMarker_;
    std::string superscriptDigits_;
    std::string subscriptDigits_;

    // ----- state of the record display -----
    void LoadFfdEditConfig();
    void ReadFfdEditConfigOnce();
    display::FfdValueTables ffdValues_;
    bool ffdEditConfigRead_ = false;
    std::string rtfColorTableExtension_;
    bool fixedFieldsContainOnlyNacoValues_ = false;

    // ----- state of the cataloguing rules -----
    // Removes from the text every octet that the allowed set does not hold.
    void KeepOnlyCharacters(std::string& sText, std::string_view sAllowedCharacters) const;
    bool australianSubdivisionPractice_ = false;

    // ----- state of the record XML -----
    // One element from the subfields of the current field from the current one on.
    std::string XmlElementFromSubfields(std::string sPath, int iNonfilingCount, const std::string& sCodesToTake,
                                        const std::string& sStopCodes, const std::string& sSeparators,
                                        bool bTitleCleanUp, bool bNoDisplayLabel);
    void AppendMarcXmlBody(std::string& doc);
    // Lends the record to the writer of one document, read in UTF-8, and gives it
    // back exactly as it was: cursors, character set and, when the record had to
    // be brought into UTF-8 for the document, every field and mark it held.
    class XmlBorrow;
    void AppendDublinCoreBody(std::string& doc, bool rdf);
    // The MODS document of a bibliographic record, stretch by stretch.
    void AppendModsBody(std::string& doc);
    void AppendModsTitles(std::string& doc);
    void AppendModsNames(std::string& doc);
    void AppendModsTypeAndGenre(std::string& doc);
    void AppendModsOriginInfo(std::string& doc);
    void AppendModsDescription(std::string& doc);
    void AppendModsSubjects(std::string& doc);
    void AppendModsRelatedItems(std::string& doc);
    void AppendModsIdentifiersToRecordInfo(std::string& doc);
    // The MADS document of an authority record; the heading elements of the current field.
    void AppendMadsBody(std::string& doc);
    // The part numbers and names of a title in the current field, a partNumber for
    // each $n and a partName for each $p, from the field's first subfield on.
    std::string XmlTitlePartElements();
    std::string XmlMadsAssembleHeading(const std::string& sAuthority);
    bool bDisplayLabels_ = false;  // form 5: display labels in MODS
    // The schema of the document being written, which decides where a display
    // label taken from a subfield may stand.
    enum class XmlSchemaKind { None, DublinCore, Mods, Mads };
    XmlSchemaKind xmlSchema_ = XmlSchemaKind::None;
    // The 008/12 and 010 test of a series authority.
    bool PassesSeriesTest();
    // The first field of the tag, in record order, with a $5 that satisfies the rule.
    std::string SeriesPracticeForParty(const std::string& sTag, bool bSeriesTest,
                                       bool (*rule)(const Utf8MarcRecordClass&, const std::string&),
                                       long& lReturnFieldPointer);
};

}  // namespace quillmark
