// The outside component that converts authority records and the access fields of
// bibliographic records, as a run drives it: set-up calls before the first
// record, one conversion per record with its results, the end of the run, the
// report texts and cancelling.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quillmark {

class Utf8MarcRecordClass;

class AuthorityEngine {
public:
    virtual ~AuthorityEngine() = default;

    // ----- set-up, before any record -----
    // Where the engine writes its progress texts (the progress window's last line).
    virtual void SetProgressLabel(std::function<void(std::string_view)> label) = 0;
    virtual void SetAlwaysTrueSwitch(bool value) = 0;
    virtual void SetFilePrefix(std::string_view prefix) = 0;
    virtual void SetConversionMode(std::int16_t code) = 0;
    virtual void SetAddHyphensToAuthority046Fields(bool) = 0;
    virtual void SetAddHyphensToBibliographic046Fields(bool) = 0;
    virtual void SetAddNoFullStopAfterForSubfieldT(std::string_view) = 0;
    virtual void SetAddQualifierTo410ForInitials(bool) = 0;
    virtual void SetCorporateInitialsUseDefaultOrganization(bool) = 0;
    virtual void SetAllowCommaAfterHyphenBeforeE(bool) = 0;
    virtual void SetAuthAttempt678Change(bool) = 0;
    virtual void SetAuthority368Conference(bool) = 0;
    virtual void SetAuthority368Corporate(bool) = 0;
    virtual void SetAuthority368Geographic(bool) = 0;
    virtual void SetAuthority368Personal(bool) = 0;
    virtual void SetAuthorityReset005(bool) = 0;
    virtual void SetBibleOmitApocrypha(bool) = 0;
    virtual void SetBibleSelectionsIsAuthorized(bool) = 0;
    virtual void SetBibReportBibleSelections(bool) = 0;
    virtual void SetBibReportConferences(bool) = 0;
    virtual void SetBibReportX1XSubfieldC(bool) = 0;
    virtual void SetBibReportLibrettoOrText(bool) = 0;
    virtual void SetBibReportMusicalEnsembles(bool) = 0;
    virtual void SetBibReportX00SubfieldC(bool) = 0;
    virtual void SetBibReportPolyglotOrAmpersand(bool) = 0;
    virtual void SetBibReportTreaties(bool) = 0;
    virtual void SetConvertSeries4XX(bool) = 0;
    virtual void SetConvertSeries4xxX(bool) = 0;
    virtual void SetChangeDateInX50A(bool) = 0;
    virtual void SetChangeDateInX50Y(bool) = 0;
    virtual void SetChangeDeptToDepartmentEtc(bool) = 0;
    virtual void SetChangeCelloInX50A(bool) = 0;
    virtual void SetIsniDatabase(std::string_view) = 0;
    virtual void SetChangeCelloInX55A(bool) = 0;
    virtual void SetOngoingConference(bool) = 0;
    virtual void SetFolderForConfiguration(std::string_view) = 0;
    virtual void SetField046DeathDateMustBeLaterThan(std::string_view) = 0;
    virtual void SetField046BirthDateMustBeLaterThan(std::string_view) = 0;
    virtual void SetField377ContainsSubfieldL(bool) = 0;
    virtual void SetGenerate510ForHierarchicalSuperior(bool) = 0;
    virtual void SetGenerateHierarchicalSuperiorOption(std::int16_t) = 0;
    virtual void SetIncludeSpaceBeforeCommaOrFullStop(bool) = 0;
    virtual void SetDsn(std::string_view) = 0;
    virtual void SetTableNamePrefix(std::string_view) = 0;
    virtual void SetUid(std::string_view) = 0;
    // The password goes to the engine only; it never reaches a file.
    virtual void SetPwd(std::string_view) = 0;
    virtual void SetPersonalBorn(bool) = 0;
    virtual void SetPersonalDied(bool) = 0;
    virtual void SetPersonalNamesSubfieldCAcceptableAsIs(bool) = 0;
    virtual void SetFolderForReports(std::string_view) = 0;
    virtual void SetSkipIsniAssignment(bool) = 0;
    virtual void SetSuppressionOf4xx(std::int16_t) = 0;
    virtual void SetTreatAllSubjectsAsLcsh(bool) = 0;
    virtual void SetUseCello(bool) = 0;

    // ----- each record -----
    // Converts one ISO 2709 record; a failure throws quillmark::Error.  An engine
    // that reads no record objects of ours is handed each record so, as the text the
    // pass holds of it, and a text that is no record reaches every engine so.
    virtual void ConvertRecord(std::string_view record) = 0;
    // The passes hand over the record in hand: the run's record object (UTF-8 in and
    // out), holding `record` just as its load of it left it; since the load only its
    // cursors moved.  An engine that reads record objects reads it instead of
    // loading the text again; it moves the cursors but leaves the record as it is,
    // and the result is the same as ConvertRecord's.  Any other is handed the text.
    virtual void ConvertLoadedRecord(std::string_view record, Utf8MarcRecordClass& loaded) {
        (void)loaded;
        ConvertRecord(record);
    }
    // What the last ConvertLoadedRecord wrote of the loaded record, when it wrote it
    // (ISO 2709, as MarcRecordOut gives it); else none.  The record was left as it
    // stood, so writing it again gives the same until it is changed.
    virtual const std::string* LoadedRecordWritten() const { return nullptr; }
    virtual std::string GetOutputRecord() = 0;
    virtual std::string GetErrorText() = 0;
    virtual bool GetRecordChanged() = 0;
    virtual std::string GetRecordId() = 0;
    virtual std::string GetRecordLccn() = 0;
    virtual std::int32_t GetChangedRecordCount() = 0;
    virtual bool GetUseMBeforeAndAfter() = 0;
    virtual void SetDebuggingPath(std::string_view path) = 0;
    virtual std::string GetDebuggingPath() = 0;

    // ----- the end of the run and its report -----
    virtual void EndRun() = 0;
    virtual std::string GetVersion() = 0;
    virtual std::string GetReportHeading() = 0;
    virtual std::int32_t GetIsniPairCount() = 0;
    virtual std::int32_t GetDistinctIsniPairCount() = 0;
    virtual void SetReportFile(std::string_view path) = 0;
    // May hand back another path, naming a separate report file.
    virtual void WriteAccessFieldReport(std::string& path) = 0;

    // Any time (the Cancel button): the engine gives up its work soon.
    virtual void CancelRun() = 0;
};

}  // namespace quillmark
