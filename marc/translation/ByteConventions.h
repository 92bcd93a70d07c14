// Translation between the MARC-8 byte conventions "M", "O" and "V", and from typed
// Windows-1252 text ("L"), by a 256-entry byte table built for one direction.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillmark::translation {

struct ByteTranslationEntry {
    bool Translate = false;
    std::string Replacement;
};

// The "V" bytes of the Greek symbols a, b, c and of the superscripts and
// subscripts of "0123456789+-()".
inline constexpr std::string_view kVGreekBytes = "\xAF\xBE\xBF";
inline constexpr std::string_view kVSuperscriptBytes =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD";
inline constexpr std::string_view kVSubscriptBytes =
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD";

class ByteTranslationTable {
public:
    // Builds the table for "M2O", "M2V", "O2M", "O2V", "V2M", "V2O" or "L2M"
    // unless it is already the current direction.
    void SetUp(std::string_view direction);
    const std::string& TranslationDirection() const { return direction_; }
    const ByteTranslationEntry& Entry(unsigned char byte) const { return entries_[byte]; }
    // How many times a table was built (a repeated direction builds none).
    int Builds() const { return builds_; }

    // One text in place by the current direction; `changed` is only ever set.
    // `outConvention` is the record's output set, which "L2M" writes.  With
    // `nonfilingEnd`, the octets of the text that end its nonfiling part become
    // those that end the same characters in the text written (typed Windows text
    // keeps its count).
    void TranslateTextByTable(std::string& text, bool& changed, std::string_view outConvention = "M",
                              std::size_t* nonfilingEnd = nullptr) const;
    // The 880 path: only the text in the default set and in the Greek-symbol,
    // subscript and superscript sets is translated; script runs stay byte for byte.
    void Translate880FieldBySegments(std::string& text, bool& changed) const;

private:
    // The text read in the sets the MARC-8 reader has in force, translated so
    // that a reader of the other convention reads the same characters.
    void TranslateAsRead(std::string& text, bool& changed, bool is880, std::size_t* nonfilingEnd) const;
    std::string direction_;
    std::array<ByteTranslationEntry, 256> entries_{};
    int builds_ = 0;
};

// The direction `SetUpTranslation` names by number: 0 "M2O", 1 "M2V", 2 "O2M",
// 3 "O2V", 4 "V2M", 5 "V2O"; empty for any other number.
std::string_view TranslationDirectionName(int translation);

// Every occurrence of `find` replaced, the search going on after each replacement.
void ReplaceAllOccurrences(std::string& text, std::string_view find, std::string_view with,
                           bool& changed);

}  // namespace quillmark::translation
