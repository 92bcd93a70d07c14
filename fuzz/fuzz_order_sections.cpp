// Order sections of the cataloguing client's configuration files against the
// record model: a record loaded under the rules they give, written, loaded and
// written again, is the same, so no field is reordered on every load
// (fuzz/OrderSectionsCheck.h says how the input is read).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/OrderSectionsCheck.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const quillmark::fuzzing::ScratchFolder scratch("order");
    const std::string fault = quillmark::order_check::CheckInput(
        std::string_view(reinterpret_cast<const char*>(bytes), size), scratch.path);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
