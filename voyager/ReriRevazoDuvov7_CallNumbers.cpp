// The Voyager reader's call-number search over the holdings records or the
// bibliographic index, and the call-number types it is given by code or name.
#include "platform/Error.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"
#include "voyager/ReaderRetrievalFrame.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/SqlText.h"

namespace quillmark {

namespace {

const int kInvalid = static_cast<int>(ErrorCode::InvalidPropertyValue);

// The types known when the database has no table of them.
const CallNumberTypeEntry kBuiltInCallNumberTypes[] = {
    {"0", "lcc"}, {"1", "ddc"}, {"2", "nlm"}, {"3", "sudocs"}, {"8", "z"}, {"c", "cacodoc"},
};

}  // namespace

// The list is built in a local vector and moved into callNumberTypes_ at the end, with the flag
// set last. An error on the way up therefore leaves the old list in place and the next
// CallNumberType call tries again.
void ReriRevazoDuvov7::LoadCallNumberTypes() {
    CheckConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    MyCheckVoyagerConnection();
    std::vector<CallNumberTypeEntry> types;
    {
        ReaderRetrievalFrame frame(*zedeDivideDll_);
        ZedeDivideDllClass6& z = *zedeDivideDll_;
        bool tableRead = true;
        try {
            // Only the execution is guarded. An error while rows are fetched goes to the caller
            // and does not bring in the built-in types.
            z.MyExecuteSQL("SELECT CALL_NO_TYPE, CALL_NO_CODE FROM " + tableNamePrefix_ + "CALL_NO_TYPE",
                           z.RetrieveStatement(), false);
        } catch (const Error&) {
            tableRead = false;  // no such table: the built-in types serve
        }
        if (tableRead) {
            z.ResultSetColumns(2);
            for (;;) {
                z.RealNextRow(z.RetrieveStatement());
                const std::string code = z.CurrentRow(1);
                // An empty code marks the end of the rows.
                if (code.empty()) break;
                // The code is cut to its first character, because CallNumberType compares codes
                // only with values one character long.
                types.push_back({code.substr(0, 1), z.CurrentRow(2)});
            }
        } else {
            types.assign(std::begin(kBuiltInCallNumberTypes), std::end(kBuiltInCallNumberTypes));
        }
    }
    callNumberTypes_ = std::move(types);
    callNumberTypesLoaded_ = true;
}

// The value is first looked up in the loaded list and then judged by its first letter. A code
// found the second way is not checked against the list, so "u" can be set although no entry has
// it.
void ReriRevazoDuvov7::CallNumberType(std::string_view value) {
    auto refuse = [this] { Raise(kInvalid, "Invalid value for CallNumberType property"); };
    // An empty value has to stop here, since upper[0] below needs a character.
    if (value.empty()) refuse();
    if (!callNumberTypesLoaded_) LoadCallNumberTypes();
    for (const CallNumberTypeEntry& e : callNumberTypes_) {
        // One character is compared as a code, anything longer as a name, and case counts. With
        // the built-in types "lcc" matches here and gives "0", while "LCC" falls through to the
        // switch, where 'L' gives the same "0".
        if (value.size() == 1 ? e.TypeCode == value : e.TypeName == value) {
            callNumberType_ = e.TypeCode;
            return;
        }
    }
    const std::string upper = vb::UCase(value);
    std::string code;
    switch (upper[0]) {
        case '0':
        case 'L': code = "0"; break;
        case '1':
        case 'D': code = "1"; break;
        case '2': code = "2"; break;
        // "NAL" or any N value containing "AGR" gives "n"; every other N value, such as "NLM",
        // gives "2".
        case 'N': code = upper.find("AGR") != std::string::npos || upper == "NAL" ? "n" : "2"; break;
        case '3':
        case 'S': code = "3"; break;
        // A 7 followed by a type name selects that entry: "7DDC" is looked up as "ddc" and gives
        // "1" with the built-in types. A name that is not in the list is refused.
        case '7': {
            const std::string name = vb::LCase(value.substr(1));
            for (const CallNumberTypeEntry& e : callNumberTypes_) {
                if (e.TypeName == name) {
                    code = e.TypeCode;
                    break;
                }
            }
            if (code.empty()) refuse();
            break;
        }
        case 'C':
            // The order of the tests decides when several match: "CAM MA" gives "m", "CAM ME"
            // gives "b", "CAM DE" gives "g", and a plain "CAM" gives "m" again.
            if (upper.rfind("CAM", 0) == 0) {
                if (upper.find(" MA") != std::string::npos) code = "m";
                else if (upper.find(" ME") != std::string::npos) code = "b";
                else if (upper.find(" DE") != std::string::npos) code = "g";
                else code = "m";
            } else {
                code = "c";
            }
            break;
        case 'M': code = "m"; break;
        case 'U': code = "u"; break;
        case 'Y': code = "y"; break;
        case '8':
        case 'O': code = "8"; break;
        // SearchCallNumber reads "*" as no restriction to one type.
        case '*':
        case 'A': code = "*"; break;
        default: refuse();
    }
    callNumberType_ = code;
}

void ReriRevazoDuvov7::SearchCallNumber(std::string_view sCallNumbertype, std::string_view sCallNumber) {
    // With -1 the search runs in the current result set and no number is written back.
    std::int16_t current = -1;
    SearchCallNumber(sCallNumbertype, sCallNumber, current);
}

// A negative iResultSet keeps the current set, zero or more selects one through ResultSet, and
// zero is replaced on return by the number of the set used. Empty arguments fall back on the
// stored type and call number.
void ReriRevazoDuvov7::SearchCallNumber(std::string_view sCallNumbertype, std::string_view sCallNumber,
                                        std::int16_t& iResultSet, bool bCallNumberIsTruncated,
                                        bool bSearchCallNumberNative, bool bTrimSpacesFromNormalizedCallNumber,
                                        bool bSearchBibIndexInsteadOfMfhdMaster) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(false);
    if (!sCallNumbertype.empty()) CallNumberType(sCallNumbertype);
    if (!sCallNumber.empty()) callNumber_ = sCallNumber;
    // With both arguments empty the stored search is repeated, so its three flags stay as they
    // were and those passed in are ignored.
    if (!sCallNumbertype.empty() || !sCallNumber.empty()) {
        callNumberIsTruncated_ = bCallNumberIsTruncated;
        searchCallNumberNative_ = bSearchCallNumberNative;
        trimSpacesFromNormalizedCallNumber_ = bTrimSpacesFromNormalizedCallNumber;
    }
    // Noted before normalizing, because RTrim below strips the blank. Put back, it makes a
    // truncated search stop at a word end: the pattern ends in " %" instead of "%".
    const bool finalBlank = !callNumber_.empty() && callNumber_.back() == ' ' && !trimSpacesFromNormalizedCallNumber_;
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    if (callNumber_.empty()) Raise(vbObjectError + 1024, "No CallNumber supplied");
    if (callNumberType_.empty()) Raise(vbObjectError + 1025, "No CallNumberType supplied");
    TestConnectionData();
    CheckConnection();
    MyCheckVoyagerConnection();
    if (!databaseTested_) TestDatabaseForUnicode();

    if (searchCallNumberNative_) {
        callNumberNormalized_ = callNumber_;
    } else {
        callNumberNormalized_ = vb::RTrim(myMarcRecord1_->NormalizeCallNumber(callNumber_, callNumberType_));
        if (finalBlank && !callNumberNormalized_.empty()) callNumberNormalized_ += ' ';
        if (callNumberNormalized_.empty()) Raise(vbObjectError + 1024, "No (normalized) CallNumber supplied");
    }

    std::string sql;
    std::string displayColumn, normalColumn;
    // Both statements give an ID, a code, the display text in hexadecimal and the normalized text,
    // in that order, so the rows read alike by position.
    if (bSearchBibIndexInsteadOfMfhdMaster) {
        sql = "SELECT BIB_ID, INDEX_CODE, RAWTOHEX(DISPLAY_HEADING), NORMAL_HEADING FROM " +
              PrefixedTableName("BIB_INDEX") + " WHERE ";
        displayColumn = "DISPLAY_HEADING";
        normalColumn = "NORMAL_HEADING";
    } else {
        sql = "SELECT MFHD_ID, CALL_NO_TYPE, RAWTOHEX(DISPLAY_CALL_NO), NORMALIZED_CALL_NO FROM " +
              PrefixedTableName("MFHD_MASTER") + " WHERE ";
        displayColumn = "DISPLAY_CALL_NO";
        normalColumn = "NORMALIZED_CALL_NO";
    }
    std::vector<std::string> values;
    if (searchCallNumberNative_) {
        // The display column holds octets: it is compared in hexadecimal with the
        // call number's octets, so that no database reads one as the other.
        const std::string hex = TextToHex(callNumber_);
        // Hexadecimal digits hold no LIKE wildcard, so no escape is needed here: "QA" becomes 5141
        // and the pattern 5141%.
        if (callNumberIsTruncated_) {
            sql += "RAWTOHEX(" + displayColumn + ") LIKE ?";
            values.push_back(hex + "%");
        } else {
            sql += "RAWTOHEX(" + displayColumn + ") = ?";
            values.push_back(hex);
        }
    } else if (callNumberIsTruncated_) {
        sql += normalColumn + " LIKE ?" + std::string(kLikeEscapeClause);
        values.push_back(EscapeLikePattern(callNumberNormalized_) + "%");
    } else {
        sql += normalColumn + " = ?";
        values.push_back(callNumberNormalized_);
    }
    // The bibliographic index has no type column, so the type is turned into an index code. Types
    // other than 0 to 3, "*" among them, search all codes beginning with 0.
    if (bSearchBibIndexInsteadOfMfhdMaster) {
        if (callNumberType_ == "0") sql += " AND INDEX_CODE = '0500'";
        else if (callNumberType_ == "1") sql += " AND INDEX_CODE = '0820'";
        else if (callNumberType_ == "2") sql += " AND INDEX_CODE = '0600'";
        else if (callNumberType_ == "3") sql += " AND INDEX_CODE = '0700'";
        else sql += " AND INDEX_CODE LIKE '0%'";
    } else if (callNumberType_ != "*") {
        sql += " AND CALL_NO_TYPE = ?";
        values.push_back(callNumberType_);
    }
    // The values must stand in the order of the question marks: the call number first, then the
    // type if there is one.
    RunSearch(sql, 7, values);
    if (asked == 0) iResultSet = currentResultSet_;
}

}  // namespace quillmark
