// Construction of the character object.
#include "chars/Utf8CharClass.h"

namespace quillmark {

Utf8CharClass::Utf8CharClass() = default;

}  // namespace quillmark
