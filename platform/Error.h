// The one error type of the project: a number, the name of the source that
// raised it and a message, as properties and components report their failures.
#pragma once

#include <stdexcept>
#include <string>

namespace quillmark {

enum class ErrorCode : int {
#define QM_ERROR(name, number, text) name = number,
#include "platform/Errors.def"
#undef QM_ERROR
};

// The standard text of a known error number ("" for numbers not in the list).
const char* ErrorText(int number);

class Error : public std::runtime_error {
public:
    Error(int number, std::string source, const std::string& message);
    Error(ErrorCode code, std::string source, const std::string& message);
    // The standard text of the code serves as message.
    Error(ErrorCode code, std::string source);

    int Number() const noexcept { return number_; }
    const std::string& Source() const noexcept { return source_; }
    std::string Message() const { return what(); }

private:
    int number_;
    std::string source_;
};

}  // namespace quillmark
