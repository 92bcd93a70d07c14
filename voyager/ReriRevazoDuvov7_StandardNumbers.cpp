// The Voyager reader's standard-number search over the authority and
// bibliographic index tables.
#include "platform/Error.h"
#include "platform/VbString.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/SqlText.h"

namespace quillmark {

namespace {
// Turns a tag, a subfield code and a number into one query over an index table and hands it to
// RunSearch. The setters check and store the search terms, StandardNumberIndexCodes maps tag and
// subfield to index codes, and SearchStandardNumberIndex normalizes the number and builds the
// statement with its bound values. The terms outlive a call, so a later search may leave some of
// them empty and reuse the stored ones. They must be stored before the codes are worked out, which
// is the order SearchStandardNumber follows.
const int kInvalid = static_cast<int>(ErrorCode::InvalidPropertyValue);
}

void ReriRevazoDuvov7::StandardNumberTag(std::string_view value) {
    if ((value.size() != 3 && value.size() != 4) || !IsDigitsOnly(value.substr(0, 3))) {
        Raise(kInvalid, "Invalid value for StandardNumberTag property");
    }
    standardNumberTag_ = value;
}

void ReriRevazoDuvov7::StandardNumberSubfieldCode(std::string_view value) {
    static constexpr std::string_view kCodes = "abcdefghijklmnopqrstuvwxyz0123456789*";
    // Either case passes and lower case is stored; StandardNumberIndexCodes turns it to upper case
    // again when it forms a code. The "*" asks for the codes listed there for the tag.
    if (value.size() != 1 || kCodes.find(vb::LCaseChar(value[0])) == std::string_view::npos) {
        Raise(kInvalid, "Invalid value for StandardNumberSubfieldCode property");
    }
    standardNumberSubfieldCode_ = vb::LCase(value);
}

std::string ReriRevazoDuvov7::StandardNumberIndexCodes(char recordType, const std::string& tag,
                                                       const std::string& subfieldCode) {
    // A four-character tag is taken as a full index code, so the subfield code and the record type
    // play no part here.
    if (tag.size() == 4) return tag;
    if (subfieldCode.size() != 1) Raise(vbObjectError + 1035, "Invalid value for subfield code");
    if (tag.size() != 3) Raise(vbObjectError + 1034, "Invalid value for tag");
    const std::string code = vb::UCase(subfieldCode);
    if (recordType == 'B') {
        // Tag "020" with "a" gives "020A", while "*" gives a ready-made SQL list such as ('020A',
        // '020Z'), or a bare code where the tag has just one. SearchStandardNumberIndex tells the
        // two forms apart by the separator between quoted codes.
        if (code != "*") return tag + code;
        if (tag == "010") return "('010A', '010Z')";
        if (tag == "019") return "019A";
        if (tag == "020") return "('020A', '020Z')";
        if (tag == "022") return "('022A', '022Y', '022Z')";
        if (tag == "024") return "('024A', '024Z')";
        if (tag == "028") return "028A";
        if (tag == "035") return "('035A', '035Z', '0359')";
        Raise(vbObjectError + 1022, "Invalid combination of StandardNumberSubfieldCode and StandardNumberTag properties");
    }
    if (code != "*") {
        // The tag's first digit gives way to "A": tag "010" with subfield "z" gives "A10Z". Three
        // results are accepted, and other pairs reach the Raise at the end.
        std::string c = "A" + tag.substr(1, 2) + code;
        if (c == "A10A" || c == "A10Z" || c == "A35A") return c;
    } else if (tag == "010") {
        return "('A10A', 'A10Z')";
    } else if (tag == "035") {
        return "A35A";
    }
    Raise(vbObjectError + 1022, "Invalid combination of tag and subfield code");
}

void ReriRevazoDuvov7::SearchStandardNumber(std::string_view sRecordType, std::string_view sStandardNumberTag,
                                            std::string_view sStandardNumberSubfieldCode,
                                            std::string_view sStandardNumber, std::int16_t& iResultSet,
                                            bool bStandardNumberIsTruncated, bool bDoNotNormalizeStandardNumber) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(false);
    // Only the first letter after trimming counts, in either case. "A" selects the authority
    // index; B, D, F, M, P, S and U select the bibliographic one.
    const std::string type = vb::UCase(vb::Left(vb::Trim(sRecordType), 1));
    char recordType;
    if (type == "A") recordType = 'A';
    else if (!type.empty() && std::string_view("BDFMPSU").find(type[0]) != std::string_view::npos) recordType = 'B';
    else Raise(vbObjectError + 1066, "Unrecognized RecordType code (must be A or B)");
    if (!sStandardNumberTag.empty()) StandardNumberTag(sStandardNumberTag);
    if (!sStandardNumberSubfieldCode.empty()) StandardNumberSubfieldCode(sStandardNumberSubfieldCode);
    if (!sStandardNumber.empty()) standardNumber_ = sStandardNumber;
    // With all three terms empty the two flags passed in are ignored, so such a call runs the
    // stored search again under its stored flags.
    if (!sStandardNumberTag.empty() || !sStandardNumberSubfieldCode.empty() || !sStandardNumber.empty()) {
        standardNumberIsTruncated_ = bStandardNumberIsTruncated;
        doNotNormalizeStandardNumber_ = bDoNotNormalizeStandardNumber;
    }
    standardNumberIndexCodes_ = StandardNumberIndexCodes(recordType, standardNumberTag_, standardNumberSubfieldCode_);
    const std::int16_t asked = iResultSet;
    // A negative number skips ResultSet, while zero or more is passed to it. Only for zero is the
    // caller's variable changed, to receive the current set's number.
    if (asked >= 0) ResultSet(asked);
    if (standardNumber_.empty()) Raise(vbObjectError + 1021, "No StandardNumber supplied");
    TestConnectionData();
    CheckConnection();
    SearchStandardNumberIndex(standardNumber_, standardNumberIndexCodes_,
                              PrefixedTableName(recordType == 'A' ? "AUTH_INDEX" : "BIB_INDEX"));
    if (asked == 0) iResultSet = currentResultSet_;
}

void ReriRevazoDuvov7::SearchAuthStandardNumber(std::string_view sStandardNumberTag,
                                                std::string_view sStandardNumberSubfieldCode,
                                                std::string_view sStandardNumber, std::int16_t& iResultSet,
                                                bool bStandardNumberIsTruncated, bool bDoNotNormalizeStandardNumber) {
    SearchStandardNumber("A", sStandardNumberTag, sStandardNumberSubfieldCode, sStandardNumber, iResultSet,
                         bStandardNumberIsTruncated, bDoNotNormalizeStandardNumber);
}

void ReriRevazoDuvov7::SearchBibStandardNumber(std::string_view sStandardNumberTag,
                                               std::string_view sStandardNumberSubfieldCode,
                                               std::string_view sStandardNumber, std::int16_t& iResultSet,
                                               bool bStandardNumberIsTruncated, bool bDoNotNormalizeStandardNumber) {
    SearchStandardNumber("B", sStandardNumberTag, sStandardNumberSubfieldCode, sStandardNumber, iResultSet,
                         bStandardNumberIsTruncated, bDoNotNormalizeStandardNumber);
}

void ReriRevazoDuvov7::SearchStandardNumberIndex(const std::string& number, const std::string& indexCodes,
                                                 const std::string& indexTable) {
    zedeDivideDll_->IsRetrieval(false);
    standardNumberNormalized_ =
        doNotNormalizeStandardNumber_ ? number : myMarcRecord1_->NormalizeStandardNumber(standardNumberTag_, number);
    // A number that was not empty may be empty after normalizing. With truncation it would then
    // become the bare pattern "%", which matches any heading.
    if (standardNumberNormalized_.empty()) Raise(vbObjectError + 1021, "No StandardNumber supplied");
    const std::string idColumn = indexTable.find("AUTH_INDEX") != std::string::npos ? "AUTH_ID" : "BIB_ID";
    // Values are added in the order of their question marks: the number first, then the index code
    // when it is a single one.
    std::vector<std::string> values;
    std::string sql = "SELECT " + idColumn + ", INDEX_CODE, RAWTOHEX(DISPLAY_HEADING), NORMAL_HEADING FROM " +
                      indexTable + " WHERE NORMAL_HEADING ";
    if (standardNumberIsTruncated_) {
        // The number's own "%" and "_" match only themselves.
        sql += "LIKE ?" + std::string(kLikeEscapeClause);
        values.push_back(EscapeLikePattern(standardNumberNormalized_) + "%");
    } else {
        sql += "= ?";
        values.push_back(standardNumberNormalized_);
    }
    // A code list comes from the table of codes above, never from outside.
    if (indexCodes.find("', '") != std::string::npos) {
        // A placeholder holds one value, so a list has to go into the text itself. A
        // four-character tag cannot pass for a list, as it begins with three digits.
        sql += " AND INDEX_CODE IN " + indexCodes;
    } else {
        sql += " AND INDEX_CODE = ?";
        values.push_back(indexCodes);
    }
    RunSearch(sql, 2, values);
}

}  // namespace quillmark
