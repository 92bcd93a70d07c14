// The INI engine: parsing into lines, look-up, in-place replacement and the
// atomic rewrite of a settings file.
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Paths.h"
#include "platform/SettingsFolder.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

struct Line {
    std::string text;  // without its line end
    std::string eol;   // "\r\n", "\n", "\r" or "" (last line without a line end)
};

// A carriage return alone ends a line too, as in files of older systems, so no
// value read holds one and every value read can be written again.
std::vector<Line> splitLines(const std::string& data) {
    std::vector<Line> lines;
    std::size_t from = 0;
    while (from < data.size()) {
        const auto end = data.find_first_of("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back({data.substr(from), ""});
            break;
        }
        const bool crLf = data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n';
        const std::size_t eolLength = crLf ? 2 : 1;
        lines.push_back({data.substr(from, end - from), data.substr(end, eolLength)});
        from = end + eolLength;
    }
    return lines;
}

std::string_view trimBlanksAndTabs(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Editors may open a file with the UTF-8 byte order mark; it is not part of the
// first line's text.
std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view text) {
    text = trimBlanksAndTabs(withoutByteOrderMark(text));
    if (text.empty() || text.front() != '[') return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimBlanksAndTabs(text.substr(1, close - 1));
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> keyLine(std::string_view text) {
    const auto trimmed = trimBlanksAndTabs(withoutByteOrderMark(text));
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    const auto eq = trimmed.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyValue{trimBlanksAndTabs(trimmed.substr(0, eq)), trimBlanksAndTabs(trimmed.substr(eq + 1))};
}

// Lines [begin, end) of the first section of the name; begin is the header.
struct SectionSpan {
    std::size_t begin;
    std::size_t end;
};

std::optional<SectionSpan> findSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].text);
        if (!name || !vb::EqualsIgnoringCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end].text)) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

// Writes data to a temporary file beside path and renames it into place.
bool replaceFile(const std::string& path, const std::string& data) {
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < data.size()) {
        const auto n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::string join(const std::vector<Line>& lines) {
    std::string out;
    for (const auto& line : lines) out += line.text + line.eol;
    return out;
}

}  // namespace

std::string ResolveSettingsFile(std::string_view fileName) {
    if (!HasFolderPart(fileName)) return FindPathIgnoringCase(JoinPath(SystemSettingsFolder(), fileName));
    return FindPathIgnoringCase(fileName);
}

std::optional<std::string> IniReadValue(std::string_view fileName, std::string_view section,
                                        std::string_view key) {
    const auto data = readFile(ResolveSettingsFile(fileName));
    if (!data) return std::nullopt;
    const auto lines = splitLines(*data);
    const auto span = findSection(lines, section);
    if (!span) return std::nullopt;
    for (std::size_t i = span->begin + 1; i < span->end; ++i) {
        const auto kv = keyLine(lines[i].text);
        if (kv && vb::EqualsIgnoringCase(kv->key, key)) return std::string(kv->value);
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> IniReadSection(std::string_view fileName, std::string_view section,
                                                       bool keepBlanks) {
    const auto data = readFile(ResolveSettingsFile(fileName));
    if (!data) return std::nullopt;
    const auto lines = splitLines(*data);
    const auto span = findSection(lines, section);
    if (!span) return std::nullopt;
    std::vector<std::string> out;
    for (std::size_t i = span->begin + 1; i < span->end; ++i) {
        const auto text = trimBlanksAndTabs(lines[i].text);
        if (!text.empty()) out.emplace_back(keepBlanks ? std::string(lines[i].text) : std::string(text));
    }
    return out;
}

namespace {

// Whether a name, once written, is found again by that name: reading drops
// blanks and tabs around it and a byte order mark before it.
bool readsBackAsItself(std::string_view name) {
    return !name.empty() && trimBlanksAndTabs(name) == name && withoutByteOrderMark(name) == name;
}

// Names and a value that a write can store so that they read back as given; any
// other would read back otherwise or change other keys of the file.
bool validNames(std::string_view section, std::string_view key, std::string_view value) {
    if (!readsBackAsItself(section) || !readsBackAsItself(key)) return false;
    // A line break inside a name or value would make lines of its own.
    for (std::string_view part : {section, key, value}) {
        if (part.find_first_of("\r\n") != std::string_view::npos) return false;
    }
    // "]" would end the section's name early; "=" would end the key early, and a
    // key beginning ";" or "[" would make a comment or a section header.
    if (section.find(']') != std::string_view::npos) return false;
    if (key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[') return false;
    return true;
}

// Puts key=value into the lines: in place of the key's line, else after the
// section's last non-blank line, else in a new section at the end.
void applyValue(std::vector<Line>& lines, std::string_view section, std::string_view key, std::string_view value,
                const std::string& eol) {
    const std::string newLine = std::string(key) + "=" + std::string(value);
    auto ensureEnded = [&](std::size_t i) {
        if (lines[i].eol.empty()) lines[i].eol = eol;
    };
    if (const auto span = findSection(lines, section)) {
        std::size_t last = span->begin;  // the last non-blank line of the section
        bool replaced = false;
        for (std::size_t i = span->begin + 1; i < span->end && !replaced; ++i) {
            const auto kv = keyLine(lines[i].text);
            if (kv && vb::EqualsIgnoringCase(kv->key, key)) {
                lines[i].text = newLine;
                replaced = true;
            }
            if (!trimBlanksAndTabs(lines[i].text).empty()) last = i;
        }
        if (!replaced) {
            for (std::size_t i = last + 1; i < span->end; ++i) {
                if (!trimBlanksAndTabs(lines[i].text).empty()) last = i;
            }
            ensureEnded(last);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1, Line{newLine, eol});
        }
    } else {
        if (!lines.empty()) ensureEnded(lines.size() - 1);
        lines.push_back({"[" + std::string(section) + "]", eol});
        lines.push_back({newLine, eol});
    }
}

bool writeValues(std::string_view fileName, std::string_view section,
                 const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) {
        if (!validNames(section, key, value)) return false;
    }
    const std::string path = ResolveSettingsFile(fileName);
    const auto data = readFile(path);
    if (!data && !HasFolderPart(fileName)) {
        // The settings folder is made on the first write, readable by its owner only.
        std::error_code ec;
        const std::string folder = SystemSettingsFolder();
        if (std::filesystem::create_directories(folder, ec)) ::chmod(folder.c_str(), S_IRWXU);
    }
    auto lines = splitLines(data.value_or(""));
    std::string eol = "\r\n";
    for (const auto& line : lines) {
        if (!line.eol.empty()) {
            eol = line.eol;
            break;
        }
    }
    for (const auto& [key, value] : values) applyValue(lines, section, key, value, eol);
    return replaceFile(path, join(lines));
}

}  // namespace

bool IniWriteValue(std::string_view fileName, std::string_view section, std::string_view key,
                   std::string_view value) {
    return writeValues(fileName, section, {{std::string(key), std::string(value)}});
}

bool IniWriteValues(std::string_view fileName, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values) {
    return writeValues(fileName, section, values);
}

std::string ReadIniString(std::string_view fileName, std::string_view section, std::string_view key,
                          std::string_view defaultText, int size) {
    const auto value = IniReadValue(fileName, section, key);
    std::string text = value ? *value : std::string(defaultText);
    // The text stops at a NUL, as a text handed over in a buffer does.
    const std::size_t whole = text.size();
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    const std::size_t room = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
    if (text.size() > room) text.resize(room);
    // A value from the file reads without blanks at its end; one cut short here
    // must too, or saving it and reading it again would give another value.
    if (value && text.size() < whole) {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    }
    return text;
}

std::string ReadIniStringOrEmpty(std::string_view fileName, std::string_view section, std::string_view key,
                                 int size) {
    const int minimum = static_cast<int>(kIniAbsentSentinel.size()) + 3;
    const std::string text = ReadIniString(fileName, section, key, kIniAbsentSentinel, size < minimum ? minimum : size);
    return text == kIniAbsentSentinel ? std::string() : text;
}

bool WriteIniString(std::string_view fileName, std::string_view section, std::string_view key,
                    std::string_view value, std::ostream* trace) {
    const bool ok = IniWriteValue(fileName, section, key, value);
    if (trace) {
        *trace << "File: " << fileName << "\n";
        *trace << "   [" << section << "]\n";
        *trace << "   " << key << "=" << value << "\n";
        *trace << "   Returns: " << (ok ? " 1" : " 0") << "\n";
    }
    return ok;
}

bool IsIniKeyLine(std::string_view line, int& position) {
    if (line.empty()) return false;
    const char first = line.front();
    const bool keyStart = first == '_' || first == '|' || (first >= 'A' && first <= 'Z') ||
                          (first >= 'a' && first <= 'z') || (first >= '0' && first <= '9');
    if (!keyStart) return false;
    const auto eq = line.find('=');
    position = eq == std::string_view::npos ? 0 : static_cast<int>(eq) + 1;
    return position > 0;
}

}  // namespace quillmark
