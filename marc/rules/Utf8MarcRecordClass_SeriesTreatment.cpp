// The record's series treatment members: the practice of 642, 644, 645 and 646
// fields for the Library of Congress, for DPCC and for the institution itself.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/rules/CursorRestore.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// The $5 text cut before its first hyphen.
std::string CodeBeforeHyphen(const std::string& text) {
    // The text is not trimmed here, so a leading blank stays in the code. "DLC-R" gives "DLC", and
    // a text starting with a hyphen gives an empty code, which the callers have to rule out
    // themselves.
    const std::size_t hyphen = text.find('-');
    return hyphen == std::string::npos ? text : text.substr(0, hyphen);
}

// The $5 text trimmed and cut before its first hyphen, or its first slash.
std::string InstitutionCode(const std::string& text) {
    // A slash counts only when there is no hyphen at all: "ABC/D" gives "ABC", but "ABC/D-E" is
    // cut at the hyphen and gives "ABC/D".
    const std::string code = vb::Trim(text);
    std::size_t cut = code.find('-');
    if (cut == std::string::npos) cut = code.find('/');
    return cut == std::string::npos ? code : code.substr(0, cut);
}

}  // namespace

// The search for a 010 can move the field cursor, so callers set up their CursorRestore before
// this test and go back to the top after it.
bool Utf8MarcRecordClass::PassesSeriesTest() {
    // A record without a type of series (no 008, or one too short) is no series.
    const std::string type = Get008Value(12, 1);
    // The empty check must come first, because find() reports an empty string at position 0 and a
    // record without a type would pass.
    return !type.empty() && std::string_view("abcz").find(type) != std::string_view::npos && FldFindFirst("010");
}

bool Utf8MarcRecordClass::IsOwnSeriesCode(const std::string& sSubfield5Text) const {
    // An empty $5 names no institution, so it is never the institution's own.
    const std::string code = CodeBeforeHyphen(sSubfield5Text);
    // With an empty code the search would be for "5" alone, which matches at any entry. The "5" in
    // front ties the code to the start of an entry, but a code that only begins a longer entry
    // matches too.
    return !code.empty() && vb::InStr(nucSearchText_, "5" + code) > 0;
}

bool Utf8MarcRecordClass::IsOtherInstitutionCode(const std::string& sSubfield5Text) const {
    // The blank put before both sides lets a code match only at the start of a word in nuc_. An
    // empty $5 leaves a single blank to look for, which is found at position 1, so it does not
    // count as another institution.
    return vb::InStr(" " + nuc_, " " + InstitutionCode(sSubfield5Text)) == 0;
}

// Shared search behind the DLC and most of the local members: the first field with a $5 that the
// rule accepts decides. lReturnFieldPointer is written only on a match, so callers must give it a
// starting value. A match can still return an empty text, and then only the pointer tells it from
// a failure.
std::string Utf8MarcRecordClass::SeriesPracticeForParty(const std::string& sTag, bool bSeriesTest,
                                                        bool (*rule)(const Utf8MarcRecordClass&,
                                                                     const std::string&),
                                                        long& lReturnFieldPointer) {
    rules::CursorRestore<Utf8MarcRecordClass> restore(*this);
    if (bSeriesTest && !PassesSeriesTest()) return {};
    FldMoveTop();
    while (FldFindNext(sTag)) {
        std::string value;
        // A 642 gives its whole $a, since a numbering pattern is longer than one character; the
        // other tags give a one-character code.
        if (sTag == "642") {
            if (SfdFindFirst("a")) {
                value = SfdText();
            } else {
                // Without an $a the value stays empty, and the $5 search below starts again from
                // the top of the field.
                SfdMoveTop();
            }
        } else {
            value = vb::Left(SfdText(), 1);
        }
        while (SfdFindNext("5")) {
            if (rule(*this, SfdText())) {
                // The pointer has to be taken here, before the destructor of restore puts the
                // cursor back.
                lReturnFieldPointer = FldPointer();
                return value;
            }
        }
    }
    return {};
}

namespace {
// A prefix test, so "DLC-R" passes as well as "DLC", but a text with a leading blank does not.
bool DlcRule(const Utf8MarcRecordClass&, const std::string& text) { return vb::Left(text, 3) == "DLC"; }
bool DpccRule(const Utf8MarcRecordClass&, const std::string& text) { return vb::Left(text, 4) == "DPCC"; }
bool OwnRule(const Utf8MarcRecordClass& r, const std::string& text) { return r.IsOwnSeriesCode(text); }
}  // namespace

std::string Utf8MarcRecordClass::SeriesNumberingPatternDlc(long& lReturnFieldPointer) {
    return SeriesPracticeForParty("642", true, DlcRule, lReturnFieldPointer);
}
std::string Utf8MarcRecordClass::SeriesAnalysisPolicyDlc(long& lReturnFieldPointer) {
    return SeriesPracticeForParty("644", true, DlcRule, lReturnFieldPointer);
}
std::string Utf8MarcRecordClass::SeriesTracingPolicyDlc(long& lReturnFieldPointer) {
    return SeriesPracticeForParty("645", true, DlcRule, lReturnFieldPointer);
}
std::string Utf8MarcRecordClass::SeriesClassificationPolicyDlc(long& lReturnFieldPointer) {
    return SeriesPracticeForParty("646", true, DlcRule, lReturnFieldPointer);
}
// The local members pass false for the series test, so the institution's own practice is found
// even in records that fail it.
std::string Utf8MarcRecordClass::SeriesNumberingPatternLocal(long& lReturnFieldPointer) {
    return SeriesPracticeForParty("642", false, OwnRule, lReturnFieldPointer);
}
std::string Utf8MarcRecordClass::SeriesAnalysisPolicyLocal(long& lReturnFieldPointer) {
    return SeriesPracticeForParty("644", false, OwnRule, lReturnFieldPointer);
}
std::string Utf8MarcRecordClass::SeriesClassificationPolicyLocal(long& lReturnFieldPointer) {
    return SeriesPracticeForParty("646", false, OwnRule, lReturnFieldPointer);
}

// No field is read: the answer is empty with pointer 0 for every record.
std::string Utf8MarcRecordClass::SeriesAnalysisPolicyDpcc(long& lReturnFieldPointer) {
    lReturnFieldPointer = 0;
    return {};
}
std::string Utf8MarcRecordClass::SeriesClassificationPolicyDpcc(long& lReturnFieldPointer) {
    lReturnFieldPointer = 0;
    return {};
}

// Two passes: a 642 marked DPCC wins wherever it stands, and only without one does the first 642
// of another institution count. A record that fails the series test leaves the pointer as it was,
// while a search without result sets it to 0.
std::string Utf8MarcRecordClass::SeriesNumberingPatternDpcc(long& lReturnFieldPointer) {
    rules::CursorRestore<Utf8MarcRecordClass> restore(*this);
    if (!PassesSeriesTest()) return {};
    FldMoveTop();
    while (FldFindNext("642")) {
        if (!SfdFindFirst("a")) continue;
        const std::string value = SfdText();
        while (SfdFindNext("5")) {
            if (DpccRule(*this, SfdText())) {
                lReturnFieldPointer = FldPointer();
                return value;
            }
        }
    }
    // The first pass has run through all the fields, so the second needs the cursor back at the
    // top.
    FldMoveTop();
    while (FldFindNext("642")) {
        const std::string value = SfdText();
        while (SfdFindNext("5")) {
            const std::string code = SfdText();
            // DLC practice has its own member and must not pass for that of another institution.
            // Only this $5 is skipped; later ones in the same field are still tried.
            if (vb::Left(vb::Trim(code), 3) == "DLC") continue;
            if (IsOtherInstitutionCode(code)) {
                lReturnFieldPointer = FldPointer();
                return value;
            }
        }
    }
    lReturnFieldPointer = 0;
    return {};
}

// Three steps in order of weight: a 645 marked DPCC, then the type of series, then a 645 of
// another institution that says "t".
std::string Utf8MarcRecordClass::SeriesTracingPolicyDpcc(long& lReturnFieldPointer) {
    rules::CursorRestore<Utf8MarcRecordClass> restore(*this);
    if (!PassesSeriesTest()) return {};
    FldMoveTop();
    while (FldFindNext("645")) {
        const std::string value = vb::Left(SfdText(), 1);
        while (SfdFindNext("5")) {
            if (DpccRule(*this, SfdText())) {
                lReturnFieldPointer = FldPointer();
                return value;
            }
        }
    }
    // Type "c" settles the answer as "n" without any field behind it, hence pointer 0. Moving this
    // below the last pass would let another institution's "t" win.
    if (Get008Value(12, 1) == "c") {
        lReturnFieldPointer = 0;
        return "n";
    }
    FldMoveTop();
    while (FldFindNext("645")) {
        const std::string value = SfdText();
        // Only a tracing decision is taken over from others. The value returned from this pass is
        // the whole subfield text, not its first character.
        if (vb::Left(value, 1) != "t") continue;
        while (SfdFindNext("5")) {
            if (IsOtherInstitutionCode(SfdText())) {
                lReturnFieldPointer = FldPointer();
                return value;
            }
        }
    }
    lReturnFieldPointer = 0;
    return {};
}

std::string Utf8MarcRecordClass::SeriesTracingPolicyLocal(long& lReturnFieldPointer) {
    rules::CursorRestore<Utf8MarcRecordClass> restore(*this);
    bool haveFallback = false;
    std::string fallbackValue;
    long fallbackField = 0;
    FldMoveTop();
    while (FldFindNext("645")) {
        const std::string value = vb::Left(SfdText(), 1);
        SfdMoveFirst(true);
        while (SfdFindNext("5")) {
            const std::string code = CodeBeforeHyphen(SfdText());
            // Position 2 is the first entry, behind one leading character. In "*5AAA*5BBB", code
            // AAA is found at 2 and returns at once, while BBB is found at 7 and is only kept as a
            // fallback.
            const long at = code.empty() ? 0 : vb::InStr(nucSearchText_, "5" + code);
            if (at == 2) {
                lReturnFieldPointer = FldPointer();
                return value;
            }
            // The first fallback is kept unless its value is empty; then a later match may replace
            // it.
            if (at > 2 && (!haveFallback || fallbackValue.empty())) {
                haveFallback = true;
                fallbackValue = value;
                fallbackField = FldPointer();
            }
        }
    }
    if (haveFallback && fallbackField > 0) {
        lReturnFieldPointer = fallbackField;
        return fallbackValue;
    }
    return {};
}

}  // namespace quillmark
