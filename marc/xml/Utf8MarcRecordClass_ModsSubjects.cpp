// The MODS subjects (6XX headings, 045, 043, 752, 034, 255, 656) and
// classification numbers (050, 060, 080, 082, 084, 086).
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlText.h"
#include "marc/xml/XmlVocabularies.h"

namespace quillmark {

// Appends the subjects and then the classification numbers to doc, one top-level element at a
// time. Each numbered step searches the record separately, so the output is grouped by kind of
// field and not by the order of the record. Within a field the lambdas share one subfield cursor
// with the code around them: build gathers from the current position, while roles and subdivisions
// place the cursor themselves. That is why a search for $2 or a finished loop is followed by a
// move back to the start before the next build.
void Utf8MarcRecordClass::AppendModsSubjects(std::string& doc) {
    using xml::AddQuotes;
    using xml::XmlConditionText;
    using xml::XmlTags;
    auto top = [&](const std::string& element) {
        doc += xml::kLine2;
        doc += element;
    };
    auto build = [&](const std::string& path, const std::string& codes, const std::string& stops = "") {
        return XmlElementFromSubfields(path, 0, codes, stops, " ", false, false);
    };
    // The relator terms and codes of a name heading, each in a roleTerm of its
    // own role (the schema has no text directly in role).
    auto roles = [&](bool withTerm) {
        // The term comes before the code, each in its own role. withTerm is false for meeting
        // names, whose $e is a subordinate unit that has already gone into the name.
        std::string out;
        if (withTerm && SfdFindFirst("e")) {
            const std::string term = build("roleTerm type=" + AddQuotes("text"), "e");
            if (!term.empty()) out += XmlTags("role", term);
        }
        if (SfdFindFirst("4")) {
            const std::string code = build("roleTerm type=" + AddQuotes("code") + " authority=" + AddQuotes("marcrelator"), "4");
            if (!code.empty()) out += XmlTags("role", code);
        }
        return out;
    };
    // $v $x $y $z, each one element in field order.
    auto subdivisions = [&]() {
        // Starts from the top itself, so it can be called after any of the name or title code.
        // With "vxyz" as stops each subdivision stays separate: $x History $y 1900 gives a topic
        // and then a temporal.
        std::string out;
        SfdMoveTop();
        while (SfdMoveNext(true)) {
            const std::string code = SfdCode();
            const char* element = code == "v" ? "genre" : code == "x" ? "topic" : code == "y" ? "temporal"
                                                     : code == "z" ? "geographic" : nullptr;
            if (element != nullptr) out += build(element, code, "vxyz");
        }
        return out;
    };

    // 1-3. The 6XX headings.
    if (FldMoveTop()) {
        // The argument is only the first digit, so the whole 6XX block is visited and the tag is
        // read afterwards. Tags without a branch below leave content empty and are skipped.
        while (FldFindNext("6")) {
            const std::string tag = FldTag();
            std::string authority;
            if (tag == "600" || tag == "610" || tag == "611" || tag == "630" || tag == "650" || tag == "651") {
                const std::string ind2 = FldInd2();
                std::string subfield2;
                // $2 names the source only when the second indicator is 7, so it is not looked up
                // for other values.
                if (ind2 == "7" && SfdFindFirst("2")) subfield2 = XmlConditionText(SfdText());
                authority = xml::SourceOfSecondIndicator(ind2.empty() ? ' ' : ind2[0], subfield2);
            }
            // The lookup of $2 may have left the cursor at the end of the field; without this
            // move, the build calls that follow would miss the subfields before it.
            SfdMoveFirst(true);
            std::string content;
            if (tag == "600") {
                std::string name = build("namePart", "aq");
                if (SfdFindFirst("b") || SfdFindFirst("c"))
                    name += build("namePart type=" + AddQuotes("termsOfAddress"), "bc");
                if (SfdFindFirst("d")) name += build("namePart type=" + AddQuotes("date"), "d");
                name += roles(true);
                if (SfdFindFirst("u")) name += build("affiliation", "u");
                if (!name.empty()) content += XmlTags("name type=" + AddQuotes("personal"), name);
                content += subdivisions();
            } else if (tag == "610") {
                std::string name;
                if (SfdFindFirst("a")) name += build("namePart", "a");
                if (SfdFindFirst("b")) {
                    // Each $b gets its own namePart, with the next $b as the stop. The loop tests
                    // at its end because the first $b has already been found.
                    do {
                        name += build("namePart", "b", "b");
                    } while (SfdFindNext("b"));
                }
                // The loop over $b has moved past subfields that may hold $c, $d, $n or $p, so
                // they are gathered from the top again.
                SfdMoveTop();
                name += build("namePart", "cdnp");
                name += roles(true);
                if (!name.empty()) content += XmlTags("name type=" + AddQuotes("corporate"), name);
                content += subdivisions();
            } else if (tag == "611") {
                std::string name = build("namePart", "ancdeqp");
                name += roles(false);
                if (!name.empty()) content += XmlTags("name type=" + AddQuotes("conference"), name);
                content += subdivisions();
            } else if (tag == "630") {
                SfdMoveFirst(true);
                // The stops end the title at the first $n or $p, and XmlTitlePartElements works on
                // the same field straight afterwards; keep the two calls together, with no cursor
                // move between them.
                std::string title = build("title", "adfhklor", "np");
                title += XmlTitlePartElements();
                // A subject holds no role beside a title: the $4 of a 630 has no place.
                content += XmlTags("titleInfo", title);
                content += subdivisions();
            } else if (tag == "650") {
                content += build("topic", "abcd");
                content += subdivisions();
            } else if (tag == "651") {
                if (SfdFindFirst("a")) content += XmlTags("geographic", XmlConditionText(SfdText()));
                content += subdivisions();
            } else if (tag == "653") {
                // The uncontrolled terms of one 653 share a single subject, with one topic for
                // each $a. They get no authority and no subdivisions.
                if (SfdFindFirst("a")) {
                    do {
                        content += XmlTags("topic", XmlConditionText(SfdText()));
                    } while (SfdFindNext("a"));
                }
            }
            // Covers both a heading with nothing usable in it and a 6XX tag that has no branch
            // above.
            if (content.empty()) continue;
            top(XmlTags("subject" + (authority.empty() ? std::string() : " authority=" + AddQuotes(authority)), content));
        }
    }

    // 4. The time period of the first 045.
    if (FldFindFirst("045")) {
        const std::string ind1 = FldInd1();
        const std::string iso = "temporal encoding=" + AddQuotes("iso8601");
        // With two $b subfields, indicator 0 writes the first alone, 1 writes both as separate
        // subjects, and 2 writes them as the start and end of a period. With another indicator the
        // field gives nothing.
        if ((ind1 == "0" || ind1 == "1") && SfdFindFirst("b")) {
            do {
                top(XmlTags("subject", XmlTags(iso, XmlConditionText(SfdText()))));
            } while (ind1 == "1" && SfdFindNext("b"));
        } else if (ind1 == "2" && SfdFindFirst("b")) {
            top(XmlTags("subject", XmlTags(iso + " point=" + AddQuotes("start"), XmlConditionText(SfdText()))));
            if (SfdFindNext("b"))
                top(XmlTags("subject", XmlTags(iso + " point=" + AddQuotes("end"), XmlConditionText(SfdText()))));
        }
    }
    // 5. Geographic area codes of the first 043.
    if (FldFindFirst("043")) {
        SfdMoveTop();
        while (SfdMoveNext(true)) {
            const std::string code = SfdCode();
            // $a and $c each become a subject of their own with a different authority; other
            // subfields of the 043 are passed over.
            if (code != "a" && code != "c") continue;
            top(XmlTags("subject", XmlTags("geographicCode authority=" + AddQuotes(code == "a" ? "marcgac" : "iso3166"),
                                           XmlConditionText(SfdText()))));
        }
    }
    // 6. Hierarchical place names.
    if (FldMoveTop()) {
        while (FldFindNext("752")) {
            // The levels follow the order of the subfields in the field, and one 752 makes one
            // subject however many levels it has.
            std::string places;
            SfdMoveTop();
            while (SfdMoveNext(true)) {
                const std::string code = SfdCode();
                const char* element = code == "a" ? "country" : code == "b" ? "state" : code == "c" ? "county"
                                                         : code == "d" ? "city" : nullptr;
                if (element != nullptr) places += XmlTags(element, XmlConditionText(SfdText()));
            }
            if (!places.empty()) top(XmlTags("subject", XmlTags("hierarchicalGeographic", places)));
        }
    }
    // 7. Coordinates.
    if (FldMoveTop()) {
        while (FldFindNext("034")) {
            SfdMoveTop();
            // The four limits $d, $e, $f and $g go into a single coordinates element; a 034 with
            // none of them writes nothing.
            const std::string coordinates = build("coordinates", "defg");
            if (!coordinates.empty()) top(XmlTags("subject", XmlTags("cartographics", coordinates)));
        }
    }
    // 8. Scale, projection and coordinates of the 255 fields.
    if (FldMoveTop()) {
        while (FldFindNext("255")) {
            SfdMoveTop();
            // Each $a, $b and $c becomes a separate subject, so a 255 with all three gives three
            // of them.
            while (SfdMoveNext(true)) {
                const std::string code = SfdCode();
                const std::string text = XmlConditionText(SfdText());
                if (code == "a") {
                    top("<subject><cartographics>" + XmlTags("scale", text) +
                        "<coordinates></coordinates></cartographics></subject>");
                } else if (code == "b") {
                    top("<subject><cartographics>" + XmlTags("projection", text) + "</cartographics></subject>");
                } else if (code == "c") {
                    top("<subject><cartographics>" + XmlTags("coordinates", text) + "</cartographics></subject>");
                }
            }
        }
    }
    // 9. Occupations.
    if (FldMoveTop()) {
        while (FldFindNext("656"))
            if (SfdFindFirst("a")) top(XmlTags("subject", XmlTags("occupation", XmlConditionText(SfdText()))));
    }

    // 10. Classification.
    if (FldMoveTop()) {
        // As with the 6XX fields, the first digit alone visits the whole 0XX block. The authority
        // doubles as the filter: a tag that sets none is skipped below.
        while (FldFindNext("0")) {
            const std::string tag = FldTag();
            const std::string ind1 = FldInd1();
            std::string authority, codes = "ab", edition;
            if (tag == "050") {
                authority = "lcc";
            } else if (tag == "060") {
                authority = "nlm";
            } else if (tag == "080") {
                authority = "udc";
                codes = "abx";
            } else if (tag == "082") {
                authority = "ddc";
                if (SfdFindFirst("2")) edition = " edition=" + AddQuotes(XmlConditionText(SfdText()));
            } else if (tag == "084") {
                // The scheme of an 084 is known only from its $2, so a field without one is
                // skipped. The same holds for an 086 whose first indicator is neither 0 nor 1.
                if (SfdFindFirst("2")) authority = XmlConditionText(SfdText());
            } else if (tag == "086" && ind1 == "0") {
                authority = "sudocs";
            } else if (tag == "086" && ind1 == "1") {
                authority = "candocs";
            } else if (tag == "086") {
                if (SfdFindFirst("2")) authority = XmlConditionText(SfdText());
                codes = "a";
            }
            if (authority.empty()) continue;
            // $2 usually stands after the number, so without this the build would start behind the
            // $a and $b it has to gather.
            SfdMoveTop();
            const std::string e = build("classification authority=" + AddQuotes(authority) + edition, codes);
            if (!e.empty()) top(e);
        }
    }
}

}  // namespace quillmark
