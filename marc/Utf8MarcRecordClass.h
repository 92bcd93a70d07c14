// One MARC record in memory: loading, checking and writing ISO 2709, the leader
// and fixed fields, fields and subfields with their cursors and order rules, the
// text services and the translation between character sets.
#pragma once

#include <string>

#include "chars/Utf8CharClass.h"

namespace quillmark {

class Utf8MarcRecordClass {
public:
    Utf8MarcRecordClass();
    ~Utf8MarcRecordClass();
    Utf8MarcRecordClass(const Utf8MarcRecordClass&) = delete;
    Utf8MarcRecordClass& operator=(const Utf8MarcRecordClass&) = delete;

    // ===== Record data model, construction, options and character tables.

    // ===== end of data model =====

    // ===== Field and subfield order rules, sort keys, order checks.

    // ===== end of order rules =====

    // ===== Field and subfield cursors and searches, field and subfield access,
    // ===== leader and fixed fields, subfield insertion, adding fields and subfields.

    // ===== end of cursors and access =====

    // ===== Field and subfield editing, loading and writing ISO 2709, new records,
    // ===== field insertion at the cursor, record content tests.

    // ===== end of editing, loading and writing =====

    // ===== Text services: string helpers, predicates, special characters,
    // ===== normalization, vernacular tests, substitution, case changing.

    // ===== end of text services =====

    // ===== Character sets of the record and their translation.

    // ===== end of character sets =====

private:
    // ----- state of the data model -----

    // ----- state of the order rules -----

    // ----- state of the cursors and access -----

    // ----- state of editing, loading and writing -----

    // ----- state of the text services -----

    // ----- state of the character sets -----
};

}  // namespace quillmark
