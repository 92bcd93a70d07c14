// The allowed values of leader and 008 positions from the file "FfdEdit.cfg",
// the highlighted rendering of one fixed-field value, and the one-colour RTF
// colour-table entry that the highlight uses.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quillmark::display {

inline constexpr std::string_view kFfdEditFileName = "FfdEdit.cfg";
// Position of 008/39 (cataloguing source) counted from 1.
inline constexpr int kCataloguingSourcePosition = 40;

// Allowed values by position counted from 1; the first entry read for a position
// is the one kept.  Fill characters are held as "?", as the display shows them.
struct FfdValueTables {
    std::map<int, std::string> Values008;
    std::map<int, std::string> ValuesOther;  // the leader ("000") and other tags

    std::map<int, std::string>& For(std::string_view tag) { return tag == "008" ? Values008 : ValuesOther; }
    const std::map<int, std::string>& For(std::string_view tag) const {
        return tag == "008" ? Values008 : ValuesOther;
    }
};

// Reads one configuration into fresh tables.  Lines end at LF, CR LF or CR;
// section headings ("[") and comments ("#") are skipped; tab-separated columns 2
// (tag and position), 3 ("Y" to count) and 5 (values, "#" a blank, "|" the fill
// character) are read.  With `nacoOnly` the "d" of 008/39 is left out.
FfdValueTables ParseFfdEditConfig(std::string_view content, bool nacoOnly);

// Reads the file in `folder` ("" or an unreadable file gives empty tables).
FfdValueTables LoadFfdEditFile(std::string_view folder, bool nacoOnly);

// Label, value and blanks; the value set in the highlight colour when the tables
// name allowed values for its position and the value is not among them.
std::string RenderFixedFieldValue(const FfdValueTables& tables, std::string_view label, std::string_view tag,
                                  std::string_view fixedFieldString, int startingPositionBase1, int length,
                                  long colorTableIndex);

// One RTF colour entry ("\redN\greenN\blueN;") trimmed of blanks, or "" when the
// text is anything else.
std::string ValidatedColorTableEntry(std::string_view value);

// Switches the "d" of 008/39 off (nacoOnly) or back on in loaded tables.
void ApplyNacoRestriction(FfdValueTables& tables, bool nacoOnly);

}  // namespace quillmark::display
