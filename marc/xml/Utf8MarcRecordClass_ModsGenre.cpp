// The MODS type of resource and genres: terms of the MARC genre list read from
// the leader, 008 and 007, then the 655 fields.
#include <string_view>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/XmlLayout.h"
#include "marc/xml/XmlText.h"
#include "marc/xml/XmlVocabularies.h"

namespace quillmark {
namespace {

// Pairs a code with its term. The tables are searched from front to back, so where several codes
// apply, the order of the rows is the order of the genre elements.
struct Term {
    char code;
    const char* term;
};

// Serves books and serials alike, so a change here reaches both branches of
// XmlRecordOutGenreSection.
constexpr Term kBookContents[] = {
    {'a', "abstract or summary"}, {'b', "bibliography"}, {'c', "catalog"}, {'d', "dictionary"},
    {'e', "encyclopedia"}, {'f', "handbook"}, {'g', "legal article"}, {'i', "index"}, {'j', "patent"},
    {'k', "discography"}, {'l', "legislation"}, {'m', "theses"}, {'n', "survey of literature"},
    {'o', "review"}, {'p', "programmed text"}, {'q', "filmography"}, {'r', "directory"}, {'s', "statistics"},
    {'t', "technical report"}, {'v', "legal case and case notes"}, {'w', "law report or digest"},
    {'z', "treaty"}};
// A code without a row, such as 0, gives no genre.
constexpr Term kLiteraryForm[] = {{'1', "fiction"}, {'c', "comic strip"}, {'d', "drama"}, {'e', "essay"},
                                  {'f', "novel"}, {'h', "humor, satire"}, {'i', "letter"}, {'j', "short story"},
                                  {'p', "poetry"}, {'s', "speech"}};
// The four codes all give the same term, so the kind of biography does not show in the output.
constexpr Term kBiography[] = {{'a', "biography"}, {'b', "biography"}, {'c', "biography"}, {'d', "biography"}};
constexpr Term kConference[] = {{'1', "conference publication"}};
constexpr Term kFestschrift[] = {{'1', "festschrift"}};
constexpr Term kSerialType[] = {{'d', "database"}, {'l', "looseleaf"}, {'m', "series"},
                                {'n', "newspaper"}, {'p', "periodical"}, {'w', "web site"}};
// Here k stands before i, so a record with both codes gets humor, satire ahead of instruction.
constexpr Term kMusicText[] = {
    {'a', "autobiography"}, {'b', "biography"}, {'c', "conference publication"}, {'d', "drama"},
    {'e', "essay"}, {'f', "fiction"}, {'g', "reporting"}, {'h', "history"}, {'k', "humor, satire"},
    {'i', "instruction"}, {'j', "language instruction"}, {'m', "memoir"}, {'o', "folktale"},
    {'p', "poetry"}, {'r', "rehearsal"}, {'s', "speech"}, {'t', "interview"}};
constexpr Term kMapType[] = {{'a', "map"}, {'b', "map"}, {'c', "map"}, {'d', "globe"}, {'e', "atlas"}};
constexpr Term kVisualType[] = {
    {'a', "art original"}, {'b', "kit/graphic"}, {'c', "art reproduction"}, {'d', "diorama"},
    {'f', "filmstrip"}, {'i', "picture"}, {'k', "graphic"}, {'l', "technical drawing"},
    {'m', "motion picture"}, {'n', "chart"}, {'o', "flash card"}, {'p', "microscope slide"}, {'q', "model"},
    {'r', "realia"}, {'s', "slide"}, {'t', "transparency"}, {'v', "videorecording"}, {'w', "toy"}};
constexpr Term kFileType[] = {{'a', "numeric data"}, {'e', "database"}, {'f', "font"}, {'g', "game"}, {'h', "sound"}};

// Taking the array by reference makes its length known, so the tables need no end marker. An empty
// value, a longer one or an unknown code gives null, which the write lambda ignores, so its
// callers can pass the result straight on.
template <std::size_t N>
const char* SingleTerm(const Term (&terms)[N], const std::string& value) {
    if (value.size() != 1) return nullptr;
    for (const Term& t : terms)
        if (t.code == value[0]) return t.term;
    return nullptr;
}

const char* ResourceType(char type) {
    // The letters t, d and f share a term with a, c and e. What sets them apart goes into the
    // manuscript attribute, which the caller adds. A letter without a term gives null, and no
    // typeOfResource is written.
    switch (type) {
        case 'a': case 't': return "text";
        case 'c': case 'd': return "notated music";
        case 'e': case 'f': return "cartographic";
        case 'g': return "moving image";
        // The schema's spelling of the two kinds of sound recording.
        case 'i': return "sound recording-nonmusical";
        case 'j': return "sound recording-musical";
        case 'k': return "still image";
        case 'm': return "software, multimedia";
        case 'p': return "mixed material";
        case 'r': return "three dimensional object";
        default: return nullptr;
    }
}

}  // namespace

// Gathers the attributes before it knows whether the type has a term; without one they are dropped
// together with the element. Each attribute text starts with a blank, so it can be put straight
// behind the element name.
void Utf8MarcRecordClass::AppendModsTypeAndGenre(std::string& doc) {
    const std::string type = GetLeaderValue(6, 1);
    std::string attributes;
    if (GetLeaderValue(7, 1) == "c") attributes += " collection=" + xml::AddQuotes("yes");
    if (type == "d" || type == "f" || type == "p" || type == "t") attributes += " manuscript=" + xml::AddQuotes("yes");
    // The length is checked first, so an empty leader value is not indexed.
    if (const char* resource = type.size() == 1 ? ResourceType(type[0]) : nullptr) {
        doc += xml::kLine2;
        doc += xml::XmlTags("typeOfResource" + attributes, resource);
    }

    // The callee adds to doc itself and also returns a copy of the whole text, so this assignment
    // puts the same text back. Appending the result instead would double the document.
    doc = XmlRecordOutGenreSection(doc, std::string(xml::kLine2));

    if (!FldMoveTop()) return;
    while (FldFindNext("655")) {
        const std::string ind2 = FldInd2();
        std::string subfield2;
        // $2 names the source of the term when the second indicator is 7. For other values it is
        // not looked up, and the empty text goes on.
        if (ind2 == "7" && SfdFindFirst("2")) subfield2 = xml::XmlConditionText(SfdText());
        const std::string authority = xml::SourceOfSecondIndicator(ind2.empty() ? ' ' : ind2[0], subfield2);
        std::string path = "genre";
        if (!authority.empty()) path += " authority=" + xml::AddQuotes(authority);
        // The search for $2 may have moved the subfield cursor, so it goes back to the top before
        // the text is built.
        SfdMoveTop();
        const std::string element = XmlElementFromSubfields(path, 0, "abvxyz", "", " - ", false, false);
        if (element.empty()) continue;
        doc += xml::kLine2;
        doc += element;
    }
}

// Picks the 008 positions and the table by format, since the same position means different things
// in different formats. A format other than the six tested leaves sOut as it was.
std::string Utf8MarcRecordClass::XmlRecordOutGenreSection(std::string& sOut, const std::string& sCrlfTabTab) {
    auto write = [&](const char* term) {
        if (term == nullptr) return;
        sOut += sCrlfTabTab;
        sOut += xml::XmlTags("genre authority=" + xml::AddQuotes("marcgt"), term);
    };
    // Every code of the list that occurs anywhere in the text, in list order.
    auto eachIn = [&](const auto& terms, const std::string& text) {
        // Goes through the table and not through the text, so a code that occurs twice gives one
        // element: positions holding i, b, b and a blank give bibliography and then index.
        for (const Term& t : terms)
            if (text.find(t.code) != std::string::npos) write(t.term);
    };
    const std::string format = MarcRecordFormat();
    if (format == "B") {
        eachIn(kBookContents, Get008Value(24, 4));
        write(SingleTerm(kConference, Get008Value(29, 1)));
        write(SingleTerm(kFestschrift, Get008Value(30, 1)));
        write(SingleTerm(kLiteraryForm, Get008Value(33, 1)));
        write(SingleTerm(kBiography, Get008Value(34, 1)));
    } else if (format == "S") {
        write(SingleTerm(kSerialType, Get008Value(21, 1)));
        const std::string contents = Get008Value(24, 4);
        // The loop of eachIn is written out again here because code j is left out for serials.
        for (const Term& t : kBookContents)
            if (t.code != 'j' && contents.find(t.code) != std::string::npos) write(t.term);
        write(SingleTerm(kConference, Get008Value(29, 1)));
    } else if (format == "M") {
        eachIn(kMusicText, Get008Value(30, 2));
    } else if (format == "P") {
        const char* term = SingleTerm(kMapType, Get008Value(25, 1));
        // The 007 fields are a second choice, read when the 008 gives no term, so the two sources
        // do not both name the map type.
        if (term != nullptr) {
            write(term);
        } else if (FldMoveTop()) {
            while (FldFindNext("007")) {
                // The first character has to be a, for a map, and the second gives the kind: aj
                // writes map. A shorter text is cut without error and matches none of the tests.
                const std::string kind = FldText().substr(0, 2);
                if (kind == "ad") write("atlas");
                if (kind == "aj") write("map");
                if (kind == "aq") write("model");
                if (kind == "ar") write("remote sensing image");
            }
        }
    } else if (format == "F") {
        write(SingleTerm(kVisualType, Get008Value(33, 1)));
    } else if (format == "D") {
        write(SingleTerm(kFileType, Get008Value(26, 1)));
    }
    return sOut;
}

}  // namespace quillmark
