// The medium of performance of chamber-music headings ($m) written as the
// individual instruments, with a 382 and a see-from reference in authority records.
#pragma once

#include <string>
#include <vector>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// One row of the tables of collective media: the title word it applies to (empty
// for ensembles), the comparison form of the $m, the instruments written instead,
// the 382 it gives ("" for none) and whether it applies only to a $m that goes on
// with ",".
struct EnsembleRow {
    std::string TitleWord;
    std::string Key;
    std::string Medium;
    std::string Field382;
    bool PrefixOnly = false;
};

// The two tables, built once for the object of the RDA changes that holds them,
// and the switch that stops 382 fields for the rest of one record.
struct MusicMediumTables {
    bool Built = false;
    std::vector<EnsembleRow> MediumTable;
    std::vector<EnsembleRow> EnsembleTable;
    bool Suppress382 = false;
};

// Rewrites the $m of the record's music headings; true when one changed.
bool TranslateMusicMedium(Utf8MarcRecordClass& record, MusicMediumTables& tables);

// The heading at the record's field cursor.
void TranslateMusicHeading(Utf8MarcRecordClass& record, bool& changed, const MusicMediumTables& tables);

// Fills the two tables unless they are built already.
void BuildEnsembleTables(Utf8MarcRecordClass& record, MusicMediumTables& tables);

// True when the heading's title word is one of the MediumTable's, whether or not
// its $m changed.
bool RewriteMediumSubfieldM(Utf8MarcRecordClass& record, bool& changed, const MusicMediumTables& tables);
void RewriteEnsembleHeading(Utf8MarcRecordClass& record, bool& changed, const MusicMediumTables& tables);

}  // namespace quillmark::rda
