// Feeds arbitrary bytes to the MARCXML reader and the character-reference
// decoding: reading never fails, a record read is written again as MARCXML that
// reads back to the same tags and texts (indicators the schema does not allow
// are written as blanks), decoded text never holds NUL or a MARC delimiter or
// terminator that its input did not hold, and the MODS, MADS and Dublin Core
// documents of the record are written without fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/EntityDecoding.h"
#include "marc/xml/MarcXmlReader.h"

using namespace quillmark;

namespace {

std::string FieldTexts(Utf8MarcRecordClass& r) {
    std::string out;
    for (r.FldMoveTop(); r.FldMoveNext(true);) out += r.FldTag() + r.FldText() + "\n";
    return out;
}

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

    Utf8MarcRecordClass r;
    r.XmlRecordIn(text);
    // A text without a record leaves the record empty; written out it is a
    // blank record, which reads back with the default 005 and 008.
    if (r.Leader().empty()) return 0;
    const std::string document = r.XMLRecordOut(0);
    Utf8MarcRecordClass back;
    back.XmlRecordIn(document);
    if (FieldTexts(back) != FieldTexts(r) && document.find("\xEF\xBF\xBD") == std::string::npos) __builtin_trap();

    // The other documents of the record hold no control character XML cannot take.
    for (long form : {1L, 2L, 4L, 5L})
        for (const char c : r.XMLRecordOut(form))
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') __builtin_trap();
    return 0;
}
