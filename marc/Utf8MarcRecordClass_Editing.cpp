// Changing the current field and subfield: the field assignments, the subfield
// rewrite, deletion with the punctuation rule of a 245 $h, and the insertion of a
// general material designation.
#include <string>

#include "marc/FieldText.h"
#include "marc/RecordCursorHooks.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

const std::string kDelim(1, kSubfieldDelimiter);

FieldRecord* CurrentField(Utf8MarcRecordClass& r) {
    return WithCursor(r, [](RecordCursor& c) { return c.CurrentField(); });
}

SubfieldRecord* CurrentSubfield(Utf8MarcRecordClass& r) {
    return WithCursor(r, [](RecordCursor& c) { return c.CurrentSubfield(); });
}

// A subfield code that can stand in a field text: one character, not a blank and
// not one of the structural characters.
bool IsUsableCode(std::string_view code) {
    return code.size() == 1 && code[0] != ' ' && code[0] != kSubfieldDelimiter && code[0] != '\x1E' &&
           code[0] != '\x1D';
}

// The live subfields of a field in list order.
template <typename F>
void ForEachLiveSubfield(const FieldRecord& field, F f) {
    int i = field.FirstSubfield;
    for (int steps = 0; IsSubfieldSlot(field, i) && steps <= field.SubfieldCount; ++steps) {
        const SubfieldRecord& s = field.Subfields[static_cast<std::size_t>(i)];
        if (!s.Deleted) f(i, s);
        i = s.NextSubfield;
    }
}

}  // namespace

// ===== field editing

void Utf8MarcRecordClass::FldText(const std::string& vNewValue) {
    FieldRecord* f = CurrentField(*this);
    if (f == nullptr) return;
    if (vNewValue.empty()) {
        if (IsControlTag(f->Tag) || f->IsControlField) {
            // A control field's data is read without the deleted mark: empty the
            // field instead, so that it reads "" and is not written.
            ResetSubfields(*f);
            f->Changed = true;
            cursor_.SfdPointer = kNoIndex;
            // An emptied 008 is no longer the record's 008: the next one added must
            // become a field of its own rather than change this one.
            if (fields_.Field008Index == cursor_.FldPointer) fields_.Field008Index = kNoIndex;
            return;
        }
        SfdMoveFirst(true);
        do {
            SfdDelete(true);
        } while (SfdMoveNext(true));
        // The punctuation rule may have rewritten the field with a full stop; what
        // was asked for is a field without live subfields.
        if (FieldRecord* g = CurrentField(*this)) {
            for (int i = 0; i <= g->SubfieldCount && i < static_cast<int>(g->Subfields.size()); ++i) {
                g->Subfields[static_cast<std::size_t>(i)].Deleted = true;
            }
            g->Changed = true;
        }
        return;
    }
    std::string text = vNewValue;
    if (text.front() != kSubfieldDelimiter && !IsControlTag(f->Tag)) text = kDelim + "a" + text;
    ReplaceCurrentField(FldTag(), FldInd(), text);
}

void Utf8MarcRecordClass::FldTag(const std::string& vNewValue) {
    if (CurrentField(*this) == nullptr) return;
    ReplaceCurrentField(vNewValue, FldInd(), FldText());
}

void Utf8MarcRecordClass::FldInd(const std::string& vNewValue) {
    const FieldRecord* f = CurrentField(*this);
    if (f == nullptr) return;
    ReplaceCurrentField(FldTag(), f->IsControlField ? std::string() : vNewValue, FldText());
}

void Utf8MarcRecordClass::ReplaceIndicator(int position, const std::string& vNewValue) {
    const FieldRecord* f = CurrentField(*this);
    if (f == nullptr) return;
    if (f->IsControlField) {
        ReplaceCurrentField(FldTag(), {}, FldText());
        return;
    }
    const std::string c = vNewValue.empty() ? std::string(" ") : vNewValue.substr(0, 1);
    const std::string indicators =
        position == 1 ? c + vb::Mid(f->Indicators, 2, 1) : vb::Mid(f->Indicators, 1, 1) + c;
    ReplaceCurrentField(FldTag(), indicators, FldText());
}

void Utf8MarcRecordClass::FldInd1(const std::string& vNewValue) { ReplaceIndicator(1, vNewValue); }

void Utf8MarcRecordClass::FldInd2(const std::string& vNewValue) { ReplaceIndicator(2, vNewValue); }

void Utf8MarcRecordClass::FldChange(const std::string& sTag, const std::string& sIndicators,
                                    const std::string& sField) {
    if (CurrentField(*this) == nullptr) return;
    ReplaceCurrentField(sTag, sIndicators, sField);
}

void Utf8MarcRecordClass::FldReset(const std::string& sTag, const std::string& sIndicators,
                                   const std::string& sField) {
    // The rewrite needs a field to rewrite: without one there is nothing to reset.
    if (CurrentField(*this) == nullptr) return;
    ReplaceCurrentField(sTag, sIndicators, sField);
}

void Utf8MarcRecordClass::FldAddGeneric(const std::string& sNewTag, const std::string& sNewIndicators,
                                        const std::string& sNewFieldText, int iForceTagLength) {
    (void)iForceTagLength;
    FldAdd(sNewTag, sNewIndicators, sNewFieldText, false);
}

// ===== subfield editing

void Utf8MarcRecordClass::SfdCode(const std::string& vNewValue) {
    const SubfieldRecord* s = CurrentSubfield(*this);
    if (s == nullptr) return;
    SfdChange(vNewValue, s->Text);
}

void Utf8MarcRecordClass::SfdText(const std::string& vNewValue) {
    const SubfieldRecord* s = CurrentSubfield(*this);
    if (s == nullptr) return;
    if (!vNewValue.empty() && vNewValue.front() == kSubfieldDelimiter) {
        SfdChange(vb::Mid(vNewValue, 2, 1), vb::Mid(vNewValue, 3));
    } else {
        SfdChange(s->Code, vNewValue);
    }
}

void Utf8MarcRecordClass::SfdChange(const std::string& sSubfieldCode, const std::string& sSubfieldText) {
    FieldRecord* f = CurrentField(*this);
    SubfieldRecord* s = CurrentSubfield(*this);
    if (f == nullptr || s == nullptr || f->IsControlField) return;
    // A code that is empty, a blank or more than one character would split the
    // rewritten field into other subfields than the one changed.
    if (!IsUsableCode(sSubfieldCode)) return;
    const bool keepBlanks = f->Tag == "010" && !(marcRecordFormat_ == "A" && sSubfieldCode != "0");
    const std::string text = keepBlanks ? sSubfieldText : vb::Trim(sSubfieldText);
    // Forms still to be made come from what the subfield held when it was stored,
    // also when the rewrite below refuses the field and the slot keeps the new text.
    RecordCursorHooks::MakeForms(*this, *f, *s);
    s->Code = sSubfieldCode;
    s->Text = text;

    // The field text from the live subfields; which of them, counted among those
    // with the same code and text, is the one changed.
    std::string fieldText;
    int sameBefore = 0;
    bool passed = false;
    const int changed = cursor_.SfdPointer;
    ForEachLiveSubfield(*f, [&](int i, const SubfieldRecord& sub) {
        fieldText += kDelim + sub.Code + sub.Text;
        if (i == changed) passed = true;
        else if (!passed && sub.Code == s->Code && sub.Text == s->Text) ++sameBefore;
    });
    const std::string tag = f->Tag;
    const std::string indicators = f->Indicators;
    const std::string code = s->Code;
    ReplaceCurrentField(tag, indicators, fieldText);

    // The rewrite stores the subfields afresh in slots counted from 0, so the old
    // number may name another subfield: find the changed one again.
    FieldRecord* g = CurrentField(*this);
    if (g == nullptr) return;
    int found = kNoIndex;
    for (int i = 0; i <= g->SubfieldCount && i < static_cast<int>(g->Subfields.size()); ++i) {
        const SubfieldRecord& sub = g->Subfields[static_cast<std::size_t>(i)];
        if (sub.Deleted || sub.Code != code || sub.Text != text) continue;
        if (sameBefore-- == 0) {
            found = i;
            break;
        }
    }
    if (found != kNoIndex) SfdPointer(found);
}

void Utf8MarcRecordClass::SfdDelete(bool bConsider245HPunctuation) {
    FieldRecord* f = CurrentField(*this);
    SubfieldRecord* s = CurrentSubfield(*this);
    if (f == nullptr || s == nullptr) return;
    const bool rule = bConsider245HPunctuation && f->Tag == "245" && s->Code == "h";
    std::string tail;
    if (rule) {
        long p = vb::InStrRev(s->Text, "]");
        const std::string& norm = RecordCursorHooks::NormTextOf(*this, *f, *s);
        if (p == 0 && !norm.empty()) p = vb::InStrRev(s->Text, vb::LCase(vb::Right(norm, 1)));
        if (p > 0) tail = vb::Mid(s->Text, p + 1);
    }
    s->Deleted = true;
    f->Changed = true;
    if (!rule) return;
    if (tail.empty()) {
        const std::string text = FldText();
        const std::string last = vb::UCase(vb::Right(text, 1));
        if (!last.empty() && vb::InStr("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", last) > 0) FldText(text + ".");
        return;
    }
    const int remembered = cursor_.SfdPointer;
    if (SfdMovePrev(true)) {
        const std::string before = SfdText();
        if (before.size() < tail.size() || before.compare(before.size() - tail.size(), tail.size(), tail) != 0) {
            SfdText(before + tail);
        }
    }
    SfdPointer(remembered);
}

void Utf8MarcRecordClass::FldInsertSubfieldH(const std::string& sSubfieldHText) {
    const FieldRecord* f = CurrentField(*this);
    if (f == nullptr) return;
    if (SfdFindFirst("h")) return;

    // The anchor: the live subfield the $h follows.
    int firstB = kNoIndex, firstC = kNoIndex, last = kNoIndex, first = kNoIndex;
    int beforeB = kNoIndex, beforeC = kNoIndex, previous = kNoIndex;
    ForEachLiveSubfield(*f, [&](int i, const SubfieldRecord& sub) {
        if (first == kNoIndex) first = i;
        if (sub.Code == "b" && firstB == kNoIndex) {
            firstB = i;
            beforeB = previous;
        }
        if (sub.Code == "c" && firstC == kNoIndex) {
            firstC = i;
            beforeC = previous;
        }
        previous = last = i;
    });
    const bool is245 = f->Tag == "245";
    int anchor = last;
    int before = kNoIndex;  // the subfield the $h must precede when no anchor stands before it
    bool endsField = true;
    if (is245 && firstB != kNoIndex) {
        anchor = beforeB;
        before = firstB;
        endsField = false;
    } else if (is245 && firstC != kNoIndex) {
        anchor = beforeC;
        before = firstC;
        endsField = false;
    }

    std::string punctuation;
    if (anchor != kNoIndex) {
        SfdPointer(anchor);
        std::string text = SfdText();
        while (!text.empty() && vb::InStr("., /:;=", vb::Right(text, 1)) > 0) {
            punctuation = vb::Right(text, 1) + punctuation;
            text.pop_back();
        }
        SfdText(text);
    }
    if (punctuation.empty() && is245 && endsField) punctuation = ".";

    std::string h = sSubfieldHText;
    if (h.empty() || h.front() != '[') h = "[" + h;
    if (vb::InStr(h, "]") == 0) h += "]";
    if (!punctuation.empty()) h = vb::Left(h, vb::InStrRev(h, "]")) + punctuation;

    if (anchor != kNoIndex) {
        SfdInsertAfter("h", h);
    } else if (before != kNoIndex) {
        // The $b or $c opens the field: the $h goes in front of it.
        SfdPointer(before);
        SfdInsertBefore("h", h);
    } else {
        SfdAdd("h", h);
    }
}

}  // namespace quillmark
