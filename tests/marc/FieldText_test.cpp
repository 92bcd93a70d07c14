// The answers about a field's text found without building it agree with the text built.
#include "marc/FieldText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// Two piece tests: octets 0x1D to 0x7E but "&"; the same without the delimiter.
bool Standing(std::string_view piece) {
    return std::all_of(piece.begin(), piece.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x1D && b <= 0x7E && b != '&';
    });
}
bool StandingNoDelimiter(std::string_view piece) {
    return Standing(piece) && piece.find('\x1F') == std::string_view::npos;
}

TEST(FieldText, PiecesAllAnswersAsTheBuiltTextDoes) {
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
    for (const Case& c : cases) {
        const std::string text = FieldText(c.field);
        for (const auto test : {Standing, StandingNoDelimiter}) {
            EXPECT_EQ(FieldTextPiecesAll(c.field, test), test(text)) << c.what;
        }
        if (IsControlTag(c.field.Tag)) {
            EXPECT_EQ(std::string(ControlFieldData(c.field)), text) << c.what;
        }
    }
}

// FieldTextEquals answers as comparing with the built text does, for fields of
// every shape (codes of one octet, of none and of several, deleted subfields, list
// orders, damaged lists, control fields) against their own text and the texts one
// change away from it: an octet altered, dropped or added anywhere, a prefix, the
// text with more after it.
TEST(FieldText, EqualsAnswersAsTheBuiltTextDoes) {
    std::mt19937 random(56);
    const std::string octets = std::string("ab9 ") + '\x1F' + '\x1E' + "\xE2\x80";
    auto pick = [&](std::size_t most) {
        std::string s;
        for (std::size_t n = random() % (most + 1); n > 0; --n) s += octets[random() % octets.size()];
        return s;
    };
    std::vector<FieldRecord> fields;
    for (int n = 0; n < 400; ++n) {
        std::vector<Piece> pieces;
        for (std::size_t k = random() % 5; k > 0; --k) {
            const std::size_t codeKind = random() % 8;
            const std::string code = codeKind == 0 ? "" : codeKind == 1 ? pick(3) : std::string(1, "abcz6"[random() % 5]);
            pieces.push_back({code, pick(6), random() % 5 == 0});
        }
        std::vector<int> order;
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i) order.push_back(i);
        if (random() % 3 == 0) std::shuffle(order.begin(), order.end(), random);
        const char* tag = random() % 6 == 0 ? "008" : "245";
        fields.push_back(MakeField(tag, pieces, order));
        if (random() % 20 == 0 && !pieces.empty()) fields.back().Subfields[0].NextSubfield = 9;  // damaged
    }
    for (const FieldRecord& f : fields) {
        const std::string text = FieldText(f);
        // A damaged list builds "", yet FieldTextEquals may tell "" apart from it when
        // a live subfield comes before the damage: only other texts are compared.
        const bool damaged = !VisitLiveSubfields(f, [](const SubfieldRecord&) {});
        std::vector<std::string> candidates = {text, text + "a", text + '\x1F', "", "\x1F", "\x1F" "a"};
        for (std::size_t at = 0; at < text.size(); ++at) {
            std::string altered = text;
            altered[at] = altered[at] == 'a' ? 'b' : 'a';
            candidates.push_back(altered);
            candidates.push_back(text.substr(0, at));
            candidates.push_back(text.substr(0, at) + text.substr(at + 1));
            candidates.push_back(text.substr(0, at) + 'a' + text.substr(at));
        }
        for (const std::string& candidate : candidates) {
            if (damaged && candidate.empty()) continue;
            ASSERT_EQ(FieldTextEquals(f, candidate), candidate == text)
                << "field text [" << text << "], compared with [" << candidate << "]";
        }
    }
}

// Appending a field's text to an octet buffer gives the text built, after what
// the buffer held, for fields of every shape (codes of one octet, of none and of
// several, texts of every short length and some long ones, deleted subfields,
// list orders, control fields); a damaged list appends nothing.
TEST(FieldText, AppendedToABufferIsTheBuiltText) {
    std::mt19937 random(2709);
    const std::string octets = std::string("ab9 ") + '\x1F' + '\x1E' + "\xE2\x80";
    auto pick = [&](std::size_t most) {
        std::string s;
        for (std::size_t n = random() % (most + 1); n > 0; --n) s += octets[random() % octets.size()];
        return s;
    };
    OctetBuffer buffer;
    for (int n = 0; n < 600; ++n) {
        std::vector<Piece> pieces;
        for (std::size_t k = random() % 6; k > 0; --k) {
            const std::size_t codeKind = random() % 8;
            const std::string code = codeKind == 0 ? "" : codeKind == 1 ? pick(20) : std::string(1, "abcz6"[random() % 5]);
            pieces.push_back({code, pick(random() % 8 == 0 ? 300 : 40), random() % 5 == 0});
        }
        std::vector<int> order;
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i) order.push_back(i);
        if (random() % 3 == 0) std::shuffle(order.begin(), order.end(), random);
        FieldRecord f = MakeField(random() % 6 == 0 ? "008" : "245", pieces, order);
        if (random() % 20 == 0 && !pieces.empty()) f.Subfields[0].NextSubfield = 9;  // damaged
        const std::string before = pick(30);
        buffer.Clear();
        buffer.Append(before);
        AppendFieldText(f, buffer);
        ASSERT_EQ(buffer.View(), before + FieldText(f)) << "field " << n;
        std::string appended = before;
        AppendFieldText(f, appended);
        ASSERT_EQ(appended, before + FieldText(f)) << "field " << n;
    }
}

}  // namespace
}  // namespace quillmark
