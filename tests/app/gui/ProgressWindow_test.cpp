// The progress window of a run on the offscreen platform: its controls by name,
// the Cancel button, Esc and the close box that do not end a run, and the wait
// on the event loop that a cancel ends.
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "app/gui/ProgressWindowQt.h"

using namespace quillmark;

class ProgressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheStateAndCancels() {
        ProgressDialog dialog;
        ProgressWindowState state;
        state.Process = "Read MARC file";
        state.BibRecordsRead = "12";
        state.VoyagerLines[3] = "Considering: 5";
        state.VoyagerVisible[3] = true;
        int cancels = 0;
        dialog.Show(state, [&] { ++cancels; });
        QCOMPARE(dialog.objectName(), QString("frmSplash"));
        QCOMPARE(dialog.findChild<QLabel*>("lblProcess")->text(), QString("Read MARC file"));
        QCOMPARE(dialog.findChild<QLabel*>("lblBibRecordsRead")->text(), QString("12"));
        QVERIFY(!dialog.findChild<QLabel*>("lblVoyager_0")->isVisibleTo(&dialog));
        QVERIFY(dialog.findChild<QLabel*>("lblVoyager_3")->isVisibleTo(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QCOMPARE(cancels, 1);
        dialog.Close();
        QVERIFY(!dialog.isVisible());
    }

    void updatesAreShownAtMostTenTimesASecond() {
        ProgressDialog dialog;
        ProgressWindowState state;
        QElapsedTimer sinceShown;
        sinceShown.start();
        dialog.Show(state, [] {});
        auto* read = dialog.findChild<QLabel*>("lblBibRecordsRead");
        const QString atShow = read->text();
        // Right after the window was shown, states are held back; the last one given
        // is shown once its tenth of a second has passed.
        for (int n = 1; n <= 50; ++n) {
            state.BibRecordsRead = std::to_string(n);
            dialog.Update(state);
        }
        // (Unless this machine took a tenth of a second over the updates themselves.)
        if (sinceShown.elapsed() < ProgressDialog::kShowInterval.count()) QCOMPARE(read->text(), atShow);
        QTRY_COMPARE_WITH_TIMEOUT(read->text(), QString("50"), 2000);
        // Once a tenth of a second has passed since, a state is shown at once.
        QTest::qWait(2 * static_cast<int>(ProgressDialog::kShowInterval.count()));
        state.BibRecordsRead = "51";
        dialog.Update(state);
        QCOMPARE(read->text(), QString("51"));
        dialog.Close();
    }

    void waitEndsWhenCancelled() {
        QtWaiter waiter;
        QElapsedTimer timer;
        timer.start();
        bool cancelled = false;
        QTimer::singleShot(150, [&] { cancelled = true; });
        waiter.Wait(std::chrono::minutes(1), [&] { return cancelled; });
        QVERIFY(timer.elapsed() < 5000);
        waiter.Wait(std::chrono::milliseconds(50), {});
    }
};

QTEST_MAIN(ProgressWindowTest)
#include "ProgressWindow_test.moc"
