// Feeds arbitrary bytes to the MARCXML reader and the character-reference
// decoding: reading never fails, a record read is written again as MARCXML that
// reads back to the same tags and texts (indicators the schema does not allow
// are written as blanks), and decoded text never holds NUL or a MARC
// delimiter or terminator that its input did not hold.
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
    const std::string document = r.XMLRecordOut(0);
    Utf8MarcRecordClass back;
    back.XmlRecordIn(document);
    if (FieldTexts(back) != FieldTexts(r) && document.find("\xEF\xBF\xBD") == std::string::npos) __builtin_trap();
    return 0;
}
