// Display text in Windows-1252, from MARC-8 and from UTF-8.
#include "marc/translation/WindowsDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark::translation {
namespace {

TEST(Marc2MsoftAsciiTest, Marc8Reading) {
    struct Case {
        std::string in;
        int flavor;
        const char* convention;
        std::string out;
    } const cases[] = {
        {"", 1, "M", ""},
        {"\xE2" "e", 1, "M", "\xE9"},
        {"\xE2x", 1, "M", "x"},
        {"\xE2x", 2, "M", "\x95x"},
        {"\xE8\xE2" "a", 2, "M", "\x95\xE1"},
        {"\xB9" "5", 1, "M", "\xA3" "5"},
        {"\x1B(NA", 1, "M", "\x1B(NA"},
        {"\x88x\x89", 1, "M", "x"},
        {"\x88x\x89", 9, "M", "\x95x\x95"},
        {"\xF6" "a", 1, "M", "_a"},
        {"\xE9s", 1, "M", "\x9A"},
        // The record's own convention decides the specials.
        {"\xC3 \xC0", 1, "M", "\xA9 \xB0"},
        {"\xC3 \x93", 1, "V", "3 \xA9"},
        {"\xC1", 1, "M", "l"},
        {"\xBE", 1, "O", "l"},
        {"\xBE", 1, "V", "\xDF"},
        // Delimiter rule.
        {"\x1F" "abc", 1, "M", "|a bc"},
        {"abc\x1F" "def", 1, "M", "abc |d ef"},
        {"x\x1F" "a b", 1, "M", "x |a b"},
        {"x\x1F", 1, "M", "x | "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Marc2MsoftAscii(c.in, c.flavor, false, c.convention), c.out) << c.in << " " << c.flavor;
    }
}

TEST(Marc2MsoftAsciiTest, Utf8Reading) {
    struct Case {
        std::string in;
        int flavor;
        std::string out;
    } const cases[] = {
        {"", 1, ""},
        {"e\xCC\x81", 1, "\xE9"},
        {"e\xCC\x81", 2, "\xC3\xA9"},
        {"e\xCC\x81", 9, "e\x95"},
        {"\xCC\x81" "x", 1, "x"},
        {"a\xCC\x81\xCC\x88", 1, "\xE1"},
        {"s\xCC\x8C", 2, "s"},
        {"Y\xCC\x88", 2, "Y"},
        {"y\xCC\x88", 2, "\xC3\xBF"},
        {"\xC3\xBE\xC3\x9E", 1, "\xFE\xDE"},
        {"\xE2\x81\xB0\xC2\xB9\xE2\x81\xB4", 9, "\xBA\xB9" "4"},
        // A character without a form: nothing in flavour 1, the bullet otherwise,
        // and in UTF-8 output the bullet is UTF-8 too.
        {"a\xE2\x86\x92", 1, "a"},
        {"a\xE2\x86\x92", 9, "a\x95"},
        {"a\xE2\x86\x92", 2, "a\xE2\x80\xA2"},
        // Precomposed Latin-1 letters pass through.
        {"caf\xC3\xA9", 1, "caf\xE9"},
        {"caf\xC3\xA9", 2, "caf\xC3\xA9"},
        {"\x1F" "abc", 2, "|a bc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Marc2MsoftAscii(c.in, c.flavor, true, "U"), c.out) << c.in << " " << c.flavor;
    }
}

}  // namespace
}  // namespace quillmark::translation
