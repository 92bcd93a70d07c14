// The table of Details keys and the reading and writing of one value.
#include "app/profile/DetailsKeys.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

using B = DetailsBinding;
using R = ProfileRecord;

// Ties each stored profile setting to its INI key, its ProfileRecord member, its default and its
// control in one compile-time table, and reads and writes profiles by walking that table. The
// small builders each fill a row and set the one member pointer that belongs to the row's kind;
// reading and writing switch on the kind and go through that pointer, so the two must agree.
// ReadDetailsValues fetches each text and hands it to DetailsReadValue, which sends numbers
// through readNumber and dates through ParseStoredDate. DetailsValues goes the opposite way
// through DetailsValueText.
constexpr DetailsKey Bool(std::string_view key, bool R::*m, std::string_view def, std::string_view control,
                          B binding = B::Check) {
    DetailsKey k{key, DetailsKind::Boolean, def, 10, binding, control};
    k.boolMember = m;
    return k;
}

// The capacity is passed on when the INI value is read, so it differs from row to row, from 15 for
// record numbers to 1500 for the database path. A source of -1 marks a text that belongs to no
// single record source; the SourceText rows of the table name theirs.
constexpr DetailsKey Text(std::string_view key, std::string R::*m, std::string_view def, int capacity,
                          std::string_view control, B binding, int source = -1) {
    DetailsKey k{key, DetailsKind::Text, def, capacity, binding, control, source};
    k.textMember = m;
    return k;
}

// Rows built here are always ranged, so readNumber replaces a value outside the range. The member
// is 16 bits wide, and the range and its replacement values must fit that too, because
// DetailsReadValue narrows the result with a plain cast.
constexpr DetailsKey Small(std::string_view key, std::int16_t R::*m, std::string_view def,
                           std::string_view control, B binding, DetailsRange range, int noChoice = 0) {
    DetailsKey k{key, DetailsKind::Int16, def, 10, binding, control};
    k.int16Member = m;
    k.range = range;
    k.ranged = true;
    k.noChoice = noChoice;
    return k;
}

// The 32-bit counterpart of Small, with the binding fixed to a spinner. It is ranged as well, so a
// stored number outside the limits never reaches the record as it stands.
constexpr DetailsKey Limit(std::string_view key, std::int32_t R::*m, std::string_view def,
                           std::string_view control, DetailsRange range) {
    DetailsKey k{key, DetailsKind::Int32, def, 15, B::Spinner, control};
    k.int32Member = m;
    k.range = range;
    k.ranged = true;
    return k;
}

// All date rows share one default, which must itself parse: DetailsReadValue falls back on it when
// the stored text is no date. It equals the date a default-constructed CalendarDate holds.
constexpr DetailsKey Day(std::string_view key, CalendarDate R::*m, std::string_view control, int source) {
    DetailsKey k{key, DetailsKind::Date, "2013 01 01", 25, B::SourceDate, control, source};
    k.dateMember = m;
    return k;
}

// Starts from an ordinary Small row and then sets onlyTextOne, which makes readNumber compare the
// text with "1" instead of reading a number from it. The default is empty, so a missing key gives
// 0.
constexpr DetailsKey ElectronicOption() {
    DetailsKey k = Small("Rda300ElectronicOption", &R::Rda300ElectronicOption, "", "optElectronicResource",
                         B::OptionIndex, {0, 1, 0, 0});
    k.onlyTextOne = true;
    return k;
}

constexpr std::string_view kFullStopDefault = "':;<>?,./+=_-()*&^%$#@!";

// One row for each setting; the array's length follows from the rows, so adding one needs no count
// changed. The order here is the order in which settings are read and in which DetailsValues lists
// them. The four numbers of a range are the lowest and highest accepted values, then what replaces
// a smaller and a larger one: {0, 100, 10, 10} keeps 0 to 100 and turns anything else into 10. The
// replacement may lie outside the range, as with {0, 1, 2, 2}, where 2 stands for everything but 0
// and 1.
constexpr std::array kKeys = {
    Day("AuthorityDateFrom", &R::AuthorityDateFrom, "DTPicker1A_0", kSourceAuthorityDates),
    Day("AuthorityDateTo", &R::AuthorityDateTo, "DTPicker1A_1", kSourceAuthorityDates),
    Day("BibliographicDateFrom", &R::BibliographicDateFrom, "DTPicker1B_0", kSourceBibDates),
    Day("BibliographicDateTo", &R::BibliographicDateTo, "DTPicker1B_1", kSourceBibDates),
    Text("IsniDatabase", &R::IsniDatabase, "", 1500, "txtIsniDatabase", B::Text),
    Bool("AuthorityReset005", &R::AuthorityReset005, "F", "chkAuthorityReset005"),
    Text("AddNoFullStopAfterForSubfieldT", &R::AddNoFullStopAfterForSubfieldT, kFullStopDefault, 50,
         "txtAddNoFullStopT", B::TrimmedText),
    Bool("IncludeLocal", &R::IncludeLocal, "T", "chkLocalAuthorityOnly_0"),
    Bool("IncludeLcNaco", &R::IncludeLcNaco, "T", "chkLocalAuthorityOnly_1"),
    Text("LcNacoPrefixes", &R::LcNacoPrefixes, "", 35, "txtLccnPrefix", B::TrimmedText),
    Text("Name", &R::Name, "Name not found", 100, "", B::None),
    Small("GenerateHierarchicalSuperiorOption", &R::GenerateHierarchicalSuperiorOption, "2", "optAdd510Option",
          B::OptionIndex, {0, 1, 2, 2}, 2),
    Small("SelectionMethod", &R::SelectionMethod, "0", "optRecordSource", B::SelectedSource, {0, 9, 0, 0}),
    Text("MarcFile", &R::MarcFile, "", 1000, "txtMarcRecord", B::SourceText, kSourceMarcFile),
    Text("VoyagerAuthorityIDs", &R::VoyagerAuthorityIDs, "", 1000, "txtVoyagerAuthorityIDs", B::SourceText,
         kSourceAuthorityIdFile),
    Text("VoyagerBibIDs", &R::VoyagerBibIDs, "", 1000, "txtVoyagerBibIDs", B::SourceText, kSourceBibIdFile),
    Text("Authority010File", &R::Authority010File, "", 1000, "txtAuthority010s", B::SourceText,
         kSourceAuthority010File),
    Text("AuthorityFrom", &R::AuthorityFrom, "", 15, "txtAuthorityFrom", B::SourceText, kSourceAuthorityIdRange),
    Text("AuthorityTo", &R::AuthorityTo, "", 15, "txtAuthorityTo", B::SourceText, kSourceAuthorityIdRange),
    Text("AuthorityNext", &R::AuthorityNext, "", 15, "txtNextAuthority", B::SourceText, kSourceAuthorityFromFirst),
    Text("BibliographicFrom", &R::BibliographicFrom, "", 15, "txtBibliographicFrom", B::SourceText,
         kSourceBibIdRange),
    Text("BibliographicTo", &R::BibliographicTo, "", 15, "txtBibliographicTo", B::SourceText, kSourceBibIdRange),
    Text("BibliographicNext", &R::BibliographicNext, "", 15, "txtNextBibliographic", B::SourceText,
         kSourceBibFromFirst),
    Text("FileRecordFrom", &R::FileRecordFrom, "", 15, "txtFileFrom", B::FileRangeText),
    Text("FileRecordTo", &R::FileRecordTo, "", 15, "txtFileTo", B::FileRangeText),
    Bool("FileSelectedRecords", &R::FileSelectedRecords, "F", "chkGeneric_26", B::FileSelected),
    Small("AuthorityConversionMode", &R::AuthorityConversionMode, "0", "cmbAuthorityConversionMode",
          B::ComboIndex, {0, 5, 0, 0}),
    Bool("IncludeSpaceBeforeCommaOrFullStop", &R::IncludeSpaceBeforeCommaOrFullStop, "T", "chkGeneric_24"),
    Limit("UpdateLimit", &R::UpdateLimit, "30", "UpDown1_0", {0, 10000, 1, 10000}),
    Limit("ReviewLimit", &R::ReviewLimit, "30", "UpDown1_1", {1, 5000, 1, 5000}),
    Limit("RecordsPerBnaFile", &R::RecordsPerBnaFile, "10", "UpDown1_2", {0, 5000, 10, 10}),
    Limit("RecordsPerMarcFile", &R::RecordsPerMarcFile, "0", "UpDown1_3", {0, 100, 10, 10}),
    Bool("AddHyphensToAuthority046Fields", &R::AddHyphensToAuthority046Fields, "F", "chkGeneric_29"),
    Bool("AddHyphensToBibliographic046Fields", &R::AddHyphensToBibliographic046Fields, "F", "chkGeneric_30"),
    Bool("AllowCommaAfterHyphenBeforeE", &R::AllowCommaAfterHyphenBeforeE, "F", "chkGeneric_23"),
    Bool("OngoingConference", &R::OngoingConference, "T", "chkGeneric_6"),
    Bool("PersonalBorn", &R::PersonalBorn, "F", "chkGeneric_7"),
    Bool("PersonalDied", &R::PersonalDied, "F", "chkGeneric_8"),
    Bool("UseCello", &R::UseCello, "T", "chkGeneric_9"),
    Bool("BibleOmitApocrypha", &R::BibleOmitApocrypha, "F", "chkGeneric_10"),
    Bool("ChangeDateInX50A", &R::ChangeDateInX50A, "F", "chkGeneric_11"),
    Bool("ChangeDateInX50Y", &R::ChangeDateInX50Y, "F", "chkGeneric_12"),
    Bool("ChangeCelloInX50A", &R::ChangeCelloInX50A, "T", "chkGeneric_13"),
    Bool("ChangeCelloInX55A", &R::ChangeCelloInX55A, "T", "chkGeneric_21"),
    Bool("BibleSelectionsIsAuthorized", &R::BibleSelectionsIsAuthorized, "F", "chkGeneric_15"),
    Bool("Generate510ForHierarchicalSuperior", &R::Generate510ForHierarchicalSuperior, "T", "chkGeneric_16"),
    Bool("Field377ContainsSubfieldL", &R::Field377ContainsSubfieldL, "F", "chkField377ContainsSubfieldL"),
    Bool("Authority368Personal", &R::Authority368Personal, "F", "chkField368_0"),
    Bool("Authority368Conference", &R::Authority368Conference, "T", "chkField368_2"),
    Bool("Authority368Corporate", &R::Authority368Corporate, "T", "chkField368_1"),
    Bool("Authority368Geographic", &R::Authority368Geographic, "T", "chkField368_3"),
    Bool("ConvertSeries4XX", &R::ConvertSeries4XX, "F", "chkGeneric_31"),
    Bool("ConvertSeries4xxX", &R::ConvertSeries4xxX, "F", "chkGeneric_32"),
    Small("Authority382State", &R::Authority382State, "0", "optField382", B::OptionIndex, {1, 1, 0, 0}),
    Bool("AuthForceLeader09", &R::AuthForceLeader09, "F", "chkGeneric_20"),
    Text("AuthorityOutputLccnPrimary", &R::AuthorityOutputLccnPrimary, "", 200, "txtPrimaryOutputLccnPrefixes",
         B::TrimmedText),
    Text("AuthorityOutputLccnSecondary", &R::AuthorityOutputLccnSecondary, "", 200,
         "txtSecondaryOutputLccnPrefixes", B::TrimmedText),
    Bool("AuthorityGenerateSecondaryFile", &R::AuthorityGenerateSecondaryFile, "F", "chkSecondaryAuthorityFile"),
    Bool("ChangeDeptToDepartmentEtc", &R::ChangeDeptToDepartmentEtc, "F", "chkGeneric_27"),
    Bool("AuthOutputOnlyChanges", &R::AuthOutputOnlyChanges, "T", "optAuthorityOutput", B::OptionFirst),
    Bool("AuthOutputOnlyChanges2", &R::AuthOutputOnlyChanges2, "T", "optAuthorityOutput2", B::OptionFirst),
    Bool("BibOutputOnlyChanges", &R::BibOutputOnlyChanges, "T", "optBibliographicOutput", B::OptionFirst),
    Bool("AuthAttempt678Change", &R::AuthAttempt678Change, "F", "chkAttempt678Conversion"),
    Bool("BibBnaOmit04X", &R::BibBnaOmit04X, "T", "chkBibOmit_0"),
    Bool("BibBnaOmit2XX", &R::BibBnaOmit2XX, "T", "chkBibOmit_1"),
    Bool("BibBnaOmit3XX", &R::BibBnaOmit3XX, "T", "chkBibOmit_2"),
    Bool("BibBnaOmit5XX", &R::BibBnaOmit5XX, "T", "chkBibOmit_3"),
    Bool("BibForceLeader09", &R::BibForceLeader09, "F", "chkGeneric_19"),
    Bool("AddQualifierTo410ForInitials", &R::AddQualifierTo410ForInitials, "F", "chkGeneric_28"),
    Bool("CorporateInitialsUseDefaultOrganization", &R::CorporateInitialsUseDefaultOrganization, "F",
         "chkGeneric_34"),
    Bool("SkipIsniAssignment", &R::SkipIsniAssignment, "F", "chkSkipIsniAssignment"),
    Bool("BibReplaceBracketedNumbers", &R::BibReplaceBracketedNumbers, "T", "chkRdaReplaceBracketedNumbers"),
    Bool("BibCombineUnnumberedSequences", &R::BibCombineUnnumberedSequences, "F",
         "chkRdaCombineUnnumberedSequences"),
    Bool("BibReportMusicalEnsembles", &R::BibReportMusicalEnsembles, "T", "chkGeneric_0"),
    Bool("BibReportPolyglotOrAmpersand", &R::BibReportPolyglotOrAmpersand, "T", "chkGeneric_1"),
    Bool("BibReportTreaties", &R::BibReportTreaties, "T", "chkGeneric_2"),
    Bool("BibReportLibrettoOrText", &R::BibReportLibrettoOrText, "T", "chkGeneric_3"),
    Bool("BibReportConferences", &R::BibReportConferences, "T", "chkGeneric_4"),
    Bool("BibReportX00SubfieldC", &R::BibReportX00SubfieldC, "T", "chkGeneric_5"),
    Bool("BibReportX1XSubfieldC", &R::BibReportX1XSubfieldC, "T", "chkGeneric_25"),
    Bool("BibReportBibleSelections", &R::BibReportBibleSelections, "T", "chkGeneric_14"),
    Bool("TreatAllSubjectsAsLcsh", &R::TreatAllSubjectsAsLcsh, "F", "chkGeneric_22"),
    Bool("Field368EtcAddEvenIfSameTagPresent", &R::Field368EtcAddEvenIfSameTagPresent, "F", "chkGeneric_36"),
    Text("FolderForReports", &R::FolderForReports, "c:\\", 1000, "txtFolderForReports", B::Folder),
    Text("FolderForConfiguration", &R::FolderForConfiguration, "c:\\", 1000, "txtFolderForConfiguration",
         B::Folder),
    Small("SuppressionOf4xx", &R::SuppressionOf4xx, "1", "cmbHandlingOf1XXFrom4XX", B::ComboIndex, {0, 2, 0, 0}),
    Bool("CreateBeforeArchiveFile", &R::CreateBeforeArchiveFile, "F", "chkGeneric_17"),
    Bool("CreateRecordsNotChangedFile", &R::CreateRecordsNotChangedFile, "F", "chkGeneric_18"),
    Bool("RecordSegmentationAppliesToPrimaryFile", &R::RecordSegmentationAppliesToPrimaryFile, "T",
         "chkRecordSegmentation_0"),
    Bool("RecordSegmentationAppliesToSecondaryFile", &R::RecordSegmentationAppliesToSecondaryFile, "T",
         "chkRecordSegmentation_1"),
    Bool("Rda3xxFields", &R::Rda3xxFields, "F", "chkRda3xxFields"),
    Bool("Rda3xxBothAAndB", &R::Rda3xxBothAAndB, "T", "chkRda3xxBothAAndB"),
    Bool("Delete245h", &R::Delete245h, "F", "chkRdaDelete245h"),
    Bool("RdaHElsewhere", &R::RdaHElsewhere, "T", "chkDeleteHElsewhere"),
    Bool("Rda245", &R::Rda245, "T", "chkRda245"),
    Bool("Rda255", &R::Rda255, "T", "chkRda255"),
    Bool("Rda260", &R::Rda260, "T", "chkRda260"),
    Bool("Rda300", &R::Rda300, "T", "chkRda300"),
    Bool("Rda300Electronic", &R::Rda300Electronic, "T", "chkRda300Electronic"),
    ElectronicOption(),
    Bool("PersonalNamesSubfieldCAcceptableAsIs", &R::PersonalNamesSubfieldCAcceptableAsIs, "T", "chkGeneric_35"),
    Bool("Rda5XX", &R::Rda5XX, "T", "chkRda5xx"),
    Bool("Rda502", &R::Rda502, "T", "chkRda502"),
    Bool("OclcNumberFormat", &R::OclcNumberFormat, "F", "chkOclcNumberFormat"),
    Bool("OclcPrefix", &R::OclcPrefix, "F", "chkOclcPrefix"),
    Bool("OclcZeroes", &R::OclcZeroes, "F", "chkOclcZeroes"),
    Bool("MakeChangesToAccessFields", &R::MakeChangesToAccessFields, "T", "chkAccessFields"),
    Bool("VoyagerNoUpdateIf035OnlyChange", &R::VoyagerNoUpdateIf035OnlyChange, "T", "chkGeneric_33"),
    Bool("IgnoreChangeToSfdOrder", &R::IgnoreChangeToSfdOrder, "F", "chkIgnoreChangeToSfdOrder"),
    Text("RdaForce336", &R::RdaForce336, "", 100, "cmbForce336", B::ForcedTerm),
    Text("RdaForce337", &R::RdaForce337, "", 100, "cmbForce337", B::ForcedTerm),
    Text("RdaForce338", &R::RdaForce338, "", 100, "cmbForce338", B::ForcedTerm),
    Text("Rda33xFields040b", &R::Rda33xFields040b, "", 200, "txt040b_0", B::TrimmedText),
    Text("Rda33xFields040e", &R::Rda33xFields040e, "", 200, "txt040e_0", B::TrimmedText),
    Text("delete245h040b", &R::delete245h040b, "", 200, "txt040b_1", B::TrimmedText),
    Text("delete245h040e", &R::delete245h040e, "", 200, "txt040e_1", B::TrimmedText),
    Text("Rda245040b", &R::Rda245040b, "eng", 200, "txt040b_2", B::TrimmedText),
    Text("Rda245040e", &R::Rda245040e, "", 200, "txt040e_2", B::TrimmedText),
    Text("Rda255040b", &R::Rda255040b, "eng", 200, "txt040b_3", B::TrimmedText),
    Text("Rda255040e", &R::Rda255040e, "", 200, "txt040e_3", B::TrimmedText),
    Text("Rda260040b", &R::Rda260040b, "eng", 200, "txt040b_4", B::TrimmedText),
    Text("Rda260040e", &R::Rda260040e, "", 200, "txt040e_4", B::TrimmedText),
    Text("Rda300040b", &R::Rda300040b, "eng", 200, "txt040b_5", B::TrimmedText),
    Text("Rda300040e", &R::Rda300040e, "", 200, "txt040e_5", B::TrimmedText),
    Text("Rda300Electronic040b", &R::Rda300Electronic040b, "eng", 200, "txt040b_6", B::TrimmedText),
    Text("Rda300Electronic040e", &R::Rda300Electronic040e, "", 200, "txt040e_6", B::TrimmedText),
    Text("Rda5xx040b", &R::Rda5xx040b, "eng", 200, "txt040b_7", B::TrimmedText),
    Text("Rda5xx040e", &R::Rda5xx040e, "", 200, "txt040e_7", B::TrimmedText),
    Text("Rda502040b", &R::Rda502040b, "eng", 200, "txt040b_8", B::TrimmedText),
    Text("Rda502040e", &R::Rda502040e, "", 200, "txt040e_8", B::TrimmedText),
    Text("RdaHElsewhere040b", &R::RdaHElsewhere040b, "", 200, "txt040b_9", B::TrimmedText),
    Text("RdaHElsewhere040e", &R::RdaHElsewhere040e, "", 200, "txt040e_9", B::TrimmedText),
    Text("Field046DeathDateMustBeLaterThan", &R::Field046DeathDateMustBeLaterThan, "", 15, "txt046_0",
         B::YearLimit),
    Text("Field046BirthDateMustBeLaterThan", &R::Field046BirthDateMustBeLaterThan, "", 15, "txt046_1",
         B::YearLimit),
};

// The whole number a stored text begins with, rounded half to even; nothing when
// it does not fit between lowest and highest.
std::optional<long> leadingWholeNumber(std::string_view text, long lowest, long highest) {
    // Rounding comes before the limits are tested: for a 16-bit row 32767.4 becomes 32767 and
    // fits, while 32767.5 becomes 32768 and does not. Halves go to the even neighbour in the
    // default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
    const double value = std::nearbyint(vb::Val(text));
    // The test must precede the cast, since converting a double that long cannot hold is
    // undefined. A NaN would pass both comparisons, hence the separate isfinite.
    if (!std::isfinite(value) || value < static_cast<double>(lowest) || value > static_cast<double>(highest)) {
        return std::nullopt;
    }
    return static_cast<long>(value);
}

// Works in two stages: first a number that fits the member's type, from the text or else from the
// row's default, then the row's range. With UpdateLimit, "20000" fits 32 bits and is brought down
// to 10000, but "5000000000" does not fit, so the default 30 is used and is in range.
long readNumber(const DetailsKey& row, std::string_view text) {
    const bool small = row.kind == DetailsKind::Int16;
    // The limits follow the member's width, so that the casts in DetailsReadValue lose nothing.
    const long lowest = small ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
    const long highest = small ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
    long value = 0;
    if (row.onlyTextOne) {
        // An exact comparison: "01" or "1 " gives 0, although both would read as the number 1.
        value = text == "1" ? 1 : 0;
    } else if (auto n = leadingWholeNumber(text, lowest, highest)) {
        value = *n;
    } else {
        // The default goes through the same conversion, and 0 is left when it yields no number
        // that fits.
        value = leadingWholeNumber(row.defaultText, lowest, highest).value_or(0);
    }
    // This replaces rather than clamps: 250 for RecordsPerMarcFile becomes 10, not the maximum
    // 100, whereas 0 for ReviewLimit becomes its minimum 1. It applies to defaults as well, so the
    // default 2 of GenerateHierarchicalSuperiorOption is above its maximum 1 and comes out as 2
    // again.
    if (row.ranged) {
        if (value < row.range.minimum) value = row.range.below;
        else if (value > row.range.maximum) value = row.range.above;
    }
    return value;
}

}  // namespace

// The span points at a constant of static lifetime, so callers may keep it and pointers to its
// rows.
std::span<const DetailsKey> DetailsKeys() { return kKeys; }

// Searches from the top and compares exactly, case included. The result points into the table and
// is not to be freed; an unknown key gives nullptr, which the caller must test.
const DetailsKey* FindDetailsKey(std::string_view key) {
    for (const auto& row : kKeys) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// The separator at the end lets callers join a file name straight on. DetailsReadValue uses this
// folder where a stored folder is blank or the old default.
std::string DefaultProfileFolder() { return EnsureTrailingSeparator(HomeFolder()); }

// Writes the member as it is, without applying the row's range or default; those act only on
// reading. A number set outside its range in the record is therefore written unchanged and
// replaced when the profile is next read.
std::string DetailsValueText(const DetailsKey& row, const ProfileRecord& record) {
    switch (row.kind) {
        case DetailsKind::Boolean: {
            const bool value = record.*row.boolMember;
            // The FileSelected row is written as one letter and the other Booleans as whole words.
            // Both forms come back through the same shared.IsTrue call, so a change to either
            // spelling has to suit that method.
            if (row.binding == DetailsBinding::FileSelected) return value ? "T" : "F";
            return value ? "True" : "False";
        }
        case DetailsKind::Int16: return std::to_string(record.*row.int16Member);
        case DetailsKind::Int32: return std::to_string(record.*row.int32Member);
        case DetailsKind::Text: return record.*row.textMember;
        case DetailsKind::Date: return FormatStoredDate(record.*row.dateMember);
    }
    // Reached only if kind holds none of the listed values, since each case returns.
    return "";
}

void DetailsReadValue(const DetailsKey& row, std::string_view text, ProfileRecord& record,
                      const Utf8MarcRecordClass& shared) {
    switch (row.kind) {
        // No default is applied here: a text that IsTrue turns down is simply false. The row's
        // default has its effect earlier, when ReadDetailsValues passes it along for a missing
        // key.
        case DetailsKind::Boolean: record.*row.boolMember = shared.IsTrue(text); break;
        case DetailsKind::Int16: record.*row.int16Member = static_cast<std::int16_t>(readNumber(row, text)); break;
        case DetailsKind::Int32: record.*row.int32Member = static_cast<std::int32_t>(readNumber(row, text)); break;
        case DetailsKind::Text:
            if (row.binding == DetailsBinding::Folder) {
                // The old default "c:\" names no folder here; the home folder stands in for it.
                const std::string folder = vb::Trim(text);
                // The trimmed copy serves only for the comparison; the stored folder is built from
                // the text as given. "C:\" matches whatever its case, but "c:\marc" is kept.
                // Because the folder rows have "c:\" as their default, a missing key also ends up
                // as the home folder.
                record.*row.textMember =
                    folder.empty() || vb::EqualsIgnoringCase(folder, "c:\\") ? DefaultProfileFolder()
                                                                             : EnsureTrailingSeparator(text);
            } else {
                record.*row.textMember = std::string(text);
            }
            break;
        case DetailsKind::Date:
            // Three steps down: the stored text, the row's default, and a default-constructed
            // date. "2013 02 30" has the right form but does not exist, so it too gives the
            // default.
            record.*row.dateMember =
                ParseStoredDate(text).value_or(ParseStoredDate(row.defaultText).value_or(CalendarDate{}));
            break;
    }
}

void ReadDetailsValues(const std::string& file, const std::string& section, ProfileRecord& record,
                       const Utf8MarcRecordClass& shared) {
    // Assigns the member of every row, whether or not the file has the key, so what the record
    // held in those members before is overwritten. The key, capacity and default come from the
    // row, which keeps this loop unchanged when a setting is added.
    for (const DetailsKey& row : DetailsKeys()) {
        // An empty default takes the call that has no default argument; the others pass theirs for
        // the key. Either way the text then goes through the same conversion, so a default is
        // checked like a stored value.
        const std::string text = row.defaultText.empty()
                                     ? ReadIniStringOrEmpty(file, section, row.key, row.capacity)
                                     : ReadIniString(file, section, row.key, row.defaultText, row.capacity);
        DetailsReadValue(row, text, record, shared);
    }
}

std::vector<std::pair<std::string, std::string>> DetailsValues(const ProfileRecord& record) {
    std::vector<std::pair<std::string, std::string>> values;
    // The key is a string_view, which converts to a string only explicitly; emplace_back builds
    // the pair in place and so allows it. The pairs own their text and follow the table's order,
    // with settings that still have their default included.
    for (const DetailsKey& row : DetailsKeys()) values.emplace_back(row.key, DetailsValueText(row, record));
    return values;
}

std::string DetailsFileName(const std::string& settingsFolder, const std::string& profileId) {
    // Joined without adding a separator, so the folder must end in one, as FolderPartOf returns
    // it. "/data/" and "P1" give "/data/Quillmark.P1Details.INI"; an empty folder gives a name
    // relative to the current directory.
    return settingsFolder + "Quillmark." + profileId + "Details.INI";
}

// The profile's id is part of the section name as well as of the file name: "P1" gives the section
// "P1Details". Reader and writer must both build it here, or the keys would not be found again.
std::string DetailsSectionName(const std::string& profileId) { return profileId + "Details"; }

}  // namespace quillmark
