// The program's version as the Voyager reader and its connection report it.
#pragma once

namespace quillmark {

inline constexpr int kProgramVersionMajor = 1;
inline constexpr int kProgramVersionMinor = 0;
inline constexpr int kProgramVersionRevision = 0;

}  // namespace quillmark
