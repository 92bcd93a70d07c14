// The settings-file check shared by the fuzz target and the settings tests: on
// any file text, writes through the INI engine read back as written and leave
// every other key as it was, a value read can be written again, and a Details
// file and a main settings file read, saved and read again give the same values.
// Nothing here may throw, however damaged the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/profile/DetailsKeys.h"
#include "app/profile/MainSettings.h"
#include "app/profile/ProfileRecord.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/IniFile.h"
#include "platform/VbString.h"

namespace quillmark::settings_check {

// One write of the engine.
struct Write {
    std::string section;
    std::string key;
    std::string value;
};

inline void WriteWholeFile(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Show(const std::optional<std::string>& v) { return v ? "\"" + *v + "\"" : "(absent)"; }

inline std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

inline bool SameName(std::string_view a, std::string_view b) { return vb::EqualsIgnoringCase(a, b); }

// Empty when the writes, each on the file as the ones before left it, behave;
// else what went wrong.  `probes` are further keys whose values must not change
// unless written.
inline std::string CheckEngine(const std::string& path, std::string_view text, const std::vector<Write>& writes,
                               std::vector<std::pair<std::string, std::string>> probes) {
    WriteWholeFile(path, text);
    for (const Write& w : writes) probes.emplace_back(w.section, w.key);
    auto readAll = [&] {
        std::vector<std::optional<std::string>> values;
        for (const auto& [section, key] : probes) values.push_back(IniReadValue(path, section, key));
        return values;
    };
    // The other readers of the engine take the same text without a fault.
    for (const auto& [section, key] : probes) {
        (void)ReadIniString(path, section, key, "AAA0000", 20);
        (void)ReadIniStringOrEmpty(path, section, key, 5);
        (void)IniReadSection(path, section);
    }
    auto before = readAll();
    for (const Write& w : writes) {
        const std::string fileBefore = ReadWholeFile(path);
        const std::string what = "[" + w.section + "] " + w.key + "=" + w.value + ": ";
        if (!IniWriteValue(path, w.section, w.key, w.value)) {
            if (ReadWholeFile(path) != fileBefore) return what + "a refused write changed the file";
            continue;
        }
        const auto after = readAll();
        for (std::size_t i = 0; i < probes.size(); ++i) {
            const auto& [section, key] = probes[i];
            const bool written = SameName(section, w.section) && SameName(key, w.key);
            const std::optional<std::string> expected = written ? std::optional(Trimmed(w.value)) : before[i];
            if (after[i] != expected) {
                return what + "[" + section + "] " + key + " reads " + Show(after[i]) + ", not " + Show(expected) +
                       "\nfile before:\n" + fileBefore + "\nfile after:\n" + ReadWholeFile(path);
            }
        }
        before = after;
    }
    // Whatever a key reads as can be stored again as it is, and changes nothing.
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (!before[i]) continue;
        const auto& [section, key] = probes[i];
        if (!IniWriteValue(path, section, key, *before[i]))
            return "[" + section + "] " + key + ": the value read, " + Show(before[i]) + ", cannot be written again";
        if (readAll() != before) return "[" + section + "] " + key + ": writing the value read changed a value";
    }
    return {};
}

// Empty when a profile read from the Details file text, saved and read again is
// the same profile; else the first key that differs.
inline std::string CheckDetails(const std::string& path, const std::string& section, std::string_view text,
                                const Utf8MarcRecordClass& shared) {
    WriteWholeFile(path, text);
    ProfileRecord first;
    ReadDetailsValues(path, section, first, shared);
    const auto stored = DetailsValues(first);
    if (!IniWriteValues(path, section, stored)) return "the profile read cannot be saved";
    ProfileRecord second;
    ReadDetailsValues(path, section, second, shared);
    const auto again = DetailsValues(second);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (again[i] != stored[i])
            return stored[i].first + " read \"" + stored[i].second + "\", saved and read again \"" + again[i].second +
                   "\"";
    }
    return {};
}

// Empty when the main settings and the profile list read from the text, written
// and read again, are the same; else what differs.
inline std::string CheckMainSettings(const std::string& path, std::string_view text, const Utf8MarcRecordClass& shared) {
    WriteWholeFile(path, text);
    const MainSettings first = ReadMainSettingsValues(path, shared);
    const auto ids = ReadProfileList(path);
    const std::string last = ReadLastProfileUsed(path);
    (void)ReadDebugOn(path, shared);
    if (!WriteMainSettingsValues(path, first)) return "the main settings read cannot be written";
    if (!WriteProfileList(path, ids)) return "the profile list read cannot be written";
    if (!WriteLastProfileUsed(path, last)) return "the last profile used cannot be written";
    const MainSettings second = ReadMainSettingsValues(path, shared);
    const std::pair<const char*, std::pair<std::string, std::string>> texts[] = {
        {"DSN", {first.DSN, second.DSN}},
        {"TNP", {first.TNP, second.TNP}},
        {"UID", {first.UID, second.UID}},
        {"PWD", {first.PWD, second.PWD}},
        {"Signon", {first.Signon, second.Signon}},
        {"Password", {first.Password, second.Password}},
        {"Happening", {std::to_string(first.Happening), std::to_string(second.Happening)}},
        {"INI", {first.INI, second.INI}},
        {"OutputFileForEachOwningLibrary",
         {std::to_string(first.OutputFileForEachOwningLibrary), std::to_string(second.OutputFileForEachOwningLibrary)}},
    };
    for (const auto& [name, pair] : texts) {
        if (pair.first != pair.second)
            return std::string(name) + " read \"" + pair.first + "\", written and read again \"" + pair.second + "\"";
    }
    if (ReadProfileList(path) != ids) return "the profile list differs once written";
    if (ReadLastProfileUsed(path) != last) return "the last profile used differs once written";
    return {};
}

// Octets taken one at a time from the end of a fuzz input, as choices.
class Choices {
public:
    explicit Choices(std::string_view& input) : input_(input) {}
    // A number from 0 to below, 0 once the input is used up.
    std::size_t Next(std::size_t below) {
        if (input_.empty() || below == 0) return 0;
        const auto octet = static_cast<unsigned char>(input_.back());
        input_.remove_suffix(1);
        return octet % below;
    }
    std::size_t NextWide(std::size_t below) { return below == 0 ? 0 : (Next(256) * 256 + Next(256)) % below; }

private:
    std::string_view& input_;
};

inline constexpr std::string_view kSections[] = {"ODBC", "Voyager", "Profiles", "Debug", "AAA0001Details", "voyager", "S"};
inline constexpr std::string_view kKeys[] = {"DSN",  "PWD",      "Profile0", "LastProfileUsed",
                                             "DebugOn", "Name", "MarcFile", "k"};
inline constexpr std::string_view kValues[] = {"", "x", " padded\t", "NO9!9!9!9NE", "True", "a=b", "[S]", ";c", "c:\\"};

// A name or value: one of the table's, or a stretch of the text.
template <std::size_t N>
std::string Pick(Choices& c, std::string_view text, const std::string_view (&table)[N]) {
    const std::size_t choice = c.Next(N + 1);
    if (choice < N) return std::string(table[choice]);
    const std::size_t from = c.NextWide(text.size() + 1);
    return std::string(text.substr(from, c.Next(25)));
}

// The whole check on one fuzz input: octets from its end choose up to six
// writes (names and values from the tables above or stretches of the input);
// what is left is the text of an engine file, a Details file and a main
// settings file in `folder` (which ends with a separator).
inline std::string CheckInput(std::string_view input, const std::string& folder, const Utf8MarcRecordClass& shared) {
    const std::string whole(input);
    Choices c(input);
    std::vector<Write> writes(c.Next(7));
    for (Write& w : writes) {
        w.section = Pick(c, whole, kSections);
        w.key = Pick(c, whole, kKeys);
        w.value = Pick(c, whole, kValues);
    }
    // Keys of each settings file the program writes, besides those written here.
    const std::vector<std::pair<std::string, std::string>> probes = {
        {"ODBC", "DSN"}, {"Voyager", "PWD"}, {"Profiles", "Profile0"}, {"AAA0001Details", "Name"}, {"S", "k"}};
    if (auto fault = CheckEngine(folder + "engine.ini", input, writes, probes); !fault.empty()) return "engine: " + fault;
    if (auto fault = CheckDetails(folder + "Quillmark.AAA0001Details.INI", "AAA0001Details", input, shared);
        !fault.empty())
        return "Details file: " + fault;
    if (auto fault = CheckMainSettings(folder + "Quillmark.INI", input, shared); !fault.empty())
        return "main settings file: " + fault;
    return {};
}

}  // namespace quillmark::settings_check
