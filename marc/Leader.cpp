// Leader positions, format codes and the type-family guard.
#include "marc/Leader.h"

#include "platform/Error.h"

namespace quillmark::leader {

bool SerialBibliographicRecord(std::string_view s) {
    std::string_view pair;
    if (s.size() == 2) {
        pair = s;
    } else if (s.size() >= 8) {
        // Eight characters are the fewest that reach leader/07, so a text of seven ends in false;
        // "00000nas" gives the pair "as" and so true.
        pair = s.substr(6, 2);
    } else {
        return false;
    }
    return pair[0] == 'a' && (pair[1] == 'b' || pair[1] == 'i' || pair[1] == 's');
}

std::string FormatCode(std::string_view s) {
    if (s.empty()) return "?";
    // An argument under 24 characters is looked up by its first character: "as" is read as type
    // "a", but "00000nas" as "0", which gives "?".
    const char type = s.size() >= static_cast<std::size_t>(kLength) ? s[6] : s[0];
    switch (type) {
        // The whole argument goes to the serial test, so a lone "a", which carries no leader/07,
        // gives "B" while "as" gives "S".
        case 'a': return SerialBibliographicRecord(s) ? "S" : "B";
        case 't': return "B";
        case 'c': case 'd': case 'i': case 'j': return "M";
        case 'e': case 'f': return "P";
        case 'g': case 'k': case 'o': case 'r': return "F";
        case 'm': return "D";
        case 'b': case 'p': return "U";
        case 'u': case 'v': case 'x': case 'y': return "H";
        case 'z': return "A";
        case 'q': return "Q";
        case 'w': return "W";
        // The obsolete types h and n end here, while b shares the code of p.
        default: return "?";
    }
}

bool TypeChangeAllowed(char current, char proposed) {
    if (current == ' ') return true;
    if (kBibliographicTypes.find(current) != std::string_view::npos) {
        return kBibliographicTypes.find(proposed) != std::string_view::npos;
    }
    if (kHoldingsTypes.find(current) != std::string_view::npos) {
        return kHoldingsTypes.find(proposed) != std::string_view::npos;
    }
    // Reached by z, q, w and the obsolete types, which are refused even when the proposed type
    // equals the current one.
    return false;
}

std::string GetValue(std::string_view leader, int position, int length) {
    if (position < 0 || length < 0) {
        throw Error(ErrorCode::InvalidProcedureCall, "MarcClass");
    }
    if (leader.empty() || position > kLength - 1 || position + length > kLength) return {};
    // A leader shorter than 24 characters can end before the position, where substr could throw; a
    // span that merely runs over its end is cut short.
    if (static_cast<std::size_t>(position) >= leader.size()) return {};
    return std::string(leader.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)));
}

bool ChangeValue(std::string& leader, int position, std::string_view value) {
    const auto n = static_cast<int>(value.size());
    if (n == 0 || position < 0 || position > kLength - 1 || position + n > kLength) return false;
    if (leader.size() < static_cast<std::size_t>(kLength)) return false;
    if (position == 6 && !TypeChangeAllowed(leader[6], value[0])) return false;
    leader.replace(static_cast<std::size_t>(position), value.size(), value);
    return true;
}

}  // namespace quillmark::leader
