// The allowed fixed-field values of "FfdEdit.cfg" and their highlighting (see FfdEditConfig.h).
#include "marc/display/FfdEditConfig.h"

#include <fstream>
#include <sstream>

#include "platform/MessagePump.h"
#include "platform/Paths.h"
#include "platform/VbString.h"

namespace quillmark::display {
namespace {

// An empty text passes, as no character in it is refused.
bool AllDigits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The text before the first tab of `rest`, taken off it (all of it without a tab).
std::string NextColumn(std::string_view& rest) {
    // Without a tab, find gives npos, which substr takes as "to the end"; later calls then return
    // empty columns, so a short line needs no test of its own.
    const std::size_t tab = rest.find('\t');
    std::string column(rest.substr(0, tab));
    rest = tab == std::string_view::npos ? std::string_view{} : rest.substr(tab + 1);
    return column;
}

// Takes out one "d" at most; any later one stays.
void RemoveFirstD(std::string& values) {
    const std::size_t d = values.find('d');
    if (d != std::string::npos) values.erase(d, 1);
}

// Columns come off from left to right, so the unused first and fourth must still be taken.
// Example: column 2 "008/39" gives tag "008" and, from its 5th and 6th characters, 39, stored
// under key 40, because keys count from 1.
void ReadLine(FfdValueTables& tables, std::string_view line, bool nacoOnly) {
    if (line.empty() || line.front() == '[' || line.front() == '#') return;
    std::string_view rest = line;
    NextColumn(rest);
    const std::string column2 = NextColumn(rest);
    const std::string column3 = NextColumn(rest);
    NextColumn(rest);
    std::string column5 = NextColumn(rest);
    if (column3 != "Y") return;
    const std::string tag = vb::Left(column2, 3);
    const int key = static_cast<int>(vb::Val(vb::Mid(column2, 5, 2))) + 1;
    if (tag == "008" && nacoOnly && key == kCataloguingSourcePosition) RemoveFirstD(column5);
    // All tags but 008 share one table, so among them the first line for a position wins, whatever
    // its tag.
    auto& table = tables.For(tag);
    if (table.count(key) != 0) return;
    // A list "a#|" is stored as "a ?".
    table.emplace(key, vb::Replace(vb::Replace(column5, "#", " "), "|", "?"));
}

}  // namespace

// `content` is only viewed, so the caller's text must outlive the call.
FfdValueTables ParseFfdEditConfig(std::string_view content, bool nacoOnly) {
    FfdValueTables tables;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = content.size();
        ReadLine(tables, content.substr(start, end - start), nacoOnly);
        // Message handling may run other code here; the tables are still local, so none of it sees
        // them half filled.
        DoEvents();
        start = end;
        // One CR and then one LF are stepped over, so CR LF counts as one line end. Each round
        // passes at least one character, and the loop ends.
        if (start < content.size() && content[start] == '\r') ++start;
        if (start < content.size() && content[start] == '\n') ++start;
    }
    return tables;
}

FfdValueTables LoadFfdEditFile(std::string_view folder, bool nacoOnly) {
    if (folder.empty()) return {};
    // Binary mode hands CR and LF to the parser unchanged.
    std::ifstream in(FindPathIgnoringCase(JoinPath(folder, kFfdEditFileName)), std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    return ParseFfdEditConfig(content.str(), nacoOnly);
}

std::string RenderFixedFieldValue(const FfdValueTables& tables, std::string_view label, std::string_view tag,
                                  std::string_view fixedFieldString, int startingPositionBase1, int length,
                                  long colorTableIndex) {
    // A negative length is read as zero, which gives an empty value.
    const std::string value = vb::Mid(fixedFieldString, startingPositionBase1, length < 0 ? 0 : length);
    const auto& table = tables.For(tag);
    // No list for the position means no highlight. A value of several characters must stand in the
    // list as one unbroken run: "bc" is found in "abcd", "ac" is not.
    const auto entry = table.find(startingPositionBase1);
    // An empty value counts as found in any list that is not empty.
    const bool highlighted = entry != table.end() && vb::InStr(entry->second, value) == 0;
    std::string out(label);
    if (!highlighted) {
        out += ' ';
        out += value;
        out += ' ';
        return out;
    }
    // RTF takes the first blank after a control word as its end, so the second one is shown.
    // Colour 2 and value "z" give "\highlight2  z \highlight0 ", which displays one blank on
    // either side, like the plain form.
    out += "\\highlight";
    out += std::to_string(colorTableIndex);
    out += "  ";
    out += value;
    out += " \\highlight0 ";
    return out;
}

std::string ValidatedColorTableEntry(std::string_view value) {
    const std::string entry = vb::Trim(value);
    // The shortest full entry, "\red0\green0\blue0;", has 19 characters.
    if (entry.size() <= 18 || entry.front() != '\\' || entry.back() != ';') return {};
    // Without the leading backslash and the semicolon, the two backslashes left divide the three
    // colours: "red255\green0\blue0".
    const std::string inner = entry.substr(1, entry.size() - 2);
    const std::size_t first = inner.find('\\');
    const std::string red = inner.substr(0, first);
    if (red.size() < 4 || red.compare(0, 3, "red") != 0 || first == std::string::npos) return {};
    const std::string afterRed = inner.substr(first + 1);
    const std::size_t second = afterRed.find('\\');
    const std::string green = afterRed.substr(0, second);
    if (green.compare(0, 5, "green") != 0 || second == std::string::npos) return {};
    const std::string blue = afterRed.substr(second + 1);
    if (blue.compare(0, 4, "blue") != 0) return {};
    if (!AllDigits(red.substr(3)) || !AllDigits(green.substr(5)) || !AllDigits(blue.substr(4))) return {};
    return entry;
}

// Works on the stored list, so the file is not read again. Without a list for the position nothing
// is added, since a new list holding only "d" would highlight other values. The "d" is added only
// when absent, so repeated calls do not pile it up.
void ApplyNacoRestriction(FfdValueTables& tables, bool nacoOnly) {
    const auto entry = tables.Values008.find(kCataloguingSourcePosition);
    if (entry == tables.Values008.end()) return;
    if (nacoOnly)
        RemoveFirstD(entry->second);
    else if (entry->second.find('d') == std::string::npos)
        entry->second += 'd';
}

}  // namespace quillmark::display
