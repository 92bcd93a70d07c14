// Feeds arbitrary bytes to the MARCXML reader and the character-reference
// decoding: reading never fails, decoded text never holds NUL or a MARC
// delimiter or terminator that its input did not hold, and a record read passes
// the round-trip check of fuzz/MarcXmlRoundTrip.h (written again as MARCXML it
// reads back to the same fields; its MODS, MADS and Dublin Core documents are
// written without fault).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/MarcXmlRoundTrip.h"
#include "marc/xml/EntityDecoding.h"
#include "marc/xml/MarcXmlReader.h"

using namespace quillmark;

namespace {

bool Holds(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    for (bool numeric : {false, true}) {
        const std::string decoded = xml::DecodeCharacterReferences(text, numeric);
        for (char c : {'\0', '\x1D', '\x1E', '\x1F'})
            if (Holds(decoded, c) && !Holds(text, c)) __builtin_trap();
    }
    (void)xml::SplitMarcXmlRecords(text);

    const std::string fault = xml_round_trip::Check(text);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
