// The Voyager reader's items and base currency on both test databases.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "voyager/ReaderOnEachDatabase.h"

namespace quillmark {
namespace {

using testing_support::ErrorNumberOf;

// The names the reader sets on an item object, with what it set; a name in
// missing_ is refused.
class FakeItem : public ItemObject {
public:
    // The default empty set refuses nothing, so a plain FakeItem takes each name it is given.
    explicit FakeItem(std::set<std::string> missing = {}) : missing_(std::move(missing)) {}
    // Returning false tells the reader that the object lacks the member. Nothing is stored then,
    // so set_.size() counts just the names that were accepted.
    bool SetMember(std::string_view name, const ItemMemberValue& value) override {
        if (missing_.count(std::string(name)) != 0) return false;
        set_[std::string(name)] = value;
        return true;
    }
    std::set<std::string> missing_;
    std::map<std::string, ItemMemberValue> set_;
};

class ItemTest : public testing_support::ReaderOnEachDatabase<> {
protected:
    // Uses up the set: GetNextRow moves forward until it returns false. Columns count from 1.
    // CurrentRow(c) names no set and reads from the one GetNextRow has just moved in.
    std::vector<std::vector<std::string>> Rows(std::int16_t set, std::int16_t columns) {
        std::vector<std::vector<std::string>> rows;
        while (r_->GetNextRow(set)) {
            std::vector<std::string> row;
            for (std::int16_t c = 1; c <= columns; ++c) row.push_back(r_->CurrentRow(c));
            rows.push_back(row);
        }
        return rows;
    }
};

// A reader that has retrieved nothing still answers: the two flags read "N" and the type name
// "None", while the note is empty.
TEST_P(ItemTest, FieldsBeforeAnyRetrieval) {
    EXPECT_EQ(r_->ItemMagneticMedia(), "N");
    EXPECT_EQ(r_->ItemSensitize(), "N");
    EXPECT_EQ(r_->ItemTypeName(), "None");
    EXPECT_EQ(r_->ItemNote(), "");
    EXPECT_FALSE(r_->ItemBarcodeActive());
}

TEST_P(ItemTest, ItemByIdWithEveryDetail) {
    r_->RetrieveItemRecord("500");
    EXPECT_EQ(r_->ItemBarcode(), "39000000500");
    EXPECT_TRUE(r_->ItemBarcodeActive());
    EXPECT_EQ(r_->ItemPermLocationNumber(), "3");
    EXPECT_EQ(r_->ItemTempLocationNumber(), "");
    EXPECT_EQ(r_->ItemCopyNumber(), "1");
    EXPECT_EQ(r_->ItemSpineLabel(), "SP 1");
    EXPECT_EQ(r_->ItemTypeID(), "2");
    EXPECT_EQ(r_->ItemPieces(), "1");
    EXPECT_EQ(r_->ItemPrice(), "12,50");  // base currency: 2 decimals, ","
    EXPECT_EQ(r_->ItemMediaType(), "4");
    EXPECT_EQ(r_->ItemCreateDate().substr(0, 10), "2020-01-01");
    // Dates in this form count days from 1899-12-30, so 2020-01-01 is 43831. With no update date,
    // the last modification below falls back to this creation date.
    EXPECT_DOUBLE_EQ(r_->ItemCreateDateVB(), 43831.0);
    EXPECT_DOUBLE_EQ(r_->ItemDateLastModifiedVB(), 43831.0);  // no update date
    EXPECT_EQ(r_->ItemCreateOperatorID(), "op1");
    EXPECT_EQ(r_->ItemUpdateOperatorID(), "");
    EXPECT_EQ(r_->ItemMagneticMedia(), "Y");
    EXPECT_EQ(r_->ItemSensitize(), "N");
    EXPECT_EQ(r_->ItemHoldRecordNumber(), "100");
    EXPECT_EQ(r_->ItemEnum(), "v.1");
    EXPECT_EQ(r_->ItemChron(), "1995");
    EXPECT_EQ(r_->ItemYear(), "1995");
    EXPECT_EQ(r_->ItemCaption(), "Band");
    // The literal is cut before "brig" because a hex escape takes in all hex digits that follow,
    // and "b" is one. The other split literals here are cut for the same reason.
    EXPECT_EQ(r_->ItemFreeText(), "frei \xE2\x80\x93 \xC3\xBC" "brig");
    EXPECT_EQ(r_->ItemBibRecordNumber(), "10");  // the lowest of 10 and 200
    const std::string signed_ = "Signed by the author", spine = "R\xC3\xBC" "cken: \xE2\x80\x9E\xC3\x96l\xE2\x80\x9C";
    const std::string publicType = "\xC3\x96" "ffentlich";
    const std::string note = r_->ItemNote();
    // The two notes come back in no fixed order, so both orders pass. In either case the first
    // note has its type in brackets and the second has not, as in "[Staff]:..." followed by a new
    // line and the other type.
    EXPECT_TRUE(note == "[Staff]:" + signed_ + "\n" + publicType + ":" + spine ||
                note == "[" + publicType + "]:" + spine + "\nStaff:" + signed_)
        << note;
    EXPECT_EQ(r_->ItemTypeName(), "book");
    EXPECT_EQ(r_->ItemPermLocationCode(), "loc3");
    EXPECT_EQ(r_->ItemPermLocationName(), "Location 3");
    EXPECT_EQ(r_->ItemPermLocationDisplay(), "Display 3");
    EXPECT_EQ(r_->ItemPermLocationSpine(), "Spine 3");
    EXPECT_EQ(r_->ItemTempLocationCode(), "");
    // Looking up the type and location names must leave no result set selected and the connection
    // out of retrieval mode.
    EXPECT_EQ(r_->ResultSet(), 0);
    EXPECT_FALSE(r_->ConnectionObject()->IsRetrieval());

    r_->RetrieveItemRecord("501");  // only inactive barcodes: the first of them
    EXPECT_EQ(r_->ItemBarcode(), "39000000501");
    EXPECT_FALSE(r_->ItemBarcodeActive());
    // An amount below one gets no zero before the delimiter: ",50", not "0,50".
    EXPECT_EQ(r_->ItemPrice(), ",50");
    EXPECT_EQ(r_->ItemTempLocationCode(), "loc5");
    EXPECT_EQ(r_->ItemSpineLabel(), "multi\nline");
    // Item 500 had two notes, so the empty text also shows that a new retrieval drops the notes of
    // the item before.
    EXPECT_EQ(r_->ItemNote(), "");
    EXPECT_EQ(r_->ItemBibRecordNumber(), "11");
    EXPECT_DOUBLE_EQ(r_->ItemDateLastModifiedVB(), 43863.0);  // 2020-02-02
}

// Descriptions the reader already remembers are written first, then those it has to look up, each
// group in row order. Item 500 has statuses 1, 2 and 3: with none or all of them known the order
// is 1, 2, 3, but after item 501 has made 1 and 3 known it is 1, 3, 2.
TEST_P(ItemTest, StatusDescriptionsKnownFirstThenLookedUp) {
    const std::string inRowOrder = "Not Charged\n\xC3\x9C" "berf\xC3\xA4llig\nIn Transit";
    r_->RetrieveItemRecord("500");
    EXPECT_EQ(r_->ItemStatus(), inRowOrder);
    r_->RetrieveItemRecord("500");  // all known now: no description twice
    EXPECT_EQ(r_->ItemStatus(), inRowOrder);

    // A second reader is needed because r_ already knows all three descriptions.
    ReriRevazoDuvov7 fresh;
    testing_support::UseTestDatabase(fresh, GetParam());
    fresh.RetrieveItemRecord("501");  // describes statuses 1 and 3
    EXPECT_EQ(fresh.ItemStatus(), "Not Charged\nIn Transit");
    fresh.RetrieveItemRecord("500");  // 1 known, 2 new, 3 known
    EXPECT_EQ(fresh.ItemStatus(), "Not Charged\nIn Transit\n\xC3\x9C" "berf\xC3\xA4llig");
}

TEST_P(ItemTest, ItemByBarcode) {
    r_->RetrieveItemRecord("500");
    // The flag has to be true here, or the false expected after the next retrieval would not show
    // that it was reset.
    ASSERT_TRUE(r_->ItemBarcodeActive());
    r_->RetrieveItemRecordByBarcode("39000000501");  // inactive
    EXPECT_EQ(r_->ItemRecordNumber(), "501");
    EXPECT_FALSE(r_->ItemBarcodeActive());
    EXPECT_EQ(r_->ItemHoldRecordNumber(), "100");

    // This barcode holds letters and signs, which the digits check would refuse, so the check is
    // switched off first.
    r_->ItemBarcodeIsNumeric(false);
    const std::string odd = "B\xC3\x9C-7'1";  // an apostrophe and a non-ASCII letter, bound as a value
    r_->RetrieveItemRecordByBarcode(odd);
    EXPECT_EQ(r_->ItemRecordNumber(), "502");
    EXPECT_TRUE(r_->ItemBarcodeActive());
    EXPECT_EQ(r_->ItemPrice(), "");  // no ITEM row: nothing to format
    EXPECT_EQ(r_->ItemStatus(), "");  // status 9 has no description

    // The quotes are part of the barcode looked for, so no row matches. The barcode asked for
    // stays readable, while the item number, the holdings number and the active flag of item 502
    // are cleared.
    r_->RetrieveItemRecordByBarcode("nobody' OR '1'='1");
    EXPECT_EQ(r_->ItemRecordNumber(), "");
    EXPECT_EQ(r_->ItemBarcode(), "nobody' OR '1'='1");
    EXPECT_EQ(r_->ItemHoldRecordNumber(), "");
    EXPECT_FALSE(r_->ItemBarcodeActive());
}

TEST_P(ItemTest, KeysAreChecked) {
    struct Case {
        bool numeric;
        const char* barcode;
        const char* stored;  // nullptr: refused
    } cases[] = {
        {true, " 1234 ", "1234"}, {true, "12-34", nullptr}, {true, "  ", nullptr},
        {false, " 1234 ", " 1234 "}, {false, "12-34", "12-34"}, {false, "", nullptr},
    };
    // A numeric barcode is trimmed and must then be all digits: " 1234 " is stored as "1234" and
    // "12-34" is refused. A barcode that need not be numeric keeps its blanks, but may not be
    // empty.
    for (const Case& c : cases) {
        r_->ItemBarcodeIsNumeric(c.numeric);
        std::string message;
        int number = ErrorNumberOf([&] { r_->ItemBarcode(c.barcode); }, &message);
        if (c.stored == nullptr) {
            EXPECT_EQ(number, 380) << c.barcode;
            EXPECT_EQ(message, "Invalid value for ItemBarcode property");
        } else {
            EXPECT_EQ(number, 0) << c.barcode;
            EXPECT_EQ(r_->ItemBarcode(), c.stored);
        }
    }
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { r_->ItemRecordNumber("5a"); }, &message), 380);
    EXPECT_EQ(message, "Invalid value for ItemRecordNumber property");
    // Blanks around the number are trimmed before the digits check. After the number is set the
    // barcode reads as empty, so no barcode of another item stays beside it.
    r_->ItemRecordNumber(" 500 ");
    EXPECT_EQ(r_->ItemRecordNumber(), "500");
    EXPECT_EQ(r_->ItemBarcode(), "");

    // A new reader has no item number to fall back on, so calls without one fail. Both use error
    // 1001, and just the message tells them apart.
    ReriRevazoDuvov7 fresh;
    testing_support::UseTestDatabase(fresh, GetParam());
    EXPECT_EQ(ErrorNumberOf([&] { fresh.RetrieveItemRecord(); }, &message), vbObjectError + 1001);
    EXPECT_EQ(message, "No ItemRecordNumber supplied");
    EXPECT_EQ(ErrorNumberOf([&] { fresh.SearchBarcodesForItem(); }, &message), vbObjectError + 1001);
    EXPECT_EQ(message, "No item record number supplied");
    EXPECT_EQ(ErrorNumberOf([&] { r_->RetrieveBibNumberForItem(""); }), 0);  // ItemRecordNumber 500 is used
}

TEST_P(ItemTest, LinksOfAnItem) {
    EXPECT_EQ(r_->RetrieveHoldNumberForItem("501"), "100");
    EXPECT_EQ(r_->RetrieveHoldNumberForItem("999"), "");
    // Item 500 belongs to bibliographic records 10 and 200. This call promises neither, unlike
    // RetrieveItemRecord, which takes the lowest.
    const std::string bib = r_->RetrieveBibNumberForItem("500");
    EXPECT_TRUE(bib == "10" || bib == "200") << bib;
    EXPECT_EQ(r_->ItemBibRecordNumber(), "");  // not changed, and emptied by the let
    r_->RetrieveItemRecord("501");
    // An empty argument means the current item, here 501.
    EXPECT_EQ(r_->RetrieveBibNumberForItem(""), "11");
}

TEST_P(ItemTest, SearchesFillTheCallersSets) {
    // Zero asks for a new result set, whose number is written back. Passing that number again
    // later reuses the set for another search.
    std::int16_t set = 0;
    r_->SearchBarcodesForItem("500", set);
    EXPECT_GT(set, 0);
    auto rows = Rows(set, 2);
    // The search asks for no order, so the rows are sorted before comparing.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"39000000499", "2"}, {"39000000500", "1"}}));

    std::int16_t again = 0;
    r_->ItemBarcodeIsNumeric(false);
    r_->SearchItemBarcode("B\xC3\x9C-7'1", again);
    EXPECT_NE(again, set);
    EXPECT_EQ(Rows(again, 2), (std::vector<std::vector<std::string>>{{"502", "1"}}));
    r_->SearchItemBarcode("39000000777", set);  // the first set, used again
    EXPECT_EQ(Rows(set, 2), (std::vector<std::vector<std::string>>{{"501", "3"}}));
    std::string message;
    ReriRevazoDuvov7 fresh;
    testing_support::UseTestDatabase(fresh, GetParam());
    EXPECT_EQ(ErrorNumberOf([&] { fresh.SearchItemBarcode(); }, &message), vbObjectError + 1002);
    EXPECT_EQ(message, "No ItemBarcode supplied");
}

TEST_P(ItemTest, TypeNameDuringTheCallersOwnRows) {
    r_->RetrieveItemRecord("500");
    std::int16_t set = 0;
    r_->SearchBarcodesForItem("", set);
    ASSERT_TRUE(r_->GetNextRow(set));
    // ItemTypeName may run a lookup of its own while the caller is between rows. The caller's row
    // and selected set must survive it, so the first column is kept for comparison.
    const std::string first = r_->CurrentRow(1);
    EXPECT_EQ(r_->ItemTypeName(), "book");
    EXPECT_EQ(r_->CurrentRow(1), first);
    EXPECT_EQ(r_->ResultSet(), set);
}

// ItemPrice is written with these values: two decimals and "," give the "12,50" of item 500.
TEST_P(ItemTest, BaseCurrency) {
    EXPECT_EQ(r_->BaseCurrencyCountry(), "\xC3\x96sterreich");
    EXPECT_EQ(r_->BaseCurrencyCode(), "EUR");
    EXPECT_EQ(r_->BaseCurrencyName(), "Euro");
    EXPECT_EQ(r_->BaseCurrencyDecimals(), 2);
    EXPECT_EQ(r_->BaseCurrencyDecimalDelimiter(), ",");
}

TEST_P(ItemTest, CopyIntoTheCallersItemObject) {
    r_->RetrieveItemRecord("500");
    FakeItem item;
    r_->CopyItemObject(&item);
    // Record numbers arrive as doubles, and an empty one becomes 0. std::get throws when the
    // variant holds another type, so these lines check the type as well as the value.
    EXPECT_EQ(std::get<double>(item.set_.at("itemID")), 500.0);
    EXPECT_EQ(std::get<double>(item.set_.at("HoldingID")), 100.0);
    EXPECT_EQ(std::get<double>(item.set_.at("TempLocationID")), 0.0);  // empty
    EXPECT_EQ(std::get<std::string>(item.set_.at("Price")), "12,50");
    EXPECT_EQ(std::get<bool>(item.set_.at("AddItemToTop")), r_->ItemSequenceNewItemsAtTop());
    EXPECT_EQ(std::get<std::string>(item.set_.at("MagneticMedia")), "Y");
    EXPECT_EQ(item.set_.size(), 19u);

    // A refused Price stops the copy with an error. The nine members set before it stay set, so
    // the object is left partly filled.
    FakeItem noPrice({"Price"});
    std::string message;
    EXPECT_EQ(ErrorNumberOf([&] { r_->CopyItemObject(&noPrice); }, &message), vbObjectError + 1056);
    EXPECT_EQ(message, "cItem object does not have the expected property: Price");
    EXPECT_EQ(noPrice.set_.size(), 9u);
    // These two members are optional: refusing them raises no error.
    FakeItem optional({"MagneticMedia", "Sensitize"});
    EXPECT_EQ(ErrorNumberOf([&] { r_->CopyItemObject(&optional); }), 0);
    EXPECT_EQ(ErrorNumberOf([&] { r_->CopyItemObject(nullptr); }, &message), vbObjectError + 1056);
    EXPECT_EQ(message, "cItem object does not have the expected property: ItemID");
}

// Item 500 names the same location 3. Reached from holdings record 100, it must give the same code
// and texts.
TEST_P(ItemTest, HoldingsLocationLookedUpWhenEmpty) {
    r_->RetrieveHoldRecord("100");
    EXPECT_EQ(r_->HoldLocationID(), "3");
    EXPECT_EQ(r_->HoldLocationCode(), "loc3");
    EXPECT_EQ(r_->HoldLocationName(), "Location 3");
    EXPECT_EQ(r_->HoldLocationDisplay(), "Display 3");
    EXPECT_EQ(r_->HoldLocationSpine(), "Spine 3");
}

// Runs each TEST_P above once for each test database. Without it, their bodies would not run.
INSTANTIATE_TEST_SUITE_P(Databases, ItemTest, ::testing::ValuesIn(testing_support::VoyagerTestDatabases()),
                         testing_support::DatabaseName);

}  // namespace
}  // namespace quillmark
