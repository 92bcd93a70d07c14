// The progress window of a run on the offscreen platform: its controls by name,
// the Cancel button, Esc and the close box that do not end a run, and the wait
// on the event loop that a cancel ends.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
