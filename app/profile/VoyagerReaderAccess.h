// The calls the profiles and the Voyager options make on the Voyager database
// reader, as an interface: the reader itself is built elsewhere, and tests give
// a stand-in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

class VoyagerReaderAccess {
public:
    virtual ~VoyagerReaderAccess() = default;

    // The read-only connection settings.  Assigning any of them marks the
    // connection as unchecked; an empty DSN is refused with error 380.
    virtual std::string DSN() const = 0;
    virtual void DSN(std::string_view value) = 0;
    virtual std::string TableNamePrefix() const = 0;
    virtual void TableNamePrefix(std::string_view value) = 0;
    virtual std::string uID() const = 0;
    virtual void uID(std::string_view value) = 0;
    virtual std::string PWD() const = 0;
    virtual void PWD(std::string_view value) = 0;

    // The character set of the database's records ("U"); answered without a query.
    virtual std::string DodaCharacterSet() = 0;

    // Queries: the current result set (0 asks for a new one on the next
    // execution), the statement with "?" for each bound value, and the rows.
    virtual int ResultSet() const = 0;
    virtual void ResultSet(int number) = 0;
    virtual void SQLString(std::string_view statement) = 0;
    virtual void BindParameters(std::vector<std::string> values) = 0;
    virtual void ExecuteSQL() = 0;
    virtual bool GetNextRow() = 0;
    virtual std::string CurrentRow(int column) = 0;
};

// Makes a new reader object; the program installs the real one at start-up.
using VoyagerReaderFactory = std::function<std::unique_ptr<VoyagerReaderAccess>()>;

}  // namespace quillmark
