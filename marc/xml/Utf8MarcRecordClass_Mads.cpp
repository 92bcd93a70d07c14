// The authority record as a MADS document: the heading, its see-also and see
// references, linking entries, identifiers and record information.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlText.h"
#include "marc/xml/XmlVocabularies.h"

namespace quillmark {
namespace {

// The thesaurus of a subject heading by 008/11.
std::string SubjectSystem(const std::string& code) {
    // A code without a thesaurus here gives an empty string, which tells the caller to try 040 $f.
    if (code == "a") return "lcsh";
    if (code == "b") return "lcshac";
    if (code == "c") return "mesh";
    if (code == "d") return "nal";
    if (code == "k") return "csh";
    if (code == "s") return "sears";
    if (code == "v") return "rvm";
    return {};
}

// The first character of the first $w as a relation ("nnnn" stands in for
// missing positions).
char RelationCode(Utf8MarcRecordClass& r) { return r.SfdFindFirst("w") ? (r.SfdText() + "nnnn")[0] : '\0'; }

// The leading blank lets the result be joined straight to an element name, and an empty source
// adds no attribute at all. The value goes in as given, so callers escape text from the record
// ($f, $2) first.
std::string Authority(const std::string& a) { return a.empty() ? "" : " authority=" + xml::AddQuotes(a); }

}  // namespace

// Appends one madsCollection with one mads element: the authority, then related, variant,
// identifier and recordInfo elements. Each section places the field cursor itself, and
// XmlMadsAssembleHeading then turns the current field into elements.
void Utf8MarcRecordClass::AppendMadsBody(std::string& doc) {
    using namespace xml;
    doc += kNewLine;
    doc += "<madsCollection xmlns:xlink=" + xml::AddQuotes(kXlinkNamespace);
    doc += kNewLine;
    // The MADS namespace, with the namespace and schema pair that names it.
    doc += "     xmlns=" + xml::AddQuotes(kMadsNamespace);
    doc += kNewLine;
    doc += "     xmlns:xsi=" + xml::AddQuotes(kXsiNamespace);
    doc += kNewLine;
    doc += "     xsi:schemaLocation=" + xml::AddQuotes(std::string(kMadsNamespace) + " " + std::string(kMadsSchema));
    doc += ">";
    doc += kNewLine;
    doc += "\t<mads>";
    // The heading is inserted as it stands, so it must already be finished, escaped markup.
    auto block = [&](const std::string& start, const std::string& end, const std::string& heading) {
        doc += kLine2;
        doc += start;
        doc += kNewLine;
        doc += heading;
        doc += kLine2;
        doc += end;
    };

    // 2. A subject heading takes its thesaurus from 008/11 (else the 040 $f);
    // a name heading is from the name authority file. The test looks at the
    // heading itself, so the document does not depend on where the cursor was.
    bool subject = FldTestFirst("150") || FldTestFirst("155") || FldTestFirst("550");
    // A name or title heading with a form, topical, period or place subdivision also counts as a
    // subject heading, such as a 100 with $x.
    if (!subject && FldFindFirst("1")) subject = SfdTestFirst("vxyz");
    std::string mainSource = "naf";
    if (subject) {
        mainSource = SubjectSystem(Get008Value(11, 1));
        // With neither a known 008/11 nor a $f, the source stays empty and the heading is written
        // without an authority attribute.
        if (mainSource.empty() && FldFindFirst("040") && SfdFindFirst("f")) mainSource = XmlConditionText(SfdText());
    }

    // 3. The heading. The schema wants one: a heading that gives no elements
    // (a subdivision record, 18X) is written with its subdivisions, and a record
    // without any with one empty topic.
    std::string heading;
    if (FldFindFirst("1")) {
        heading = XmlMadsAssembleHeading(mainSource);
        if (heading.empty()) {
            // Assembling may have moved the subfield cursor, so the walk starts again from the
            // top. Here the subdivisions come out in record order, unlike those of an assembled
            // heading.
            SfdMoveTop();
            while (SfdMoveNext(true)) {
                const std::string code = SfdCode();
                const char* element = code == "v" ? "genre" : code == "x" ? "topic" : code == "y" ? "temporal"
                                                         : code == "z" ? "geographic" : nullptr;
                if (element != nullptr) heading += XmlTags(element, XmlConditionText(SfdText()));
            }
        }
    }
    block("<authority>", "</authority>", heading.empty() ? "<topic></topic>" : heading);

    // 4. See-also references.
    if (FldMoveTop()) {
        while (FldFindNext("5")) {
            std::string type = "other";
            // Only the first position of $w counts: "gnnn" gives "broader". A field without $w
            // yields '\0' and stays "other".
            switch (RelationCode(*this)) {
                case 'a': type = "earlier"; break;
                case 'b': type = "later"; break;
                case 'g': type = "broader"; break;
                case 'h': type = "narrower"; break;
                case 'n': type = "equivalent"; break;
                default: break;
            }
            // Reading the relation left the subfield cursor at $w, so it goes back to the top
            // before the heading is assembled.
            SfdMoveTop();
            // References carry no authority attribute, hence the empty source. A tag the assembler
            // does not know, such as 580, gives an empty heading and is left out.
            const std::string h = XmlMadsAssembleHeading("");
            if (!h.empty()) block("<related type=" + xml::AddQuotes(type) + ">", "</related>", h);
        }
    }
    // 5. Linking entries of other thesauri.
    if (FldMoveTop()) {
        while (FldFindNext("7")) {
            const std::string tag = FldTag();
            // The pattern "7" finds other 7XX fields as well; only those that link a heading are
            // kept.
            if (tag != "700" && tag != "710" && tag != "711" && tag != "730" && tag != "750" && tag != "751" &&
                tag != "755")
                continue;
            const std::string ind2 = FldInd2();
            std::string subfield2;
            // $2 names the source only when the second indicator is 7.
            if (ind2 == "7" && SfdFindFirst("2")) subfield2 = XmlConditionText(SfdText());
            const std::string source = SourceOfSecondIndicator(ind2.empty() ? ' ' : ind2[0], subfield2);
            // A linking entry is of use only with its thesaurus named, so one without a source is
            // dropped.
            if (source.empty()) continue;
            SfdMoveTop();
            const std::string h = XmlMadsAssembleHeading(source);
            if (!h.empty()) block("<related >", "</related>", h);
        }
    }
    // 6. See references.
    if (FldMoveTop()) {
        while (FldFindNext("4")) {
            // As with the see-also references, only $w/0 is read; here "d" alone has a type of its
            // own.
            const std::string type = RelationCode(*this) == 'd' ? "acronym" : "other";
            SfdMoveTop();
            const std::string h = XmlMadsAssembleHeading("");
            if (!h.empty()) block("<variant type=" + xml::AddQuotes(type) + ">", "</variant>", h);
        }
    }

    // 7. Identifiers.
    auto identifier = [&](const std::string& type, const std::string& text) {
        doc += kLine3;
        doc += "<identifier type=" + xml::AddQuotes(type) + ">" + XmlConditionText(text) + "</identifier>";
    };
    // The 035 fields are looked at only when the record has no 010 at all; an 010 without $a gives
    // no identifier and no fallback.
    if (FldFindFirst("010")) {
        if (SfdFindFirst("a")) identifier("lccn", SfdText());
    } else if (FldMoveTop()) {
        while (FldFindNext("035")) {
            // Takes the first subfield whatever its code. The number is written with its "(DNLM)"
            // prefix, and the first match ends the search.
            SfdMoveFirst(true);
            const std::string text = SfdText();
            if (text.find("(DNLM)") != std::string::npos) {
                identifier("dnlm", text);
                break;
            }
        }
    }
    if (FldMoveTop()) {
        while (FldFindNext("02")) {
            const std::string tag = FldTag();
            // The pattern "02" also finds tags such as 024, so the tag is tested before $a is
            // used.
            if ((tag == "020" || tag == "022") && SfdFindFirst("a")) identifier(tag == "020" ? "isbn" : "issn", SfdText());
        }
    }

    // 8. Record information.
    std::string children;
    const bool haveSource = FldFindFirst("040") && SfdFindFirst("a");
    if (haveSource) {
        // The children are appended right after a line break, so the first one needs only its
        // tabs. The kLine3 at the end of this branch starts the line of the creation date.
        children += kTab3;
        children += XmlTags("recordContentSource authority=" + xml::AddQuotes("marcorg"), XmlConditionText(SfdText()));
        children += kLine3;
    }
    // 008/00-05 is the date entered on file, six digits as yymmdd, which the "marc" encoding
    // stands for.
    children += XmlTags("recordCreationDate encoding=" + xml::AddQuotes("marc"), XmlConditionText(Get008Value(0, 6)));
    if (FldFindFirst("005")) {
        children += kLine3;
        children += XmlTags("recordChangeDate encoding=" + xml::AddQuotes("iso8601"), XmlConditionText(FldText()));
    }
    if (FldFindFirst("001")) {
        // Read before the search for 003, which moves the field cursor away from the 001.
        const std::string id = XmlConditionText(FldText());
        const std::string source = FldFindFirst("003") ? " source=" + xml::AddQuotes(XmlConditionText(FldText())) : "";
        children += kLine3;
        children += XmlTags("recordIdentifier" + source, id);
    }
    if (FldFindFirst("040") && SfdFindFirst("b")) {
        children += kLine3;
        children += "<languageOfCataloging><languageTerm authority=" + xml::AddQuotes("iso639-2b") + ">" +
                    XmlConditionText(SfdText()) + "</languageTerm></languageOfCataloging>";
    }
    doc += kLine2;
    doc += "<recordInfo>";
    doc += kNewLine;
    doc += children;
    doc += kLine2;
    doc += "</recordInfo>";

    doc += kNewLine;
    doc += "\t</mads>";
    doc += kNewLine;
    doc += "</madsCollection>";
}

// Works on the current field and gives one element for each $n and $p, in record order. The stop
// codes "np" end a part where the next begins: "$n 2 $p Finale" gives a partNumber "2" and a
// partName "Finale". The walk starts from the top, so the caller's subfield position is lost.
std::string Utf8MarcRecordClass::XmlTitlePartElements() {
    std::string out;
    SfdMoveTop();
    while (SfdMoveNext(true)) {
        const std::string code = SfdCode();
        if (code == "n") out += XmlElementFromSubfields("partNumber", 0, "ndfhklmor", "np", " ", false, false);
        if (code == "p") out += XmlElementFromSubfields("partName", 0, "pdfhklmor", "np", " ", false, false);
    }
    return out;
}

// Turns the current field into MADS elements, or an empty string when its tag is of no known kind.
// sAuthority must already be escaped; it goes on the main element, not on titles under a name or
// on subdivisions.
std::string Utf8MarcRecordClass::XmlMadsAssembleHeading(const std::string& sAuthority) {
    using xml::XmlConditionText;
    using xml::XmlTags;
    const std::string tag = FldTag();
    // The last two digits decide, so 150, 450, 550 and 750 all take the "50" branch.
    const std::string kind = tag.size() == 3 ? tag.substr(1) : "";
    const std::string authority = Authority(sAuthority);
    auto build = [&](const std::string& path, const std::string& codes, const std::string& stops = "") {
        return XmlElementFromSubfields(path, 0, codes, stops, " ", false, false);
    };

    std::string out;
    if (kind == "00" || kind == "10" || kind == "11") {
        std::string name;
        if (kind == "00") {
            const std::string ind1 = FldInd1();
            const std::string type = ind1 == "0" ? " type=\"given\"" : ind1 == "3" ? " type=\"family\"" : "";
            // Each part is built from the subfield cursor on, so it is reset between parts. Name,
            // terms of address and date therefore come out in this order whatever their order in
            // the field.
            SfdMoveTop();
            name += build("namePart" + type, "aq");
            SfdMoveTop();
            name += build("namePart type=\"termsOfAddress\"", "bc");
            if (SfdFindFirst("d")) name += build("namePart type=\"date\"", "d");
        } else if (kind == "10") {
            SfdMoveTop();
            name += build("namePart", "a");
            if (SfdFindFirst("b")) {
                // With "b" as wanted and stop code, each subordinate unit gets its own namePart:
                // "$a United States $b Congress $b Senate" gives three in all.
                do {
                    name += build("namePart", "b", "b");
                } while (SfdFindNext("b"));
            }
            SfdMoveTop();
            name += build("namePart", "cdnp");
        } else {
            SfdMoveTop();
            name += build("namePart", "ancdeqp");
        }
        const char* type = kind == "00" ? "personal" : kind == "10" ? "corporate" : "conference";
        // A name element holds at least one part.
        if (!name.empty()) out += XmlTags("name type=" + xml::AddQuotes(type) + authority, name);
        // Title and parts of a name-title heading: the schema keeps them together
        // in one titleInfo.
        std::string title;
        // Starts at $t, so name subfields before it, such as the $d of a person's dates, stay out
        // of the title.
        if (SfdFindFirst("t")) title += build("title", "tfgklmors", "np");
        title += XmlTitlePartElements();
        if (!title.empty()) out += XmlTags("titleInfo", title);
    } else if (kind == "30") {
        SfdMoveFirst(true);
        std::string title = build("title", "adfhklor", "np");
        title += XmlTitlePartElements();
        if (!title.empty()) out += XmlTags("titleInfo" + authority, title);
    } else if (kind == "48") {
        SfdMoveTop();
        out += build("temporal" + authority, "a");
    } else if (kind == "50") {
        SfdMoveTop();
        out += build("topic" + authority, "abcd");
    } else if (kind == "51" || kind == "55") {
        const std::string element = kind == "51" ? "geographic" : "genre";
        // Without an authority the text of the first $a is wrapped directly; with one, the
        // attribute is joined to the element name.
        if (SfdFindFirst("a")) out += authority.empty() ? XmlTags(element, XmlConditionText(SfdText()))
                                                        : build(element + authority, "a");
    } else {
        // Returns before the subdivisions are read. For a subdivision record (18X) AppendMadsBody
        // sees the empty result and writes them itself.
        return {};
    }
    // Subdivisions, grouped by kind.
    for (const auto& [code, element] : {std::pair{"v", "genre"}, std::pair{"x", "topic"}}) {
        // The search also places the cursor on the first such subfield, which the do loop relies
        // on.
        if (!SfdFindFirst(code)) continue;
        do {
            // The code is its own stop, so repeated subdivisions become separate elements instead
            // of one joined text.
            out += build(element, code, code);
        } while (SfdFindNext(code));
    }
    // Periods and places follow all forms and topics: "$x History $z France $v Maps" comes out as
    // genre Maps, topic History, geographic France.
    for (const auto& [code, element] : {std::pair{"y", "temporal"}, std::pair{"z", "geographic"}}) {
        if (!SfdFindFirst(code)) continue;
        do {
            out += XmlTags(element, XmlConditionText(SfdText()));
        } while (SfdFindNext(code));
    }
    return out;
}

}  // namespace quillmark
