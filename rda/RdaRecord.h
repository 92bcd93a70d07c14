// Whether a record is already described under RDA (an 040 $e "rda").
#pragma once

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// True when an 040 $e of the record's first 040 reads "RDA" in its comparison
// form.  An authority record counts only when its 008/10 is "z".  The record's
// field and subfield cursors are left where they were.
bool RdaRecord(Utf8MarcRecordClass& record);

}  // namespace quillmark::rda
