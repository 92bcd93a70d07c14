// The MODS related items: series, analytical entries, linking entries, the
// original version (534) and related electronic resources (856).
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlText.h"

namespace quillmark {
namespace {

// Walks the fields of the record once, in record order, and turns each suitable one into a
// relatedItem. A chain of tag tests picks one branch per field; the branch collects its XML in a
// local string and passes it to write, which drops empty content. The branches work on the
// record's own subfield cursor: a find or move call places it and build gathers from there, so a
// position that is needed again has to be saved or searched anew. The field position is saved at
// the top of the loop and restored at the bottom.
constexpr const char* kLowerCase = "abcdefghijklmnopqrstuvwxyz";

bool OneOf(const std::string& tag, std::initializer_list<const char*> tags) {
    for (const char* t : tags)
        if (tag == t) return true;
    return false;
}

// The enumeration of a host item: up to three levels of detail, the rest as
// the start of an extent.
std::string Enumeration(const std::string& escaped) {
    // The text is put into the XML as it is, so the caller must have passed it through
    // XmlConditionText. "12:3:4:56" gives levels 1 to 3 with 12, 3 and 4, then an extent starting
    // at 56. With more colons the extent keeps them: "1:2:3:4:5" ends in an extent of "4:5".
    std::string out, rest = escaped;
    for (int level = 1; level <= 4; ++level) {
        if (level == 4) {
            out += "<extent><start>" + rest + "</start></extent>";
            break;
        }
        const std::size_t colon = rest.find(':');
        // When no colon is left, substr with npos takes the whole rest as the number, and the test
        // below ends the loop.
        out += "<detail level=" + xml::AddQuotes(std::to_string(level)) + "><number>" + rest.substr(0, colon) +
               "</number></detail>";
        if (colon == std::string::npos) break;
        rest.erase(0, colon + 1);
        // A colon at the very end opens no further level: "12:" gives level 1 only.
        if (rest.empty()) break;
    }
    return out;
}

}  // namespace

// Leaves doc as it is when FldMoveTop fails or no field yields content. The lambdas act on the
// current field and its subfield cursor, so they have meaning only inside the field loop.
void Utf8MarcRecordClass::AppendModsRelatedItems(std::string& doc) {
    using xml::AddQuotes;
    using xml::XmlConditionText;
    using xml::XmlTags;
    auto build = [&](const std::string& path, const std::string& codes, const std::string& stops = "") {
        return XmlElementFromSubfields(path, 0, codes, stops, " ", false, false);
    };
    // The label goes into the attribute unchanged and must already be conditioned. An empty type
    // or label leaves its attribute out, so an item can be written with neither.
    auto write = [&](const std::string& type, const std::string& label, const std::string& content) {
        if (content.empty()) return;
        doc += xml::kLine2;
        doc += "<relatedItem";
        if (!type.empty()) doc += " type=" + AddQuotes(type);
        if (!label.empty()) doc += " displayLabel=" + AddQuotes(label);
        doc += ">" + content + "</relatedItem>";
    };
    // One partNumber for every $n and $p after the first subfield of the code.
    auto partsAfter = [&](const char* code) {
        std::string out;
        // Placing the cursor on the first subfield with the code makes the loop skip parts that
        // stand before it. With code "t", the field $n 1 $t Works $n 2 $p Songs gives two
        // partNumbers, 2 and Songs.
        if (!SfdFindFirst(code)) return out;
        while (SfdMoveNext(true)) {
            const std::string c = SfdCode();
            // With kLowerCase as stops, the next lettered subfield ends the element, so
            // neighbouring $n and $p don't run together.
            if (c == "n" || c == "p") out += build("partNumber", c, kLowerCase);
        }
        return out;
    };
    // The element built from the first subfield with the code, if any.
    auto fromFirst = [&](const std::string& path, const char* code) {
        return SfdFindFirst(code) ? build(path, code) : std::string();
    };
    auto formOfH = [&]() {
        return SfdFindFirst("h") ? "<physicalDescription>" + XmlTags("form", XmlConditionText(SfdText())) +
                                       "</physicalDescription>"
                                 : std::string();
    };

    if (!FldMoveTop()) return;
    while (FldMoveNext(true)) {
        // Kept for the restore at the end of the body, so that FldMoveNext goes on from this field
        // even if a call in a branch has moved the field cursor.
        const int here = FldPointer();
        const std::string tag = FldTag();
        const std::string ind1 = FldInd1();
        const std::string ind2 = FldInd2();
        std::string label;
        if (tag == "773") {
            // In a 773, $3 wins over $i; the other linking fields below look at $i alone.
            label = SfdFindFirst("3") ? SfdText() : SfdFindFirst("i") ? SfdText() : "";
        } else if (OneOf(tag, {"760", "762", "765", "767", "770", "772", "774", "775", "776", "777", "780", "785",
                               "786", "787"})) {
            if (SfdFindFirst("i")) label = SfdText();
        }
        // Conditioned once here, because write adds no conditioning of its own. For tags without a
        // label the string is simply empty.
        label = XmlConditionText(label);

        if (tag == "440") {
            SfdMoveFirst(true);
            // The title ends at the next $a, $v or $x, so the volume stays out of it and follows
            // as a partNumber.
            std::string title = build("title", "a", "avx");
            if (SfdFindFirst("v")) title += build("partNumber", "v", "avx");
            write("series", "", XmlTags("titleInfo", title));
        } else if (tag == "490" && ind1 == "0") {
            // A first indicator of 1 means the series is traced in an 8XX field, which has its own
            // branches below; reading only 0 here avoids writing that series twice. A title waits
            // in pending until its $v, the next $a or the end of the field settles it. $a A $v 1
            // $a B $a C $v 3 gives three items: A with 1, B alone, C with 3.
            std::string pending;
            bool havePending = false;
            // Clears the waiting title after writing it, so the final check after the loop can't
            // write it again.
            auto complete = [&](const std::string& part) {
                write("series", "", XmlTags("titleInfo", pending + part));
                havePending = false;
                pending.clear();
            };
            SfdMoveTop();
            while (SfdMoveNext(true)) {
                const std::string code = SfdCode();
                if (code == "a") {
                    if (havePending) complete("");
                    pending = build("title", "a", "av");
                    havePending = true;
                } else if (code == "v") {
                    const std::string part = build("partNumber", "v", "a");
                    // A $v with no title waiting, either before the first $a or as a second one
                    // after the same title, is dropped.
                    if (havePending) complete(part);
                }
            }
            if (havePending) complete("");
        } else if (tag == "534") {
            std::string content;
            if (SfdFindFirst("t")) {
                // build moves the subfield cursor, so the position of $t is kept and restored. The
                // $v is then searched for from the title onward, not from wherever build stopped.
                const int at = SfdPointer();
                std::string title = build("title", "t");
                SfdPointer(at);
                if (SfdFindNext("v")) title += build("partNumber", "v");
                content += XmlTags("titleInfo", title);
            }
            content += fromFirst("name><namePart", "a");
            if (SfdTestFirst("c") || SfdTestFirst("b"))
                content += XmlTags("originInfo", fromFirst("publisher", "c") + fromFirst("edition", "b"));
            content += fromFirst("identifier type=" + AddQuotes("issn"), "x");
            content += fromFirst("identifier type=" + AddQuotes("isbn"), "z");
            write("original", "", content);
        } else if ((OneOf(tag, {"700", "710", "711"}) && SfdTestFirst("t")) || OneOf(tag, {"800", "810", "811"})) {
            // The first digit decides between series and constituent, the last two decide the kind
            // of name: 810 is a series under a corporate name, 711 a constituent under a
            // conference name.
            const bool series = tag[0] == '8';
            const bool meeting = tag.substr(1) == "11";
            std::string title = fromFirst("title", meeting ? "tgfklsv" : "tgfklmors");
            // Only a series gets its $v as a partNumber of its own; kLowerCase ends it at the next
            // lettered subfield.
            if (series && SfdFindFirst("v")) title += build("partNumber", "v", kLowerCase);
            title += partsAfter("t");
            std::string content = title.empty() ? "" : XmlTags("titleInfo", title);
            std::string role;
            if (tag.substr(1) == "00") {
                // A personal name without $e falls back to "Contributor". A corporate name prefers
                // $4 to $e and may end up with no role. A meeting name uses $4 alone, since $e in
                // an X11 heading is a subordinate unit and not a role.
                role = SfdFindFirst("e") ? SfdText() : "Contributor";
            } else if (tag.substr(1) == "10") {
                role = SfdFindFirst("4") ? SfdText() : SfdFindFirst("e") ? SfdText() : "";
            } else if (SfdFindFirst("4")) {
                role = SfdText();
            }
            std::string name;
            // The searches for title and role have moved the cursor, so it goes back to the top
            // before the name is assembled.
            SfdMoveTop();
            const std::string line(xml::kLine2);
            if (tag.substr(1) == "00") {
                XmlModsAssembleNamePersonal(name, role, "personal", line, "naf");
            } else if (tag.substr(1) == "10") {
                XmlModsAssembleNameCorporate(name, role, "corporate", line, "naf");
            } else {
                XmlModsAssembleNameConference(name, role, "conference", line, "naf");
            }
            write(series ? "series" : "constituent", "", content + name);
        } else if ((tag == "730" || tag == "740") && ind2 == "2") {
            SfdMoveFirst(true);
            // A 740 gives only its $a to the title, while a 730 is a uniform title with many more
            // subfields that belong to it.
            std::string title = build("title", tag == "730" ? "adfgklmors" : "a");
            title += partsAfter("a");
            std::string content = title.empty() ? "" : XmlTags("titleInfo", title);
            content += formOfH();
            if (tag == "730") content += fromFirst("identifier type=" + AddQuotes("issn"), "x");
            write("constituent", "", content);
        } else if (tag == "830") {
            SfdMoveFirst(true);
            std::string title = build("title", "adfgklmors");
            // The volume goes ahead of the $n and $p parts in the output. partsAfter searches for
            // $a anew, so it doesn't matter where this leaves the cursor.
            if (SfdFindFirst("v")) title += build("partNumber", "v", kLowerCase);
            title += partsAfter("a");
            std::string content = title.empty() ? "" : XmlTags("titleInfo", title);
            content += formOfH();
            content += fromFirst("identifier type=" + AddQuotes("issn"), "x");
            write("series", "", content);
        } else if (OneOf(tag, {"760", "762", "765", "767", "770", "772", "773", "774", "775", "776", "777", "780",
                               "785", "786", "787"})) {
            // The tags 765, 767, 777 and 787 match none of these tests and give a relatedItem
            // without a type.
            std::string type;
            if (tag == "760" || tag == "762") type = "series";
            if (tag == "770" || tag == "774") type = "constituent";
            if (tag == "772" || tag == "773") type = "host";
            if (tag == "775") type = "otherVersion";
            if (tag == "776") type = "otherFormat";
            if (tag == "780") type = "preceding";
            if (tag == "785") type = "succeeding";
            if (tag == "786") type = "original";
            std::string content;
            if (SfdFindFirst("a"))
                content += "<name>" + build("namePart", "a") + "<role><roleTerm type=" + AddQuotes("text") +
                           ">creator</roleTerm></role></name>";
            // Abbreviated titles ($p, $s), each with the $g that follows it.
            bool gTaken = false;
            // A $g that follows an abbreviated title is left out of the main title below. If $p
            // and $s both stand before the same $g, each of them gets it; a $g standing before
            // both stays with the main title.
            std::string abbreviated;
            for (const char* code : {"p", "s"}) {
                if (!SfdFindFirst(code)) continue;
                const int at = SfdPointer();
                std::string title = build("title", code);
                // Back to the title subfield itself, so that the search for $g starts right after
                // it and not after what build has read.
                SfdPointer(at);
                if (SfdFindNext("g")) {
                    title += build("partNumber", "g");
                    gTaken = true;
                }
                abbreviated += XmlTags("titleInfo type=" + AddQuotes("abbreviated"), title);
            }
            std::string main;
            if (SfdFindFirst("t")) {
                const int at = SfdPointer();
                main += build("title", "t");
                SfdPointer(at);
                if (SfdFindNext("v")) main += build("partNumber", "v");
            }
            if (!gTaken && SfdFindFirst("g")) main += build("partNumber", "g");
            // The main title comes first, although the abbreviated ones had to be built earlier to
            // find out whether $g was taken.
            content += XmlTags("titleInfo", main) + abbreviated;
            std::string origin;
            // Only a 775 has its $f read as a country code and, further down, its $e as a language
            // code.
            if (tag == "775") origin += fromFirst("place><placeTerm type=" + AddQuotes("code"), "f");
            origin += fromFirst("publisher", "d");
            origin += fromFirst("edition", "b");
            if (!origin.empty()) content += XmlTags("originInfo", origin);
            if (tag == "775" && SfdFindFirst("e"))
                content += "<language><languageTerm type=" + AddQuotes("code") + " authority=" + AddQuotes("iso639-2b") +
                           ">" + XmlConditionText(SfdText()) + "</languageTerm></language>";
            // In a linking field $h is the physical description and becomes an extent; in the 730
            // and 830 branches it is the medium and becomes a form.
            if (SfdFindFirst("h"))
                content += "<physicalDescription>" + XmlTags("extent", XmlConditionText(SfdText())) +
                           "</physicalDescription>";
            if (tag == "786" && SfdFindFirst("j"))
                content += "<subject>" + XmlTags("temporal encoding=" + AddQuotes("iso8601"), XmlConditionText(SfdText())) +
                           "</subject>";
            if (SfdFindFirst("n")) content += XmlTags("note", XmlConditionText(SfdText()));
            if (tag == "760") content += fromFirst("identifier", "o");
            content += fromFirst("identifier type=" + AddQuotes("issn"), "x");
            content += fromFirst("identifier type=" + AddQuotes("isbn"), "z");
            const std::string nuc = Nuc();
            // A control number is written only when it contains the value of Nuc(). The test for
            // an empty value must come first, because find with an empty string matches at 0 and
            // would let every $w through.
            if (!nuc.empty() && SfdFindFirst("w") && SfdText().find(nuc) != std::string::npos)
                content += build("identifier type=" + AddQuotes("local"), "w");
            if (tag == "773" && SfdFindFirst("9")) {
                // A doi or hdl value without the colon that follows its prefix.
                std::string text = SfdText(), type = "unknown";
                for (const auto& [prefix, kind] : {std::pair{"doi", "doi"}, std::pair{"hdl", "hdl"},
                                                   std::pair{"urn:doi", "doi"}, std::pair{"urn:hdl", "hdl"}}) {
                    if (!text.starts_with(prefix)) continue;
                    // "doi:10.5/x" loses four characters and becomes "10.5/x" with type doi;
                    // "hdl2027/x" has no colon and loses three. The size test comes before
                    // text[cut], so a value that is nothing but the prefix ends up empty. A value
                    // with none of the prefixes keeps its text and the type unknown.
                    const std::size_t cut = std::string_view(prefix).size();
                    // "urn:doi" begins with no shorter prefix of this list, so the
                    // first that fits is the right one.
                    text.erase(0, text.size() > cut && text[cut] == ':' ? cut + 1 : cut);
                    type = kind;
                    break;
                }
                content += "<identifier type=" + AddQuotes(type) + ">" + XmlConditionText(text) + "</identifier>";
            }
            if (tag == "773" && SfdFindFirst("g")) content += build("part><text", "g");
            if (tag == "773" && SfdFindFirst("q"))
                content += "<part>" + Enumeration(XmlConditionText(SfdText())) + "</part>";
            write(type, label, content);
        } else if (tag == "856" && ind2 == "2" && SfdFindFirst("q")) {
            // Only the media type in $q is carried over, in an item with neither type nor label;
            // an 856 without $q writes nothing.
            write("", "", "<physicalDescription>" + XmlTags("internetMediaType", XmlConditionText(SfdText())) +
                              "</physicalDescription>");
        }
        // The branches must not leave the loop body early with continue, or this restore would be
        // skipped.
        FldPointer(here);
    }
}

}  // namespace quillmark
