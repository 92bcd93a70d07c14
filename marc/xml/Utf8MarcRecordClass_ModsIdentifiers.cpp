// The end of the MODS document: identifiers, locations, access conditions and
// the record information.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlSchemaForms.h"
#include "marc/xml/XmlText.h"

namespace quillmark {
namespace {

// The handle of a local object identifier is this prefix followed by the identifier.
constexpr const char* kHandlePrefix = "http://hdl.handle.net/";

// The text goes in unescaped, so callers pass it through XmlConditionText or take it from the
// subfield helper. The invalid flag is set for the numbers in $z.
std::string Identifier(const std::string& type, const std::string& text, bool invalid = false) {
    return "<identifier type=" + xml::AddQuotes(type) + (invalid ? " invalid=" + xml::AddQuotes("yes") : "") + ">" +
           text + "</identifier>";
}

}  // namespace

// The stretches write in document order and share the record's one field cursor, so each goes back
// to the top or finds its field anew. Some tags are read in more than one stretch: an 856 can give
// an identifier in the first and a location in the fourth.
void Utf8MarcRecordClass::AppendModsIdentifiersToRecordInfo(std::string& doc) {
    using xml::AddQuotes;
    using xml::XmlConditionText;
    using xml::XmlTags;
    auto top = [&](const std::string& element) {
        doc += xml::kLine2;
        doc += element;
    };

    // 1. doi and hdl links of the 856 fields, or the local object identifier and its handle.
    if (FldMoveTop()) {
        while (FldFindNext("856")) {
            // A field with a $u is not tried for $9, even when its link turns out to be neither
            // doi nor hdl.
            if (SfdFindFirst("u")) {
                std::string text = SfdText();
                std::string type;
                std::size_t cut = 0;
                // cut holds the length of the prefix. For doi:10.1000/182 the type is doi and cut
                // goes from 3 to 4 over the colon, leaving 10.1000/182. For urn:hdl:1234/5 the
                // type comes from position 4 and cut goes from 7 to 8, leaving 1234/5.
                if (text.starts_with("doi") || text.starts_with("hdl")) {
                    type = text.substr(0, 3);
                    cut = 3;
                } else if (text.starts_with("urn:doi") || text.starts_with("urn:hdl")) {
                    type = text.substr(4, 3);
                    cut = 7;
                }
                // Another kind of link, such as a plain web address, is no identifier; it still
                // gets its location further down.
                if (type.empty()) continue;
                // The value is what follows the prefix and its colon.
                if (text.size() > cut && text[cut] == ':') ++cut;
                top(Identifier(type, XmlConditionText(text.substr(cut))));
            } else if (SfdFindFirst("9")) {
                // Escaped once here for both elements, while the handle prefix is escaped apart
                // from it.
                const std::string id = XmlConditionText(SfdText());
                top("<identifier displayLabel=" + AddQuotes("Object ID") + " type=" + AddQuotes("local") + ">" + id +
                    "</identifier>");
                top("<identifier displayLabel=" + AddQuotes("Handle") + " type=" + AddQuotes("hdl") + ">" +
                    XmlConditionText(kHandlePrefix) + id + "</identifier>");
            }
        }
    }

    // 2. Standard numbers.
    auto fromCodes = [&](const std::string& codes) {
        // Puts the cursor on $a, or on $b when there is no $a, before the helper reads. The
        // callers have checked that one of them exists. The element name is empty because
        // Identifier supplies the tags.
        if (!SfdFindFirst("a")) SfdFindFirst("b");
        return XmlElementFromSubfields("", 0, codes, "", " ", false, false);
    };
    if (FldMoveTop()) {
        // The search for 0 takes in all tags that begin so, and one pass keeps the numbers in
        // record order whatever their kind.
        while (FldFindNext("0")) {
            const std::string tag = FldTag();
            const std::string ind1 = FldInd1();
            if (tag == "020" || tag == "022" || tag == "010") {
                const std::string type = tag == "020" ? "isbn" : tag == "022" ? "issn" : "lccn";
                if (SfdFindFirst("a")) top(Identifier(type, XmlConditionText(SfdText())));
                // One field can give two elements: a 020 with both $a and $z writes the good isbn
                // and then the invalid one.
                if (SfdFindFirst("z")) top(Identifier(type, XmlConditionText(SfdText()), true));
            } else if (tag == "024") {
                const bool ab = SfdTestFirst("a") || SfdTestFirst("b");
                // The first indicator picks the kind: 0 isrc, 1 upc, 2 ismn, 4 sici. Other values
                // match none of the tests, and the field writes nothing.
                if (ind1 == "0" && SfdFindFirst("a")) top(Identifier("isrc", XmlConditionText(SfdText())));
                if (ind1 == "2" && SfdFindFirst("a")) top(Identifier("ismn", XmlConditionText(SfdText())));
                if (ind1 == "1" && ab) top(Identifier("upc", fromCodes("a")));
                if (ind1 == "4" && ab) top(Identifier("sici", fromCodes("ab")));
                if ((ind1 == "1" || ind1 == "4") && SfdFindFirst("z"))
                    top(Identifier(ind1 == "1" ? "upc" : "sici", XmlConditionText(SfdText()), true));
            } else if (tag == "028") {
                static constexpr const char* kTypes[] = {"issue number", "matrix number", "music publisher",
                                                         "music plate", "videorecording identifier"};
                // The digit test keeps the index inside the five entries: indicator 4 gives index
                // 4, the last one.
                if (ind1.size() == 1 && ind1[0] >= '0' && ind1[0] <= '4' && (SfdTestFirst("a") || SfdTestFirst("b")))
                    top(Identifier(kTypes[ind1[0] - '0'], fromCodes("ab")));
            } else if (tag == "037") {
                if (SfdTestFirst("a") || SfdTestFirst("b")) top(Identifier("stock number", fromCodes("ab")));
            }
        }
    }

    // 3. The physical location of the first 852.
    if (FldFindFirst("852")) {
        std::string attributes;
        if (SfdFindFirst("3")) attributes = " displayLabel=" + AddQuotes(XmlConditionText(SfdText()));
        SfdMoveTop();
        top(XmlElementFromSubfields("location><physicalLocation" + attributes + ">", 0, "abje", "", " ", false, false));
    }

    // 4. Electronic locations; in form 5 the first 856 is the primary display.
    bool usage = bDisplayLabels_;
    if (FldMoveTop()) {
        while (FldFindNext("856")) {
            SfdMoveFirst(true);
            const std::string label = XmlElementFromSubfields("", 0, "y3", "", " ", false, false);
            std::string attributes = label.empty() ? "" : " displayLabel=" + AddQuotes(label);
            if (usage) {
                // Cleared at the first 856, so at most one url carries the attribute.
                usage = false;
                attributes += " usage=" + AddQuotes("primary display");
            }
            if (SfdFindFirst("u"))
                top("<location><url" + attributes + ">" + xml::XmlUriText(SfdText()) + "</url></location>");
        }
    }

    // 5. Access conditions.
    for (const auto& [tag, type] : {std::pair{"506", "restrictionOnAccess"}, std::pair{"540", "useAndReproduction"}}) {
        // When there is no field to start from for the first tag, there is none for the second
        // either, so the loop can end.
        if (!FldMoveTop()) break;
        while (FldFindNext(tag)) {
            SfdMoveTop();
            top(XmlElementFromSubfields("accessCondition type=" + AddQuotes(type) + ">", 0, "abcd35", "", " ", false,
                                        false));
        }
    }

    // 6. Record information.
    std::string children;
    auto child = [&](const std::string& element, bool indentFirst) {
        // The recordInfo start tag is followed by a line break, so the first child must not bring
        // another. It gets the bare indent if asked for, and later children get kLine3.
        if (!children.empty()) {
            children += xml::kLine3;
        } else if (indentFirst) {
            children += xml::kTab3;
        }
        children += element;
    };
    const bool have040 = FldFindFirst("040");
    if (have040 && SfdFindFirst("a"))
        child(XmlTags("recordContentSource authority=" + AddQuotes("marcorg"), XmlConditionText(SfdText())), true);
    // Written for every record, so children is no longer empty after this and the flag has no
    // effect on the later calls. Positions 0 to 5 of the 008 hold the date of entry as yymmdd.
    child(XmlTags("recordCreationDate encoding=" + AddQuotes("marc"), XmlConditionText(Get008Value(0, 6))), false);
    if (FldFindFirst("005"))
        child(XmlTags("recordChangeDate encoding=" + AddQuotes("iso8601"), XmlConditionText(FldText())), true);
    if (FldFindFirst("001")) {
        // Taken before the search for 003, which moves the field cursor away from the 001.
        const std::string id = XmlConditionText(FldText());
        const std::string source = FldFindFirst("003") ? " source=" + AddQuotes(XmlConditionText(FldText())) : "";
        child(XmlTags("recordIdentifier" + source, id), true);
    }
    // The 040 is found again because the searches for 005, 001 and 003 have moved the cursor since
    // $a was read.
    if (FldFindFirst("040") && SfdFindFirst("b")) {
        child("<languageOfCataloging><languageTerm authority=" + AddQuotes("iso639-2b") + ">" +
                  XmlConditionText(SfdText()) + "</languageTerm></languageOfCataloging>",
              true);
    } else if (bDisplayLabels_ && children.find("languageOfCataloging") == std::string::npos) {
        // With bDisplayLabels_ set, a record without a 040 $b is given eng; without the flag, the
        // element is left out.
        child("<languageOfCataloging><languageTerm authority=" + AddQuotes("iso639-2b") +
                  ">eng</languageTerm></languageOfCataloging>",
              true);
    }
    top("<recordInfo>" + std::string(xml::kNewLine) + children + std::string(xml::kLine2) + "</recordInfo>");
}

}  // namespace quillmark
