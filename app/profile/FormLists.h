// The fixed lists of the main window and the units and ranges of its spinners.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The entry of the three forced 33X lists that asks for no forced value.
inline constexpr std::string_view kUseProgramLogic = "-- Use program logic --";

// The entries of a list in the order the window shows them: the forced 33X lists
// keep themselves in alphabetical order (letter case aside), the others keep the
// order given, which is the value stored.
std::vector<std::string> Force336Entries();
std::vector<std::string> Force337Entries();
std::vector<std::string> Force338Entries();
std::vector<std::string> AuthorityConversionModeEntries();
std::vector<std::string> HandlingOf1XXFrom4XXEntries();

struct SpinnerSpec {
    std::int32_t unit;
    int minimum;
    int maximum;
};
// UpDown1(0) to UpDown1(3): update limit, review limit, records per before-and-after
// file, records per MARC output file.
inline constexpr std::array<SpinnerSpec, 4> kSpinners = {{
    {1000, 0, 10000},
    {100000, 1, 5000},
    {100, 0, 5000},
    {10000, 0, 100},
}};

}  // namespace quillmark
