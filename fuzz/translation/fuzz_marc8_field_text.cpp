// Any byte sequence as MARC-8 field text: the translation must neither crash nor
// read out of bounds, and what it gives must be well-formed UTF-8 and the same
// in kept storage.  The same bytes read as UTF-8 go to MARC-8 and back again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "marc/translation/Marc8TablesLookup.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "marc/translation/Utf8ToMarc8.h"

namespace {

bool WellFormedUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmark::translation;
    if (size == 0) return 0;
    // The first byte chooses the convention, the tag and the options.
    const std::uint8_t options = data[0];
    static const char* const kConventions[] = {"M", "O", "V", "M"};
    static const char* const kTags[] = {"245", "880", "130", "500"};
    Marc8ToUtf8Settings settings;
    settings.convention = kConventions[options & 3];
    settings.useLcPattern = (options & 0x10) != 0;
    settings.useDoubleWidthDiacritics = (options & 0x20) != 0;
    const std::string tag = kTags[(options >> 2) & 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string indicators = (options & 0x40) ? "19" : "  ";
    std::string field = text;
    bool changed = false, error = false;
    TranslateMarc2Utf8OneField(Marc8Tables(), settings, "a", tag, indicators, field, changed, error);
    if (!WellFormedUtf8(field)) std::abort();
    // In storage kept from one text to the next, as a record object keeps it (with
    // each set's readings), the text reads the same.
    static Marc8ToUtf8Storage kept;
    std::string keptIndicators = (options & 0x40) ? "19" : "  ";
    std::string keptField = text;
    bool keptChanged = false, keptError = false;
    TranslateMarc2Utf8OneField(Marc8Tables(), settings, "a", tag, keptIndicators, keptField, keptChanged, keptError,
                               kept);
    if (keptField != field || keptIndicators != indicators || keptChanged != changed || keptError != error) {
        std::abort();
    }

    std::string codes;
    std::string marc8 = text;
    TranslateUtf82MarcOneField(Marc8Tables(), settings.convention, codes, tag, marc8, changed, error);
    TranslateMarc2Utf8OneField(Marc8Tables(), settings, "a", tag, indicators, marc8, changed, error);
    return 0;
}
