// The Voyager options dialog and the progress window drawn to pictures in the
// build folder, offscreen, with the checks that no control is cut off or lies
// over another: the options dialog filled with long entries, the progress
// window as a run over a file shows it and as the ISNI digest shows it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "app/ScriptedPrompts.h"
#include "app/gui/MainWindow.h"
#include "app/gui/OptionsDialog.h"
#include "app/gui/ProgressWindowQt.h"
#include "app/gui/WindowChecks.h"

using namespace quillmark;

class WindowPicturesTest : public QObject {
    Q_OBJECT

private:
    // Draws the window to the named picture and checks its controls.
    void drawAndCheck(QWidget* window, const QString& name) {
        QDir().mkpath(QUILLMARK_GUI_PNG_DIR);
        QApplication::processEvents();
        const QString picture = QString("%1/%2.png").arg(QUILLMARK_GUI_PNG_DIR, name);
        QVERIFY(window->grab().save(picture));
        const QString problems = testing_support::ControlsNotWhole(window, window, picture);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

private slots:
    void optionsDialog() {
        QTemporaryDir dir;
        ::setenv("QUILLMARK_CONFIG_DIR", dir.path().toUtf8().constData(), 1);
        {
            testing_support::ScriptedPrompts prompts;
            MainForm form;
            MainWindow window(form);
            window.SetEndHandler([] {});
            window.StartUp({});
            window.menuBar()->actions().at(1)->trigger();
            QDialog* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmOptionsGeneral" && w->isVisible()) dialog = qobject_cast<QDialog*>(w);
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            dialog->findChild<QLineEdit*>("txtDSN")->setText("VoyagerProductionDatabase");
            dialog->findChild<QLineEdit*>("txtTNP")->setText("UNIVERSITYDB.");
            dialog->findChild<QLineEdit*>("txtVoyagerINI")->setText("/opt/voyager/ini/folder/of/the/library/");
            drawAndCheck(dialog, "options-dialog");
            delete dialog;
        }
        ::unsetenv("QUILLMARK_CONFIG_DIR");
    }

    void progressWindowOfARun() {
        // Shown as Perform shows it, before the loop has filled anything in; the
        // texts then grow while the window stays shown.
        ProgressDialog dialog;
        ProgressWindowState state;
        state.Caption = "Quillmark - Example conversion";
        dialog.Show(state, [] {});
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        drawAndCheck(&dialog, "progress-window-run-start");
        state.Caption = "Quillmark";
        state.Process = "Read bib: 1000000-1999999";
        state.ProcessingMode = "RDA phase 2 tasks (all bibliographic changes)";
        state.StartTime = "Began at 20210121 14:30";
        state.AuthRecordsRead = "1234567";
        state.AuthRecordsChanged = "123456";
        state.BibRecordsRead = "12345678";
        state.BibRecordsChanged = "987654";
        state.VoyagerLines = {"Performed as PRODUCTION", "DSN: VoyagerProductionDatabase",
                              "INI: /opt/voyager/ini/", "Considering: 1234567; last changed: 1234560",
                              "n  79021164"};
        state.VoyagerVisible.fill(true);
        dialog.Update(state);
        // A state given within a tenth of a second of the last one is shown when that has passed.
        QTest::qWait(2 * static_cast<int>(ProgressDialog::kShowInterval.count()));
        drawAndCheck(&dialog, "progress-window-run");
        dialog.Close();
    }

    void progressWindowOfTheIsniDigest() {
        ProgressDialog dialog;
        ProgressWindowState state;
        state.Caption = "Convert XML ISNI file";
        state.Process = "Reporting duplicate LCCN/ISNI pairs";
        state.StartTime = "20210121 14:30:05";
        state.CountCaptions = {"ISNI/LCCN pairs", "Unique pairs", "", ""};
        state.AuthRecordsRead = "2500000";
        state.AuthRecordsChanged = "2400000";
        state.BibRecordsRead.clear();
        state.BibRecordsChanged.clear();
        dialog.Show(state, [] {});
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        drawAndCheck(&dialog, "progress-window-isni");
        dialog.Close();
    }
};

QTEST_MAIN(WindowPicturesTest)
#include "WindowPictures_test.moc"
