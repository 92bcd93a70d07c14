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

    // ===== Record model: data model, construction and options, settings files,
    // ===== character tables, field and subfield order, cursors, access, leader
    // ===== and fixed fields, insertion, editing, loading and writing.

    // ===== end of record model =====

    // ===== Text services: string helpers, predicates, special characters,
    // ===== normalization, vernacular tests, substitution, case changing.

    // ===== end of text services =====

    // ===== Character sets of the record and their translation.

    // ===== end of character sets =====

private:
    // ----- state of the record model -----

    // ----- state of the text services -----

    // ----- state of the character sets -----
};

}  // namespace quillmark
