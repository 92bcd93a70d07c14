// The MODS origin information: places, publisher, dates, edition, issuance and
// frequency, from the 008, 044, 245, 260, 033, 046, 250, 310 and 321 fields.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlText.h"

namespace quillmark {

// Gathers the children of one originInfo element in a local string and appends the finished
// element to doc at the end. The numbered steps fix the order of the children, whatever the order
// of the fields in the record. They share the record's field and subfield cursors: a find call
// places a cursor, and the next text read or search starts from there, so calls inside a step
// can't be reordered freely. The imprint step in particular depends on the title step before it.
// Issuance is written unconditionally, so the element is not left empty.
void Utf8MarcRecordClass::AppendModsOriginInfo(std::string& doc) {
    using xml::AddQuotes;
    using xml::XmlConditionText;
    using xml::XmlTags;
    std::string children;
    // The first child takes kTab3 because the opening tag is followed by kNewLine; a later child
    // has to end the line before it and takes kLine3 instead.
    auto add = [&](const std::string& child) {
        children += children.empty() ? std::string(xml::kTab3) : std::string(xml::kLine3);
        children += child;
    };
    auto place = [&](const std::string& type, const std::string& text) {
        add(XmlTags("place", XmlTags("placeTerm type=" + AddQuotes(type) + " authority=" + AddQuotes("marccountry"),
                                     XmlConditionText(text))));
    };

    // 1. The place code of the 008.
    const std::string placeCode = Get008Value(15, 3);
    // Three blanks mean no place was coded, and a single fill character is enough to drop the
    // code: "nyu" is written, "|||" and "ny|" are not.
    if (placeCode != "   " && placeCode.find('|') == std::string::npos) place("code", placeCode);
    // 2. The first 044.
    if (FldFindFirst("044") && SfdFindFirst("a")) place("text", SfdText());
    // 3. Dates of the first 245.
    const bool have245 = FldFindFirst("245");
    // $g is tried only when there is no $f. The short circuit leaves the subfield cursor on the
    // one that was found, and that is the one SfdText reads.
    if (have245 && (SfdFindFirst("f") || SfdFindFirst("g"))) {
        std::string text = SfdText();
        // Keeps what stands before the first tab. Without a tab, find returns npos and substr
        // keeps the whole text.
        text = text.substr(0, text.find('\t'));
        add(XmlTags("dateIssued", XmlConditionText(text)));
    }
    // 4. The imprints that follow the first 245.
    if (have245) {
        // The search goes on from the 245 found above, so a 260 standing before it is not read.
        // Moving the field cursor between the two steps would change which imprints are found.
        while (FldFindNext("260")) {
            // Each of these tests takes the first subfield with its code, so a second $b in the
            // same 260 adds no second publisher.
            if (SfdFindFirst("a")) place("text", SfdText());
            if (SfdFindFirst("b")) add(XmlTags("publisher", XmlConditionText(SfdText())));
            if (SfdFindFirst("c")) add(XmlTags("dateIssued", XmlConditionText(SfdText())));
            if (SfdFindFirst("g")) add(XmlTags("dateCreated", XmlConditionText(SfdText())));
        }
    }
    // 5. Date 1 and Date 2 of the 008 by the type of date; in form 5 the first
    // date written is the key date.
    {
        const std::string typeOfDate = Get008Value(6, 1);
        const std::string date1 = Get008Value(7, 4);
        const std::string date2 = Get008Value(11, 4);
        // Ensures that at most one date carries keyDate. When bDisplayLabels_ is off, key is empty
        // and the flag stays false, which has no effect on the output.
        bool bKeyDateWritten = false;
        const std::string key = bDisplayLabels_ ? " keyDate=" + AddQuotes("yes") : "";
        const std::string marc = " encoding=" + AddQuotes("marc");
        const std::string questionable = " qualifier=" + AddQuotes("questionable");
        auto date = [&](const std::string& element, const std::string& attributes, const std::string& value) {
            add(XmlTags(element + attributes, XmlConditionText(value)));
        };
        const bool single = typeOfDate == "e" || typeOfDate == "p" || typeOfDate == "r" || typeOfDate == "s";
        const bool range = typeOfDate == "c" || typeOfDate == "d" || typeOfDate == "i" || typeOfDate == "k" ||
                           typeOfDate == "m" || typeOfDate == "u";
        const bool doubtful = typeOfDate == "q";
        const bool copyright = typeOfDate == "t";
        const std::string qualifier = doubtful ? questionable : "";
        if (single || range || doubtful || copyright) {
            // Only four blanks count as absent; a partly known year such as "19uu" is written as
            // it stands.
            if (date1 != "    ") {
                const std::string point = single || copyright ? "" : " point=" + AddQuotes("start");
                date("dateIssued", key + qualifier + marc + point, date1);
                bKeyDateWritten = bDisplayLabels_;
            }
            if ((range || doubtful || copyright) && date2 != "    ") {
                // Date 2 becomes the key date only when Date 1 was blank and so did not take that
                // role.
                const std::string dateKey = bKeyDateWritten ? "" : key;
                if (copyright) {
                    date("copyrightDate", dateKey, date2);
                } else {
                    date("dateIssued", dateKey + qualifier + marc + " point=" + AddQuotes("end"), date2);
                }
            }
        }
    }
    // 6. Capture dates.
    if (FldMoveTop()) {
        // The rewind before this loop is needed because the earlier steps leave the field cursor
        // somewhere inside the record.
        while (FldFindNext("033")) {
            if (!SfdFindFirst("a")) continue;
            const std::string ind1 = FldInd1();
            if (ind1 != "0" && ind1 != "1" && ind1 != "2") continue;
            const std::string iso = " encoding=" + AddQuotes("iso8601");
            add(XmlTags("dateCaptured" + iso + " point=" + AddQuotes("start"), XmlConditionText(SfdText())));
            // Continues from the $a found above, so the end of the range is the second $a of the
            // field.
            if (ind1 == "2" && SfdFindNext("a"))
                add(XmlTags("dateCaptured" + iso + " point=" + AddQuotes("end"), XmlConditionText(SfdText())));
        }
    }
    // 7. Dates of the 046 fields, in the order of this table.
    if (FldMoveTop()) {
        static constexpr struct {
            const char* code;
            const char* start;
        } kDates046[] = {{"b", "dateIssued encoding=\"marc\" point=\"start\""},
                         {"d", "dateIssued encoding=\"marc\" point=\"end\""},
                         {"j", "dateModified"},
                         {"k", "dateCreated point=\"start\""},
                         {"l", "dateCreated point=\"end\""},
                         {"m", "dateValid point=\"start\""},
                         {"n", "dateValid point=\"end\""}};
        while (FldFindNext("046")) {
            // The table sets the order inside a field: $l before $k in the record still gives the
            // start of dateCreated ahead of its end.
            for (const auto& d : kDates046)
                if (SfdFindFirst(d.code)) add(XmlTags(d.start, XmlConditionText(SfdText())));
        }
    }
    // 8. Edition.
    if (FldFindFirst("250") && SfdFindFirst("a")) add(XmlTags("edition", XmlConditionText(SfdText())));
    // 9. Issuance.
    const std::string level = GetLeaderValue(7, 1);
    // Only the levels b, i and s are continuing; the other values, a blank included, fall to
    // monographic.
    add(XmlTags("issuance", level == "b" || level == "i" || level == "s" ? "continuing" : "monographic"));
    // 10, 11. Frequency.
    if (FldFindFirst("310") && (SfdFindFirst("a") || SfdFindFirst("b")))
        add(XmlElementFromSubfields("frequency", 0, "ab", "", " ", false, false));
    if (FldMoveTop()) {
        while (FldFindNext("321")) {
            if (SfdFindFirst("a") || SfdFindFirst("b"))
                add(XmlElementFromSubfields("frequency", 0, "ab", "", " ", false, false));
        }
    }

    doc += xml::kLine2;
    doc += "<originInfo>";
    doc += xml::kNewLine;
    doc += children;
    doc += xml::kLine2;
    doc += "</originInfo>";
}

}  // namespace quillmark
