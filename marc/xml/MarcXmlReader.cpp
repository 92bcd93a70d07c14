// The MARCXML readers: the record elements of a document through libxml2's SAX parser, and
// the lenient reader of one record's text (a small tokenizer and the record structure).
#include "marc/xml/MarcXmlReader.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <map>
#include <optional>

#include "chars/OctetWords.h"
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

// ----- The record elements of a document, read by libxml2's SAX parser -----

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
constexpr int kParseOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOCDATA;

// The document is given to the parser in pieces of this size: the records a
// piece completes wait for their turn, so memory holds about one piece.
constexpr std::size_t kPiece = 64 * 1024;

// The most records kept for their storage once handed on.
constexpr std::size_t kMostSpares = 32;

// The longest text of one element that is read, as the parser's own tree would
// take it.
constexpr std::size_t kLongestText = 10'000'000;

bool Is(const xmlChar* name, const char* wanted) {
    return name != nullptr && std::strcmp(reinterpret_cast<const char*>(name), wanted) == 0;
}

std::string_view View(const xmlChar* begin, const xmlChar* end) {
    return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)};
}

// Whether a text holds a character that is escaped as element content ("&",
// "<", ">") or, in an attribute value, a double quote: one pass, eight octets at a time.
bool HoldsEscaped(std::string_view text, bool attribute) {
    const char* at = text.data();
    const char* const end = at + text.size();
    for (; end - at >= 8; at += 8) {
        const std::uint64_t w = octets::EightAt(at);
        if (octets::AnyEqual(w, '&') || octets::AnyEqual(w, '<') || octets::AnyEqual(w, '>') ||
            (attribute && octets::AnyEqual(w, '"')))
            return true;
    }
    for (; at != end; ++at) {
        if (*at == '&' || *at == '<' || *at == '>' || (attribute && *at == '"')) return true;
    }
    return false;
}

// Whether a text is printable ASCII (0x20 to 0x7E) without "&", "<" and ">":
// element content that is its own escaped form and that nothing decodes.
bool PlainText(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    for (; end - at >= 8; at += 8) {
        const std::uint64_t w = octets::EightAt(at);
        if (octets::AnyOutside(w, 0x20) || octets::AnyEqual(w, '&') || octets::AnyEqual(w, '<') ||
            octets::AnyEqual(w, '>'))
            return false;
    }
    for (; at != end; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>') return false;
    }
    return true;
}

// Text as element content: it reads back as the parser read it.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    // Most texts hold nothing to escape.
    if (!HoldsEscaped(text, attribute)) {
        out.append(text);
        return;
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view escaped;
        switch (text[i]) {
            case '&': escaped = "&amp;"; break;
            case '<': escaped = "&lt;"; break;
            case '>': escaped = "&gt;"; break;
            case '"':
                if (!attribute) continue;
                escaped = "&quot;";
                break;
            default: continue;
        }
        out.append(text, from, i - from);
        out.append(escaped);
        from = i + 1;
    }
    out.append(text, from);
}

// Whether the lenient reader's decoding of a value leaves it as it is: it holds
// no reference, line break or no-break space.
bool DecodingLeavesAsItIs(std::string_view text) {
    for (const char c : {'&', '\r', '\n', '\xC2'}) {
        if (std::memchr(text.data(), c, text.size()) != nullptr) return false;
    }
    return true;
}

// A name the parser gave: the parser keeps one copy of each name in its
// dictionary, so that the dictionary's copy answers by its address alone.
struct Name {
    const char* Text = "";
    const xmlChar* Interned = nullptr;

    bool Of(const xmlChar* name) const {
        return name == Interned || (name != nullptr && name[0] == static_cast<unsigned char>(Text[0]) &&
                                    std::strcmp(reinterpret_cast<const char*>(name), Text) == 0);
    }
};

// The attributes of an element as the parser gives them: five pointers each
// (local name, prefix, namespace, value and its end), defaulted ones included.
struct Attributes {
    const xmlChar** At = nullptr;
    int Count = 0;

    // The value of the attribute of that name in no namespace; none when the
    // element has none.
    std::optional<std::string_view> Find(const Name& name) const {
        for (int i = 0; i < Count; ++i) {
            const xmlChar** a = At + 5 * i;
            if (a[2] == nullptr && name.Of(a[0])) return View(a[3], a[4]);
        }
        return std::nullopt;
    }
};

// Whether a value reads back as it is once escaped and decoded: it holds no
// character that is escaped, no reference, line break or no-break space.
bool ReadsBackAsItIs(std::string_view value) {
    for (const char c : value) {
        switch (c) {
            case '&':
            case '<':
            case '>':
            case '"':
            case '\r':
            case '\n':
            case '\xC2': return false;
            default: break;
        }
    }
    return true;
}

}  // namespace

struct MarcXmlFileReader::State {
    std::string Path;
    std::string_view Memory;
    bool InMemory = false;
    std::ifstream File;
    std::size_t MemoryAt = 0;
    std::vector<char> Piece;
    xmlParserCtxtPtr Parser = nullptr;
    bool Done = false;
    // The parser's first error, with its place.
    std::string Error;
    // Whether the record element's text is wanted beside the record read from it.
    bool WantText = true;
    // Elements open, and the record element being read: its namespace and
    // depth, its text so far, and the record read from it so far.
    int Depth = 0;
    bool InRecord = false;
    std::string RecordNamespace;
    const xmlChar* RecordNamespaceAt = nullptr;
    bool RecordHasNamespace = false;
    int RecordDepth = 0;
    std::string Text;
    MarcXmlRecord Record;
    // Records handed on before, whose storage the records to come take; and the
    // most records that waited to be handed on at once.
    std::vector<MarcXmlRecord> Spares;
    std::size_t MostWaiting = 0;
    // Fields and subfields a record had beyond those it holds, kept for their
    // storage: a record takes them before it makes new ones.
    std::vector<MarcXmlField> SpareFields;
    std::vector<MarcXmlSubfield> SpareSubfields;

    // The elements of a list after its first `kept`, moved to the spares.
    template <class T>
    static void Spare(std::vector<T>& list, std::size_t kept, std::vector<T>& spares) {
        while (list.size() > kept) {
            spares.push_back(std::move(list.back()));
            list.pop_back();
        }
    }
    // One more element at the end of a list: a spare when there is one.
    template <class T>
    static void TakeSpare(std::vector<T>& list, std::vector<T>& spares) {
        if (spares.empty()) {
            list.emplace_back();
            return;
        }
        list.push_back(std::move(spares.back()));
        spares.pop_back();
    }
    // The element whose text is taken (leader, control field, subfield), by depth,
    // with its end tag, what it becomes and where its text goes as the element's
    // text holds it: straight into the record's leader, field or subfield, or
    // into PassedOver for an element that is not kept; and whether a data
    // field is open.
    enum class Taking { Ignored, Leader, Control, Subfield };
    int CaptureDepth = -1;
    const char* CaptureEnd = "";
    Taking What = Taking::Ignored;
    std::string* Captured = nullptr;
    std::string PassedOver;
    // Whether the subfield text taken so far is plain ASCII (PlainText).
    bool CapturedPlain = false;
    int DataFieldDepth = -1;
    // The fields of the record read so far: the first FieldsUsed of its fields.
    // The others are storage a record before left, reused so that reading a
    // record allocates next to nothing.  The field being read is the next one,
    // with the subfields read of it so far, and whether each element has what it
    // needs to be kept.
    std::size_t FieldsUsed = 0;
    std::size_t SubfieldsUsed = 0;
    bool DataFieldValid = false;
    // An attribute's value, read.
    std::string Value;

    // The field after those read, cleared but for its storage.
    MarcXmlField& NextField(bool control) {
        if (FieldsUsed == Record.fields.size()) TakeSpare(Record.fields, SpareFields);
        MarcXmlField& f = Record.fields[FieldsUsed];
        f.control = control;
        f.tag.clear();
        f.ind1 = f.ind2 = ' ';
        f.data.clear();
        SubfieldsUsed = 0;
        return f;
    }
    // The names the reader looks for, as the parser's dictionary holds them.
    Name RecordName{"record"}, LeaderName{"leader"}, ControlFieldName{"controlfield"}, DataFieldName{"datafield"},
        SubfieldName{"subfield"}, TagName{"tag"}, Ind1Name{"ind1"}, Ind2Name{"ind2"}, CodeName{"code"};
    // Records the parser completed, still to be handed on.
    std::deque<std::pair<std::string, MarcXmlRecord>> Ready;

    ~State() { FreeParser(); }

    void FreeParser() {
        if (Parser == nullptr) return;
        if (Parser->myDoc != nullptr) xmlFreeDoc(Parser->myDoc);
        Parser->myDoc = nullptr;
        xmlFreeParserCtxt(Parser);
        Parser = nullptr;
    }

    bool SameNamespace(const xmlChar* ns) const {
        if (ns == nullptr) return !RecordHasNamespace;
        // The parser gives one name the same storage, nearly always.
        return RecordHasNamespace && (ns == RecordNamespaceAt || RecordNamespace == reinterpret_cast<const char*>(ns));
    }

    // The next piece of the document; empty at its end.
    std::string_view NextPiece();
    void Start(const xmlChar* name, const xmlChar* ns, const Attributes& attributes);
    void End();
    void Characters(std::string_view text);
    // The element's attribute, written as XmlRecordIn reads it into the text (when
    // wanted), and its value as the lenient reader reads it back from there;
    // false (and the value left as it was) when the element has no such attribute.
    bool TakeAttribute(const Attributes& attributes, const Name& name, std::string& value);
    // The first character of the attribute's value as TakeAttribute reads it;
    // none when the element has no such attribute or its value reads as empty.
    std::optional<char> TakeAttributeFirst(const Attributes& attributes, const Name& name);
    // The element whose text was taken has ended.
    void EndCapture();
};

namespace {

// The reader whose document the parser is reading: set for the length of each
// call into the parser, which calls back only then.
thread_local MarcXmlFileReader::State* tReading = nullptr;

// Takes one of the parser's calls, unless a fault ended the reading; a failure
// inside it (memory run out) cannot pass through the parser and ends the
// reading as a fault.
template <class Step>
void Take(Step step) {
    MarcXmlFileReader::State& s = *tReading;
    if (!s.Error.empty()) return;
    try {
        step(s);
    } catch (const std::exception& e) {
        s.Error = std::string("the record could not be read: ") + e.what();
        xmlStopParser(s.Parser);
    }
}

void StartElement(void*, const xmlChar* localName, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes) {
    Take([&](MarcXmlFileReader::State& s) { s.Start(localName, uri, Attributes{attributes, attributeCount}); });
}

void EndElement(void*, const xmlChar*, const xmlChar*, const xmlChar*) {
    Take([](MarcXmlFileReader::State& s) { s.End(); });
}

void Characters(void*, const xmlChar* text, int length) {
    Take([&](MarcXmlFileReader::State& s) {
        s.Characters({reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)});
    });
}

void NoteError(void*, xmlErrorPtr error) {
    MarcXmlFileReader::State* s = tReading;
    if (s == nullptr || error == nullptr || error->level < XML_ERR_ERROR || !s->Error.empty()) return;
    std::string message = error->message != nullptr ? error->message : "the document is not well-formed";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    s->Error = "line " + std::to_string(error->line) + ", column " + std::to_string(error->int2) + ": " + message;
    // Nothing after the first fault is read, whatever kind it is.
    xmlStopParser(s->Parser);
}

// libxml2's own handlers keep the document's DTD and its entities; the
// elements and their text come here, and comments and processing instructions
// are passed over.
xmlSAXHandler MakeHandler() {
    xmlSAXHandler h;
    std::memset(&h, 0, sizeof h);
    xmlSAXVersion(&h, 2);
    h.startElementNs = StartElement;
    h.endElementNs = EndElement;
    h.characters = Characters;
    h.ignorableWhitespace = Characters;
    h.cdataBlock = Characters;
    h.comment = nullptr;
    h.processingInstruction = nullptr;
    h.reference = nullptr;
    h.warning = nullptr;
    h.error = nullptr;
    h.fatalError = nullptr;
    h.serror = NoteError;
    return h;
}

// Sets the reader the parser's calls go to, for the length of a scope.
class Reading {
public:
    explicit Reading(MarcXmlFileReader::State* s) : before_(tReading) { tReading = s; }
    ~Reading() { tReading = before_; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    MarcXmlFileReader::State* before_;
};

}  // namespace

std::string_view MarcXmlFileReader::State::NextPiece() {
    if (InMemory) {
        const std::string_view piece = Memory.substr(MemoryAt, kPiece);
        MemoryAt += piece.size();
        return piece;
    }
    Piece.resize(kPiece);
    File.read(Piece.data(), static_cast<std::streamsize>(Piece.size()));
    return {Piece.data(), static_cast<std::size_t>(File.gcount())};
}

bool MarcXmlFileReader::State::TakeAttribute(const Attributes& attributes, const Name& name, std::string& value) {
    const std::optional<std::string_view> found = attributes.Find(name);
    if (!found) return false;
    // A value with nothing to escape or decode, as nearly all are, is its own text.
    const bool plain = ReadsBackAsItIs(*found);
    std::string escaped;
    if (!plain) AppendEscaped(escaped, *found, true);
    const std::string_view written = plain ? *found : std::string_view(escaped);
    if (WantText) {
        Text += ' ';
        Text += name.Text;
        Text += "=\"";
        Text += written;
        Text += '"';
    }
    // The lenient reader decodes references (and drops line breaks) in the value
    // it reads; a value with none of what that touches reads back as it is.
    if (plain || DecodingLeavesAsItIs(written)) {
        value.assign(written);
    } else {
        value = DecodeCharacterReferences(written, true);
    }
    return true;
}

std::optional<char> MarcXmlFileReader::State::TakeAttributeFirst(const Attributes& attributes, const Name& name) {
    if (!WantText) {
        // A value with nothing to escape or decode, as indicators and codes nearly
        // always are, begins with its first character.
        const std::optional<std::string_view> found = attributes.Find(name);
        if (!found) return std::nullopt;
        if (ReadsBackAsItIs(*found)) {
            if (found->empty()) return std::nullopt;
            return found->front();
        }
    }
    if (!TakeAttribute(attributes, name, Value) || Value.empty()) return std::nullopt;
    return Value.front();
}

void MarcXmlFileReader::State::EndCapture() {
    if (WantText) Text += CaptureEnd;
    // What each element becomes, as the lenient reader reads the element's text;
    // the text itself already stands where it belongs.
    switch (What) {
        case Taking::Leader:
            Record.hasLeader = true;
            if (!DecodingLeavesAsItIs(Record.leader)) Record.leader = DecodeCharacterReferences(Record.leader, true);
            if (Record.leader.size() > 24) Record.leader.resize(24);
            break;
        case Taking::Control:
            Spare(Record.fields[FieldsUsed++].subfields, 0, SpareSubfields);
            break;
        case Taking::Subfield:
            Record.fields[FieldsUsed].subfields[SubfieldsUsed++].plainAscii = CapturedPlain;
            break;
        case Taking::Ignored: break;
    }
    Captured = nullptr;
    CaptureDepth = -1;
    What = Taking::Ignored;
}

void MarcXmlFileReader::State::Start(const xmlChar* name, const xmlChar* ns, const Attributes& attributes) {
    const int depth = Depth++;
    if (!InRecord) {
        if (!RecordName.Of(name) || !(ns == nullptr || Is(ns, kSlim.data()))) return;
        Text.clear();
        if (WantText) Text = "<record>";
        // The record's storage is the one a record handed on before left, reused.
        Record.hasLeader = false;
        Record.leader.clear();
        FieldsUsed = 0;
        InRecord = true;
        RecordHasNamespace = ns != nullptr;
        RecordNamespace = ns != nullptr ? reinterpret_cast<const char*>(ns) : "";
        RecordNamespaceAt = ns;
        RecordDepth = depth;
        CaptureDepth = DataFieldDepth = -1;
        return;
    }
    if (!SameNamespace(ns) || CaptureDepth >= 0) return;
    const char* end = nullptr;
    if (depth == RecordDepth + 1 && LeaderName.Of(name)) {
        if (WantText) Text += "<leader>";
        end = "</leader>";
        // A second leader is passed over.
        What = Record.hasLeader ? Taking::Ignored : Taking::Leader;
        Captured = What == Taking::Leader ? &Record.leader : &PassedOver;
    } else if (depth == RecordDepth + 1 && ControlFieldName.Of(name)) {
        if (WantText) Text += "<controlfield";
        MarcXmlField& f = NextField(true);
        const bool valid = TakeAttribute(attributes, TagName, f.tag) && f.tag.size() == 3;
        if (WantText) Text += '>';
        end = "</controlfield>";
        What = valid ? Taking::Control : Taking::Ignored;
        Captured = valid ? &f.data : &PassedOver;
    } else if (depth == RecordDepth + 1 && DataFieldName.Of(name)) {
        if (WantText) Text += "<datafield";
        MarcXmlField& f = NextField(false);
        DataFieldValid = TakeAttribute(attributes, TagName, f.tag) && f.tag.size() == 3;
        if (const std::optional<char> c = TakeAttributeFirst(attributes, Ind1Name)) f.ind1 = *c;
        if (const std::optional<char> c = TakeAttributeFirst(attributes, Ind2Name)) f.ind2 = *c;
        if (WantText) Text += '>';
        DataFieldDepth = depth;
        return;
    } else if (DataFieldDepth >= 0 && depth == DataFieldDepth + 1 && SubfieldName.Of(name)) {
        if (WantText) Text += "<subfield";
        const std::optional<char> code = TakeAttributeFirst(attributes, CodeName);
        const bool valid = code && DataFieldValid;
        if (WantText) Text += '>';
        end = "</subfield>";
        What = valid ? Taking::Subfield : Taking::Ignored;
        Captured = &PassedOver;
        if (valid) {
            std::vector<MarcXmlSubfield>& subfields = Record.fields[FieldsUsed].subfields;
            if (SubfieldsUsed == subfields.size()) TakeSpare(subfields, SpareSubfields);
            MarcXmlSubfield& sf = subfields[SubfieldsUsed];
            sf.code = *code;
            Captured = &sf.text;
        }
    } else {
        return;
    }
    CaptureEnd = end;
    Captured->clear();
    CapturedPlain = true;
    CaptureDepth = depth;
}

void MarcXmlFileReader::State::Characters(std::string_view text) {
    if (!InRecord || CaptureDepth < 0 || Depth != CaptureDepth + 1) return;
    // No field of a record holds so much (a record holds at most 99,999
    // octets): a text that long would only fill the memory.
    if (Captured->size() + text.size() > kLongestText) {
        Error = "line " + std::to_string(xmlSAX2GetLineNumber(Parser)) + ", column " +
                std::to_string(xmlSAX2GetColumnNumber(Parser)) + ": an element's text is longer than " +
                std::to_string(kLongestText) + " octets";
        xmlStopParser(Parser);
        return;
    }
    const std::size_t before = Captured->size();
    // Plain text, as nearly all is, is its own escaped form.
    if (PlainText(text)) {
        Captured->append(text);
    } else {
        CapturedPlain = false;
        AppendEscaped(*Captured, text, false);
    }
    if (WantText) Text.append(*Captured, before);
}

void MarcXmlFileReader::State::End() {
    const int depth = --Depth;
    if (!InRecord) return;
    if (depth == CaptureDepth) {
        EndCapture();
    } else if (depth == DataFieldDepth && CaptureDepth < 0) {
        if (WantText) Text += "</datafield>";
        // A data field without subfields is no field.
        if (DataFieldValid && SubfieldsUsed > 0) {
            Spare(Record.fields[FieldsUsed].subfields, SubfieldsUsed, SpareSubfields);
            ++FieldsUsed;
        }
        DataFieldDepth = -1;
    } else if (depth == RecordDepth) {
        InRecord = false;
        std::pair<std::string, MarcXmlRecord>& done = Ready.emplace_back();
        MostWaiting = std::max(MostWaiting, Ready.size());
        if (WantText) {
            done.first = std::move(Text);
            done.first += "</record>";
        }
        Text.clear();
        Spare(Record.fields, FieldsUsed, SpareFields);
        done.second = std::move(Record);
        if (!Spares.empty()) {
            Record = std::move(Spares.back());
            Spares.pop_back();
        }
    }
}

MarcXmlFileReader::MarcXmlFileReader(const std::string& path) : state_(std::make_unique<State>()) {
    state_->Path = path;
}

MarcXmlFileReader::MarcXmlFileReader(std::string_view document, InMemory) : state_(std::make_unique<State>()) {
    state_->Memory = document;
    state_->InMemory = true;
}

MarcXmlFileReader::~MarcXmlFileReader() = default;

bool MarcXmlFileReader::Next(std::string& record) {
    MarcXmlRecord read;
    return Next(read, &record);
}

bool MarcXmlFileReader::Next(MarcXmlRecord& record, std::string* text) {
    State& s = *state_;
    s.WantText = text != nullptr;
    const Reading reading(&s);
    while (s.Ready.empty() && !s.Done) {
        if (s.Parser == nullptr) {
            RefuseExternalEntities();
            if (!s.InMemory) s.File.open(s.Path, std::ios::binary);
            if (!s.InMemory && !s.File.is_open()) {
                s.Done = true;
                fault_ = "the document cannot be read";
                return false;
            }
            // The parser sees the first octets alone, to tell the document's encoding.
            std::string_view first = s.NextPiece();
            static xmlSAXHandler handler = MakeHandler();
            const std::size_t head = std::min<std::size_t>(first.size(), 4);
            s.Parser = xmlCreatePushParserCtxt(&handler, nullptr, first.data(), static_cast<int>(head),
                                               s.InMemory ? nullptr : s.Path.c_str());
            if (s.Parser == nullptr) {
                s.Done = true;
                fault_ = "the document cannot be read";
                return false;
            }
            xmlCtxtUseOptions(s.Parser, kParseOptions);
            for (Name* n : {&s.RecordName, &s.LeaderName, &s.ControlFieldName, &s.DataFieldName, &s.SubfieldName,
                            &s.TagName, &s.Ind1Name, &s.Ind2Name, &s.CodeName})
                n->Interned = xmlDictLookup(s.Parser->dict, reinterpret_cast<const xmlChar*>(n->Text), -1);
            first.remove_prefix(head);
            if (!first.empty()) xmlParseChunk(s.Parser, first.data(), static_cast<int>(first.size()), 0);
        } else {
            const std::string_view piece = s.NextPiece();
            xmlParseChunk(s.Parser, piece.data(), static_cast<int>(piece.size()), piece.empty() ? 1 : 0);
            if (piece.empty()) s.Done = true;
        }
        // A fault that ends the document's well-formedness ends the reading; the
        // records completed before it are handed on.
        if (!s.Error.empty() || s.Parser->disableSAX != 0) {
            s.Done = true;
            if (s.InRecord) cut_ = s.Text;
        }
        if (s.Done) {
            fault_ = s.Error;
            s.FreeParser();
        }
    }
    if (s.Ready.empty()) return false;
    if (text != nullptr) *text = std::move(s.Ready.front().first);
    // The caller's record before is kept, for the storage of a record to come: as
    // many as a piece of the document completed at most, so that the records of
    // the next piece take storage already made, and never more than a few dozen.
    std::swap(record, s.Ready.front().second);
    if (s.Spares.size() < std::min(s.MostWaiting, kMostSpares)) s.Spares.push_back(std::move(s.Ready.front().second));
    s.Ready.pop_front();
    return true;
}

}  // namespace quillmark::xml
