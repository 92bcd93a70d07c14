// A small stand-in for the character object, holding only the characters that
// the text-service tests walk, so the walks can be checked on their own.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "chars/Utf8Codec.h"
#include "marc/text/Utf8Octets.h"

namespace quillmark::text::testing {

// One row of answers about a character. An empty category marks a character the fake doesn't know.
struct FakeCharInfo {
    std::string category;
    std::string upper;
    std::string lower;
    std::string norm;  // comparison form; "P" keeps "@" and the delimiter
    // Meaningful for digits alone: a non-digit also gives 0, so the category has to tell the two
    // apart.
    int value = 0;
};

// Works like a cursor: a caller sets the current character with Utf8Char(v), then asks for its
// category, case or comparison form. The answers come from Info(), which looks the character up
// afresh on each call.
class FakeChars {
public:
    // Takes the rest of a text and keeps its first character. From C3 A9 74 the lead octet C3
    // gives a count of 2, so C3 A9 is kept. An empty view clears the character but leaves the
    // octet count of the one before.
    void Utf8Char(std::string_view v) {
        if (v.empty()) {
            current_.clear();
            return;
        }
        octets_ = utf8::OctetCount(static_cast<unsigned char>(v.front()));
        // In a text cut off inside a character, substr returns fewer octets than octets_ says, and
        // no error is raised.
        current_ = std::string(v.substr(0, static_cast<std::size_t>(octets_)));
    }
    const std::string& Utf8Char() const { return current_; }
    // With an argument it measures that text's first character and leaves the current one as it
    // was. Without one it gives the stored count.
    int Utf8CharOctets(std::string_view c = {}) const {
        return c.empty() ? octets_ : utf8::OctetCount(static_cast<unsigned char>(c.front()));
    }
    // Steps back from position p, counted from 1, to the start of the character there. For 61 C3
    // A9 and p = 3 the octet A9 is a continuation, so the result is 2. An empty text gives 0, and
    // p is held between 1 and the length.
    static long Utf8CharFindFirstOctet(std::string_view s, long p) {
        if (s.empty()) return 0;
        if (p <= 1) return 1;
        if (p > static_cast<long>(s.size())) p = static_cast<long>(s.size());
        while (p >= 2 && IsContinuationOctet(OctetAt(s, p))) --p;
        return p;
    }
    std::string Utf8CharCategory() const { return Info().category; }
    std::string Utf8CharUCase() const { return Info().upper; }
    std::string Utf8CharLCase() const { return Info().lower; }
    // The argument is ignored, so the value is always that of the current character.
    int Utf8CharVal(std::string_view) const { return Info().value; }
    // The scheme comes from the argument, not from scheme_. Under "P" the at sign and the
    // delimiter stay, while under any other scheme both become a space.
    std::string Utf8CharNorm(std::string_view scheme) const {
        if (scheme == "P" && (current_ == "@" || current_ == "\x1F")) return current_;
        return Info().norm;
    }
    std::string NormalizationScheme() const { return scheme_; }
    // Just stored for reading back. It lets a test see whether a function restores the scheme it
    // found.
    void NormalizationScheme(std::string_view s) { scheme_ = std::string(s); }

private:
    // Checks run from narrow to broad: no character, then ASCII by rule, then the table, then a
    // default that leaves the character unchanged in each form.
    FakeCharInfo Info() const {
        if (current_.empty()) return {"Cc", "", "", "", 0};
        const unsigned char b = static_cast<unsigned char>(current_.front());
        if (current_.size() == 1 && b < 0x80) {
            const char c = current_.front();
            // Small and capital ASCII letters lie 32 apart, and the comparison form is the
            // capital, so both cases compare equal.
            if (c >= 'a' && c <= 'z') return {"Ll", std::string(1, c - 32), current_, std::string(1, c - 32), 0};
            if (c >= 'A' && c <= 'Z') return {"Lu", current_, std::string(1, c + 32), current_, 0};
            if (c >= '0' && c <= '9') return {"Nd", current_, current_, current_, c - '0'};
            if (c == ' ') return {"Zs", " ", " ", " ", 0};
            // An apostrophe vanishes from the comparison form, while most other punctuation
            // becomes a space. So "l'homme" stays one word.
            if (c == '\'') return {"Po", current_, current_, "", 0};
            if (c == '(' ) return {"Ps", current_, current_, " ", 0};
            if (c == '$') return {"Sc", current_, current_, " ", 0};
            // These three signs keep their own form and remain part of a heading, as in "KLINE &
            // FRENCH".
            if (c == '&' || c == '#' || c == '+') return {"Po", current_, current_, current_, 0};
            if (c == '\x1F') return {"Cc", current_, current_, " ", 0};
            return {"Po", current_, current_, " ", 0};
        }
        // Built once, on first use, and keyed by the full octets of a character. A form may be
        // longer than its character's letter count, such as "SS" for sharp s, or empty for a
        // combining mark.
        static const std::map<std::string, FakeCharInfo> table = {
            {"\xC3\xA9", {"Ll", "\xC3\x89", "\xC3\xA9", "E", 0}},        // e acute
            {"\xC3\x89", {"Lu", "\xC3\x89", "\xC3\xA9", "", 0}},         // E acute
            {"\xC3\x9F", {"Ll", "\xC3\x9F", "\xC3\x9F", "SS", 0}},       // sharp s
            {"\xC4\xB0", {"Lu", "\xC4\xB0", "i", "I", 0}},               // I with dot above
            {"\xCC\x81", {"Mn", "\xCC\x81", "\xCC\x81", "", 0}},         // combining acute
            {"\xCC\x82", {"Mn", "\xCC\x82", "\xCC\x82", "", 0}},         // combining circumflex
            {"\xE2\x83\x9D", {"Me", "\xE2\x83\x9D", "\xE2\x83\x9D", "", 0}},  // enclosing circle
            {"\xCA\xBC", {"Lm", "\xCA\xBC", "\xCA\xBC", "", 0}},         // modifier apostrophe
            {"\xCA\xB9", {"Sk", "\xCA\xB9", "\xCA\xB9", "", 0}},         // modifier prime
            {"\xD9\xA3", {"Nd", "\xD9\xA3", "\xD9\xA3", "3", 3}},        // Arabic-Indic three
            {"\xD9\xA1", {"Nd", "\xD9\xA1", "\xD9\xA1", "1", 1}},        // Arabic-Indic one
            {"\xD9\xA9", {"Nd", "\xD9\xA9", "\xD9\xA9", "9", 9}},        // Arabic-Indic nine
            {"\xC2\xB2", {"ZZ", "\xC2\xB2", "\xC2\xB2", "2", 0}},        // superscript two
            {"\xE4\xB8\x80", {"Lo", "\xE4\xB8\x80", "\xE4\xB8\x80", "\xE4\xB8\x80", 0}},  // CJK one
            {"\xE2\x82\xAC", {"Sc", "\xE2\x82\xAC", "\xE2\x82\xAC", " ", 0}},  // euro sign
        };
        const auto it = table.find(current_);
        if (it != table.end()) return it->second;
        return {"", current_, current_, current_, 0};
    }

    std::string current_;
    int octets_ = 0;
    // The scheme in force until a caller sets another.
    std::string scheme_ = "V";
};

}  // namespace quillmark::text::testing
