// The built-in stand-in for the authority engine (see BuiltInAuthorityEngine.h).
#include "app/run/BuiltInAuthorityEngine.h"

#include <cctype>
#include <ctime>

#include "isni/LccnIsniLookup.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/VbString.h"
#include "rda/RecordTagsHeld.h"

namespace quillmark {
namespace {

// The date subfields of an 046 field.
constexpr std::string_view k046DateCodes = "fgkloqprst";

bool AllDigits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// "19500312" becomes "1950-03-12" and "195003" "1950-03"; other texts stay.
std::string HyphenatedDate(const std::string& text) {
    if (text.size() == 8 && AllDigits(text)) return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6);
    if (text.size() == 6 && AllDigits(text)) return text.substr(0, 4) + "-" + text.substr(4);
    return text;
}

// Each whole word "violoncello" (any case of its first letter) as "cello".
std::string CelloFor(std::string text) {
    for (const std::string_view word : {"Violoncello", "violoncello"}) {
        std::size_t p = 0;
        while ((p = text.find(word, p)) != std::string::npos) {
            const bool startsWord = p == 0 || !std::isalpha(static_cast<unsigned char>(text[p - 1]));
            const std::size_t end = p + word.size();
            const bool endsWord = end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
            if (startsWord && endsWord) {
                text.replace(p, word.size(), word[0] == 'V' ? "Cello" : "cello");
                p += 5;
            } else {
                p = end;
            }
        }
    }
    return text;
}

// "Dept." as a word becomes "Department".
std::string DepartmentFor(std::string text) {
    std::size_t p = 0;
    while ((p = text.find("Dept.", p)) != std::string::npos) {
        if (p == 0 || !std::isalpha(static_cast<unsigned char>(text[p - 1]))) {
            text.replace(p, 5, "Department");
            p += 10;
        } else {
            p += 5;
        }
    }
    return text;
}

std::string Now005() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S.0", &local);
    return buffer;
}

}  // namespace

BuiltInAuthorityEngine::BuiltInAuthorityEngine() = default;
BuiltInAuthorityEngine::~BuiltInAuthorityEngine() = default;

void BuiltInAuthorityEngine::AssignIsni() {
    if (skipIsniAssignment_ || isniDatabase_.empty() || lccn_.empty()) return;
    // Opened at the first record that needs it; a database that cannot be read
    // fails every record that would have looked in it, never silently.
    if (!isniTable_) isniTable_ = std::make_unique<isni::LccnIsniLookup>(NativePath(isniDatabase_));
    const std::string isni = vb::Trim(isniTable_->IsniOf(lccn_));
    if (isni.empty()) return;
    ++isniPairCount_;
    isniPairsSeen_.insert(isni::NormalizedLccn(lccn_) + "\t" + isni);
    // Several ISNIs for one LCCN need a judgement the table cannot give.
    if (isni.find(' ') != std::string::npos) return;
    for (bool found = record_.FldFindFirst("024"); found; found = record_.FldFindNext("024")) {
        if (record_.SfdFindFirst("2") && vb::LCase(vb::Trim(record_.SfdText())) == "isni") return;
    }
    record_.FldAdd("024", "7 ", "\x1F" "a" + isni + "\x1F" "2isni");
}

bool BuiltInAuthorityEngine::TagMayChange(std::string_view tag, bool authority) const {
    if (tag.size() != 3) return false;
    const bool hyphens046 = authority ? addHyphensToAuthority046Fields_ : addHyphensToBibliographic046Fields_;
    const std::string_view kind = tag.substr(1);
    return ((personalBorn_ || personalDied_) && kind == "00") ||
           (useCello_ && ((kind == "50" && changeCelloInX50A_) || (kind == "55" && changeCelloInX55A_))) ||
           (changeDeptToDepartmentEtc_ && kind == "10") || (hyphens046 && tag == "046");
}

BuiltInAuthorityEngine::SubfieldChanges BuiltInAuthorityEngine::ChangesFor(std::string_view tag, std::string_view code,
                                                                           bool authority) const {
    const bool hyphens046 = authority ? addHyphensToAuthority046Fields_ : addHyphensToBibliographic046Fields_;
    const std::string_view kind = tag.substr(1);
    SubfieldChanges changes;
    changes.Dates = kind == "00" && code == "d";
    changes.Cello =
        useCello_ && code == "a" && ((kind == "50" && changeCelloInX50A_) || (kind == "55" && changeCelloInX55A_));
    changes.Department = changeDeptToDepartmentEtc_ && kind == "10" && (code == "a" || code == "b");
    changes.Hyphens = hyphens046 && tag == "046" && k046DateCodes.find(code) != std::string_view::npos;
    return changes;
}

std::string BuiltInAuthorityEngine::ChangedText(const std::string& tag, const std::string& code,
                                                const std::string& text, bool authority) const {
    const SubfieldChanges changes = ChangesFor(tag, code, authority);
    std::string changed = text;
    if (changes.Dates) {
        if (personalBorn_ && changed.rfind("b. ", 0) == 0) changed = "born " + changed.substr(3);
        if (personalDied_ && changed.rfind("d. ", 0) == 0) changed = "died " + changed.substr(3);
    }
    if (changes.Cello) changed = CelloFor(changed);
    if (changes.Department) changed = DepartmentFor(changed);
    if (changes.Hyphens) changed = HyphenatedDate(changed);
    return changed;
}

void BuiltInAuthorityEngine::ChangeFields(bool authority) {
    for (record_.FldMoveTop(); record_.FldPassNext();) {
        if (!TagMayChange(record_.FldPassedTag(), authority)) continue;
        const std::string tag(record_.FldPassedTag());
        record_.FldMakeCurrent();
        for (bool more = record_.SfdMoveFirst(true); more; more = record_.SfdMoveNext(true)) {
            const std::string code = record_.SfdCode();
            if (!ChangesFor(tag, code, authority).Any()) continue;
            const std::string text = record_.SfdText();
            const std::string changed = ChangedText(tag, code, text, authority);
            if (changed != text) record_.SfdText(changed);
        }
    }
}

bool BuiltInAuthorityEngine::FieldsWouldChange(Utf8MarcRecordClass& record, bool authority, FieldsMet& met) {
    met = {};
    for (record.FldMoveTop(); record.FldPassNext();) {
        const std::string_view passed = record.FldPassedTag();
        if (rda::SearchFindsTag("010", passed)) ++met.Fields010;
        if (rda::SearchFindsTag("001", passed)) ++met.Fields001;
        if (!TagMayChange(passed, authority)) continue;
        const std::string tag(record.FldPassedTag());
        record.FldMakeCurrent();
        for (bool more = record.SfdMoveFirst(true); more; more = record.SfdMoveNext(true)) {
            const std::string code = record.SfdCode();
            if (!ChangesFor(tag, code, authority).Any()) continue;
            const std::string text = record.SfdText();
            if (ChangedText(tag, code, text, authority) != text) return true;
        }
    }
    return false;
}

bool BuiltInAuthorityEngine::ReadsTextsAsOwnRecord(const Utf8MarcRecordClass& record) const {
    // A record object of the run is declared for UTF-8 input, as record_ is.  Its
    // order rules may be others than record_'s: what the judgement reads (the texts
    // of subfields, one 010 and one 001) is the same in any order.  Its writing must
    // not change the record, so that the one write of the loaded record changes nothing.
    return !record.RdaReCast502Fields() && record.CharacterSetOut() == record_.CharacterSetOut() &&
           record.DisableUtf8Decomposition() == record_.DisableUtf8Decomposition();
}

void BuiltInAuthorityEngine::ConvertLoadedRecord(std::string_view record, Utf8MarcRecordClass& loaded) {
    loadedWritten_.reset();
    // The one write below must leave the loaded record as it is: its leader is
    // already in the form a write gives it.
    const std::string leader = loaded.Leader();
    if (!ReadsTextsAsOwnRecord(loaded) || leader.size() != 24 || leader.compare(22, 2, "00") != 0) {
        ConvertText(record);
        return;
    }
    output_.clear();
    recordId_.clear();
    lccn_.clear();
    changed_ = false;
    std::string text(record);
    if (!record_.IsMarc(text))
        throw Error(ErrorCode::RecordNotIso2709, "AuthorityEngine", record_.IsMarcErrorText());
    // Written once, as ConvertRecord writes its baseline: a record too long or too
    // short to be written fails here just as it fails there.
    loadedWritten_ = loaded.MarcRecordOut();
    const bool authority = loaded.IsAuthority();
    FieldsMet met;
    if (FieldsWouldChange(loaded, authority, met)) {
        ConvertText(record);
        return;
    }
    // Which of several 010 or 001 fields, or of several $a, comes first may hang on
    // the order rules: such a record is read the whole way.
    if (met.Fields010 > 1 || met.Fields001 > 1) {
        ConvertText(record);
        return;
    }
    // The pass has told whether there is an 010 to search for; the search for the
    // 001 below sets the cursor afresh either way.
    std::string lccn;
    if (met.Fields010 == 1 && loaded.FldFindFirst("010") && loaded.SfdFindFirst("a")) {
        lccn = vb::Trim(loaded.SfdText());
        if (loaded.SfdFindNext("a")) {
            ConvertText(record);
            return;
        }
    }
    // An authority record whose LCCN would be looked up for an ISNI goes the whole way.
    if (authority && !skipIsniAssignment_ && !isniDatabase_.empty() && !lccn.empty()) {
        ConvertText(record);
        return;
    }
    // Nothing to change: the record stays as it came.
    lccn_ = lccn;
    if (loaded.FldFindFirst("001")) recordId_ = loaded.FldText();
    output_ = std::move(text);
    if (label_) label_(recordId_);
}

void BuiltInAuthorityEngine::ConvertRecord(std::string_view record) {
    loadedWritten_.reset();
    ConvertText(record);
}

void BuiltInAuthorityEngine::ConvertText(std::string_view record) {
    output_.clear();
    recordId_.clear();
    lccn_.clear();
    changed_ = false;
    std::string text(record);
    if (!record_.IsMarc(text))
        throw Error(ErrorCode::RecordNotIso2709, "AuthorityEngine", record_.IsMarcErrorText());
    record_.MarcRecordIn(text);
    const bool authority = record_.IsAuthority();
    // Changes are judged against the record as the model writes it, so that
    // writing alone never counts as a change.
    const std::string baseline = record_.MarcRecordOut();
    ChangeFields(authority);
    if (record_.FldFindFirst("010") && record_.SfdFindFirst("a")) lccn_ = vb::Trim(record_.SfdText());
    if (authority) AssignIsni();
    std::string converted = record_.MarcRecordOut();
    changed_ = converted != baseline;
    if (changed_ && authority && authorityReset005_) {
        const std::string stamp = now005_ ? now005_() : Now005();
        if (record_.FldFindFirst("005"))
            record_.FldText(stamp);
        else
            record_.FldAdd("005", "", stamp);
        converted = record_.MarcRecordOut();
    }
    if (changed_ && authority) ++changedCount_;
    if (record_.FldFindFirst("001")) recordId_ = record_.FldText();
    output_ = changed_ ? std::move(converted) : std::move(text);
    if (label_) label_(recordId_);
}

}  // namespace quillmark
