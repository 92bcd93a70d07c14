// Feeds arbitrary bytes to the MARCXML reader, the ISO 2709 load and the
// character-reference decoding: reading never fails, decoded text never holds NUL
// or a MARC delimiter or terminator that its input did not hold, and every
// record the bytes give, read as MARCXML or loaded as ISO 2709, passes the checks
// of fuzz/MarcXmlRoundTrip.h (whatever of it can be written as ISO 2709 loads
// to the record read from the MARCXML written of it; its MODS, MADS and Dublin
// Core documents are written without fault); the XML parser's reader of record
// elements hands on only whole record elements, each of which the record reads,
// and reads the same records when their texts are not wanted; a subfield it
// says is plain ASCII is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/MarcXmlRoundTrip.h"
#include "marc/xml/EntityDecoding.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/MarcXmlReader.h"

using namespace quillmark;

namespace {

bool Holds(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

// Whether every subfield said to be plain ASCII is printable ASCII without "&".
bool PlainAsSaid(const xml::MarcXmlRecord& r) {
    for (const xml::MarcXmlField& f : r.fields) {
        for (const xml::MarcXmlSubfield& sf : f.subfields) {
            if (!sf.plainAscii) continue;
            for (const char c : sf.text)
                if (c < 0x20 || c > 0x7E || c == '&') return false;
        }
    }
    return true;
}

// The record as written, or why it cannot be.
std::string Written(Utf8MarcRecordClass& record) {
    try {
        return record.MarcRecordOut();
    } catch (const std::exception& e) {
        return std::string("not written: ") + e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    for (bool numeric : {false, true}) {
        const std::string decoded = xml::DecodeCharacterReferences(text, numeric);
        for (char c : {'\0', '\x1D', '\x1E', '\x1F'})
            if (Holds(decoded, c) && !Holds(text, c)) __builtin_trap();
    }
    (void)xml::SplitMarcXmlRecords(text);

    xml::MarcXmlFileReader reader(text, xml::MarcXmlFileReader::InMemory{});
    xml::MarcXmlFileReader alone(text, xml::MarcXmlFileReader::InMemory{});
    xml::MarcXmlRecord read, readAlone;
    std::string element;
    Utf8MarcRecordClass record, fromText;
    while (reader.Next(read, &element)) {
        if (!element.starts_with("<record>") || !element.ends_with("</record>")) __builtin_trap();
        if (!alone.Next(readAlone, nullptr) || readAlone.hasLeader != read.hasLeader ||
            readAlone.leader != read.leader || readAlone.fields != read.fields)
            __builtin_trap();
        if (!PlainAsSaid(read) || !PlainAsSaid(readAlone)) __builtin_trap();
        // The record built from the parser's nodes is the record its text reads to.
        record.XmlRecordIn(read);
        fromText.XmlRecordIn(element);
        if (record.Leader() != fromText.Leader() || record.LoadWarnings().size() != fromText.LoadWarnings().size())
            __builtin_trap();
        for (std::size_t w = 0; w < record.LoadWarnings().size(); ++w)
            if (record.LoadWarnings()[w].Text != fromText.LoadWarnings()[w].Text) __builtin_trap();
        if (!record.Leader().empty() && Written(record) != Written(fromText)) __builtin_trap();
    }
    if (alone.Next(readAlone, nullptr) || alone.Fault() != reader.Fault()) __builtin_trap();

    const std::string fault = xml_round_trip::Check(text);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        __builtin_trap();
    }
    return 0;
}
