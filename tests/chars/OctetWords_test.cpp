#include "chars/OctetWords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quillmark {
namespace {

// Every octet at every place of a word of one filler octet, alone and with a
// second odd octet: each word test answers as the octets taken one by one do.
TEST(OctetWords, EachTestAnswersAsTheOctetsTakenOneByOne) {
    for (const int filler : {int{'a'}, int{' '}, 0x7E, 0x1D}) {
        for (int odd = 0; odd < 256; ++odd) {
            for (int place = 0; place < 16; ++place) {
                std::string eight(8, static_cast<char>(filler));
                eight[static_cast<std::size_t>(place % 8)] = static_cast<char>(odd);
                if (place >= 8) eight[static_cast<std::size_t>((place + 3) % 8)] = static_cast<char>(255 - odd);
                const std::uint64_t w = octets::EightAt(eight.data());
                for (const unsigned char low : {0x1D, 0x20}) {
                    bool outside = false;
                    for (const char c : eight) {
                        const auto b = static_cast<unsigned char>(c);
                        outside = outside || b < low || b > 0x7E;
                    }
                    EXPECT_EQ(octets::AnyOutside(w, low), outside) << odd << " at " << place << " low " << int(low);
                }
                bool high = false, delimiter = false;
                for (const char c : eight) {
                    high = high || static_cast<unsigned char>(c) > 0x7F;
                    delimiter = delimiter || c == '\x1F';
                }
                EXPECT_EQ(octets::AnyHigh(w), high) << odd << " at " << place;
                EXPECT_EQ(octets::AnyEqual(w, 0x1F), delimiter) << odd << " at " << place;
            }
        }
    }
}

}  // namespace
}  // namespace quillmark
