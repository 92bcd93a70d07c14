// The record's MARCXML input and its decoding of character references.
#include <cstdint>
#include <cstring>

#include "chars/OctetWords.h"
#include "marc/FieldText.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/EntityDecoding.h"
#include "marc/xml/MarcXmlReader.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"

namespace quillmark {

std::string Utf8MarcRecordClass::XmlUnconditionText(const std::string& sText,
                                                     bool bTranslateUnknownAmpsersandNotations) {
    if (CharacterSetOut() != "U") return sText;
    return xml::DecodeCharacterReferences(sText, bTranslateUnknownAmpsersandNotations);
}

void Utf8MarcRecordClass::XmlRecordIn(const std::string& vNewValue) {
    const std::vector<xml::MarcXmlRecord> records =
        vNewValue.empty() ? std::vector<xml::MarcXmlRecord>{} : xml::ReadMarcXml(vNewValue);
    // One record: the first of the text (a second one is never merged into it).
    XmlRecordIn(records.empty() ? xml::MarcXmlRecord{} : records.front());
}

void Utf8MarcRecordClass::XmlRecordIn(const xml::MarcXmlRecord& in) {
    MarcRecordIn(std::string());
    if (!in.hasLeader) return;
    std::string leader = in.leader;
    leader.resize(24, ' ');

    // The text is UTF-8: it is read into a UTF-8 record and then translated to the
    // record's own set, never stored raw in a MARC-8 record.
    const std::string set = CharacterSetOut();
    if (set != "U") CharacterSetOut("U");

    // Starting a record completes its group's field order every time; a record read
    // from MARCXML takes the tables a load of the same record from ISO 2709 takes, so
    // they are kept as they stood and prepared below as that load prepares them (a
    // second preparation gave the tables of the "other" formats a catch-all rule
    // that keys a tag outside every range after the data fields).
    const std::shared_ptr<const RecordSettings> settingsBefore = settings_;
    // The new record's own 005 and 008 are made only when the text lacks one.
    bool has005 = false, has008 = false;
    for (const xml::MarcXmlField& f : in.fields) {
        has005 = has005 || f.tag == "005";
        has008 = has008 || f.tag == "008";
    }
    if (has005 && has008) {
        StartRecordWithoutFields(leader.substr(6, 1), leader.substr(7, 1));
    } else {
        NewRecord(leader.substr(6, 1), leader.substr(7, 1));
    }
    // The leader is taken as written, as the ISO 2709 load takes it: only what
    // writing works out afresh (the record's length and base address) and the
    // character set the record is read into (leader/09) are not copied.  A leader
    // written shorter than 24 characters keeps the new record's default in the
    // positions it lacks.
    for (std::size_t p = 5; p < in.leader.size() && p < 24; ++p) {
        if (p == 9 || (p >= 12 && p <= 16)) continue;
        ChangeLeaderValue(static_cast<int>(p), in.leader.substr(p, 1));
    }

    // The fields of the text are loaded as the fields of an ISO 2709 record are,
    // one whole field at a time and in the order they come, so that the record
    // read is the record the same fields load to from ISO 2709.  The new record
    // keeps its own 005 and 008 only where the text has none, each put before
    // the first field of a higher tag.
    std::vector<std::pair<std::string, std::string>> defaults;
    for (const char* tag : {"005", "008"}) {
        if ((tag == std::string_view("005") ? has005 : has008) || !FldFindFirst(tag)) continue;
        defaults.emplace_back(tag, FldText());
    }
    fields_.Reset();
    cursor_.FldPointer = kNoIndex;
    cursor_.SfdPointer = kNoIndex;
    if (settings_ != settingsBefore) EditSettings().FieldOrder = settingsBefore->FieldOrder;
    PrepareOrderTables(marcRecordFormat_);

    // A text with nothing the decoding touches (a reference, a line break, a
    // no-break space), as most are, is taken as it is; printable ASCII is left as
    // it is by the decomposition too.
    const auto decodingLeavesAsItIs = [](std::string_view t) {
        for (const char c : {'&', '\r', '\n', '\xC2'}) {
            if (std::memchr(t.data(), c, t.size()) != nullptr) return false;
        }
        return true;
    };
    const auto plainAscii = [](std::string_view t) {
        const char* at = t.data();
        const char* const end = at + t.size();
        for (; end - at >= 8; at += 8) {
            const std::uint64_t w = octets::EightAt(at);
            if (octets::AnyOutside(w, 0x20) || octets::AnyEqual(w, '&')) return false;
        }
        for (; at != end; ++at) {
            const auto c = static_cast<unsigned char>(*at);
            if (c < 0x20 || c > 0x7E || c == '&') return false;
        }
        return true;
    };
    auto appendSubfieldText = [&](std::string& out, const std::string& raw, bool knownPlain) {
        if (knownPlain || plainAscii(raw)) {
            out += raw;
            return;
        }
        bool changed = false;
        std::string text = DecomposeUnicodeCharactersInString(raw, changed);
        if (decodingLeavesAsItIs(text)) {
            out += text;
            return;
        }
        text = vb::Replace(vb::Replace(text, "\n", ""), "\r", "");
        out += XmlUnconditionText(text, true);
    };
    // An element is read as the field its tag makes, so that the record reads back
    // the same after it is written out: a data-field element under a control tag
    // ("00x") as that control field, its data the texts of its subfields; a
    // control-field element under any other tag as that data field, its data the
    // text of a subfield $a.
    std::string remembered001;
    int highestKeyField = kNoIndex;
    std::string text;
    const LoadScope load(*this);
    for (std::size_t n = 0; n < in.fields.size(); ++n) {
        const xml::MarcXmlField& f = in.fields[n];
        DoEvents();
        text.clear();
        if (IsControlTag(f.tag)) {
            // Control-field data is decoded like subfield text, so that what the
            // MARCXML output escaped ("R&amp;D") reads back as it was.
            if (f.control) {
                text = decodingLeavesAsItIs(f.data) ? f.data : XmlUnconditionText(f.data, true);
            } else {
                for (const xml::MarcXmlSubfield& sf : f.subfields) appendSubfieldText(text, sf.text, sf.plainAscii);
            }
            // An empty control field held nothing: left out, as the ISO 2709 load
            // leaves out an entry of the terminator alone.
            if (text.empty()) {
                loadWarnings_.push_back({LoadWarningKind::FieldEmpty, "field " + f.tag + " (MARCXML field " +
                                                                          std::to_string(n + 1) +
                                                                          "): the field is empty; it is left out",
                                         f.tag});
                continue;
            }
        } else {
            text += f.ind1;
            text += f.ind2;
            if (f.control) {
                text += kSubfieldDelimiter;
                text += 'a';
                appendSubfieldText(text, f.data, false);
            } else {
                for (const xml::MarcXmlSubfield& sf : f.subfields) {
                    text += kSubfieldDelimiter;
                    text += sf.code;
                    appendSubfieldText(text, sf.text, sf.plainAscii);
                }
            }
        }
        LoadField(f.tag, text, "MARCXML field", n + 1, {}, remembered001, highestKeyField);
    }
    for (const auto& [tag, data] : defaults) {
        bool higher = false;
        for (FldMoveTop(); !higher && FldMoveNext(true);) higher = FldTag() > tag;
        if (higher) {
            FldInsertBefore(tag, {}, data);
        } else {
            FldAdd(tag, {}, data, false);
        }
    }
    if (set != "U") CharacterSetOut(set);
}

void Utf8MarcRecordClass::XmlRecordInWithScrewyDiacritics(std::string sText, long lScrewyStyle) {
    if (lScrewyStyle == 1) {
        for (std::size_t i = sText.size(); i-- > 0;) {
            switch (static_cast<unsigned char>(sText[i])) {
                case 0x98: sText.replace(i, 1, "\xCC\x83"); break;
                case 0xA8: sText.replace(i, 1, "\xCC\x88"); break;
                case 0xB4: sText.replace(i, 1, "\xCC\x81"); break;
                case 0xB8: sText.replace(i, 1, "\xCC\xA7"); break;
                default: break;
            }
        }
    } else if (lScrewyStyle == 2) {
        for (std::size_t i = sText.size(); i-- > 0;) {
            if (static_cast<unsigned char>(sText[i]) < 0x80) continue;
            sText.replace(i, 1, Utf8CharClass::Marc82Utf8(sText.substr(i, 1), "O"));
        }
    }
    XmlRecordIn(sText);
}

}  // namespace quillmark
