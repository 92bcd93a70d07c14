// Relator terms written in full, one subfield per term.
//
// The comma that ends a heading's name before its relator goes on the last
// subfield of the name or dates, never on a link ($6) or sequence ($8) subfield;
// a full stop there becomes the comma unless it ends an initial or an
// abbreviation.
#include "rda/RelatorTerms.h"

#include <map>
#include <string_view>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/AsciiDigit.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"
#include "rda/AddFieldsErrorList.h"
#include "rda/RdaConfigFile.h"

namespace quillmark::rda {

namespace {

// Walks the X00, X10 and X11 headings of a record and replaces the relators it recognises with the
// terms of a table read from a text file. The caller owns the table, which is filled once per
// folder and then reused. A subfield is looked up whole first, then in two parts around "and" or
// "&", each part also without a leading qualifier. A match rebuilds the text of the complete
// field, so the subfield cursor has to be set again afterwards; a subfield that finds no match
// stays as it is and goes to the error list.
constexpr std::string_view kFileName = "RdaSubfieldEAbbreviations.txt";

// The prefix is in comparison form and ends in a blank, so one piece can match no more than one
// entry: "SUPPOSED AUTHOR" does not start with "SUPP ". The word is written before the term, and
// toJ moves the result to $j.
struct Qualifier {
    std::string_view prefix;
    std::string_view word;
    bool toJ;
};

constexpr Qualifier kQualifiers[] = {
    {"JOINT ", "joint", false},         {"JT ", "joint", false},
    {"SUPP ", "supposed", true},        {"SUPPOSED ", "supposed", true},
    {"ATTRIB ", "attributed", true},    {"ATTRIBUTED ", "attributed", true},
};

// A full stop that ends an initial ("J.") or an abbreviation ("Jr.") stays.
bool FullStopEndsAbbreviation(const std::string& text) {
    // The text must end in a full stop, since its last character is dropped without a look.
    std::string word = text.substr(0, text.size() - 1);
    // Only the last word counts: "Smith, John J." leaves "J", an initial, while "Smith, John."
    // leaves "John", whose stop may become a comma.
    if (const auto blank = word.find_last_of(" ,("); blank != std::string::npos) word.erase(0, blank + 1);
    if (word.size() == 1 && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'))) return true;
    if (word.find('.') != std::string::npos) return true;  // "Ph.D."
    static constexpr std::string_view kAbbreviations[] = {"Jr", "Sr", "Esq", "Bart", "ca", "fl", "Mr",
                                                         "Mrs", "Dr", "St", "Rev", "Hon", "Prof"};
    for (const std::string_view a : kAbbreviations) {
        if (word == a) return true;
    }
    return false;
}

struct Subfield {
    std::string code;
    std::string text;
};

// The field's live subfields, the examined one at index examined.
std::vector<Subfield> LiveSubfields(Utf8MarcRecordClass& record, int examinedPointer, std::size_t& examined) {
    std::vector<Subfield> out;
    if (!record.SfdMoveFirst(true)) return out;
    do {
        if (record.SfdPointer() == examinedPointer) examined = out.size();
        out.push_back({record.SfdCode(), record.SfdText()});
    } while (record.SfdMoveNext(true));
    return out;
}

// newText must already begin with its delimiter and code; the closing punctuation is added here.
// For example, $a "Smith, John." before an examined $e becomes "Smith, John,", and a new "editor"
// in last place becomes "editor.".
void RewriteField(Utf8MarcRecordClass& record, int examinedPointer, const std::string& newText) {
    const std::string delimiter = record.MarcDelimiter();
    std::size_t examined = 0;
    std::vector<Subfield> subfields = LiveSubfields(record, examinedPointer, examined);

    // The comma before the relator goes on the last subfield that is not a control subfield.
    for (std::size_t i = examined; i-- > 0;) {
        if (IsDigitCode(subfields[i].code)) continue;
        std::string& t = subfields[i].text;
        // A comma is not doubled, and open dates such as "1950-" take none.
        if (t.ends_with(",") || t.ends_with("-")) break;
        if (t.ends_with(".") && !FullStopEndsAbbreviation(t)) t.back() = ',';
        else t += ",";
        break;
    }
    std::string field;
    for (std::size_t i = 0; i < examined; ++i) {
        DoEvents();
        field += delimiter + subfields[i].code + subfields[i].text;
    }
    field += newText;
    if (examined + 1 < subfields.size()) {
        // Only the very next subfield decides: one with a digit code is no part of the readable
        // heading, so the term closes with a full stop; before another one it takes a comma.
        field += IsDigitCode(subfields[examined + 1].code) ? "." : ",";
        for (std::size_t i = examined + 1; i < subfields.size(); ++i) {
            DoEvents();
            field += delimiter + subfields[i].code + subfields[i].text;
        }
    } else {
        field += ".";
    }
    record.FldText(field);
}

// The code and term of a table entry "x:term" (code x) or "term" (code unchanged).
void SplitCode(std::string& term, std::string& code) {
    // Without the prefix, code keeps the value the caller gave it, so a code set earlier stays in
    // force.
    if (term.size() > 1 && term[1] == ':') {
        code = term.substr(0, 1);
        term.erase(0, 2);
    }
}

// The field is written only once every piece has been recognised, so a failure in the second piece
// leaves the first unwritten as well.
void ExamineSubfield(Utf8MarcRecordClass& record, const std::string& tag, bool meeting,
                     const std::map<std::string, std::string, std::less<>>& table) {
    const std::string code = record.SfdCode();
    const std::string text = record.SfdText();
    const std::string N = record.SfdNorm();
    const int pointer = record.SfdPointer();
    const std::string delimiter = record.MarcDelimiter();

    if (N.empty()) {
        AppendToErrorList(tag, code, "Empty subfield");
        return;
    }
    // Three characters without a full stop, such as "aut" or "aut,", look like a relator code and
    // are reported; "ill." and "ill.," pass on to the table.
    if (N.size() == 3) {
        const bool periodOk = text.ends_with(",") ? text.ends_with(".,") : text.ends_with(".");
        if (!periodOk) {
            AppendToErrorList(tag, code, "3-character code; may be $4");
            return;
        }
    }
    std::string outCode = code;
    if (const auto it = table.find(N); it != table.end()) {
        if (meeting && code == "e") {
            // In a meeting heading a $e found whole in the table is never rewritten; these two
            // terms are passed over in silence, others are reported.
            if (N != "CHOR" && N != "SINGERS") AppendToErrorList(tag, code, "Conference $e should be $j: " + N);
            return;
        }
        std::string term = it->second;
        SplitCode(term, outCode);
        RewriteField(record, pointer, delimiter + outCode + term);
        // Writing the field text replaces the subfields, so the position is set again for the
        // caller's SfdMoveNext loop.
        record.SfdPointer(pointer);
        return;
    }

    std::vector<std::string> pieces;
    // The split is made once, at the first " AND " (5 characters) or, failing that, " & " (3).
    // With "A AND B AND C" the second piece is "B AND C", which must be found as it stands.
    if (const auto at = N.find(" AND "); at != std::string::npos) {
        pieces = {N.substr(0, at), N.substr(at + 5)};
    } else if (const auto amp = N.find(" & "); amp != std::string::npos) {
        pieces = {N.substr(0, amp), N.substr(amp + 3)};
    } else {
        pieces = {N};
    }
    // The qualifier and outCode outlive a piece: "JOINT AUTHOR AND EDITOR" puts "joint" before
    // both terms.
    std::string qualifierWord, newText;
    for (const std::string& piece : pieces) {
        DoEvents();
        std::string term;
        if (const auto it = table.find(piece); it != table.end()) {
            term = it->second;
        } else {
            bool found = false;
            for (const Qualifier& q : kQualifiers) {
                if (!piece.starts_with(q.prefix)) continue;
                const auto rest = table.find(std::string_view(piece).substr(q.prefix.size()));
                if (rest == table.end()) break;
                qualifierWord = q.word;
                if (q.toJ) outCode = "j";
                term = rest->second;
                found = true;
                break;
            }
            if (!found) {
                AppendToErrorList(tag, code, "Text not recognized: " + N);
                return;
            }
        }
        // A term of the table that names its own subfield code is written under it.
        SplitCode(term, outCode);
        // The comma closes the previous term, ahead of the next delimiter.
        if (!newText.empty()) newText += ",";
        newText += delimiter + outCode + (qualifierWord.empty() ? "" : qualifierWord + " ") + term;
    }
    // The final code is tested here, not the original one: a $e that a qualifier such as "SUPP "
    // has turned into $j goes through.
    if (meeting && outCode == "e") {
        AppendToErrorList(tag, code, "Conference $e should be $j: " + N);
        return;
    }
    RewriteField(record, pointer, newText);
    record.SfdPointer(pointer);
}

}  // namespace

// A failed opening is remembered too: the same folder is not tried again, and later calls return
// the stored Opened.
bool LoadSubfieldEAbbreviations(RelatorTermTable& table, const std::string& folder, Utf8MarcRecordClass& record) {
    if (table.Loaded && table.Folder == folder) return table.Opened;
    table = RelatorTermTable{true, false, folder, {}};
    std::vector<std::string> lines;
    if (!ReadConfigurationLines(folder, kFileName, lines)) return false;
    table.Opened = true;
    for (const std::string& line : lines) {
        DoEvents();
        if (line.starts_with("#")) continue;
        const auto tab = line.find('\t');
        std::string first = line.substr(0, tab);
        const std::string second = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        const bool same = second.empty() || second == "(same)";
        const std::string term = same ? first : second;
        // The full term becomes a key as well, so "ed.\teditor" also recognises a subfield that
        // already reads "editor", and only its punctuation is redone.
        if (!same && second != first) {
            const std::string key = record.NormString(second, true);
            // On a duplicate key the earlier line of the file wins, because try_emplace does not
            // overwrite.
            if (!key.empty()) table.Terms.try_emplace(key, term);
        }
        // The code prefix leaves the key only; term was copied before this and keeps it. So
        // "j:host" is found under the form of "host" and is still written to $j.
        if (first.size() > 1 && first[1] == ':') first.erase(0, 2);
        const std::string key = record.NormString(first, true);
        if (!key.empty()) table.Terms.try_emplace(key, term);
    }
    return true;
}

void ExpandRelatorTerms(Utf8MarcRecordClass& record, const std::string& folder, RelatorTermTable& table) {
    // A missing file is not reported of itself: every term is then reported as not
    // recognised, which tells the cataloguer the same.
    LoadSubfieldEAbbreviations(table, folder, record);
    record.FldMoveTop();
    while (record.FldMoveNext(true)) {
        const std::string tag = record.FldTag();
        // The length test comes first because the first octet and the last two are read on their
        // own.
        if (tag.size() != 3 || std::string_view("14678").find(tag[0]) == std::string_view::npos) continue;
        const std::string last2 = tag.substr(1);
        if (last2 != "00" && last2 != "10" && last2 != "11") continue;
        const bool meeting = last2 == "11";
        if (!record.SfdMoveFirst(true)) continue;
        do {
            DoEvents();
            const std::string code = record.SfdCode();
            // $j is examined in X11 headings only; in X00 and X10 it is left alone.
            if (code == "e" || (code == "j" && meeting)) ExamineSubfield(record, tag, meeting, table.Terms);
        } while (record.SfdMoveNext(true));
    }
}

}  // namespace quillmark::rda
