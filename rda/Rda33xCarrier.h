// The carrier type (338) of a record that lacks one, the two tests that tie an
// 007 field to the resource, and the repairs of "other" 33X terms.
#pragma once

#include <string>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Adds one 338 when a rule yields a carrier term, and then sets added.
void ChooseCarrierTerm(Utf8MarcRecordClass& record, const std::string& Gmd, const std::string& GmdNormalized,
                       const bool& useBothAandB, const std::string& Media007List, bool& added);

// Whether an 007 agrees with the record's own type.
bool Test007AgainstRecord(const std::string& tag, const std::string& data, const std::string& Leader0607,
                          const std::string& Gmd, const std::string& ExtentText, const std::string& OtherDetailsText,
                          bool Has305, bool online, bool microform);

// Whether an 007's category agrees with physical-description texts A and B.
bool Test007AgainstText(Utf8MarcRecordClass& record, const std::string& tag, const std::string& data,
                        const std::string& textA, const std::string& textB, const std::string& textC,
                        bool defaultValue);

// A 336 "other" of a microform becomes "text"; a 338 "other" of an unmediated
// resource gets the code "nz".
void Repair33xOther(Utf8MarcRecordClass& record);

}  // namespace quillmark::rda
