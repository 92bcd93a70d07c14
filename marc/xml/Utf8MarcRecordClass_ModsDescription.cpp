// The MODS languages, physical description, abstracts, contents, target
// audiences and notes.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlSchemaForms.h"
#include "marc/xml/XmlText.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// Null means that the code has no term here, and the form lambda then writes nothing. A blank
// counts as print, so a caller that does not want print has to rule the blank out before the call,
// as is done for music.
const char* FormOfItem(const std::string& value) {
    if (value == " " || value == "r") return "print";
    if (value == "a") return "microfilm";
    if (value == "b") return "microfiche";
    if (value == "f") return "braille";
    if (value == "s") return "electronic";
    return nullptr;
}

// Three codes fall together as juvenile. Null, which an empty value or a blank also gives, tells
// the caller to leave the element out.
const char* TargetAudience(const std::string& value) {
    if (value == "a") return "preschool";
    if (value == "b" || value == "c" || value == "j") return "juvenile";
    if (value == "d") return "adolescent";
    if (value == "e") return "adult";
    if (value == "f") return "specialized";
    if (value == "g") return "general";
    return nullptr;
}

// Looks for tag as a whole word of a blank-separated list. A hit counts when a blank or an end of
// the list stands on both sides: 24 is met inside 242 but fails on the right, and the search goes
// on one character further.
bool InList(std::string_view list, const std::string& tag) {
    for (std::size_t at = list.find(tag); at != std::string_view::npos; at = list.find(tag, at + 1))
        if ((at == 0 || list[at - 1] == ' ') && (at + tag.size() == list.size() || list[at + tag.size()] == ' '))
            return true;
    return false;
}

// The code goes in as given, so the caller has to escape it first.
std::string LanguageElement(const std::string& authority, const std::string& code) {
    return "<language><languageTerm type=\"code\" authority=" + xml::AddQuotes(authority) + ">" + code +
           "</languageTerm></language>";
}

}  // namespace

// The numbered blocks write in document order, so moving a block moves its elements. They share
// the record's one field cursor and set it anew before they search. The parts of the physical
// description are gathered apart in children, because their wrapper is written only when there is
// at least one.
void Utf8MarcRecordClass::AppendModsDescription(std::string& doc) {
    using xml::AddQuotes;
    using xml::XmlConditionText;
    using xml::XmlTags;
    auto top = [&](const std::string& element) {
        doc += xml::kLine2;
        doc += element;
    };
    const std::string format = MarcRecordFormat();

    // 1. Languages: the 041 fields, else the 008. A text is cut into codes of
    // three before it is escaped, so no entity or character is cut apart.
    if (FldTestFirst("041")) {
        FldMoveTop();
        while (FldFindNext("041")) {
            std::string authority = "iso639-2b";
            if (SfdFindFirst("2")) {
                // A 041 whose $2 names another source is passed over whole, since its codes would
                // get the wrong authority. Without a $2 the codes count as iso639-2b.
                if (SfdText() != "rfc3066") continue;
                authority = "rfc3066";
            }
            SfdMoveTop();
            while (SfdMoveNext(true)) {
                const std::string code = SfdCode();
                if (code != "a" && code != "d" && code != "e") continue;
                const std::string text = SfdText();
                // The first piece is written whatever its length, a later one only when three
                // characters are left for it: engfre gives eng and fre, engfr gives eng alone.
                top(LanguageElement(authority, XmlConditionText(text.substr(0, 3))));
                for (std::size_t at = 3; at + 3 <= text.size(); at += 3)
                    top(LanguageElement(authority, XmlConditionText(text.substr(at, 3))));
            }
        }
    } else {
        const std::string language = Get008Value(35, 3);
        // Three blanks mean that no language is given, and a fill character that none was coded,
        // so neither makes an element.
        if (language != "   " && language.find('|') == std::string::npos)
            top(LanguageElement("iso639-2b", XmlConditionText(language)));
    }

    // 2. Physical description.
    std::string children;
    auto child = [&](const std::string& element) {
        children += xml::kLine3;
        children += element;
    };
    auto form = [&](const char* term) {
        if (term != nullptr) child(XmlTags("form authority=" + AddQuotes("marcform"), term));
    };
    // The position of the form of item depends on the format: 29 for visual material and maps, 23
    // for books, music and computer files.
    if (format == "B") {
        form(FormOfItem(Get008Value(23, 1)));
    } else if (format == "F" || format == "P") {
        form(FormOfItem(Get008Value(29, 1)));
    } else if (format == "M") {
        const std::string value = Get008Value(23, 1);
        const std::string type = GetLeaderValue(6, 1);
        // A blank or r would come out as print. That is held back unless the leader type is c or
        // d, so a musical sound recording, type j, with a blank gets no form, while one with s
        // still gets electronic.
        if ((value == " " || value == "r") && type != "c" && type != "d") {
            // print is said only of notated music
        } else {
            form(FormOfItem(value));
        }
    } else if (format == "D") {
        if (FldMoveTop()) {
            while (FldFindNext("007")) {
                const std::string data = FldText();
                if (data.size() > 11 && data[0] == 'm' && (data[11] == 'a' || data[11] == 'b')) {
                    child("<digitalOrigin>reformatted digital</digitalOrigin>");
                    break;
                }
            }
        }
        form(FormOfItem(Get008Value(23, 1)));
        form("electronic");
    }
    if (FldMoveTop()) {
        while (FldFindNext("24")) {
            // The search for 24 takes in the other tags that begin so, such as 240, and the list
            // lets through the three whose $h is wanted.
            if (!InList("242 245 246", FldTag()) || !SfdFindFirst("h")) continue;
            child(XmlTags("form authority=" + AddQuotes("gmd"), XmlConditionText(SfdText())));
        }
    }
    if (bDisplayLabels_) {
        child("<internetMediaType>image</internetMediaType>");
        child("<digitalOrigin>reformatted digital</digitalOrigin>");
    }
    if (FldFindFirst("256") && SfdFindFirst("a")) child(XmlTags("form", XmlConditionText(SfdText())));
    if (FldMoveTop()) {
        while (FldFindNext("300")) {
            // Tested first, so that a 300 with none of the four codes adds no extent.
            if (SfdFindFirst("a") || SfdFindFirst("b") || SfdFindFirst("c") || SfdFindFirst("e"))
                child(XmlElementFromSubfields("extent", 0, "abce", "", " ", false, true));
        }
    }
    if (FldMoveTop()) {
        while (FldFindNext("856"))
            if (SfdFindFirst("q")) child(XmlTags("internetMediaType", XmlConditionText(SfdText())));
    }
    if (FldMoveTop()) {
        while (FldFindNext("007")) {
            const std::string data = FldText();
            // The quality is read at index 13, so the text needs at least 14 characters. Shorter
            // fields, and those for other kinds of material than computer files, are skipped.
            if (data.size() <= 13 || data[0] != 'c') continue;
            const char q = data[13];
            const char* word = q == 'a' ? "access" : q == 'p' ? "preservation" : q == 'r' ? "replacement" : nullptr;
            if (word != nullptr) child(XmlTags("reformattingQuality", word));
        }
    }
    if (FldFindFirst("300")) {
        if (SfdFindFirst("n")) {
            const std::string text = SfdText();
            // The first double slash parts the note's type from its text: Scale//1:50 is split at
            // 5 into Scale and 1:50. When either half would be empty, no note is written.
            const std::size_t split = text.find("//");
            if (split != std::string::npos && split > 0 && split + 2 < text.size())
                child(XmlTags("note type=" + AddQuotes(XmlConditionText(text.substr(0, split))),
                              XmlConditionText(text.substr(split + 2))));
        }
        if (FldFindFirst("300") && SfdFindFirst("d"))
            child(XmlTags("note displayLabel=" + AddQuotes("Physical facets"), XmlConditionText(SfdText())));
    }
    if (!children.empty()) top("<physicalDescription>" + children + std::string(xml::kLine2) + "</physicalDescription>");

    // 3, 4. Abstracts and contents, with the link of their $u.
    auto linked = [&](const std::string& tag, const std::string& element, const std::string& codes) {
        if (!FldMoveTop()) return;
        while (FldFindNext(tag)) {
            std::string link;
            if (SfdFindFirst("u")) link = " xlink:href=" + AddQuotes(xml::XmlUriText(SfdText()));
            // The link is read first because it belongs in the start tag. That search has moved
            // the subfield cursor, so it goes back to the top before the text is gathered.
            SfdMoveTop();
            const std::string e = XmlElementFromSubfields(element + link, 0, codes, "", " ", false, false);
            // A field with none of the wanted codes gives an empty text and is left out, even when
            // it has a $u.
            if (!e.empty()) top(e);
        }
    };
    linked("520", "abstract", "ab");
    linked("505", "tableOfContents", "agrt");

    // 5. Target audience.
    if (FldMoveTop()) {
        while (FldFindNext("521")) {
            const std::string e = XmlElementFromSubfields("targetAudience", 0, "ab", "", " ", false, false);
            if (!e.empty()) top(e);
        }
    }
    // Position 22 of the 008 holds the audience in these four formats; for a serial or a map it
    // holds something else and is not read.
    if (format == "B" || format == "D" || format == "F" || format == "M") {
        if (const char* term = TargetAudience(Get008Value(22, 1)))
            top(XmlTags("targetAudience authority=" + AddQuotes("marctarget"), term));
    }

    // 6. Notes.
    if (FldMoveTop()) {
        while (FldFindNext("5")) {
            const std::string tag = FldTag();
            // Contents, abstracts and audiences have been written above, and 506 and 540 become
            // access conditions in AppendModsIdentifiersToRecordInfo, so taking them here would
            // repeat them as notes.
            if (InList("505 506 510 540 520 521 539", tag)) continue;
            if (bDisplayLabels_ && FldNorm().starts_with("ALSO AVAILABLE AS")) continue;
            std::string e;
            if (tag == "500") {
                std::string label;
                // A 500 can carry its display label behind a tab in its first subfield: Cover
                // damaged, tab, Condition gives the label Condition.
                SfdMoveFirst(true);
                const std::string first = SfdText();
                const std::size_t tab = first.find('\t');
                if (tab != std::string::npos)
                    label = " displayLabel=" + AddQuotes(XmlConditionText(first.substr(tab + 1)));
                e = XmlElementFromSubfields("note" + label, 0, "a", "", " ", bDisplayLabels_, true);
            } else {
                std::string link, type;
                if (SfdFindFirst("u")) link = " xlink:href=" + AddQuotes(xml::XmlUriText(SfdText()));
                if (tag == "511") type = " type=" + AddQuotes("performers");
                if (tag == "518") type = " type=" + AddQuotes("venue");
                SfdMoveTop();
                // The codes leave out u, which has already become the link, and 6 and 8, which
                // hold linking data and not note text.
                e = XmlElementFromSubfields("note" + link + type, 0, "abcdefghijklmnopqrstvwxyz01234579", "", " ",
                                            false, false);
            }
            if (!e.empty()) top(e);
        }
    }
    if (FldFindFirst("245") && SfdFindFirst("c")) {
        // The text before the tab is the statement and what follows is its label. Without a tab,
        // find gives npos, and substr then takes the whole text as the statement.
        const std::string text = SfdText();
        const std::size_t tab = text.find('\t');
        const std::string label =
            tab == std::string::npos ? "" : " displayLabel=" + AddQuotes(XmlConditionText(text.substr(tab + 1)));
        top("<note type=" + AddQuotes("statement of responsibility") + label + ">" +
            XmlConditionText(text.substr(0, tab)) + "</note>");
    }
}

}  // namespace quillmark
