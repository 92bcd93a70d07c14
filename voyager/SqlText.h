// Pieces of SQL text the Voyager reader builds its statements from: numbers in
// the classic Str form, quoted literals, LIKE patterns, and the checks on table
// names and the table-name prefix that keep a setting from changing a statement.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The decimal form of n with a blank in front when n is not negative (" 42", "-1").
std::string Str(long long n);

// text between apostrophes, every apostrophe in it doubled.
std::string QuoteSqlLiteral(std::string_view text);

// text for a LIKE pattern with "\" as the escape character: "\", "%" and "_" in it
// are escaped so that they match only themselves.
std::string EscapeLikePattern(std::string_view text);

// The clause that goes after a LIKE pattern made with EscapeLikePattern.
inline constexpr std::string_view kLikeEscapeClause = " ESCAPE '\\'";

// A table-name prefix as settings may give it: empty, or a name of letters,
// digits, "_", "$" and "#" not beginning with a digit, followed by ".".
bool IsValidTableNamePrefix(std::string_view prefix);

// A table name with an optional owner: [owner "."] name, each made of letters,
// digits, "_", "$" and "#".
bool IsValidTableName(std::string_view name);

// True when text is not empty and holds only the digits 0 to 9.
bool IsDigitsOnly(std::string_view text);

// Whether an SQLSTATE says the connection to the database is gone: class 08
// (connection exceptions, 08S01 a broken link among them) and the server's
// shutdown states 57P01 to 57P03.  (A driver may report the loss with a general
// state; it then says the connection is dead: SQL_ATTR_CONNECTION_DEAD.)
bool IsLostConnectionState(std::string_view sqlState);

}  // namespace quillmark
