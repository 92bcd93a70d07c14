// A load warning: what a load of a record dropped, changed or found wanting, as a
// kind that code decides by and the words shown beside it.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace quillmark {

enum class LoadWarningKind : unsigned char {
    LeaderRepaired,             // blanks put in before leader/20
    IndicatorCountNotTwo,       // leader/10-11 not "22": the fields cannot be read as MARC 21 has them
    EntryAddressesNothing,      // a directory fragment or a zero length that addresses no data
    DataOutsideEntries,         // a skipped entry while data stands outside every entry read
    FieldEmpty,                 // an entry of the terminator alone, an empty control field
    FieldPastData,              // an entry whose field reaches past the end of the data
    FieldReadAsDirectoryGives,  // lengths or starts that do not meet the terminators
    LeadingDelimitersLeftOut,   // a control field's data began with more than one delimiter and code
    TagRefused,                 // a tag that is not three digits (or too many fields)
    FieldWithoutData,           // a field that holds no data once read: not written
    Duplicate035Dropped,        // a 035 repeating the 001, dropped as a load drops it
    FixedFieldOctetsFilled,     // octets outside ASCII in 005-008 became the fill character
    AnselShorthandDesignation,  // ESC ) E read as ESC ) ! E, ANSEL into G1
    Windows1252Read,            // octets of a UTF-8 record that are not UTF-8, read as Windows-1252
};

// Whether a record whose load gave a warning of this kind lacks data the record as
// read holds, or cannot be read as MARC 21 at all: written, it would lose that data.
[[nodiscard]] constexpr bool LeavesDataOut(LoadWarningKind kind) {
    switch (kind) {
        case LoadWarningKind::IndicatorCountNotTwo:
        case LoadWarningKind::DataOutsideEntries:
        case LoadWarningKind::FieldPastData:
        case LoadWarningKind::FieldReadAsDirectoryGives:
        case LoadWarningKind::LeadingDelimitersLeftOut:
        case LoadWarningKind::TagRefused:
        case LoadWarningKind::FieldWithoutData:
            return true;
        case LoadWarningKind::LeaderRepaired:
        case LoadWarningKind::EntryAddressesNothing:
        case LoadWarningKind::FieldEmpty:
        case LoadWarningKind::Duplicate035Dropped:
        case LoadWarningKind::FixedFieldOctetsFilled:
        case LoadWarningKind::AnselShorthandDesignation:
        case LoadWarningKind::Windows1252Read:
            return false;
    }
    return true;
}

// The offset of a warning that points at no octet of an ISO 2709 record: one about
// the record as a whole, or about a field of a record read from MARCXML.
inline constexpr std::size_t kNoLoadOffset = static_cast<std::size_t>(-1);

struct LoadWarning {
    LoadWarningKind Kind;
    std::string Text;  // what was done, and to which field: the words shown
    std::string Tag;   // the field's tag as read; "" for the leader or the record as a whole
    // Where in the record as the load took it (MarcRecordIn(), its leader repaired
    // when it was) the warning points: the first octet of the field's data; for a
    // directory entry that addresses no data of its own, the entry itself; for the
    // leader, the leader position concerned.
    std::size_t Offset = kNoLoadOffset;
};

}  // namespace quillmark
