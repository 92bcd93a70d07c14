// The Voyager reader's location lookup: location IDs and codes to their texts,
// through a cache of the 25 locations seen most.
#include "voyager/ReaderRetrievalFrame.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/SqlText.h"

namespace quillmark {

namespace {
// Both lookups below share this cache, one searching it by ID and the other by code, so an entry
// stored by one can answer the other.
constexpr std::size_t kLocationCacheSize = 25;
}

// Callers come here after their own search has missed, so duplicates are not looked for. New
// entries arrive with a HitCount of 1. In a full cache with counts 5, 2, 3, 2, the pass for 1
// finds nothing and the pass for 2 overwrites the second entry. That slot then holds a count of 1
// and is an early choice for the next replacement unless it is hit again.
void ReriRevazoDuvov7::StoreLocation(const LocationCacheEntry& entry) {
    if (locationCache_.size() < kLocationCacheSize) {
        locationCache_.push_back(entry);
        return;
    }
    // A full cache gives up the first entry hit least, in three passes; when
    // every entry was hit four times or more, the new one is not kept.
    for (std::int32_t limit = 1; limit <= 3; ++limit) {
        for (LocationCacheEntry& e : locationCache_) {
            if (e.HitCount <= limit) {
                e = entry;
                return;
            }
        }
    }
}

void ReriRevazoDuvov7::TranslateLocationID(std::string_view sLocNumber, std::string& sLocCode,
                                           std::string& sLocationName, std::string& sLocationDisplay,
                                           std::string& sLocSpine, bool& bSuppressedInOpac) {
    // The outputs are emptied before sLocNumber is read, so an empty ID returns blanks and a query
    // that throws leaves no old texts. For the same reason sLocNumber must not view one of the
    // output strings.
    sLocCode.clear();
    sLocationName.clear();
    sLocationDisplay.clear();
    sLocSpine.clear();
    bSuppressedInOpac = false;
    CheckConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    TestConnectionData();
    if (sLocNumber.empty()) return;
    for (LocationCacheEntry& e : locationCache_) {
        if (e.ID == sLocNumber) {
            sLocCode = e.Code;
            sLocationName = e.Name;
            sLocationDisplay = e.DisplayName;
            sLocSpine = e.SpineLabel;
            bSuppressedInOpac = e.SuppressedInOpac;
            ++e.HitCount;
            return;
        }
    }
    MyCheckVoyagerConnection();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    auto row = RetrieveOneRow("SELECT LOCATION_CODE, LOCATION_DISPLAY_NAME, LOCATION_NAME, LOCATION_SPINE_LABEL, "
                              "SUPPRESS_IN_OPAC FROM " +
                                  PrefixedTableName("LOCATION") + " WHERE LOCATION_ID = " + QuoteSqlLiteral(sLocNumber),
                              5);
    sLocCode = row[0];
    sLocationDisplay = row[1];
    sLocationName = row[2];
    sLocSpine = row[3];
    bSuppressedInOpac = row[4] == "Y";
    // The braces fill LocationCacheEntry by position, with the display name before the name. Both
    // are strings, so a swap would compile and show up only on later cache hits.
    StoreLocation({sLocCode, sLocationDisplay, sLocationName, std::string(sLocNumber), sLocSpine, 1, bSuppressedInOpac});
}

void ReriRevazoDuvov7::TranslateLocationCode(std::string_view sLocationCode, std::string& sLocationNumber,
                                             std::string& sLocationName, std::string& sLocationDisplay,
                                             std::string& sLocationSpine, bool& bSuppressedInOpac) {
    CheckConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    TestConnectionData();
    // The copy lets the outputs be written while the code is still needed. An empty code is
    // replaced by a text that is compared with =, where percent signs are ordinary characters and
    // not wildcards.
    const std::string code = sLocationCode.empty() ? "%%%" : std::string(sLocationCode);
    MyCheckVoyagerConnection();
    for (LocationCacheEntry& e : locationCache_) {
        if (e.Code == code) {
            sLocationNumber = e.ID;
            sLocationDisplay = e.DisplayName;
            sLocationName = e.Name;
            sLocationSpine = e.SpineLabel;
            bSuppressedInOpac = e.SuppressedInOpac;
            ++e.HitCount;
            return;
        }
    }
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    auto row = RetrieveOneRow("SELECT LOCATION_ID, LOCATION_DISPLAY_NAME, LOCATION_NAME, LOCATION_SPINE_LABEL, "
                              "SUPPRESS_IN_OPAC FROM " +
                                  PrefixedTableName("LOCATION") + " WHERE LOCATION_CODE = " + QuoteSqlLiteral(code),
                              5);
    sLocationNumber = row[0];
    if (!sLocationNumber.empty()) {
        sLocationDisplay = row[1];
        sLocationName = row[2];
        sLocationSpine = row[3];
        bSuppressedInOpac = row[4] == "Y";
    } else {
        // An unknown code is answered with the number 0 and blank texts, and is then stored like a
        // found one, so asking again can be served from the cache.
        sLocationNumber = "0";
        sLocationDisplay.clear();
        sLocationName.clear();
        sLocationSpine.clear();
        bSuppressedInOpac = false;
    }
    StoreLocation({code, sLocationDisplay, sLocationName, sLocationNumber, sLocationSpine, 1, bSuppressedInOpac});
}

}  // namespace quillmark
