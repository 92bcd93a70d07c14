// Which of a few tags a record holds, learned in one pass over its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// Whether a search for `wanted`, three digits, finds a field with the tag `tag`:
// the same three digits, or a tag with "X" that the search compares as matching.
[[nodiscard]] bool SearchFindsTag(std::string_view wanted, std::string_view tag);

// The tags asked for, each held or not: a bit per tag, in the order they were asked.
class TagsHeld {
public:
    // At most this many tags are asked for at once.
    static constexpr std::size_t kMaxTags = 32;

    // One pass over the record's live fields by their tags alone.  A tag is held
    // when FldFindFirst with it would find a field: a tag of the record with "X"
    // in it (a pattern in the data) is compared as the search compares it.  The
    // pass moves the field cursor and may stop once every tag is found: a caller
    // goes on with a search, a FldMoveTop or a FldAdd, which set it afresh.
    TagsHeld(Utf8MarcRecordClass& record, std::initializer_list<std::string_view> tags);

    // Whether the record holds the i-th tag asked for (0-based).
    [[nodiscard]] bool Holds(std::size_t i) const { return i < kMaxTags && ((held_ >> i) & 1U) != 0; }

private:
    std::uint32_t held_ = 0;
};

// What the first field of a 33X tag holds, as FldFindFirst with the tag finds it.
struct First33x {
    bool Found = false;
    bool Other = false;  // its first $a reads "other" (comparison form "OTHER")
};

// The first field of each of `tags` (336, 337 or 338) into the same place of
// `firsts`, from one walk over the 33X fields that stops once every tag is found.
// The walk moves the field and subfield cursors.
void ReadFirst33xFields(Utf8MarcRecordClass& record, std::span<const std::string_view> tags,
                        std::span<First33x> firsts);

}  // namespace quillmark::rda
