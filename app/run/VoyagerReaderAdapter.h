// The Voyager reader as the main window and the Voyager options see it: the real
// reader behind the calls they make, and the same reader handed to the run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/profile/VoyagerReaderAccess.h"
#include "voyager/ReriRevazoDuvov7.h"

namespace quillmark {

class VoyagerReaderAdapter : public VoyagerReaderAccess {
public:
    VoyagerReaderAdapter() : reader_(std::make_unique<ReriRevazoDuvov7>()) {}

    std::string DSN() const override { return reader_->DSN(); }
    void DSN(std::string_view value) override { reader_->DSN(value); }
    std::string TableNamePrefix() const override { return reader_->TableNamePrefix(); }
    void TableNamePrefix(std::string_view value) override { reader_->TableNamePrefix(value); }
    std::string uID() const override { return reader_->uID(); }
    void uID(std::string_view value) override { reader_->uID(value); }
    std::string PWD() const override { return reader_->PWD(); }
    void PWD(std::string_view value) override { reader_->PWD(value); }
    std::string DodaCharacterSet() override { return reader_->DodaCharacterSet(); }

    int ResultSet() const override { return resultSet_; }
    void ResultSet(int number) override { resultSet_ = number; }
    void SQLString(std::string_view statement) override { sql_ = statement; }
    void BindParameters(std::vector<std::string> values) override { values_ = std::move(values); }
    // Runs the statement in the current set (a new set for 0) with the values bound.
    void ExecuteSQL() override;
    bool GetNextRow() override;
    std::string CurrentRow(int column) override;

    // The reader itself, for the conversion run.
    ReriRevazoDuvov7& Reader() { return *reader_; }

    // A factory for MainForm::SetReaderFactory.
    static VoyagerReaderFactory Factory();

private:
    std::unique_ptr<ReriRevazoDuvov7> reader_;
    int resultSet_ = 0;
    std::string sql_;
    std::vector<std::string> values_;
};

}  // namespace quillmark
