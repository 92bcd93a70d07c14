// The menu command "XML ISNI file" (see XmlIsniFileCommand.h).
#include "app/isni/XmlIsniFileCommand.h"

#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "app/profile/ProfileRecord.h"
#include "isni/IsniClass.h"
#include "isni/IsniDigest.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"
#include "platform/ProgressWindow.h"
#include "platform/Prompts.h"

namespace quillmark {
namespace {

// Runs the digest of an XML ISNI file as a menu command: it checks the profile, asks for the file,
// tries the input and the output, shows the progress window, starts the digest and reports a
// failed outcome. WindowProgress writes the digest's steps and counts into the same state object
// the window was first shown with. The window's cancel callback and the digest share one local
// flag. Only the three profile checks return false.
constexpr std::string_view kTitle = "Digest XML ISNI file";

void Say(std::string_view first, std::string_view second) {
    CurrentPrompts().Message(std::string(first) + "\n\n" + std::string(second), kTitle);
}

std::string NowText() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The pattern gives 17 characters, 8 for the date, a blank and 8 for the time, so 32 leaves
    // room.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d %H:%M:%S", &local);
    return buffer;
}

// The digest's steps and counts on the progress window.
class WindowProgress final : public isni::IsniDigestProgress {
public:
    WindowProgress(ProgressWindowState& state, ProgressWindow* window) : state_(state), window_(window) {}
    void Process(std::string_view step) override {
        state_.Process = std::string(step);
        Show();
    }
    // The pair counts travel in the fields for authority records; the captions set in
    // DigestXmlIsniFile label them for this use.
    void Counts(std::string_view pairsRead, std::string_view distinctLccnPairs) override {
        state_.AuthRecordsRead = std::string(pairsRead);
        state_.AuthRecordsChanged = std::string(distinctLccnPairs);
        Show();
    }

private:
    void Show() {
        if (window_) window_->Update(state_);
    }
    // Held by reference, so the state must outlive this object.
    ProgressWindowState& state_;
    ProgressWindow* window_;
};

}  // namespace

bool DigestXmlIsniFile(const ProfileRecord* profile, const std::function<void()>& hideMainWindow) {
    if (profile == nullptr) {
        Say("The program needs a profile that names a folder for reports and a database of LCCN/ISNI pairs.",
            "Please define a profile, and try again.");
        return false;
    }
    if (profile->FolderForReports.empty()) {
        Say("The program needs to be able to create various report files.",
            "Please define a folder for reports for the current profile, and try again.");
        return false;
    }
    if (profile->IsniDatabase.empty()) {
        Say("The program needs to put its results into an Access database.",
            "Please identify this database for the current profile, and try again.");
        return false;
    }

    // From here on every way out ends the program.
    const std::optional<std::string> chosen =
        CurrentPrompts().OpenFile("Find XML file containing ISNI/LCCN pairs", "All files|*", "");
    // A dialog left without a choice returns true too, but says nothing.
    if (!chosen || chosen->empty()) return true;
    const std::string xmlFile = *chosen;
    // Only a trial on a temporary object: the digest below is given the path, not an open file.
    if (!isni::IsniClass().OpenIsniXmlFile(xmlFile)) {
        Say("Can't open this file for some reason.", "Sorry.");
        return true;
    }
    const std::string folder = NativePath(profile->FolderForReports);
    // Append mode creates a missing file and leaves the contents of an existing one alone; the
    // temporary stream closes again before the digest starts. The name is joined straight on, so
    // the folder must end in a separator, as DetailsReadValue arranges for folder settings.
    if (!std::ofstream(folder + "XmlIsniFile.Digested.IsniLccnPairs.txt", std::ios::binary | std::ios::app)) {
        Say("Can't open an output file, so can't digest your XML ISNI file.",
            "Please make sure that this profile's folder for reports contains a valid value.");
        return true;
    }

    ProgressWindowState state;
    state.Caption = "Convert XML ISNI file";
    state.Process = "Preliminary steps";
    state.StartTime = NowText();
    state.CountCaptions = {"ISNI/LCCN pairs", "Unique pairs", "", ""};
    state.AuthRecordsRead.clear();
    state.AuthRecordsChanged.clear();
    state.BibRecordsRead.clear();
    state.BibRecordsChanged.clear();
    state.CancelEnabled = true;
    bool cancelled = false;
    ProgressWindow* window = CurrentProgressWindow();
    // The callback refers to a local variable, so the window must not call it after this function
    // returns; it is closed below before that.
    if (window) window->Show(state, [&cancelled] { cancelled = true; });
    DoEvents();
    // The parameter defaults to an empty function, and calling that would throw.
    if (hideMainWindow) hideMainWindow();

    WindowProgress progress(state, window);
    const isni::IsniDigestResult result =
        isni::DigestIsniFile(xmlFile, folder, NativePath(profile->IsniDatabase), &cancelled, &progress);
    if (window) window->Close();

    switch (result.Outcome) {
        case isni::IsniDigestOutcome::kInputNotOpened:
            Say("Can't open this file for some reason.", "Sorry.");
            break;
        case isni::IsniDigestOutcome::kOutputNotOpened:
            Say("Can't open an output file, so can't digest your XML ISNI file.",
                "Please make sure that this profile's folder for reports contains a valid value.");
            break;
        case isni::IsniDigestOutcome::kStoppedByError:
            // The report says so too; an error must not pass for a finished digest.
            Say("The digest of the XML ISNI file stopped on an error: " + result.ErrorText,
                "The report " + result.ReportPath + " shows what was done.");
            break;
        // Every other outcome ends without a message.
        default:
            break;
    }
    return true;
}

}  // namespace quillmark
