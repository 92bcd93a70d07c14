// RTF of field text and back: a field that a UTF-8 record writes as RTF reads
// back as the same field; any text read as RTF, in any record and font character
// set, and any field written as RTF by a MARC-8 record, is handled without a
// fault (fuzz/RtfFieldCheck.h says how the input is read).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/RtfFieldCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string fault =
        quillmark::rtf_check::CheckInput(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
