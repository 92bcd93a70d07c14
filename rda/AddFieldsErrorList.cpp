// The list of messages of the RDA bibliographic changes.
#include "rda/AddFieldsErrorList.h"

#include <utility>

namespace quillmark::rda {

namespace {
// Keeps the process-wide list of messages, in which the count and not the size of the storage
// decides which entries can be read.
constexpr long kGrowth = 10;
}

const AddFieldsError& AddFieldsErrorList::Entry(long n) const noexcept {
    static const AddFieldsError kNone;
    if (n < 1 || n > count_) return kNone;
    return entries_[static_cast<std::size_t>(n)];
}

void AddFieldsErrorList::Append(std::string tag, std::string subfieldCode, std::string message) {
    // The vector holds one element more than the capacity, for the unused entry 0: the first
    // append grows it from 1 to 11 elements, giving room for ten entries.
    if (count_ + 1 > Capacity()) entries_.resize(entries_.size() + kGrowth);
    ++count_;
    AddFieldsError& e = entries_[static_cast<std::size_t>(count_)];
    e.Tag = std::move(tag);
    e.SubfieldCode = std::move(subfieldCode);
    e.Message = std::move(message);
}

void AddFieldsErrorList::Truncate(long n) noexcept {
    if (n < 0) n = 0;
    if (n < count_) count_ = n;
}

AddFieldsErrorList& TheAddFieldsErrorList() {
    static AddFieldsErrorList list;
    return list;
}

}  // namespace quillmark::rda
