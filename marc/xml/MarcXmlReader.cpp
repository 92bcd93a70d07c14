// The MARCXML readers: the record elements of a document through libxml2, and
// the lenient reader of one record's text (a small tokenizer and the record structure).
#include "marc/xml/MarcXmlReader.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>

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
    // A text that declares none (as the file reader hands records on) needs no pass.
    if (text.find("xmlns") == std::string_view::npos) return ns;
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

// ----- The record elements of a document, read by libxml2's streaming reader -----

namespace quillmark::xml {
namespace {

// The program reads the file it is given and nothing else: an external entity
// or DTD is never fetched, from the network or from a file.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void RefuseExternalEntities() {
    static const bool refused = [] {
        xmlSetExternalEntityLoader(RefuseExternalEntity);
        return true;
    }();
    (void)refused;
}

// Entities expanded, nothing fetched from the network; CDATA sections read as text.
constexpr int kParseOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_COMPACT;

bool Is(const xmlChar* name, const char* wanted) {
    return name != nullptr && std::strcmp(reinterpret_cast<const char*>(name), wanted) == 0;
}

// Text as element content: it reads back as the parser read it.
void AppendEscaped(std::string& out, const xmlChar* text, bool attribute) {
    if (text == nullptr) return;
    std::string_view rest(reinterpret_cast<const char*>(text));
    const std::string_view special = attribute ? std::string_view("&<>\"") : std::string_view("&<>");
    for (;;) {
        const std::size_t at = rest.find_first_of(special);
        out.append(rest.substr(0, at));
        if (at == std::string_view::npos) return;
        switch (rest[at]) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += "&quot;"; break;
        }
        rest.remove_prefix(at + 1);
    }
}

}  // namespace

// One node of the document as the streaming reader gives it, or as the tree the
// parser built before a fault gives it.
struct Node {
    int Type = 0;  // XML_READER_TYPE_*
    int Depth = 0;
    const xmlChar* Name = nullptr;
    const xmlChar* Namespace = nullptr;
    const xmlChar* Value = nullptr;
    bool Empty = false;
    // The element's attribute; the caller frees it (xmlFree).
    std::function<xmlChar*(const char*)> Attribute;
};

struct MarcXmlFileReader::State {
    std::string Path;
    std::string_view Memory;
    bool InMemory = false;
    xmlTextReaderPtr Reader = nullptr;
    bool Done = false;
    // The parser's first error, with its place, and the element open there.
    std::string Error;
    xmlNodePtr OpenAtFault = nullptr;
    // Whether the record element's text is wanted beside the record read from it.
    bool WantText = true;
    // The record element being read: its namespace and depth, its text so far,
    // and the record read from it so far.
    bool InRecord = false;
    std::string RecordNamespace;
    bool RecordHasNamespace = false;
    int RecordDepth = 0;
    std::string Text;
    MarcXmlRecord Record;
    // The element whose text is taken (leader, control field, subfield), by depth,
    // with its end tag, what it becomes and its text so far as the element's text
    // holds it; and whether a data field is open.
    enum class Taking { Ignored, Leader, Control, Subfield };
    int CaptureDepth = -1;
    const char* CaptureEnd = "";
    Taking What = Taking::Ignored;
    std::string Captured;
    int DataFieldDepth = -1;
    // The fields being read, and whether each has what it needs to be kept.
    MarcXmlField Control;
    bool ControlValid = false;
    MarcXmlField DataField;
    bool DataFieldValid = false;
    MarcXmlSubfield Subfield;
    bool SubfieldValid = false;
    // Records framed from the parser's tree after a fault, still to be handed on.
    std::deque<std::pair<std::string, MarcXmlRecord>> Framed;

    bool SameNamespace(const xmlChar* ns) const {
        if (ns == nullptr) return !RecordHasNamespace;
        return RecordHasNamespace && RecordNamespace == reinterpret_cast<const char*>(ns);
    }

    // Takes one node; true when it ended a record element, whose text is then
    // in `text` (when wanted) and the record read from it in `record`.
    bool Take(const Node& n, std::string& text, MarcXmlRecord& record);
    // The element whose text was taken has ended.
    void EndCapture();
};

namespace {

void NoteError(void* state, xmlErrorPtr error) {
    auto* s = static_cast<MarcXmlFileReader::State*>(state);
    if (error == nullptr || error->level < XML_ERR_ERROR || !s->Error.empty()) return;
    std::string message = error->message != nullptr ? error->message : "the document is not well-formed";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    s->Error = "line " + std::to_string(error->line) + ", column " + std::to_string(error->int2) + ": " + message;
    // The element the parser had open: it and its ancestors never ended.
    if (error->domain == XML_FROM_PARSER && error->ctxt != nullptr)
        s->OpenAtFault = static_cast<xmlParserCtxtPtr>(error->ctxt)->node;
}

// The element's attribute, written as XmlRecordIn reads it into `text` (when
// given), and its value as the lenient reader reads it back from there;
// nothing when the element has no such attribute.
std::optional<std::string> TakeAttribute(const Node& n, const char* name, std::string* text) {
    xmlChar* value = n.Attribute(name);
    if (value == nullptr) return std::nullopt;
    std::string written;
    AppendEscaped(written, value, true);
    xmlFree(value);
    if (text != nullptr) {
        *text += ' ';
        *text += name;
        *text += "=\"";
        *text += written;
        *text += '"';
    }
    // The lenient reader decodes references (and drops line breaks) in the value
    // it reads; a value with none of what that touches reads back as it is.
    if (written.find_first_of("&\r\n\xC2") == std::string::npos) return written;
    return DecodeCharacterReferences(written, true);
}

bool IsOpenAtFault(xmlNodePtr node, xmlNodePtr open) {
    for (xmlNodePtr n = open; n != nullptr; n = n->parent)
        if (n == node) return true;
    return false;
}

// The nodes of the parser's tree in document order from a node on, as the
// streaming reader would have given them: a node's children after it (unless
// `entered`, its children not yet given), its end, its next siblings, then its
// parent's end and the parent's next siblings.  Elements still open at the
// fault have no end.
class TreeWalk {
public:
    TreeWalk(xmlNodePtr open, const std::function<void(const Node&)>& take) : open_(open), take_(take) {}

    void From(xmlNodePtr node, int depth, bool childrenToCome) {
        if (childrenToCome) {
            Children(node, depth);
            End(node, depth);
        }
        for (;;) {
            for (xmlNodePtr next = node->next; next != nullptr; next = next->next) Whole(next, depth);
            node = node->parent;
            --depth;
            if (node == nullptr || node->type != XML_ELEMENT_NODE) return;
            End(node, depth);
        }
    }

    void Whole(xmlNodePtr node, int depth) {
        Node n;
        n.Depth = depth;
        if (node->type == XML_ELEMENT_NODE) {
            n.Type = XML_READER_TYPE_ELEMENT;
            n.Name = node->name;
            n.Namespace = node->ns != nullptr ? node->ns->href : nullptr;
            n.Empty = node->children == nullptr && !IsOpenAtFault(node, open_);
            n.Attribute = [node](const char* name) { return xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name)); };
            take_(n);
            if (n.Empty) return;
            Children(node, depth);
            End(node, depth);
        } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            n.Type = XML_READER_TYPE_TEXT;
            n.Value = node->content;
            take_(n);
        }
    }

private:
    void Children(xmlNodePtr node, int depth) {
        for (xmlNodePtr child = node->children; child != nullptr; child = child->next) Whole(child, depth + 1);
    }

    void End(xmlNodePtr node, int depth) {
        if (IsOpenAtFault(node, open_)) return;
        Node n;
        n.Type = XML_READER_TYPE_END_ELEMENT;
        n.Depth = depth;
        n.Name = node->name;
        take_(n);
    }

    xmlNodePtr open_;
    const std::function<void(const Node&)>& take_;
};

}  // namespace

void MarcXmlFileReader::State::EndCapture() {
    if (WantText) Text += CaptureEnd;
    // What each element becomes, as the lenient reader reads the element's text.
    switch (What) {
        case Taking::Leader:
            Record.hasLeader = true;
            Record.leader = DecodeCharacterReferences(Captured, true).substr(0, 24);
            break;
        case Taking::Control:
            if (ControlValid) {
                Control.data = std::move(Captured);
                Record.fields.push_back(std::move(Control));
            }
            break;
        case Taking::Subfield:
            if (SubfieldValid && DataFieldValid) {
                Subfield.text = std::move(Captured);
                DataField.subfields.push_back(std::move(Subfield));
            }
            break;
        case Taking::Ignored: break;
    }
    Captured.clear();
    CaptureDepth = -1;
    What = Taking::Ignored;
}

bool MarcXmlFileReader::State::Take(const Node& n, std::string& text, MarcXmlRecord& record) {
    std::string* const written = WantText ? &Text : nullptr;
    if (n.Type == XML_READER_TYPE_ELEMENT) {
        if (!InRecord) {
            if (!Is(n.Name, "record") || !(n.Namespace == nullptr || Is(n.Namespace, kSlim.data()))) return false;
            Text.clear();
            if (WantText) Text = "<record>";
            Record = MarcXmlRecord{};
            if (n.Empty) {
                if (WantText) text = Text + "</record>";
                record = std::move(Record);
                return true;
            }
            InRecord = true;
            RecordHasNamespace = n.Namespace != nullptr;
            RecordNamespace = n.Namespace != nullptr ? reinterpret_cast<const char*>(n.Namespace) : "";
            RecordDepth = n.Depth;
            CaptureDepth = DataFieldDepth = -1;
            return false;
        }
        if (!SameNamespace(n.Namespace) || CaptureDepth >= 0) return false;
        const char* end = nullptr;
        if (n.Depth == RecordDepth + 1 && Is(n.Name, "leader")) {
            if (WantText) Text += "<leader>";
            end = "</leader>";
            // A second leader is passed over.
            What = Record.hasLeader ? Taking::Ignored : Taking::Leader;
        } else if (n.Depth == RecordDepth + 1 && Is(n.Name, "controlfield")) {
            if (WantText) Text += "<controlfield";
            std::optional<std::string> tag = TakeAttribute(n, "tag", written);
            if (WantText) Text += '>';
            end = "</controlfield>";
            What = Taking::Control;
            ControlValid = tag && tag->size() == 3;
            Control = MarcXmlField{};
            Control.control = true;
            if (tag) Control.tag = std::move(*tag);
        } else if (n.Depth == RecordDepth + 1 && Is(n.Name, "datafield")) {
            if (WantText) Text += "<datafield";
            std::optional<std::string> tag = TakeAttribute(n, "tag", written);
            const std::optional<std::string> ind1 = TakeAttribute(n, "ind1", written);
            const std::optional<std::string> ind2 = TakeAttribute(n, "ind2", written);
            if (WantText) Text += '>';
            DataField = MarcXmlField{};
            DataFieldValid = tag && tag->size() == 3;
            if (tag) DataField.tag = std::move(*tag);
            if (ind1 && !ind1->empty()) DataField.ind1 = ind1->front();
            if (ind2 && !ind2->empty()) DataField.ind2 = ind2->front();
            // A data field without subfields is no field.
            if (n.Empty) {
                if (WantText) Text += "</datafield>";
            } else {
                DataFieldDepth = n.Depth;
            }
            return false;
        } else if (DataFieldDepth >= 0 && n.Depth == DataFieldDepth + 1 && Is(n.Name, "subfield")) {
            if (WantText) Text += "<subfield";
            const std::optional<std::string> code = TakeAttribute(n, "code", written);
            if (WantText) Text += '>';
            end = "</subfield>";
            What = Taking::Subfield;
            SubfieldValid = code && !code->empty();
            Subfield = MarcXmlSubfield{};
            if (SubfieldValid) Subfield.code = code->front();
        } else {
            return false;
        }
        CaptureEnd = end;
        Captured.clear();
        if (n.Empty) {
            EndCapture();
        } else {
            CaptureDepth = n.Depth;
        }
        return false;
    }
    if (!InRecord) return false;
    if (n.Type == XML_READER_TYPE_TEXT || n.Type == XML_READER_TYPE_CDATA ||
        n.Type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || n.Type == XML_READER_TYPE_WHITESPACE) {
        if (CaptureDepth >= 0 && n.Depth == CaptureDepth + 1) {
            const std::size_t before = Captured.size();
            AppendEscaped(Captured, n.Value, false);
            if (WantText) Text.append(Captured, before);
        }
    } else if (n.Type == XML_READER_TYPE_END_ELEMENT) {
        if (n.Depth == CaptureDepth) {
            EndCapture();
        } else if (n.Depth == DataFieldDepth && CaptureDepth < 0) {
            if (WantText) Text += "</datafield>";
            if (DataFieldValid && !DataField.subfields.empty()) Record.fields.push_back(std::move(DataField));
            DataFieldDepth = -1;
        } else if (n.Depth == RecordDepth) {
            InRecord = false;
            if (WantText) {
                text = std::move(Text);
                text += "</record>";
            }
            Text.clear();
            record = std::move(Record);
            return true;
        }
    }
    return false;
}

MarcXmlFileReader::MarcXmlFileReader(const std::string& path) : state_(std::make_unique<State>()) {
    state_->Path = path;
}

MarcXmlFileReader::MarcXmlFileReader(std::string_view document, InMemory) : state_(std::make_unique<State>()) {
    state_->Memory = document;
    state_->InMemory = true;
}

MarcXmlFileReader::~MarcXmlFileReader() {
    if (state_->Reader != nullptr) xmlFreeTextReader(state_->Reader);
}

bool MarcXmlFileReader::Next(std::string& record) {
    MarcXmlRecord read;
    return Next(read, &record);
}

bool MarcXmlFileReader::Next(MarcXmlRecord& record, std::string* text) {
    std::string scratch;
    std::string& element = text != nullptr ? *text : scratch;
    element.clear();
    State& s = *state_;
    s.WantText = text != nullptr;
    const auto handOnFramed = [&] {
        element = std::move(s.Framed.front().first);
        record = std::move(s.Framed.front().second);
        s.Framed.pop_front();
        return true;
    };
    if (!s.Framed.empty()) return handOnFramed();
    if (s.Done) return false;
    if (s.Reader == nullptr) {
        RefuseExternalEntities();
        s.Reader = s.InMemory ? xmlReaderForMemory(s.Memory.data(), static_cast<int>(s.Memory.size()), nullptr,
                                                   nullptr, kParseOptions)
                              : xmlReaderForFile(s.Path.c_str(), nullptr, kParseOptions);
        if (s.Reader == nullptr) {
            s.Done = true;
            fault_ = "the document cannot be read";
            return false;
        }
        xmlTextReaderSetStructuredErrorHandler(s.Reader, NoteError, &s);
    }
    // Where the reader stood: its node, the node's depth, and whether the node's
    // children are still to come.
    xmlNodePtr at = nullptr;
    int atDepth = 0;
    bool childrenToCome = false;
    Node n;
    n.Attribute = [&s](const char* name) {
        return xmlTextReaderGetAttribute(s.Reader, reinterpret_cast<const xmlChar*>(name));
    };
    for (;;) {
        const int step = xmlTextReaderRead(s.Reader);
        if (step <= 0) break;
        n.Type = xmlTextReaderNodeType(s.Reader);
        n.Depth = xmlTextReaderDepth(s.Reader);
        n.Name = xmlTextReaderConstLocalName(s.Reader);
        n.Namespace = xmlTextReaderConstNamespaceUri(s.Reader);
        n.Value = xmlTextReaderConstValue(s.Reader);
        n.Empty = n.Type == XML_READER_TYPE_ELEMENT && xmlTextReaderIsEmptyElement(s.Reader) == 1;
        at = xmlTextReaderCurrentNode(s.Reader);
        atDepth = n.Depth;
        childrenToCome = n.Type == XML_READER_TYPE_ELEMENT && !n.Empty;
        if (s.Take(n, element, record)) return true;
    }
    s.Done = true;
    if (!s.Error.empty()) {
        fault_ = s.Error;
        // The parser reads ahead of the reader: the records it completed before
        // the fault are in its tree, and are framed from there.
        xmlNodePtr open = s.OpenAtFault;
        const std::function<void(const Node&)> take = [&s](const Node& node) {
            std::pair<std::string, MarcXmlRecord> framed;
            if (s.Take(node, framed.first, framed.second)) s.Framed.push_back(std::move(framed));
        };
        TreeWalk walk(open, take);
        if (at != nullptr) {
            walk.From(at, atDepth, childrenToCome);
        } else if (open != nullptr && open->doc != nullptr) {
            for (xmlNodePtr top = open->doc->children; top != nullptr; top = top->next) walk.Whole(top, 0);
        }
        if (s.InRecord) cut_ = s.Text;
    }
    xmlFreeTextReader(s.Reader);
    s.Reader = nullptr;
    if (s.Framed.empty()) return false;
    return handOnFramed();
}

}  // namespace quillmark::xml
