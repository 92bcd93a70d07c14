// The real Voyager reader behind the calls of the main window and the options:
// values bound as text parameters, result sets numbered by the reader.
#include "app/run/VoyagerReaderAdapter.h"

namespace quillmark {
namespace {

constexpr std::int16_t kParamInput = 1;
constexpr std::int16_t kSqlVarchar = 12;

}  // namespace

void VoyagerReaderAdapter::ExecuteSQL() {
    for (std::size_t i = 0; i < values_.size(); ++i)
        reader_->BindParameter(static_cast<std::int16_t>(i + 1), kParamInput, kSqlVarchar, values_[i]);
    values_.clear();
    auto set = static_cast<std::int16_t>(resultSet_);
    reader_->ExecuteSQL(sql_, set);
    resultSet_ = set;
}

bool VoyagerReaderAdapter::GetNextRow() {
    return reader_->GetNextRow(static_cast<std::int16_t>(resultSet_ > 0 ? resultSet_ : -1));
}

std::string VoyagerReaderAdapter::CurrentRow(int column) {
    if (resultSet_ > 0) return reader_->CurrentRow(static_cast<std::int16_t>(resultSet_), static_cast<std::int16_t>(column));
    return reader_->CurrentRow(static_cast<std::int16_t>(column));
}

VoyagerReaderFactory VoyagerReaderAdapter::Factory() {
    return [] { return std::make_unique<VoyagerReaderAdapter>(); };
}

}  // namespace quillmark
