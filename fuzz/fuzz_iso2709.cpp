// Feeds arbitrary bytes to the ISO 2709 helpers that read outside data: splitting a
// file into records, the structural check and leader repair, the directory, the
// fields it points at, the 007 layout and the content tests on the loaded text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "marc/ContentTests.h"
#include "marc/Iso2709.h"

using namespace quillmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view file(reinterpret_cast<const char*>(bytes), size);
    int guard = 0;
    while (!file.empty()) {
        const std::string_view before = file;
        const std::string_view record = iso2709::NextRecord(file);
        if (file.size() >= before.size() && !before.empty() && ++guard > 1) __builtin_trap();  // no progress
        const iso2709::Acceptance a = iso2709::Accept(record);
        if (!a.accepted) continue;
        const std::string_view data = iso2709::RecordDataOf(a.text);
        for (const auto& e : iso2709::ParseDirectory(iso2709::DirectoryOf(a.text))) {
            const std::string_view text = iso2709::FieldText(e, data);
            if (e.tag == "007") (void)iso2709::Positional007(text);
        }
        std::string lines;
        content::FindUnexpectedLeadingSubfields(a.text, "B", lines);
        content::FindUnexpectedLeadingSubfields(a.text, "A", lines);
        content::FindBlankSubfieldCodes(a.text, lines);
    }
    return 0;
}
