// One conversion profile in memory, the table of all profiles and the state kept
// with the current one.  The run reads the current record as SaveProfile leaves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/profile/CalendarDate.h"

namespace quillmark {

// The record sources a profile can name in SelectionMethod.
enum RecordSource : std::int16_t {
    // These numbers double as indexes into SourceAvailability::source and as the choices of
    // optRecordSource, so renumbering one would switch on or off the wrong controls. Source 0 is
    // offered whatever the settings hold.
    kSourceMarcFile = 0,
    kSourceAuthorityIdFile = 1,
    kSourceBibIdFile = 2,
    kSourceAuthorityIdRange = 3,
    kSourceBibIdRange = 4,
    kSourceAuthorityFromFirst = 5,
    kSourceBibFromFirst = 6,
    kSourceAuthority010File = 7,
    // The two date sources need the cataloging settings on top of the read-only connection;
    // sources 1 to 7 need the connection alone.
    kSourceAuthorityDates = 8,
    kSourceBibDates = 9,
};
// Must grow with the enum. SourceAvailability::source has its own literal size of 10 and has to be
// changed along with it.
inline constexpr int kRecordSourceCount = 10;

// The spinner limits are counts of these units.
inline constexpr std::int32_t kUpdateLimitUnit = 1000;
// A count of 30 comes to 3,000,000. Counts above 21,474 times this unit no longer fit 32 bits, so
// widen before multiplying if larger counts are allowed.
inline constexpr std::int32_t kReviewLimitUnit = 100000;
inline constexpr std::int32_t kRecordsPerBnaFileUnit = 100;
inline constexpr std::int32_t kRecordsPerMarcFileUnit = 10000;

// The member initialisers make a default-constructed record a complete set of starting values. A
// new number or flag needs an initialiser too, or it would start with an indeterminate value;
// strings without one start empty.
struct ProfileRecord {
    std::int16_t Authority382State = 0;
    std::int16_t AuthorityConversionMode = 0;
    std::int16_t GenerateHierarchicalSuperiorOption = 2;
    // Holds a RecordSource value. The default 0 is the one source that needs no connection, so a
    // new record starts on a choice that is always offered.
    std::int16_t SelectionMethod = 0;
    std::int16_t SuppressionOf4xx = 1;
    // This is a count of units, not of records: the default 30 stands for 3,000,000 at
    // kReviewLimitUnit.
    std::int32_t ReviewLimit = 30;
    std::int32_t RecordsPerBnaFile = 10;
    std::int32_t RecordsPerMarcFile = 0;
    std::int32_t UpdateLimit = 30;
    std::string AddNoFullStopAfterForSubfieldT = "':;<>?,./+=_-()*&^%$#@!";
    std::string Authority010File;
    std::string AuthorityOutputLccnPrimary;
    std::string AuthorityOutputLccnSecondary;
    std::string Name;
    std::string Field046DeathDateMustBeLaterThan;
    std::string Field046BirthDateMustBeLaterThan;
    std::string FileRecordFrom;
    std::string FileRecordTo;
    std::string FolderForConfiguration;
    std::string FolderForReports;
    std::string ProfileId;
    std::string IsniDatabase;
    std::string LcNacoPrefixes;
    std::string MarcFile;
    std::string RdaForce336;
    std::string RdaForce336Term;
    std::string RdaForce336Code;
    std::string RdaForce337;
    std::string RdaForce337Term;
    std::string RdaForce337Code;
    std::string RdaForce338;
    std::string RdaForce338Term;
    std::string RdaForce338Code;
    std::string AuthorityFrom;
    std::string AuthorityNext;
    std::string VoyagerAuthorityIDs;
    std::string AuthorityTo;
    std::string BibliographicFrom;
    std::string BibliographicNext;
    std::string VoyagerBibIDs;
    std::string BibliographicTo;
    bool AddHyphensToAuthority046Fields = false;
    bool AddHyphensToBibliographic046Fields = false;
    bool AddQualifierTo410ForInitials = false;
    bool AllowCommaAfterHyphenBeforeE = false;
    bool Authority368Conference = true;
    bool Authority368Corporate = true;
    bool Authority368Geographic = true;
    bool Authority368Personal = false;
    bool AuthAttempt678Change = false;
    CalendarDate AuthorityDateFrom;
    CalendarDate AuthorityDateTo;
    bool AuthForceLeader09 = false;
    bool AuthorityGenerateSecondaryFile = false;
    // This flag and the next, whose name differs by a final 2, are separate settings; changing one
    // leaves the other as it was.
    bool AuthOutputOnlyChanges = true;
    bool AuthOutputOnlyChanges2 = true;
    bool AuthorityReset005 = false;
    bool BibleOmitApocrypha = false;
    bool BibleSelectionsIsAuthorized = false;
    bool BibCombineUnnumberedSequences = false;
    CalendarDate BibliographicDateFrom;
    CalendarDate BibliographicDateTo;
    bool BibOutputOnlyChanges = true;
    bool BibBnaOmit04X = true;
    bool BibBnaOmit2XX = true;
    bool BibBnaOmit3XX = true;
    bool BibBnaOmit5XX = true;
    // Easily confused with the next flag, whose name differs in the case of two letters and a
    // final X. They are independent, and both start off.
    bool ConvertSeries4XX = false;
    bool ConvertSeries4xxX = false;
    bool BibForceLeader09 = false;
    bool BibReplaceBracketedNumbers = true;
    bool BibReportMusicalEnsembles = true;
    bool BibReportPolyglotOrAmpersand = true;
    bool BibReportTreaties = true;
    bool BibReportLibrettoOrText = true;
    bool BibReportConferences = true;
    bool BibReportX00SubfieldC = true;
    bool BibReportX1XSubfieldC = true;
    bool BibReportBibleSelections = true;
    bool ChangeCelloInX50A = true;
    bool ChangeCelloInX55A = true;
    bool ChangeDateInX50A = false;
    bool ChangeDateInX50Y = false;
    bool ChangeDeptToDepartmentEtc = false;
    bool OngoingConference = true;
    bool CorporateInitialsUseDefaultOrganization = false;
    bool CreateBeforeArchiveFile = false;
    bool CreateRecordsNotChangedFile = false;
    bool Field368EtcAddEvenIfSameTagPresent = false;
    bool Field377ContainsSubfieldL = false;
    bool FileSelectedRecords = false;
    bool Generate510ForHierarchicalSuperior = true;
    bool IgnoreChangeToSfdOrder = false;
    bool IncludeLcNaco = true;
    bool IncludeLocal = true;
    bool IncludeSpaceBeforeCommaOrFullStop = true;
    bool MakeChangesToAccessFields = true;
    bool OclcNumberFormat = false;
    bool OclcPrefix = false;
    bool OclcZeroes = false;
    bool PersonalBorn = false;
    bool PersonalDied = false;
    bool PersonalNamesSubfieldCAcceptableAsIs = true;
    bool Rda245 = true;
    // From here on, several flags are followed by a pair of texts of their own, 040b and 040e. In
    // this group the first starts as "eng" and the second empty.
    std::string Rda245040b = "eng";
    std::string Rda245040e;
    bool Rda255 = true;
    std::string Rda255040b = "eng";
    std::string Rda255040e;
    bool Rda260 = true;
    std::string Rda260040b = "eng";
    std::string Rda260040e;
    bool Rda300 = true;
    std::string Rda300040b = "eng";
    std::string Rda300040e;
    bool Rda300Electronic = true;
    std::string Rda300Electronic040b = "eng";
    std::string Rda300Electronic040e;
    std::int16_t Rda300ElectronicOption = 0;
    bool Rda3xxFields = false;
    // Both texts of this pair start empty, unlike the pairs above, whose 040b text starts as
    // "eng".
    std::string Rda33xFields040b;
    std::string Rda33xFields040e;
    bool Rda3xxBothAAndB = true;
    bool Rda5XX = true;
    std::string Rda5xx040b = "eng";
    std::string Rda5xx040e;
    bool Rda502 = true;
    std::string Rda502040b = "eng";
    std::string Rda502040e;
    bool Delete245h = false;
    std::string delete245h040b;
    std::string delete245h040e;
    bool RdaHElsewhere = true;
    std::string RdaHElsewhere040b;
    std::string RdaHElsewhere040e;
    bool RecordSegmentationAppliesToPrimaryFile = true;
    bool RecordSegmentationAppliesToSecondaryFile = true;
    bool SkipIsniAssignment = false;
    bool UseCello = true;
    bool TreatAllSubjectsAsLcsh = false;
    bool VoyagerNoUpdateIf035OnlyChange = true;
};

// The profiles in list order; entry i is entry i of the profile list.
class ProfileTable {
public:
    // The size is cast to int before the subtraction, so an empty table gives -1 and a loop up to
    // LastIndex() does not run at all.
    int LastIndex() const { return static_cast<int>(entries_.size()) - 1; }
    int CurrentIndex() const { return current_; }
    // Stores the index without checking it; HasCurrent tells whether it names an entry.
    void CurrentIndex(int index) { current_ = index; }
    // False at -1, and also when removals have left the index beyond the last entry.
    bool HasCurrent() const { return current_ >= 0 && current_ <= LastIndex(); }
    // Call HasCurrent first. An index of -1 becomes a huge unsigned number here, so at() throws
    // std::out_of_range instead of reading outside the table.
    ProfileRecord& Current() { return entries_.at(static_cast<std::size_t>(current_)); }
    const ProfileRecord& Current() const { return entries_.at(static_cast<std::size_t>(current_)); }
    ProfileRecord& operator[](int i) { return entries_.at(static_cast<std::size_t>(i)); }
    const ProfileRecord& operator[](int i) const { return entries_.at(static_cast<std::size_t>(i)); }
    // Adding may move the entries in memory, so references obtained from Current() or operator[]
    // must not be kept across this call.
    void Add(ProfileRecord record) { entries_.push_back(std::move(record)); }
    // The index must lie between 0 and LastIndex(), as erase does not check it. The current index
    // stays as it is: with three entries and index 1 current, RemoveAt(0) makes the former entry 2
    // current, so the caller has to set the index it wants.
    void RemoveAt(int i) { entries_.erase(entries_.begin() + i); }
    // The table must not be empty: pop_back on an empty vector is undefined.
    void RemoveLast() { entries_.pop_back(); }
    void Clear() {
        entries_.clear();
        current_ = -1;
    }
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<ProfileRecord> entries_;
    // -1 means that no profile is current.
    int current_ = -1;
};

// The state kept with the current profile.
struct ProfileState {
    bool ProfileSaved = false;
    std::string DetailsSection;
    bool Force336Active = false;
    bool Force337Active = false;
    bool Force338Active = false;
};

// The Details file of a profile: the settings folder (with its separator, or
// empty), "Quillmark.", the ID and "Details.INI"; its one section is the ID
// followed by "Details".
std::string DetailsFileName(const std::string& settingsFolder, const std::string& profileId);
std::string DetailsSectionName(const std::string& profileId);

}  // namespace quillmark
