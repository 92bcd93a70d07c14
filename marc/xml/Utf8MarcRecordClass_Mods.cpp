// The record as a MODS document: the frame, the order of its stretches, the
// titles, and the name writers that the related items use as well.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlText.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// One roleTerm of type code for each relator code, in one role element: the
// schema keeps codes out of namePart.
std::string RelatorCodes(Utf8MarcRecordClass& r) {
    std::string terms;
    // Without a $4 the empty text goes back, so the name writers add no empty role element. The
    // search moves the record's subfield cursor, so a caller has to find its next subfield anew,
    // as the personal writer does with $u.
    if (!r.SfdFindFirst("4")) return terms;
    do {
        terms += "<roleTerm type=\"code\" authority=\"marcrelator\">" + xml::XmlConditionText(r.SfdText()) + "</roleTerm>";
    } while (r.SfdFindNext("4"));
    return "<role>" + terms + "</role>";
}

}  // namespace

// Adds to whatever doc already holds. The calls between the two mods tags fix the order of the
// elements, so moving a call moves its whole stretch. The title and name writers both go back to
// the first field themselves and do not rely on where an earlier one left the cursor.
void Utf8MarcRecordClass::AppendModsBody(std::string& doc) {
    using namespace xml;
    doc += kNewLine;
    doc += "<modsCollection xmlns:xlink=" + xml::AddQuotes(kXlinkNamespace);
    doc += kNewLine;
    doc += "     xmlns:xsi=" + xml::AddQuotes(kXsiNamespace);
    doc += kNewLine;
    doc += "     xmlns=" + xml::AddQuotes(kModsNamespace);
    doc += kNewLine;
    // The schema location is a pair in one attribute: the namespace, a blank, then the schema. The
    // start tag is closed here, behind the last attribute, so a further attribute has to be added
    // before this line.
    doc += "     xsi:schemaLocation=" + xml::AddQuotes(std::string(kModsNamespace) + " " + std::string(kModsSchema)) + ">";
    doc += kNewLine;
    // No line break follows, because the title writer puts kLine2 in front of each element it
    // adds.
    doc += "\t<mods>";
    AppendModsTitles(doc);
    AppendModsNames(doc);
    AppendModsTypeAndGenre(doc);
    AppendModsOriginInfo(doc);
    AppendModsDescription(doc);
    AppendModsSubjects(doc);
    AppendModsRelatedItems(doc);
    AppendModsIdentifiersToRecordInfo(doc);
    doc += kNewLine;
    doc += "\t</mods>";
    doc += kNewLine;
    doc += "</modsCollection>";
}

// Makes one pass in record order and turns a title field into a titleInfo. The tag and second
// indicator settle the type, the nonfiling count and whether the field counts at all; the
// subfields then fill content, and a field that yields none writes nothing.
void Utf8MarcRecordClass::AppendModsTitles(std::string& doc) {
    if (!FldMoveTop()) return;
    while (FldMoveNext(true)) {
        const std::string tag = FldTag();
        const std::string ind = FldInd();
        // A field with fewer than two indicators is read as having a blank second one, which keeps
        // the index inside the text.
        const char ind2 = ind.size() > 1 ? ind[1] : ' ';
        std::string type;
        int nonfiling = 0;
        if (tag == "130" || tag == "240") {
            type = "uniform";
        } else if (tag == "210") {
            type = "abbreviated";
        } else if (tag == "242") {
            type = "translated";
        } else if (tag == "245") {
            // In a 245 the second indicator counts the characters to pass over in filing: 4 for
            // The Whale covers the article and its blank. Anything but a digit leaves the count at
            // 0.
            if (ind2 >= '0' && ind2 <= '9') nonfiling = ind2 - '0';
        } else if (tag == "246") {
            type = ind2 == '1' ? "translated" : "alternative";
        } else if (tag == "730" && ind2 != '2') {
            // A second indicator of 2 marks an analytical entry, a work contained in the item and
            // not a title of it, so such a 730 or 740 falls through to the continue.
            type = "uniform";
        } else if (tag == "740" && ind2 != '2') {
            type = "alternative";
        } else {
            continue;
        }
        std::string content, label;
        if (SfdFindFirst("a")) {
            content += XmlElementFromSubfields("title", nonfiling, "adhklmor", "np", " ", bDisplayLabels_, true);
            // Goes back to the first $a once the element is built, because its text may carry a
            // display label behind a tab: Whale, tab, Cover title gives the label Cover title.
            SfdFindFirst("a");
            const std::string first = SfdText();
            const std::size_t tab = first.find('\t');
            if (tab != std::string::npos) label = xml::XmlConditionText(first.substr(tab + 1));
        }
        if (SfdFindFirst("b")) content += XmlElementFromSubfields("subTitle", 0, "bhk", "", " ", bDisplayLabels_, false);
        // Read after the tab check, so a $i replaces a label found in $a.
        if (SfdFindFirst("i")) label = xml::XmlConditionText(SfdText());
        SfdMoveTop();
        // Walks the subfields in turn instead of finding $n first and $p after it, so part numbers
        // and part names keep the order of the record. The helper is called while the cursor
        // stands on the subfield just met.
        while (SfdMoveNext(true)) {
            const std::string code = SfdCode();
            if (code == "n") {
                content += XmlElementFromSubfields("partNumber", 0, "ndhklmor", "np", " ", bDisplayLabels_, false);
            } else if (code == "p") {
                content += XmlElementFromSubfields("partName", 0, "pdhklmor", "np", " ", bDisplayLabels_, false);
            }
        }
        if (content.empty()) continue;
        std::string start = type.empty() ? "titleInfo" : "titleInfo type=" + xml::AddQuotes(type);
        if (!label.empty()) start += " displayLabel=" + xml::AddQuotes(label);
        doc += xml::kLine2;
        doc += xml::XmlTags(start, content);
    }
}

// Sends each name field to the writer for its kind with the role already chosen. The tag gives a
// default, Creator for the 1xx fields and, with bDisplayLabels_ set, Contributor for the others; a
// $e of a 100, 700 or 720 replaces it.
void Utf8MarcRecordClass::AppendModsNames(std::string& doc) {
    const std::string authority = bDisplayLabels_ ? "naf" : "";
    const std::string line(xml::kLine2);
    if (!FldMoveTop()) return;
    while (FldMoveNext(true)) {
        const std::string tag = FldTag();
        if (tag != "100" && tag != "110" && tag != "111" && tag != "700" && tag != "710" && tag != "711" &&
            tag != "720")
            continue;
        // An added entry with $t stands for a work and not for a name alone, so it gives no name
        // element here.
        if ((tag == "700" || tag == "710" || tag == "711") && SfdTestFirst("t")) continue;
        // The role is the relator term of a personal name ($e); $8 links fields
        // and says nothing of the role. Other names keep their $e as a name part.
        std::string role = tag[0] == '1' ? "Creator" : bDisplayLabels_ ? "Contributor" : "";
        if ((tag == "100" || tag == "700" || tag == "720") && SfdFindFirst("e")) role = SfdText();
        SfdMoveTop();
        if (tag == "100" || tag == "700") {
            XmlModsAssembleNamePersonal(doc, role, "personal", line, authority);
        } else if (tag == "720") {
            // First indicator 1 marks a 720 as a person. With another value the type is empty, and
            // the generic writer then leaves the attribute out.
            XmlModsAssembleNamePersonal(doc, role, FldInd1() == "1" ? "personal" : "", line, authority);
        } else if (tag == "111") {
            XmlModsAssembleNameConference(doc, role, "conference", line, authority);
        } else {
            XmlModsAssembleNameCorporate(doc, role, "corporate", line, authority);
        }
    }
}

// Builds the parts in a fixed order, whatever the order of the subfields: name, dates, terms of
// address, role codes, affiliation, display form. A field without $a writes nothing.
void Utf8MarcRecordClass::XmlModsAssembleNamePersonal(std::string& sOut, const std::string& sRole,
                                                      const std::string& sType, const std::string& sCrlfTabTab,
                                                      const std::string& sAuthority) {
    if (!SfdFindFirst("a")) return;
    std::string parts = XmlElementFromSubfields("namePart", 0, "aq", "", " ", false, false);
    if (SfdFindFirst("d")) parts += XmlElementFromSubfields("namePart type=\"date\"", 0, "d", "", " ", false, false);
    if (SfdFindFirst("b") || SfdFindFirst("c"))
        parts += XmlElementFromSubfields("namePart type=\"termsOfAddress\"", 0, "bc", "", " ", false, false);
    std::string role = sRole;
    // A role from the caller wins, and $e fills in when the caller passes none. AppendModsNames
    // has already looked at $e, so this serves callers that have not.
    if (role.empty() && SfdFindFirst("e")) role = SfdText();
    parts += RelatorCodes(*this);
    if (SfdFindFirst("u")) parts += XmlElementFromSubfields("affiliation", 0, "u", "", " ", false, false);
    if (SfdFindFirst("9")) parts += XmlElementFromSubfields("displayForm", 0, "9", "", " ", false, false);
    XmlModsAssembleNameGeneric(sOut, parts, sType, role, sCrlfTabTab, sAuthority);
}

void Utf8MarcRecordClass::XmlModsAssembleNameCorporate(std::string& sOut, const std::string& sRole,
                                                       const std::string& sType, const std::string& sCrlfTabTab,
                                                       const std::string& sAuthority) {
    if (!SfdFindFirst("a")) return;
    std::string parts = XmlElementFromSubfields("namePart", 0, "a", "", " ", false, false);
    if (SfdFindFirst("b")) {
        // Subordinate units get a namePart apiece: $a Library, $b Maps, $b Atlases makes three in
        // all. SfdFindNext goes on from where the helper leaves the cursor.
        do {
            parts += XmlElementFromSubfields("namePart", 0, "b", "b", " ", false, false);
        } while (SfdFindNext("b"));
    }
    if (SfdFindFirst("c") || SfdFindFirst("d") || SfdFindFirst("n"))
        parts += XmlElementFromSubfields("namePart", 0, "cdn", "", " ", false, false);
    if (SfdFindFirst("e")) parts += XmlElementFromSubfields("namePart", 0, "e", "", " ", false, false);
    parts += RelatorCodes(*this);
    XmlModsAssembleNameGeneric(sOut, parts, sType, sRole, sCrlfTabTab, sAuthority);
}

void Utf8MarcRecordClass::XmlModsAssembleNameConference(std::string& sOut, const std::string& sRole,
                                                        const std::string& sType, const std::string& sCrlfTabTab,
                                                        const std::string& sAuthority) {
    if (!SfdFindFirst("a")) return;
    std::string parts = XmlElementFromSubfields("namePart", 0, "acdenq", "", " ", false, false);
    parts += RelatorCodes(*this);
    XmlModsAssembleNameGeneric(sOut, parts, sType, sRole, sCrlfTabTab, sAuthority);
}

// The three writers above end here. sField has to be finished XML, since it goes in unescaped,
// while sRole is plain text and is escaped below. Both are strings, so swapping them still
// compiles.
void Utf8MarcRecordClass::XmlModsAssembleNameGeneric(std::string& sOut, const std::string& sField,
                                                     const std::string& sType, const std::string& sRole,
                                                     const std::string& sCrlfTabTab, const std::string& sAuthority) {
    std::string attributes;
    if (!sType.empty()) attributes = "type=" + xml::AddQuotes(sType);
    if (!sAuthority.empty()) {
        // A text holding a double quote is an attribute text made by the caller.
        if (sAuthority.find('"') == std::string::npos) {
            attributes += " authority=" + xml::AddQuotes(xml::XmlConditionText(sAuthority));
        } else {
            // Ready-made text goes in as it stands, so it has to bring its own leading blank when
            // a type comes before it.
            attributes += sAuthority;
        }
    }
    // Without a type, the authority begins with a blank that would otherwise follow the one
    // written after the element name.
    attributes = vb::Trim(attributes);
    if (sField.empty()) return;
    std::string parts = sField;
    // The text role gets an element of its own beside the one for the codes, which is already in
    // sField: a personal name with $e author and $4 aut has two role elements, the code first.
    if (!sRole.empty())
        parts += xml::XmlTags("role", xml::XmlTags("roleTerm type=" + xml::AddQuotes("text"), xml::XmlConditionText(sRole)));
    sOut += sCrlfTabTab;
    sOut += xml::XmlTags("name " + attributes, parts);
}

}  // namespace quillmark
