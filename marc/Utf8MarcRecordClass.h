// One MARC record in memory: loading, checking and writing ISO 2709, the leader
// and fixed fields, fields and subfields with their cursors and order rules, the
// text services and the translation between character sets.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "chars/Utf8CharClass.h"
#include "marc/CursorState.h"
#include "marc/FieldList.h"

namespace quillmark {

class Utf8MarcRecordClass {
public:
    Utf8MarcRecordClass();
    ~Utf8MarcRecordClass();
    Utf8MarcRecordClass(const Utf8MarcRecordClass&) = delete;
    Utf8MarcRecordClass& operator=(const Utf8MarcRecordClass&) = delete;

    // ===== Record data model, construction, options and character tables.

    // ===== end of data model =====

    // ===== Field and subfield order rules, sort keys, order checks.

    // ===== end of order rules =====

    // ===== Field and subfield cursors and searches, field and subfield access,
    // ===== leader and fixed fields, subfield insertion, adding fields and subfields.

    // ===== end of cursors and access =====

    // ===== Field and subfield editing, loading and writing ISO 2709, new records,
    // ===== field insertion at the cursor, record content tests.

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

    // ===== end of text services =====

    // ===== Character sets of the record and their translation.

    // ===== end of character sets =====

private:
    // ----- state of the data model -----
    // The record's character object, made on first use and kept for its life.
    Utf8CharClass& CharObject();
    std::unique_ptr<Utf8CharClass> charObject_;

    FieldList fields_;    // field array and list, FieldCount, First/Last/Field008Index
    CursorState cursor_;  // FldPointer, SfdPointer, their flags and search arguments

    std::string marcRecordIn_;             // record text accepted by the last load
    std::string leader_;                   // the 24-character leader
    std::string directory_;                // directory entries of the loaded record
    std::string recordData_;               // data part of the loaded record
    std::string marcRecordFormat_ = "B";   // one-letter format code
    bool isAuthority_ = false;             // leader/06 of the loaded record is "z"
    std::string isMarcErrorText_;          // why the last validation rejected a record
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

    // ----- state of the cursors and access -----

    // ----- state of editing, loading and writing -----

    // ----- state of the text services -----

    // ----- state of the character sets -----
};

}  // namespace quillmark
