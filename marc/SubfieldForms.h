// The cached comparison forms a stored subfield carries.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillmark {

// The NACO form of an $a: when the text holds a comma that is not its last
// character, the comparison form of the part before the first comma, ", " and the
// NACO-scheme form of the part after it; else the NACO-scheme form of the whole.
// `norm(text, scheme)` gives a trimmed comparison form under scheme "V" or "P".
std::string NacoFormOfSubfieldA(std::string_view text,
                                const std::function<std::string(std::string_view, std::string_view)>& norm);

}  // namespace quillmark
