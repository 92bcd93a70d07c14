// The record as a MARCXML document (MARC 21 slim): a collection of one record.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlText.h"
#include "platform/AsciiDigit.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

bool IsAlnum(char c) { return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The leader as the slim schema's pattern takes it: positions 20-23 are always
// "4500"; a character the pattern does not allow at its position is written as
// a blank (leader/06, which may not be blank, as "a").
std::string SlimLeader(const std::string& leader) {
    std::string l = vb::Left(leader, 20);
    l.resize(20, ' ');
    for (std::size_t i = 0; i < 20; ++i) {
        char& c = l[i];
        bool ok = false;
        if (i <= 4 || (i >= 12 && i <= 16)) {
            ok = IsAsciiDigit(c) || c == ' ';
        } else if (i == 6) {
            ok = IsAlnum(c);
            if (!ok) {
                c = 'a';
                continue;
            }
        } else if (i == 10 || i == 11) {
            ok = c == '2' || c == ' ';
        } else {
            ok = IsAlnum(c) || c == ' ';
        }
        if (!ok) c = ' ';
    }
    return l + "4500";
}

// An indicator as the schema takes it: a digit, a small letter or a blank; a
// capital is written small, a missing or other indicator as a blank.
std::string SlimIndicator(const std::string& ind, std::size_t i) {
    char c = i < ind.size() ? ind[i] : ' ';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!(IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || c == ' ')) c = ' ';
    return std::string(1, c);
}

// A subfield code as the schema takes it: a letter, a digit or an ASCII mark;
// any other code (a blank, "|", "@", DEL, a control or a non-ASCII octet) is
// written as "9", the code a load gives a code it cannot use.
std::string SlimSubfieldCode(const std::string& code) {
    static constexpr std::string_view kMarks = "!\"#$%&'()*+,-./:;<=>?{}_^`~[]\\";
    if (code.size() == 1 && (IsAlnum(code[0]) || kMarks.find(code[0]) != std::string_view::npos)) return code;
    return "9";
}

}  // namespace

void Utf8MarcRecordClass::AppendMarcXmlBody(std::string& doc) {
    using namespace xml;
    doc += kNewLine;
    doc += "<marc:collection xmlns:marc=" + xml::AddQuotes(kMarcSlimNamespace);
    doc += kNewLine;
    doc += "     xmlns:xsi=" + xml::AddQuotes(kXsiNamespace);
    doc += kNewLine;
    doc += "     xsi:schemaLocation=" + xml::AddQuotes(std::string(kMarcSlimNamespace) + " " + std::string(kMarcSlimSchema)) +
           ">";
    doc += kNewLine;
    doc += "\t<marc:record>";
    doc += kLine2;
    doc += XmlTags("marc:leader", SlimLeader(Leader()));

    // Control fields before data fields, as the schema wants them, whatever the
    // order of the field list.
    for (const bool control : {true, false}) {
        if (!FldMoveTop()) break;
        while (FldMoveNext(true)) {
            if (FldDeleted()) continue;
            const std::string tag = FldTag();
            if ((vb::Left(tag, 2) == "00") != control) continue;
            if (control) {
                // An empty control field is left out, as the ISO 2709 writer leaves it out.
                const std::string text = FldText();
                if (text.empty()) continue;
                doc += kLine2;
                doc += XmlTags("marc:controlfield tag=" + AddQuotes(XmlConditionText(tag)), XmlConditionText(text));
                continue;
            }
            std::string content;
            SfdMoveTop();
            while (SfdMoveNext(true)) {
                if (SfdDeleted()) continue;
                content += kLine3;
                content += XmlTags("marc:subfield code=" + AddQuotes(XmlConditionText(SlimSubfieldCode(SfdCode()))),
                                   XmlConditionText(SfdText()));
            }
            if (content.empty()) continue;
            const std::string ind = FldInd();
            doc += kLine2;
            doc += XmlTags("marc:datafield tag=" + AddQuotes(XmlConditionText(tag)) + " ind1=" +
                               AddQuotes(SlimIndicator(ind, 0)) + " ind2=" + AddQuotes(SlimIndicator(ind, 1)),
                           content);
        }
    }
    doc += kNewLine;
    doc += "\t</marc:record>";
    doc += kNewLine;
    doc += "</marc:collection>";
}

}  // namespace quillmark
