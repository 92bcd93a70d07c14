// Pieces of SQL text for the Voyager reader's statements.
#include "voyager/SqlText.h"

#include <algorithm>

namespace quillmark {

// Builds and checks pieces of text for SQL statements, each function working on its argument
// alone. Literals and patterns are escaped, while names are checked against a set of ASCII
// characters. Str keeps a place for the sign: 5 gives " 5" and -5 gives "-5".
std::string Str(long long n) {
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

std::string QuoteSqlLiteral(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string EscapeLikePattern(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The backslash is escaped too, or one already in the text would act on the character
        // after it.
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#';
}

bool IsName(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsNameChar); }

}  // namespace

// Accepts "LIB." but neither "LIB" nor "1LIB."; a second dot fails because IsNameChar does not
// admit one.
bool IsValidTableNamePrefix(std::string_view prefix) {
    if (prefix.empty()) return true;
    if (prefix.back() != '.') return false;
    std::string_view name = prefix.substr(0, prefix.size() - 1);
    if (!IsName(name)) return false;
    char first = name.front();
    return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_';
}

bool IsValidTableName(std::string_view name) {
    std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return IsName(name);
    return IsName(name.substr(0, dot)) && IsName(name.substr(dot + 1));
}

bool IsDigitsOnly(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Class 08 covers connection errors; the three 57P codes are PostgreSQL's for a server that is
// shutting down or not yet accepting connections.
bool IsLostConnectionState(std::string_view sqlState) {
    return sqlState.substr(0, 2) == "08" || sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03";
}

}  // namespace quillmark
