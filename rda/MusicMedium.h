// The medium of performance of chamber-music headings ($m) written as the
// individual instruments, with a 382 and a see-from reference in authority records.
#pragma once

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Rewrites the $m of the record's music headings; true when one changed.
bool TranslateMusicMedium(Utf8MarcRecordClass& record);

// The heading at the record's field cursor.
void TranslateMusicHeading(Utf8MarcRecordClass& record, bool& changed);

// Builds the two tables of media once for the process.
void BuildEnsembleTables(Utf8MarcRecordClass& record);

// True when the heading's title word is one of the table's, whether or not its
// $m changed.
bool RewriteMediumSubfieldM(Utf8MarcRecordClass& record, bool& changed);
void RewriteEnsembleHeading(Utf8MarcRecordClass& record, bool& changed);

}  // namespace quillmark::rda
