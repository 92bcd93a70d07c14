// Character references in UTF-8 text decoded for RTF: the same table of HTML
// names and numbers as MARCXML input (marc/xml/EntityDecoding), with the
// no-break space left as it is.
#include <optional>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/EntityDecoding.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// A numeric reference outside the table ("#233", "#xE9", "xE9") read as MARCXML
// input reads it: code points up to U+10FFFF, the empty digits as the empty
// text; a surrogate, a larger number or a control character that may not stand
// in field text leaves the reference as written.
std::optional<std::string> NumericReference(std::string_view name) {
    if (name.find_first_not_of("#xX0123456789abcdefABCDEF") != std::string_view::npos) return std::nullopt;
    const std::string reference = "&" + std::string(name) + ";";
    std::string decoded = xml::DecodeCharacterReferences(reference, true);
    if (decoded == reference) return std::nullopt;
    return decoded;
}

}  // namespace

std::string Utf8MarcRecordClass::XmlUnconditionTextForRTF(std::string_view sText,
                                                          bool bTranslateUnknownAmpsersandNotations) {
    if (!Utf8Mode()) return std::string(sText);
    std::string s(sText);
    // From the end, so that a replacement never moves what is still to be read.
    for (std::size_t i = s.size(); i-- > 0;) {
        const char c = s[i];
        if (c == '\r' || c == '\n') {
            s.erase(i, 1);
            continue;
        }
        if (c != '&') continue;
        const std::string_view rest = std::string_view(s).substr(i);
        const auto pos = [&](char mark) -> long {
            const std::size_t at = rest.find(mark);
            return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
        };
        const long end = LesserNonZero(pos('\n'), LesserNonZero(pos(';'), pos(' ')));
        const std::size_t nameLength = end == 0 ? rest.size() - 1 : static_cast<std::size_t>(end) - 2;
        const std::string_view name = rest.substr(1, nameLength);
        const bool semicolon = end != 0 && rest[static_cast<std::size_t>(end) - 1] == ';';
        const std::size_t span = 1 + nameLength + (semicolon ? 1 : 0);
        if (const std::string_view* replacement = xml::EntityReplacement(name)) {
            s.replace(i, span, *replacement);
        } else if (bTranslateUnknownAmpsersandNotations) {
            if (const std::optional<std::string> character = NumericReference(name)) s.replace(i, span, *character);
        }
    }
    return s;
}

}  // namespace quillmark
