// Which of a few tags a record holds (see RecordTagsHeld.h).
#include "rda/RecordTagsHeld.h"

#include <cassert>
#include <string>

#include "marc/TagPattern.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::rda {
namespace {

// Three digits as one number, for a tag of three octets none of which is "X"; -1
// for any other.  As a search pattern, three digits match such a tag only when it
// is the same three digits.
int ThreeDigitNumber(std::string_view s) {
    if (s.size() != 3) return -1;
    int n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

bool SearchFindsTag(std::string_view wanted, std::string_view tag) {
    assert(ThreeDigitNumber(wanted) >= 0);
    // Whatever the rest, a first octet other than the wanted one or "X" does not match.
    if (tag.empty() || (tag[0] != wanted[0] && tag[0] != 'X')) return false;
    if (tag.size() == 3 && tag[0] != 'X' && tag[1] != 'X' && tag[2] != 'X') return tag == wanted;
    return TagCompare(wanted, tag);
}

TagsHeld::TagsHeld(Utf8MarcRecordClass& record, std::initializer_list<std::string_view> tags) {
    assert(tags.size() <= kMaxTags);
    const std::size_t count = tags.size() < kMaxTags ? tags.size() : kMaxTags;
    const std::uint32_t all = count >= kMaxTags ? ~0U : (1U << count) - 1U;
    int numbers[kMaxTags];
    std::uint32_t patterns = 0;  // the tags asked for that are no three digits
    unsigned firstDigits = 0;    // a bit for the first digit of each that is
    for (std::size_t i = 0; i < count; ++i) {
        numbers[i] = ThreeDigitNumber(tags.begin()[i]);
        if (numbers[i] < 0) patterns |= 1U << i;
        else firstDigits |= 1U << (numbers[i] / 100);
    }
    // A tag or a pattern other than three digits goes the search's own way.
    std::uint32_t held = 0;
    const auto compareAsSearch = [&](std::string_view tag, std::uint32_t which) {
        for (std::size_t i = 0; i < count; ++i) {
            if (((which >> i) & 1U) != 0 && TagCompare(PrepareTagPattern(tags.begin()[i]), tag)) held |= 1U << i;
        }
    };
    record.FldMoveTop();
    while (held != all && record.FldPassNext()) {
        const std::string_view tag = record.FldPassedTag();
        const int number = ThreeDigitNumber(tag);
        if (number < 0) {
            compareAsSearch(tag, all);
            continue;
        }
        if (((firstDigits >> (number / 100)) & 1U) != 0) {
            for (std::size_t i = 0; i < count; ++i) held |= static_cast<std::uint32_t>(numbers[i] == number) << i;
        }
        if (patterns != 0) compareAsSearch(tag, patterns);
    }
    held_ = held;
}

void ReadFirst33xFields(Utf8MarcRecordClass& record, std::span<const std::string_view> tags,
                        std::span<First33x> firsts) {
    assert(tags.size() == firsts.size());
    std::size_t left = tags.size();
    for (record.FldMoveTop(); left > 0 && record.FldFindNext("33");) {
        const std::string tag = record.FldTag();
        for (std::size_t i = 0; i < tags.size(); ++i) {
            First33x& first = firsts[i];
            if (first.Found || !TagCompare(tags[i], tag)) continue;
            first.Found = true;
            first.Other = record.SfdFindFirst("a") && record.SfdNorm() == "OTHER";
            --left;
        }
    }
}

}  // namespace quillmark::rda
