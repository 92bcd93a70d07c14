// One-pass conversion of a MARC-8 string in the Latin sets to UTF-8, moving each
// combining mark after the letter it belongs to.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::marc8 {

// ASCII, the ANSEL bytes, and superscript, subscript and Greek-symbol runs
// (ESC p, ESC b, ESC g) convert; runs of any other designated set are dropped up
// to the next escape; ESC s, ESC ( B and ESC ) ! E return to Latin text. Only the
// letter "V" changes a byte (C0-C8 as superscripts).
std::string SimpleMarc8ToUtf8(std::string_view marc8, std::string_view characterSetLetter);

}  // namespace quillmark::marc8
