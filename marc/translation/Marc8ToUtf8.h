// MARC-8 field text to UTF-8: the cutting of a field at escape sequences with the
// G0 and G1 sets they designate, the translation of each piece character by
// character, combining marks moved after their base, numeric character
// references, untranslatable bytes marked "[MARC+hh]", and the directional marks
// of Hebrew and Arabic 880 fields.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marc/translation/CombiningMarks.h"
#include "marc/translation/Marc8CharacterLookup.h"

namespace quillmark::translation {

inline constexpr std::string_view kUntranslatableMarker = "[MARC+";

// What a field translation reads of its record object.
struct Marc8ToUtf8Settings {
    std::string_view convention = "M";   // byte convention of the text: "M", "O" or "V"
    bool useLcPattern = false;           // add the 880 directional marks ("ULC")
    bool utf8Mode = true;                // the record's UTF-8 mode (the RLM is empty without it)
    bool useDoubleWidthDiacritics = false;
};

// Cuts the next segment off the front of `remaining`.  `nextG0`/`nextG1` hold the
// current codes on entry and the codes that follow the segment on return.
void NextCharacterSetSegment(std::string_view& remaining, std::string& segment,
                             const std::string& currentG0, const std::string& currentG1,
                             std::string& nextG0, std::string& nextG1);

// The length of the character reference ("&#x", one to six hexadecimal digits,
// ";") at `i` that the translation reads as a character, in any set; 0 when no
// such reference starts there.
std::size_t Marc8ReferenceLength(std::string_view text, std::size_t i);

// Brings the two-character code of an escape sequence to the form the
// translation reads, given the character after it (`c3`, 0 when there is none):
// "$," becomes "$" and c3, "$-" and "$)" become "$)" and c3, "(B" and ")B"
// become "s".  Returns the octets the sequence takes, escape included: 4 for
// the forms with c3, else 3.
std::size_t AdjustDesignationCode(std::string& code, char c3);

// The code adjusted as above for the escape sequence at the 1-based position
// `escPosition` of `remaining`, and that sequence removed from `remaining`.
void TranslateMarc2Utf8OneFieldFindBreakAdjustCode(std::string& code, long escPosition,
                                                   std::string& remaining);

// One segment read in the given G0 and G1 codes.
void TranslateMarc2Utf8Text(const Marc8CharacterLookup& lookup, std::string_view convention,
                            const std::string& g0, const std::string& g1, std::string_view tag,
                            std::string& text, bool& changed, bool& error);

// Resolves the "&#...;" and "&#x..." references left in a translated field.
void TranslateMarc2Utf8HexNotation(std::string& out);

// The right-to-left marks of a Hebrew or Arabic 880 field.
std::string TranslateMarc2Utf8OneFieldLcPattern(std::string_view tag, std::string_view out,
                                                bool utf8Mode);

// Each pair of hexadecimal digits becomes the byte it names.
std::string Hex2CharString(std::string_view in);

// 1 or 2: the indicator that counts the nonfiling characters of the tag in a record
// of that format ("A" authority, "H" holdings, else bibliographic); 0 for none.
int NonfilingIndicatorPosition(std::string_view format, std::string_view tag);

// Printable ASCII and the structural characters (0x1D to 0x7E) stand for
// themselves in the default sets; an escape or a character reference ("&") never
// does.  1 for an octet that does not, else 0, without a branch, so that a loop
// gathering it over a text is vectorized.
inline unsigned char Marc8OctetRefused(unsigned char b) {
    return static_cast<unsigned char>(static_cast<unsigned char>(b - 0x1D) > 0x7E - 0x1D) |
           static_cast<unsigned char>(b == '&');
}
inline bool Marc8OctetStandsForItself(unsigned char b) { return Marc8OctetRefused(b) == 0; }
// Whether every octet of the text stands for itself.
inline bool Marc8TextStandsForItself(std::string_view text) {
    unsigned char refused = 0;
    for (const char c : text) refused |= Marc8OctetRefused(static_cast<unsigned char>(c));
    return refused == 0;
}

// Whether the field's nonfiling indicator counts characters that the translation
// counts again (a digit above 0 in the tag's nonfiling indicator).
bool RecountsNonfilingCharacters(std::string_view format, std::string_view tag, std::string_view indicators);
// The count of the field's nonfiling indicator: its digit, 0 for none.
[[nodiscard]] std::size_t NonfilingCharacterCount(std::string_view format, std::string_view tag,
                                                  std::string_view indicators);

// A nonfiling count counts the characters of a field's text after its delimiter
// and code: in MARC-8 as the text services count them (an escape sequence is no
// character, an East Asian character one of three octets, every other octet one,
// so that a character reference counts all its octets), in UTF-8 code points.
// `body` is the MARC-8 text after the delimiter and code.

// The octets that the first `characters` MARC-8 characters take, with the escape
// sequences among them; a count past the end of the text keeps its excess.
[[nodiscard]] std::size_t Marc8NonfilingOctets(std::string_view body, std::size_t characters);
// The MARC-8 characters in the first `octets` octets.
[[nodiscard]] std::size_t Marc8CharactersIn(std::string_view body, std::size_t octets);

// The UTF-8 count of the nonfiling part that `count` MARC-8 characters make, read
// in `convention`: what they read as, but combining marks at its end belong to the
// character after them, and a reference the count cuts to the text after it.
[[nodiscard]] std::size_t Utf8NonfilingCount(const Marc8CharacterLookup& lookup, std::string_view convention,
                                             std::string_view body, std::size_t count);
// The smallest MARC-8 count whose nonfiling part reads as `utf8Count` characters;
// empty when it takes more than `most`.
[[nodiscard]] std::optional<std::size_t> Marc8NonfilingCount(const Marc8CharacterLookup& lookup,
                                                             std::string_view convention, std::string_view body,
                                                             std::size_t utf8Count, std::size_t most);

// One field: `indicators` may be rewritten (nonfiling count), `field` becomes UTF-8.
// A field none of whose octets reads as more than itself, with no nonfiling count
// to recount, is its own translation and is left as it is, unflagged.
// The flags are only ever set.
void TranslateMarc2Utf8OneField(const Marc8CharacterLookup& lookup,
                                const Marc8ToUtf8Settings& settings, std::string_view format,
                                std::string_view tag, std::string& indicators, std::string& field,
                                bool& changed, bool& error);

// What one octet reads as in a set of one octet a character.
struct Marc8OctetReading {
    enum Kind : std::uint8_t {
        kNone,       // no character: the octet is marked untranslatable
        kCharacter,  // a character of its own (or a base for the marks before it)
        kMark,       // a combining mark, which follows its base in UTF-8
        kDelimiter   // the subfield delimiter
    };
    char utf8[4] = {};
    std::uint8_t size = 0;
    Kind kind = kNone;
    bool changed = false;  // the UTF-8 octets are not the octet looked up
    std::int16_t markClass = -1;  // a mark's combining class
};

// Every octet of one set as its reader reads it, found once: a run of text in
// the set then costs one look-up an octet.
struct Marc8SetReadings {
    explicit Marc8SetReadings(const marc8::Marc8SetReader& reader);
    marc8::Marc8SetReader reader;
    std::array<Marc8OctetReading, 256> octets;
};

// The strings a field's translation works in, kept from one field to the next so
// that a record's fields are translated without allocating for each; and the
// readings of the sets the fields used, kept for the fields after them.
struct Marc8ToUtf8Storage {
    std::string result, carried, trailing;
    MarkBuffer marks;
    std::vector<std::unique_ptr<const Marc8SetReadings>> readings;
    // The readings of the reader's set, made on its first use; none once the
    // storage holds readings of kMaxReadings sets.
    const Marc8SetReadings* ReadingsOf(const marc8::Marc8SetReader& reader);
    static constexpr std::size_t kMaxReadings = 32;
};

// As above, working in `storage`.
void TranslateMarc2Utf8OneField(const Marc8CharacterLookup& lookup, const Marc8ToUtf8Settings& settings,
                                std::string_view format, std::string_view tag, std::string& indicators,
                                std::string& field, bool& changed, bool& error, Marc8ToUtf8Storage& storage);

}  // namespace quillmark::translation
