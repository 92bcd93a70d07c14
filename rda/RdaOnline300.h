// The 300 field of a remote electronic resource recast as "1 online resource (...)".
#pragma once

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Rewrites the first 300 $a of a remote electronic resource (an 007 "cr", no 337
// "unmediated") and drops its dimensions.  An extent that counts electronic resources
// keeps its count and number ("2 electronic resources" becomes "2 online resources");
// a qualifier "(electronic resource)" is dropped before the extent is wrapped.
void RecastOnline300a(Utf8MarcRecordClass& record, bool& useNumeral);

}  // namespace quillmark::rda
