// The tables of subfields of interest and of nonfiling indicators.
#include "marc/text/FieldNorm.h"

#include <span>

namespace quillmark::text {
namespace {

// Holds no digits, so subfields such as $6 stay out of the comparison form even for tags without a
// row.
constexpr std::string_view kAllLetters = "abcdefghijklmnopqrstuvwxyz";

bool IsBibliographic(std::string_view format) {
    // The length check is needed because find() would also accept an empty format or a run such as
    // "BD".
    return format.size() == 1 && std::string_view("BDFMPSU").find(format) != std::string_view::npos;
}

bool TagIn(std::string_view list, std::string_view tag) {
    // The blank added to both sides lets the last tag of a list match. The length check stops
    // fragments: "00" would otherwise be found inside "100 ".
    return tag.size() == 3 && vb::InStr(std::string(list) + " ", std::string(tag) + " ") > 0;
}

struct CodeRow {
    std::string_view tags;
    std::string_view codes;
};

// An empty code list is still a match: for those tags only the "vxyz" added by the lookup remains,
// whereas a tag without a row gets all letters.
constexpr CodeRow kAuthorityCodes[] = {
    {"100 400 500 700", "abcdfgklmnoprsqt"},
    {"110 410 510 710", "abcdfgklmnoprst"},
    {"111 411 511 711", "abcdefgklnpsqt"},
    {"130 430 530 730", "adfgklmnoprst"},
    {"150 450 550 750", "abcd"},
    {"151 451 551 751", "a"},
    {"155 455 555 755", "ab"},
    {"180 480 580 780 181 481 581 781 182 482 582 782 185 485 585 785", ""},
};

constexpr CodeRow kBibliographicCodes[] = {
    {"100 400 500 600 700 800", "abcdfgklmnoprsqt"},
    {"110 410 510 610 710 810", "abcdfgklmnoprst"},
    {"111 411 511 611 711 811", "abcdefgklnpsqt"},
    {"130 440 490 530 630 730 830", "adfgklmnoprst"},
    {"210 211 245 246 740", "abnp"},
    {"650", "abcd"},
    {"651", "a"},
    {"655", "ab"},
};

}  // namespace

// Authority rows always gain "vxyz", but bibliographic ones only for 6xx tags: "650" gives
// "abcdvxyz" and "245" stays "abnp". A 6xx tag without a row lists those letters twice, which does
// not matter to callers that only look a code up.
std::string ListSubfieldsForNormalization(std::string_view format, std::string_view tag) {
    if (format == "A") {
        for (const auto& row : kAuthorityCodes) {
            if (TagIn(row.tags, tag)) return std::string(row.codes) + "vxyz";
        }
        return std::string(kAllLetters);
    }
    if (!IsBibliographic(format)) return std::string(kAllLetters);
    std::string codes(kAllLetters);
    for (const auto& row : kBibliographicCodes) {
        if (TagIn(row.tags, tag)) {
            codes = row.codes;
            break;
        }
    }
    if (!tag.empty() && tag.front() == '6') codes += "vxyz";
    return codes;
}

namespace {

// The tags whose titles may start with nonfiling characters, each with the
// indicator (1 or 2) that counts them.
struct NonfilingTag {
    std::string_view Tag;  // three digits
    int Indicator;
};
// The same tag can count in different indicators: 130 uses the second here and the first in
// bibliographic records, so the tables cannot be merged.
constexpr NonfilingTag kAuthorityNonfiling[] = {{"130", 2}, {"430", 2}, {"530", 2}};
constexpr NonfilingTag kBibliographicNonfiling[] = {{"130", 1}, {"240", 2}, {"242", 2}, {"243", 2}, {"245", 2},
                                                    {"440", 2}, {"630", 1}, {"730", 1}, {"740", 1}, {"830", 2}};
constexpr NonfilingTag kFormatQNonfiling[] = {{"245", 2}, {"440", 2}, {"630", 1}, {"730", 1}, {"740", 1}};

}  // namespace

// A format without a table leaves the span empty, so the loop finds nothing and the answer is 0.
int NonfilingIndicatorFor(std::string_view format, std::string_view tag) {
    std::span<const NonfilingTag> tags;
    if (format == "A") tags = kAuthorityNonfiling;
    else if (IsBibliographic(format)) tags = kBibliographicNonfiling;
    else if (format == "Q") tags = kFormatQNonfiling;
    // Must stand before the loop, which reads three characters of the tag unchecked.
    if (tag.size() != 3) return 0;
    for (const NonfilingTag& entry : tags) {
        if (entry.Tag[0] == tag[0] && entry.Tag[1] == tag[1] && entry.Tag[2] == tag[2]) return entry.Indicator;
    }
    return 0;
}

std::string ValidNormalizationScheme(std::string_view value) {
    // Only the first letter after trimming counts, so " video" gives "V". "Q" is turned down,
    // though NormalizeWholeField accepts it as a scheme for a single call.
    const std::string letter = vb::UCase(vb::Left(vb::Trim(value), 1));
    return (letter == "P" || letter == "V") ? letter : std::string();
}

}  // namespace quillmark::text
