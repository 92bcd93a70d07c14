// A record read in one MARC-8 byte convention, written in another and read back
// gives the characters it gives read straight into UTF-8 (the first octet of the
// input chooses the two conventions, the second the options; the rest is the record).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/ConventionsRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) return 0;
    const auto settings = quillmark::conventions::Settings::From(bytes[0], bytes[1]);
    const std::string_view record(reinterpret_cast<const char*>(bytes + 2), size - 2);
    const std::string fault = quillmark::conventions::Check(record, settings);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
