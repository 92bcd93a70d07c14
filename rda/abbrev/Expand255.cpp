// Scale and projection (255): the few abbreviations of the field spelt out, the
// words that rightly end in a full stop kept, any other abbreviation reported.
#include <string>
#include <string_view>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"
#include "rda/abbrev/ExpandNotes.h"

namespace quillmark::rda {

namespace {

// Spells out the abbreviations of a 255 field and reports those it cannot place. Expand255Field
// cuts the field at its delimiters and hands each non-empty subfield to Expand255Text, which goes
// through the text word by word. A word is compared in upper case, with its full stop still on,
// against the kept words and the expansions, so a new entry in either table must be written that
// way. Because an expansion swallows the full stop of its abbreviation, both functions look at the
// end of their result again before returning it.
constexpr std::string_view kKept[] = {
    "??.", "CM.", "DETERMINED.", "DIFFER.", "DIRECTION.", "GIVEN.", "INDETERMINABLE.", "KM.", "MERCATOR.",
    "MERIDIANS.", "MICROFICHE.", "PROJECTION.", "SCALE.", "SHOWN.", "STEREOGRAPHIC.", "UNDETERMINED.",
    "UNKNOWN.", "VARIABLE.", "VARIES.", "VARY.", "IN.",
};

// The replacement goes in exactly as written here, whatever the case of the word found: "Approx."
// gives "approximately".
struct Expansion {
    std::string_view key;
    std::string_view becomes;
};
constexpr Expansion kExpansions[] = {
    {"APPROX.", "approximately"}, {"CA.", "approximately"}, {"ED.", "edition"},
    {"LAT.", "latitude"},         {"PROJ.", "projection"},  {"PROJ..", "projection"},
    {"U.T.M.", "universal transverse Mercator"},
};

}  // namespace

// Text that holds nothing but marks, or a single character once cleaned, comes back merely
// trimmed. The subfield code and record identifier go into reports and have no effect on the
// wording.
std::string Expand255Text(std::string_view subfieldCode, std::string_view subfieldText, Utf8MarcRecordClass& record,
                          ReportChannel reportChannel, const std::string&, std::string_view recordIdentifier) {
    const std::string t = vb::Trim(subfieldText);
    const bool finalStop = t.ends_with(".");
    std::string x = t;
    while (!x.empty() && OneOf(x.front(), ".,:; ")) x = vb::Trim(vb::Mid(x, 2));
    if (x.empty()) return t;
    ReplaceAllText(x, "Scale l:", "Scale 1:", record);
    // Run on the whole text because the loop below sees one word at a time: "Scale[ca.1:500]"
    // becomes "Scale [ca. 1:500]", and "ca." can then be found as a word.
    ReplaceAllText(x, "Scale[ca.", "Scale [ca.", record);
    ReplaceAllText(x, "ca.1", "ca. 1", record);
    const std::string cleaned = x;
    if (vb::Len(x) < 2) return t;
    const std::string trail = TakeTrailingMarks(x);
    if (x.empty()) return t;

    std::string built;
    long count = 0;
    std::string rest = x;
    while (!rest.empty()) {
        std::string core;
        SplitAtDelimiter(rest, core, " ");
        if (core.empty()) continue;
        std::string prefix, suffix;
        // Brackets and the like come off first, so that "[ca." is looked up as "ca." and gets its
        // bracket back afterwards.
        SplitWordMarks(core, prefix, suffix, ",([{)}]:;<>");
        const std::string upper = record.SafeUCase(core);
        std::string becomes = core;
        bool known = false;
        for (std::string_view k : kKept) known = known || upper == k;
        if (upper == "CONIC.") {
            becomes = vb::Left(core, vb::Len(core) - 1);
            known = true;
        }
        for (const Expansion& e : kExpansions) {
            if (upper == e.key) {
                becomes = std::string(e.becomes);
                known = true;
            }
        }
        if (!known) {
            GrammaticalNumberOfCount(count, "", core, record);
            if (count == 0) {
                // A lower-case roman number run together with its "p." is parted, not reported:
                // "xiip." leaves "xii" here and becomes "xii p.".
                const std::string s = vb::Left(core, vb::Len(core) - 2);
                if (core.ends_with("p.") && !s.empty() && record.SafeLCase(s) == s && IsRomanNumeral(s)) {
                    becomes = s + " p.";
                } else if (vb::InStr(core, ".") > 0) {
                    reportChannel.Report("255", subfieldCode, "unrecognized abbreviation: " + core,
                                         std::string(recordIdentifier) + "\tUNREC\t" + core + "\t" +
                                             TextToHex(core) + "\t" + cleaned);
                }
            }
        }
        built = vb::Trim(built + " " + prefix + becomes + suffix);
    }
    std::string o = built + trail;
    o = record.ReplaceCharacters(o, "( ", "(", false);
    o = record.ReplaceCharacters(o, " ,", ",", false);
    o = record.RemoveRepeatedCharacters(o, " ");
    // "Scale 1:500 approx." has become "Scale 1:500 approximately" by now and gets its closing
    // stop back.
    if (finalStop && !o.ends_with(".")) o += ".";
    return o;
}

// The first character is taken to be the delimiter without a test, and the second to be the code.
std::string Expand255Field(std::string_view language, std::string_view defaultSubfieldCode,
                           std::string_view fieldText, Utf8MarcRecordClass& record, ReportChannel reportChannel,
                           const std::string& scriptSmallL, std::string_view recordIdentifier) {
    if (!ExpandsLanguage(language)) return std::string(fieldText);
    const std::string d = record.MarcDelimiter();
    auto text = [&](std::string_view code, std::string_view t) {
        return Expand255Text(code, t, record, reportChannel, scriptSmallL, recordIdentifier);
    };
    std::string result;
    std::string code;
    std::string rest;
    if (vb::Len(fieldText) >= 2) {
        code = vb::Mid(fieldText, 2, 1);
        rest = vb::Mid(fieldText, 3);
    } else {
        rest = std::string(fieldText);
    }
    while (!code.empty()) {
        const long i = vb::InStr(rest, d);
        const std::string piece = i ? vb::Left(rest, i - 1) : rest;
        // A subfield without text is dropped together with its delimiter and code.
        if (!piece.empty()) result += d + code + text(code, piece);
        if (i == 0) {
            rest.clear();
            break;
        }
        // The delimiter at i fills one position, so its code stands at i + 1 and the text begins
        // at i + 2.
        code = vb::Mid(rest, i + 1, 1);
        rest = vb::Mid(rest, i + 2);
    }
    // Text with no code of its own: the field ended in a delimiter or was too short.
    if (code.empty() && !rest.empty()) {
        if (!defaultSubfieldCode.empty()) result = text(defaultSubfieldCode, rest);
        else result += text("a", rest);
    }
    // A closing hyphen leaves the field open, so no stop follows it.
    if (!result.empty() && !result.ends_with(".") && !result.ends_with("-")) result += ".";
    if (vb::Trim(result).empty() && !vb::Trim(fieldText).empty()) return std::string(fieldText);
    return result;
}

}  // namespace quillmark::rda
