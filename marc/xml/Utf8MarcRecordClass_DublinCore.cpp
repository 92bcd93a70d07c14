// The record as Dublin Core: an OAI-PMH oai_dc record, or RDF/XML with the DCMES
// elements and qualified subjects.
#include <functional>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlText.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// Used as the list of wanted codes, so numbered subfields such as $2, $6 or $8 stay out of the
// elements built with it.
constexpr const char* kLetters = "abcdefghijklmnopqrstuvwxyz";

// A hit counts only as a whole word between blanks or the ends of the list. In "130 210" the tag
// "30" is found at position 1, but the "1" before it rejects the hit and the search goes on one
// character further.
bool InList(std::string_view list, const std::string& tag) {
    for (std::size_t at = list.find(tag); at != std::string_view::npos; at = list.find(tag, at + 1))
        if ((at == 0 || list[at - 1] == ' ') && (at + tag.size() == list.size() || list[at + tag.size()] == ' '))
            return true;
    return false;
}

// Escapes the text but takes the name as it is, so names must be well-formed already.
std::string Element(const std::string& name, const std::string& text) {
    return xml::XmlTags(name, xml::XmlConditionText(text));
}

// The ISBN of a 020 $a: its digits and check character (hyphens and blanks
// left out), when there are ten or thirteen of them at its start.
std::string IsbnOf(const std::string& text) {
    // "0-306-40615-2 (pbk.)" gives "0306406152": hyphens and the blank are skipped, and "(" ends
    // the scan with ten characters collected.
    std::string isbn;
    for (char c : text) {
        if (c == '-' || c == ' ') continue;
        if ((c >= '0' && c <= '9') || c == 'X' || c == 'x') {
            isbn += c == 'x' ? 'X' : c;
        } else {
            break;
        }
    }
    // Only the count is tested. Any other length gives an empty string, which the caller takes as
    // no identifier.
    return isbn.size() == 10 || isbn.size() == 13 ? isbn : std::string();
}

// The last return serves the classification fields 050, 080 and 082, which reach here through the
// same subject lambda as the 6XX headings.
const char* SubjectQualifier(const std::string& tag) {
    if (tag == "600") return "namePersonal";
    if (tag == "610") return "nameCorporate";
    if (tag == "611") return "nameConference";
    if (tag == "630") return "titleUniform";
    if (tag == "650") return "topical";
    if (tag == "651") return "geographic";
    return "class";
}

}  // namespace

// Appends to doc without clearing it. The record's own field and subfield cursors drive every
// step: a search places them and the lambdas then read the current field, so a search added
// between the two changes what is written. The cursors are not put back at the end.
void Utf8MarcRecordClass::AppendDublinCoreBody(std::string& doc, bool rdf) {
    using xml::kNewLine;
    // The break goes before the element, so the body ends without one. An empty element still adds
    // its line break.
    auto line = [&](const std::string& element) {
        doc += kNewLine;
        doc += element;
    };
    // Reads the current field, so the field cursor must be placed before the call.
    auto fromSubfields = [&](const std::string& name, const std::string& codes, const std::string& sep = " ") {
        return XmlElementFromSubfields(name, 0, codes, "", sep, false, false);
    };
    // templ takes the place of the plain separator. The RDF form nests a qualifier and an
    // rdf:value in an rdf:Description, while the OAI form is a flat dc:subject.
    auto subject = [&](const std::string& tag, const std::string& templ) {
        if (!rdf) return fromSubfields("dc:subject", kLetters, templ);
        return xml::XmlTags("dc:subject", xml::XmlTags("rdf:Description", xml::XmlTags("dcq:subjectQualifier",
                                                                                     SubjectQualifier(tag)) +
                                                                       fromSubfields("rdf:value", kLetters, templ)));
    };
    // Every field whose tag is in a list, in record order.
    auto eachInList = [&](std::string_view list, const std::function<void()>& f) {
        // The loop goes on from the field cursor, so f may move among subfields but must not move
        // to another field, or fields would be skipped or read again.
        if (!FldMoveTop()) return;
        while (FldMoveNext(true))
            if (InList(list, FldTag())) f();
    };
    // Every field that a tag pattern finds, in record order.
    auto eachFound = [&](const std::string& pattern, const std::function<void()>& f) {
        // A short pattern stands for a group of tags, "0" for the 0XX fields, so callbacks that
        // want single tags test FldTag themselves. The rule about the field cursor holds here too.
        if (!FldMoveTop()) return;
        while (FldFindNext(pattern)) f();
    };

    if (rdf) {
        line("<!DOCTYPE rdf:RDF PUBLIC \"-//DUBLIN CORE//DCMES DTD 2001 11 28//EN\" \"" +
             std::string(xml::kDcmesDtd) + "\">");
        // The dcq and rdf prefixes are declared in this branch alone, because only the RDF form of
        // a subject uses them inside the record.
        line("<rdf:RDF xmlns:rdf=" + xml::AddQuotes(xml::kRdfNamespace));
        line("     xmlns:dc=" + xml::AddQuotes(xml::kDcNamespace));
        line("     xmlns:dcq=" + xml::AddQuotes(xml::kDcqNamespace) + ">");
        // One resource: the record.
        line("<rdf:Description>");
    } else {
        line("<oai_dc:dc xmlns:dc=" + xml::AddQuotes(xml::kDcNamespace));
        line("     xmlns:oai_dc=" + xml::AddQuotes(xml::kOaiDcNamespace));
        line("     xmlns:xsi=" + xml::AddQuotes(xml::kXsiNamespace));
        // xsi:schemaLocation is a pair: the namespace, a blank, then the schema's location.
        line("     xsi:schemaLocation=" +
             xml::AddQuotes(std::string(xml::kOaiDcNamespace) + " " + std::string(xml::kOaiDcSchema)) + ">");
    }

    // Written ahead of the list below so that the title proper comes before the uniform and
    // variant titles, wherever those stand in the record.
    if (FldFindFirst("245")) line(fromSubfields("dc:title", kLetters));
    eachInList("130 210 240 242 246 730 740", [&] { line(fromSubfields("dc:title", kLetters)); });
    eachInList("100 110 111", [&] { line(fromSubfields("dc:creator", kLetters)); });
    eachInList("700 710 711 720", [&] { line(fromSubfields("dc:contributor", kLetters)); });
    if (!rdf && FldFindFirst("001")) line(Element("dc:identifier", FldText()));
    eachFound("0", [&] {
        const std::string tag = FldTag();
        if (tag == "020" && !rdf) {
            // The return leaves only the callback; the walk goes on with the next 0XX field.
            if (!SfdFindFirst("a")) return;
            const std::string isbn = IsbnOf(SfdText());
            if (!isbn.empty()) line(Element("dc:identifier", "URN:ISBN:" + isbn));
        } else if (tag == "050" || tag == "080" || tag == "082") {
            line(subject(tag, " "));
        }
    });
    eachInList("600 610 611 630 650 651", [&] {
        const std::string tag = FldTag();
        line(subject(tag, tag == "630" ? "v -- x -- y -- z-- " : "v -- x -- y -- z -- "));
    });
    if (!rdf) eachFound("540", [&] { line(fromSubfields("dc:rights", kLetters)); });
    eachFound("5", [&] {
        // The language note 546 is left out because it becomes dc:language below. Field 540 is on
        // the RDF list only, so the OAI form gives it as dc:rights and as a description.
        if (InList(rdf ? "506 530 540 546" : "506 530 546", FldTag())) return;
        line(fromSubfields("dc:description", kLetters));
    });

    bool dateFrom260 = false;
    if (FldFindFirst("260")) {
        // Tested for emptiness first, since line would otherwise add a blank line.
        const std::string place = fromSubfields("dc:publisher", "a");
        if (!place.empty()) line(place);
        if (SfdFindFirst("b")) {
            const std::string publisher = fromSubfields("dc:publisher", "b");
            if (!publisher.empty()) line(publisher);
        }
        if (SfdFindFirst("g")) line(fromSubfields("dc:date", "g"));
        if (SfdFindFirst("c")) {
            line(fromSubfields("dc:date", "c"));
            // Set by $c alone; a date of manufacture in $g does not keep the 008 date out.
            dateFrom260 = true;
        }
    }
    // Kept until the formats are written, after the 856 fields. The flag is separate from the text
    // so that an empty $e still takes precedence over the 300.
    std::string reproductionExtent;
    bool haveReproductionExtent = false;
    if (FldFindFirst("533")) {
        if (SfdFindFirst("d")) line(fromSubfields("dc:date", "d"));
        if (SfdFindFirst("e")) {
            reproductionExtent = SfdText();
            haveReproductionExtent = true;
        }
    }
    // 008/07-10 is the first date. The OAI form uses it only when 260 $c gave none; the RDF form
    // writes both.
    if (rdf || !dateFrom260) line(Element("dc:date", Get008Value(7, 4)));

    const std::string type = GetLeaderValue(6, 1);
    if (type == "a" || type == "c" || type == "d" || type == "t") line("<dc:type>Text data</dc:type>");
    if (type == "e" || type == "f" || type == "g" || type == "k") line("<dc:type>image</dc:type>");
    if (type == "i" || type == "j") line("<dc:type>sound</dc:type>");
    // Tested apart from leader/06, so a text serial ("a" then "s") gets two dc:type elements,
    // "Text data" and "collection".
    const std::string level = GetLeaderValue(7, 1);
    if (level == "c" || level == "s" || level == "p") line("<dc:type>collection</dc:type>");

    eachFound("856", [&] {
        if (SfdFindFirst("q")) line(Element("dc:format", SfdText()));
        if (SfdFindFirst("u")) line(Element("dc:identifier", SfdText()));
    });
    if (haveReproductionExtent) {
        // The extent of a reproduction replaces that of the original in 300 $a.
        line(Element("dc:format", reproductionExtent));
    } else if (FldFindFirst("300") && SfdFindFirst("a")) {
        line(Element("dc:format", SfdText()));
    }
    eachFound("340", [&] {
        if (SfdFindFirst("a")) line(Element("dc:format", SfdText()));
    });
    eachFound("786", [&] { line(fromSubfields("dc:source", "ot")); });
    eachFound("546", [&] {
        // The test keeps out a 546 with neither subfield; the element is then built from the whole
        // field, not from the subfield found.
        if (SfdFindFirst("a") || SfdFindFirst("b")) line(fromSubfields("dc:language", "ab"));
    });
    if (FldFindFirst("041")) {
        // Languages come from the language-code subfields alone (not $2, $3,
        // $6 or $8); each is cut into codes of three before it is escaped.
        SfdMoveTop();
        while (SfdMoveNext(true)) {
            const std::string code = SfdCode();
            if (code.size() != 1 || code[0] < 'a' || code[0] > 'z') continue;
            const std::string text = SfdText();
            // The first code is written outside the loop, so a text shorter than three characters
            // still comes out whole. "engfre" gives "eng" and "fre"; in "engfr" the loop finds no
            // full three at position 3 and drops "fr".
            line(Element("dc:language", text.substr(0, 3)));
            for (std::size_t at = 3; at + 3 <= text.size(); at += 3) line(Element("dc:language", text.substr(at, 3)));
        }
    }
    // 008/35-37 is written whether or not an 041 has already given the same language.
    line(Element("dc:language", Get008Value(35, 3)));

    if (rdf) {
        line("</rdf:Description>");
        line("</rdf:RDF>");
    } else {
        line("</oai_dc:dc>");
    }
}

}  // namespace quillmark
