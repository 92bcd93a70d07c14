// The progress window of a conversion run as the run sees it: a plain state of
// every caption and flag, handed to whatever window shows it.
//
// The run changes the state and calls Update; a window repaints when the run
// yields (DoEvents).  Without an installed window nothing is shown.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace quillmark {

struct ProgressWindowState {
    std::string Caption = "Quillmark";
    std::string Process;         // lblProcess: what the run reads
    std::string ProcessingMode;  // lblProcessingMode: the conversion mode
    std::string StartTime;       // lblStartTime
    // Label1(0) to Label1(3): the captions of the four counts.
    std::array<std::string, 4> CountCaptions{"Auth records read:", "Auth records changed:", "Bib records read:",
                                             "Bib records changed:"};
    std::string AuthRecordsRead = "0";
    std::string AuthRecordsChanged = "0";
    std::string BibRecordsRead = "0";
    std::string BibRecordsChanged = "0";
    // lblVoyager(0) to lblVoyager(4); the last carries the authority engine's texts.
    std::array<std::string, 5> VoyagerLines;
    std::array<bool, 5> VoyagerVisible{false, false, false, false, true};
    bool CancelEnabled = true;
};

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Shows the window; its Cancel button calls onCancel.
    virtual void Show(const ProgressWindowState& state, std::function<void()> onCancel) = 0;
    virtual void Update(const ProgressWindowState& state) = 0;
    virtual void Close() = 0;
};

// The window a run shows (not owned; nullptr for none) and the one installed before.
ProgressWindow* InstallProgressWindow(ProgressWindow* window);
ProgressWindow* CurrentProgressWindow();

}  // namespace quillmark
