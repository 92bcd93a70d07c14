// Loading a profile into the window and saving the window into a profile.
#include <cstddef>
#include <utility>

#include "app/profile/DetailsKeys.h"
#include "app/profile/FormLists.h"
#include "app/profile/MainForm.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

using B = DetailsBinding;

// The controls set first when a profile is shown, in this order: the source
// boxes' change handling makes the last non-empty one that changed decide the
// selected source.
constexpr std::string_view kShownFirst[] = {
    "SelectionMethod", "AuthorityConversionMode", "MarcFile", "SuppressionOf4xx", "LcNacoPrefixes",
    "VoyagerAuthorityIDs", "AuthorityFrom", "AuthorityTo", "AuthorityNext", "FileRecordFrom", "FileRecordTo",
    "VoyagerBibIDs", "BibliographicFrom", "BibliographicTo", "BibliographicNext", "Authority010File",
    "AddNoFullStopAfterForSubfieldT", "IncludeLocal", "IncludeLcNaco",
};

// Tells showProfile which rows its first pass has already set, so that the second pass does not
// set them again and upset the order.
bool shownFirst(std::string_view key) {
    for (auto k : kShownFirst) {
        if (k == key) return true;
    }
    return false;
}

// Puts one record member into its control. The binding decides both the kind of control and which
// member pointer of the row is used. SaveProfile holds the opposite direction, so a new binding
// needs a case in both.
void showValue(FormState& form, const DetailsKey& row, const ProfileRecord& r) {
    switch (row.binding) {
        case B::None: break;
        case B::Check:
        case B::FileSelected: form.SetChecked(row.control, r.*row.boolMember); break;
        case B::Text:
        case B::TrimmedText:
        case B::Folder:
        case B::SourceText:
        case B::FileRangeText:
        case B::YearLimit: form.SetText(row.control, r.*row.textMember); break;
        case B::SelectedSource:
        case B::OptionIndex:
        case B::ComboIndex: form.SetChoice(row.control, r.*row.int16Member); break;
        // true is the first option and false the second; SaveProfile reads back just whether
        // choice 0 is set.
        case B::OptionFirst: form.SetChoice(row.control, r.*row.boolMember ? 0 : 1); break;
        case B::Spinner: form.SetSpinValue(row.control, r.*row.int32Member); break;
        case B::SourceDate: form.SetDate(row.control, r.*row.dateMember, false); break;
        case B::ForcedTerm: {
            // The entry equal to the stored text, with case; the first entry (program
            // logic) when the text is empty or matches none.
            const std::string& stored = r.*row.textMember;
            const auto& items = form.Items(row.control);
            int position = 0;
            if (!stored.empty()) {
                for (std::size_t i = 1; i < items.size(); ++i) {
                    if (items[i] == stored) {
                        position = static_cast<int>(i);
                        break;
                    }
                }
            }
            form.SetChoice(row.control, position);
            break;
        }
    }
}

// The term and code of a forced 33X entry such as "other (audio carrier) [sz]".
void splitForcedEntry(const std::string& entry, std::string& term, std::string& code) {
    // Positions count from 1, and 0 means not found. In the example above the bracket is at 23, so
    // code is first "sz]" and then "sz", while term is "other (audio carrier)" until the cut at
    // the parenthesis leaves "other".
    const long bracket = vb::InStr(entry, "[");
    if (bracket == 0) {
        code.clear();
        term = entry;
    } else {
        // code is written before entry is read again, so the two must be different strings.
        code = vb::Mid(entry, bracket + 1);
        if (const long close = vb::InStr(code, "]"); close > 0) code = vb::Left(code, close - 1);
        term = vb::Trim(vb::Left(entry, bracket - 1));
    }
    if (const long paren = vb::InStr(term, "("); paren > 0) term = vb::Trim(vb::Left(term, paren - 1));
}

bool isFourDigits(const std::string& text) {
    if (text.size() != 4) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

void MainForm::LoadProfile() {
    if (!profiles_.HasCurrent()) return;
    // Through this reference ReadDetailsValues fills the table's own record. The window is
    // overwritten next, so a caller that wants to keep its entries saves first, as
    // ProfileListClick does.
    ProfileRecord& record = profiles_.Current();
    ReadDetailsValues(DetailsFileName(settingsFolder_, record.ProfileId), DetailsSectionName(record.ProfileId), record,
                      *shared_);
    showProfile(record);
}

void MainForm::showProfile(const ProfileRecord& record) {
    // Each key in kShownFirst must exist among the Details keys, because the result of
    // FindDetailsKey is dereferenced without a test.
    for (auto key : kShownFirst) showValue(form_, *FindDetailsKey(key), record);
    for (const DetailsKey& row : DetailsKeys()) {
        if (!shownFirst(row.key)) showValue(form_, row, record);
    }
}

void MainForm::SaveProfile() {
    if (!profiles_.HasCurrent()) return;
    // Both flags are reset first, so every early return leaves ProfileSaved false.
    // lastSaveWriteFailed_ then tells a refused entry (false) from a failed write (true), which
    // Exit treats differently.
    state_.ProfileSaved = false;
    lastSaveWriteFailed_ = false;

    // The entries that can be wrong are checked before anything is taken or written.
    const std::string birthLimit = shared_->NormString(form_.Text("txt046_0"), true, "V");
    // An empty limit is allowed. The text tested here, as NormString returned it, is also what the
    // YearLimit case stores, not the raw text of the box.
    if (!birthLimit.empty() && !isFourDigits(birthLimit)) {
        ShowCorrectionMessage("The birth year limit must consist of four digits.");
        return;
    }
    const std::string deathLimit = shared_->NormString(form_.Text("txt046_1"), true, "V");
    if (!deathLimit.empty() && !isFourDigits(deathLimit)) {
        ShowCorrectionMessage("The death year limit must consist of four digits.");
        return;
    }
    const int source = form_.Choice("optRecordSource");
    if (source < 0 || source >= kRecordSourceCount) {
        ShowCorrectionMessage(
            "Choose a method for selecting records, and provide suitable accompanying information as appropriate");
        return;
    }
    // The range counts just for a MARC file with chkGeneric_26 checked; otherwise FileSelected is
    // stored as false and the FileRangeText members as empty.
    const bool fileRange = source == kSourceMarcFile && form_.Checked("chkGeneric_26");

    // Working on a copy keeps the members that have no control, and the table's record is replaced
    // in one step after the loop.
    ProfileRecord record = profiles_.Current();
    for (const DetailsKey& row : DetailsKeys()) {
        switch (row.binding) {
            case B::None: break;
            case B::Check: record.*row.boolMember = form_.Checked(row.control); break;
            case B::FileSelected: record.*row.boolMember = fileRange; break;
            case B::Text: record.*row.textMember = form_.Text(row.control); break;
            case B::TrimmedText: record.*row.textMember = vb::Trim(form_.Text(row.control)); break;
            case B::Folder: {
                const std::string folder = vb::Trim(form_.Text(row.control));
                record.*row.textMember = folder.empty() ? folder : EnsureTrailingSeparator(folder);
                break;
            }
            case B::SourceText:
                // The chosen source keeps its text; the texts of the other sources are saved as
                // empty.
                record.*row.textMember = row.source == source ? form_.Text(row.control) : std::string();
                break;
            case B::FileRangeText:
                record.*row.textMember = fileRange ? vb::Trim(form_.Text(row.control)) : std::string();
                break;
            case B::YearLimit:
                record.*row.textMember = row.control == "txt046_0" ? birthLimit : deathLimit;
                break;
            case B::SelectedSource: record.*row.int16Member = static_cast<std::int16_t>(source); break;
            case B::OptionIndex: {
                const int chosen = form_.Choice(row.control);
                // A choice outside the row's range is stored as noChoice: with a range of 0 to 2,
                // both -1 and 3 would give noChoice.
                record.*row.int16Member = static_cast<std::int16_t>(
                    chosen >= row.range.minimum && chosen <= row.range.maximum ? chosen : row.noChoice);
                break;
            }
            case B::OptionFirst: record.*row.boolMember = form_.Choice(row.control) == 0; break;
            case B::ComboIndex:
                // A negative choice, meaning no selection, is stored as entry 0.
                record.*row.int16Member = static_cast<std::int16_t>(std::max(0, form_.Choice(row.control)));
                break;
            case B::Spinner: record.*row.int32Member = form_.SpinValue(row.control); break;
            case B::SourceDate:
                // Unlike the source texts, the date of a source that is not chosen keeps the value
                // already in the record.
                if (row.source == source) record.*row.dateMember = form_.Date(row.control);
                break;
            case B::ForcedTerm: {
                std::string& member = record.*row.textMember;
                // Entry 0 leaves the decision to the program logic and is stored as empty text,
                // which showValue turns back into entry 0.
                if (form_.Choice(row.control) <= 0) {
                    member.clear();
                    break;
                }
                member = form_.ChoiceText(row.control);
                if (row.key == "RdaForce336") splitForcedEntry(member, record.RdaForce336Term, record.RdaForce336Code);
                if (row.key == "RdaForce337") splitForcedEntry(member, record.RdaForce337Term, record.RdaForce337Code);
                if (row.key == "RdaForce338") splitForcedEntry(member, record.RdaForce338Term, record.RdaForce338Code);
                break;
            }
        }
    }
    // The table takes the new values before the file is written, so after a failed write they are
    // still in memory while ProfileSaved stays false.
    profiles_.Current() = record;
    state_.DetailsSection = DetailsSectionName(record.ProfileId);

    const std::string file = DetailsFileName(settingsFolder_, record.ProfileId);
    if (!IniWriteValues(file, state_.DetailsSection, DetailsValues(record))) {
        lastSaveWriteFailed_ = true;
        reportWriteFailure(file);
        return;
    }
    // These flags follow the stored entries and change here once the Details file has been
    // written.
    state_.Force336Active = !record.RdaForce336.empty();
    state_.Force337Active = !record.RdaForce337.empty();
    state_.Force338Active = !record.RdaForce338.empty();
    // A failure here also counts as not saved and so stops ProfileListClick from switching,
    // although the Details file has already been written.
    if (!WriteLastProfileUsed(mainSettingsPath_, record.ProfileId)) {
        lastSaveWriteFailed_ = true;
        reportWriteFailure(mainSettingsPath_);
        return;
    }
    state_.ProfileSaved = true;
}

}  // namespace quillmark
