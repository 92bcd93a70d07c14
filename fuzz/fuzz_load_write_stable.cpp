// Loading a record, writing it, loading what was written and writing again gives
// the same bytes, whatever the character sets and options (the first three octets
// of the input choose them; the rest is the record).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/LoadWriteStability.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 3) return 0;
    const auto settings = quillmark::stability::Settings::From(bytes[0], bytes[1], bytes[2]);
    const std::string_view record(reinterpret_cast<const char*>(bytes + 3), size - 3);
    const std::string fault = quillmark::stability::Check(record, settings);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
