// The record's XML output frame: the choice of document by form code and record
// format, the borrowing of cursors and character set, and the element writers.
#include <algorithm>
#include <optional>

#include "marc/Utf8MarcRecordClass.h"
#include "chars/Utf8Codec.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlSchemaForms.h"
#include "marc/xml/XmlText.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// Turns the record into one XML text chosen by a form code. XMLRecordOut settles the kind of
// document from the form and the record format, holds the record in UTF-8 through XmlBorrow while
// a body writer appends to the text, and gets the record's state and cursor back when the borrow
// ends. XmlElementFromSubfields builds one element from the subfields at the shared cursor, moving
// that cursor as it reads. It depends on the schema kind that XMLRecordOut sets beforehand, since
// outside a MODS or MADS document it drops display labels.
bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// The separator before a subfield in a template: what follows the first
// occurrence of its code, up to the next lower-case letter; a blank for a code
// the template does not hold.
std::string TemplateSeparator(const std::string& templ, const std::string& code) {
    // An empty code is found at 0, so the next line has to test for it separately.
    const std::size_t at = templ.find(code);
    if (code.empty() || at == std::string::npos) return " ";
    std::size_t end = at + 1;
    while (end < templ.size() && !IsLowerLetter(templ[end])) ++end;
    // With the template "a, b: c", code "a" is at 0 and the scan stops at "b" (3), which gives ",
    // "; code "b" gives ": ", and that is what the caller puts before a $b.
    return templ.substr(at + 1, end - at - 1);
}

// The first `count` characters of a UTF-8 text (all of it when shorter).
std::size_t OctetsOfCharacters(const std::string& s, int count) {
    // Characters are stepped over by their lead octet, so a combining mark counts as a character
    // of its own.
    std::size_t at = 0;
    for (int k = 0; k < count && at < s.size(); ++k)
        at += static_cast<std::size_t>(utf8::OctetCount(static_cast<unsigned char>(s[at])));
    // A character cut off at the end of the text may announce more octets than are left; the clamp
    // keeps the result a valid cut position.
    return std::min(at, s.size());
}

}  // namespace

// A record held in another set is brought into UTF-8 for the document; the
// translation there and back is no identity (a byte without a mapping comes back
// as its label), so what it touches is kept and put back whole.
class Utf8MarcRecordClass::XmlBorrow {
public:
    // The cursor is copied before the test of the set, because writing a document moves it even
    // when the record is already in UTF-8.
    explicit XmlBorrow(Utf8MarcRecordClass& r) : r_(r), cursor_(r.cursor_) {
        if (r.CharacterSetOut() == "U") return;
        // The values are given in the order Saved declares its members. Many neighbours are bools,
        // so two of them swapped would still compile and be put back into the wrong flags.
        saved_.emplace(Saved{r.fields_, r.leader_, r.loadWarnings_, r.characterSetOut_, r.utf8Mode_, r.ulcFlag_,
                             r.marcRecordTranslated_, r.marcRecordModified_, r.fldsOutOfOrder_,
                             r.subfieldsOutOfOrder_, r.sfdOrderChanged_, r.fldOrderChanged_,
                             r.fldsWithSfdsOutOfOrder_, r.charactersDecomposed_,
                             r.normalizationScheme_, r.characterEncodingScheme_, r.isMarcErrorText_});
        // This comes after the copies are taken, as the translation changes the very members they
        // keep.
        r.CharacterSetOut("U");
    }
    // Runs on every way out of the borrowing block, an exception included.
    ~XmlBorrow() {
        if (saved_) {
            Saved& s = *saved_;
            r_.fields_ = std::move(s.fields);
            r_.leader_ = std::move(s.leader);
            r_.loadWarnings_ = std::move(s.loadWarnings);
            r_.characterSetOut_ = std::move(s.characterSetOut);
            r_.utf8Mode_ = s.utf8Mode;
            r_.ulcFlag_ = s.ulcFlag;
            r_.marcRecordTranslated_ = s.marcRecordTranslated;
            r_.marcRecordModified_ = s.marcRecordModified;
            r_.fldsOutOfOrder_ = s.fldsOutOfOrder;
            r_.subfieldsOutOfOrder_ = s.subfieldsOutOfOrder;
            r_.sfdOrderChanged_ = s.sfdOrderChanged;
            r_.fldOrderChanged_ = s.fldOrderChanged;
            r_.fldsWithSfdsOutOfOrder_ = std::move(s.fldsWithSfdsOutOfOrder);
            r_.charactersDecomposed_ = s.charactersDecomposed;
            r_.normalizationScheme_ = std::move(s.normalizationScheme);
            r_.characterEncodingScheme_ = std::move(s.characterEncodingScheme);
            r_.isMarcErrorText_ = std::move(s.isMarcErrorText);
        }
        // Outside the test, since the cursor is put back for a UTF-8 record too; by now the fields
        // it points into are the ones it was copied with.
        r_.cursor_ = cursor_;
    }
    // A copy would put the state back a second time, over whatever had changed since.
    XmlBorrow(const XmlBorrow&) = delete;
    XmlBorrow& operator=(const XmlBorrow&) = delete;

private:
    struct Saved {
        FieldList fields;
        std::string leader;
        std::vector<LoadWarning> loadWarnings;
        std::string characterSetOut;
        bool utf8Mode, ulcFlag, marcRecordTranslated, marcRecordModified, fldsOutOfOrder, subfieldsOutOfOrder,
            sfdOrderChanged, fldOrderChanged;
        std::string fldsWithSfdsOutOfOrder;
        bool charactersDecomposed;
        std::string normalizationScheme, characterEncodingScheme, isMarcErrorText;
    };
    // Held by reference, so the record must outlive the borrow.
    Utf8MarcRecordClass& r_;
    CursorState cursor_;
    // Empty when the record was already in UTF-8; the destructor then restores the cursor alone.
    std::optional<Saved> saved_;
};

std::string Utf8MarcRecordClass::AddQuotes(const std::string& sInputString) const {
    return xml::AddQuotes(sInputString);
}

std::string Utf8MarcRecordClass::XmlTags(const std::string& sTag, const std::string& sText) const {
    return xml::XmlTags(sTag, sText);
}

std::string Utf8MarcRecordClass::XmlConditionText(const std::string& sText) const {
    return xml::XmlConditionText(sText);
}

std::string Utf8MarcRecordClass::XMLRecordOut(const long& sForm) {
    const std::string format = MarcRecordFormat();
    // The length test is needed because find looks for a substring: an empty format, or one such
    // as "BD", would otherwise count as bibliographic.
    const bool bibliographic = format.size() == 1 && std::string_view("BDFMPSU").find(format) != std::string_view::npos;
    enum class Kind { None, MarcXml, Mods, Mads, RdfDc, OaiDc } kind = Kind::None;
    switch (sForm) {
        case 0: kind = Kind::MarcXml; break;
        case 1:
        case 3:
        // The three forms choose alike; form 5 differs only in turning bDisplayLabels_ on below.
        case 5: kind = format == "A" ? Kind::Mads : bibliographic ? Kind::Mods : Kind::None; break;
        case 2: kind = bibliographic ? Kind::RdfDc : Kind::None; break;
        case 4: kind = bibliographic ? Kind::OaiDc : Kind::None; break;
        default: break;
    }
    // Leaves before the borrow, so a form that does not suit the format gives an empty text and
    // costs no translation.
    if (kind == Kind::None) return {};

    std::string doc;
    {
        // Every text is read in UTF-8, so that it is translated before it is
        // escaped and the document is UTF-8 whatever set the record is held in.
        XmlBorrow borrow(*this);
        // Both members are set before a body writer runs, because XmlElementFromSubfields reads
        // xmlSchema_ while the body is being built.
        bDisplayLabels_ = sForm == 5;
        xmlSchema_ = kind == Kind::Mods   ? XmlSchemaKind::Mods
                     : kind == Kind::Mads ? XmlSchemaKind::Mads
                     : kind == Kind::MarcXml ? XmlSchemaKind::None
                                             : XmlSchemaKind::DublinCore;
        doc = std::string(xml::kDeclaration);
        switch (kind) {
            case Kind::MarcXml: AppendMarcXmlBody(doc); break;
            case Kind::Mods: AppendModsBody(doc); break;
            case Kind::Mads: AppendMadsBody(doc); break;
            // Only the two Dublin Core kinds get here; the flag tells the RDF form from the OAI
            // one.
            default: AppendDublinCoreBody(doc, kind == Kind::RdfDc); break;
        }
        bDisplayLabels_ = false;
        xmlSchema_ = XmlSchemaKind::None;
    }
    // A superscript zero is written as the degree sign it stands for.
    return vb::Replace(doc, "\xE2\x81\xB0", "\xC2\xB0");
}

// Joins the wanted subfields from the cursor onwards into one element, which sPath may wrap in
// outer ones. The cursor ends on the last subfield before a stop code, or where the field ends.
// The subfield it starts on is not tested against the stop codes.
std::string Utf8MarcRecordClass::XmlElementFromSubfields(std::string sPath, int iNonfilingCount,
                                                         const std::string& sCodesToTake,
                                                         const std::string& sStopCodes,
                                                         const std::string& sSeparators, bool bTitleCleanUp,
                                                         bool bNoDisplayLabel) {
    // The outermost brackets may be given or left out; without them each "><" in the path is a
    // border between two elements.
    if (!sPath.empty() && sPath.front() == '<') sPath.erase(0, 1);
    if (!sPath.empty() && sPath.back() == '>') sPath.pop_back();
    std::string closing;
    for (std::size_t start = 0;;) {
        const std::size_t split = sPath.find("><", start);
        const std::string part = sPath.substr(start, split == std::string::npos ? std::string::npos : split - start);
        // Each end tag goes in front of the earlier ones and loses its attributes: "name
        // type="personal"><namePart" gives "</namePart></name>".
        closing.insert(0, "</" + part.substr(0, part.find(' ')) + ">");
        if (split == std::string::npos) break;
        start = split + 2;
    }
    // A single lower-case letter makes the separators a template, so a plain separator cannot hold
    // a word such as " and ".
    const bool templ = sSeparators.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;

    std::string joined, nonSort, label;
    bool joinedStarted = false;
    for (;;) {
        const std::string code = SfdCode();
        if (!code.empty() && sCodesToTake.find(code) != std::string::npos) {
            std::string text = SfdText();
            // A TAB in the subfield text parts the text proper from its display label.
            const std::size_t tab = text.find('\t');
            if (tab != std::string::npos) {
                label = bNoDisplayLabel ? std::string()
                                        : " displayLabel=" + xml::AddQuotes(xml::XmlConditionText(text.substr(tab + 1)));
                text.erase(tab);
            } else {
                // The last subfield taken decides the label: one without a TAB removes the label
                // of an earlier one.
                label.clear();
            }
            if (iNonfilingCount > 0) {
                // The count is in characters, so in UTF-8 it is first turned into octets, lest the
                // cut fall inside a character.
                const std::size_t cut = Utf8Mode() ? OctetsOfCharacters(text, iNonfilingCount)
                                                   : std::min(text.size(), static_cast<std::size_t>(iNonfilingCount));
                nonSort = text.substr(0, cut);
                text.erase(0, cut);
                // Only the first subfield taken loses its nonfiling characters.
                iNonfilingCount = 0;
            }
            // While nothing but empty texts has been taken, the next text replaces them, so the
            // result does not begin with a separator.
            if (!joinedStarted || joined.empty()) {
                joined = text;
                joinedStarted = true;
            } else {
                joined += (templ ? TemplateSeparator(sSeparators, code) : sSeparators) + text;
            }
        }
        if (!SfdMoveNext(true)) break;
        const std::string next = SfdCode();
        if (!next.empty() && sStopCodes.find(next) != std::string::npos) {
            // Steps back so that the caller's next move forward lands on the stop subfield.
            SfdMovePrev(true);
            break;
        }
    }
    if (joined.empty()) return {};
    // Takes off one closing mark, "Hamlet /" becoming "Hamlet"; a path with attributes or outer
    // elements does not match and keeps it.
    if (bTitleCleanUp && (sPath == "title" || sPath == "subTitle") && (joined.back() == ':' || joined.back() == '/')) {
        joined.pop_back();
        joined = vb::Trim(joined);
    }
    // Escaped once, after joining, so that the separators are covered too.
    const std::string escaped = xml::XmlConditionText(joined);
    // Without a path there is no element to carry a label, and the nonfiling part is not returned
    // either.
    if (sPath.empty()) return escaped;
    // A label goes only where the document's schema lets the element carry one,
    // and never beside a label that the caller gave the element.
    const std::size_t lastPart = sPath.rfind("><");
    // The label is written just before the last ">", so it is the innermost element that must
    // allow it.
    const std::string element = sPath.substr(lastPart == std::string::npos ? 0 : lastPart + 2);
    const std::string elementName = element.substr(0, element.find(' '));
    if (!label.empty() && (element.find(" displayLabel=") != std::string::npos ||
                           !(xmlSchema_ == XmlSchemaKind::Mods ? xml::ModsElementTakesDisplayLabel(elementName)
          : xmlSchema_ == XmlSchemaKind::Mads ? xml::MadsElementTakesDisplayLabel(elementName)
                                               : false)))
        label.clear();
    std::string out;
    if (!nonSort.empty()) out += "<nonSort>" + xml::XmlConditionText(nonSort) + "</nonSort>";
    // The nonfiling part stands before the whole path: "<nonSort>The
    // </nonSort><title>Hamlet</title>".
    return out + "<" + sPath + label + ">" + escaped + closing;
}

}  // namespace quillmark
