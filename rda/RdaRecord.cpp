// The test whether a record is described under RDA.
#include "rda/RdaRecord.h"

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::rda {

// Looks through the $e subfields of the first 040 until one matches, saving both cursors
// beforehand and restoring them on the single way out.
bool RdaRecord(Utf8MarcRecordClass& record) {
    const int field = record.FldPointer();
    const int subfield = record.SfdPointer();
    bool answer = false;
    // Only an authority record has its 008/10 read; others go straight to the 040.
    if (!(record.IsAuthority() && record.Get008Value(10, 1) != "z") && record.FldFindFirst("040")) {
        for (bool more = record.SfdFindFirst("e"); more && !answer; more = record.SfdFindNext("e")) {
            answer = record.SfdNorm() == "RDA";
        }
    }
    record.FldPointer(field);
    record.SfdPointer(subfield);
    return answer;
}

}  // namespace quillmark::rda
