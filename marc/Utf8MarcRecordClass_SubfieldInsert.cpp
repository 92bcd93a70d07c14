// Storing a subfield beside the current one and moving it to where the field's
// subfield-order rule wants it; exchanging neighbouring subfields.
#include "marc/FieldText.h"
#include "marc/RecordCursorHooks.h"
#include "marc/SubfieldForms.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

using Hooks = RecordCursorHooks;

enum class Side { Before, After };

FieldRecord* Current(Utf8MarcRecordClass& r) {
    return WithCursor(r, [](RecordCursor& c) { return c.CurrentField(); });
}

SubfieldRecord& Slot(FieldRecord& f, int i) { return f.Subfields[static_cast<std::size_t>(i)]; }

// Whether a live $t stands before the new place.  Inserting before, the walk stops
// at the anchor before looking at it; inserting after, the anchor itself counts.
// The walk goes over the slots themselves; the subfield cursor is left as a walk
// with SfdMoveTop and SfdMoveNext leaves it, neither at the top nor at the bottom
// (the caller puts it back on the anchor).
bool TPrecedes(Utf8MarcRecordClass& r, int anchor, Side side) {
    CursorState& state = Hooks::State(r);
    state.SubfieldAtTop = false;
    state.SubfieldAtBottom = false;
    const FieldRecord* f = Current(r);
    if (f == nullptr) return false;
    int i = f->FirstSubfield;
    for (int guard = 0; IsSubfieldSlot(*f, i) && guard <= f->SubfieldCount + 1; ++guard) {
        const SubfieldRecord& sf = f->Subfields[static_cast<std::size_t>(i)];
        if (!sf.Deleted) {
            if (side == Side::Before && i == anchor) return false;
            if (sf.Code == "t") return true;
            if (side == Side::After && i == anchor) return false;
        }
        i = sf.NextSubfield;
    }
    return false;
}

void Insert(Utf8MarcRecordClass& r, const std::string& code, const std::string& text, Side side) {
    FieldRecord* f = Current(r);
    if (f == nullptr || f->IsControlField || code.empty()) return;
    // A field text split into subfields keeps its empty ones.
    if (text.empty() && !(side == Side::After && code == "a" && f->Tag == "853") && !Hooks::SplittingField(r)) {
        return;
    }
    if (f->SubfieldCount + 1 >= kMaxSubfieldSlots) return;

    const int anchor = IsSubfieldSlot(*f, r.SfdPointer()) ? r.SfdPointer() : kNoIndex;
    f->Changed = true;
    const bool tBefore = TPrecedes(r, anchor, side);
    r.SfdPointer(anchor);
    const Hooks::OrderPlace place = Hooks::FindSubfieldOrderRule(r, code, tBefore);

    const int i = NewSubfieldSlot(*f);
    r.SfdPointer(i);
    SubfieldRecord& sf = Slot(*f, i);
    sf.Code = code;
    sf.OrderPosition = place.Position;
    sf.OrderKind = place.Kind;
    sf.OrderPartCodes = place.PartCodes;
    const bool keepBlanks = SubfieldKeepsItsBlanks(f->Tag, Hooks::Format(r), code);
    std::string_view stored = text;
    if (!keepBlanks) {
        // Blanks only (as vb::Trim), without a copy of the text.
        while (!stored.empty() && stored.front() == ' ') stored.remove_prefix(1);
        while (!stored.empty() && stored.back() == ' ') stored.remove_suffix(1);
    }
    sf.Text.assign(stored);
    // The comparison forms are made when first read: the plain one from the text as
    // given, the NACO one from the text as stored.
    Hooks::NoteFormsToMake(r, sf, kFormsInserted, sf.Text == text ? std::string_view{} : std::string_view(text));

    if (f->FirstSubfield == kNoIndex) {
        LinkSubfieldAtEnd(*f, i);
        return;
    }
    // Without a current subfield the new one goes to the front or the end.
    if (side == Side::Before) LinkSubfieldBefore(*f, i, anchor);
    else LinkSubfieldAfter(*f, i, anchor);

    // Each pass moves the subfield one place at least; a rule that keeps asking for
    // moves cannot hold the loop longer than a trip across the field and back.
    const std::string tag = f->Tag;
    for (int guard = 0; guard <= 2 * (f->SubfieldCount + 1); ++guard) {
        f = Current(r);
        const int at = r.SfdPointer();
        const int order = Hooks::CompareSubfieldOrder(r, *f, at);
        if (order == 0) return;
        const bool left = order < 0;
        if ((left ? Slot(*f, at).PrevSubfield : Slot(*f, at).NextSubfield) == kNoIndex) return;
        const bool counts = code != "w";
        const bool trim = side == Side::After && left;
        if (Hooks::MakeNoChange(r) || !Hooks::TestSubfieldOrder(r)) {
            if (counts) Hooks::NoteSubfieldOutOfOrder(r, tag, false, trim);
            return;
        }
        if (left) r.SfdShiftLeft();
        else r.SfdShiftRight();
        if (counts) Hooks::NoteSubfieldOutOfOrder(r, tag, true, trim);
    }
}

// Exchanges the current subfield with its neighbour, then makes the follow-up
// moves its rule asks for.
void Shift(Utf8MarcRecordClass& r, bool left) {
    FieldRecord* f = Current(r);
    if (f == nullptr || !IsSubfieldSlot(*f, r.SfdPointer())) return;
    const int at = r.SfdPointer();
    const int other = left ? Slot(*f, at).PrevSubfield : Slot(*f, at).NextSubfield;
    if (!IsSubfieldSlot(*f, other)) return;
    UnlinkSubfield(*f, at);
    if (left) LinkSubfieldBefore(*f, at, other);
    else LinkSubfieldAfter(*f, at, other);

    bool& nested = Hooks::SubfieldShiftNested(r);
    if (nested) {
        nested = false;
        return;
    }
    for (int guard = 0; guard <= f->SubfieldCount + 1; ++guard) {
        const int order = Hooks::CompareSubfieldOrder(r, *f, at);
        if (order == 0) return;
        const bool wantsLeft = order < 0;
        if ((wantsLeft ? Slot(*f, at).PrevSubfield : Slot(*f, at).NextSubfield) == kNoIndex) return;
        nested = true;
        Shift(r, wantsLeft);
        // Going on in the shift's own direction repeats; a step back is the last.
        if (wantsLeft != left) return;
    }
}

}  // namespace

void Utf8MarcRecordClass::SfdInsertBefore(const std::string& sSubfieldCode, const std::string& sSubfieldText) {
    Insert(*this, sSubfieldCode, sSubfieldText, Side::Before);
}

void Utf8MarcRecordClass::SfdInsertAfter(const std::string& sSubfieldCode, const std::string& sSubfieldText) {
    Insert(*this, sSubfieldCode, sSubfieldText, Side::After);
}

void Utf8MarcRecordClass::SfdShiftLeft() { Shift(*this, true); }
void Utf8MarcRecordClass::SfdShiftRight() { Shift(*this, false); }

}  // namespace quillmark
