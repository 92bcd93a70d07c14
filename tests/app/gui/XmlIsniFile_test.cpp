// The menu item "XML ISNI file" of the main window, offscreen: the checks of
// the profile, the file dialog, the digest into the profile's database with the
// progress window and its Cancel button, and the end of the program.
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/ExampleCopy.h"
#include "app/ScriptedPrompts.h"
#include "app/gui/IsniDigestHook.h"
#include "app/gui/MainWindow.h"
#include "platform/IniFile.h"

using namespace quillmark;
namespace fs = std::filesystem;

namespace {

// ISNIs with valid ISO 27729 check characters.
const std::string kIsniA = "0000000121032683";
const std::string kIsniB = "0000000081225410";

// Builds one notification element on its own line. The values go in unescaped, so they must hold
// no XML markup, and no root element is put round the notifications.
std::string Notification(const std::string& lccn, const std::string& isni) {
    return "<notification><subSourceIdentifier>" + lccn + "</subSourceIdentifier><isniUnformatted>" + isni +
           "</isniUnformatted><notificationType><match/></notificationType></notification>\n";
}

// Reads in binary so that the CR LF pairs the tests look for come through on every platform. A
// file that can't be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Qt Test calls init before and cleanup after each test slot, on one object of this class, so
// state is carried in the members. A test writes its input, calls start, scripts the file dialog's
// answer in prompts_, calls chooseMenu and then checks the messages, the table and the report. The
// helpers stay outside the slots section, or Qt Test would take those without arguments for tests.
class XmlIsniFileTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path work_;
    fs::path previous_;
    // Path of the SQLite file that Sql and Rows open. The profile gets its database through
    // start's argument instead, so a test can leave that empty and still look at this table.
    std::string database_;
    std::unique_ptr<testing_support::ScriptedPrompts> prompts_;
    std::unique_ptr<MainForm> form_;
    std::unique_ptr<MainWindow> window_;
    bool ended_ = false;

    // Runs one or more statements over a connection of its own, closed again before the program
    // under test opens the file. A failed QCOMPARE returns from this helper only; the calling slot
    // goes on.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Gives each row as "LCCN|ISNI", in rowid order so that the expected lists can be written in a
    // fixed order.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        sqlite3_open(database_.c_str(), &db);
        sqlite3_exec(
            db, "SELECT LCCN, ISNI FROM LccnIsniPairs ORDER BY rowid",
            [](void* v, int, char** cols, char**) {
                // The lambda captures nothing, as it must convert to a C function pointer, so the
                // vector comes in through the void pointer. Returning 0 lets sqlite3_exec go on to
                // the next row.
                static_cast<std::vector<std::string>*>(v)->push_back(std::string(cols[0]) + "|" + cols[1]);
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        return out;
    }

    // The example settings with the profile's database and folder for reports set.
    void start(const std::string& database) {
        // The relative paths work because init has made the work folder the current one. The
        // profile is written before the form and window exist, so they can't start on the old
        // values.
        QVERIFY(IniWriteValue("./Quillmark.AAA0001Details.INI", "AAA0001Details", "IsniDatabase", database));
        QVERIFY(IniWriteValue("./Quillmark.AAA0001Details.INI", "AAA0001Details", "FolderForReports",
                              (work_ / "reports").string() + "/"));
        form_ = std::make_unique<MainForm>();
        window_ = std::make_unique<MainWindow>(*form_);
        window_->SetEndHandler([this] { ended_ = true; });
        InstallIsniDigestHandler(*form_, *window_);
        window_->StartUp({"-i", "./Quillmark.INI"});
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Searches only the actions directly on the menu bar. The tests check results as soon as this
    // returns, so they rely on trigger() coming back only after the whole digest has run.
    void chooseMenu() {
        for (QAction* a : window_->menuBar()->actions()) {
            if (a->objectName() == "mnuXmlIsniFile") {
                QCOMPARE(a->text(), QString("XML &ISNI file"));
                a->trigger();
                return;
            }
        }
        QFAIL("no menu item mnuXmlIsniFile");
    }

    std::string report() {
        for (const auto& e : fs::directory_iterator(work_ / "reports")) {
            const std::string name = e.path().filename().string();
            // The suffix is 11 characters long: "XmlIsniFile.1.Report.txt" has 24, and its
            // substring from 13 is ".Report.txt". The size test keeps the subtraction from
            // wrapping below zero.
            if (name.rfind("XmlIsniFile.", 0) == 0 && name.size() > 11 &&
                name.substr(name.size() - 11) == ".Report.txt")
                return ReadFile(e.path());
        }
        return {};
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        work_ = fs::path(dir_->path().toStdString());
        testing_support::CopyExample(work_);
        ::setenv("QUILLMARK_CONFIG_DIR", work_.c_str(), 1);
        previous_ = fs::current_path();
        fs::current_path(work_);
        database_ = (work_ / "pairs.sqlite").string();
        // The OLD1 row is a marker: it must survive where nothing may be written, and be gone
        // after a finished digest.
        Sql("CREATE TABLE LccnIsniPairs (LCCN TEXT, ISNI TEXT); CREATE UNIQUE INDEX LCCN ON LccnIsniPairs (LCCN);"
            "INSERT INTO LccnIsniPairs VALUES ('OLD1', 'x');");
        prompts_ = std::make_unique<testing_support::ScriptedPrompts>();
        ended_ = false;
    }

    // Takes things down in the reverse of the order they were made: the window before the form it
    // was built on, and the current folder moved back before the temporary one is deleted.
    void cleanup() {
        window_.reset();
        form_.reset();
        prompts_.reset();
        fs::current_path(previous_);
        ::unsetenv("QUILLMARK_CONFIG_DIR");
        dir_.reset();
    }

    void digestsTheChosenFileAndEnds() {
        const std::string xml = (work_ / "isni.xml").string();
        // Both streams are temporaries in effect: the file is closed at the end of this statement,
        // so it is complete before the digest reads it.
        std::ofstream(xml) << Notification("n  79021164", kIsniA) << Notification("n50034328", kIsniB);
        start(database_);
        prompts_->files = {xml};
        chooseMenu();
        QVERIFY(ended_);
        QVERIFY(!window_->isVisible());
        QCOMPARE(prompts_->fileTitles, std::vector<std::string>{"Find XML file containing ISNI/LCCN pairs"});
        QVERIFY(prompts_->messages.empty());
        // "n  79021164" is expected as "N79021164", without its spaces and in upper case.
        QCOMPARE(Rows(), (std::vector<std::string>{"N79021164|" + kIsniA, "N50034328|" + kIsniB}));
        const std::string text = report();
        QVERIFY(text.find("Input file: " + xml + "\r\n\r\nNormal finish\r\n") != std::string::npos);
        QVERIFY(text.find("         2 ISNI/LCCN pairs found\r\n") != std::string::npos);
    }

    void aProfileWithoutDatabaseStopsBeforeTheDialog() {
        start("");
        chooseMenu();
        QVERIFY(!ended_);
        QVERIFY(window_->isVisible());
        QVERIFY(prompts_->fileTitles.empty());
        QCOMPARE(prompts_->messages,
                 std::vector<std::string>{"The program needs to put its results into an Access database.\n\n"
                                          "Please identify this database for the current profile, and try again."});
        QCOMPARE(Rows(), std::vector<std::string>{"OLD1|x"});
    }

    void aCancelledDialogEndsWithoutWriting() {
        start(database_);
        chooseMenu();
        QVERIFY(ended_);
        QVERIFY(prompts_->messages.empty());
        QVERIFY(fs::is_empty(work_ / "reports"));
        QCOMPARE(Rows(), std::vector<std::string>{"OLD1|x"});
    }

    // Unlike a missing database, an unreadable file still ends the program after its message.
    void aFileThatCannotBeReadIsSaidSo() {
        start(database_);
        prompts_->files = {(work_ / "absent.xml").string()};
        chooseMenu();
        QVERIFY(ended_);
        QCOMPARE(prompts_->messages, std::vector<std::string>{"Can't open this file for some reason.\n\nSorry."});
        QCOMPARE(Rows(), std::vector<std::string>{"OLD1|x"});
    }

    void cancelOnTheProgressWindowStopsTheDigest() {
        // Enough blocks that the digest is still reading when the window first repaints.
        const std::string xml = (work_ / "big.xml").string();
        {
            std::ofstream out(xml);
            // The LCCNs run from n1000000 to n1199999, all different because the table's index on
            // LCCN is unique; the ISNI may repeat.
            for (int i = 0; i < 200000; ++i) out << Notification("n" + std::to_string(1000000 + i), kIsniA);
        }
        start(database_);
        prompts_->files = {xml};
        QString caption;
        QString captions;
        bool clicked = false;
        QTimer poll;
        // chooseMenu doesn't return until the digest is over, so the click has to come from a
        // timer that fires while the digest lets events through. The captions are copied here,
        // while the window is still shown.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != "frmSplash" || !w->isVisible() || clicked) continue;
                caption = w->windowTitle();
                captions = w->findChild<QLabel*>("Label1_0")->text() + "/" + w->findChild<QLabel*>("Label1_1")->text();
                QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                clicked = true;
            }
        });
        poll.start(0);
        chooseMenu();
        poll.stop();
        QVERIFY(ended_);
        QVERIFY(clicked);
        QCOMPARE(caption, QString("Convert XML ISNI file"));
        QCOMPARE(captions, QString("ISNI/LCCN pairs/Unique pairs"));
        const std::string text = report();
        QVERIFY2(text.find("\r\nCancelled\r\n") != std::string::npos, text.c_str());
        QVERIFY(Rows().size() < 200000);
    }
};

QTEST_MAIN(XmlIsniFileTest)
#include "XmlIsniFile_test.moc"
