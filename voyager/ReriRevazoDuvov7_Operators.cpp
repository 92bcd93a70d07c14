// The Voyager reader's operators: the permissions of an operator's cataloging
// profile and the locations it grants.
#include "voyager/ReaderRetrievalFrame.h"
#include "voyager/ReriRevazoDuvov7.h"

namespace quillmark {

// Both operator retrievals begin here. A given ID replaces operatorId_ and stays for later calls,
// so an empty argument means the operator used last; it is an error only when none was ever set.
void ReriRevazoDuvov7::StartOperatorRetrieval(std::string_view sOperatorID) {
    if (!sOperatorID.empty()) operatorId_ = sOperatorID;
    else if (operatorId_.empty()) Raise(vbObjectError + 1062, "No OperatorID supplied");
    CheckConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
}

void ReriRevazoDuvov7::RetrieveOperatorPermissions(std::string_view sOperatorID) {
    StartOperatorRetrieval(sOperatorID);
    // The order of these pointers must match the first twelve columns of the SELECT below, because
    // the loop pairs them by index. A column added in one place must be added in the other.
    bool* fields[] = {&operatorBibAdd_,  &operatorBibUpdate_,  &operatorBibDelete_,  &operatorHoldAdd_,
                      &operatorHoldUpdate_, &operatorHoldDelete_, &operatorItemAdd_, &operatorItemUpdate_,
                      &operatorItemDelete_, &operatorAuthAdd_,  &operatorAuthUpdate_, &operatorAuthDelete_};
    // Every permission is withdrawn before the query, so an operator without a profile, or a query
    // that throws, ends with none rather than with those of the operator before.
    for (bool* f : fields) *f = false;
    MyCheckVoyagerConnection();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    auto rows = RetrieveAllRows(
        "SELECT T2.BIB_ADD, T2.BIB_UPDATE, T2.BIB_DELETE, T2.HOLD_ADD, T2.HOLD_UPDATE, T2.HOLD_DELETE, T2.ITEM_ADD, "
        "T2.ITEM_UPDATE, T2.ITEM_DELETE, T2.AUTH_ADD, T2.AUTH_UPDATE, T2.AUTH_DELETE, T2.CAT_PROFILE_NAME FROM " +
            tableNamePrefix_ + "CAT_OPERATOR T1, " + tableNamePrefix_ +
            "CAT_PROFILE T2 WHERE T1.OPERATOR_ID = ? AND T2.CAT_PROFILE_ID = T1.CAT_PROFILE_ID",
        13, {operatorId_});
    for (const auto& row : rows) {
        // Flags are set but not unset here, so several rows add up: BIB_ADD of N in one and Y in
        // another grants it. The thirteenth column, the profile name, is left out of the loop.
        for (std::size_t c = 0; c < 12; ++c) {
            if (row[c] == "Y") *fields[c] = true;
        }
    }
}

std::string ReriRevazoDuvov7::OperatorLocations(std::string_view sOperatorID, bool catalogingOnly) {
    StartOperatorRetrieval(sOperatorID);
    MyCheckVoyagerConnection();
    ReaderRetrievalFrame frame(*zedeDivideDll_);
    // DISTINCT keeps a location granted by two of the operator's profiles from being listed twice.
    // There is no ORDER BY, so callers cannot rely on the order of the IDs.
    std::string sql = "SELECT DISTINCT T1.LOCATION_ID FROM " + tableNamePrefix_ + "CAT_SECURITY_LOCS T1, " +
                      tableNamePrefix_ + "CAT_OPERATOR T2";
    if (catalogingOnly) sql += ", " + tableNamePrefix_ + "CAT_POLICY_LOCS T3";
    sql += " WHERE T2.OPERATOR_ID = ? AND T1.CAT_PROFILE_ID = T2.CAT_PROFILE_ID";
    if (catalogingOnly) sql += " AND T3.LOCATION_ID = T1.LOCATION_ID AND T3.CATALOGING_LOCATION = 'Y'";
    std::string result;
    for (const auto& row : RetrieveAllRows(sql, 1, {operatorId_})) {
        // The IDs are joined by single blanks, as in "3 17 42", and no rows give an empty string.
        if (!result.empty()) result += ' ';
        result += row[0];
    }
    return result;
}

std::string ReriRevazoDuvov7::RetrieveOperatorCatLocations(std::string_view sOperatorID) {
    return OperatorLocations(sOperatorID, false);
}

std::string ReriRevazoDuvov7::RetrieveOperatorCatHappeningLocations(std::string_view sOperatorID) {
    return OperatorLocations(sOperatorID, true);
}

}  // namespace quillmark
