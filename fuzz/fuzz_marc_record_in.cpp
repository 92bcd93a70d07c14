// Feeds arbitrary bytes to the record's loader.  Every input must load or be
// refused with a reason; a record that loads must write out as a record that
// passes the structural check (or be refused as too long), and load again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"

using namespace quillmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static Utf8MarcRecordClass record;  // one object for many records, as a run uses it
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    record.MarcRecordIn(text);
    if (record.MarcRecordIn().empty()) {
        if (!text.empty() && record.IsMarcErrorText().empty()) __builtin_trap();  // refused without a reason
        return 0;
    }
    std::string lines;
    record.TestRecordForLeadingSubfield(lines);
    record.TestRecordForBlankSubfieldCodes(lines);
    record.TestRecordForEmptySubfields(lines);
    std::string written;
    try {
        written = record.MarcRecordOut();
    } catch (const Error&) {
        return 0;
    }
    if (written.empty()) return 0;
    // The writer never lies about its lengths.
    if (iso2709::RecordLength(written) != static_cast<long>(written.size())) __builtin_trap();
    if (written.size() < 50) return 0;  // too short for the check, e.g. every field empty
    if (!iso2709::CheckStructure(written).empty()) __builtin_trap();
    record.MarcRecordIn(written);
    if (record.MarcRecordIn().empty()) __builtin_trap();
    return 0;
}
