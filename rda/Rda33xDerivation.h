// Derivation of the 336/337/338 fields that a bibliographic record lacks, from its
// leader, 008, designation ($h), physical description, notes and 007 fields.
#pragma once

#include <string>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Adds the missing 336, 337 and 338 fields, or completes present ones, and repairs
// "other" terms; sets added when a field was added.  A 245 $h that is not a
// designation in its standard English form ("[DVD]", "[texte imprimé]") is removed.
void Add33xFields(Utf8MarcRecordClass& record, bool& useBothAandB, bool online, bool microform, bool& added,
                  const std::string& spareText);

// The standard English designation of a designation's comparison form.
std::string NormalizeGmdTerm(const std::string& text);

// Appends " microform" or " electronic resource" as the 008 says the resource is
// a reproduction.
void AddReproductionQualifier(std::string& ExtentText, const std::string& Leader0607, const std::string& Data008);

// 2 when an 006 or 007 describes sound or video material accompanying the resource.
int Test006007ForSoundVideo(const std::string& tag, const std::string& data, const std::string& Leader0607,
                            const std::string& Gmd, const std::string& ExtentText, const std::string& OtherDetailsText,
                            const std::string& DimensionsText, const std::string& AccompanyingText);

}  // namespace quillmark::rda
