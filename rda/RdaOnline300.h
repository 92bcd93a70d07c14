// The 300 field of a remote electronic resource recast as "1 online resource (...)".
#pragma once

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Rewrites the first 300 $a of a remote electronic resource (an 007 "cr", no 337
// "unmediated") and drops its dimensions.  An extent that already names an
// electronic or online resource becomes "1 online resource" itself.
void RecastOnline300a(Utf8MarcRecordClass& record, bool& useNumeral);

}  // namespace quillmark::rda
