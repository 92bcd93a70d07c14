// UTF-8 field text to MARC-8: the MARC-8 set and byte of each character, the
// escape sequences between sets, combining marks moved before their base,
// numeric character references for characters MARC-8 cannot hold, and the
// script bookkeeping of 880 fields ($6 script code, codes for field 066, and
// punctuation and digits kept inside Hebrew, Cyrillic and Arabic runs).
#pragma once

#include <string>
#include <string_view>

#include "marc/translation/Marc8CharacterLookup.h"

namespace quillmark::translation {

// "&#x", at least four lower-case hexadecimal digits and ";": the form of a
// character that a MARC-8 convention cannot hold.
std::string NumericCharacterReference(char32_t cp);

// The designation written after ESC for a table code ("6" -> "(N").
std::string TranslateUtf82MarcShortCodeToLong(std::string_view shortCode);

// Blank-separated table codes -> each non-Latin set's G0 designation after `prefix`.
std::string CharacterSetCodesToEscapes(std::string_view codes, std::string_view prefix);

// Flags for characters of code 32-47, 48-63, and any other code.
void ClassifyEscapeSequenceCharacters(std::string_view text, bool& punctuation, bool& digits,
                                      bool& other);

// The 880 pass that keeps blanks, punctuation and digits inside script runs
// where they read back the same in the script's set.
void AdjustMarc8ScriptEscapes(const Marc8CharacterLookup& lookup, std::string& marc8);
// As above, the text made in `out`, whose storage `marc8` takes in exchange for its own.
void AdjustMarc8ScriptEscapes(const Marc8CharacterLookup& lookup, std::string& marc8, std::string& out);

// One piece of a field (a subfield with its delimiter and code).  For an 880,
// `fieldCodes` gathers the table codes the field's pieces are written in, each
// once, in the order met, and `recordCodes` the same, blank-separated, for the
// record.
void ConvertUtf8TextToMarc8(const Marc8CharacterLookup& lookup, std::string_view convention,
                            std::string_view tag, std::string_view utf8, std::string& marc8,
                            bool& changed, bool& error, std::string& recordCodes,
                            std::string& fieldCodes);

// Whether a field's text is its own MARC-8 form, so that the translation gives it
// back unchanged: printable ASCII and delimiters only, no empty subfield between
// two others (which the translation drops), and not an 880, whose script
// bookkeeping needs the pieces.  The text is given in pieces, in order, so that a
// stored field can be judged without building its text.
class OwnMarc8Form {
public:
    explicit OwnMarc8Form(std::string_view tag) : holds_(tag != "880") {}
    // The next octets of the field's text.
    void Add(std::string_view piece);
    // The next subfield: its delimiter, code and text.
    void AddSubfield(std::string_view code, std::string_view text) {
        AddOctet('\x1F');
        for (const char c : code) AddOctet(c);
        Add(text);
    }
    [[nodiscard]] bool Holds() const { return holds_; }

private:
    void AddOctet(char c) {
        if (c == '\x1F') {
            // A delimiter, one code and a delimiter again: an empty subfield between two others.
            if (seen_ >= 2 && beforeLast_ == '\x1F' && last_ != '\x1F') holds_ = false;
        } else if (c < 0x20 || c > 0x7E) {
            holds_ = false;
        }
        beforeLast_ = last_;
        last_ = c;
        ++seen_;
    }

    bool holds_;
    std::size_t seen_ = 0;  // octets given so far
    char last_ = 0;         // the last octet given
    char beforeLast_ = 0;   // the one before it
};

// One field into output convention `convention` ("M", "O", "V" or "L").
// `recordCodes` collects the table codes of 880 fields for field 066.
// The flags are only ever set.
void TranslateUtf82MarcOneField(const Marc8CharacterLookup& lookup, std::string_view convention,
                                std::string& recordCodes, std::string_view tag, std::string& text,
                                bool& changed, bool& error);

// The strings a field's translation works in, kept from one field to the next so
// that a record's fields are translated without allocating for each.
struct Utf8ToMarc8Storage {
    std::string out, piece, fieldCodes, adjusted;
};

// As TranslateUtf82MarcOneField, for a field known not to be its own MARC-8 form
// (see OwnMarc8Form), working in `storage`.
void TranslateUtf82MarcField(const Marc8CharacterLookup& lookup, std::string_view convention,
                             std::string& recordCodes, std::string_view tag, std::string& text, bool& changed,
                             bool& error, Utf8ToMarc8Storage& storage);

}  // namespace quillmark::translation
