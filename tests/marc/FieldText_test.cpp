// The answers about a field's text found without building it agree with the text built.
#include "marc/FieldText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace quillmark {
namespace {

struct Piece {
    std::string code;
    std::string text;
    bool deleted = false;
};

// A field holding the pieces in slot order, linked in `order` (slot numbers; the
// slot order when empty).
FieldRecord MakeField(const std::string& tag, const std::vector<Piece>& pieces, std::vector<int> order = {}) {
    FieldRecord f;
    f.Tag = tag;
    f.FirstSubfield = f.LastSubfield = kNoIndex;
    f.SubfieldCount = -1;
    for (const Piece& p : pieces) {
        const int i = NewSubfieldSlot(f);
        f.Subfields[static_cast<std::size_t>(i)].Code = p.code;
        f.Subfields[static_cast<std::size_t>(i)].Text = p.text;
        f.Subfields[static_cast<std::size_t>(i)].Deleted = p.deleted;
    }
    if (order.empty()) {
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i) order.push_back(i);
    }
    for (const int i : order) LinkSubfieldAtEnd(f, i);
    return f;
}

std::array<bool, 256> Allowing(unsigned char low, unsigned char high, char except) {
    std::array<bool, 256> t{};
    for (int b = low; b <= high; ++b) t[static_cast<std::size_t>(b)] = b != static_cast<unsigned char>(except);
    return t;
}

TEST(FieldText, OctetsAllowedAnswersAsTheBuiltTextDoes) {
    FieldRecord damaged = MakeField("245", {{"a", "\x80"}});
    damaged.Subfields[0].NextSubfield = 7;  // a link outside the slots: the text is ""
    struct Case {
        const char* what;
        FieldRecord field;
    };
    const std::vector<Case> cases = {
        {"plain data field", MakeField("245", {{"a", "Title"}, {"c", "by me."}})},
        {"octet above 0x7E in a live subfield", MakeField("245", {{"a", "Caf\xE2" "e"}})},
        {"the octet only in a deleted subfield", MakeField("245", {{"a", "x"}, {"b", "\xE2", true}})},
        {"an escape", MakeField("880", {{"6", "245-01"}, {"a", "\x1B(2x\x1B(B"}})},
        {"a character reference", MakeField("500", {{"a", "&#x41;"}})},
        {"an octet below 0x1D", MakeField("500", {{"a", "x\x01"}})},
        {"a code that is not allowed", MakeField("500", {{"&", "x"}})},
        {"list order other than slot order", MakeField("500", {{"a", "x"}, {"b", "y"}}, {1, 0})},
        {"no live subfield", MakeField("500", {{"a", "\xE2", true}})},
        {"no subfield at all", MakeField("500", {})},
        {"damaged list", damaged},
        {"control field", MakeField("001", {{"9", "ocm123"}})},
        {"control field, first slot deleted still counts", MakeField("001", {{"9", "\xE2", true}})},
        {"control field, only the first slot counts", MakeField("003", {{"9", "DLC"}, {"9", "\xE2"}})},
    };
    const auto standing = Allowing(0x1D, 0x7E, '&');
    const auto noDelimiter = Allowing(0x20, 0x7E, '&');
    for (const Case& c : cases) {
        const std::string text = FieldText(c.field);
        for (const auto* allowed : {&standing, &noDelimiter}) {
            const bool expected = std::all_of(text.begin(), text.end(), [&](char ch) {
                return (*allowed)[static_cast<unsigned char>(ch)];
            });
            EXPECT_EQ(FieldTextOctetsAllowed(c.field, *allowed), expected) << c.what;
        }
        if (IsControlTag(c.field.Tag)) {
            EXPECT_EQ(std::string(ControlFieldData(c.field)), text) << c.what;
        }
    }
}

}  // namespace
}  // namespace quillmark
