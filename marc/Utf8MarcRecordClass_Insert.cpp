// Inserting a field right before or after the current field when its sort key
// lets it stand there (else at its ordered place), and moving the current field
// among fields of equal key.
#include <string>

#include "marc/FieldText.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Two characters, the delimiter and the code 6. It is used both to spot a link in a field's text
// and to split a built key.
const std::string kLinkMarker = std::string(1, kSubfieldDelimiter) + "6";

// True for an empty string, so callers test the length or emptiness themselves. Passing the
// allowed set lets indicators accept a blank where tags do not.
bool IsDigits(std::string_view s, std::string_view allowed) {
    for (const char c : s) {
        if (allowed.find(c) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

void Utf8MarcRecordClass::FldInsertAfter(const std::string& sNewTag, const std::string& sNewInd,
                                         const std::string& sNewFieldText) {
    InsertBesideCurrent(true, sNewTag, sNewInd, sNewFieldText);
}

void Utf8MarcRecordClass::FldInsertBefore(const std::string& sNewTag, const std::string& sNewInd,
                                          const std::string& sNewFieldText) {
    InsertBesideCurrent(false, sNewTag, sNewInd, sNewFieldText);
}

void Utf8MarcRecordClass::InsertBesideCurrent(bool after, const std::string& sNewTag, const std::string& sNewInd,
                                              const std::string& sNewFieldText) {
    if (fields_.FieldCount == 0) {
        FldAdd(sNewTag, sNewInd, sNewFieldText, false);
        return;
    }
    if (sNewTag == "880" && vb::InStr(sNewFieldText, kLinkMarker) > 0) {
        FldAdd(sNewTag, sNewInd, sNewFieldText, false);
        return;
    }
    // An 008 already in the record has its value changed, so this path adds no second one.
    if (sNewTag == "008" && fields_.Field008Index != kNoIndex) {
        Change008Value(0, sNewFieldText);
        return;
    }
    if (sNewTag.size() != 3 || !IsDigits(sNewTag, "0123456789")) return;

    const bool control = IsControlTag(sNewTag);
    std::string indicators = sNewInd;
    std::string text = sNewFieldText;
    if (control) {
        indicators.clear();
        // Drops a leading delimiter and its code, since Mid counts from 1: delimiter, "a", "ocm1"
        // becomes "ocm1".
        if (!text.empty() && text.front() == kSubfieldDelimiter) text = vb::Mid(text, 3);
    } else {
        // "1 " passes, but "1" or "1x" ends the call with nothing inserted. Empty indicators
        // become two blanks.
        if (!indicators.empty() && (indicators.size() != 2 || !IsDigits(indicators, "0123456789 "))) return;
        if (indicators.empty()) indicators = "  ";
        if (!text.empty() && text.front() != kSubfieldDelimiter) text = std::string(1, kSubfieldDelimiter) + "a" + text;
    }

    // Only an insertion before falls back to the last field; c must be read after this move.
    if (!after && !fields_.IsField(cursor_.FldPointer)) FldMoveLast(true);
    const int c = cursor_.FldPointer;
    // Without a field to stand beside, the field goes to its ordered place.
    if (!fields_.IsField(c)) {
        FldAdd(sNewTag, indicators, text, false);
        return;
    }

    // Built from the adjusted indicators and text, so the key matches what is stored. If the
    // marker is at position 7, the first 6 characters become sortKey and the rest subKey.
    const std::string key = BuildFieldOrderKey(sNewTag, indicators, text);
    const long marker = vb::InStr(key, kLinkMarker);
    const std::string sortKey = marker > 0 ? vb::Left(key, marker - 1) : key;
    const std::string subKey = marker > 0 ? vb::Mid(key, marker) : std::string();
    // With a subKey present, the longer k sorts after an equal SortKey, so inserting before such a
    // field is refused and FldAdd places it.
    const std::string k = after ? sortKey : sortKey + subKey;

    const FieldRecord& current = fields_[c];
    bool allowed = false;
    if (after) {
        const int n = current.NextField;
        // Equal keys may touch, and a missing neighbour sets no limit. Between "100" and "245", a
        // key of "245" fits but "500" does not.
        allowed = current.SortKey <= k && (!fields_.IsField(n) || k <= fields_[n].SortKey);
    } else {
        const int p = current.PrevField;
        allowed = k <= current.SortKey && (!fields_.IsField(p) || fields_[p].SortKey <= k);
    }
    if (!allowed) {
        FldAdd(sNewTag, indicators, text, false);
        return;
    }

    const int idx = fields_.NewSlot();
    // Without a free slot the call ends before anything is linked.
    if (idx == kNoIndex) return;
    FieldRecord& f = fields_[idx];
    f.Tag = sNewTag;
    f.Indicators = indicators;
    f.IsControlField = control;
    f.SortKey = sortKey;
    f.SortSubKey = subKey;
    // Recorded so that a later 008 insertion takes the change path above.
    if (sNewTag == "008") fields_.Field008Index = idx;
    if (after) fields_.LinkAfter(idx, c);
    else fields_.LinkBefore(idx, c);
    FldPointer(idx);
    if (!text.empty()) SplitFieldIntoSubfields(idx, text);
}

// Swaps only with a previous field of equal SortKey, so key order holds. SortSubKey is not
// compared.
void Utf8MarcRecordClass::FldShiftUp() {
    const int c = cursor_.FldPointer;
    if (!fields_.IsField(c)) return;
    const int p = fields_[c].PrevField;
    if (!fields_.IsField(p) || fields_[p].SortKey != fields_[c].SortKey) return;
    // Taking the field out and putting it back before its neighbour keeps the
    // list whole at both ends.
    fields_.Unlink(c);
    fields_.LinkBefore(c, p);
}

// Moves the next field up instead: with A then B and A current, B is shifted above A. Relinking
// keeps slot indices, so the remembered index still names A when the pointer is restored.
void Utf8MarcRecordClass::FldShiftDown() {
    const int remembered = cursor_.FldPointer;
    if (!fields_.IsField(remembered) || NextFieldIndex() == kNoIndex) return;
    if (FldMoveNext(true)) FldShiftUp();
    FldPointer(remembered);
}

}  // namespace quillmark
