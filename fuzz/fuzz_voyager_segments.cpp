// Fuzzes the assembly of Voyager record segments: any segments either assemble
// to the record, each at its place, or are refused with a reason (see
// fuzz/VoyagerSegments.h for the input's form and the check).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/VoyagerSegments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string fault = quillmark::segments::Check(quillmark::segments::Parse(input));
    if (!fault.empty()) {
        std::fprintf(stderr, "segment assembly: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
