// The content type (336) and media type (337) of a record that lacks them, and the
// small record tests those choices use.
#pragma once

#include <string>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Add one 336 (two for "chiefly" illustrated or mapped texts) and set added.
void ChooseContentTerms(Utf8MarcRecordClass& record, const std::string& Gmd, const bool& useBothAandB,
                        const std::string& Media007List, bool& added);
// Add one 337 and set added.
void ChooseMediaTerm(Utf8MarcRecordClass& record, const std::string& Gmd, const bool& useBothAandB,
                     const std::string& Media007List, bool& added);

bool IsTactileResource(Utf8MarcRecordClass& record, const std::string& Gmd);
bool IsCartographicThreeDimensional(const std::string& Media007List);
// 1 two-dimensional moving image, 2 three-dimensional moving image, 3 still image,
// 0 undecided.
int ClassifyMovingImage(Utf8MarcRecordClass& record, const std::string& Media007List, const std::string& Gmd);
// 1 sounds, 2 spoken word, 0 neither.
int ClassifyNonmusicalSound(Utf8MarcRecordClass& record);
bool IsComputerProgram(Utf8MarcRecordClass& record);
bool Test300500SoundFile(Utf8MarcRecordClass& record);

}  // namespace quillmark::rda
