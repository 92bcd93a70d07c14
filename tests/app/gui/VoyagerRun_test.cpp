// The program end to end over Voyager, on the offscreen platform: the example
// profile pointed at a copy of the SQLite test database through the Voyager
// options dialog (locations looked up by the real reader), then one run for each
// record source that reads Voyager, in production mode, each checked in its
// files and in every row of the records it may touch.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/ScriptedPrompts.h"
#include "app/gui/MainWindow.h"
#include "app/gui/PerformHook.h"
#include "app/run/VoyagerReaderAdapter.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/IniFile.h"
#include "support/ConfigDir.h"
#include "support/MarcBytes.h"
#include "voyager/VoyagerUpdaterOdbcLeaks.h"
#include "voyager/VoyagerUpdaterTestDatabase.h"

using namespace quillmark;
namespace fs = std::filesystem;

namespace {

// Builds a record with 001 holding the ID in front of the given fields. The text around
// typeAndLevel makes a 24-character MARC leader only if typeAndLevel has exactly two characters,
// which is why authorities pass "z " with its trailing space.
std::string MakeRecord(const std::string& typeAndLevel, long id,
                       const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::pair<std::string, std::string>> all{{"001", std::to_string(id)}};
    all.insert(all.end(), fields.begin(), fields.end());
    return testing_support::MakeRecord(all, "00000n" + typeAndLevel + " a2200000n  4500");
}

// Authority records the example profile changes ("Violoncello" becomes "Cello")
// and bibliographic records that gain their 33X fields; the others it leaves alone.
std::string ChangingAuthority(long id, const std::string& lccn = "") {
    std::vector<std::pair<std::string, std::string>> fields;
    // The literal is split after \x1F because a C++ hex escape takes in all hex digits that
    // follow: "\x1Fa" would be read as one escape 0x1FA instead of the subfield delimiter and the
    // code a. The other field texts are split for the same reason.
    if (!lccn.empty()) fields.push_back({"010", "  \x1F" "a" + lccn});
    // The ID at the end keeps the headings distinct, for example "Concertos (Violoncello) 700" and
    // "Concertos (Violoncello) 720".
    fields.push_back({"150", " 0\x1F" "aConcertos (Violoncello) " + std::to_string(id)});
    return MakeRecord("z ", id, fields);
}
std::string UnchangedAuthority(long id) {
    return MakeRecord("z ", id, {{"150", " 0\x1F" "aSonatas (Flute) " + std::to_string(id)}});
}
std::string ChangingBib(long id) {
    return MakeRecord("am", id, {{"245", "10\x1F" "aA book " + std::to_string(id) + "."}, {"300", "  \x1F" "a120 pages"}});
}

// One record as it was put into the database. Record is the byte-for-byte text that an untouched
// row is compared with later, and Kind is also spliced into table and column names, as in
// AUTH_HISTORY and AUTH_ID, so it must match them exactly.
struct StoredRecord {
    std::string Kind;  // "AUTH" or "BIB"
    long Id;
    std::string Record;
    std::string Created;
    bool Changes;
};

}  // namespace

// The slots share the database, the folder and updated_, and Qt Test runs them in the order they
// are declared. The options dialog test must stay first: the settings it saves are what make the
// production box appear in the later program starts.
class VoyagerRunWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testing_support::PrivateVoyagerDatabase> db_;
    std::unique_ptr<testing_support::ScriptedPrompts> prompts_;
    std::vector<StoredRecord> storedRecords_;
    // Only the presence of an ID counts, not the bool. Entries stay for the whole test, so later
    // runs still check that a record updated earlier was not updated again.
    std::map<long, bool> updated_;  // by ID: written back by one of the runs so far
    fs::path folder_;

    // One start of the program: it allows one run.
    struct Program {
        // Form is declared before Window because the window is built on *Form: members are
        // destroyed in reverse order, so the window goes first. Both live on the heap, so their
        // addresses stay the same when a Program is moved.
        std::unique_ptr<MainForm> Form;
        std::unique_ptr<MainWindow> Window;
    };
    // StartUp comes last, once the reader factory, the window and both handlers are in place. The
    // configuration folder must already be set, as initTestCase does. The end handler does
    // nothing, so the test process carries on.
    Program start() {
        Program p;
        p.Form = std::make_unique<MainForm>();
        p.Form->SetReaderFactory(VoyagerReaderAdapter::Factory());
        p.Window = std::make_unique<MainWindow>(*p.Form);
        InstallPerformHandler(*p.Form, *p.Window);
        p.Window->SetEndHandler([] {});
        p.Window->StartUp({});
        return p;
    }
    template <typename W>
    static W* control(QWidget* parent, const char* name) {
        W* w = parent->findChild<W*>(name);
        // qFatal ends the process, so callers can use the result without a null check; a renamed
        // control stops the test here with its name.
        if (!w) qFatal("no control %s", name);
        return w;
    }
    std::string read(const fs::path& p) { return testing_support::ReadFile(p); }
    // The run's file with the suffix (one run per reports folder).
    fs::path runFile(const fs::path& reports, const std::string& suffix) {
        for (const auto& e : fs::directory_iterator(reports)) {
            const std::string name = e.path().filename().string();
            // The name must be longer than the suffix, which also keeps the start position from
            // wrapping below zero. Because the whole ending is compared,
            // ".Output.Bibliographic.mrc" does not match a file ending in
            // ".Output.Bibliographic.005.mrc".
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return e.path();
        }
        // An empty path means that no such file was written; the checks for absent failure files
        // rely on this. A missing folder is different: directory_iterator throws.
        return {};
    }
    // Counts the record's history rows. A record as stored is expected to have one and an updated
    // record two. The table and column names come from Kind, while the ID is bound as a parameter.
    long historyRows(const StoredRecord& s) {
        return std::stol(db_->Query("SELECT COUNT(*) FROM " + db_->Prefix() + s.Kind + "_HISTORY WHERE " + s.Kind +
                                        "_ID = ?",
                                    {OdbcValue(std::int64_t{s.Id})})[0][0]
                             .value_or("0"));
    }

    // Runs one source on a new start of the program, in production mode, and
    // checks its files and every stored record's rows.
    void runSource(int source, const std::function<void(MainWindow&)>& fill, const std::vector<long>& expectUpdated,
                   const std::string& idFile) {
        // A failed check returns from this helper before the rename at the end, so an earlier
        // run's files may still be here. runFile takes the first match and needs a folder with one
        // run in it.
        fs::remove_all(folder_ / "reports");
        fs::create_directories(folder_ / "reports");
        Program p = start();
        QWidget* w = p.Window.get();
        QTest::mouseClick(control<QRadioButton>(w, ("optRecordSource_" + std::to_string(source)).c_str()),
                          Qt::LeftButton);
        fill(*p.Window);
        QCheckBox* production = control<QCheckBox>(w, "chkProduction");
        // isHidden looks at the box's own state, so the check also passes when the box is allowed
        // but a parent is not on screen.
        QVERIFY(production->isVisible() || !production->isHidden());
        production->setChecked(true);
        // The files are read straight after this click, so the run has to be finished by the time
        // the click returns.
        QTest::mouseClick(control<QPushButton>(w, "cmdPerform"), Qt::LeftButton);
        // The conditional keeps front() from being called on an empty vector, even where the
        // description is evaluated although the check passes.
        QVERIFY2(prompts_->messages.empty(), prompts_->messages.empty() ? "" : prompts_->messages.front().c_str());

        const fs::path reports = folder_ / "reports";
        const std::string report = read(runFile(reports, ".Report.txt"));
        QVERIFY2(report.find("Work performed as PRODUCTION") != std::string::npos, report.c_str());
        // Builds the list in the order of expectUpdated, so that order matters. For {700} it is
        // "700\tA\r\n" and for {710} it is "710\tB\r\n". IDs are unique across both kinds in
        // storedRecords_, so the ID alone finds the record.
        std::string expectedList;
        for (long id : expectUpdated) {
            for (const StoredRecord& s : storedRecords_)
                if (s.Id == id) expectedList += std::to_string(id) + "\t" + (s.Kind == "AUTH" ? "A" : "B") + "\r\n";
            updated_[id] = true;
        }
        QCOMPARE(read(runFile(reports, ".UpdatedInVoyager.txt")), expectedList);
        QVERIFY(runFile(reports, ".UpdateFailure.Authority.txt").empty());
        QVERIFY(runFile(reports, ".UpdateFailure.Bibliographic.txt").empty());
        // This comparison suits runs whose ID file holds just the updated records. A caller whose
        // run also lists unchanged ones passes an empty name and checks the file itself, as source
        // 3 does.
        if (!idFile.empty()) QCOMPARE(read(runFile(reports, idFile)), [&] {
                std::string ids;
                for (long id : expectUpdated) ids += std::to_string(id) + "\r\n";
                return ids;
            }());
        // Every stored record: written back exactly as the run's output holds it,
        // with one history row for the update, or left as it was stored.
        std::string outputs;
        for (const char* suffix : {".Output.Authority.mrc", ".Output.Bibliographic.mrc", ".Output.Bibliographic.005.mrc"})
            if (fs::path f = runFile(reports, suffix); !f.empty()) outputs += read(f);
        for (const StoredRecord& s : storedRecords_) {
            const std::string stored = db_->StoredRecord(s.Kind, s.Id);
            const bool now = std::find(expectUpdated.begin(), expectUpdated.end(), s.Id) != expectUpdated.end();
            // Covers updates by this run and by earlier ones. Two history rows, not three, show
            // that a later run which met the record again did not write it a second time.
            if (updated_.count(s.Id)) {
                QVERIFY2(stored != s.Record, std::to_string(s.Id).c_str());
                QCOMPARE(historyRows(s), 2L);
                // Limited to this run's records, because the output files of earlier runs have
                // been moved away with their reports folders.
                if (now) QVERIFY2(outputs.find(stored) != std::string::npos, std::to_string(s.Id).c_str());
                // Picks the update's own row by its action type. The operator must be the signon
                // typed into the options dialog, and the location the number of the one selected
                // there, 12 for "loc12 Location 12".
                const auto h = db_->Query("SELECT OPERATOR_ID, LOCATION_ID FROM " + db_->Prefix() + s.Kind +
                                              "_HISTORY WHERE ACTION_TYPE_ID = 2 AND " + s.Kind + "_ID = ?",
                                          {OdbcValue(std::int64_t{s.Id})});
                QCOMPARE(h.at(0).at(0).value_or(""), std::string("cat1"));
                QCOMPARE(h.at(0).at(1).value_or(""), std::string("12"));
            } else {
                QVERIFY2(stored == s.Record, std::to_string(s.Id).c_str());
                QCOMPARE(historyRows(s), 1L);
            }
        }
        // Frees the name "reports" for the next run and keeps this run's files readable under its
        // source number. Each source can be run once per test, since renaming onto a folder with
        // files in it fails.
        fs::rename(reports, folder_ / ("reports-" + std::to_string(source)));
    }

private slots:
    void initTestCase() {
        testing_support::KeepOdbcDriversLoaded();
        // The runs write to this database in production mode, so they work on a private copy that
        // lasts for the whole test.
        db_ = std::make_unique<testing_support::PrivateVoyagerDatabase>(testing_support::VoyagerTestDatabases()[0]);
        if (!db_->Why().empty()) QFAIL(("the SQLite test database is missing: " + db_->Why()).c_str());
        dir_ = std::make_unique<QTemporaryDir>();
        folder_ = dir_->path().toStdString();
        ::setenv("QUILLMARK_CONFIG_DIR", folder_.c_str(), 1);
        const fs::path examples = fs::path(QUILLMARK_SOURCE_DIR) / "examples";
        fs::copy(examples, folder_, fs::copy_options::recursive);
        // Relative paths now resolve inside the temporary folder, next to the copied example
        // profile.
        QDir::setCurrent(QString::fromStdString(folder_.string()));
        prompts_ = std::make_unique<testing_support::ScriptedPrompts>();

        // Each source has records of its own, so one run does not use up another's: 700 and 701
        // for source 1, 710 for 2, 720 and 721 for 3, 730 for 4, 740 for 5, 750 for 6, 760 for 7,
        // 780 for 8 and 790 for 9. The last two have creation dates of their own for the date
        // searches; 790, one second before midnight, checks that the end day counts in full.
        storedRecords_ = {
            {"AUTH", 700, ChangingAuthority(700), "2022-06-10 08:00:00", true},
            {"AUTH", 701, UnchangedAuthority(701), "2022-06-10 08:00:00", false},
            {"AUTH", 720, ChangingAuthority(720), "2022-06-10 08:00:00", true},
            {"AUTH", 721, UnchangedAuthority(721), "2022-06-10 08:00:00", false},
            {"AUTH", 740, ChangingAuthority(740), "2022-06-10 08:00:00", true},
            {"AUTH", 760, ChangingAuthority(760, "n  86012399 "), "2022-06-10 08:00:00", true},
            {"AUTH", 780, ChangingAuthority(780), "2023-03-03 10:00:00", true},
            {"BIB", 710, ChangingBib(710), "2022-06-10 08:00:00", true},
            {"BIB", 730, ChangingBib(730), "2022-06-10 08:00:00", true},
            {"BIB", 750, ChangingBib(750), "2022-06-10 08:00:00", true},
            {"BIB", 790, ChangingBib(790), "2023-03-04 23:59:59", true},
        };
        for (const StoredRecord& s : storedRecords_) db_->AddRecord(s.Kind, s.Id, s.Record, s.Created);
        // Gives record 760 the index entry for its LCCN, which the search by LCCN in source 7 is
        // to find.
        db_->Exec("INSERT INTO " + db_->Prefix() +
                  "AUTH_INDEX (AUTH_ID, INDEX_CODE, NORMAL_HEADING, DISPLAY_HEADING) VALUES (760, 'A10A', 'N 86012399', "
                  "'n  86012399')");
    }

    void cleanupTestCase() {
        prompts_.reset();
        // The process leaves the temporary folder before dir_ deletes it, so its current directory
        // does not vanish under it.
        QDir::setCurrent(QString::fromStdString(fs::temp_directory_path().string()));
        ::unsetenv("QUILLMARK_CONFIG_DIR");
        dir_.reset();
        db_.reset();
    }

    void theOptionsDialogPointsTheProgramAtTheDatabase() {
        Program p = start();
        QVERIFY(control<QCheckBox>(p.Window.get(), "chkProduction")->isHidden());
        p.Window->menuBar()->actions().at(1)->trigger();
        QDialog* dialog = nullptr;
        // The menu action returns with the dialog open, so it is found among the visible top-level
        // windows by its object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmOptionsGeneral" && w->isVisible()) dialog = qobject_cast<QDialog*>(w);
        QVERIFY(dialog);
        // The keys are pointers, so the loop below goes through them in address order, not in the
        // order written here. The fields must therefore not depend on the order in which they are
        // filled.
        const std::map<const char*, std::string> entries{
            {"txtDSN", db_->Dsn()}, {"txtTNP", "main"},  {"txtUID", "voyager"},        {"txtPWD", "unused"},
            {"txtVoyagerSignon", "cat1"}, {"txtVoyagerPassword", "secret"}, {"txtVoyagerINI", folder_.string()}};
        for (const auto& [name, value] : entries) control<QLineEdit>(dialog, name)->setText(QString::fromStdString(value));
        // The first OK looks the signon's cataloging locations up in the database.
        QTest::mouseClick(control<QPushButton>(dialog, "Command1_0"), Qt::LeftButton);
        QCOMPARE(prompts_->messages.size(), size_t(1));
        QCOMPARE(prompts_->messages[0],
                 std::string("Everything is fine so far; select the happening location and click 'OK' again."));
        // Messages pile up in the prompts object; without this, the check after the second OK
        // would see the first one's message.
        prompts_->messages.clear();
        QComboBox* happening = control<QComboBox>(dialog, "cmbVoyagerHappening");
        QCOMPARE(happening->count(), 2);
        QCOMPARE(happening->itemText(0), QString("loc12 Location 12"));
        QCOMPARE(happening->itemText(1), QString("loc7 Location 7"));
        happening->setCurrentIndex(0);
        QTest::mouseClick(control<QPushButton>(dialog, "Command1_0"), Qt::LeftButton);
        QVERIFY(prompts_->messages.empty());
        QCOMPARE(p.Form->Settings().Happening, 12);
        // "main" was typed without a dot; the setting holds it with one, ready to stand in front
        // of a table name.
        QCOMPARE(p.Form->Settings().TNP, std::string("main."));
        QVERIFY(!control<QCheckBox>(p.Window.get(), "chkProduction")->isHidden());
        // topLevelWidgets returns a list of its own, so deleting a dialog does not disturb the
        // loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmOptionsGeneral") delete w;
    }

    void eachVoyagerSourceInProduction() {
        const auto text = [](const char* name, std::string value) {
            // Name and value are captured by copy because the function runs later, inside
            // runSource, after text has returned.
            return [name, value](MainWindow& w) { control<QLineEdit>(&w, name)->setText(QString::fromStdString(value)); };
        };
        testing_support::WriteFile(folder_ / "auth-ids.txt", "700\n701\n");
        testing_support::WriteFile(folder_ / "bib-ids.txt", "710\n");
        // The same LCCN with two spaces and with one: both lines lead to record 760, which must be
        // listed and updated just once.
        testing_support::WriteFile(folder_ / "lccns.txt", "n  86012399\nn 86012399\n");

        runSource(1, text("txtVoyagerAuthorityIDs", (folder_ / "auth-ids.txt").string()), {700}, "");
        runSource(2, text("txtVoyagerBibIDs", (folder_ / "bib-ids.txt").string()), {710}, "");
        runSource(3, [&](MainWindow& w) {
            text("txtAuthorityFrom", "720")(w);
            text("txtAuthorityTo", "721")(w);
        }, {720}, "");
        // The ID file holds both records in the range, although only 720 is changed and written
        // back.
        QCOMPARE(read(runFile(folder_ / "reports-3", ".AuthRecordID.$$$")), std::string("720\r\n721\r\n"));
        // The range may have gaps: 730 is the only ID from 730 to 735 that the run is expected to
        // list.
        runSource(4, [&](MainWindow& w) {
            text("txtBibliographicFrom", "730")(w);
            text("txtBibliographicTo", "735")(w);
        }, {730}, ".BibRecordID.$$$");
        runSource(7, text("txtAuthority010s", (folder_ / "lccns.txt").string()), {760}, ".AuthRecordID.$$$");
        runSource(8, [](MainWindow& w) {
            control<QDateEdit>(&w, "DTPicker1A_0")->setDate(QDate(2023, 3, 3));
            control<QDateEdit>(&w, "DTPicker1A_1")->setDate(QDate(2023, 3, 3));
        }, {780}, ".AuthRecordID.$$$");
        runSource(9, [](MainWindow& w) {
            control<QDateEdit>(&w, "DTPicker1B_0")->setDate(QDate(2023, 3, 4));
            control<QDateEdit>(&w, "DTPicker1B_1")->setDate(QDate(2023, 3, 4));
        }, {790}, ".BibRecordID.$$$");
        // From record #1 onwards: everything the earlier runs changed is left alone.
        WriteIniString("Quillmark.AAA0001Details.INI", "AAA0001Details", "AuthorityNext", "740");
        // Sources 5 and 6 must come after 7 to 9. Starting at 740, this run also passes 760 and
        // 780; had they not been updated already, it would change them too and {740} would be
        // wrong.
        runSource(5, [](MainWindow&) {}, {740}, "");
        // The next start is one past the highest authority ID, 780 + 1 = 781, even though that
        // last record was left alone.
        QCOMPARE(ReadIniStringOrEmpty("Quillmark.AAA0001Details.INI", "AAA0001Details", "AuthorityNext", 20),
                 std::string("781"));
        WriteIniString("Quillmark.AAA0001Details.INI", "AAA0001Details", "BibliographicNext", "750");
        runSource(6, [](MainWindow&) {}, {750}, "");
        // Likewise 790 + 1 = 791, with 790 already updated by source 9.
        QCOMPARE(ReadIniStringOrEmpty("Quillmark.AAA0001Details.INI", "AAA0001Details", "BibliographicNext", 20),
                 std::string("791"));
    }
};

QTEST_MAIN(VoyagerRunWindowTest)
#include "VoyagerRun_test.moc"
