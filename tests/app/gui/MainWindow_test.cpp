// The main window driven as a user would, on the offscreen platform: start-up
// from a settings file, the page buttons, the record-source coupling by typing
// and by Browse, the spinners, the dates and Exit; each page is drawn to a
// picture and checked for controls cut off or lying over each other.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/ScriptedPrompts.h"
#include "app/gui/MainWindow.h"
#include "app/gui/WindowChecks.h"
#include "app/profile/DetailsKeys.h"
#include "platform/IniFile.h"

using namespace quillmark;

namespace {

// Every control the window must hold, beside those that show a profile value.
const char* const kOtherControls[] = {
    "frmMajor_0", "frmMajor_1", "frmMajor_2", "frmMajor_3", "frmMajor_4", "frmMajor_5", "lstProfile",
    "cmdProfile_0", "cmdProfile_1", "cmdProfile_2", "cmdMovement_0", "cmdMovement_1", "cmdMovement_2",
    "cmdMovement_3", "cmdPerform", "cmdBrowse_0", "cmdBrowse_1", "cmdBrowse_2", "cmdBrowse_3", "cmdBrowse_4",
    "optRecordSource_1", "optRecordSource_9", "optAdd510Option_2", "optElectronicResource_1", "optField382_1",
    "optAuthorityOutput_1", "optAuthorityOutput2_1", "optBibliographicOutput_1", "SSTab1", "SSTab2",
    "chkProduction", "txtUpDown1_0", "txtUpDown1_1", "txtUpDown1_2", "txtUpDown1_3", "Frame13", "Frame10",
    "Frame1_0", "Frame1_1", "Frame7", "Frame8", "Frame9", "Frame4", "Frame11", "Frame12", "Frame6", "Frame5",
    "Frame2", "Frame3",
};

}  // namespace

// Qt Test runs the private slots one after another on a single object, calling init() before and
// cleanup() after each. init() prepares the folder, the prompts and the form but no window, so
// every test calls start() first and then reaches the controls through control(), by object name.
// Checks read the widgets, the form behind them, or the settings files that Exit writes.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared in the order they are built: should cleanup() not have emptied them, C++ destroys
    // them in reverse, the window before the form it refers to and the folder last.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testing_support::ScriptedPrompts> prompts_;
    std::unique_ptr<MainForm> form_;
    std::unique_ptr<MainWindow> window_;
    // Set by the end handler given in start(), so a test can see that the window asked to end
    // while the test program itself goes on.
    bool ended_ = false;

    std::filesystem::path config() const { return std::filesystem::path(dir_->path().toStdString()); }

    // Finds a control by object name and by type, so asking for a QLineEdit under a check box's
    // name finds nothing. A miss ends the whole test program through qFatal, which is why callers
    // use the result without checking it for null.
    template <typename W>
    W* control(const char* name) {
        W* w = window_->findChild<W*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }

    // Searches by type alone: with no name given, findChild returns the first stacked widget it
    // meets below the window.
    QStackedWidget* pages() { return window_->findChild<QStackedWidget*>(); }

    // Kept out of the private slots, or Qt Test would run it as a test. It needs the form from
    // init(), and it sets the end handler before StartUp so that an end is caught from the first
    // moment.
    void start() {
        window_ = std::make_unique<MainWindow>(*form_);
        window_->SetEndHandler([this] { ended_ = true; });
        window_->StartUp({});
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

private slots:
    // The variable and the settings files must be in place before the form is made and the window
    // starts up, since start-up shows what those files hold. The tests work on copies, so a
    // profile saved by Exit does not change the data in the source tree.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        ::setenv("QUILLMARK_CONFIG_DIR", dir_->path().toUtf8().constData(), 1);
        const auto data = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests" / "app" / "data";
        for (auto name : {"Quillmark.INI", "Quillmark.AAA0001Details.INI", "Quillmark.AAA0002Details.INI"}) {
            std::filesystem::copy_file(data / name, config() / name);
        }
        prompts_ = std::make_unique<testing_support::ScriptedPrompts>();
        form_ = std::make_unique<MainForm>();
        // All tests share this object, so a true left by the Exit test would otherwise carry over.
        ended_ = false;
    }

    // Runs after a failed test too. The window goes first because it was built on a reference to
    // the form; the folder goes last because QTemporaryDir deletes it from the disk, settings
    // files included.
    void cleanup() {
        window_.reset();
        form_.reset();
        prompts_.reset();
        ::unsetenv("QUILLMARK_CONFIG_DIR");
        dir_.reset();
    }

    void everyControlIsThereWithItsName() {
        start();
        for (const DetailsKey& row : DetailsKeys()) {
            // A row of the table without a control name has no widget to look for.
            if (row.control.empty()) continue;
            std::string name(row.control);
            // Rows of these three bindings name a group of buttons, not one widget. The index is
            // part of the object name, so a row naming optX is looked up as optX_0; only the first
            // button is checked here, and kOtherControls adds some of the later ones.
            if (row.binding == DetailsBinding::OptionIndex || row.binding == DetailsBinding::OptionFirst ||
                row.binding == DetailsBinding::SelectedSource) {
                name += "_0";
            }
            QVERIFY2(window_->findChild<QWidget*>(name.c_str()), name.c_str());
        }
        for (const char* name : kOtherControls) QVERIFY2(window_->findChild<QWidget*>(name), name);
        // text() gives the string as set, with its ampersands: a label draws && as a single &, and
        // in Perfor&m the & makes m the shortcut letter.
        QCOMPARE(control<QCheckBox>("chkGeneric_1")->text(), QString("'Polyglot' or '&&', in subfield $l"));
        QCOMPARE(control<QPushButton>("cmdPerform")->text(), QString("Perfor&m"));
        QStringList menus;
        for (QAction* a : window_->menuBar()->actions()) menus << a->objectName();
        // The order counts as well as the names, since tests trigger these actions by position: 0
        // for Exit, 1 for the options.
        QCOMPARE(menus, QStringList({"mnuExit", "mnuOptions", "mnuXmlIsniFile"}));
        QCOMPARE(control<QPushButton>("cmdPerform")->geometry(), QRect(640, 696, 81, 33));
        QCOMPARE(control<QComboBox>("cmbForce338")->count(), 60);
        QCOMPARE(control<QComboBox>("cmbForce336")->itemText(0), QString("-- Use program logic --"));
        QCOMPARE(control<QDateEdit>("DTPicker1B_1")->displayFormat(), QString("yyyy-MM-dd"));
    }

    void startUpShowsTheProfileUsedLast() {
        start();
        QCOMPARE(window_->windowTitle(), QString("Quillmark - Authorities from Voyager"));
        auto* list = control<QListWidget>("lstProfile");
        QCOMPARE(list->count(), 2);
        // Rows count from 0, so this is the second profile, whose details are in
        // Quillmark.AAA0002Details.INI; the Exit test relies on it being the selected one.
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(control<QRadioButton>("optRecordSource_3")->isChecked());
        QCOMPARE(control<QLineEdit>("txtAuthorityTo")->text(), QString("200"));
        QCOMPARE(control<QLineEdit>("txtUpDown1_0")->text(), QString("5000"));
        // The settings hold no happening location: no production, no date spans.
        QVERIFY(!control<QCheckBox>("chkProduction")->isVisibleTo(window_.get()));
        // Page 1 is not the page in front here. isEnabledTo asks only about the control and its
        // parents up to the given page, so the state of the page itself and of the window does not
        // affect the answer.
        QWidget* sources = pages()->widget(1);
        QVERIFY(!control<QRadioButton>("optRecordSource_8")->isEnabledTo(sources));
        QVERIFY(!control<QDateEdit>("DTPicker1B_0")->isEnabledTo(sources));
        // The counterpart of the two checks above: a source button that stays enabled shows that
        // the group as a whole was not switched off.
        QVERIFY(control<QRadioButton>("optRecordSource_7")->isEnabledTo(sources));
        // Choosing the other profile loads it.
        list->setCurrentRow(0);
        QCOMPARE(window_->windowTitle(), QString("Quillmark - Main conversion"));
        QCOMPARE(control<QLineEdit>("txtMarcRecord")->text(), QString("/data/in/records.mrc"));
        QVERIFY(control<QRadioButton>("optRecordSource_0")->isChecked());
    }

    // Follows the page index from 0 to 1, to 5 and back to 0. At either end the buttons that would
    // lead further that way must be disabled: cmdMovement_2 on page 0, cmdMovement_0 and
    // cmdMovement_3 on page 5.
    void pageButtonsMoveBetweenPages() {
        start();
        auto* next = control<QPushButton>("cmdMovement_0");
        auto* last = control<QPushButton>("cmdMovement_3");
        auto* first = control<QPushButton>("cmdMovement_2");
        QVERIFY(!first->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(pages()->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("txtAuthorityFrom"));
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(pages()->currentIndex(), 5);
        QVERIFY(!next->isEnabled() && !last->isEnabled());
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(pages()->currentIndex(), 0);
        QVERIFY(!first->isEnabled());
    }

    void typingAndBrowsingSelectTheSource() {
        start();
        QTest::mouseClick(control<QPushButton>("cmdMovement_0"), Qt::LeftButton);
        QCOMPARE(pages()->currentIndex(), 1);
        auto* authorityTo = control<QLineEdit>("txtAuthorityTo");
        QTest::mouseClick(control<QRadioButton>("optRecordSource_0"), Qt::LeftButton);
        // The profile put 200 in this field. Emptying it must leave source 0 chosen; only the text
        // typed next moves the choice to source 3.
        authorityTo->clear();
        QVERIFY(control<QRadioButton>("optRecordSource_0")->isChecked());
        QTest::keyClicks(authorityTo, "42");
        QVERIFY(control<QRadioButton>("optRecordSource_3")->isChecked());
        // The scripted answer has to be set before the click, because Browse asks for the file
        // while the click is being handled. The path then lands in the field and selects source 7,
        // and the title of the question is kept in fileTitles.
        prompts_->files = {std::string("/srv/lccn/010s.txt")};
        QTest::mouseClick(control<QPushButton>("cmdBrowse_3"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>("txtAuthority010s")->text(), QString("/srv/lccn/010s.txt"));
        QVERIFY(control<QRadioButton>("optRecordSource_7")->isChecked());
        QCOMPARE(prompts_->fileTitles.back(), std::string("Find file of authority 010s (LCCNs)"));
    }

    // The text field shows the spinner's value times its unit: for UpDown1_1 the unit is 100000,
    // so 3 reads 300000. UpDown1_3 may go down to 0, while UpDown1_1 stops at 1.
    void spinnersCountInUnits() {
        start();
        control<QSpinBox>("UpDown1_1")->setValue(3);
        QCOMPARE(control<QLineEdit>("txtUpDown1_1")->text(), QString("300000"));
        control<QSpinBox>("UpDown1_3")->setValue(0);
        QCOMPARE(control<QLineEdit>("txtUpDown1_3")->text(), QString("0"));
        QCOMPARE(control<QSpinBox>("UpDown1_0")->maximum(), 10000);
        QCOMPARE(control<QSpinBox>("UpDown1_1")->minimum(), 1);
    }

    void inclusionBoxesKeepOneTicked() {
        start();
        auto* local = control<QCheckBox>("chkLocalAuthorityOnly_0");
        auto* lc = control<QCheckBox>("chkLocalAuthorityOnly_1");
        // With both boxes ticked, the first can be cleared. Clearing the second would then leave
        // none, so the window ticks the first again.
        lc->setChecked(true);
        local->setChecked(false);
        lc->setChecked(false);
        QVERIFY(local->isChecked());
    }

    void onlyTheUsersDatesSelectTheirSource() {
        start();
        // A date set through the form must show in the widget yet leave the profile's source 3
        // chosen. The same widget changed directly, as a user would, selects source 8.
        form_->Form().SetDate("DTPicker1A_0", {2016, 5, 1}, false);
        QCOMPARE(control<QDateEdit>("DTPicker1A_0")->date(), QDate(2016, 5, 1));
        QVERIFY(control<QRadioButton>("optRecordSource_3")->isChecked());
        // The day must differ from the one set above, since QDateEdit sends no signal when its
        // date stays the same.
        control<QDateEdit>("DTPicker1A_0")->setDate(QDate(2016, 5, 2));
        QCOMPARE(form_->Form().Choice("optRecordSource"), 8);
    }

    void exitSavesTheProfileAndEnds() {
        start();
        control<QCheckBox>("chkRda502")->setChecked(true);
        // Not a year of four digits, so the first Exit is refused: one message appears and the end
        // handler is not called. With 1910 in its place the second Exit goes through.
        control<QLineEdit>("txt046_0")->setText("19x0");
        window_->menuBar()->actions().at(0)->trigger();
        QVERIFY(!ended_);
        QCOMPARE(prompts_->messages.size(), size_t(1));
        control<QLineEdit>("txt046_0")->setText("1910");
        window_->menuBar()->actions().at(0)->trigger();
        QVERIFY(ended_);
        // Read back from the file, not from the form, to prove that the values reached the disk; a
        // ticked box is stored as the word True.
        QCOMPARE(ReadIniStringOrEmpty("Quillmark.AAA0002Details.INI", "AAA0002Details", "Rda502", 20),
                 std::string("True"));
        QCOMPARE(ReadIniStringOrEmpty("Quillmark.AAA0002Details.INI", "AAA0002Details",
                                      "Field046DeathDateMustBeLaterThan", 20),
                 std::string("1910"));
    }

    void pagesShowEveryControlWhole() {
        start();
        // Saving a picture fails when its folder is missing; mkpath makes the parents too and
        // succeeds if the folder is already there.
        QDir().mkpath(QUILLMARK_GUI_PNG_DIR);
        for (int p = 0; p < pages()->count(); ++p) {
            QWidget* page = pages()->widget(p);
            QTabWidget* tabs = page->findChild<QTabWidget*>();
            // A page without tabs still gets one round of the inner loop, so it is drawn and
            // checked once.
            const int tabCount = tabs ? tabs->count() : 1;
            for (int t = 0; t < tabCount; ++t) {
                form_->Form().ShowPage(p);
                if (tabs) tabs->setCurrentIndex(t);
                // Lets the pending layout and paint events of the new page or tab run before the
                // window is grabbed and measured.
                QApplication::processEvents();
                // Page 2 without tabs gives page-2.png; the second tab of a page 3 would give
                // page-3-tab-1.png.
                const QString picture = QString("%1/page-%2%3.png")
                                            .arg(QUILLMARK_GUI_PNG_DIR)
                                            .arg(p)
                                            .arg(tabs ? QString("-tab-%1").arg(t) : QString());
                QVERIFY(window_->grab().save(picture));
                // Only the tab in front is checked in each round; the other tabs get their turn as
                // t advances.
                QWidget* area = tabs ? tabs->currentWidget() : page;
                const QString problems = testing_support::ControlsNotWhole(window_.get(), area, picture);
                QVERIFY2(problems.isEmpty(), qPrintable(problems));
            }
        }
    }
};

// Widgets need a QApplication, which this main creates before running the tests. The .moc file has
// to be included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "MainWindow_test.moc"
