// The one list of messages that the RDA bibliographic changes and the abbreviation
// expansion report for the record being changed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillmark::rda {

// One message: the tag of the field concerned, its subfield code and the text.
struct AddFieldsError {
    std::string Tag;
    std::string SubfieldCode;
    std::string Message;
};

// Entries are numbered from 1; entry 0 is never filled.  Storage grows ten entries
// at a time and is never given back: entries beyond the count keep their old texts
// until a later append overwrites them.  The selection is the entry number that the
// readers of the list (the error accessors of the changes object) look at, 0 for none.
class AddFieldsErrorList {
public:
    long Count() const noexcept { return count_; }
    long Capacity() const noexcept { return static_cast<long>(entries_.size()) - 1; }

    // Entry n for 1 <= n <= Count(); any other n reads as an empty entry.
    const AddFieldsError& Entry(long n) const noexcept;

    // Count back to 0; storage and selection stay.
    void Reset() noexcept { count_ = 0; }
    // Adds an entry after the last one, growing storage when it is full.
    void Append(std::string tag, std::string subfieldCode, std::string message);
    // Drops the entries appended after the count was n (n is clamped to 0..Count()).
    void Truncate(long n) noexcept;

    long Selection() const noexcept { return selection_; }
    void Selection(long entryNumber) noexcept { selection_ = entryNumber; }

private:
    std::vector<AddFieldsError> entries_ = std::vector<AddFieldsError>(1);
    long count_ = 0;
    long selection_ = 0;
};

// The list of the process, shared by every user of it.
AddFieldsErrorList& TheAddFieldsErrorList();

// Shorthands on the list of the process.
inline void ResetErrorList() { TheAddFieldsErrorList().Reset(); }
inline void AppendToErrorList(std::string tag, std::string subfieldCode, std::string message) {
    TheAddFieldsErrorList().Append(std::move(tag), std::move(subfieldCode), std::move(message));
}
inline void TruncateErrorList(long n) { TheAddFieldsErrorList().Truncate(n); }

}  // namespace quillmark::rda
