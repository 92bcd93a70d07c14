// The Voyager reader's heading, subdivision and URL searches.
#include "platform/Error.h"
#include "platform/VbString.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/SqlText.h"

namespace quillmark {

namespace {

// These lists are pasted into the statement as they stand after INDEX_CODE IN, so each needs its
// own brackets and quotes. A code may be in several lists: 400H is in both the personal and the
// uniform one.
const char* const kPersonal = "('100H', '400H', '600H', '700H', '800H')";
const char* const kCorporate = "('110H', '111H', '410H', '411H', '610H', '611H', '651H', '710H', '711H', '810H', '811H')";
const char* const kUniform = "('1300', '2400', '400H', '410H', '411H', '4400', '630H', '7300', '800H', '810H', '811H', '8300')";
const char* const kSubjects = "('600H', '610H', '611H', '630H', '6500', '6501', '6502', '6503', '6504', '6505', '6506', "
                              "'6507', '651H', '654H', '655H')";
const char* const kTitles = "('2100', '2110', '2120', '2140', '2220', '2400', '2450', '2460', '2470', '7400', '7600', "
                            "'7620', '7670', '7720', '7730', '7800', '7850')";

// The placeholder searched for an empty heading: it matches no normalized heading.
const char* const kNoHeading = "3 4 X X X 1 7 9 x x x";

// Each code character as a quoted literal, joined by ", ": "a" gives 'a' and "ab"
// gives ('a', 'b').
std::string QuotedCodeList(std::string_view codes) {
    std::string list;
    for (char c : codes) {
        if (!list.empty()) list += ", ";
        list += QuoteSqlLiteral(std::string_view(&c, 1));
    }
    return codes.size() > 1 ? "(" + list + ")" : list;
}

// The restriction of one column to the codes: "= 'a'" or "IN ('a', 'b')".
std::string CodeRestriction(std::string_view column, std::string_view codes) {
    // No codes, or "*", means no restriction, and the caller's statement stays as it is.
    if (codes.empty() || codes == "*") return "";
    const std::string list = QuotedCodeList(codes);
    // The separator ", " appears only between two literals, so it tells a list from a single code.
    // For INDEX_TYPE, "a" gives " AND INDEX_TYPE = 'a'" and "ab" gives " AND INDEX_TYPE IN ('a',
    // 'b')".
    const bool several = list.find(", ") != std::string::npos;
    return " AND " + std::string(column) + (several ? " IN " : " = ") + list;
}

// The ID comes back unchanged once it is known to be all digits. The searches by ID depend on
// this, because they join it to the SQL text without quotes or a placeholder.
std::string CheckedId(std::string_view id, const char* missing, const char* notNumeric) {
    if (id.empty()) throw Error(vbObjectError + 1069, "VuriRize", missing);
    if (!IsDigitsOnly(id)) throw Error(vbObjectError + 1070, "VuriRize", notNumeric);
    return std::string(id);
}

}  // namespace

// All headings and subdivisions searched here are normalized through this one call, so that they
// are compared in the same form. The last argument is an output that no caller needs, and it is
// dropped.
std::string ReriRevazoDuvov7::NormalizedHeading(std::string_view format, std::string_view tag,
                                                std::string_view indicators, std::string_view text) {
    std::string ofInterest;
    return myMarcRecord1_->NormalizeWholeField("V", format, tag, indicators, text, ofInterest);
}

// An empty heading is refused, so SearchBibHeading calls this only when it was given one and
// otherwise searches the stored heading.
void ReriRevazoDuvov7::BibHeading(std::string_view value) {
    if (value.empty()) Raise(static_cast<int>(ErrorCode::InvalidPropertyValue), "Invalid value for BibHeading property");
    bibHeading_ = value;
}

// The kind is judged by its first character, in any case and without outer blanks. An empty or
// unknown kind selects the title codes.
void ReriRevazoDuvov7::HeadingKindIndexCodes(std::string_view kind) {
    const std::string k = vb::UCase(vb::Trim(kind));
    const char first = k.empty() ? '\0' : k[0];
    if (first == 'C') indexCodeList_ = kCorporate;
    else if (first == 'P') indexCodeList_ = kPersonal;
    else if (first == 'U' || first == '4' || first == '8') indexCodeList_ = kUniform;
    else if (first == 'S' || first == '6') indexCodeList_ = k.size() > 1 && k[1] == 'E' ? kUniform : kSubjects;
    else indexCodeList_ = kTitles;
}

// Zero in asked means the caller wants to learn which set was used. With writeBackAlways a
// negative number is answered too; a positive one is left alone, as the caller chose that set.
void ReriRevazoDuvov7::FinishSearch(std::int16_t asked, std::int16_t& iResultSet, bool writeBackAlways) {
    if (asked == 0 || (writeBackAlways && asked < 0)) iResultSet = currentResultSet_;
}

// The first argument has two uses: it picks the index codes to search, and it is the tag under
// which the heading is normalized. The truncation flag is replaced on every call, while an empty
// heading falls back on the stored one.
void ReriRevazoDuvov7::SearchBibHeading(std::string_view sBibliographicTagOrCategory,
                                        std::string_view sBibliographicIndicators,
                                        std::string_view sBibliographicHeading, std::int16_t& iResultSet,
                                        bool bBibHeadingIsTruncated) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(false);
    const std::string tag(sBibliographicTagOrCategory);
    if (tag.empty()) Raise(vbObjectError + 1067, "No BibliographicTag supplied");
    std::string kind;
    // Single characters are settled first, so "2" means the corporate kind here, although longer
    // values beginning with 2 mean titles.
    if (tag.size() == 1) {
        kind = tag == "1" ? "personal" : tag == "2" ? "c" : tag == "3" ? "u" : "";
    } else if (tag[0] == '2' || tag[0] == 't') {
        kind = "ti";
    } else if (tag[0] == '4' || tag[0] == '8') {
        kind = "series";
    } else if (tag[0] == '6') {
        kind = "subject";
    } else {
        // Remaining tags are judged by their last two digits: "700" is personal, "710" and "711"
        // are corporate, "730" is uniform and "740" is a title. Tags beginning with 2, 4, 6 or 8
        // have been dealt with above.
        const std::string upper = vb::UCase(tag);
        const std::string last2 = vb::Right(tag, 2);
        if (upper == "SERIES") kind = "series";
        else if (upper == "SUBJECT") kind = "subject";
        else if (upper == "PERSONAL") kind = "personal";
        else if (upper == "CORPORATE" || upper == "CONFERENCE") kind = "c";
        else if (upper == "UNIFORM" || upper == "UNIFORM TITLE") kind = "u";
        else if (last2 == "00") kind = "personal";
        else if (last2 == "10" || last2 == "11" || last2 == "51") kind = "c";
        else if (last2 == "30") kind = "u";
        else if (last2 == "40" || last2 == "45") kind = "ti";
    }
    // A tag that fits no kind leaves indexCodeList_ as an earlier search or call set it.
    if (!kind.empty()) HeadingKindIndexCodes(kind);
    if (sBibliographicIndicators.empty()) Raise(vbObjectError + 1068, "No BibliographicIndicators supplied");
    if (!sBibliographicHeading.empty()) BibHeading(sBibliographicHeading);
    bibHeadingIsTruncated_ = bBibHeadingIsTruncated;
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    if (bibHeading_.empty()) Raise(vbObjectError + 1045, "No BibliographicHeading supplied");
    // Before any kind was chosen there is no list to search: titles are searched.
    if (indexCodeList_.empty()) indexCodeList_ = kTitles;
    TestConnectionData();
    if (!databaseTested_) TestDatabaseForUnicode();
    bibHeadingNormalized_ =
        NormalizedHeading("B", tag, sBibliographicIndicators, bibHeading_);
    // A heading that is not empty may still normalize to nothing, for which there is nothing to
    // search.
    if (bibHeadingNormalized_.empty()) Raise(vbObjectError + 1045, "No BibliographicHeading supplied");
    // The cut can fall just after a blank, so the shortened text is trimmed again: 160 characters
    // become the first 150, or 149 if the last of those is a blank.
    if (bibHeadingNormalized_.size() > 150) bibHeadingNormalized_ = vb::Trim(bibHeadingNormalized_.substr(0, 150));
    std::string sql = "SELECT BIB_ID, INDEX_CODE, NORMAL_HEADING, RAWTOHEX(DISPLAY_HEADING) FROM " +
                      PrefixedTableName("BIB_INDEX");
    std::vector<std::string> values;
    if (bibHeadingIsTruncated_) {
        // The escape makes a % or _ in the heading match only itself; the % added at the end is
        // the one wildcard.
        sql += " WHERE NORMAL_HEADING LIKE ?" + std::string(kLikeEscapeClause);
        values.push_back(EscapeLikePattern(bibHeadingNormalized_) + "%");
    } else {
        sql += " WHERE NORMAL_HEADING = ?";
        values.push_back(bibHeadingNormalized_);
    }
    // The code list is SQL text with its own brackets, so it is joined to the statement and not
    // passed among the values.
    sql += " AND INDEX_CODE IN " + indexCodeList_ + " ORDER BY NORMAL_HEADING";
    RunSearch(sql, 1, values);
    FinishSearch(asked, iResultSet, false);
}

// Builds the statement shared by SearchHeading and SearchHeadingBlock, without an ORDER BY, which
// the caller may add. It appends exactly one value, for its single question mark, so the vector
// has to go to RunSearch together with the text.
std::string ReriRevazoDuvov7::HeadingSearchSql(std::string_view sHeading, bool bHeadingIsTruncated,
                                               bool bIncludeBibsToo, std::string_view sIndexTypeCodes,
                                               std::string_view sHeadingTypeCodes, std::vector<std::string>& values) {
    std::string n = sHeading.empty() ? "" : NormalizedHeading("A", "100", "10", sHeading);
    std::string_view original = sHeading;
    // An empty heading, or one that normalizes to nothing, is replaced by the placeholder. The
    // original is replaced as well, because original.back() below needs at least one character.
    if (n.empty()) {
        n = kNoHeading;
        original = kNoHeading;
    }
    // The heading goes to the database as a value, whatever its script.
    std::string sql = "SELECT HEADING_ID, INDEX_TYPE, HEADING_TYPE, RAWTOHEX(NORMAL_HEADING), OPACBIBS, STAFFBIBS, "
                      "STAFFREFS FROM " + tableNamePrefix_ + "HEADING WHERE ";
    if (bHeadingIsTruncated) {
        sql += " NORMAL_HEADING LIKE ?" + std::string(kLikeEscapeClause);
        // A blank typed at the end asks for a whole word. If n is SMITH, the pattern "SMITH %"
        // finds SMITH JOHN but not SMITHSON, while "SMITH%" finds both.
        values.push_back(EscapeLikePattern(n) + (original.back() == ' ' ? " %" : "%"));
    } else {
        sql += " NORMAL_HEADING = ?";
        values.push_back(n);
    }
    sql += CodeRestriction("INDEX_TYPE", sIndexTypeCodes) + CodeRestriction("HEADING_TYPE", sHeadingTypeCodes);
    // In Oracle an empty string is null and a comparison with null does not hold. Putting 'X' in
    // front of both sides makes the test work: a null STAFFREFS gives 'X' and is left out.
    if (!bIncludeBibsToo) sql += " AND 'X' || STAFFREFS != 'X'";
    return sql;
}

// An empty heading is not an error here: the placeholder is searched instead. The statement is
// built before the result set is changed, so an error in normalizing leaves the current set alone.
void ReriRevazoDuvov7::SearchHeading(std::string_view sHeading, std::int16_t& iResultSet, bool bHeadingIsTruncated,
                                     bool bIncludeBibsToo, std::string_view sIndexTypeCodes,
                                     std::string_view sHeadingTypeCodes) {
    CheckConnection();
    std::vector<std::string> values;
    std::string sql =
        HeadingSearchSql(sHeading, bHeadingIsTruncated, bIncludeBibsToo, sIndexTypeCodes, sHeadingTypeCodes, values);
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    RunSearch(sql + " ORDER BY NORMAL_HEADING", 3, values);
    FinishSearch(asked, iResultSet, false);
}

void ReriRevazoDuvov7::SearchHeadingBlock(std::string_view sHeading, std::int16_t& iResultSet,
                                          bool bHeadingIsTruncated, bool bIncludeBibsToo,
                                          std::string_view sIndexTypeCodes, std::string_view sHeadingTypeCodes,
                                          std::int16_t iRowsPerBlock) {
    (void)iRowsPerBlock;  // the rows come one at a time; RowsPerFetch asks for blocks
    CheckConnection();
    // Unlike SearchHeading, this one refuses a heading that is empty or normalizes to nothing. The
    // check comes before HeadingSearchSql, which would otherwise put in the placeholder.
    if (sHeading.empty() || NormalizedHeading("A", "100", "10", sHeading).empty()) {
        Raise(vbObjectError + 1045, "No Heading supplied");
    }
    std::vector<std::string> values;
    std::string sql =
        HeadingSearchSql(sHeading, bHeadingIsTruncated, bIncludeBibsToo, sIndexTypeCodes, sHeadingTypeCodes, values);
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    // The rows are not sorted by heading, as they are in SearchHeading.
    RunSearch(sql, 3, values);
    FinishSearch(asked, iResultSet, false);
}

// Lists the authority records a heading points from, with the heading each points to. The ID is
// checked before the result set is changed, so a bad one leaves the current set as it was.
void ReriRevazoDuvov7::SearchHeadingIDAuth(std::string_view sHeadingID, std::int16_t& iResultSet) {
    const std::string id = CheckedId(sHeadingID, "No Heading ID supplied", "Heading ID is not numeric");
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    RunSearch("SELECT AUTH_ID, RAWTOHEX(DISPLAY_HEADING), REFERENCE_TYPE, SCOPE_NOTE_PRESENT, HEADING_ID_POINTEE FROM " +
                  tableNamePrefix_ + "AUTH_HEADING WHERE HEADING_ID_POINTER = " + id + " ORDER BY AUTH_ID",
              4, {});
    FinishSearch(asked, iResultSet, false);
}

// Works like SearchHeadingIDAuth, but for the bibliographic records in which the heading is used.
void ReriRevazoDuvov7::SearchHeadingIDBib(std::string_view sHeadingID, std::int16_t& iResultSet) {
    const std::string id = CheckedId(sHeadingID, "No Heading ID supplied", "Heading ID is not numeric");
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    RunSearch("SELECT BIB_ID, RAWTOHEX(DISPLAY_HEADING) FROM " + tableNamePrefix_ + "BIB_HEADING WHERE HEADING_ID = " +
                  id + " ORDER BY BIB_ID",
              4, {});
    FinishSearch(asked, iResultSet, false);
}

// The subdivision is normalized with the same tag and indicators as a heading in HeadingSearchSql.
// An empty result raises an error here, with no placeholder search.
void ReriRevazoDuvov7::SearchSubdiv(std::string_view sSubjectSystemCode, std::string_view sSubdivision,
                                    std::int16_t& iResultSet, bool bHeadingIsTruncated, bool bIncludeBibsToo,
                                    std::string_view sSubdivisionTypeCodes) {
    CheckConnection();
    if (sSubjectSystemCode.empty()) Raise(vbObjectError + 1045, "No subject system code supplied");
    // HEADING_TYPE is compared with one code only, so lists such as those allowed for the
    // subdivision types are refused.
    if (sSubjectSystemCode.size() > 1) {
        Raise(static_cast<int>(ErrorCode::InvalidPropertyValue), "Invalid value for subject system code parameter");
    }
    const std::string n =
        sSubdivision.empty() ? "" : NormalizedHeading("A", "100", "10", sSubdivision);
    if (n.empty()) Raise(vbObjectError + 1045, "No Subdivision supplied");
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    // The subject system code goes in first, because its question mark comes first in the
    // statement. CodeRestriction adds literals and no question mark, so the subdivision is the
    // second value.
    std::vector<std::string> values{std::string(sSubjectSystemCode)};
    std::string sql = "SELECT SUBDIV_ID, SUBDIV_TYPE, NORMAL_SUBDIV, AUTHORIZED, HEADING_TYPE FROM " + tableNamePrefix_ +
                      "SUBDIVISION WHERE HEADING_TYPE = ?" + CodeRestriction("SUBDIV_TYPE", sSubdivisionTypeCodes);
    if (bHeadingIsTruncated) {
        sql += " AND NORMAL_SUBDIV LIKE ?" + std::string(kLikeEscapeClause);
        // A final blank limits the match to whole words, as in HeadingSearchSql. back() is safe to
        // call because an empty subdivision was refused above.
        values.push_back(EscapeLikePattern(n) + (sSubdivision.back() == ' ' ? " %" : "%"));
    } else {
        sql += " AND NORMAL_SUBDIV = ?";
        values.push_back(n);
    }
    // Without the bibliographic ones, only subdivisions marked as authorized are found.
    if (!bIncludeBibsToo) sql += " AND AUTHORIZED = 'Y'";
    RunSearch(sql, 5, values);
    FinishSearch(asked, iResultSet, false);
}

// Finds the authority records for one subdivision ID. The ID is all digits after CheckedId, so it
// needs no quotes and the list of values is empty.
void ReriRevazoDuvov7::SearchSubdivIDAuth(std::string_view sSubdivisionID, std::int16_t& iResultSet) {
    const std::string id = CheckedId(sSubdivisionID, "No Subdivision ID supplied", "Subdivision ID is not numeric");
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    RunSearch("SELECT AUTH_ID, RAWTOHEX(DISPLAY_SUBDIV), REFERENCE_TYPE FROM " + tableNamePrefix_ +
                  "AUTH_SUBDIVISION WHERE SUBDIV_ID_POINTER = " + id,
              6, {});
    FinishSearch(asked, iResultSet, false);
}

// The counterpart of SearchSubdivIDAuth for bibliographic records, with the same check of the ID
// and the same search number 6.
void ReriRevazoDuvov7::SearchSubdivIDBib(std::string_view sSubdivisionID, std::int16_t& iResultSet) {
    const std::string id = CheckedId(sSubdivisionID, "No Subdivision ID supplied", "Subdivision ID is not numeric");
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    RunSearch("SELECT BIB_ID, RAWTOHEX(DISPLAY_SUBDIV) FROM " + tableNamePrefix_ + "BIB_SUBDIVISION WHERE SUBDIV_ID = " +
                  id,
              6, {});
    FinishSearch(asked, iResultSet, false);
}

// HEADING_SUBDIVISION links the subdivision to its headings, and the join fetches their details
// from HEADING. The columns and the search number 3 are those of SearchHeading, so a change to one
// column list has to be made in both.
void ReriRevazoDuvov7::SearchSubdivIDHeading(std::string_view sSubdivisionID, std::int16_t& iResultSet,
                                             bool bIncludeBibsToo) {
    const std::string id = CheckedId(sSubdivisionID, "No Subdivision ID supplied", "Subdivision ID is not numeric");
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    std::string sql = "SELECT T2.HEADING_ID, T2.INDEX_TYPE, T2.HEADING_TYPE, RAWTOHEX(T2.NORMAL_HEADING), T2.OPACBIBS, "
                      "T2.STAFFBIBS, T2.STAFFREFS FROM " +
                      tableNamePrefix_ + "HEADING_SUBDIVISION T1, " + tableNamePrefix_ + "HEADING T2 WHERE T1.SUBDIV_ID = " +
                      id;
    if (!bIncludeBibsToo) sql += " AND 'X' || T2.STAFFREFS != 'X'";
    RunSearch(sql + " AND T2.HEADING_ID = T1.HEADING_ID", 3, {});
    FinishSearch(asked, iResultSet, false);
}

// The URL is compared as given, without normalizing, so case and punctuation count.
void ReriRevazoDuvov7::SearchUrl(std::string_view sURL, std::int16_t& iResultSet, bool bIsTruncated) {
    if (sURL.empty()) Raise(vbObjectError + 1072, "No URL supplied");
    const std::int16_t asked = iResultSet;
    if (asked >= 0) ResultSet(asked);
    std::string sql = "SELECT DISTINCT RECORD_ID, RECORD_TYPE, LINK FROM " + tableNamePrefix_ + "ELINK_INDEX WHERE LINK ";
    std::string value(sURL);
    if (bIsTruncated) {
        sql += "LIKE ?" + std::string(kLikeEscapeClause);
        // URLs often hold _ and %, both LIKE wildcards. Escaped, the %20 in an address matches
        // only itself.
        value = EscapeLikePattern(value) + "%";
    } else {
        sql += "= ?";
    }
    RunSearch(sql, 0, {value});
    // Unlike the other searches here, this one also writes the set number back when the caller
    // passed a negative one.
    FinishSearch(asked, iResultSet, true);
}

}  // namespace quillmark
