// The Voyager reader's items: one item by ID or barcode with its locations,
// statuses, notes and links, the base currency its price is shown in, the two
// item searches, and the copy into a caller's item object.
#include <algorithm>
#include <cmath>

#include "platform/Error.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"
#include "voyager/ItemPrice.h"
#include "voyager/ReaderRetrievalFrame.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/SqlText.h"

namespace quillmark {

namespace {

const int kInvalid = static_cast<int>(ErrorCode::InvalidPropertyValue);

// Runs one statement of the item details; a statement that fails is passed over
// and its values read as empty.
template <typename F>
void Skipping(F&& f) {
    // Only Error is caught; other exceptions go on. Nothing is undone either, so the callers clear
    // their fields first, and a failed statement then leaves them empty.
    try {
        f();
    } catch (const Error&) {
    }
}

}  // namespace

// ----- Item keys and fields -----

void ReriRevazoDuvov7::ClearItemFields() {
    itemCreateDate_.clear();
    itemUpdateDate_.clear();
    itemCreateOperatorID_.clear();
    itemUpdateOperatorID_.clear();
    itemPermLocationNumber_.clear();
    itemTempLocationNumber_.clear();
    itemCopyNumber_.clear();
    itemSpineLabel_.clear();
    itemEnum_.clear();
    itemChron_.clear();
    itemYear_.clear();
    itemCaption_.clear();
    itemHoldRecordNumber_.clear();
    itemStatus_.clear();
    itemBibRecordNumber_.clear();
    itemNote_.clear();
}

// The record number and the barcode are cleared together with the details, so that a new key does
// not stand beside data of the item before.
void ReriRevazoDuvov7::ClearItemKeys() {
    itemRecordNumber_.clear();
    itemBarcode_.clear();
    ClearItemFields();
}

void ReriRevazoDuvov7::ItemRecordNumber(std::string_view value) {
    // The copy has to be made before ClearItemKeys, since the view may point into
    // itemRecordNumber_ itself. Allowing digits only lets the later statements join the number to
    // their text without quotes.
    std::string v(value);
    if (v.empty() || !IsAllDigits(v)) Raise(kInvalid, "Invalid value for ItemRecordNumber property");
    ClearItemKeys();
    itemRecordNumber_ = v;
}

// The barcode must be digits only when itemBarcodeIsNumeric_ is set; otherwise any text that is
// not empty will do. A refused value leaves the present item untouched, as the keys are cleared
// after the checks.
void ReriRevazoDuvov7::ItemBarcode(std::string_view value) {
    if (value.empty()) Raise(kInvalid, "Invalid value for ItemBarcode property");
    std::string v(value);
    if (itemBarcodeIsNumeric_ && !IsAllDigits(v)) Raise(kInvalid, "Invalid value for ItemBarcode property");
    ClearItemKeys();
    itemBarcode_ = v;
}

// ----- Retrievals -----

void ReriRevazoDuvov7::RetrieveItemRecord(std::string_view sItemRecordNumber) {
    CheckConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    ClearItemFields();
    if (!sItemRecordNumber.empty()) ItemRecordNumber(sItemRecordNumber);
    if (itemRecordNumber_.empty()) Raise(vbObjectError + 1001, "No ItemRecordNumber supplied");
    CheckConnection();
    MyCheckVoyagerConnection();
    const std::string table = PrefixedTableName("ITEM_BARCODE");
    // The first query takes only a barcode of status 1, the active one. If there is none, the
    // second takes a barcode of any status and itemBarcodeActive_ becomes false, which it also is
    // for an item without a barcode.
    itemBarcode_ = vb::Trim(RetrieveOneRow("SELECT ITEM_BARCODE FROM " + table + " WHERE ITEM_ID = " +
                                               itemRecordNumber_ + " AND BARCODE_STATUS = 1",
                                           1)[0]);
    if (!itemBarcode_.empty()) {
        itemBarcodeActive_ = true;
    } else {
        itemBarcode_ =
            vb::Trim(RetrieveOneRow("SELECT ITEM_BARCODE FROM " + table + " WHERE ITEM_ID = " + itemRecordNumber_, 1)[0]);
        itemBarcodeActive_ = false;
    }
    RetrieveItemDetails();
}

// The way in by barcode: the item ID is looked up and the details are then read as for
// RetrieveItemRecord. An unknown barcode raises no error; it leaves the record number empty and
// the barcode in place.
void ReriRevazoDuvov7::RetrieveItemRecordByBarcode(std::string_view sItemBarcode) {
    CheckConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    TestConnectionData();
    if (!sItemBarcode.empty()) ItemBarcode(sItemBarcode);
    if (itemBarcode_.empty()) Raise(vbObjectError + 1002, "No ItemBarcode supplied");
    CheckConnection();
    MyCheckVoyagerConnection();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    // The barcode goes to the database as a value, whatever it holds.
    auto row = RetrieveOneRow("SELECT ITEM_ID, BARCODE_STATUS FROM " + PrefixedTableName("ITEM_BARCODE") +
                                  " WHERE ITEM_BARCODE = ?",
                              2, {itemBarcode_});
    itemRecordNumber_ = vb::Trim(row[0]);
    // RetrieveItemDetails puts the number into its statements without quotes, so it goes on only
    // with digits.
    if (!itemRecordNumber_.empty() && IsDigitsOnly(itemRecordNumber_)) {
        itemBarcodeActive_ = row[1] == "1";
        RetrieveItemDetails();
        return;
    }
    itemRecordNumber_.clear();
    ClearItemFields();
    itemBarcodeActive_ = false;
}

// Fills the item's fields from several tables for the number in itemRecordNumber_, which the
// caller must have set. An error in the main ITEM row goes to the caller; the parts run through
// Skipping may fail without stopping the rest.
void ReriRevazoDuvov7::RetrieveItemDetails() {
    TestConnectionData();
    if (!databaseTested_) TestDatabaseForUnicode();
    DoEvents();
    zedeDivideDll_->IsRetrieval(true);
    const std::string& id = itemRecordNumber_;  // digits only, through its let or the database
    auto item = RetrieveOneRow("SELECT PERM_LOCATION, TEMP_LOCATION, COPY_NUMBER, SPINE_LABEL, ITEM_TYPE_ID, "
                               "TEMP_ITEM_TYPE_ID, PIECES, PRICE, MEDIA_TYPE_ID, CREATE_DATE, MODIFY_DATE, "
                               "CREATE_OPERATOR_ID, MODIFY_OPERATOR_ID FROM " +
                                   PrefixedTableName("ITEM") + " WHERE ITEM_ID = " + id,
                               13);
    // The pointers stand in the order of the 13 columns selected above, and the loop pairs them by
    // position. A column added to or moved in one has to be changed in the other.
    std::string* into[] = {&itemPermLocationNumber_, &itemTempLocationNumber_, &itemCopyNumber_, &itemSpineLabel_,
                           &itemTypeID_,             &itemTempTypeID_,         &itemPieces_,     &itemPrice_,
                           &itemMediaType_,          &itemCreateDate_,         &itemUpdateDate_, &itemCreateOperatorID_,
                           &itemUpdateOperatorID_};
    for (std::size_t c = 0; c < item.size(); ++c) *into[c] = item[c];

    // An empty price stays empty and does not cause the currency to be read.
    if (!itemPrice_.empty()) {
        RetrieveBaseCurrency();
        zedeDivideDll_->IsRetrieval(true);  // the currency's own frame ended retrieval mode
        itemPrice_ = FormatItemPrice(itemPrice_, baseCurrencyDecimals_, baseCurrencyDecimalDelimiter_);
    }

    itemMagneticMedia_.clear();
    itemSensitize_.clear();
    // These two columns are read apart from the main row, so that a database that refuses them
    // still gives the other 13 values.
    Skipping([&] {
        auto media = RetrieveOneRow(
            "SELECT MAGNETIC_MEDIA, SENSITIZE FROM " + PrefixedTableName("ITEM") + " WHERE ITEM_ID = " + id, 2);
        itemMagneticMedia_ = media[0];
        itemSensitize_ = media[1];
    });

    DoEvents();
    itemHoldRecordNumber_.clear();
    itemEnum_.clear();
    itemChron_.clear();
    itemYear_.clear();
    itemCaption_.clear();
    itemFreeText_.clear();
    // The link to the holdings record also carries the enumeration, chronology and caption. The
    // six fields were cleared above, so an error here leaves them empty and not those of the item
    // before.
    Skipping([&] {
        auto link = RetrieveOneRow("SELECT MFHD_ID, ITEM_ENUM, CHRON, YEAR, CAPTION, FREETEXT FROM " +
                                       PrefixedTableName("MFHD_ITEM") + " WHERE ITEM_ID = " + id,
                                   6);
        itemHoldRecordNumber_ = link[0];
        itemEnum_ = link[1];
        itemChron_ = link[2];
        itemYear_ = link[3];
        itemCaption_ = link[4];
        itemFreeText_ = link[5];
    });

    // Descriptions already known first, in row order, then those looked up now.
    itemStatus_.clear();
    auto append = [this](const std::string& description) {
        if (!itemStatus_.empty()) itemStatus_ += '\n';
        itemStatus_ += description;
    };
    Skipping([&] {
        // Codes without a known description wait here until all rows are done. With rows 1, 5, 2
        // and only 5 unknown, the descriptions come out in the order 1, 2, 5.
        std::vector<std::string> pending;
        for (const auto& row :
             RetrieveAllRows("SELECT ITEM_STATUS FROM " + PrefixedTableName("ITEM_STATUS") + " WHERE ITEM_ID = " + id, 1)) {
            auto known = itemStatusDescriptions_.find(row[0]);
            if (known != itemStatusDescriptions_.end()) append(known->second);
            else pending.push_back(row[0]);
        }
        for (const std::string& code : pending) {
            std::string description =
                RetrieveOneRow("SELECT ITEM_STATUS_DESC FROM " + PrefixedTableName("ITEM_STATUS_TYPE") +
                                   " WHERE ITEM_STATUS_TYPE = " + QuoteSqlLiteral(code),
                               1)[0];
            // A code without a description is left out of the status text and is not remembered,
            // so it is looked up again for the next item.
            if (description.empty()) continue;
            append(description);
            // Remembered for the life of the map, so later items with this status need no query
            // for it.
            itemStatusDescriptions_.emplace(code, description);
        }
    });

    itemBibRecordNumber_.clear();
    Skipping([&] {
        // An item may belong to several bibliographic records; the sorting makes the choice a
        // fixed one, the first by BIB_ID.
        itemBibRecordNumber_ = RetrieveOneRow("SELECT BIB_ID FROM " + PrefixedTableName("BIB_ITEM") +
                                                  " WHERE ITEM_ID = " + id + " ORDER BY BIB_ID",
                                              1)[0];
    });

    itemNote_.clear();
    std::vector<std::vector<std::string>> notes;
    bool typed = true;
    // The notes are first asked for with their type names. Only the execution is guarded: if the
    // join is refused, the plain query below gives one note without a type.
    try {
        ZedeDivideDllClass6& z = *zedeDivideDll_;
        z.MyExecuteSQL("SELECT T1.ITEM_NOTE, T2.NOTE_DESC FROM " + tableNamePrefix_ + "ITEM_NOTE T1, " +
                           tableNamePrefix_ + "ITEM_NOTE_TYPE T2 WHERE T1.ITEM_ID = " + id +
                           " AND T2.NOTE_TYPE = T1.ITEM_NOTE_TYPE",
                       z.RetrieveStatement(), false);
    } catch (const Error&) {
        typed = false;
    }
    if (!typed) {
        itemNote_ = RetrieveOneRow("SELECT ITEM_NOTE FROM " + tableNamePrefix_ + "ITEM_NOTE WHERE ITEM_ID = " + id, 1)[0];
        return;
    }
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    // The rows are read from the retrieve statement executed above, so no other retrieval may come
    // between the two.
    z.ResultSetColumns(2);
    for (;;) {
        z.RealNextRow(z.RetrieveStatement());
        const std::string note = z.CurrentRow(1);
        // An empty note ends the reading. Notes after the first are added on new lines.
        if (note.empty()) break;
        const std::string type = z.CurrentRow(2);
        if (itemNote_.empty()) itemNote_ = "[" + type + "]:" + note;
        else itemNote_ += "\n" + type + ":" + note;
    }
}

// Works from the argument alone and leaves the stored item as it is. The number has not been
// checked for digits here, so it goes in as a quoted literal.
std::string ReriRevazoDuvov7::RetrieveHoldNumberForItem(std::string_view sItemRecordNumber) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(true);
    TestConnectionData();
    MyCheckVoyagerConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    DoEvents();
    return RetrieveOneRow("SELECT MFHD_ID FROM " + PrefixedTableName("MFHD_ITEM") + " WHERE ITEM_ID = " +
                              QuoteSqlLiteral(sItemRecordNumber),
                          1)[0];
}

// A number passed in goes through ItemRecordNumber, which checks it but also clears the stored
// barcode and details. With an empty argument the stored number is used and nothing is cleared.
// The result is only returned, not kept in itemBibRecordNumber_.
std::string ReriRevazoDuvov7::RetrieveBibNumberForItem(std::string_view sItemRecordNumber) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(true);
    TestConnectionData();
    if (!sItemRecordNumber.empty()) ItemRecordNumber(sItemRecordNumber);
    else if (itemRecordNumber_.empty()) Raise(vbObjectError + 1001, "No ItemRecordNumber supplied");
    MyCheckVoyagerConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    DoEvents();
    return RetrieveOneRow("SELECT BIB_ID FROM " + PrefixedTableName("BIB_ITEM") + " WHERE ITEM_ID = " +
                              QuoteSqlLiteral(itemRecordNumber_),
                          1)[0];
}

// ----- Item searches -----

void ReriRevazoDuvov7::SearchItemBarcode(std::string_view sItemBarcode) {
    // With -1 the current result set is used, and the number is not needed afterwards.
    std::int16_t current = -1;
    SearchItemBarcodeRows(sItemBarcode, current);
}

void ReriRevazoDuvov7::SearchItemBarcode(std::string_view sItemBarcode, std::int16_t& iResultSet) {
    SearchItemBarcodeRows(sItemBarcode, iResultSet);
}

// Runs its statement directly and not through RunSearch, so it does itself what a search needs:
// getting a handle, freeing the old statement, reading the headers and noting the set number.
void ReriRevazoDuvov7::SearchItemBarcodeRows(std::string_view sItemBarcode, std::int16_t& iResultSet) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(false);
    TestConnectionData();
    if (!sItemBarcode.empty()) ItemBarcode(sItemBarcode);
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    if (itemBarcode_.empty()) Raise(vbObjectError + 1002, "No ItemBarcode supplied");
    // A set reused by number keeps the search type it had; a new one has none.
    CheckConnection();
    MyCheckVoyagerConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    // The handle must exist before ResultSetStatement is used. Freeing the statement then ends
    // whatever an earlier search left open in a set that is used again.
    z.AssignStatementHandle();
    z.FreeStatement(z.ResultSetStatement());
    z.MyExecuteSQLWithValues(
        "SELECT ITEM_ID, BARCODE_STATUS FROM " + PrefixedTableName("ITEM_BARCODE") + " WHERE ITEM_BARCODE = ?",
        z.ResultSetStatement(), {itemBarcode_});
    z.DisplayResultHeaders();
    // Noted only after the statement has succeeded, and returned to a caller who passed zero.
    currentResultSet_ = z.ResultSet();
    if (asked == 0) iResultSet = currentResultSet_;
}

void ReriRevazoDuvov7::SearchBarcodesForItem(std::string_view sItemID) {
    std::int16_t current = -1;
    SearchBarcodesForItemRows(sItemID, current);
}

void ReriRevazoDuvov7::SearchBarcodesForItem(std::string_view sItemID, std::int16_t& iResultSet) {
    SearchBarcodesForItemRows(sItemID, iResultSet);
}

// The reverse of SearchItemBarcodeRows: all barcodes of one item with their status and its date. A
// number passed in replaces the stored item through ItemRecordNumber; without one the stored item
// is searched.
void ReriRevazoDuvov7::SearchBarcodesForItemRows(std::string_view sItemID, std::int16_t& iResultSet) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(false);
    if (!sItemID.empty()) ItemRecordNumber(sItemID);
    else if (itemRecordNumber_.empty()) Raise(vbObjectError + 1001, "No item record number supplied");
    TestConnectionData();
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    CheckConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    MyCheckVoyagerConnection();
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    z.AssignStatementHandle();
    z.FreeStatement(z.ResultSetStatement());
    // The item number can be joined to the text because ItemRecordNumber lets only digits through.
    z.MyExecuteSQL("SELECT ITEM_BARCODE, BARCODE_STATUS, BARCODE_STATUS_DATE FROM " + tableNamePrefix_ +
                       "ITEM_BARCODE WHERE ITEM_ID = " + itemRecordNumber_,
                   z.ResultSetStatement(), false);
    z.DisplayResultHeaders();
    currentResultSet_ = z.ResultSet();
    if (asked == 0) iResultSet = currentResultSet_;
}

// ----- Item type, locations, dates -----

std::string ReriRevazoDuvov7::ItemTypeName() {
    auto known = itemTypeCodes_.find(itemTypeID_);
    if (known != itemTypeCodes_.end()) return known->second;
    if (itemTypeID_.empty()) return "None";
    // The type ID came from the database as a number; anything else is not looked up.
    std::string code;
    if (IsDigitsOnly(itemTypeID_)) {
        CheckConnection();
        MyCheckVoyagerConnection();
        ReaderRetrievalFrame frame(*zedeDivideDll_);
        code = RetrieveOneRow(
            "SELECT ITEM_TYPE_CODE FROM " + tableNamePrefix_ + "ITEM_TYPE WHERE ITEM_TYPE_ID = " + itemTypeID_, 1)[0];
    }
    // This text is remembered like a real name, so an undefined type is not looked up again: type
    // 42 gives "Item type 42 not defined" each time.
    if (code.empty()) code = "Item type " + itemTypeID_ + " not defined";
    itemTypeCodes_.emplace(itemTypeID_, code);
    return code;
}

// One translation gives all four texts and the number picks one: 0 code, 1 display, 2 name,
// anything else spine. The eight functions below depend on these numbers.
std::string ReriRevazoDuvov7::LocationText(const std::string& locationId, int which) {
    std::string code, name, display, spine;
    bool suppressed = false;
    TranslateLocationID(locationId, code, name, display, spine, suppressed);
    switch (which) {
        case 0: return code;
        case 1: return display;
        case 2: return name;
        default: return spine;
    }
}

// These eight keep no text of their own, so they follow the location number as soon as another
// item is read.
std::string ReriRevazoDuvov7::ItemPermLocationCode() { return LocationText(itemPermLocationNumber_, 0); }
std::string ReriRevazoDuvov7::ItemPermLocationDisplay() { return LocationText(itemPermLocationNumber_, 1); }
std::string ReriRevazoDuvov7::ItemPermLocationName() { return LocationText(itemPermLocationNumber_, 2); }
std::string ReriRevazoDuvov7::ItemPermLocationSpine() { return LocationText(itemPermLocationNumber_, 3); }
std::string ReriRevazoDuvov7::ItemTempLocationCode() { return LocationText(itemTempLocationNumber_, 0); }
std::string ReriRevazoDuvov7::ItemTempLocationDisplay() { return LocationText(itemTempLocationNumber_, 1); }
std::string ReriRevazoDuvov7::ItemTempLocationName() { return LocationText(itemTempLocationNumber_, 2); }
std::string ReriRevazoDuvov7::ItemTempLocationSpine() { return LocationText(itemTempLocationNumber_, 3); }

// Fills all four hold location texts at once from holdLocationID_, so the first function below
// that finds its text empty usually serves the others as well.
void ReriRevazoDuvov7::FillHoldLocation() {
    bool suppressed = false;
    TranslateLocationID(holdLocationID_, holdLocationCode_, holdLocationName_, holdLocationDisplay_, holdLocationSpine_,
                        suppressed);
}

std::string ReriRevazoDuvov7::HoldLocationCode() {
    // Each of these functions tests its own text. One that stays empty after the translation, such
    // as a location without a spine text, is translated again at every call.
    if (holdLocationCode_.empty()) FillHoldLocation();
    return holdLocationCode_;
}

std::string ReriRevazoDuvov7::HoldLocationDisplay() {
    if (holdLocationDisplay_.empty()) FillHoldLocation();
    return holdLocationDisplay_;
}

std::string ReriRevazoDuvov7::HoldLocationName() {
    if (holdLocationName_.empty()) FillHoldLocation();
    return holdLocationName_;
}

std::string ReriRevazoDuvov7::HoldLocationSpine() {
    if (holdLocationSpine_.empty()) FillHoldLocation();
    return holdLocationSpine_;
}

std::string ReriRevazoDuvov7::HoldLocationID() {
    // The ID is what the translation starts from, so the name is tested to see whether the texts
    // have been filled.
    if (holdLocationName_.empty()) FillHoldLocation();
    return holdLocationID_;
}

double ReriRevazoDuvov7::ItemCreateDateVB() const { return DateValueOrZero(itemCreateDate_); }
double ReriRevazoDuvov7::ItemUpdateDateVB() const { return DateValueOrZero(itemUpdateDate_); }
double ReriRevazoDuvov7::ItemDateLastModifiedVB() const { return LastModified(itemUpdateDate_, itemCreateDate_); }

// ----- Base currency -----

void ReriRevazoDuvov7::RetrieveBaseCurrency() {
    if (baseCurrencyRead_) return;
    CheckConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    MyCheckVoyagerConnection();
    auto row = RetrieveOneRow("SELECT BASE_COUNTRY_NAME, BASE_CURRENCY_CODE, BASE_CURRENCY_NAME, BASE_DECIMALS, "
                              "DECIMAL_DELIMITER FROM " +
                                  tableNamePrefix_ + "BASE_CURRENCY",
                              5);
    baseCurrencyCountry_ = row[0];
    baseCurrencyCode_ = row[1];
    baseCurrencyName_ = row[2];
    const double decimals = std::nearbyint(vb::Val(row[3]));
    // The limits keep the conversion to 32 bits defined whatever the column holds: 5000000000
    // becomes 1000000000, while an ordinary 2 stays 2.
    baseCurrencyDecimals_ = static_cast<std::int32_t>(std::clamp(decimals, -1.0e9, 1.0e9));
    baseCurrencyDecimalDelimiter_ = row[4];
    baseCurrencyRead_ = true;
}

// This and the next four functions read the currency on first use, so a caller needs no call to
// RetrieveBaseCurrency beforehand.
std::string ReriRevazoDuvov7::BaseCurrencyCountry() {
    RetrieveBaseCurrency();
    return baseCurrencyCountry_;
}

std::string ReriRevazoDuvov7::BaseCurrencyCode() {
    RetrieveBaseCurrency();
    return baseCurrencyCode_;
}

std::string ReriRevazoDuvov7::BaseCurrencyName() {
    RetrieveBaseCurrency();
    return baseCurrencyName_;
}

std::int32_t ReriRevazoDuvov7::BaseCurrencyDecimals() {
    RetrieveBaseCurrency();
    return baseCurrencyDecimals_;
}

std::string ReriRevazoDuvov7::BaseCurrencyDecimalDelimiter() {
    RetrieveBaseCurrency();
    return baseCurrencyDecimalDelimiter_;
}

// ----- The caller's item object -----

void ReriRevazoDuvov7::CopyItemObject(ItemObject* oItem) {
    // The name is the one set in the caller's object, the label the one shown in the error: a
    // refused HoldingID is reported as MfhdID.
    struct Member {
        const char* name;
        ItemMemberValue value;
        const char* label;
    };
    // IDs and counts are passed as numbers, while the price and the descriptive fields stay text.
    auto number = [](const std::string& text) { return ItemMemberValue(vb::Val(text)); };
    const Member members[] = {
        {"itemID", number(itemRecordNumber_), "ItemID"},
        {"HoldingID", number(itemHoldRecordNumber_), "MfhdID"},
        {"PermLocationID", number(itemPermLocationNumber_), "PermLocationID"},
        {"ItemTypeID", number(itemTypeID_), "ItemTypeID"},
        {"TempLocationID", number(itemTempLocationNumber_), "TempLocationID"},
        {"TempTypeID", number(itemTempTypeID_), "TempTypeID"},
        {"MediaTypeID", number(itemMediaType_), "MediaTypeID"},
        {"CopyNumber", number(itemCopyNumber_), "Copy"},
        {"PieceCount", number(itemPieces_), "PieceCount"},
        {"Price", itemPrice_, "Price"},
        {"Enumeration", itemEnum_, "Enum"},
        {"Chron", itemChron_, "Chron"},
        {"year", itemYear_, "ItemYear"},
        {"Caption", itemCaption_, "Caption"},
        {"FreeText", itemFreeText_, "FreeText"},
        {"SpineLabel", itemSpineLabel_, "SpineLabel"},
        {"AddItemToTop", itemSequenceNewItemsAtTop_, "SequenceNewItemsAtTop"},
    };
    for (const Member& m : members) {
        // A null object is caught on the first pass, so the two calls after the loop can use the
        // pointer without a test.
        if (oItem == nullptr || !oItem->SetMember(m.name, m.value)) {
            Raise(vbObjectError + 1056, std::string("cItem object does not have the expected property: ") + m.label);
        }
    }
    // These two are optional in the caller's item class.
    (void)oItem->SetMember("MagneticMedia", ItemMagneticMedia());
    (void)oItem->SetMember("Sensitize", ItemSensitize());
}

}  // namespace quillmark
