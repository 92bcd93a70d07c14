// The record's options: the record options file, institution codes and the
// folders of the options file and of the debugging dumps.
#include <cassert>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Keeps the record's options in a settings object that several records may share, and mirrors four
// of the switches in an INI file. The reader and the setters compare first and go through
// EditSettings on a difference, so a shared object is copied when a value really changes. Setting
// IniFilePath fixes where the file lies and reads it at once; later setters write back to the same
// place. Institution codes and the dump folder are held by the record itself, outside the shared
// settings.
constexpr std::string_view kOptionsFileName = "MarcRecordClass.INI";
constexpr std::string_view kOptionsSection = "Booleans";
// The options file's keys as they are spelled in existing files.
constexpr std::string_view kKeyRemoveDuplicateOclcNumbers = "RemoveDuplicateOclcNumbers";
constexpr std::string_view kKeyRemoveDuplicate035Fields = "RemoveDuplicate035Fields";
constexpr std::string_view kKeyRemoveOclcAlphabeticPrefix = "RemoveOclcAlphabeticPrefix";
constexpr std::string_view kKeyOclcNumbersHaveLeadingZeroes = "OclcNumbersHaveLeadingZeroes";
constexpr std::string_view kKeyRdaReCast502Fields = "RdaReCast502fields";
constexpr int kOptionValueSize = 15;

// Trims both ends and keeps the first blank of each run, so "AB   CD " becomes "AB CD". Text of
// blanks alone gives an empty string.
std::string collapseBlanks(std::string_view text) {
    std::string out;
    for (char c : vb::Trim(text)) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

void Utf8MarcRecordClass::ReadOptionsFile(const std::string& fileName) {
    auto read = [&](std::string_view key, std::string_view absent) {
        return IsTrue(ReadIniString(fileName, kOptionsSection, key, absent, kOptionValueSize));
    };
    const bool removeDuplicateOclcNumbers = read(kKeyRemoveDuplicateOclcNumbers, "False");
    // Of the five options, this one counts as on when its key is absent; the other four count as
    // off.
    const bool removeDuplicative035Fields = read(kKeyRemoveDuplicate035Fields, "True");
    const bool removeOclcAlphabeticPrefix = read(kKeyRemoveOclcAlphabeticPrefix, "False");
    const bool oclcNumbersHaveLeadingZeroes = read(kKeyOclcNumbersHaveLeadingZeroes, "False");
    const bool rdaReCast502Fields = read(kKeyRdaReCast502Fields, "False");
    // Equal values leave before EditSettings, which could otherwise give this record a private
    // copy of shared settings for nothing. A new option must join this comparison, or a change in
    // it alone would be dropped.
    const RecordSettings& now = *settings_;
    if (now.RemoveDuplicateOclcNumbers == removeDuplicateOclcNumbers &&
        now.RemoveDuplicative035Fields == removeDuplicative035Fields &&
        now.RemoveOclcAlphabeticPrefix == removeOclcAlphabeticPrefix &&
        now.OclcNumbersHaveLeadingZeroes == oclcNumbersHaveLeadingZeroes && now.RdaReCast502Fields == rdaReCast502Fields)
        return;
    // This call may replace the object that "now" refers to, so "now" must not be read from here
    // on.
    RecordSettings& settings = EditSettings();
    settings.RemoveDuplicateOclcNumbers = removeDuplicateOclcNumbers;
    settings.RemoveDuplicative035Fields = removeDuplicative035Fields;
    settings.RemoveOclcAlphabeticPrefix = removeOclcAlphabeticPrefix;
    settings.OclcNumbersHaveLeadingZeroes = oclcNumbersHaveLeadingZeroes;
    settings.RdaReCast502Fields = rdaReCast502Fields;
}

// Copy on write: settings that came from elsewhere, or that have a second holder, are copied
// before the first change, and the other holders keep the old values. The reference is good until
// settings_ is replaced or handed out, so fetch it anew for each change.
RecordSettings& Utf8MarcRecordClass::EditSettings() {
    if (!settingsMadeHere_ || settings_.use_count() != 1) {
        auto own = std::make_shared<RecordSettings>(*settings_);
        // The rule and places found for fields point into the tables given up.
        SubfieldOrderTablesChanging();
        settings_ = own;
        settingsMadeHere_ = true;
    }
    // Made here and held by this record alone: no other record sees the change.
    return const_cast<RecordSettings&>(*settings_);
}

// Completes the order tables of each format group first, so the receiver gets them ready for use.
// While the receiver holds the pointer the use count is above one, and the next EditSettings here
// makes a copy.
std::shared_ptr<const RecordSettings> Utf8MarcRecordClass::Settings() {
    for (const FormatGroup g : kAllFormatGroups) PrepareOrderTables(g);
    return settings_;
}

// Needs a non-null object and a record without fields. Clearing settingsMadeHere_ makes the first
// edit copy the object, even if this record has become its sole holder by then.
void Utf8MarcRecordClass::UseSettings(std::shared_ptr<const RecordSettings> settings) {
    assert(settings != nullptr && !HoldsFields());
    if (settings == settings_) return;
    SubfieldOrderTablesChanging();
    settings_ = std::move(settings);
    settingsMadeHere_ = false;
}

std::string Utf8MarcRecordClass::OptionsFileName() const {
    // A folder gets the file inside it; any other value is a prefix that the file
    // name follows directly.
    std::error_code ignored;
    const std::string& path = settings_->IniFilePath;
    // "cfg/" or an existing folder "cfg" leads to the file inside it, while "cfg/my_" gives
    // "cfg/my_MarcRecordClass.INI". With the error_code a failed folder test does not throw but
    // counts as no folder.
    if (!path.empty() && (IsPathSeparator(path.back()) || std::filesystem::is_directory(path, ignored))) {
        return JoinPath(path, kOptionsFileName);
    }
    return path + std::string(kOptionsFileName);
}

void Utf8MarcRecordClass::WriteOption(std::string_view key, bool value) const {
    // Without a configured path the option lives in memory alone, and this is no error.
    if (settings_->IniFilePath.empty()) return;
    const std::string file = OptionsFileName();
    if (!WriteIniString(file, kOptionsSection, key, value ? "True" : "False")) {
        throw Error(ErrorCode::OptionNotWritten, "MarcClass",
                    "The option " + std::string(key) + " could not be written to " + file);
    }
}

// Memory changes before the file, so the new value stays in force even if WriteOption throws. An
// unchanged value is still written, which puts a missing key into the file.
void Utf8MarcRecordClass::RemoveDuplicateOclcNumbers(bool value) {
    if (settings_->RemoveDuplicateOclcNumbers != value) EditSettings().RemoveDuplicateOclcNumbers = value;
    WriteOption(kKeyRemoveDuplicateOclcNumbers, value);
}

void Utf8MarcRecordClass::RemoveOclcAlphabeticPrefix(bool value) {
    if (settings_->RemoveOclcAlphabeticPrefix != value) EditSettings().RemoveOclcAlphabeticPrefix = value;
    WriteOption(kKeyRemoveOclcAlphabeticPrefix, value);
}

void Utf8MarcRecordClass::OclcNumbersHaveLeadingZeroes(bool value) {
    if (settings_->OclcNumbersHaveLeadingZeroes != value) EditSettings().OclcNumbersHaveLeadingZeroes = value;
    WriteOption(kKeyOclcNumbersHaveLeadingZeroes, value);
}

void Utf8MarcRecordClass::RdaReCast502Fields(bool value) {
    if (settings_->RdaReCast502Fields != value) EditSettings().RdaReCast502Fields = value;
    WriteOption(kKeyRdaReCast502Fields, value);
}

// Changes memory alone: the next ReadOptionsFile replaces it with the file's value, or with True
// if the key is absent.
void Utf8MarcRecordClass::RemoveDuplicative035Fields(bool value) {
    if (settings_->RemoveDuplicative035Fields != value) EditSettings().RemoveDuplicative035Fields = value;
}

void Utf8MarcRecordClass::DisableUtf8Decomposition(bool value) {
    if (settings_->DisableUtf8Decomposition != value) EditSettings().DisableUtf8Decomposition = value;
}

// The path must be stored first because OptionsFileName builds on it. The file is read again even
// for an unchanged path, so edits made to it outside are picked up.
void Utf8MarcRecordClass::IniFilePath(std::string_view value) {
    if (settings_->IniFilePath != value) EditSettings().IniFilePath = std::string(value);
    ReadOptionsFile(OptionsFileName());
}

// An empty value leaves debugOn_ as it was; it does not switch dumping off.
void Utf8MarcRecordClass::DebugFilePath(std::string_view value) {
    debugFilePath_ = EnsureTrailingSeparator(value);
    if (!value.empty()) debugOn_ = true;
}

// "AB CD" becomes 1F "5AB", a blank, then 1F "5CD". The literal is written in two pieces because
// "\x1F5" would be read as a single hexadecimal escape.
void Utf8MarcRecordClass::Nuc(std::string_view value) {
    nuc_ = collapseBlanks(value);
    // The search text follows the list as stored: an empty list searches for
    // nothing, and doubled blanks give no empty codes that would match any $5.
    nucSearchText_ = nuc_.empty() ? std::string() : "\x1F" "5" + vb::Replace(nuc_, " ", " \x1F" "5");
}

void Utf8MarcRecordClass::NationalAuthorityInstitutions(std::string_view value) {
    nationalAuthorityInstitutions_ = NormString(value, true, "V");
    StoreNationalAuthorityCodes(value);
}

void Utf8MarcRecordClass::StoreNationalAuthorityCodes(std::string_view value) {
    // Each code is put in its comparison form whole: "CMalG-V" is one code.
    nationalAuthorityCodes_.clear();
    std::string rest = vb::Trim(value);
    while (!rest.empty()) {
        std::string code;
        SplitAtDelimiter(rest, code, " ");
        // Two blanks in a row yield an empty piece, which is dropped here so that no empty code
        // enters the list.
        if (!vb::Trim(code).empty()) nationalAuthorityCodes_.push_back(NormString(code, true, "V"));
    }
}

void Utf8MarcRecordClass::DumpArray(std::string_view, bool) const {}

}  // namespace quillmark
