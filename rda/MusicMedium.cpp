// The tables of collective media and ensembles, and the rewriting of music headings.
//
// Each 382 counts its performers in $s: an accompanied piano quintet has a singer
// and five players, six in all, and the singer is the term of the thesaurus,
// without a trailing blank.
#include "rda/MusicMedium.h"

#include <string_view>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark::rda {

namespace {

// Turns a collective medium in $m, such as "strings", into its individual instruments by looking
// it up in two tables. TranslateMusicMedium walks the record and hands one heading at a time, at
// the field cursor, to TranslateMusicHeading, which tries MediumTable first and EnsembleTable when
// the title word is not in it. A match may also write the 382, and in an authority record a
// rewritten 1XX leaves its former text in a new 4XX. The literals below must pass through
// BuildEnsembleTables before a lookup. The steps share the record's cursors, so the heading's
// position is saved before other fields are touched.
struct RowText {
    const char* titleWord;
    const char* key;
    const char* medium;
    // Written with "$" for the subfield delimiter; BuildEnsembleTables puts the record's own
    // delimiter in its place.
    const char* field382;
    bool prefixOnly;
};

// The $s has to equal the sum of the $n counts: 1 + 1 + 1 = 3 here, and 1 + 2 + 1 + 1 = 5 for the
// piano quintet.
constexpr const char* kViolaTrio = "$aviolin$n1$aviola$n1$acello$n1$s3$2lcmpt";
constexpr const char* kPianoTrio = "$apiano$n1$aviolin$n1$acello$n1$s3$2lcmpt";
constexpr const char* kStringQuartet = "$aviolin$n2$aviola$n1$acello$n1$s4$2lcmpt";
constexpr const char* kWoodwindQuartet = "$aflute$n1$aoboe$n1$aclarinet$n1$abassoon$n1$s4$2lcmpt";
constexpr const char* kPianoQuartet = "$apiano$n1$aviolin$n1$aviola$n1$acello$n1$s4$2lcmpt";
constexpr const char* kWindQuintet = "$aflute$n1$aoboe$n1$aclarinet$n1$ahorn$n1$abassoon$n1$s5$2lcmpt";
constexpr const char* kPianoQuintet = "$apiano$n1$aviolin$n2$aviola$n1$acello$n1$s5$2lcmpt";

// Singular and plural need separate rows, because the title word is compared for equality with the
// whole normalised title.
constexpr RowText kMediumRows[] = {
    {"TRIO", "STRINGS", "violin, viola, cello", kViolaTrio, false},
    {"TRIOS", "STRINGS", "violin, viola, cello", kViolaTrio, false},
    {"TRIO", "PIANO STRINGS", "piano, violin, cello", kPianoTrio, false},
    {"TRIOS", "PIANO STRINGS", "piano, violin, cello", kPianoTrio, false},
    {"QUARTET", "STRINGS", "violins (2), viola, cello", kStringQuartet, false},
    {"QUARTETS", "STRINGS", "violins (2), viola, cello", kStringQuartet, false},
    {"QUARTET", "WOODWINDS", "flute, oboe, clarinet, bassoon", kWoodwindQuartet, false},
    {"QUARTETS", "WOODWINDS", "flute, oboe, clarinet, bassoon", kWoodwindQuartet, false},
    {"QUARTET", "PIANO STRINGS", "piano, violin, viola, cello", kPianoQuartet, false},
    {"QUARTETS", "PIANO STRINGS", "piano, violin, viola, cello", kPianoQuartet, false},
    {"QUINTET", "WINDS", "flute, oboe, clarinet, horn, bassoon", kWindQuintet, false},
    {"QUINTETS", "WINDS", "flute, oboe, clarinet, horn, bassoon", kWindQuintet, false},
    {"QUINTET", "PIANO STRINGS", "piano, violins (2), viola, cello", kPianoQuintet, false},
    {"QUINTETS", "PIANO STRINGS", "piano, violins (2), viola, cello", kPianoQuintet, false},
};

// The first match wins, so the order matters. The trio and quartet rows that carry a 382 stand
// before the prefix rows with the same key and no 382; the other way round, "String trio (...)"
// would match the empty one and lose its 382.
constexpr RowText kEnsembleRows[] = {
    {"", "STRING TRIO", "violin, viola, cello", kViolaTrio, false},
    {"", "STRING QUARTET", "violins (2), viola, cello", kStringQuartet, false},
    {"", "WOODWIND QUARTET", "flute, oboe, clarinet, bassoon", kWoodwindQuartet, false},
    {"", "WIND QUINTET", "flute, oboe, clarinet, horn, bassoon", kWindQuintet, false},
    {"", "PIANO TRIO", "piano, violin, cello", kPianoTrio, false},
    {"", "PIANO QUARTET", "piano, violin, viola, cello", kPianoQuartet, false},
    {"", "STRING TRIO ACCOMPANIMENT", "violin, viola, cello accompaniment",
     "$asinger$n1$aviolin$n1$aviola$n1$acello$n1$s4$2lcmpt", false},
    {"", "STRING QUARTET ACCOMPANIMENT", "violins (2), viola, cello accompaniment",
     "$asinger$n1$aviolin$n2$aviola$n1$acello$n1$s5$2lcmpt", false},
    {"", "WOODWIND QUARTET ACCOMPANIMENT", "flute, oboe, clarinet, bassoon accompaniment",
     "$asinger$n1$aflute$n1$aoboe$n1$aclarinet$n1$abassoon$n1$s5$2lcmpt", false},
    {"", "WIND QUINTET ACCOMPANIMENT", "flute, oboe, clarinet, horn, bassoon accompaniment",
     "$asinger$n1$aflute$n1$aoboe$n1$aclarinet$n1$ahorn$n1$abassoon$n1$s6$2lcmpt", false},
    {"", "PIANO TRIO ACCOMPANIMENT", "piano, violin, cello accompaniment",
     "$asinger$n1$apiano$n1$aviolin$n1$acello$n1$s4$2lcmpt", false},
    {"", "PIANO QUARTET ACCOMPANIMENT", "piano, violin, viola, cello accompaniment",
     "$asinger$n1$apiano$n1$aviolin$n1$aviola$n1$acello$n1$s5$2lcmpt", false},
    {"", "PIANO QUINTET", "piano, violins (2), viola, cello", kPianoQuintet, true},
    {"", "PIANO QUINTET ACCOMPANIMENT", "piano, violins (2), viola, cello accompaniment",
     "$asinger$n1$apiano$n1$aviolin$n2$aviola$n1$acello$n1$s6$2lcmpt", true},
    {"", "STRING TRIO", "violin, viola, cello", "", true},
    {"", "STRING QUARTET", "violins (2), viola, cello", "", true},
    {"", "WOODWIND QUARTET", "flute, oboe, clarinet, bassoon", "", true},
    {"", "WIND QUINTET", "flute, oboe, clarinet, horn, bassoon", "", true},
    {"", "PIANO TRIO", "piano, violin, cello", "", true},
};

// Carries one closing mark of the old $m over to the new one, so that "strings," becomes "violin,
// viola, cello,". Without such a mark, or with an empty old text, the medium is returned as it is.
std::string KeepFinalPunctuation(const std::string& medium, const std::string& old) {
    if (!old.empty() && std::string_view(".,;:").find(old.back()) != std::string_view::npos) {
        return medium + old.back();
    }
    return medium;
}

// Puts the cursor on the heading's $m, which must follow its title subfield.
bool FindTitleAndMedium(Utf8MarcRecordClass& record) {
    // $t is tried first because in a name and title heading $a holds the name; $a is the title
    // where there is no $t.
    if (!record.SfdFindFirst("t") && !record.SfdFindFirst("a")) return false;
    return record.SfdMoveNext(true) && record.SfdCode() == "m";
}

// Writes the 382 for a 1XX heading, reusing the first 382 if the record has one. The cursor must
// stand on the heading at the call, since the tag test reads the current field, and it is put back
// there at the end.
void Record382(Utf8MarcRecordClass& record, const std::string& field382, const MusicMediumTables& tables) {
    const int heading = record.FldPointer();
    if (tables.Suppress382 || !record.FldTag().starts_with("1") || field382.empty()) return;
    if (!record.FldFindFirst("382")) {
        record.FldAdd("382", "0 ", field382);
    } else if (record.FldText() != field382) {
        // Written over only when the text differs, so a 382 that is already right is not touched.
        record.FldText(field382);
    }
    record.FldPointer(heading);
}

bool HasSubfield(Utf8MarcRecordClass& record, const char* code) { return record.SfdFindFirst(code); }

}  // namespace

// Copies the literal rows into the tables, using this record's delimiter. Later records reuse the
// result, so they need the same delimiter. Without the Built test, a second call would append the
// rows again.
void BuildEnsembleTables(Utf8MarcRecordClass& record, MusicMediumTables& t) {
    if (t.Built) return;
    const std::string delimiter = record.MarcDelimiter();
    auto make = [&](const RowText& r) {
        return EnsembleRow{r.titleWord, r.key, r.medium, vb::Replace(r.field382, "$", delimiter), r.prefixOnly};
    };
    for (const RowText& r : kMediumRows) t.MediumTable.push_back(make(r));
    for (const RowText& r : kEnsembleRows) t.EnsembleTable.push_back(make(r));
    t.Built = true;
}

// Looks up the pair of title word and $m. A title that normalises to TRIOS with a $m that
// normalises to PIANO STRINGS gives "piano, violin, cello". The result tells the caller whether
// the title word was known, not whether a rewrite took place; "changed" tells that.
bool RewriteMediumSubfieldM(Utf8MarcRecordClass& record, bool& changed, const MusicMediumTables& tables) {
    if (!record.SfdFindFirst("t") && !record.SfdFindFirst("a")) return false;
    const std::string titleWord = record.SfdNorm();
    if (!record.SfdMoveNext(true) || record.SfdCode() != "m") return false;
    const std::string text = record.SfdText();
    std::string key = record.SfdNorm();
    std::string tail;
    bool hasTail = false;
    if (const auto paren = text.find('('); paren != std::string::npos) {
        // With a parenthesis, the part before it is the key and the rest is kept: "strings (1st
        // version)," is looked up as STRINGS and keeps " (1st version),". If nothing stands before
        // the parenthesis, the key remains the whole $m.
        const std::string before = record.NormString(text.substr(0, paren), true);
        if (!before.empty()) {
            key = before;
            tail = " " + text.substr(paren);
            hasTail = true;
        }
    }
    bool known = false;
    for (const EnsembleRow& row : tables.MediumTable) {
        if (row.TitleWord != titleWord) continue;
        known = true;
        if (row.Key != key) continue;
        // The tail already ends with the old punctuation, so KeepFinalPunctuation is needed only
        // when there is no tail.
        record.SfdText(hasTail ? row.Medium + tail : KeepFinalPunctuation(row.Medium, text));
        changed = true;
        Record382(record, row.Field382, tables);
        return true;
    }
    // A known title word with an unknown medium still returns true, which keeps the caller from
    // trying the ensemble table.
    return known;
}

// Handles a $m that names an ensemble, such as "string quartet", whatever the title says. A $m
// with a parenthesis is looked up by the text before it, and the search ends there, match or not.
void RewriteEnsembleHeading(Utf8MarcRecordClass& record, bool& changed, const MusicMediumTables& tables) {
    if (!FindTitleAndMedium(record)) return;
    const std::string text = record.SfdText();
    if (const auto paren = text.find('('); paren != std::string::npos) {
        const std::string before = record.NormString(text.substr(0, paren), true);
        if (before.empty()) return;
        // PrefixOnly is not looked at here, so a $m such as "Piano quintet (...)" matches its
        // prefix row and also gets that row's 382.
        for (const EnsembleRow& row : tables.EnsembleTable) {
            if (row.Key != before) continue;
            record.SfdText(row.Medium + " " + text.substr(paren));
            changed = true;
            Record382(record, row.Field382, tables);
            return;
        }
        return;
    }
    const std::string norm = record.SfdNorm();
    for (const EnsembleRow& row : tables.EnsembleTable) {
        if (!row.PrefixOnly) {
            if (norm != row.Key) continue;
            record.SfdText(KeepFinalPunctuation(row.Medium, text));
            changed = true;
            Record382(record, row.Field382, tables);
            return;
        }
        // Compares the raw text, since the comma must stand directly after the key. In "String
        // quartet, flute" the key is 14 characters long and text[14] is the comma, giving "violins
        // (2), viola, cello, flute". "Piano quintet accompaniment," does not match PIANO QUINTET,
        // because text[13] is a blank.
        if (text.size() > row.Key.size() && text[row.Key.size()] == ',' &&
            vb::EqualsIgnoringCase(std::string_view(text).substr(0, row.Key.size()), row.Key)) {
            record.SfdText(row.Medium + text.substr(row.Key.size()));
            changed = true;
            // No 382 is written on this path: the instruments after the comma are not counted in
            // the row's $s.
            return;
        }
    }
}

namespace {

// The subfield that holds the title a heading of `tag` names: $a of a uniform title
// (X30, X40), $t of a name and title (X00, X10, X11); none for any other tag.
const char* HeadingTitleCode(std::string_view tag) {
    // The length test comes first because substr(1) throws on an empty tag.
    if (tag.size() != 3) return nullptr;
    const std::string_view last2 = tag.substr(1);
    return (last2 == "30" || last2 == "40")                   ? "a"
           : (last2 == "00" || last2 == "10" || last2 == "11") ? "t"
                                                               : nullptr;
}

}  // namespace

// The cursor must stand on the heading and is on it again at the end. A heading without its title
// subfield is left alone, so a 100 with no $t is never taken for a title.
void TranslateMusicHeading(Utf8MarcRecordClass& record, bool& changed, const MusicMediumTables& tables) {
    changed = false;
    const std::string tag = record.FldTag();
    const char* code = HeadingTitleCode(tag);
    if (code == nullptr || !record.SfdFindFirst(code)) return;
    const std::string last2 = tag.substr(1);
    // Taken before the rewriting, because the 4XX below needs the heading's old text.
    const std::string before = record.FldText();
    const int heading = record.FldPointer();
    if (!RewriteMediumSubfieldM(record, changed, tables)) RewriteEnsembleHeading(record, changed, tables);
    record.FldPointer(heading);
    if (changed && tag[0] == '1' && record.MarcRecordFormat() == "A") {
        // The reference takes the heading's last two digits and its indicators, so a changed 100
        // gives a 400 with the old text after the $w.
        record.FldAdd("4" + last2, record.FldInd(), record.MarcDelimiter() + "wnnoa" + before);
        record.FldPointer(heading);
    }
}

bool TranslateMusicMedium(Utf8MarcRecordClass& record, MusicMediumTables& tables) {
    // The switch is cleared here for each record; once set below, it stays set until the next
    // call.
    tables.Suppress382 = false;
    BuildEnsembleTables(record, tables);
    const std::string format = record.MarcRecordFormat();
    bool any = false;
    if (format == "A") {
        record.FldMoveTop();
        while (record.FldPassNext()) {
            const std::string_view passed = record.FldPassedTag();
            if (!passed.starts_with("1") && !passed.starts_with("4") && !passed.starts_with("5")) continue;
            // Copied because the view does not own its characters, and the tag is still read after
            // the cursor has moved.
            const std::string tag(passed);
            record.FldMakeCurrent();
            bool changed = false;
            if (tag.starts_with("1")) {
                // A 1XX with $o, $p or "(Sketches" still has its $m rewritten; it only gets no
                // 382.
                if (HasSubfield(record, "o") || HasSubfield(record, "p") ||
                    record.FldText().find("(Sketches") != std::string::npos) {
                    tables.Suppress382 = true;
                }
                TranslateMusicHeading(record, changed, tables);
            } else if (tag.starts_with("4")) {
                tables.Suppress382 = true;
                // These references keep their wording. The switch is already set by then, so they
                // too stop later 382 fields.
                if (record.FldIsSuppressedReference() || record.FldIsFormerHeading()) continue;
                TranslateMusicHeading(record, changed, tables);
            } else if (tag.starts_with("5")) {
                tables.Suppress382 = true;
                TranslateMusicHeading(record, changed, tables);
            }
            any = any || changed;
        }
    } else if (format.size() == 1 && std::string_view("BDFMPSU").find(format[0]) != std::string_view::npos) {
        // Needed for the 130: Record382 accepts tags beginning with 1, so without the switch a 130
        // here would get a 382.
        tables.Suppress382 = true;
        record.FldMoveTop();
        while (record.FldPassNext()) {
            const std::string_view tag = record.FldPassedTag();
            // A heading with no title subfield (an 880, a 776) is left as it is.
            if ((tag == "130" || tag == "240" || tag.starts_with("7") || tag.starts_with("8")) &&
                HeadingTitleCode(tag) != nullptr) {
                record.FldMakeCurrent();
                bool changed = false;
                TranslateMusicHeading(record, changed, tables);
                any = any || changed;
            }
        }
    }
    return any;
}

}  // namespace quillmark::rda
