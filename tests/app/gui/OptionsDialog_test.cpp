// The Voyager options dialog opened from the main window's menu, on the
// offscreen platform: its controls, Cancel and an OK that stores the entries.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "app/ScriptedPrompts.h"
#include "app/gui/MainWindow.h"
#include "app/gui/OptionsDialog.h"
#include "platform/IniFile.h"

using namespace quillmark;

// Unlike the main window's tests, each test here begins with the window already started by init(),
// in an empty settings folder, so no connection is stored beforehand. A test opens the dialog
// through openDialog(), presses one of its buttons and checks which of the two windows is showing
// and what was stored.
class OptionsDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testing_support::ScriptedPrompts> prompts_;
    std::unique_ptr<MainForm> form_;
    std::unique_ptr<MainWindow> window_;

    // Triggers the second menu action and then looks for the dialog among the top-level widgets.
    // This works only while the trigger returns with the dialog still open. The visibility check
    // passes over a closed dialog that still exists; null means none is showing, so callers check
    // the result first.
    QDialog* openDialog() {
        window_->menuBar()->actions().at(1)->trigger();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "frmOptionsGeneral" && w->isVisible()) return qobject_cast<QDialog*>(w);
        }
        return nullptr;
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        ::setenv("QUILLMARK_CONFIG_DIR", dir_->path().toUtf8().constData(), 1);
        prompts_ = std::make_unique<testing_support::ScriptedPrompts>();
        form_ = std::make_unique<MainForm>();
        window_ = std::make_unique<MainWindow>(*form_);
        // Nothing here ends the program, so the handler has nothing to do.
        window_->SetEndHandler([] {});
        window_->StartUp({});
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() {
        // A test may leave its dialog open, as the one with the incomplete connection does. It is
        // deleted before the window and form go, whether visible or hidden; topLevelWidgets()
        // returns a list of its own, so deleting during the loop does not disturb it.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "frmOptionsGeneral") delete w;
        }
        window_.reset();
        form_.reset();
        prompts_.reset();
        ::unsetenv("QUILLMARK_CONFIG_DIR");
        dir_.reset();
    }

    void theMenuOpensTheDialogAndHidesTheMainWindow() {
        QDialog* dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Quillmark - Voyager options"));
        QVERIFY(!window_->isVisible());
        for (const char* name : {"txtDSN", "txtTNP", "txtUID", "txtPWD", "txtVoyagerSignon", "txtVoyagerPassword",
                                 "cmbVoyagerHappening", "txtVoyagerINI", "chkOutputFileForEachOwningLibrary",
                                 "Command1_0", "Command1_1", "Frame2", "Frame4"}) {
            QVERIFY2(dialog->findChild<QWidget*>(name), name);
        }
        QCOMPARE(dialog->findChild<QLineEdit*>("txtPWD")->echoMode(), QLineEdit::Password);
        // Command1_1 is Cancel and Command1_0 is OK.
        QTest::mouseClick(dialog->findChild<QPushButton*>("Command1_1"), Qt::LeftButton);
        QVERIFY(window_->isVisible());
        QVERIFY(form_->Settings().DSN.empty());
    }

    void okStoresTheEntriesAndShowsTheMainWindow() {
        QDialog* dialog = openDialog();
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>("txtVoyagerINI")->setText("/opt/voyager");
        dialog->findChild<QCheckBox*>("chkOutputFileForEachOwningLibrary")->setChecked(false);
        QTest::mouseClick(dialog->findChild<QPushButton*>("Command1_0"), Qt::LeftButton);
        QVERIFY(window_->isVisible());
        // The folder was entered without a final slash and is stored with one.
        QCOMPARE(form_->Settings().INI, std::string("/opt/voyager/"));
        // Checks the settings file as well, so a value kept only in memory would fail.
        QCOMPARE(ReadIniStringOrEmpty("Quillmark.INI", "Voyager", "OutputFileForEachOwningLibrary", 20),
                 std::string("False"));
    }

    // A data source name without the other connection entries is refused: OK shows one message,
    // the dialog stays and the main window remains hidden.
    void anIncompleteConnectionKeepsTheDialogOpen() {
        QDialog* dialog = openDialog();
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>("txtDSN")->setText("VoyagerRead");
        QTest::mouseClick(dialog->findChild<QPushButton*>("Command1_0"), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QVERIFY(!window_->isVisible());
        QCOMPARE(prompts_->messages.size(), size_t(1));
    }
};

QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialog_test.moc"
