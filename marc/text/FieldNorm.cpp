// The tables of subfields of interest and of nonfiling indicators.
#include "marc/text/FieldNorm.h"

namespace quillmark::text {
namespace {

constexpr std::string_view kAllLetters = "abcdefghijklmnopqrstuvwxyz";

bool IsBibliographic(std::string_view format) {
    return format.size() == 1 && std::string_view("BDFMPSU").find(format) != std::string_view::npos;
}

bool TagIn(std::string_view list, std::string_view tag) {
    return tag.size() == 3 && vb::InStr(std::string(list) + " ", std::string(tag) + " ") > 0;
}

struct CodeRow {
    std::string_view tags;
    std::string_view codes;
};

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

int NonfilingIndicatorFor(std::string_view format, std::string_view tag) {
    std::string_view list;
    if (format == "A") list = "130:2 430:2 530:2";
    else if (IsBibliographic(format)) list = "130:1 240:2 242:2 243:2 245:2 440:2 630:1 730:1 740:1 830:2";
    else if (format == "Q") list = "245:2 440:2 630:1 730:1 740:1";
    if (list.empty() || tag.size() != 3) return 0;
    const long at = vb::InStr(list, std::string(tag) + ":");
    if (at == 0) return 0;
    const std::string digit = vb::Mid(list, at + 4, 1);
    return digit == "1" ? 1 : digit == "2" ? 2 : 0;
}

std::string ValidNormalizationScheme(std::string_view value) {
    const std::string letter = vb::UCase(vb::Left(vb::Trim(value), 1));
    return (letter == "P" || letter == "V") ? letter : std::string();
}

}  // namespace quillmark::text
