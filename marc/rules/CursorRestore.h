// Puts a record's field and subfield cursors back where they stood when the
// guard was made, whichever way the member that made it returns.
#pragma once

namespace quillmark::rules {

template <class Record>
class CursorRestore {
public:
    explicit CursorRestore(Record& record)
        : record_(record), field_(record.FldPointer()), subfield_(record.SfdPointer()) {}
    ~CursorRestore() {
        record_.FldPointer(field_);
        record_.SfdPointer(subfield_);
    }
    CursorRestore(const CursorRestore&) = delete;
    CursorRestore& operator=(const CursorRestore&) = delete;

private:
    Record& record_;
    int field_;
    int subfield_;
};

}  // namespace quillmark::rules
