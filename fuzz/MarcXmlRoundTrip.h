// The MARCXML checks shared by the fuzz target and the MARCXML tests: a record
// loaded from ISO 2709 is the record read from the MARCXML written of it (ours,
// or another tool's), and its other XML documents hold no control character XML
// cannot take.
#pragma once

#include <cstddef>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"

namespace quillmark::xml_round_trip {

// The live fields in list order: tag, indicators and text (delimiters as "$").
inline std::vector<std::string> Fields(Utf8MarcRecordClass& r) {
    std::vector<std::string> out;
    for (r.FldMoveTop(); r.FldMoveNext(true);) {
        std::string text = r.FldText();
        for (char& c : text)
            if (c == '\x1F') c = '$';
        out.push_back(r.FldTag() + " " + r.FldInd() + " " + text);
    }
    return out;
}

inline std::string Listed(const std::vector<std::string>& fields) {
    std::string out;
    for (const std::string& f : fields) out += f + "\n";
    return out;
}

// A subfield code the MARCXML schema takes: a letter, a digit or an ASCII mark.
inline bool SlimCode(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::string_view("!\"#$%&'()*+,-./:;<=>?{}_^`~[]\\").find(c) != std::string_view::npos;
}

struct IsoField {
    std::string tag;
    std::string text;  // without its terminator
};

// The fields of an ISO 2709 record in directory order (a record our writer
// wrote: lengths and starts true).
inline std::vector<IsoField> IsoFields(const std::string& iso) {
    std::vector<IsoField> out;
    try {
        const std::size_t base = static_cast<std::size_t>(std::stoul(iso.substr(12, 5)));
        for (std::size_t at = 24; at + 12 <= base && iso[at] != '\x1E'; at += 12) {
            const std::size_t length = static_cast<std::size_t>(std::stoul(iso.substr(at + 3, 4)));
            const std::size_t start = static_cast<std::size_t>(std::stoul(iso.substr(at + 7, 5)));
            out.push_back({iso.substr(at, 3), iso.substr(base + start, length > 0 ? length - 1 : 0)});
        }
    } catch (const std::exception&) {
        // Not a record of true lengths: what was read so far.
    }
    return out;
}

inline std::string IsoRecord(std::string leader, const std::vector<IsoField>& fields) {
    std::string directory, data;
    for (const IsoField& f : fields) {
        char entry[13];
        std::snprintf(entry, sizeof entry, "%s%04zu%05zu", f.tag.c_str(), f.text.size() + 1, data.size());
        directory += entry;
        data += f.text + '\x1E';
    }
    const std::size_t base = 24 + directory.size() + 1;
    char number[6];
    std::snprintf(number, sizeof number, "%05zu", base + data.size() + 1);
    leader.replace(0, 5, number);
    std::snprintf(number, sizeof number, "%05zu", base);
    leader.replace(12, 5, number);
    return leader + directory + '\x1E' + data + '\x1D';
}

// The record written as ISO 2709 as our MARCXML holds it: the leader's coded
// positions as the schema takes them (a record type it refuses as "a", another
// refused character as a blank), control fields first and each subfield code
// the schema refuses made "9".
inline std::string AsOurMarcXmlHoldsIt(const std::string& iso) {
    std::string leader = iso.substr(0, 24);
    auto alnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    for (const std::size_t at : {5u, 6u, 7u, 8u, 9u, 17u, 18u, 19u}) {
        if (!alnum(leader[at]) && (at == 6 || leader[at] != ' ')) leader[at] = at == 6 ? 'a' : ' ';
    }
    std::vector<IsoField> control, data;
    for (IsoField& f : IsoFields(iso)) {
        for (std::size_t at = f.text.find('\x1F'); at != std::string::npos && at + 1 < f.text.size();
             at = f.text.find('\x1F', at + 1)) {
            if (!SlimCode(f.text[at + 1])) f.text[at + 1] = '9';
        }
        (f.tag.starts_with("00") ? control : data).push_back(std::move(f));
    }
    control.insert(control.end(), data.begin(), data.end());
    return IsoRecord(leader, control);
}

// Whether every text of the record can stand in MARCXML as it is: no line
// break (the reader removes them), no other control character, and no data
// field with text before its first subfield.
inline bool MarcXmlCarries(const std::string& iso) {
    for (const IsoField& f : IsoFields(iso)) {
        for (const char c : f.text)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\x1F') return false;
        if (!f.tag.starts_with("00") && f.text.size() > 2 && f.text[2] != '\x1F') return false;
    }
    return true;
}

// Empty when a record written as ISO 2709 (`iso`) and as MARCXML (`document`)
// reads back as the same record either way: the same fields, indicators and
// subfields in the same order.  Apart on purpose: the leader (a record read
// from MARCXML takes the default leader but for its encoding levels), the 005
// and 008 a record read from MARCXML is given when the text has none, and, in
// our MARCXML (`ours`), control fields first, refused subfield codes as "9" and
// U+2070 as the degree sign.  A record with text MARCXML cannot carry as it is
// (see MarcXmlCarries, and U+FFFD in the document) is not compared.
inline std::string SameAsLoaded(const std::string& iso, const std::string& document, bool ours) {
    if (iso.size() < 24 || !MarcXmlCarries(iso)) return {};
    if (document.find("\xEF\xBF\xBD") != std::string::npos) return {};
    Utf8MarcRecordClass loaded;
    loaded.MarcRecordIn(ours ? AsOurMarcXmlHoldsIt(iso) : iso);
    if (loaded.MarcRecordIn().empty()) return {};
    Utf8MarcRecordClass read;
    read.XmlRecordIn(document);
    std::vector<std::string> expected = Fields(loaded);
    if (ours) {
        for (std::string& f : expected) {
            for (std::size_t at; (at = f.find("\xE2\x81\xB0")) != std::string::npos;) f.replace(at, 3, "\xC2\xB0");
        }
    }
    std::vector<std::string> actual;
    for (const std::string& f : Fields(read)) {
        const std::string tag = f.substr(0, 3);
        if (tag == "005" || tag == "008") {
            bool there = false;
            for (const std::string& e : expected) there = there || e.starts_with(tag);
            if (!there) continue;
        }
        actual.push_back(f);
    }
    if (actual == expected) return {};
    return "loaded from ISO 2709:\n" + Listed(expected) + "read from MARCXML:\n" + Listed(actual);
}

// The record as ISO 2709, or empty when it cannot be written so.
inline std::string Iso2709Of(Utf8MarcRecordClass& r) {
    try {
        return r.MarcRecordOut();
    } catch (const Error&) {
        return {};
    }
}

// The checks on one record: written as ISO 2709 and as MARCXML, it reads back
// as the same record either way; its documents hold no control character XML
// cannot take.
inline std::string CheckRecord(Utf8MarcRecordClass& r) {
    const std::string iso = Iso2709Of(r);
    if (!iso.empty()) {
        const std::string fault = SameAsLoaded(iso, r.XMLRecordOut(0), true);
        if (!fault.empty()) return fault;
    }
    for (long form : {0L, 1L, 2L, 4L, 5L}) {
        for (const char c : r.XMLRecordOut(form)) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return "document " + std::to_string(form) + " holds control character " +
                       std::to_string(static_cast<int>(c));
        }
    }
    return {};
}

// Empty when the record read from MARCXML (`text`), once taken as loaded from
// its ISO 2709 writing, is what a load of that writing gives: the same text
// read and written, the same fields, no load warning.  A record the step leaves
// to the load is not compared.
inline std::string TakenAsLoadedLikeALoad(const std::string& text) {
    Utf8MarcRecordClass taken;
    taken.XmlRecordIn(text);
    if (taken.Leader().empty()) return {};
    const std::string iso = Iso2709Of(taken);
    if (iso.empty() || !taken.TakeWrittenAsLoaded(iso)) return {};
    Utf8MarcRecordClass loaded;
    loaded.MarcRecordIn(iso);
    if (loaded.MarcRecordIn() != taken.MarcRecordIn()) return "taken as loaded: not the text a load keeps";
    if (!loaded.LoadWarnings().empty()) return "taken as loaded: the load warns of " + loaded.LoadWarnings()[0].Text;
    const std::vector<std::string> expected = Fields(loaded);
    const std::vector<std::string> actual = Fields(taken);
    if (actual != expected)
        return "taken as loaded:\n" + Listed(actual) + "loaded from its writing:\n" + Listed(expected);
    if (Iso2709Of(taken) != Iso2709Of(loaded)) return "taken as loaded: written otherwise than the load";
    return {};
}

// Empty when `text` passes, read as MARCXML and loaded as ISO 2709 (or when it
// holds no record either way); else what went wrong.
inline std::string Check(const std::string& text) {
    Utf8MarcRecordClass fromXml;
    fromXml.XmlRecordIn(text);
    if (!fromXml.Leader().empty()) {
        std::string fault = CheckRecord(fromXml);
        if (fault.empty()) fault = TakenAsLoadedLikeALoad(text);
        if (!fault.empty()) return "read as MARCXML: " + fault;
    }
    Utf8MarcRecordClass fromIso;
    fromIso.MarcRecordIn(text);
    if (!fromIso.MarcRecordIn().empty()) {
        const std::string fault = CheckRecord(fromIso);
        if (!fault.empty()) return "loaded as ISO 2709: " + fault;
    }
    return {};
}

}  // namespace quillmark::xml_round_trip
