// What a file given as MARC records is when its first octets say it is no MARC
// at all: a compressed archive, a document or a program.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::run {

// The octets a file must begin with for the kinds below to be told apart.
inline constexpr std::size_t kForeignFileSignatureLength = 8;

// What a file beginning with these octets is, with what the user can do about
// it ("a gzip file: decompress it first"); empty when it is none of the kinds
// known (gzip, zip, bzip2, xz, PDF, PNG, JPEG, ELF).
[[nodiscard]] std::string ForeignFileKind(std::string_view firstOctets);

}  // namespace quillmark::run
