// Settings files in the INI form, read and written key by key.
//
// The rules every settings file of the program relies on:
//   - A file named without a folder part lies in SystemSettingsFolder(), never in
//     the working folder; "\" and "/" both separate folders; a file whose name
//     differs only in letter case from the one asked for is the same file.
//   - Lines end in LF, CR LF or CR alone.  "[name]" starts a section; "key=value" is a key
//     line (blanks and tabs around key and value are dropped; no quotes are
//     removed); a line beginning with ";" is a comment; other lines are ignored.
//   - Section and key names match without regard to ASCII letter case; the first
//     section of a name and its first key of a name count.
//   - An absent file, section or key reads as absent; a key with nothing after
//     "=" reads as "".
//   - A write creates the file, the section and the key as needed, replaces an
//     existing key line in place and keeps every other line byte for byte.  It
//     writes a temporary file beside the target and renames it into place, so a
//     failed write leaves the old file whole; a new file is readable by its owner
//     only, an existing file keeps its permissions.
//   - A write whose names would not read back as given (blanks or tabs at either
//     end, "]" in a section, "=" in a key or ";" or "[" at its start, a line break
//     anywhere) is refused and leaves the file as it was.
//   - Values are octets: nothing is escaped or decoded.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmark {

// The file a settings-file name refers to (see the rules above).
std::string ResolveSettingsFile(std::string_view fileName);

// The value of key in section, or nothing when the file, section or key is absent.
std::optional<std::string> IniReadValue(std::string_view fileName, std::string_view section,
                                        std::string_view key);

// The non-blank lines of a section in file order, each without its line end and
// (unless keepBlanks) without blanks and tabs around it (comments included), or
// nothing when the file or the section is absent.
std::optional<std::vector<std::string>> IniReadSection(std::string_view fileName, std::string_view section,
                                                       bool keepBlanks = false);

// Stores value under key in section; true on success.
bool IniWriteValue(std::string_view fileName, std::string_view section, std::string_view key,
                   std::string_view value);

// Stores several keys of one section, in the order given, in one rewrite of the
// file: all of them or, on failure, none.  True on success.
bool IniWriteValues(std::string_view fileName, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values);

// ----- The profile-string operations the rest of the program calls. -----

// The key's value, or the default when the file, section or key is absent; in
// both cases cut to size - 1 characters.
std::string ReadIniString(std::string_view fileName, std::string_view section, std::string_view key,
                          std::string_view defaultText, int size);

// The key's value; "" when the key is absent or empty.  size is raised to 14 at least.
std::string ReadIniStringOrEmpty(std::string_view fileName, std::string_view section, std::string_view key,
                                 int size);

// The value absent keys give inside ReadIniStringOrEmpty.
inline constexpr std::string_view kIniAbsentSentinel = "NO9!9!9!9NE";

// Writes value under key.  With a trace stream, echoes the write in four lines
// (file, section, key=value, result).  Returns true on success; callers that
// must not lose a setting check it.
bool WriteIniString(std::string_view fileName, std::string_view section, std::string_view key,
                    std::string_view value, std::ostream* trace = nullptr);

// True when line is a key line: it begins with "_", "|", a letter or a digit and
// holds an "=".  position becomes the 1-based place of the first "=" (0 when there
// is none) once the first character passed; an empty line or another first
// character leaves it unchanged.
bool IsIniKeyLine(std::string_view line, int& position);

}  // namespace quillmark
