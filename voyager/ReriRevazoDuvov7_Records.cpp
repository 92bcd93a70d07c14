// The Voyager reader's records: authority, bibliographic and holdings records
// rebuilt from their segments, their history, suppression, owning library and
// holdings details, the link searches, and dates as date values.
#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/Error.h"
#include "platform/MessagePump.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"
#include "voyager/ReaderRetrievalFrame.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/RecordSegments.h"
#include "voyager/SqlText.h"

namespace quillmark {

namespace {

const int kInvalid = static_cast<int>(ErrorCode::InvalidPropertyValue);

// Days from 30 December 1899 to the given civil date (proleptic Gregorian).
long long DaysFromOleEpoch(int y, int m, int d) {
    // Howard Hinnant's days_from_civil, shifted to the OLE epoch.
    y -= m <= 2;
    // Division in C++ rounds toward zero, so negative years are shifted by 399 first to land in
    // the right 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The year is counted from March, which puts the leap day at its end: March is month 0 and
    // February month 11. The factor 153/5 follows the month lengths, since each run of five months
    // from March has 153 days. For 1 January this gives (153 * 10 + 2) / 5 + 0 = 306.
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1 January 2000 the shifted year is 1999, so era is
    // 4, yoe 399 and doe 146037; unixDays becomes 10957 and the result 36526.
    const long long unixDays = era * 146097 + static_cast<long long>(doe) - 719468;
    return unixDays + 25569;  // 1970-01-01 is day 25569
}

// Reads at most maxDigits digits from pos and leaves pos behind the last one taken. Further digits
// stay unread, so the caller's test for a separator refuses a number that is too long. The callers
// ask for four digits at most, which keeps value far from overflow.
bool ReadNumber(std::string_view s, std::size_t& pos, std::size_t maxDigits, int& value) {
    std::size_t start = pos;
    value = 0;
    while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9') value = value * 10 + (s[pos++] - '0');
    return pos > start;
}

}  // namespace

// ----- Record numbers -----

bool ReriRevazoDuvov7::IsAllDigits(std::string& text) {
    // The caller's own string is trimmed, so the setters below store the number without its outer
    // blanks.
    text = vb::Trim(text);
    return IsDigitsOnly(text);
}

// The three number setters check first and clear afterwards, so a refused value leaves the current
// record as it was. The digit check also matters for the queries, which put the stored number into
// their SQL text without escaping it.
void ReriRevazoDuvov7::AuthRecordNumber(std::string_view value) {
    std::string v(value);
    if (v.empty() || !IsAllDigits(v)) Raise(kInvalid, "Invalid value for AuthRecordNumber property");
    ClearAuthFields();
    authRecordNumber_ = v;
}

void ReriRevazoDuvov7::BibRecordNumber(std::string_view value) {
    std::string v(value);
    if (v.empty()) Raise(kInvalid, "Invalid value for BibRecordNumber property");
    if (!IsAllDigits(v)) Raise(kInvalid, "Invalid value for BibRecordNumber property: " + v);
    ClearBibFields();
    bibRecordNumber_ = v;
}

void ReriRevazoDuvov7::HoldRecordNumber(std::string_view value) {
    std::string v(value);
    if (v.empty() || !IsAllDigits(v)) Raise(kInvalid, "Invalid value for HoldingsRecordNumber property\n\n" + v);
    ClearHoldFields();
    holdRecordNumber_ = v;
}

void ReriRevazoDuvov7::ClearAuthFields() {
    authRecord_.clear();
    authRecordOddity_.clear();
    authCreateDate_.clear();
    authCreateOperatorID_.clear();
    authUpdateDate_.clear();
    authUpdateOperatorID_.clear();
}

// The record number is deliberately outside this list: RetrieveBibRecordOnce clears the fields and
// then still reads by bibRecordNumber_, and a second attempt after a lost connection needs it too.
void ReriRevazoDuvov7::ClearBibFields() {
    bibRecord_.clear();
    bibRecordOddity_.clear();
    bibCreateDate_.clear();
    bibCreateOperatorID_.clear();
    bibUpdateDate_.clear();
    bibUpdateOperatorID_.clear();
    bibRecordIsSuppressed_ = false;
    bibOwningLibraryNumber_.clear();
    bibOwningLibraryName_.clear();
    bibOwningLibraryDisplayName_.clear();
    bibOwningLibraryNucCode_.clear();
}

void ReriRevazoDuvov7::ClearHoldFields() {
    holdRecord_.clear();
    holdCreateDate_.clear();
    holdCreateOperatorID_.clear();
    holdUpdateDate_.clear();
    holdUpdateOperatorID_.clear();
    holdBibRecordNumber_.clear();
    holdRecordIsMultiplyLinked_ = false;
    holdRecordIsSuppressed_ = false;
    holdLocationID_.clear();
    holdCallNoNormalized_.clear();
    holdCallNoDisplay_.clear();
    holdCallNoType_.clear();
    holdLocationCode_.clear();
    holdLocationName_.clear();
    holdLocationDisplay_.clear();
    holdLocationSpine_.clear();
}

// ----- Reassembly -----

void ReriRevazoDuvov7::RetrieveRecordSegments(const std::string& dataTable, const std::string& recordId,
                                              std::string& out, std::string* oddity) {
    if (!databaseTested_) TestDatabaseForUnicode();
    // The old record is dropped before anything can fail, so an error further down cannot leave
    // the previous record's text under the new number.
    out.clear();
    if (oddity != nullptr) oddity->clear();
    MyCheckVoyagerConnection();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    std::string key;
    std::size_t size;
    // The table name decides both the key column and the segment size handed to the assembly. MFHD
    // is tested first, so a name that also contains BIB still counts as holdings. Any other name
    // returns with an empty record.
    if (dataTable.find("MFHD") != std::string::npos) {
        key = " WHERE MFHD_ID = ";
        size = kHoldingsSegmentSize;
    } else if (dataTable.find("AUTH") != std::string::npos) {
        key = " WHERE AUTH_ID = ";
        size = kRecordSegmentSize;
    } else if (dataTable.find("BIB") != std::string::npos) {
        key = " WHERE BIB_ID = ";
        size = kRecordSegmentSize;
    } else {
        return;
    }
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    // The segments come as hexadecimal text and are decoded one by one below. ORDER BY SEQNUM is
    // essential, because the segments are collected in the order in which the rows arrive.
    z.MyExecuteSQL("SELECT RAWTOHEX(RECORD_SEGMENT), SEQNUM FROM " + dataTable + key + recordId + " ORDER BY SEQNUM",
                   z.RetrieveStatement(), false);
    z.ResultSetColumns(2);
    std::vector<std::optional<std::string>> segments;
    for (;;) {
        z.RealNextRow(z.RetrieveStatement());
        const std::string hex = z.CurrentRow(1);
        // An empty first column ends the loop either way. After the last row SEQNUM is empty too
        // and nothing is added, while a row with a SEQNUM but no data adds an empty optional, so
        // the assembly can tell a hole from the end.
        if (hex.empty()) {
            // A row (it has its SEQNUM) without data: a hole the assembly refuses.
            if (!z.CurrentRow(2).empty()) segments.emplace_back(std::nullopt);
            break;
        }
        DoEvents();
        segments.emplace_back(HexToText(hex));
    }
    SegmentAssembly assembly = AssembleRecordSegments(segments, size);
    // A refusal stops the retrieval with out still empty. An oddity is milder: the record is kept
    // and the remark goes to the caller, if it passed a string for it.
    if (!assembly.Refusal.empty())
        Raise(vbObjectError + 1036, "Record " + recordId + " of " + dataTable + ": " + assembly.Refusal +
                                        "; the record is not read");
    out = std::move(assembly.Record);
    if (oddity != nullptr && !assembly.Oddity.empty())
        *oddity = "record " + recordId + " of " + dataTable + ": " + assembly.Oddity;
}

// ----- Retrievals -----

void ReriRevazoDuvov7::RetrieveWithOneReconnect(const std::function<void()>& retrieve) {
    // A database that cannot be reached says "Voyager is not available" (its
    // number and source kept), so that the caller can tell it from a record
    // that cannot be read.
    const auto unavailable = [](const Error& e) {
        return Error(e.Number(), e.Source(), std::string(kVoyagerNotAvailable) + ": " + e.what());
    };
    // The data source refused the connection: nothing is connected after it.
    const auto refused = [this](const Error& e) {
        // The number alone is not enough; the connection must also be down. The pointer is tested
        // first because there may be no object to ask.
        return e.Number() == vbObjectError + 1000 && zedeDivideDll_ && !zedeDivideDll_->Connected();
    };
    try {
        retrieve();
        return;
    } catch (const Error& e) {
        // A refused connection is reported at once, since a second attempt straight away would
        // meet the same refusal. Errors that have nothing to do with the connection are passed on
        // unchanged by the next line.
        if (refused(e)) throw unavailable(e);
        if (!zedeDivideDll_ || !zedeDivideDll_->ConnectionLost()) throw;
    }
    // The driver says the connection is gone (the server was restarted, the
    // network broke): one new connection before the record is given up.
    Disconnect();
    // The whole retrieval runs again from its start, including its CheckConnection, so whatever is
    // passed in must be repeatable. The record's number survives the first attempt in its member,
    // which makes this work for calls without an argument as well. There is no third attempt.
    try {
        retrieve();
    } catch (const Error& e) {
        if (refused(e) || (zedeDivideDll_ && zedeDivideDll_->ConnectionLost()))
            throw unavailable(e);
        throw;
    }
}

void ReriRevazoDuvov7::RetrieveAuthRecord(std::string_view sAuthRecordNumber) {
    RetrieveWithOneReconnect([&] { RetrieveAuthRecordOnce(sAuthRecordNumber); });
}

void ReriRevazoDuvov7::RetrieveAuthRecordOnce(std::string_view sAuthRecordNumber) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(true);
    TestConnectionData();
    if (!sAuthRecordNumber.empty()) AuthRecordNumber(sAuthRecordNumber);
    if (authRecordNumber_.empty()) Raise(vbObjectError + 1010, "No AuthorityRecordNumber supplied");
    // The setter has already cleared the fields if a number was passed. This call covers the other
    // case, reading the stored number again, where old data would otherwise remain.
    ClearAuthFields();
    CheckConnection();
    RetrieveRecordSegments(PrefixedTableName("AUTH_DATA"), authRecordNumber_, authRecord_, &authRecordOddity_);
    // A number without a record is not an error here: authRecord_ stays empty, the history is
    // skipped, and the caller has to test for it.
    if (!authRecord_.empty()) RetrieveAuthHistory();
    zedeDivideDll_->IsRetrieval(false);
}

void ReriRevazoDuvov7::RetrieveAuthHistory() {
    CheckConnection();
    MyCheckVoyagerConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    const std::string table = tableNamePrefix_ + "AUTH_HISTORY WHERE AUTH_ID = " + authRecordNumber_;
    // Errors end here, unlike in RetrieveBibRecordOnce, where a failed history query drops the
    // whole record. A creation date already read stays if the second query fails.
    try {
        auto created = RetrieveOneRow("SELECT ACTION_DATE, OPERATOR_ID FROM " + table + " AND ACTION_TYPE_ID = 1", 2);
        if (!created[0].empty()) {
            authCreateDate_ = created[0];
            authCreateOperatorID_ = created[1];
        }
        // Rows without a date are left out, so that every database sorts the same.
        auto updated = RetrieveOneRow("SELECT ACTION_DATE, OPERATOR_ID FROM " + table +
                                          " AND ACTION_TYPE_ID <> 1 AND ACTION_DATE IS NOT NULL ORDER BY ACTION_DATE DESC",
                                      2);
        if (!updated[0].empty()) {
            authUpdateDate_ = updated[0];
            authUpdateOperatorID_ = updated[1];
        }
    } catch (const Error&) {
        // The history is optional: a query that fails leaves the dates empty.
    }
}

void ReriRevazoDuvov7::RetrieveBibRecord(std::string_view sBibRecordNumber) {
    RetrieveWithOneReconnect([&] { RetrieveBibRecordOnce(sBibRecordNumber); });
}

void ReriRevazoDuvov7::RetrieveBibRecordOnce(std::string_view sBibRecordNumber) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(true);
    TestConnectionData();
    if (!sBibRecordNumber.empty()) BibRecordNumber(sBibRecordNumber);
    if (bibRecordNumber_.empty()) Raise(vbObjectError + 1012, "No BibliographicRecordNumber supplied");
    ClearBibFields();
    CheckConnection();
    RetrieveRecordSegments(PrefixedTableName("BIB_DATA"), bibRecordNumber_, bibRecord_, &bibRecordOddity_);
    // A missing record is a normal return with bibRecord_ empty. The retrieval flag has to be
    // taken back here because the reset at the end is not reached.
    if (bibRecord_.empty()) {
        zedeDivideDll_->IsRetrieval(false);
        return;
    }
    try {
        // The frame belongs to the try block, so it is gone before the handler below clears the
        // fields and resets the retrieval flag.
        ReaderRetrievalFrame frame(*zedeDivideDll_);
        auto master = RetrieveOneRow("SELECT SUPPRESS_IN_OPAC, LIBRARY_ID FROM " + PrefixedTableName("BIB_MASTER") +
                                         " WHERE BIB_ID = " + bibRecordNumber_,
                                     2);
        // Suppressed unless the flag starts with an upper-case N: "n", "y", NULL,
        // blank and a missing master row all keep the record from the public, so
        // that a record written back never loses its suppression.
        bibRecordIsSuppressed_ = vb::Left(master[0], 1) != "N";
        // Without its master row the record reads with no library; its
        // suppression and library are not known, so it is never written back.
        if (master[0].empty() && master[1].empty()) {
            const std::string why = "bibliographic record " + bibRecordNumber_ + " has no row in " +
                                    PrefixedTableName("BIB_MASTER");
            // A remark left by the segment assembly is kept and this one is added after a
            // semicolon, so neither hides the other.
            bibRecordOddity_ = bibRecordOddity_.empty() ? why : bibRecordOddity_ + "; " + why;
        }
        // Just the library's number is stored here. Its names are looked up when
        // BibOwningLibraryName or one of its sisters is first asked, which spares a query for
        // callers that do not need them.
        bibOwningLibraryNumber_ = master[1];
        const std::string table = tableNamePrefix_ + "BIB_HISTORY WHERE BIB_ID = " + bibRecordNumber_;
        auto created = RetrieveOneRow("SELECT ACTION_DATE, OPERATOR_ID FROM " + table + " AND ACTION_TYPE_ID = 1", 2);
        if (!created[0].empty()) {
            bibCreateDate_ = created[0];
            bibCreateOperatorID_ = created[1];
        }
        auto updated = RetrieveOneRow("SELECT ACTION_DATE, OPERATOR_ID FROM " + table +
                                          " AND ACTION_TYPE_ID <> 1 AND ACTION_DATE IS NOT NULL ORDER BY ACTION_DATE DESC",
                                      2);
        if (!updated[0].empty()) {
            bibUpdateDate_ = updated[0];
            bibUpdateOperatorID_ = updated[1];
        }
    } catch (...) {
        // Half a record's data must not pass for the whole: nothing is kept.
        ClearBibFields();
        zedeDivideDll_->IsRetrieval(false);
        // The bare throw passes on the original error, whose number RetrieveWithOneReconnect needs
        // to recognise a refused connection.
        throw;
    }
    zedeDivideDll_->IsRetrieval(false);
}

void ReriRevazoDuvov7::RetrieveHoldRecord(std::string_view sHoldRecordNumber) {
    RetrieveWithOneReconnect([&] { RetrieveHoldRecordOnce(sHoldRecordNumber); });
}

void ReriRevazoDuvov7::RetrieveHoldRecordOnce(std::string_view sHoldRecordNumber) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(true);
    TestConnectionData();
    if (!sHoldRecordNumber.empty()) HoldRecordNumber(sHoldRecordNumber);
    if (holdRecordNumber_.empty()) Raise(vbObjectError + 1014, "No HoldingsRecordNumber supplied");
    CheckConnection();
    RetrieveRecordSegments(PrefixedTableName("MFHD_DATA"), holdRecordNumber_, holdRecord_);
    // The details are read only for a record that exists. They include the link to the
    // bibliographic record, the history, the call number and the location.
    if (!holdRecord_.empty()) {
        zedeDivideDll_->IsRetrieval(true);
        RetrieveHoldingsDetails(holdRecordNumber_);
    }
    zedeDivideDll_->IsRetrieval(false);
}

void ReriRevazoDuvov7::RetrieveHoldingsDetails(const std::string& holdId) {
    if (!databaseTested_) TestDatabaseForUnicode();
    TestConnectionData();
    {
        // The inner block ends this frame before TranslateLocationID is called, which opens a
        // frame of its own when the location is not in the cache.
        ReaderRetrievalFrame frame(*zedeDivideDll_);
        holdBibRecordNumber_.clear();
        MyCheckVoyagerConnection();
        ZedeDivideDllClass6& z = *zedeDivideDll_;
        auto links = RetrieveOneRow("SELECT BIB_ID FROM " + PrefixedTableName("BIB_MFHD") + " WHERE MFHD_ID = '" +
                                        holdId + "' ORDER BY BIB_ID",
                                    1);
        holdBibRecordNumber_ = links[0];
        // RetrieveOneRow has taken the first link, and this steps the same statement one row
        // further. With links to records 12 and 40, holdBibRecordNumber_ is 12 and the second row
        // sets the flag. It must come before the next query, which uses the statement again.
        z.RealNextRow(z.RetrieveStatement());
        holdRecordIsMultiplyLinked_ = !z.CurrentRow(1).empty();
        const std::string table = tableNamePrefix_ + "MFHD_HISTORY WHERE MFHD_ID = " + holdId;
        // The ascending order takes the earliest creation if there are several, while the update
        // query below takes the latest of its rows.
        auto created = RetrieveOneRow("SELECT ACTION_DATE, OPERATOR_ID FROM " + table +
                                          " AND ACTION_TYPE_ID = 1 AND ACTION_DATE IS NOT NULL ORDER BY ACTION_DATE",
                                      2);
        if (!created[0].empty()) {
            holdCreateDate_ = created[0];
            holdCreateOperatorID_ = created[1];
        }
        auto updated = RetrieveOneRow("SELECT ACTION_DATE, OPERATOR_ID FROM " + table +
                                          " AND ACTION_TYPE_ID <> 1 AND ACTION_DATE IS NOT NULL ORDER BY ACTION_DATE DESC",
                                      2);
        if (!updated[0].empty()) {
            holdUpdateDate_ = updated[0];
            holdUpdateOperatorID_ = updated[1];
        }
        auto master = RetrieveOneRow(
            "SELECT T1.SUPPRESS_IN_OPAC, T1.LOCATION_ID, T1.NORMALIZED_CALL_NO, T1.DISPLAY_CALL_NO, T1.CALL_NO_TYPE, "
            "T2.LOCATION_CODE FROM " +
                PrefixedTableName("MFHD_MASTER") + " T1, " + tableNamePrefix_ + "LOCATION T2 WHERE T1.MFHD_ID = '" +
                holdId + "' AND T2.LOCATION_ID = T1.LOCATION_ID",
            6);
        // A Y in either case suppresses, and anything else, blank included, does not. The
        // bibliographic flag is read by the opposite rule, so the two tests cannot share one
        // helper.
        holdRecordIsSuppressed_ = vb::UCase(vb::Left(master[0], 1)) == "Y";
        holdLocationID_ = master[1];
        holdCallNoNormalized_ = master[2];
        holdCallNoDisplay_ = master[3];
        holdCallNoType_ = master[4];
    }
    // The location's own suppression is received here and dropped, so that it does not overwrite
    // the flag of the holdings record.
    bool suppressed = false;
    // An empty location ID is allowed and leaves the four location texts blank.
    TranslateLocationID(holdLocationID_, holdLocationCode_, holdLocationName_, holdLocationDisplay_,
                        holdLocationSpine_, suppressed);
}

// ----- Owning library -----

void ReriRevazoDuvov7::LookUpLibraryNames(const std::string& libraryId, std::string& name, std::string& displayName,
                                          std::string& nucCode) {
    // This cache has no size limit and no hit counts, unlike the one for locations: each library
    // asked for stays in it. The method opens no retrieval frame itself, so a caller must hold
    // one, as its three callers do, in case the query is needed.
    for (const LibraryCacheEntry& e : libraryCache_) {
        if (e.ID == libraryId) {
            name = e.Name;
            displayName = e.DisplayName;
            nucCode = e.NucCode;
            return;
        }
    }
    auto row = RetrieveOneRow("SELECT LIBRARY_NAME, LIBRARY_DISPLAY_NAME, NUC_CODE FROM " + PrefixedTableName("LIBRARY") +
                                  " WHERE LIBRARY_ID = " + QuoteSqlLiteral(libraryId),
                              3);
    name = row[0];
    displayName = row[1];
    nucCode = row[2];
    libraryCache_.push_back({libraryId, displayName, name, nucCode});
}

// The stored number is returned without a query if RetrieveBibRecord or an earlier call has found
// it. Otherwise the master row is read and the names are filled in the same step. A record without
// a library gives an empty string, and the next call queries again.
std::string ReriRevazoDuvov7::BibOwningLibraryNumber() {
    if (!bibOwningLibraryNumber_.empty()) return bibOwningLibraryNumber_;
    if (bibRecordNumber_.empty()) Raise(vbObjectError + 1012, "No BibliographicRecordNumber supplied");
    CheckConnection();
    MyCheckVoyagerConnection();
    // Through the retrieval set, so that the caller's current row stays as it is.
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    bibOwningLibraryNumber_ = RetrieveOneRow("SELECT LIBRARY_ID FROM " + PrefixedTableName("BIB_MASTER") +
                                                 " WHERE BIB_ID = " + bibRecordNumber_,
                                             1)[0];
    if (bibOwningLibraryNumber_.empty()) return "";
    LookUpLibraryNames(bibOwningLibraryNumber_, bibOwningLibraryName_, bibOwningLibraryDisplayName_,
                       bibOwningLibraryNucCode_);
    return bibOwningLibraryNumber_;
}

std::string ReriRevazoDuvov7::BibOwningLibraryName() {
    if (bibOwningLibraryName_.empty()) {
        std::string number = BibOwningLibraryNumber();
        // If BibOwningLibraryNumber had to query, it has filled the names already and this is
        // skipped. If the number was known from the record's retrieval, the names are still
        // missing and are fetched here. Testing the display name as well avoids a second lookup
        // for a library that has just that one.
        if (!number.empty() && bibOwningLibraryName_.empty() && bibOwningLibraryDisplayName_.empty()) {
            CheckConnection();
            MyCheckVoyagerConnection();
            ReaderRetrievalFrame frame(*zedeDivideDll_);
            LookUpLibraryNames(number, bibOwningLibraryName_, bibOwningLibraryDisplayName_, bibOwningLibraryNucCode_);
        }
    }
    return bibOwningLibraryName_;
}

std::string ReriRevazoDuvov7::BibOwningLibraryDisplayName() {
    // Called for its effect, not its result: the lookup behind it fills the name, the display name
    // and the NUC code together.
    if (bibOwningLibraryDisplayName_.empty()) BibOwningLibraryName();
    return bibOwningLibraryDisplayName_;
}

std::string ReriRevazoDuvov7::BibOwningLibraryNucCode() {
    if (bibOwningLibraryNucCode_.empty()) BibOwningLibraryName();
    return bibOwningLibraryNucCode_;
}

// Answers for any record through the reference parameters and leaves the reader's own
// bibliographic fields alone. It shares the library cache with the methods above.
void ReriRevazoDuvov7::RetrieveOwningLibraryForBib(std::string_view sBibliographicRecordNumber,
                                                   std::string& sOwningLibraryID, std::string& sOwningLibraryName,
                                                   std::string& sOwningLibraryDisplayName,
                                                   std::string& sOwningLibraryNucCode) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(true);
    if (sBibliographicRecordNumber.empty()) {
        zedeDivideDll_->IsRetrieval(false);
        Raise(vbObjectError + 1012, "No BibliographicRecordNumber supplied");
    }
    TestConnectionData();
    sOwningLibraryID.clear();
    sOwningLibraryName.clear();
    sOwningLibraryDisplayName.clear();
    sOwningLibraryNucCode.clear();
    if (!databaseTested_) TestDatabaseForUnicode();
    MyCheckVoyagerConnection();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    // This number has not passed through the BibRecordNumber setter and its digit check, so it is
    // trimmed and quoted as a literal.
    sOwningLibraryID = RetrieveOneRow("SELECT LIBRARY_ID FROM " + PrefixedTableName("BIB_MASTER") + " WHERE BIB_ID = " +
                                          QuoteSqlLiteral(vb::Trim(sBibliographicRecordNumber)),
                                      1)[0];
    if (sOwningLibraryID.empty()) return;
    LookUpLibraryNames(sOwningLibraryID, sOwningLibraryName, sOwningLibraryDisplayName, sOwningLibraryNucCode);
}

// ----- Link searches -----

void ReriRevazoDuvov7::RunLinkSearch(const std::string& sql, std::int16_t& iResultSet, bool selectSetFirst) {
    // The request is kept because iResultSet may be overwritten at the end. A negative number
    // leaves the current set selected, and 0 asks to be told the number of the set that was used.
    const std::int16_t asked = iResultSet;
    if (selectSetFirst && asked >= 0) ResultSet(asked);
    CheckConnection();
    MyCheckVoyagerConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    z.AssignStatementHandle();
    // The set's previous statement is freed before the new search runs in it, so its old rows are
    // no longer available afterwards.
    z.FreeStatement(z.ResultSetStatement());
    z.MyExecuteSQL(sql, z.ResultSetStatement(), false);
    z.DisplayResultHeaders();
    currentResultSet_ = z.ResultSet();
    if (asked == 0) iResultSet = currentResultSet_;
}

void ReriRevazoDuvov7::SearchHoldNumbersForBib(std::string_view sBibliographicRecordNumber, std::int16_t& iResultSet) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(false);
    // The set is selected here, before the record number is checked, so false is passed to
    // RunLinkSearch to keep it from selecting again.
    if (iResultSet >= 0) ResultSet(iResultSet);
    TestConnectionData();
    // Passing a number makes it the current record and clears the fields of the one retrieved
    // before, even if the number is the same.
    if (!sBibliographicRecordNumber.empty()) BibRecordNumber(sBibliographicRecordNumber);
    else if (bibRecordNumber_.empty()) Raise(vbObjectError + 1012, "No BibliographicRecordNumber supplied");
    RunLinkSearch("SELECT MFHD_ID FROM " + PrefixedTableName("BIB_MFHD") + " WHERE BIB_ID = '" + bibRecordNumber_ +
                      "' ORDER BY MFHD_ID",
                  iResultSet, false);
}

void ReriRevazoDuvov7::SearchItemNumbersForHold(std::string_view sHoldingsRecordNumber, std::int16_t& iResultSet) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(false);
    if (iResultSet >= 0) ResultSet(iResultSet);
    TestConnectionData();
    // The number already current is not set again, so the holdings record in memory survives a
    // search for its items. The texts are compared as given: one with outer blanks counts as
    // different and clears the fields.
    if (!sHoldingsRecordNumber.empty() && sHoldingsRecordNumber != holdRecordNumber_) {
        HoldRecordNumber(sHoldingsRecordNumber);
    } else if (sHoldingsRecordNumber.empty() && holdRecordNumber_.empty()) {
        Raise(vbObjectError + 1014, "No holdings record number supplied");
    }
    RunLinkSearch("SELECT ITEM_ID FROM " + PrefixedTableName("MFHD_ITEM") + " WHERE MFHD_ID = '" + holdRecordNumber_ +
                      "' ORDER BY ITEM_ID",
                  iResultSet, false);
}

void ReriRevazoDuvov7::SearchBibNumbersForHold(std::string_view sHoldingRecordNumber, std::int16_t& iResultSet) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(false);
    // Here any number passed is set again, so the holdings fields are cleared even for the current
    // one.
    if (!sHoldingRecordNumber.empty()) HoldRecordNumber(sHoldingRecordNumber);
    else if (holdRecordNumber_.empty()) Raise(vbObjectError + 1014, "No holding record number supplied");
    TestConnectionData();
    RunLinkSearch("SELECT BIB_ID FROM " + PrefixedTableName("BIB_MFHD") + " WHERE MFHD_ID = '" + holdRecordNumber_ +
                      "' ORDER BY BIB_ID",
                  iResultSet, true);
}

// ----- Dates -----

double ReriRevazoDuvov7::TextToDate(std::string_view text) {
    // Takes yyyy-mm-dd, yyyy/mm/dd or mm/dd/yyyy, with an optional time, and gives whole days
    // since 30 December 1899 plus the time as a fraction of a day. "2000-01-01 12:00" becomes
    // 36526.5. Anything else throws through fail, so the code after each test can rely on it.
    std::string t = vb::Trim(text);
    std::size_t pos = 0;
    int a = 0, b = 0, c = 0, y = 0, m = 0, d = 0;
    auto fail = [] {
        throw Error(vbObjectError + 1057, "VuriRize", "Date is empty and connot be converted");
    };
    if (!ReadNumber(t, pos, 4, a)) fail();
    const std::size_t firstLength = pos;
    if (pos >= t.size() || (t[pos] != '-' && t[pos] != '/')) fail();
    const char sep = t[pos++];
    // The tests run from left to right and each moves pos, so their order is the order of the
    // text. The length is checked before the character is read, and both separators must be the
    // same.
    if (!ReadNumber(t, pos, 2, b) || pos >= t.size() || t[pos++] != sep || !ReadNumber(t, pos, 4, c)) fail();
    // Four leading digits mean the year comes first. Otherwise slashes mean the month comes first,
    // and a text such as 01-02-2000 is refused.
    if (firstLength == 4) {
        y = a, m = b, d = c;
    } else if (sep == '/') {
        m = a, d = b, y = c;  // mm/dd/yyyy
    } else {
        fail();
    }
    // The month must be in range before it is used as an index into kDays below. Years under 100
    // are refused and not completed, so 1/2/99 fails.
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 100) fail();
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table gives February 29 days, and the second half takes the last one back outside leap
    // years: 29 February 2000 passes, 29 February 1900 does not.
    if (d > kDays[static_cast<std::size_t>(m - 1)] || (m == 2 && d == 29 && !leap)) fail();
    double value = static_cast<double>(DaysFromOleEpoch(y, m, d));
    if (pos < t.size()) {
        // Once anything follows the date, at least hours and minutes are required; the seconds and
        // their decimals may be missing.
        if (t[pos] != ' ' && t[pos] != 'T') fail();
        ++pos;
        int hh = 0, mi = 0, ss = 0;
        if (!ReadNumber(t, pos, 2, hh) || pos >= t.size() || t[pos++] != ':' || !ReadNumber(t, pos, 2, mi)) fail();
        double fraction = 0;
        if (pos < t.size() && t[pos] == ':') {
            ++pos;
            if (!ReadNumber(t, pos, 2, ss)) fail();
            if (pos < t.size() && t[pos] == '.') {
                ++pos;
                // Each decimal digit counts a tenth of the one before it, so ".25" adds 0.2 and
                // 0.05 seconds.
                double scale = 0.1;
                while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') fraction += (t[pos++] - '0') * scale, scale /= 10;
            }
        }
        // The whole text must be used up, so a trailing AM, PM or time zone is refused and not
        // silently ignored.
        if (pos != t.size() || hh > 23 || mi > 59 || ss > 59) fail();
        // The time is turned into seconds and divided by the 86400 of a day, so 18:00 adds 0.75.
        value += (hh * 3600.0 + mi * 60.0 + ss + fraction) / 86400.0;
    }
    return value;
}

// The date properties below must not throw for a record without a date, so empty or unreadable
// text becomes 0. That is also the value of 30 December 1899, so callers should take 0 as no date.
double ReriRevazoDuvov7::DateValueOrZero(const std::string& text) {
    try {
        return TextToDate(text);
    } catch (const Error&) {
        return 0.0;
    }
}

// The choice depends on whether there is an update text, not on whether it can be read: an
// unreadable update date gives 0 and does not fall back to the creation date.
double ReriRevazoDuvov7::LastModified(const std::string& update, const std::string& create) {
    return !update.empty() ? DateValueOrZero(update) : DateValueOrZero(create);
}

// These properties convert the stored text at each call, so they follow the fields as soon as a
// record is retrieved or cleared.
double ReriRevazoDuvov7::AuthCreateDateVB() const { return DateValueOrZero(authCreateDate_); }
double ReriRevazoDuvov7::AuthUpdateDateVB() const { return DateValueOrZero(authUpdateDate_); }
double ReriRevazoDuvov7::BibCreateDateVB() const { return DateValueOrZero(bibCreateDate_); }
double ReriRevazoDuvov7::BibUpdateDateVB() const { return DateValueOrZero(bibUpdateDate_); }
double ReriRevazoDuvov7::HoldCreateDateVB() const { return DateValueOrZero(holdCreateDate_); }
double ReriRevazoDuvov7::HoldUpdateDateVB() const { return DateValueOrZero(holdUpdateDate_); }
double ReriRevazoDuvov7::AuthDateLastModifiedVB() const { return LastModified(authUpdateDate_, authCreateDate_); }
double ReriRevazoDuvov7::BibDateLastModifiedVB() const { return LastModified(bibUpdateDate_, bibCreateDate_); }
double ReriRevazoDuvov7::HoldDateLastModifiedVB() const { return LastModified(holdUpdateDate_, holdCreateDate_); }

}  // namespace quillmark
