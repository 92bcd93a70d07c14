// The project's error type and its table of standard texts.
#include "platform/Error.h"

#include <utility>

namespace quillmark {

// Turns error numbers into texts by expanding Errors.def into one case per entry, and builds error
// objects. Both constructors that take an ErrorCode end in the one taking a plain number; without
// a message, the text comes from the table.
const char* ErrorText(int number) {
    switch (number) {
#define QM_ERROR(name, num, text) \
    case num:                     \
        return text;
#include "platform/Errors.def"
#undef QM_ERROR
    default:
        return "";
    }
}

Error::Error(int number, std::string source, const std::string& message)
    : std::runtime_error(message), number_(number), source_(std::move(source)) {}

Error::Error(ErrorCode code, std::string source, const std::string& message)
    : Error(static_cast<int>(code), std::move(source), message) {}

Error::Error(ErrorCode code, std::string source)
    : Error(static_cast<int>(code), std::move(source), ErrorText(static_cast<int>(code))) {}

}  // namespace quillmark
