// Copying octets in place and the octet buffer's growth agree with memcpy and
// std::string, for every short length and for long runs of appends.
#include "marc/OctetBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace quillmark {
namespace {

// Every length up to past the in-place copies, at every alignment of source and
// destination: the octets copied are those memcpy copies, and the octets on
// either side are left as they were.
TEST(OctetBuffer, CopyOctetsCopiesAsMemcpyDoesAndNothingBeside) {
    std::string source(80, '\0');
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(0x21 + i);
    for (std::size_t n = 0; n <= 40; ++n) {
        for (std::size_t from = 0; from < 4; ++from) {
            for (std::size_t to = 0; to < 4; ++to) {
                std::string copied(64, '#');
                std::string expected = copied;
                CopyOctets(copied.data() + 8 + to, source.data() + from, n);
                std::memcpy(expected.data() + 8 + to, source.data() + from, n);
                ASSERT_EQ(copied, expected) << "length " << n << ", from +" << from << ", to +" << to;
            }
        }
    }
}

// Appends of every size, with truncations between them, through many growths of
// the storage and over a cleared buffer: the buffer holds what a string built the
// same way holds.
TEST(OctetBuffer, HoldsWhatAStringBuiltTheSameWayHolds) {
    std::mt19937 random(2709);
    OctetBuffer buffer;
    for (int use = 0; use < 3; ++use) {
        buffer.Clear();
        std::string expected;
        for (int step = 0; step < 2000; ++step) {
            const unsigned kind = random() % 10;
            if (kind == 0 && !expected.empty()) {
                const std::size_t size = random() % (expected.size() + 1);
                buffer.Truncate(size);
                expected.resize(size);
            } else if (kind == 1) {
                const char octet = static_cast<char>(random());
                buffer.Append(octet);
                expected += octet;
            } else {
                std::string piece(random() % (kind == 2 ? 700 : 40), '\0');
                for (char& c : piece) c = static_cast<char>(random());
                buffer.Append(piece);
                expected += piece;
            }
            ASSERT_EQ(buffer.Size(), expected.size());
            if (!expected.empty()) {
                ASSERT_EQ(buffer.Back(), expected.back());
            }
        }
        EXPECT_EQ(buffer.View(), expected);
        EXPECT_EQ(std::string(buffer.Octets().begin(), buffer.Octets().end()), expected);
    }
}

}  // namespace
}  // namespace quillmark
