// The reader of the Voyager library system's database, read only: its settings
// file, the connection on first use, the caller's own SELECT statements, records
// rebuilt from their stored segments with their history, suppression and owning
// library, holdings, items and the base currency, the location lookup, operators,
// searches by standard number, call number, heading, subdivision and URL, and
// table dumps.  Errors carry the source "VuriRize"
// (those of its connection object "ZazoVoviZED").
//
// Every statement the reader builds takes outside values as bound parameters or
// validated literals: record IDs are digits, texts are quoted with apostrophes
// doubled, and the table-name prefix must be a plain owner name and ".".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "chars/Utf8CharClass.h"
#include "marc/Utf8MarcRecordClass.h"
#include "voyager/ItemObject.h"
#include "voyager/VoyagerUpdater.h"
#include "voyager/ZedeDivideDllClass6.h"

namespace quillmark {

// The reader's settings file, in the settings folder.
inline constexpr std::string_view kVoyagerReaderSettingsFile = "VURIRIZE.INI";

// Member order matters to anyone filling this aggregate with braces: DisplayName comes before Name
// here, while RetrieveOwningLibraryForBib and LookUpLibraryNames hand out the name before the
// display name. All four members are strings, so a swapped pair compiles without complaint.
struct LibraryCacheEntry {
    std::string ID, DisplayName, Name, NucCode;
};

// One call-number type: its one-character code (CALL_NO_TYPE) and name (CALL_NO_CODE).
struct CallNumberTypeEntry {
    // TypeCode is a string although it holds one character, so it can be compared with
    // CallNumberType() directly.
    std::string TypeCode, TypeName;
};

// Both directions of the location lookup draw on these fields, by ID or by code. The order is
// code, display name, name, ID, spine label, and the first three match texts 0 to 2 of
// LocationText. The Translate methods, however, return the name before the display text, so copy
// member by member and not by position.
struct LocationCacheEntry {
    std::string Code, DisplayName, Name, ID, SpineLabel;
    // Starts at zero for a new entry, so an entry built from its texts alone has no hits yet.
    std::int32_t HitCount = 0;
    bool SuppressedInOpac = false;
};

// One object holds one current record of each kind (authority, bibliographic, holdings, item) plus
// the result sets of its searches. Retrieval methods fill the member fields, and the plain getters
// hand out copies of them, so take what you need before the next retrieval of the same kind
// replaces it. A getter that is not const may have work to do before it can answer, such as a
// lookup. Nothing here is locked, so threads sharing an object must take turns.
class ReriRevazoDuvov7 {
public:
    // A settings file that cannot be read whole does not have to stop construction: the reason is
    // kept in pendingSettingsError_ so that it can be reported later.
    ReriRevazoDuvov7();
    ~ReriRevazoDuvov7();
    // The deleted copy operations also suppress the implicit moves, so an object stays where it
    // was built. The unique_ptr members could not be copied in any case. Hold the reader through a
    // pointer if it has to change hands.
    ReriRevazoDuvov7(const ReriRevazoDuvov7&) = delete;
    ReriRevazoDuvov7& operator=(const ReriRevazoDuvov7&) = delete;

    // ----- Record numbers and retrieval -----
    std::string AuthRecordNumber() const { return authRecordNumber_; }
    // Reading and writing share one name throughout the class: the form without an argument reads,
    // the form with one writes.
    void AuthRecordNumber(std::string_view value);
    std::string BibRecordNumber() const { return bibRecordNumber_; }
    void BibRecordNumber(std::string_view value);

    // ----- Result sets and the caller's SQL -----
    std::int16_t ColumnCount(std::int16_t iResultSet = -1);
    // Left out, iResultSet arrives as -1. That differs from 0, which in the search frame asks for
    // a new set, so the two values must not be treated alike.
    std::string ColumnHeaders(std::int16_t iResultSet = -1);
    std::string DSN() const { return dsn_; }
    void DSN(std::string_view value);

    std::string HoldRecordNumber() const { return holdRecordNumber_; }
    void HoldRecordNumber(std::string_view value);

    std::string PWD() const { return pwd_; }
    void PWD(std::string_view value);
    // Not const, unlike the plain field getters, so it cannot be called through a const reference
    // to the reader.
    std::int16_t ResultSet();
    void ResultSet(std::int16_t value);

    // A call without a number passes an empty view, which has the same length as an empty text
    // given on purpose. Code that computes the number should therefore check it for emptiness
    // before calling. The work of one attempt sits in RetrieveBibRecordOnce, so that it can be
    // repeated after a lost connection.
    void RetrieveBibRecord(std::string_view sBibRecordNumber = {});
    void RetrieveHoldRecord(std::string_view sHoldRecordNumber = {});
    void RetrieveAuthRecord(std::string_view sAuthRecordNumber = {});

    std::string SQLString() const;
    void SQLString(std::string_view value);
    std::string uID() const { return uid_; }
    void uID(std::string_view value);

    // The input is a view into the caller's memory and the results are written through references.
    // Do not pass the same string as both sLocNumber and an output: writing the result would
    // change the key while it may still be in use. The four text outputs share one type, so the
    // compiler will not notice a wrong order.
    void TranslateLocationID(std::string_view sLocNumber, std::string& sLocCode, std::string& sLocationName,
                             std::string& sLocationDisplay, std::string& sLocSpine, bool& bSuppressedInOpac);

    std::string AuthRecord() const { return authRecord_; }
    std::string BibRecord() const { return bibRecord_; }
    std::string HoldRecord() const { return holdRecord_; }
    // Why the record last read may be processed but must never be written back
    // to Voyager (its segments give more octets than its leader says, or a
    // bibliographic record has no master row); empty when nothing is odd.
    std::string AuthRecordOddity() const { return authRecordOddity_; }
    // Holdings records have no matching getter, so a caller that means to write a holdings record
    // back gets no such warning from this class.
    std::string BibRecordOddity() const { return bibRecordOddity_; }

    void ReadSettings();
    void WriteSettings();
    // This form returns no set number; the caller learns it through ResultSet(). An empty default
    // lets the statement be given beforehand through SQLString.
    void ExecuteSQL(std::string_view sSqlString = {});
    // iResultSet is a non-const reference, so it needs a std::int16_t variable. With "std::int16_t
    // set = 0;" the call ExecuteSQL(sql, set) compiles, while ExecuteSQL(sql, 0) or a variable of
    // type int does not. The same holds for the other methods that take a result set this way.
    void ExecuteSQL(std::string_view sSqlString, std::int16_t& iResultSet);

    bool SettingsAreAutomatic() const { return settingsAreAutomatic_; }
    void SettingsAreAutomatic(bool value) { settingsAreAutomatic_ = value; }

    // The mirror of TranslateLocationID: the key is the code, and the first output is the location
    // number. The remaining outputs keep the same order in both methods.
    void TranslateLocationCode(std::string_view sLocationCode, std::string& sLocationNumber, std::string& sLocationName,
                               std::string& sLocationDisplay, std::string& sLocationSpine, bool& bSuppressedInOpac);

    // Like the other searches, this one delivers no rows itself but a set number. Pass that number
    // to GetNextRow until it returns false, and read the columns of each row with CurrentRow.
    void SearchHoldNumbersForBib(std::string_view sBibliographicRecordNumber, std::int16_t& iResultSet);
    void SearchItemNumbersForHold(std::string_view sHoldingsRecordNumber, std::int16_t& iResultSet);

    std::string TableNamePrefix() const { return tableNamePrefix_; }
    // SQL allows no bound parameter in place of a table name, so the prefix becomes part of the
    // statement text itself. That is why its form is restricted. The names in tableNames_ are
    // built from the prefix and have to be rebuilt when it changes, or statements would go on
    // naming the former owner's tables.
    void TableNamePrefix(std::string_view value);

    bool BibRecordIsSuppressed() const { return bibRecordIsSuppressed_; }
    std::string BibOwningLibraryDisplayName();
    std::string BibOwningLibraryName();
    std::string BibOwningLibraryNucCode();
    std::string BibOwningLibraryNumber();
    // Returns its results through the arguments, so a caller can ask about a bibliographic record
    // other than the one last retrieved. Note the order: ID, name, display name, NUC code.
    void RetrieveOwningLibraryForBib(std::string_view sBibliographicRecordNumber, std::string& sOwningLibraryID,
                                     std::string& sOwningLibraryName, std::string& sOwningLibraryDisplayName,
                                     std::string& sOwningLibraryNucCode);
    std::string HoldBibRecordNumber() const { return holdBibRecordNumber_; }
    bool HoldRecordIsSuppressed() const { return holdRecordIsSuppressed_; }

    std::string BibCreateDate() const { return bibCreateDate_; }
    std::string BibUpdateDate() const { return bibUpdateDate_; }
    std::string HoldUpdateDate() const { return holdUpdateDate_; }
    std::string HoldCreateDate() const { return holdCreateDate_; }

    bool GetNextRow(std::int16_t iResultSet = -1);
    // The first argument has two meanings, a result set or a column, and only the second argument,
    // -1 when left out, can tell them apart. Give both numbers whenever more than one result set
    // is in use.
    std::string CurrentRow(std::int16_t iResultSetOrColumn = -1, std::int16_t iColumnNumber = -1);

    std::string HoldLocationID();
    std::string HoldCallNoNormalized() const { return holdCallNoNormalized_; }
    std::string HoldCallNoDisplay() const { return holdCallNoDisplay_; }
    std::string HoldCallNoType() const { return holdCallNoType_; }

    bool ItemBarcodeIsNumeric() const { return itemBarcodeIsNumeric_; }
    void ItemBarcodeIsNumeric(bool value) { itemBarcodeIsNumeric_ = value; }

    // No field in this class keeps the value and there is no getter, so a caller that needs to
    // know it later must remember it.
    void IsRetrieval(bool value);

    std::string AuthCreateDate() const { return authCreateDate_; }
    std::string AuthUpdateDate() const { return authUpdateDate_; }

    bool TraceOn();
    void TraceOn(bool value);
    std::string TraceFileName();
    void TraceFileName(std::string_view value);
    bool ItemSequenceNewItemsAtTop() const { return itemSequenceNewItemsAtTop_; }
    void ItemSequenceNewItemsAtTop(bool value) { itemSequenceNewItemsAtTop_ = value; }

    // Dates as OLE Automation date values (days from 30 December 1899); 0 when absent.
    double AuthCreateDateVB() const;
    double AuthUpdateDateVB() const;
    double BibCreateDateVB() const;
    double BibUpdateDateVB() const;
    double HoldCreateDateVB() const;
    double HoldUpdateDateVB() const;

    void Disconnect();
    // Not const because the version is read on demand; until then dodaMajorVersion_ holds its
    // initial 2000.
    std::int16_t DodaMajorVersion();

    void BindParameter(std::int16_t iSequence, std::int16_t iInOut, std::int16_t iValueType,
                       const ParameterValue& vValue);
    // The result holds either a text or a 32-bit integer. Test it with std::holds_alternative or
    // use std::visit, because std::get with the wrong type throws std::bad_variant_access.
    std::variant<std::string, std::int32_t> FetchParameter(std::int16_t iSequence, std::int16_t ixSet);

    std::string Version() const;
    std::string DodaVersion();

    bool HoldRecordIsMultiplyLinked() const { return holdRecordIsMultiplyLinked_; }
    // HoldBibRecordNumber has room for one number only. When HoldRecordIsMultiplyLinked is true,
    // this search is the way to find the bibliographic records the holding is linked to.
    void SearchBibNumbersForHold(std::string_view sHoldingRecordNumber, std::int16_t& iResultSet);

    std::string AuthCreateOperatorID() const { return authCreateOperatorID_; }
    std::string AuthUpdateOperatorID() const { return authUpdateOperatorID_; }
    std::string BibCreateOperatorID() const { return bibCreateOperatorID_; }
    std::string BibUpdateOperatorID() const { return bibUpdateOperatorID_; }
    std::string HoldCreateOperatorID() const { return holdCreateOperatorID_; }
    std::string HoldUpdateOperatorID() const { return holdUpdateOperatorID_; }
    // The three "last modified" values rest on two stored texts, the update date and the creation
    // date, which LastModified brings together.
    double AuthDateLastModifiedVB() const;
    double BibDateLastModifiedVB() const;
    double HoldDateLastModifiedVB() const;

    // The holdings location texts, looked up when still empty.
    std::string HoldLocationDisplay();
    std::string HoldLocationName();
    std::string HoldLocationSpine();
    std::string HoldLocationCode();

    // No field of this class stores the two handles, so reading one is not a plain member access
    // and the getters are not const.
    OdbcHandle DatabaseHandle();
    void DatabaseHandle(OdbcHandle value);
    OdbcHandle EnvironmentHandle();
    void EnvironmentHandle(OdbcHandle value);
    // A fixed answer, given without a connection and whatever TestDatabaseForUnicode finds.
    std::string DodaCharacterSet() const { return "U"; }

    std::string ColumnHeader(std::int16_t iResultSet, std::int16_t iColumn);

    bool GetNextRowScroll(std::int16_t iResultSet, std::int32_t lFetchDirection, std::int16_t iRowsToScroll);
    std::int32_t RowsPerFetch();
    void RowsPerFetch(std::int32_t value);

    std::int32_t RetrievalRequestsSubmitted();
    std::int32_t SqlStatementsSubmitted();
    void ResetCounters();

    // ----- Items -----
    std::string ItemRecordNumber() const { return itemRecordNumber_; }
    void ItemRecordNumber(std::string_view value);
    std::string ItemBarcode() const { return itemBarcode_; }
    void ItemBarcode(std::string_view value);
    void RetrieveItemRecord(std::string_view sItemRecordNumber = {});
    void RetrieveItemRecordByBarcode(std::string_view sItemBarcode = {});
    // For an item, only the permanent and temporary location IDs are stored. Code, name, display
    // name and spine label have no item fields of their own, so these getters have to look them up
    // from the ID, which is why they are not const while the two location number getters are.
    std::string ItemTempLocationCode();
    std::string ItemCopyNumber() const { return itemCopyNumber_; }
    std::string ItemSpineLabel() const { return itemSpineLabel_; }
    std::string ItemEnum() const { return itemEnum_; }
    std::string ItemChron() const { return itemChron_; }
    std::string ItemYear() const { return itemYear_; }
    std::string ItemCaption() const { return itemCaption_; }
    std::string ItemPermLocationDisplay();
    std::string ItemPermLocationName();
    std::string ItemPermLocationNumber() const { return itemPermLocationNumber_; }
    std::string ItemPermLocationSpine();
    std::string ItemTempLocationDisplay();
    std::string ItemTempLocationName();
    std::string ItemTempLocationNumber() const { return itemTempLocationNumber_; }
    std::string ItemTempLocationSpine();
    std::string ItemHoldRecordNumber() const { return itemHoldRecordNumber_; }
    std::string RetrieveHoldNumberForItem(std::string_view sItemRecordNumber);
    std::string ItemPermLocationCode();
    void SearchItemBarcode(std::string_view sItemBarcode = {});
    void SearchItemBarcode(std::string_view sItemBarcode, std::int16_t& iResultSet);
    std::string ItemStatus() const { return itemStatus_; }
    std::string ItemCreateDate() const { return itemCreateDate_; }
    std::string ItemUpdateDate() const { return itemUpdateDate_; }
    std::string ItemTypeID() const { return itemTypeID_; }
    std::string ItemTempTypeID() const { return itemTempTypeID_; }
    std::string ItemPieces() const { return itemPieces_; }
    std::string ItemPrice() const { return itemPrice_; }
    std::string ItemMediaType() const { return itemMediaType_; }
    // Sets the members of the caller's item object from the item's fields.
    void CopyItemObject(ItemObject* oItem);
    double ItemCreateDateVB() const;
    double ItemUpdateDateVB() const;
    double ItemDateLastModifiedVB() const;
    std::string ItemFreeText() const { return itemFreeText_; }
    bool ItemBarcodeActive() const { return itemBarcodeActive_; }
    // The five currency getters share one read of the database: baseCurrencyRead_ records that
    // RetrieveBaseCurrency has run, and later calls can answer from the fields.
    std::string BaseCurrencyCountry();
    std::string BaseCurrencyCode();
    std::string BaseCurrencyName();
    std::int32_t BaseCurrencyDecimals();
    std::string BaseCurrencyDecimalDelimiter();
    std::string ItemBibRecordNumber() const { return itemBibRecordNumber_; }
    std::string RetrieveBibNumberForItem(std::string_view sItemRecordNumber);
    std::string ItemCreateOperatorID() const { return itemCreateOperatorID_; }
    std::string ItemUpdateOperatorID() const { return itemUpdateOperatorID_; }
    void SearchBarcodesForItem(std::string_view sItemID = {});
    void SearchBarcodesForItem(std::string_view sItemID, std::int16_t& iResultSet);
    std::string ItemNote() const { return itemNote_; }
    // An empty field reads as "N", so the caller never sees an empty text. The field itself stays
    // empty: after ItemMagneticMedia("") the getter returns "N", yet itemMagneticMedia_ is still
    // "". Code inside the class that reads the member directly must allow for that.
    std::string ItemMagneticMedia() const { return itemMagneticMedia_.empty() ? "N" : itemMagneticMedia_; }
    void ItemMagneticMedia(std::string_view value) { itemMagneticMedia_ = value; }
    // Follows the same rule as ItemMagneticMedia: empty is turned into "N" on reading, not on
    // storing.
    std::string ItemSensitize() const { return itemSensitize_.empty() ? "N" : itemSensitize_; }
    void ItemSensitize(std::string_view value) { itemSensitize_ = value; }
    std::string ItemTypeName();

    // ----- Call numbers -----
    std::string CallNumber() const { return callNumber_; }
    // Stores the text and nothing else. CallNumberNormalized() keeps the form belonging to an
    // earlier call number until other code replaces it.
    void CallNumber(std::string_view value) { callNumber_ = value; }
    std::string CallNumberType() const { return callNumberType_; }
    void CallNumberType(std::string_view value);
    std::string CallNumberNormalized() const { return callNumberNormalized_; }
    bool CallNumberIsTruncated() const { return callNumberIsTruncated_; }
    void CallNumberIsTruncated(bool value) { callNumberIsTruncated_ = value; }
    bool TrimSpacesFromNormalizedCallNumber() const { return trimSpacesFromNormalizedCallNumber_; }
    void TrimSpacesFromNormalizedCallNumber(bool value) { trimSpacesFromNormalizedCallNumber_ = value; }
    bool SearchCallNumberNative() const { return searchCallNumberNative_; }
    void SearchCallNumberNative(bool value) { searchCallNumberNative_ = value; }
    // This form has no switches, so truncation, native search and space trimming can come only
    // from the fields set beforehand, all three of which start as false.
    void SearchCallNumber(std::string_view sCallNumbertype = {}, std::string_view sCallNumber = {});
    // The defaults here differ from those of the fields: truncation and trimming are true when
    // left out, while callNumberIsTruncated_ and trimSpacesFromNormalizedCallNumber_ start as
    // false. On a fresh object, adding a result set argument to a short call can therefore change
    // what is found. The four switches are all bool, so a wrong order goes unnoticed by the
    // compiler.
    void SearchCallNumber(std::string_view sCallNumbertype, std::string_view sCallNumber, std::int16_t& iResultSet,
                          bool bCallNumberIsTruncated = true, bool bSearchCallNumberNative = false,
                          bool bTrimSpacesFromNormalizedCallNumber = true,
                          bool bSearchBibIndexInsteadOfMfhdMaster = false);
    // The call-number types known (from the database's table, or the six built in).
    const std::vector<CallNumberTypeEntry>& CallNumberTypes() const { return callNumberTypes_; }

    // ----- Standard numbers -----
    void SearchStandardNumber(std::string_view sRecordType, std::string_view sStandardNumberTag,
                              std::string_view sStandardNumberSubfieldCode, std::string_view sStandardNumber,
                              std::int16_t& iResultSet, bool bStandardNumberIsTruncated,
                              bool bDoNotNormalizeStandardNumber = false);
    // Same arguments as SearchStandardNumber without the record type, which the method's name
    // already settles. Truncation has no default in this group and must be stated in every call.
    void SearchAuthStandardNumber(std::string_view sStandardNumberTag, std::string_view sStandardNumberSubfieldCode,
                                  std::string_view sStandardNumber, std::int16_t& iResultSet,
                                  bool bStandardNumberIsTruncated, bool bDoNotNormalizeStandardNumber = false);
    void SearchBibStandardNumber(std::string_view sStandardNumberTag, std::string_view sStandardNumberSubfieldCode,
                                 std::string_view sStandardNumber, std::int16_t& iResultSet,
                                 bool bStandardNumberIsTruncated, bool bDoNotNormalizeStandardNumber = false);
    std::string StandardNumber() const { return standardNumber_; }
    // Only stores the number; StandardNumberNormalized() is not brought up to date by this call.
    void StandardNumber(std::string_view value) { standardNumber_ = value; }
    std::string StandardNumberTag() const { return standardNumberTag_; }
    void StandardNumberTag(std::string_view value);
    std::string StandardNumberSubfieldCode() const { return standardNumberSubfieldCode_; }
    void StandardNumberSubfieldCode(std::string_view value);
    bool StandardNumberIsTruncated() const { return standardNumberIsTruncated_; }
    void StandardNumberIsTruncated(bool value) { standardNumberIsTruncated_ = value; }
    bool DoNotNormalizeStandardNumber() const { return doNotNormalizeStandardNumber_; }
    void DoNotNormalizeStandardNumber(bool value) { doNotNormalizeStandardNumber_ = value; }
    std::string StandardNumberNormalized() const { return standardNumberNormalized_; }

    // ----- Operators -----
    bool OperatorAuthAdd() const { return operatorAuthAdd_; }
    bool OperatorAuthUpdate() const { return operatorAuthUpdate_; }
    bool OperatorAuthDelete() const { return operatorAuthDelete_; }
    bool OperatorBibAdd() const { return operatorBibAdd_; }
    bool OperatorBibUpdate() const { return operatorBibUpdate_; }
    bool OperatorBibDelete() const { return operatorBibDelete_; }
    bool OperatorHoldAdd() const { return operatorHoldAdd_; }
    bool OperatorHoldUpdate() const { return operatorHoldUpdate_; }
    bool OperatorHoldDelete() const { return operatorHoldDelete_; }
    bool OperatorItemAdd() const { return operatorItemAdd_; }
    bool OperatorItemUpdate() const { return operatorItemUpdate_; }
    bool OperatorItemDelete() const { return operatorItemDelete_; }
    std::string OperatorId() const { return operatorId_; }
    // Changes the ID alone. The twelve permission flags still describe the operator they were read
    // for, so after OperatorId("B") a getter such as OperatorBibUpdate() can still answer for
    // operator A. Call RetrieveOperatorPermissions before relying on them.
    void OperatorId(std::string_view value) { operatorId_ = value; }
    void RetrieveOperatorPermissions(std::string_view sOperatorID);
    std::string RetrieveOperatorCatLocations(std::string_view sOperatorID);
    std::string RetrieveOperatorCatHappeningLocations(std::string_view sOperatorID);

    // ----- Headings, subdivisions, URLs -----
    std::string BibHeadingNormalized() const { return bibHeadingNormalized_; }
    std::string BibHeading() const { return bibHeading_; }
    void BibHeading(std::string_view value);
    bool BibHeadingIsTruncated() const { return bibHeadingIsTruncated_; }
    void BibHeadingIsTruncated(bool value) { bibHeadingIsTruncated_ = value; }
    std::string IndexCodeList() const { return indexCodeList_; }
    void SearchBibHeading(std::string_view sBibliographicTagOrCategory, std::string_view sBibliographicIndicators,
                          std::string_view sBibliographicHeading, std::int16_t& iResultSet,
                          bool bBibHeadingIsTruncated = true);
    // The code lists come after two bool parameters, and a string literal converts silently to
    // bool. SearchHeading(text, set, "S") compiles, takes "S" as bHeadingIsTruncated = true and
    // leaves sIndexTypeCodes at "*". Spell out both switches before giving a code list:
    // SearchHeading(text, set, true, true, "S").
    void SearchHeading(std::string_view sHeading, std::int16_t& iResultSet, bool bHeadingIsTruncated = true,
                       bool bIncludeBibsToo = true, std::string_view sIndexTypeCodes = "*",
                       std::string_view sHeadingTypeCodes = "*");
    // Takes the ID of a heading, not its text, so it serves as the step after a search that
    // delivered such IDs. SearchHeadingIDBib does the same for bibliographic records.
    void SearchHeadingIDAuth(std::string_view sHeadingID, std::int16_t& iResultSet);
    void SearchHeadingIDBib(std::string_view sHeadingID, std::int16_t& iResultSet);
    // The subject system code comes first and the subdivision second. Both are string views, so
    // exchanging them compiles.
    void SearchSubdiv(std::string_view sSubjectSystemCode, std::string_view sSubdivision, std::int16_t& iResultSet,
                      bool bHeadingIsTruncated = true, bool bIncludeBibsToo = true,
                      std::string_view sSubdivisionTypeCodes = "*");
    void SearchSubdivIDAuth(std::string_view sSubdivisionID, std::int16_t& iResultSet);
    void SearchSubdivIDBib(std::string_view sSubdivisionID, std::int16_t& iResultSet);
    void SearchSubdivIDHeading(std::string_view sSubdivisionID, std::int16_t& iResultSet, bool bIncludeBibsToo = true);
    void SearchUrl(std::string_view sURL, std::int16_t& iResultSet, bool bIsTruncated = true);
    // The block size is the last parameter, so changing it means writing out every default before
    // it: SearchHeadingBlock(text, set, true, true, "*", "*", 50). As a 16-bit value it cannot
    // exceed 32767.
    void SearchHeadingBlock(std::string_view sHeading, std::int16_t& iResultSet, bool bHeadingIsTruncated = true,
                            bool bIncludeBibsToo = true, std::string_view sIndexTypeCodes = "*",
                            std::string_view sHeadingTypeCodes = "*", std::int16_t iRowsPerBlock = 25);

    // ----- Dumps -----
    void DumpTable(std::string_view sTableName, std::string_view sOutputFileName, std::int32_t lDumpTableLimit = 0);
    void DumpDatabaseStructure(std::string_view sOutputFile, bool bIncludeViews = false);

    // ----- Inspection (tests, the options dialog) -----
    bool DebuggingOn() const { return debuggingOn_; }
    std::string DebuggingFile() const { return debuggingFile_; }
    // The prefixed name of one of the twenty tables whose names are built once per prefix.
    std::string PrefixedTableName(std::string_view table) const;
    // A reference to the live cache, not a copy. A later lookup can add an entry and make the
    // vector move its storage, which invalidates references and iterators into it. Copy the vector
    // if it must outlast the next call.
    const std::vector<LocationCacheEntry>& LocationCache() const { return locationCache_; }
    // The reader keeps ownership, so the caller must not delete the pointer or use it after the
    // reader is gone. It is null whenever no connection object is held.
    ZedeDivideDllClass6* ConnectionObject() { return zedeDivideDll_.get(); }

    // Converts a date text as the drivers deliver it ("yyyy-mm-dd[ hh:mm:ss[.fff]]",
    // also "yyyy/mm/dd" and "mm/dd/yyyy") into a date value; raises vbObjectError + 1057.
    static double TextToDate(std::string_view text);

private:
    // Settings, debugging and connection.
    void ReadSettingsFromIni();
    void WriteSettingsToIni();
    // Must start from an empty list when it runs again. Entries left from an earlier prefix would
    // share their bare names with the new ones, and a lookup could return the old name.
    void BuildTableNames();
    void CheckConnection();
    void TestConnectionData();
    void MyCheckVoyagerConnection();
    void MyGetDodaVersion();
    void TestDatabaseForUnicode();
    // Produces the whole literal with its enclosing apostrophes: O'Brien becomes 'O''Brien'. Do
    // not add quotes around the result, and do not use it for a value that is bound to a "?"
    // marker, where the doubled apostrophe would count as data.
    std::string SqlStringLiteral(std::string_view text);
    void Debug(const std::string& line);
    std::string StampNow() const;
    std::string ReadPasswordSetting();

    // Record side.
    // Runs a retrieval; when the driver reports the connection lost, connects
    // afresh and runs it once more.  A database that cannot be reached raises
    // an error whose message begins "Voyager is not available".
    void RetrieveWithOneReconnect(const std::function<void()>& retrieve);
    // The three "Once" methods make a single attempt and may be run a second time for the same
    // request, so each must begin from a clean state. If the connection drops after two of three
    // segments and the first two are kept, the second run would yield five.
    void RetrieveAuthRecordOnce(std::string_view sAuthRecordNumber);
    void RetrieveBibRecordOnce(std::string_view sBibRecordNumber);
    void RetrieveHoldRecordOnce(std::string_view sHoldRecordNumber);
    // The stored pieces have to be joined in their sequence, since a MARC directory finds its
    // fields by octet position and one misplaced piece shifts everything after it. A caller passes
    // oddity to learn of a length conflict, for example a leader giving 1200 octets and segments
    // giving 1210. With the default null pointer there is nowhere to put that text, so it must be
    // checked before use.
    void RetrieveRecordSegments(const std::string& dataTable, const std::string& recordId, std::string& out,
                                std::string* oddity = nullptr);
    // Takes no argument and returns nothing: both the record it works for and what it finds pass
    // through the authority members, so those must be set up before the call.
    void RetrieveAuthHistory();
    void RetrieveHoldingsDetails(const std::string& holdId);
    // The text comes in by non-const reference, so the check is free to change it. Pass a copy if
    // the original spelling is still needed.
    static bool IsAllDigits(std::string& text);
    // Clearing before a read keeps values of different records apart: without it, a column missing
    // for the new record would leave the former record's date or operator in place. A new
    // authority field has to be added here too.
    void ClearAuthFields();
    void ClearBibFields();
    void ClearHoldFields();
    void LookUpLibraryNames(const std::string& libraryId, std::string& name, std::string& displayName,
                            std::string& nucCode);
    void RunLinkSearch(const std::string& sql, std::int16_t& iResultSet, bool selectSetFirst);
    // Zero is also the true value of midnight on 30 December 1899, so the result cannot tell that
    // moment from an absent date. For comparison, noon on 1 January 1900 is 2.5.
    static double DateValueOrZero(const std::string& text);
    // Takes both texts because either may be absent. It is static, so the same rule can serve
    // authority, bibliographic, holdings and item records.
    static double LastModified(const std::string& update, const std::string& create);

    // Items, base currency, call numbers.
    void ClearItemFields();
    void ClearItemKeys();
    void RetrieveItemDetails();
    void RetrieveBaseCurrency();
    // Text 0 code, 1 display name, 2 name, 3 spine label of a location ID.
    std::string LocationText(const std::string& locationId, int which);
    // Fills the holdings location texts as a group, so the getters for code, name, display and
    // spine need not each make a lookup of their own.
    void FillHoldLocation();
    void SearchItemBarcodeRows(std::string_view sItemBarcode, std::int16_t& iResultSet);
    void SearchBarcodesForItemRows(std::string_view sItemID, std::int16_t& iResultSet);
    void LoadCallNumberTypes();

    // Standard numbers, operators, headings.
    std::string StandardNumberIndexCodes(char recordType, const std::string& tag, const std::string& subfieldCode);
    void SearchStandardNumberIndex(const std::string& number, const std::string& indexCodes,
                                   const std::string& indexTable);
    void StartOperatorRetrieval(std::string_view sOperatorID);
    // One body for both kinds of operator location list; catalogingOnly selects between them, and
    // the result comes back as a single text.
    std::string OperatorLocations(std::string_view sOperatorID, bool catalogingOnly);
    // Has no return value, so the codes it finds have to reach the search through a member;
    // indexCodeList_ is the one callers can read with IndexCodeList().
    void HeadingKindIndexCodes(std::string_view kind);
    std::string NormalizedHeading(std::string_view format, std::string_view tag, std::string_view indicators,
                                  std::string_view text);
    // Returns the statement and fills values for its "?" markers. Markers are matched by position,
    // so the two must grow together: for "a LIKE ? AND b = ?" the first value belongs to a and the
    // second to b. A condition inserted in the middle needs its value inserted at the same place,
    // or the later values move to the wrong markers.
    std::string HeadingSearchSql(std::string_view sHeading, bool bHeadingIsTruncated, bool bIncludeBibsToo,
                                 std::string_view sIndexTypeCodes, std::string_view sHeadingTypeCodes,
                                 std::vector<std::string>& values);
    // The search frame: the statement in the current set (a new one for set 0),
    // its search type set, its "?" markers given the values.
    void RunSearch(const std::string& sql, std::int16_t searchType, const std::vector<std::string>& values);
    // asked is passed by value beside the reference iResultSet, so the number the caller first
    // gave is still known after iResultSet has been overwritten.
    void FinishSearch(std::int16_t asked, std::int16_t& iResultSet, bool writeBackAlways);

    // One row of an internal query on the retrieval statement (columns 1..n; "" for NULL or no row).
    std::vector<std::string> RetrieveOneRow(const std::string& sql, std::int16_t columns,
                                            const std::vector<std::string>& values = {});
    // Every row of an internal query, until column 1 is empty.
    std::vector<std::vector<std::string>> RetrieveAllRows(const std::string& sql, std::int16_t columns,
                                                          const std::vector<std::string>& values = {});
    void StoreLocation(const LocationCacheEntry& entry);

    // The noreturn mark lets a function that must return a value end with this call, and it
    // obliges the body to throw on every path, since coming back would be undefined behaviour. It
    // needs an object, so static members such as TextToDate cannot use it without one. An error
    // given as vbObjectError + 1057 has the number -2147220447.
    [[noreturn]] void Raise(int number, const std::string& message) const;

    // Members are destroyed in reverse order of declaration, so the connection object goes last,
    // after the record and character helpers and every field below. Keep it first if a later
    // member comes to depend on it.
    std::unique_ptr<ZedeDivideDllClass6> zedeDivideDll_;
    std::unique_ptr<Utf8MarcRecordClass> myMarcRecord1_;
    std::unique_ptr<Utf8CharClass> characterObject_;

    bool debuggingOn_ = false;
    std::string debuggingFile_;
    bool settingsCallIsExplicit_ = false;
    bool settingsAreAutomatic_ = true;
    bool bibRecordIsSuppressed_ = false;
    std::string authRecordOddity_;
    std::string bibRecordOddity_;
    bool holdRecordIsSuppressed_ = false;
    bool itemBarcodeIsNumeric_ = true;
    bool holdRecordIsMultiplyLinked_ = false;
    // These flags mark steps of connecting that need doing only once. What they record holds for
    // one connection, so code that moves the reader to another database has to consider each of
    // them.
    bool connectionObjectCreated_ = false;
    bool databaseTested_ = false;
    bool connectionDataTested_ = false;
    bool versionRead_ = false;
    bool itemSequenceNewItemsAtTop_ = false;
    bool testingDatabase_ = false;

    // The initial value is the word "NONE", not an empty text, so a test with empty() does not
    // show whether a setting was ever given.
    std::string dsn_ = "NONE", uid_ = "NONE", pwd_ = "NONE";
    std::string sqlString_;
    std::string tableNamePrefix_;
    std::string authRecordNumber_, holdRecordNumber_, bibRecordNumber_;
    std::string authRecord_, bibRecord_, holdRecord_;
    std::string authCreateDate_, authUpdateDate_, authCreateOperatorID_, authUpdateOperatorID_;
    std::string bibCreateDate_, bibUpdateDate_, bibCreateOperatorID_, bibUpdateOperatorID_;
    std::string holdCreateDate_, holdUpdateDate_, holdCreateOperatorID_, holdUpdateOperatorID_;
    std::string bibOwningLibraryNumber_, bibOwningLibraryName_, bibOwningLibraryDisplayName_, bibOwningLibraryNucCode_;
    std::string holdBibRecordNumber_;
    std::string holdLocationID_, holdCallNoNormalized_, holdCallNoDisplay_, holdCallNoType_;
    std::string holdLocationCode_, holdLocationName_, holdLocationDisplay_, holdLocationSpine_;
    std::string dodaVersion_;
    std::string pendingSettingsError_;  // why the settings file was not read whole at construction
    std::string standardNumber_, standardNumberTag_, standardNumberSubfieldCode_, standardNumberNormalized_;
    std::string standardNumberIndexCodes_;
    bool standardNumberIsTruncated_ = false, doNotNormalizeStandardNumber_ = false;
    std::string operatorId_;
    // All permissions start as false, so an operator whose rights have not been read appears to
    // have none.
    bool operatorAuthAdd_ = false, operatorAuthUpdate_ = false, operatorAuthDelete_ = false;
    bool operatorBibAdd_ = false, operatorBibUpdate_ = false, operatorBibDelete_ = false;
    bool operatorHoldAdd_ = false, operatorHoldUpdate_ = false, operatorHoldDelete_ = false;
    bool operatorItemAdd_ = false, operatorItemUpdate_ = false, operatorItemDelete_ = false;
    std::string bibHeading_, bibHeadingNormalized_, indexCodeList_;
    // Starts as true, unlike the truncation flags for call numbers and standard numbers, which
    // start as false.
    bool bibHeadingIsTruncated_ = true;
    std::string itemRecordNumber_, itemBarcode_;
    std::string itemPermLocationNumber_, itemTempLocationNumber_, itemCopyNumber_, itemSpineLabel_;
    std::string itemTypeID_, itemTempTypeID_, itemPieces_, itemPrice_, itemMediaType_;
    std::string itemCreateDate_, itemUpdateDate_, itemCreateOperatorID_, itemUpdateOperatorID_;
    std::string itemMagneticMedia_, itemSensitize_;
    std::string itemHoldRecordNumber_, itemEnum_, itemChron_, itemYear_, itemCaption_, itemFreeText_;
    std::string itemStatus_, itemBibRecordNumber_, itemNote_;
    bool itemBarcodeActive_ = false;
    // Look keys up with find: operator[] would add an empty entry for an unknown key, and later
    // code would take that key for a known one.
    std::unordered_map<std::string, std::string> itemStatusDescriptions_, itemTypeCodes_;
    std::string baseCurrencyCountry_, baseCurrencyCode_, baseCurrencyName_, baseCurrencyDecimalDelimiter_;
    std::int32_t baseCurrencyDecimals_ = 0;
    bool baseCurrencyRead_ = false;
    std::string callNumber_, callNumberType_, callNumberNormalized_;
    bool callNumberIsTruncated_ = false, trimSpacesFromNormalizedCallNumber_ = false, searchCallNumberNative_ = false;
    bool callNumberTypesLoaded_ = false;
    std::vector<CallNumberTypeEntry> callNumberTypes_;
    // 0 means that no set is current, and RunSearch then opens a new one.
    std::int16_t currentResultSet_ = 0;
    std::int16_t dodaMajorVersion_ = 2000;

    // Pairs the bare name with the prefixed one: with the prefix "OWNER." the entry for ITEM would
    // be ("ITEM", "OWNER.ITEM"). Lookups go by the first half, so each bare name should occur
    // once.
    std::vector<std::pair<std::string, std::string>> tableNames_;  // bare name, prefixed name
    std::vector<LibraryCacheEntry> libraryCache_;
    // A vector has no key of its own, so finding an entry by ID or by code means walking through
    // it; one list serves both directions of the lookup.
    std::vector<LocationCacheEntry> locationCache_;
};

}  // namespace quillmark
