// The lenient MARCXML reader: a small tokenizer and the record structure.
#include "marc/xml/MarcXmlReader.h"

#include <algorithm>
#include <map>

#include "marc/xml/EntityDecoding.h"

namespace quillmark::xml {
namespace {

constexpr std::string_view kSlim = "http://www.loc.gov/MARC21/slim";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNameChar(char c) { return !IsSpace(c) && c != '>' && c != '/' && c != '=' && c != '<'; }

struct Tag {
    std::string prefix;
    std::string local;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool end = false;          // </name>
    bool selfClosing = false;  // <name/>
    std::size_t begin = 0;
    std::size_t after = 0;     // position after the tag
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view s) : s_(s) {}

    // Text up to the next tag, with CDATA escaped; false at the end.
    bool Next(std::string& text, Tag& tag) {
        text.clear();
        while (at_ < s_.size()) {
            const std::size_t lt = s_.find('<', at_);
            if (lt == std::string_view::npos) {
                text.append(s_.substr(at_));
                at_ = s_.size();
                return false;
            }
            text.append(s_.substr(at_, lt - at_));
            const std::string_view rest = s_.substr(lt);
            if (rest.starts_with("<!--")) {
                at_ = Skip(lt + 4, "-->");
            } else if (rest.starts_with("<![CDATA[")) {
                const std::size_t close = s_.find("]]>", lt + 9);
                const std::string_view body =
                    s_.substr(lt + 9, (close == std::string_view::npos ? s_.size() : close) - (lt + 9));
                for (char c : body) {
                    if (c == '&') {
                        text += "&amp;";
                    } else {
                        text += c;
                    }
                }
                at_ = close == std::string_view::npos ? s_.size() : close + 3;
            } else if (rest.starts_with("<?")) {
                at_ = Skip(lt + 2, "?>");
            } else if (rest.starts_with("<!")) {
                // A DOCTYPE, with or without an internal subset; nothing of it is read.
                const std::size_t bracket = s_.find('[', lt);
                const std::size_t gt = s_.find('>', lt);
                at_ = bracket != std::string_view::npos && bracket < gt ? Skip(bracket, "]>") : Skip(lt, ">");
            } else if (ReadTag(lt, tag)) {
                return true;
            } else {
                text += '<';
                at_ = lt + 1;
            }
        }
        return false;
    }

private:
    std::size_t Skip(std::size_t from, std::string_view until) const {
        const std::size_t at = s_.find(until, from);
        return at == std::string_view::npos ? s_.size() : at + until.size();
    }

    bool ReadTag(std::size_t lt, Tag& tag) {
        tag = Tag{};
        tag.begin = lt;
        std::size_t p = lt + 1;
        if (p < s_.size() && s_[p] == '/') {
            tag.end = true;
            ++p;
        }
        const std::size_t nameStart = p;
        while (p < s_.size() && IsNameChar(s_[p])) ++p;
        if (p == nameStart) return false;
        const std::string_view name = s_.substr(nameStart, p - nameStart);
        const std::size_t colon = name.find(':');
        tag.prefix = colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
        tag.local = std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
        for (;;) {
            while (p < s_.size() && IsSpace(s_[p])) ++p;
            if (p >= s_.size()) {
                at_ = s_.size();
                tag.after = at_;
                return true;
            }
            if (s_[p] == '>') {
                at_ = tag.after = p + 1;
                return true;
            }
            if (s_[p] == '/') {
                if (p + 1 < s_.size() && s_[p + 1] == '>') {
                    tag.selfClosing = true;
                    at_ = tag.after = p + 2;
                    return true;
                }
                ++p;
                continue;
            }
            const std::size_t an = p;
            while (p < s_.size() && IsNameChar(s_[p])) ++p;
            if (p == an) {
                ++p;  // a stray character inside the tag
                continue;
            }
            std::string attribute(s_.substr(an, p - an));
            while (p < s_.size() && IsSpace(s_[p])) ++p;
            std::string value;
            if (p < s_.size() && s_[p] == '=') {
                ++p;
                while (p < s_.size() && IsSpace(s_[p])) ++p;
                if (p < s_.size() && (s_[p] == '"' || s_[p] == '\'')) {
                    const char quote = s_[p];
                    const std::size_t close = s_.find(quote, p + 1);
                    const std::size_t stop = close == std::string_view::npos ? s_.size() : close;
                    value = std::string(s_.substr(p + 1, stop - p - 1));
                    p = close == std::string_view::npos ? s_.size() : close + 1;
                } else {
                    const std::size_t vs = p;
                    while (p < s_.size() && !IsSpace(s_[p]) && s_[p] != '>') ++p;
                    value = std::string(s_.substr(vs, p - vs));
                }
            }
            tag.attributes.emplace_back(std::move(attribute), std::move(value));
        }
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

std::string AttributeValue(const Tag& tag, std::string_view name, bool& found) {
    for (const auto& [n, v] : tag.attributes) {
        if (n == name) {
            found = true;
            // References in attribute values ("&amp;", "&#38;") are decoded here.
            return DecodeCharacterReferences(v, true);
        }
    }
    found = false;
    return {};
}

// The namespace prefixes bound to the MARC 21 slim namespace anywhere in the
// text, and whether the default namespace is another one.
struct Namespaces {
    std::map<std::string, std::string> prefixes;
    std::vector<std::string> declarations;  // as written, for split records
};

Namespaces CollectNamespaces(std::string_view text) {
    Namespaces ns;
    Tokenizer t(text);
    std::string body;
    Tag tag;
    while (t.Next(body, tag)) {
        if (tag.end) continue;
        for (const auto& [n, v] : tag.attributes) {
            if (n == "xmlns" || n.starts_with("xmlns:")) {
                ns.prefixes[n == "xmlns" ? std::string() : n.substr(6)] = v;
                const std::string d = n + "=\"" + v + "\"";
                if (std::find(ns.declarations.begin(), ns.declarations.end(), d) == ns.declarations.end())
                    ns.declarations.push_back(d);
            }
        }
    }
    return ns;
}

bool IsMarcElement(const Tag& tag, const Namespaces& ns) {
    const auto it = ns.prefixes.find(tag.prefix);
    if (it != ns.prefixes.end()) return it->second == kSlim || (tag.prefix.empty() && it->second.empty());
    // Undeclared: the usual prefixes, or none.
    return tag.prefix.empty() || tag.prefix == "marc" || tag.prefix == "marcxml";
}

}  // namespace

std::vector<MarcXmlRecord> ReadMarcXml(std::string_view text) {
    const Namespaces ns = CollectNamespaces(text);
    std::vector<MarcXmlRecord> records;
    Tokenizer t(text);
    std::string body;
    Tag tag;

    enum class In { Nothing, Leader, Control, Subfield } in = In::Nothing;
    bool inRecord = false, inDataField = false, implicitRecord = false;
    std::string captured;
    // The control field being read and the data field being read are kept apart:
    // in a mangled text one starts before the other has ended.
    MarcXmlField control;
    MarcXmlField field;
    MarcXmlSubfield subfield;
    bool captureValid = false;

    auto current = [&]() -> MarcXmlRecord& {
        if (records.empty() || (!inRecord && !implicitRecord)) {
            records.emplace_back();
            records.back().begin = tag.begin;
            implicitRecord = !inRecord;
        }
        return records.back();
    };

    while (true) {
        const bool more = t.Next(body, tag);
        if (in != In::Nothing) captured += body;
        if (!more) break;
        if (!IsMarcElement(tag, ns)) continue;
        const std::string& name = tag.local;
        bool found = false;
        if (!tag.end) {
            if (name == "record") {
                if (tag.selfClosing) continue;
                records.emplace_back();
                records.back().begin = tag.begin;
                inRecord = true;
                implicitRecord = false;
            } else if (name == "leader") {
                MarcXmlRecord& r = current();
                if (r.hasLeader) continue;
                if (tag.selfClosing) {
                    r.hasLeader = true;
                    continue;
                }
                in = In::Leader;
                captured.clear();
            } else if (name == "controlfield") {
                const std::string value = AttributeValue(tag, "tag", found);
                control = MarcXmlField{};
                control.control = true;
                control.tag = value;
                captureValid = found && value.size() == 3;
                if (tag.selfClosing) {
                    if (captureValid) current().fields.push_back(control);
                    continue;
                }
                in = In::Control;
                captured.clear();
            } else if (name == "datafield") {
                field = MarcXmlField{};
                field.tag = AttributeValue(tag, "tag", found);
                inDataField = found && field.tag.size() == 3 && !tag.selfClosing;
                const std::string i1 = AttributeValue(tag, "ind1", found);
                if (found && !i1.empty()) field.ind1 = i1[0];
                const std::string i2 = AttributeValue(tag, "ind2", found);
                if (found && !i2.empty()) field.ind2 = i2[0];
            } else if (name == "subfield" && inDataField) {
                const std::string code = AttributeValue(tag, "code", found);
                subfield = MarcXmlSubfield{};
                captureValid = found && !code.empty();
                if (captureValid) subfield.code = code[0];
                if (tag.selfClosing) {
                    if (captureValid) field.subfields.push_back(subfield);
                    continue;
                }
                in = In::Subfield;
                captured.clear();
            }
            continue;
        }
        // End tags.
        if (name == "leader" && in == In::Leader) {
            MarcXmlRecord& r = current();
            r.hasLeader = true;
            r.leader = DecodeCharacterReferences(captured, true).substr(0, 24);
            in = In::Nothing;
        } else if (name == "controlfield" && in == In::Control) {
            control.data = captured;
            if (captureValid) current().fields.push_back(control);
            in = In::Nothing;
        } else if (name == "subfield" && in == In::Subfield) {
            subfield.text = captured;
            if (captureValid) field.subfields.push_back(subfield);
            in = In::Nothing;
        } else if (name == "datafield" && inDataField) {
            if (!field.subfields.empty()) current().fields.push_back(field);
            inDataField = false;
        } else if (name == "record" && inRecord) {
            records.back().end = tag.after;
            inRecord = false;
        }
    }
    for (MarcXmlRecord& r : records)
        if (r.end == 0) r.end = text.size();
    return records;
}

std::vector<std::string> SplitMarcXmlRecords(std::string_view text) {
    const Namespaces ns = CollectNamespaces(text);
    std::string open = "<collection";
    for (const std::string& d : ns.declarations)
        if (!d.starts_with("xmlns=")) open += " " + d;
    open += ">";
    std::vector<std::string> out;
    for (const MarcXmlRecord& r : ReadMarcXml(text))
        out.push_back(open + std::string(text.substr(r.begin, r.end - r.begin)) + "</collection>");
    return out;
}

}  // namespace quillmark::xml
