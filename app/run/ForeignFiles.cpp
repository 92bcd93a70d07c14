// What a file that is no MARC is, by its signature (see ForeignFiles.h).
#include "app/run/ForeignFiles.h"

namespace quillmark::run {
namespace {

struct Signature {
    std::string_view Octets;
    std::string_view Kind;
};

// The signatures these formats begin with; none begins with a digit, a blank or
// "<", so no MARC, segmented or MARCXML file is taken for one.
constexpr Signature kSignatures[] = {
    {"\x1F\x8B", "a gzip file: decompress it first"},
    {"PK\x03\x04", "a zip archive: take the file of records out of it first"},
    {"PK\x05\x06", "an empty zip archive"},
    {"BZh", "a bzip2 file: decompress it first"},
    {"\xFD" "7zXZ\x00", "an xz file: decompress it first"},
    {"%PDF", "a PDF document, not a file of MARC records"},
    {"\x89PNG\r\n\x1A\n", "a PNG image, not a file of MARC records"},
    {"\xFF\xD8\xFF", "a JPEG image, not a file of MARC records"},
    {"\x7F" "ELF", "a program (ELF), not a file of MARC records"},
};

}  // namespace

std::string ForeignFileKind(std::string_view firstOctets) {
    for (const Signature& s : kSignatures)
        if (firstOctets.starts_with(s.Octets)) return std::string(s.Kind);
    return {};
}

}  // namespace quillmark::run
