// The main window, frmMain: six option pages, the page buttons, Perform and the
// menus, bound to the MainForm model.  Every control carries the name the
// profile code uses for it ("txtAuthorityTo", "optRecordSource_3"), so a change
// made on either side shows on the other.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/profile/MainForm.h"

class QButtonGroup;
class QStackedWidget;
class QTimer;

namespace quillmark {

// A twips measure of the window's design in pixels (15 twips to the pixel).
constexpr int Twips(int twips) { return twips / 15; }

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(MainForm& form, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up: the model's start-up from the command line arguments (those after
    // the program's name), then the window shows the values and itself.
    void StartUp(const std::vector<std::string>& args, bool show = true);

    MainForm& Form() { return form_; }

    // What happens when the program may end (Exit, or a run that is done); by
    // default the application quits.
    void SetEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }
    void End();

    // What the menus Options and XML ISNI file do: the Voyager options dialog
    // unless another handler is installed; the ISNI digest is installed by the
    // part that provides it.
    void SetOptionsHandler(std::function<void()> handler) { optionsHandler_ = std::move(handler); }
    void SetIsniDigestHandler(std::function<void()> handler) { isniHandler_ = std::move(handler); }

    // Timer1: each tick sets the flag that a waiting run polls.
    QTimer* Timer1() { return timer_; }
    bool TimerFlag = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPage0();
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildPage4();
    QWidget* buildPage5();
    void buildButtonsAndMenus(QWidget* central);
    void bindControls();
    void refresh(FormChange change, const std::string& name);
    void refreshValue(const std::string& name);
    void refreshAll();
    void exitClicked();

    MainForm& form_;
    QStackedWidget* pages_ = nullptr;
    QTimer* timer_ = nullptr;
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, QButtonGroup*> groups_;
    bool updating_ = false;
    std::function<void()> endHandler_;
    std::function<void()> optionsHandler_;
    std::function<void()> isniHandler_;
};

}  // namespace quillmark
