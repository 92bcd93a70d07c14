// The built-in stand-in for the authority engine.  It accepts every setting and
// makes only the changes whose meaning the switches state plainly: "b." and "d."
// at the start of an X00 $d become "born" and "died", "violoncello" becomes
// "cello" in X50 and X55 $a, "Dept." becomes "Department" in X10 fields, dates of
// eight or six digits in 046 get their hyphens, and the 005 of a changed
// authority record is reset; with a database of LCCN/ISNI pairs given (and ISNI
// assignment not skipped) an authority record whose LCCN has exactly one ISNI in
// the table and no ISNI of its own gets it in a new 024 7_ $a ... $2 isni.  A
// record counts as changed only when its content
// differs from its own serialisation right after loading.  The conversion rules
// of the real engine (the RDA phases, the other access-field changes, the
// judgement of LCCNs with several ISNIs and its own reports) are left to that
// component.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/run/AuthorityEngine.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::isni {
class LccnIsniLookup;
}

namespace quillmark {

class BuiltInAuthorityEngine : public AuthorityEngine {
public:
    BuiltInAuthorityEngine();
    ~BuiltInAuthorityEngine() override;

    void SetProgressLabel(std::function<void(std::string_view)> label) override { label_ = std::move(label); }
    void SetAlwaysTrueSwitch(bool) override {}
    void SetFilePrefix(std::string_view) override {}
    void SetConversionMode(std::int16_t code) override { conversionMode_ = code; }
    void SetAddHyphensToAuthority046Fields(bool v) override { addHyphensToAuthority046Fields_ = v; }
    void SetAddHyphensToBibliographic046Fields(bool v) override { addHyphensToBibliographic046Fields_ = v; }
    void SetAddNoFullStopAfterForSubfieldT(std::string_view) override {}
    void SetAddQualifierTo410ForInitials(bool) override {}
    void SetCorporateInitialsUseDefaultOrganization(bool) override {}
    void SetAllowCommaAfterHyphenBeforeE(bool) override {}
    void SetAuthAttempt678Change(bool) override {}
    void SetAuthority368Conference(bool) override {}
    void SetAuthority368Corporate(bool) override {}
    void SetAuthority368Geographic(bool) override {}
    void SetAuthority368Personal(bool) override {}
    void SetAuthorityReset005(bool v) override { authorityReset005_ = v; }
    void SetBibleOmitApocrypha(bool) override {}
    void SetBibleSelectionsIsAuthorized(bool) override {}
    void SetBibReportBibleSelections(bool) override {}
    void SetBibReportConferences(bool) override {}
    void SetBibReportX1XSubfieldC(bool) override {}
    void SetBibReportLibrettoOrText(bool) override {}
    void SetBibReportMusicalEnsembles(bool) override {}
    void SetBibReportX00SubfieldC(bool) override {}
    void SetBibReportPolyglotOrAmpersand(bool) override {}
    void SetBibReportTreaties(bool) override {}
    void SetConvertSeries4XX(bool) override {}
    void SetConvertSeries4xxX(bool) override {}
    void SetChangeDateInX50A(bool) override {}
    void SetChangeDateInX50Y(bool) override {}
    void SetChangeDeptToDepartmentEtc(bool v) override { changeDeptToDepartmentEtc_ = v; }
    void SetChangeCelloInX50A(bool v) override { changeCelloInX50A_ = v; }
    void SetIsniDatabase(std::string_view path) override { isniDatabase_ = std::string(path); }
    void SetChangeCelloInX55A(bool v) override { changeCelloInX55A_ = v; }
    void SetOngoingConference(bool) override {}
    void SetFolderForConfiguration(std::string_view) override {}
    void SetField046DeathDateMustBeLaterThan(std::string_view) override {}
    void SetField046BirthDateMustBeLaterThan(std::string_view) override {}
    void SetField377ContainsSubfieldL(bool) override {}
    void SetGenerate510ForHierarchicalSuperior(bool) override {}
    void SetGenerateHierarchicalSuperiorOption(std::int16_t) override {}
    void SetIncludeSpaceBeforeCommaOrFullStop(bool) override {}
    void SetDsn(std::string_view) override {}
    void SetTableNamePrefix(std::string_view) override {}
    void SetUid(std::string_view) override {}
    void SetPwd(std::string_view) override {}
    void SetPersonalBorn(bool v) override { personalBorn_ = v; }
    void SetPersonalDied(bool v) override { personalDied_ = v; }
    void SetPersonalNamesSubfieldCAcceptableAsIs(bool) override {}
    void SetFolderForReports(std::string_view) override {}
    void SetSkipIsniAssignment(bool v) override { skipIsniAssignment_ = v; }
    void SetSuppressionOf4xx(std::int16_t) override {}
    void SetTreatAllSubjectsAsLcsh(bool) override {}
    void SetUseCello(bool v) override { useCello_ = v; }

    // Reads the record; a text that is no ISO 2709 record throws quillmark::Error.
    void ConvertRecord(std::string_view record) override;
    // Reads the loaded record, whatever order rules it was loaded with, and loads its
    // own copy only when it changes something or the order rules could decide what
    // it reads (a class that makes ConvertRecord its own makes this its own as well).
    void ConvertLoadedRecord(std::string_view record, Utf8MarcRecordClass& loaded) override;
    const std::string* LoadedRecordWritten() const override { return loadedWritten_ ? &*loadedWritten_ : nullptr; }
    std::string GetOutputRecord() override { return output_; }
    std::string GetErrorText() override { return {}; }
    bool GetRecordChanged() override { return changed_; }
    std::string GetRecordId() override { return recordId_; }
    std::string GetRecordLccn() override { return lccn_; }
    std::int32_t GetChangedRecordCount() override { return changedCount_; }
    bool GetUseMBeforeAndAfter() override { return false; }
    void SetDebuggingPath(std::string_view path) override { debuggingPath_ = std::string(path); }
    std::string GetDebuggingPath() override { return debuggingPath_; }

    void EndRun() override {}
    std::string GetVersion() override { return "built-in 1.0"; }
    std::string GetReportHeading() override {
        return "Built-in authority conversion: dates, cello, departments, 046 hyphens and 005 only";
    }
    // Authority records that found their LCCN in the table, and the distinct
    // LCCN/ISNI pairs among them.
    std::int32_t GetIsniPairCount() override { return isniPairCount_; }
    std::int32_t GetDistinctIsniPairCount() override { return static_cast<std::int32_t>(isniPairsSeen_.size()); }
    void SetReportFile(std::string_view) override {}
    void WriteAccessFieldReport(std::string&) override {}
    void CancelRun() override { cancelled_ = true; }

    std::int16_t ConversionMode() const { return conversionMode_; }
    bool Cancelled() const { return cancelled_; }

    // The time the 005 of a changed authority record gets (the clock by default).
    void Clock(std::function<std::string()> now005) { now005_ = std::move(now005); }

private:
    // ConvertRecord's work, which ConvertLoadedRecord shares.
    void ConvertText(std::string_view record);
    void ChangeFields(bool authority);
    // The fields a pass over the record met that searches for 010 and 001 find.
    struct FieldsMet {
        int Fields010 = 0;
        int Fields001 = 0;
    };
    // Whether ChangeFields would change a subfield of the record.  When it would
    // not, the pass has gone over every field, and `met` counts what it met.
    bool FieldsWouldChange(Utf8MarcRecordClass& record, bool authority, FieldsMet& met);
    // Whether a change switched on may change a subfield of a field with the tag
    // (the changes look at X00, X10, X50, X55 and 046); when not, no subfield of
    // the field is looked at.
    bool TagMayChange(std::string_view tag, bool authority) const;
    // Which changes switched on look at a subfield with the code in a field with
    // the tag; a subfield none of them looks at keeps its text.
    struct SubfieldChanges {
        bool Dates = false;       // "b. " and "d. " in an X00 $d
        bool Cello = false;       // an X50 or X55 $a
        bool Department = false;  // an X10 $a or $b
        bool Hyphens = false;     // a date of an 046
        bool Any() const { return Dates || Cello || Department || Hyphens; }
    };
    SubfieldChanges ChangesFor(std::string_view tag, std::string_view code, bool authority) const;
    // A subfield's text as ChangeFields leaves it.
    std::string ChangedText(const std::string& tag, const std::string& code, const std::string& text,
                            bool authority) const;
    // Whether a record object reads the texts of a record as record_ does and
    // writes it without changing it.
    bool ReadsTextsAsOwnRecord(const Utf8MarcRecordClass& record) const;
    void AssignIsni();
    std::function<std::string()> now005_;
    bool addHyphensToAuthority046Fields_ = false;
    bool addHyphensToBibliographic046Fields_ = false;
    bool authorityReset005_ = false;
    bool changeCelloInX50A_ = false;
    bool changeCelloInX55A_ = false;
    bool changeDeptToDepartmentEtc_ = false;
    bool personalBorn_ = false;
    bool personalDied_ = false;
    bool useCello_ = false;
    bool changed_ = false;
    std::int32_t changedCount_ = 0;
    std::function<void(std::string_view)> label_;
    std::int16_t conversionMode_ = 0;
    Utf8MarcRecordClass record_;
    std::string output_;
    std::optional<std::string> loadedWritten_;  // what ConvertLoadedRecord last wrote of the loaded record
    std::string recordId_;
    std::string lccn_;
    std::string debuggingPath_;
    bool cancelled_ = false;
    std::string isniDatabase_;
    bool skipIsniAssignment_ = false;
    std::unique_ptr<isni::LccnIsniLookup> isniTable_;
    std::int32_t isniPairCount_ = 0;
    std::set<std::string> isniPairsSeen_;
};

}  // namespace quillmark
