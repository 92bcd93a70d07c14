// The record's special characters: the character object's UTF-8 form in a
// UTF-8 record, its MARC-8 form (for the record's set where the set matters)
// otherwise.
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {

#define QM_SPECIAL(name, marc8, ucs)                                                 \
    std::string Utf8MarcRecordClass::Marc##name() const {                            \
        return Utf8Mode() ? Utf8CharClass::Utf8##name() : Utf8CharClass::Marc8##name(); \
    }
#define QM_SPECIAL_SET(name, marc8, v, o, ucs)                                                      \
    std::string Utf8MarcRecordClass::Marc##name() const {                                           \
        return Utf8Mode() ? Utf8CharClass::Utf8##name() : Utf8CharClass::Marc8##name(CharacterSetOut()); \
    }
#define QM_SCRIPT(name, c, supV, subV, supUcs, subUcs)                                     \
    std::string Utf8MarcRecordClass::MarcSuperscript##name() const {                       \
        return Utf8Mode() ? Utf8CharClass::Utf8Superscript##name()                         \
                          : Utf8CharClass::Marc8Superscript##name(CharacterSetOut());      \
    }                                                                                      \
    std::string Utf8MarcRecordClass::MarcSubscript##name() const {                         \
        return Utf8Mode() ? Utf8CharClass::Utf8Subscript##name()                           \
                          : Utf8CharClass::Marc8Subscript##name(CharacterSetOut());        \
    }
#include "chars/MarcCharacters.def"

// MARC-8 has no form of these, so a record in MARC-8 has nothing to insert.
#define QM_RECORD_UTF8_ONLY(name) \
    std::string Utf8MarcRecordClass::Marc##name() const { return Utf8Mode() ? Utf8CharClass::Utf8##name() : ""; }
#include "marc/text/RecordMarks.def"

// The hard sign keeps the name callers have always used for it.
std::string Utf8MarcRecordClass::MarcTverdiiZnak() const { return MarcTvyerdiZnak(); }

// The nonsort marks in the record's own encoding: a lone 0x88 or 0x89 would make
// UTF-8 text invalid, and nonsort spans of UTF-8 text are marked with U+0098 and U+009C.
std::string Utf8MarcRecordClass::MarcNonSortBegin() const {
    return Utf8Mode() ? Utf8CharClass::Utf8NonSortBegin() : Utf8CharClass::MarcNonSortBegin();
}

std::string Utf8MarcRecordClass::MarcNonSortEnd() const {
    return Utf8Mode() ? Utf8CharClass::Utf8NonSortEnd() : Utf8CharClass::MarcNonSortEnd();
}

std::string Utf8MarcRecordClass::MarcDelimiter() const { return Utf8CharClass::MarcDelimiter(); }
std::string Utf8MarcRecordClass::MarcEndOfField() const { return Utf8CharClass::MarcEndOfField(); }
std::string Utf8MarcRecordClass::MarcEndOfRecord() const { return Utf8CharClass::MarcEndOfRecord(); }
std::string Utf8MarcRecordClass::MarcFill() const { return Utf8CharClass::MarcFill(); }
std::string Utf8MarcRecordClass::MarcEscape() const { return std::string(1, '\x1B'); }

}  // namespace quillmark
