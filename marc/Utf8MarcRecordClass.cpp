// Construction of the record object: its defaults, its options from the record
// options file and its initial order tables.
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {

namespace {

constexpr const char* kOptionsFileName = "MarcRecordClass.INI";
constexpr const char* kDefaultNationalAuthorityInstitutions = "DLC DNLM CMalG-V";

}  // namespace

Utf8MarcRecordClass::Utf8MarcRecordClass() {
    // A bare name: the options file of the system-wide settings folder.
    ReadOptionsFile(kOptionsFileName);
    CharacterSetIn("U");
    CharacterSetOut("U");
    NormalizationScheme("V");
    // Held in the comparison form the loader compares it with, as an assignment
    // would store it, so that every code of the default list can match.
    nationalAuthorityInstitutions_ = NormString(kDefaultNationalAuthorityInstitutions, true, "V");
    StoreNationalAuthorityCodes(kDefaultNationalAuthorityInstitutions);
    // Until configuration files are read, every field keeps its order of arrival.
    for (const char* format : {"A", "B", "H"}) {
        ClearFldOrder(format);
        SetFldOrder(format, "000", "999", sortmethod::kArrival);
    }
    SetAllDefaultSfdOrders();
}

Utf8MarcRecordClass::~Utf8MarcRecordClass() = default;

Utf8CharClass& Utf8MarcRecordClass::CharObject() {
    if (!charObject_) charObject_ = std::make_unique<Utf8CharClass>();
    return *charObject_;
}

}  // namespace quillmark
