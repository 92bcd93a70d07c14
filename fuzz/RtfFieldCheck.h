// The RTF check shared by the fuzz target and the RTF tests: the RTF that a
// UTF-8 record writes for a field reads back as that field, as a document and
// as a bare paragraph body, in every font character set.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark::rtf_check {

// True when text is well-formed UTF-8 without U+2021: the double dagger is how
// RTF shows the subfield delimiter, so it reads back as one.
inline bool IsFieldTextThatRoundTrips(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + n >= text.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        if (cp == 0x2021) return false;
        i += n + 1;
    }
    return true;
}

// The field as it reads back: its leading blanks go with the blank that ends the
// paragraph's header, and an escaped brace keeps its backslash.
inline std::string ExpectedReadBack(std::string_view field, bool escapedBraces) {
    const std::string trimmed = vb::LTrim(field);
    if (!escapedBraces) return trimmed;
    std::string out;
    for (const char c : trimmed) {
        if (c == '{' || c == '}') out += '\\';
        out += c;
    }
    return out;
}

// Empty when the field, written as RTF by a UTF-8 record, is 7-bit text and reads
// back as the field; else what differed.
inline std::string Check(std::string_view field, bool escapedBraces, bool wrapper, int pointSize, long lfCharSet) {
    // One record object serves every field, as the display's does.
    static Utf8MarcRecordClass r;
    const std::string rtf = r.TranslateMarc2RTF(field, wrapper, pointSize, escapedBraces, true);
    for (const char c : rtf) {
        if (static_cast<unsigned char>(c) >= 0x80) return "the RTF is not 7-bit text: " + rtf;
    }
    if (!IsFieldTextThatRoundTrips(field)) return {};
    const std::string document = wrapper ? rtf : "\\fs" + std::to_string(2 * pointSize) + " " + rtf + "\\par}";
    const std::string back = r.TranslateRTF2Marc(document, lfCharSet);
    const std::string expected = ExpectedReadBack(field, escapedBraces);
    if (back == expected) return {};
    return "the field does not read back\nfield: " + std::string(field) + "\nrtf:   " + document +
           "\nback:  " + back;
}

// The whole check on one fuzz input: its first octet chooses escaped braces (bit
// 0), the document wrapper (bit 1) and the font character set (bits 2-3), its
// second the point size; the rest is field text.  That text is also read as RTF
// in a UTF-8 and a MARC-8 record, and written as RTF by a MARC-8 record, which
// must give 7-bit text.
inline std::string CheckInput(std::string_view input) {
    if (input.size() < 2) return {};
    const auto options = static_cast<unsigned char>(input[0]);
    const int pointSize = static_cast<signed char>(input[1]);
    const std::string_view text = input.substr(2);
    constexpr long kCharsets[] = {0, 177, 178, 1};
    const long lfCharSet = kCharsets[(options >> 2) & 3];
    const bool braces = (options & 1) != 0;
    const bool wrapper = (options & 2) != 0;
    if (auto fault = Check(text, braces, wrapper, pointSize, lfCharSet); !fault.empty()) return fault;
    static Utf8MarcRecordClass utf8;
    (void)utf8.TranslateRTF2Marc(text, lfCharSet);
    static Utf8MarcRecordClass marc8;
    marc8.CharacterSetOut("M");
    (void)marc8.TranslateRTF2Marc(text, lfCharSet);
    const std::string rtf = marc8.TranslateMarc2RTF(text, wrapper, pointSize, braces, true);
    for (const char c : rtf) {
        if (static_cast<unsigned char>(c) >= 0x80) return "RTF of MARC-8 text is not 7-bit: " + rtf;
    }
    return {};
}

}  // namespace quillmark::rtf_check
