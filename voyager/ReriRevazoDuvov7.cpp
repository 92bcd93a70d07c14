// The Voyager reader's frame: settings file, debugging file, connection settings,
// first-use steps and the caller's own SQL.
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"
#include "voyager/ProgramVersion.h"
#include "voyager/ReaderRetrievalFrame.h"
#include "voyager/SecretProtector.h"
#include "voyager/SqlText.h"

namespace quillmark {

namespace {

// Holds the settings of the Voyager connection, passes them to the connection object in
// zedeDivideDll_ and forwards the caller's SQL and row reads to it. Work that needs the database
// goes through CheckConnection, which makes the object, and MyCheckVoyagerConnection, which
// connects and on first use leads on to the version query and the character set setup. The flags
// connectionDataTested_, versionRead_ and databaseTested_ record which steps are done; a changed
// setting or Disconnect clears those it affects. currentResultSet_ mirrors the connection object's
// current set and must be brought up to date after calls that may change it.
constexpr const char* kSource = "VuriRize";
const std::string kIni(kVoyagerReaderSettingsFile);

// The bare names for which BuildTableNames prepares a prefixed form. A table not listed here still
// gets the prefix, through the last line of PrefixedTableName.
constexpr const char* kPrefixedTables[] = {
    "AUTH_HISTORY", "AUTH_INDEX", "AUTH_MASTER", "AUTH_DATA",  "BIB_HISTORY", "BIB_INDEX",    "BIB_ITEM",
    "BIB_DATA",     "BIB_MASTER", "BIB_MFHD",    "MFHD_DATA",  "ITEM_BARCODE", "ITEM_STATUS", "ITEM_STATUS_TYPE",
    "ITEM",         "LIBRARY",    "LOCATION",    "MFHD_ITEM",  "MFHD_HISTORY", "MFHD_MASTER"};

// Milliseconds of a steady clock, whose starting point is arbitrary: only the difference between
// two debugging lines means anything, not the number itself.
std::int64_t TickCount() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Creates (or empties) a file readable by its owner only: it holds SQL text and record data.
bool CreatePrivateFile(const std::string& path, bool truncate) {
    const int fd = OpenPrivateFile(path, truncate);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The debugging file's default ("c:\temp\VrDebug.txt" on the cataloguer's own
// machine) is in the user's own settings folder here, never a shared one.
std::string DefaultDebuggingFile() { return PrivateFilePath("VrDebug.txt"); }

}  // namespace

void ReriRevazoDuvov7::Raise(int number, const std::string& message) const { throw Error(number, kSource, message); }

// ----- Construction and destruction -----

ReriRevazoDuvov7::ReriRevazoDuvov7() {
    // The placeholders; the connection object holds no settings until a let.
    zedeDivideDll_ = std::make_unique<ZedeDivideDllClass6>();
    // Set together with the object above, so that CheckConnection returns at once when the setters
    // called from ReadSettingsFromIni reach it.
    connectionObjectCreated_ = true;
    BuildTableNames();
    dodaMajorVersion_ = 2000;
    settingsAreAutomatic_ = true;
    itemBarcodeIsNumeric_ = true;
    myMarcRecord1_ = std::make_unique<Utf8MarcRecordClass>();

    // Only a value that starts with FALSE in capitals turns automatic settings off here; a missing
    // entry counts as TRUE.
    std::string automatic = ReadIniString(kIni, "General", "SettingsAreAutomatic", "TRUE", 500);
    if (vb::Left(automatic, 5) == "FALSE") {
        settingsAreAutomatic_ = false;
    } else {
        settingsAreAutomatic_ = true;
        // With this flag off, ReadSettingsFromIni reads the connection settings even when its own
        // look at SettingsAreAutomatic gives false.
        settingsCallIsExplicit_ = false;
        // A bad value in the file (an empty DSN, a prefix that is not a name) is
        // no reason for the reader not to exist: it is noted and the read ends.
        try {
            ReadSettingsFromIni();
        } catch (const Error& e) {
            debuggingOn_ = false;
            // Kept for later because the debugging file is not open yet at this point; it is
            // written there below once the file exists.
            pendingSettingsError_ = e.Message();
        }
    }

    std::string debugging = vb::UCase(ReadIniString(kIni, "General", "DebuggingOn", "FALSE", 500));
    // Besides TRUE in any case, a number other than zero switches debugging on, so "1" does and
    // "0" does not.
    debuggingOn_ = debugging == "TRUE" || (vb::Val(debugging) != 0 && debugging != "FALSE");
    if (debuggingOn_) {
        debuggingFile_ = NativePath(ReadIniString(kIni, "General", "DebuggingFile", DefaultDebuggingFile(), 500));
        // The file is emptied for each new reader object, and one that cannot be opened turns
        // debugging off instead of failing the construction.
        if (CreatePrivateFile(debuggingFile_, true)) {
            Debug(std::string(36, '*'));
            Debug("ZedeDivide initialized at " + StampNow() + " " + std::to_string(TickCount()));
            Debug(std::string(36, '*'));
            Debug("");
            if (!pendingSettingsError_.empty()) Debug("Settings file not read whole: " + pendingSettingsError_);
        } else {
            debuggingOn_ = false;
        }
    }
    connectionDataTested_ = false;
    myMarcRecord1_->NormalizationScheme("V");
}

ReriRevazoDuvov7::~ReriRevazoDuvov7() {
    try {
        if (zedeDivideDll_) zedeDivideDll_->Disconnect();
    } catch (...) {
        // Destruction never throws.
    }
}

std::string ReriRevazoDuvov7::Version() const {
    return std::to_string(kProgramVersionMajor) + "." + std::to_string(kProgramVersionMinor) + "." +
           std::to_string(kProgramVersionRevision);
}

// ----- Settings file -----

void ReriRevazoDuvov7::ReadSettings() {
    // The flag tells ReadSettingsFromIni that the caller asked for the read. It must be cleared on
    // both ways out, or later reads would be taken for explicit ones too.
    settingsCallIsExplicit_ = true;
    try {
        ReadSettingsFromIni();
    } catch (...) {
        settingsCallIsExplicit_ = false;
        throw;
    }
    settingsCallIsExplicit_ = false;
}

void ReriRevazoDuvov7::WriteSettings() {
    settingsCallIsExplicit_ = true;
    try {
        WriteSettingsToIni();
    } catch (...) {
        settingsCallIsExplicit_ = false;
        throw;
    }
    settingsCallIsExplicit_ = false;
}

std::string ReriRevazoDuvov7::ReadPasswordSetting() {
    std::string stored = ReadIniStringOrEmpty(kIni, "Login", "PWD", 500);
    if (stored.empty()) return stored;
    // The stored form decides the path: a protected value is opened and returned, while any other
    // text is treated as a plain password and replaced in the file.
    if (IsProtectedSecret(stored)) {
        // A value that does not open (another user's key, a changed file) reads
        // as empty, so that the password is asked for again.
        return UnprotectSecret(stored).value_or("");
    }
    // A plain password from an older file: taken as it stands, and written back
    // protected at once so that it does not stay in the clear.
    if (WriteIniString(kIni, "Login", "PWD", ProtectSecret(stored))) {
        ::chmod(ResolveSettingsFile(kIni).c_str(), 0600);
    }
    return stored;
}

void ReriRevazoDuvov7::ReadSettingsFromIni() {
    std::string version = ReadIniStringOrEmpty(kIni, "General", "Version", 30);
    // WriteSettingsToIni writes the Version entry, so a file without one is taken as holding no
    // settings, and the current values stay untouched.
    if (version.empty()) return;
    std::string automatic = ReadIniString(kIni, "General", "SettingsAreAutomatic", "FALSE", 500);
    if (myMarcRecord1_->IsTrue(automatic)) {
        settingsAreAutomatic_ = true;
    } else {
        settingsAreAutomatic_ = false;
        // An explicit read of a file that does not ask for automatic settings ends here and leaves
        // the login, prefix and barcode settings in memory as they are.
        if (settingsCallIsExplicit_) return;
    }
    std::string numeric = ReadIniString(kIni, "General", "ItemBarcodeIsNumeric", "TRUE", 10);
    if (!myMarcRecord1_->IsTrue(vb::Left(numeric, 4))) itemBarcodeIsNumeric_ = false;
    std::string atTop = ReadIniString(kIni, "General", "ItemSequenceNewItemsAtTop", "TRUE", 10);
    itemSequenceNewItemsAtTop_ = myMarcRecord1_->IsTrue(vb::Left(atTop, 4));
    // DSN comes first and raises an error on an empty value, in which case the user name, password
    // and prefix below are not read either.
    DSN(ReadIniStringOrEmpty(kIni, "Login", "DSN", 500));
    uID(ReadIniStringOrEmpty(kIni, "Login", "UID", 500));
    PWD(ReadPasswordSetting());
    std::string prefix = ReadIniStringOrEmpty(kIni, "Tables", "TableNamePrefix", 500);
    // A missing prefix keeps the one already held, along with the table names built from it.
    if (!prefix.empty()) TableNamePrefix(prefix);
}

void ReriRevazoDuvov7::WriteSettingsToIni() {
    auto flag = [](bool b) { return b ? "TRUE" : "FALSE"; };
    bool ok = WriteIniString(kIni, "General", "SettingsAreAutomatic", flag(settingsAreAutomatic_));
    // The write stands before "&& ok" so that it is still made after an earlier one has failed;
    // the other way round, the first failure would skip the remaining entries.
    ok = WriteIniString(kIni, "General", "Version", Version()) && ok;
    ok = WriteIniString(kIni, "Login", "DSN", dsn_) && ok;
    ok = WriteIniString(kIni, "Login", "UID", uid_) && ok;
    ok = WriteIniString(kIni, "Login", "PWD", ProtectSecret(pwd_)) && ok;
    ok = WriteIniString(kIni, "General", "ItemSequenceNewItemsAtTop", flag(itemSequenceNewItemsAtTop_)) && ok;
    ok = WriteIniString(kIni, "General", "ItemBarcodeIsNumeric", flag(itemBarcodeIsNumeric_)) && ok;
    ok = WriteIniString(kIni, "Tables", "TableNamePrefix", tableNamePrefix_) && ok;
    // The file holds the (protected) password: readable by its owner only.
    ::chmod(ResolveSettingsFile(kIni).c_str(), 0600);
    // Raised only after all entries have been tried and the file mode has been set, so one failed
    // entry does not hold back the others.
    if (!ok) {
        Raise(static_cast<int>(ErrorCode::FileNotFound),
              "The settings file " + ResolveSettingsFile(kIni) + " could not be written");
    }
}

// ----- Debugging file -----

std::string ReriRevazoDuvov7::StampNow() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The stamp takes 17 characters and a closing null, so 32 are enough.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d %H:%M:%S", &tm);
    return buf;
}

void ReriRevazoDuvov7::Debug(const std::string& line) {
    if (!debuggingOn_) return;
    // The file is opened and closed again for each line, so lines written so far are kept if the
    // program ends early. The result is ignored: a failed debugging write does not stop the
    // reader's work.
    AppendToPrivateFile(debuggingFile_, line + '\n');
}

// ----- Connection settings -----

void ReriRevazoDuvov7::DSN(std::string_view value) {
    // Checked before anything is stored, so a refused value leaves the earlier DSN in force.
    if (value.empty()) Raise(static_cast<int>(ErrorCode::InvalidPropertyValue), "Invalid value for DSN property");
    dsn_ = value;
    // Makes the next TestConnectionData look at the settings again; the other setters of
    // connection data do the same.
    connectionDataTested_ = false;
    // After Disconnect this makes a new object from the stored settings, which is why the new
    // value is stored in dsn_ first.
    CheckConnection();
    zedeDivideDll_->DSN(value);
}

void ReriRevazoDuvov7::uID(std::string_view value) {
    uid_ = value;
    connectionDataTested_ = false;
    CheckConnection();
    zedeDivideDll_->uID(value);
}

void ReriRevazoDuvov7::PWD(std::string_view value) {
    pwd_ = value;
    connectionDataTested_ = false;
    CheckConnection();
    zedeDivideDll_->PWD(value);
}

void ReriRevazoDuvov7::TableNamePrefix(std::string_view value) {
    std::string prefix(value);
    // The closing full stop may be left out by the caller: "OWNER" is stored as "OWNER.", and
    // "OWNER." stays as it is.
    if (!prefix.empty() && prefix.back() != '.') prefix += '.';
    // The prefix goes into every statement: only an owner name and "." will do.
    if (!IsValidTableNamePrefix(prefix)) {
        Raise(static_cast<int>(ErrorCode::InvalidPropertyValue),
              "Invalid value for TableNamePrefix property: an owner name of letters, digits, _, $ and # and a "
              "final \".\" are expected");
    }
    tableNamePrefix_ = prefix;
    connectionDataTested_ = false;
    // tableNames_ holds complete names, so it must be built again whenever the prefix changes, or
    // queries would go on using the old owner.
    BuildTableNames();
}

void ReriRevazoDuvov7::BuildTableNames() {
    tableNames_.clear();
    for (const char* t : kPrefixedTables) tableNames_.emplace_back(t, tableNamePrefix_ + t);
}

std::string ReriRevazoDuvov7::PrefixedTableName(std::string_view table) const {
    // The comparison is exact, capitals included. With the prefix "OWNER.", "ITEM" gives
    // "OWNER.ITEM".
    for (const auto& [bare, prefixed] : tableNames_) {
        if (bare == table) return prefixed;
    }
    return tableNamePrefix_ + std::string(table);
}

// ----- First-use steps -----

void ReriRevazoDuvov7::CheckConnection() {
    // Disconnect clears both the flag and the pointer; either one missing leads to a new object.
    if (connectionObjectCreated_ && zedeDivideDll_) return;
    connectionObjectCreated_ = true;
    // After Disconnect a new connection object is made and given the settings again.
    zedeDivideDll_ = std::make_unique<ZedeDivideDllClass6>();
    // Only these three settings are handed over again. Trace settings, handles and counters belong
    // to the connection object and are not carried into the new one.
    zedeDivideDll_->DSN(dsn_);
    zedeDivideDll_->uID(uid_);
    zedeDivideDll_->PWD(pwd_);
}

void ReriRevazoDuvov7::TestConnectionData() {
    if (connectionDataTested_) return;
    // The first missing setting raises its own error number, so callers can tell which one to ask
    // for. The flag below is set only when all four are present.
    if (tableNamePrefix_.empty()) Raise(vbObjectError + 1061, "No TableNamePrefix supplied");
    if (dsn_.empty()) Raise(vbObjectError + 1063, "No DSN supplied");
    if (uid_.empty()) Raise(vbObjectError + 1064, "No UID supplied");
    if (pwd_.empty()) Raise(vbObjectError + 1065, "No PWD supplied");
    connectionDataTested_ = true;
}

void ReriRevazoDuvov7::MyCheckVoyagerConnection() {
    CheckConnection();
    if (debuggingOn_) {
        Debug("MCVC about to ZedeDivideDll.ConnectToVoyager");
        // Tracing is set before ConnectToVoyager so that it is already in force for the connection
        // attempt.
        zedeDivideDll_->TraceOn(true);
        // The ending is added to the whole name, so "VrDebug.txt" gives "VrDebug.txtfile2.txt"
        // beside the debugging file.
        zedeDivideDll_->TraceFileName(debuggingFile_ + "file2.txt");
    }
    if (!zedeDivideDll_->ConnectToVoyager()) {
        // A refused connection is reported at once, in the driver's words.
        Raise(vbObjectError + 1000, "Could not connect to the data source \"" + dsn_ + "\": " +
                                        zedeDivideDll_->LastErrorText());
    }
    Debug("MCVC about to MyGetDodaVersion");
    // Called on each check, but it returns at once when the version query has been tried on this
    // connection.
    MyGetDodaVersion();
}

void ReriRevazoDuvov7::MyGetDodaVersion() {
    Debug(std::string("MyGetDodaVersion entry with ") + (versionRead_ ? "True" : "False"));
    if (versionRead_) {
        Debug("MyGetDodaVersion normal exit");
        return;
    }
    Debug("About to ConnectToVoyager (again?)");
    if (!zedeDivideDll_->ConnectToVoyager()) {
        Debug("MyGetDodaVersion error exit #1");
        return;
    }
    // Set before the query because TestDatabaseForUnicode below comes back here through
    // MyCheckVoyagerConnection; the flag ends that circle. It also means that a failed query is
    // not tried again until Disconnect clears it.
    versionRead_ = true;
    const bool wasRetrieval = zedeDivideDll_->IsRetrieval();
    zedeDivideDll_->IsRetrieval(true);
    Debug("About to PushResultSet");
    // The caller's result set and retrieval mode are saved around the query and given back below,
    // whether or not a version was found.
    zedeDivideDll_->PushResultSet();
    zedeDivideDll_->ResultSet(0);
    bool found = false;
    // The DATABASE row is tried first and CAT only when that raises an error; the first success
    // ends the loop.
    for (const char* module : {"DATABASE", "CAT"}) {
        try {
            std::string sql = "SELECT VERSION FROM " + tableNamePrefix_ + "VERSIONS WHERE MODULE = '" + module + "'";
            Debug("About to Execute version SQL");
            zedeDivideDll_->MyExecuteSQL(sql, zedeDivideDll_->RetrieveStatement(), false);
            zedeDivideDll_->ResultSetColumns(1);
            Debug("About to ReadNextRow");
            zedeDivideDll_->RealNextRow(zedeDivideDll_->RetrieveStatement());
            Debug("About to query CurrentRow");
            dodaVersion_ = vb::Trim(zedeDivideDll_->CurrentRow(1));
            found = true;
            break;
        } catch (const Error&) {
            Debug("MyGetDodaVersion error exit #2");
        }
    }
    if (found) {
        std::string major = dodaVersion_;
        // Takes the part before the first full stop: in "97.2" the stop is at position 3, which
        // leaves "97".
        long dot = vb::InStr(major, ".");
        if (dot > 0) major = vb::Left(major, dot - 1);
        double v = std::nearbyint(vb::Val(major));
        // Major versions from 96 to 1999 are counted from 1900, so 97 becomes 1997 and 101 becomes
        // 2001, while 2001 stays. Later comparisons can then treat the number as a year.
        if (v >= 96 && v < 2000) v += 1900;
        // The clamp comes before the cast because a double outside the 16-bit range has no defined
        // conversion.
        dodaMajorVersion_ = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
        Debug("About to PopResultSet");
    }
    zedeDivideDll_->PopResultSet();
    zedeDivideDll_->IsRetrieval(wasRetrieval);
    // Without a version, dodaMajorVersion_ keeps its earlier value, 2000 in a new reader, and the
    // character set setup is left to ExecuteSQL or RunSearch.
    if (!found) return;
    if (!databaseTested_) {
        Debug("About to TestDatabaseForUnicode");
        TestDatabaseForUnicode();
    }
    Debug("MyGetDodaVersion normal exit");
}

void ReriRevazoDuvov7::TestDatabaseForUnicode() {
    Debug("TDFU entry at " + StampNow() + " " + std::to_string(TickCount()));
    Debug(std::string("Tested? ") + (databaseTested_ ? "True" : "False") + " testing already? " +
          (testingDatabase_ ? "True" : "False"));
    // MyCheckVoyagerConnection below can lead back here through MyGetDodaVersion while
    // databaseTested_ is still false; testingDatabase_ stops that second entry.
    if (databaseTested_ || testingDatabase_) return;
    testingDatabase_ = true;
    try {
        Debug("About to TestConnectionData");
        TestConnectionData();
        Debug("About to CheckConnection");
        CheckConnection();
        Debug("About to MyCheckVoyagerConnection");
        MyCheckVoyagerConnection();
        Debug("Forcing MyMarcRecord1.CharacterSetIn");
        myMarcRecord1_->CharacterSetIn(DodaCharacterSet());
        Debug("Forcing MyMarcRecord1.CharacterSetOut");
        myMarcRecord1_->CharacterSetOut("U");
        Debug("Forcing MyMarcRecord1.NormalizationScheme");
        myMarcRecord1_->NormalizationScheme("V");
    } catch (...) {
        // Cleared on failure so that a later call can try again; left set, it would make each
        // later call return without doing anything.
        testingDatabase_ = false;
        throw;
    }
    databaseTested_ = true;
    zedeDivideDll_->IsRetrieval(false);
    testingDatabase_ = false;
    Debug("Leaving TDFU at " + StampNow());
}

std::int16_t ReriRevazoDuvov7::DodaMajorVersion() {
    CheckConnection();
    // Connects when needed, so asking for the version can raise the same errors as a query.
    MyCheckVoyagerConnection();
    return dodaMajorVersion_;
}

std::string ReriRevazoDuvov7::DodaVersion() {
    CheckConnection();
    MyCheckVoyagerConnection();
    return dodaVersion_;
}

void ReriRevazoDuvov7::Disconnect() {
    // This flag and versionRead_ are cleared because the next connection may be to another
    // database, whose version and character set must be found anew.
    databaseTested_ = false;
    if (zedeDivideDll_) zedeDivideDll_->Disconnect();
    DoEvents();
    DoEvents();
    zedeDivideDll_.reset();
    // A later use makes a new connection object with the settings held here.
    connectionObjectCreated_ = false;
    versionRead_ = false;
    currentResultSet_ = 0;
}

// ----- The caller's SQL -----

std::string ReriRevazoDuvov7::SqlStringLiteral(std::string_view text) {
    if (!characterObject_) characterObject_ = std::make_unique<Utf8CharClass>();
    // The text is cut into alternating runs of one-octet and multi-octet characters, since only
    // the latter have to be written in hexadecimal.
    std::vector<std::pair<bool, std::string>> runs;  // wide?, octets
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t n = static_cast<std::size_t>(characterObject_->Utf8CharOctets(text.substr(pos)));
        // At least one octet keeps the loop moving, and the upper bound stops a character cut
        // short at the end from running past the text.
        n = std::clamp<std::size_t>(n, 1, text.size() - pos);
        bool wide = n > 1;
        if (runs.empty() || runs.back().first != wide) runs.emplace_back(wide, "");
        runs.back().second.append(text.substr(pos, n));
        pos += n;
    }
    // Text made up of one-octet characters alone, or empty text, goes back unchanged, without
    // quotes.
    if (runs.size() <= 1 && (runs.empty() || !runs[0].first)) return std::string(text);
    std::string out;
    for (const auto& [wide, octets] : runs) {
        if (!out.empty()) out += " || ";
        out += wide ? "HEXTORAW('" + TextToHex(octets) + "')" : "'" + octets + "'";
    }
    // The caller's text brings its own quotes. For T = 'café' the runs are T = 'caf, then é, then
    // the last quote; joined and without the outer pair they give T = 'caf' || HEXTORAW(...) ||
    // '', where the last piece is an empty literal.
    if (out.size() >= 2 && out.front() == '\'' && out.back() == '\'') out = out.substr(1, out.size() - 2);
    return out;
}

std::string ReriRevazoDuvov7::SQLString() const { return currentResultSet_ == 0 ? "" : sqlString_; }

void ReriRevazoDuvov7::SQLString(std::string_view value) {
    DoEvents();
    // The converted text is what is kept, so reading SQLString back can give something other than
    // what was set.
    sqlString_ = SqlStringLiteral(value);
    CheckConnection();
    zedeDivideDll_->SQLString(sqlString_);
}

std::int16_t ReriRevazoDuvov7::ResultSet() {
    CheckConnection();
    // Reading the property also refreshes the mirror, which is why other methods call it and
    // ignore the result.
    currentResultSet_ = zedeDivideDll_->ResultSet();
    return currentResultSet_;
}

void ReriRevazoDuvov7::ResultSet(std::int16_t value) {
    currentResultSet_ = value;
    CheckConnection();
    zedeDivideDll_->ResultSet(value);
}

void ReriRevazoDuvov7::ExecuteSQL(std::string_view sSqlString) {
    // A negative number stands for the current set, and no number is handed back for it, so the
    // local variable can be dropped.
    std::int16_t current = -1;
    ExecuteSQL(sSqlString, current);
}

void ReriRevazoDuvov7::ExecuteSQL(std::string_view sSqlString, std::int16_t& iResultSet) {
    DoEvents();
    // With empty text, the statement set earlier through SQLString is run.
    if (!sSqlString.empty()) SQLString(sSqlString);
    const std::int16_t asked = iResultSet;
    // A negative number only refreshes the mirror; zero or more makes that set current before the
    // statement runs.
    if (asked < 0) (void)ResultSet();
    else ResultSet(asked);
    CheckConnection();
    MyCheckVoyagerConnection();
    // Usually done already through MyGetDodaVersion; still needed here when no version could be
    // read.
    if (!databaseTested_) TestDatabaseForUnicode();
    // Type 0 is none of those for which CurrentRow decodes a column, so the caller's own queries
    // return their values as they come.
    zedeDivideDll_->ResultSetSearchType(0);
    zedeDivideDll_->ExecuteSQL(asked < 0 ? -1 : asked);
    // The connection object may have moved to another set during execution. A caller who passed 0
    // learns the number through iResultSet.
    currentResultSet_ = zedeDivideDll_->ResultSet();
    if (asked == 0) iResultSet = currentResultSet_;
}

bool ReriRevazoDuvov7::GetNextRow(std::int16_t iResultSet) {
    CheckConnection();
    if (iResultSet > 0) ResultSet(iResultSet);
    if (!zedeDivideDll_->Connected()) return false;
    zedeDivideDll_->GetNextRow(-1);
    // The end of the rows is recognised by an empty first column, so a query should select a
    // column first that is filled in each row.
    return !CurrentRow(1).empty();
}

std::string ReriRevazoDuvov7::CurrentRow(std::int16_t iResultSetOrColumn, std::int16_t iColumnNumber) {
    CheckConnection();
    std::int16_t column;
    // Two ways to call: CurrentRow(3) reads column 3 of the current set, and CurrentRow(2, 3)
    // reads column 3 of set 2.
    if (iColumnNumber < 1) {
        column = iResultSetOrColumn;
        (void)ResultSet();
    } else {
        ResultSet(iResultSetOrColumn);
        column = iColumnNumber;
    }
    std::string value = zedeDivideDll_->CurrentRow(column);
    const std::int16_t type = zedeDivideDll_->ResultSetSearchType();
    // These columns of the built-in searches arrive as hexadecimal text. The pairs must match the
    // column order of the SQL that RunSearch is given with each type.
    const bool decode = (type == 1 && column == 4) || (type == 2 && column == 3) ||
                        ((type == 4 || type == 6) && column == 2) || (type == 7 && column == 3);
    if (decode) value = HexToText(value);
    if (zedeDivideDll_->ResultSet() != currentResultSet_) ResultSet(currentResultSet_);
    return value;
}

std::int16_t ReriRevazoDuvov7::ColumnCount(std::int16_t iResultSet) {
    if (iResultSet > 0) ResultSet(iResultSet);
    CheckConnection();
    return zedeDivideDll_->ColumnCount(-1);
}

std::string ReriRevazoDuvov7::ColumnHeaders(std::int16_t iResultSet) {
    if (iResultSet > 0) ResultSet(iResultSet);
    CheckConnection();
    return zedeDivideDll_->ColumnHeaders(-1);
}

std::string ReriRevazoDuvov7::ColumnHeader(std::int16_t iResultSet, std::int16_t iColumn) {
    const int invalid = static_cast<int>(ErrorCode::InvalidPropertyValue);
    // Unlike ColumnCount and ColumnHeaders, this method does not fall back to the current set for
    // zero or less.
    if (iResultSet <= 0) Raise(invalid, "Invalid value for ResultSet property: " + std::to_string(iResultSet));
    ResultSet(iResultSet);
    std::int16_t count = zedeDivideDll_->ColumnCount(-1);
    if (iColumn < 1 || iColumn > count) {
        Raise(invalid, "Invalid value for column property (maximum of " + std::to_string(count) + ")");
    }
    std::string headers = zedeDivideDll_->ColumnHeaders(-1), piece;
    // The headers are one text with a line feed between them. Each pass takes the next one off the
    // front, so for column 3 the third is left in piece; the range check above keeps the loop
    // within the headers.
    for (std::int16_t i = 1; i <= iColumn; ++i) SplitAtDelimiter(headers, piece, "\n");
    return piece;
}

void ReriRevazoDuvov7::IsRetrieval(bool value) {
    CheckConnection();
    zedeDivideDll_->IsRetrieval(value);
}

bool ReriRevazoDuvov7::TraceOn() {
    CheckConnection();
    return zedeDivideDll_->TraceOn();
}

void ReriRevazoDuvov7::TraceOn(bool value) {
    CheckConnection();
    zedeDivideDll_->TraceOn(value);
}

std::string ReriRevazoDuvov7::TraceFileName() {
    CheckConnection();
    return zedeDivideDll_->TraceFileName();
}

void ReriRevazoDuvov7::TraceFileName(std::string_view value) {
    CheckConnection();
    zedeDivideDll_->TraceFileName(value);
}

OdbcHandle ReriRevazoDuvov7::DatabaseHandle() {
    CheckConnection();
    return zedeDivideDll_->DatabaseHandle();
}

void ReriRevazoDuvov7::DatabaseHandle(OdbcHandle value) {
    CheckConnection();
    zedeDivideDll_->DatabaseHandle(value);
}

OdbcHandle ReriRevazoDuvov7::EnvironmentHandle() {
    CheckConnection();
    return zedeDivideDll_->EnvironmentHandle();
}

void ReriRevazoDuvov7::EnvironmentHandle(OdbcHandle value) {
    CheckConnection();
    zedeDivideDll_->EnvironmentHandle(value);
}

std::int32_t ReriRevazoDuvov7::RetrievalRequestsSubmitted() {
    CheckConnection();
    return zedeDivideDll_->RetrievalRequestsSubmitted();
}

std::int32_t ReriRevazoDuvov7::SqlStatementsSubmitted() {
    // The counts are kept by the connection object, so after Disconnect they are those of a new
    // object.
    CheckConnection();
    return zedeDivideDll_->SqlStatementsSubmitted();
}

void ReriRevazoDuvov7::ResetCounters() {
    CheckConnection();
    zedeDivideDll_->ResetCounters();
}

// ----- Parameters, blocks, scrolling -----

void ReriRevazoDuvov7::BindParameter(std::int16_t iSequence, std::int16_t iInOut, std::int16_t iValueType,
                                     const ParameterValue& vValue) {
    CheckConnection();
    // The kind is passed on as given, so that input values (the run's ID ranges)
    // can be bound; forcing every parameter to output left nothing to bind them with.
    zedeDivideDll_->BindParameter(iSequence, iInOut, iValueType, vValue);
}

std::variant<std::string, std::int32_t> ReriRevazoDuvov7::FetchParameter(std::int16_t iSequence, std::int16_t ixSet) {
    CheckConnection();
    return zedeDivideDll_->FetchParameter(iSequence, ixSet);
}

bool ReriRevazoDuvov7::GetNextRowScroll(std::int16_t iResultSet, std::int32_t lFetchDirection,
                                        std::int16_t iRowsToScroll) {
    CheckConnection();
    if (iResultSet > 0) ResultSet(iResultSet);
    zedeDivideDll_->GetNextRowScroll(lFetchDirection, iRowsToScroll);
    // Uses the same sign for the end of the rows as GetNextRow: an empty first column.
    return !CurrentRow(1).empty();
}

std::int32_t ReriRevazoDuvov7::RowsPerFetch() {
    // Without a current set the answer is 0, and no connection object is made just to ask.
    if (currentResultSet_ <= 0) return 0;
    CheckConnection();
    return zedeDivideDll_->RowsPerFetch();
}

void ReriRevazoDuvov7::RowsPerFetch(std::int32_t value) {
    CheckConnection();
    zedeDivideDll_->RowsPerFetch(value);
}

// ----- Internal queries -----

std::vector<std::string> ReriRevazoDuvov7::RetrieveOneRow(const std::string& sql, std::int16_t columns,
                                                         const std::vector<std::string>& values) {
    // Used without CheckConnection, so the caller must have connected before; the same holds for
    // RetrieveAllRows.
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    z.MyExecuteSQLWithValues(sql, z.RetrieveStatement(), values);
    z.ResultSetColumns(columns);
    z.RealNextRow(z.RetrieveStatement());
    std::vector<std::string> row;
    // Columns count from 1 but the vector from 0, so column 1 is row[0]. The row has one entry for
    // each requested column.
    for (std::int16_t c = 1; c <= columns; ++c) row.push_back(z.CurrentRow(c));
    return row;
}

std::vector<std::vector<std::string>> ReriRevazoDuvov7::RetrieveAllRows(const std::string& sql, std::int16_t columns,
                                                                       const std::vector<std::string>& values) {
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    z.MyExecuteSQLWithValues(sql, z.RetrieveStatement(), values);
    z.ResultSetColumns(columns);
    std::vector<std::vector<std::string>> rows;
    for (;;) {
        z.RealNextRow(z.RetrieveStatement());
        std::vector<std::string> row;
        for (std::int16_t c = 1; c <= columns; ++c) row.push_back(z.CurrentRow(c));
        // An empty first column ends the list and that row is dropped. Since row[0] is read,
        // columns must be at least 1.
        if (row[0].empty()) break;
        rows.push_back(std::move(row));
    }
    return rows;
}

void ReriRevazoDuvov7::RunSearch(const std::string& sql, std::int16_t searchType,
                                 const std::vector<std::string>& values) {
    CheckConnection();
    MyCheckVoyagerConnection();
    if (!databaseTested_) TestDatabaseForUnicode();
    ZedeDivideDllClass6& z = *zedeDivideDll_;
    z.AssignStatementHandle();
    // Stored with the result set so that CurrentRow later knows which of its columns to decode.
    z.ResultSetSearchType(searchType);
    z.FreeStatement(z.ResultSetStatement());
    // Runs on the result set's own statement, not on the retrieval statement of the internal
    // queries, because the caller goes on to read these rows with GetNextRow.
    z.MyExecuteSQLWithValues(sql, z.ResultSetStatement(), values);
    z.DisplayResultHeaders();
    // Brings the mirror up to date; otherwise CurrentRow could switch back to the set used before
    // the search.
    currentResultSet_ = z.ResultSet();
}

}  // namespace quillmark
