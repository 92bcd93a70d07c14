// Whether a record held in UTF-8, written in MARC-8 and read again, gives back the
// record held (see ReadsBackFromMarc8.h).
#include "marc/translation/ReadsBackFromMarc8.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chars/OctetWords.h"
#include "chars/marc8/Marc8OneChar.h"
#include "chars/marc8/Marc8Tables.h"
#include "chars/marc8/Substitution.h"
#include "marc/Iso2709.h"
#include "marc/SubfieldDelimiter.h"
#include "marc/translation/CombiningMarks.h"
#include "marc/translation/Marc8ToUtf8.h"

namespace quillmark::translation {
namespace {

// Whether a character beyond ASCII is one that a MARC-8 set holds and the reading
// of the set gives back as it is, its clean-up included (which decomposes a short
// i, for one).  The double-width marks are not: the clean-up splits them and
// collapses the blanks of their field.  Each character is looked at once: the
// answers are kept by code point, 0 not looked at, 1 reads back, 2 does not.
class ReadsBackAsItself {
public:
    ReadsBackAsItself() : known_(Known()) {}
    bool operator()(char32_t cp) const {
        if (cp >= kLimit) return false;
        std::uint8_t& k = known_[cp];
        if (k == 0) k = LookUp(cp) ? 1 : 2;
        return k == 1;
    }

private:
    static constexpr char32_t kLimit = 0x30000;
    static std::vector<std::uint8_t>& Known() {
        thread_local std::vector<std::uint8_t> known(kLimit, 0);
        return known;
    }
    static bool LookUp(char32_t cp) {
        bool held = marc8::Marc8CategoryOfCodePoint(cp) != '?';
        if (!held) {  // East Asian characters: one the set holds and gives back as it is
            const std::optional<std::uint32_t> code = marc8::UcsToEaccCode(cp);
            held = code && marc8::EaccCodeToUcs(*code) == cp;
        }
        const std::string utf8 = CodePointToUtf8(cp);
        const std::optional<std::string> substitute = marc8::SubstituteCharacter(utf8);
        return held && !(cp >= 0x360 && cp <= 0x362) && (!substitute || *substitute == utf8);
    }
    std::vector<std::uint8_t>& known_;
};

}  // namespace

bool ReadsBackFromMarc8(std::string_view text, std::string_view format) {
    if (text.find("&#") != std::string_view::npos || text.find('\x1B') != std::string_view::npos) return false;
    const std::string_view data = iso2709::RecordDataOf(text);
    const auto plainAscii = [](std::string_view octets) {
        unsigned char all = 0;  // every octet's high bit gathered, without a test per octet
        for (const char c : octets) all |= static_cast<unsigned char>(c);
        return all < 0x80;
    };
    if (!plainAscii(text.substr(0, iso2709::kLeaderLength))) return false;
    const ReadsBackAsItself readsBack;
    for (const iso2709::DirectoryEntry& entry : iso2709::ParseDirectory(iso2709::DirectoryOf(text))) {
        if (entry.tag == "066") return false;
        const std::string_view field = iso2709::FieldText(entry, data);
        if (plainAscii(field)) continue;
        if (entry.tag.size() != 3 || entry.tag.substr(0, 2) == "00" || field.size() < 2) return false;
        const std::string_view indicators = field.substr(0, 2);
        const std::string_view body = field.substr(2);
        if (RecountsNonfilingCharacters(format, entry.tag, indicators)) {
            const std::size_t position = static_cast<std::size_t>(NonfilingIndicatorPosition(format, entry.tag));
            const std::size_t count = static_cast<std::size_t>(indicators[position - 1] - '0');
            if (!plainAscii(body.substr(0, 2 + count))) return false;
        }
        // What stands before the character looked at: a delimiter and its code, a
        // letter, or a combining mark of the class given.
        bool afterLetter = false;
        int lastClass = 0;
        for (std::size_t i = 0; i < body.size();) {
            const auto octet = static_cast<unsigned char>(body[i]);
            if (octet < 0x80) {
                if (body[i] == kSubfieldDelimiter) {
                    // A code beyond ASCII; an empty subfield, which the writing drops.
                    if (i + 1 < body.size() && static_cast<unsigned char>(body[i + 1]) >= 0x80) return false;
                    if (i + 2 >= body.size() || body[i + 2] == kSubfieldDelimiter) return false;
                    i += 2;
                    afterLetter = false;
                } else {
                    // A run of ASCII other than the delimiter, passed over eight
                    // octets at a time: each octet of it stands as a letter.
                    ++i;
                    while (body.size() - i >= 8) {
                        const std::uint64_t w = octets::EightAt(body.data() + i);
                        if (octets::AnyHigh(w) || octets::AnyEqual(w, static_cast<unsigned char>(kSubfieldDelimiter)))
                            break;
                        i += 8;
                    }
                    while (i < body.size() && static_cast<unsigned char>(body[i]) < 0x80 &&
                           body[i] != kSubfieldDelimiter)
                        ++i;
                    afterLetter = true;
                }
                lastClass = 0;
                continue;
            }
            const std::size_t length = static_cast<std::size_t>(Utf8LeadLength(octet));
            if (length == 1 || i + length > body.size()) return false;
            const std::string_view ch = body.substr(i, length);
            // Decoded here as DecodeUtf8 decodes it: a continuation octet out of place
            // gives no character.
            char32_t cp = octet & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(ch[k]);
                if ((next & 0xC0) != 0x80) return false;
                cp = (cp << 6) | (next & 0x3F);
            }
            if (cp == 0xFFFD || !readsBack(cp)) return false;
            // Any mark MARC-8 writes before its letter: ANSEL's, the Hebrew points,
            // the Arabic vowels and the Greek marks.
            const int markClass = MarkClassOfUtf8(ch);
            if (markClass >= 0) {
                if (!afterLetter || markClass < lastClass) return false;
                lastClass = markClass;
            } else {
                afterLetter = true;
                lastClass = 0;
            }
            i += length;
        }
    }
    return true;
}

}  // namespace quillmark::translation
