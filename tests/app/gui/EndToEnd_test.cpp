// A whole run as a user starts it: the main window on the example settings,
// offscreen, Perform pressed on the example profile over a file of mixed
// records (bibliographic and authority, UTF-8 and MARC-8, broken ones among
// them); then every file the run wrote is checked and every record read is
// found again in an output or an error file.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/ExampleCopy.h"
#include "app/ScriptedPrompts.h"
#include "app/gui/MainWindow.h"
#include "app/gui/PerformHook.h"
#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"

using namespace quillmark;
namespace fs = std::filesystem;

namespace {

// One ISO 2709 record; "$" in a field's text stands for the subfield delimiter.
std::string Record(const std::string& leader, const std::vector<std::pair<std::string, std::string>>& fields) {
    iso2709::Writer w;
    for (const auto& [tag, text] : fields) {
        std::string t = text;
        std::replace(t.begin(), t.end(), '$', '\x1F');
        w.AddField(tag, t);
    }
    return w.Finish(leader);
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The records of a MARC file, cut after each record terminator.
std::vector<std::string> Records(const std::string& file) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = file.find('\x1D', start)) != std::string::npos; start = end + 1)
        out.push_back(file.substr(start, end + 1 - start));
    return out;
}

std::string Field(const std::string& record, const std::string& tag) {
    Utf8MarcRecordClass r;
    r.MarcRecordIn(record);
    return r.FldFindFirst(tag) ? r.FldText() : std::string();
}

// The number of a count line of the report ("       3\trecords read").
long CountOf(const std::string& report, const std::string& text) {
    const std::size_t at = report.find("\t" + text + "\r\n");
    if (at == std::string::npos || at < 8) return -1;
    return std::stol(report.substr(at - 8, 8));
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path work_;
    fs::path previous_;

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        work_ = fs::path(dir_->path().toStdString());
        testing_support::CopyExample(work_);
        ::setenv("QUILLMARK_CONFIG_DIR", work_.c_str(), 1);
        previous_ = fs::current_path();
        fs::current_path(work_);
    }

    void cleanup() {
        fs::current_path(previous_);
        ::unsetenv("QUILLMARK_CONFIG_DIR");
        dir_.reset();
    }

    void performOverMixedRecordsAccountsForEveryRecord() {
        // UTF-8 records with pre-RDA forms the example profile changes.
        const std::string bibUtf8 = Record("00000nam a2200000 a 4500",
                                           {{"001", "e2e-b1"},
                                            {"008", "980115s1998    ilua   bm    000 0 eng d"},
                                            {"040", "  $aICU$beng$cICU"},
                                            {"245", "10$aRiver trade /$cby M. Halloran."},
                                            {"260", "  $aChicago :$b[s.n.],$c1998."},
                                            {"300", "  $aviii, 312 p. :$bill. ;$c28 cm."}});
        // MARC-8 (leader/09 blank): "Caf\xE2e" is an e with an acute accent.
        const std::string bibMarc8 = Record("00000nam  2200000 a 4500",
                                            {{"001", "e2e-b2"},
                                             {"008", "050610s2005    nyua          001 0 eng d"},
                                             {"040", "  $aDLC$beng$cDLC"},
                                             {"245", "10$aCaf\xE2" "e society /$ced. by T. Reed."},
                                             {"300", "  $a240 p. ;$c24 cm."}});
        // Nothing the profile changes; written as read.
        const std::string bibPlain = Record("00000nam a2200000 a 4500",
                                            {{"001", "e2e-b3"},
                                             {"008", "050610s2005    nyua          001 0 eng d"},
                                             {"040", "  $aDLC$beng$erda$cDLC"},
                                             {"245", "10$aPlain title."},
                                             {"336", "  $atext$btxt$2rdacontent"},
                                             {"337", "  $aunmediated$bn$2rdamedia"},
                                             {"338", "  $avolume$bnc$2rdacarrier"}});
        const std::string authUtf8 = Record("00000nz  a2200000n  4500",
                                            {{"001", "e2e-a1"},
                                             {"008", "870402n| acannaabn          |a aaa      "},
                                             {"010", "  $an  87100001"},
                                             {"100", "1 $aHalloran, Margaret."}});
        const std::string authMarc8 = Record("00000nz   2200000n  4500",
                                             {{"001", "e2e-a2"},
                                              {"008", "870402n| acannaabn          |a aaa      "},
                                              {"010", "  $an  87100002"},
                                              {"100", "1 $aM\xE8uller, Hans."}});
        // Broken: a base address past the end of the record (refused into the
        // error file), and a field whose tag is no tag (left out, with a warning).
        std::string broken = Record("00000nam a2200000 a 4500", {{"001", "e2e-x1"}, {"245", "10$aBroken."}});
        broken.replace(12, 5, "99999");
        std::string badTag = Record("00000nam a2200000 a 4500",
                                    {{"001", "e2e-x2"}, {"245", "10$aWith a bad field."}, {"5X0", "  $aLost note."}});
        const std::string holdings = Record("00000nu  a2200000 a 4500", {{"001", "e2e-h1"}, {"852", "  $bMain"}});
        const std::vector<std::string> input = {bibUtf8, authUtf8, broken, bibMarc8, holdings,
                                                badTag,  authMarc8, bibPlain};
        std::string file;
        for (const std::string& r : input) file += r + "\r\n";  // line breaks between records are passed over
        std::ofstream(work_ / "records.mrc", std::ios::binary) << file;

        testing_support::ScriptedPrompts prompts;
        MainForm form;
        MainWindow window(form);
        bool ended = false;
        window.SetEndHandler([&] { ended = true; });
        InstallPerformHandler(form, window);
        window.StartUp({"-i", "./Quillmark.INI"});
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Quillmark - Example conversion"));
        QTest::mouseClick(window.findChild<QPushButton*>("cmdPerform"), Qt::LeftButton);
        QVERIFY2(ended, "the run did not go through");
        QVERIFY(prompts.messages.empty());

        // Every file of the run, by its suffix.
        std::map<std::string, std::string> files;
        std::string stamp;
        for (const auto& entry : fs::directory_iterator(work_ / "reports")) {
            const std::string name = entry.path().filename().string();
            QVERIFY2(name.rfind("QUILLMARK.", 0) == 0, name.c_str());
            stamp = name.substr(10, 15);
            files[name.substr(25)] = ReadFile(entry.path());
        }
        std::set<std::string> suffixes;
        for (const auto& [suffix, content] : files) suffixes.insert(suffix);
        const std::set<std::string> expected = {
            ".Report.txt",
            ".Output.Bibliographic.mrc",
            ".Output.Bibliographic.txt",
            ".Output.Authority.mrc",
            ".Output.Authority.txt",
            // The run's one conversion-error file is named by the record that opens
            // it: the broken bibliographic record (the line breaks passed over are
            // warnings in the report).
            ".BibConversionError.txt",
            ".BeforeAndAfter.Bibliographic.0001.bna",
        };
        for (const std::string& s : suffixes) QVERIFY2(expected.count(s) || s.find(".BeforeAndAfter.") == 0, s.c_str());
        std::string all;
        for (const std::string& s : suffixes) all += " " + s;
        for (const std::string& s : expected) QVERIFY2(suffixes.count(s), ("missing " + s + "; there are" + all).c_str());

        // Bibliographic output: the three good records, each a whole ISO 2709
        // record; the changed MARC-8 record stays MARC-8.  The one whose load left
        // out a field is not written.
        const std::vector<std::string> bibs = Records(files[".Output.Bibliographic.mrc"]);
        QCOMPARE(bibs.size(), size_t(3));
        std::set<std::string> ids;
        for (const std::string& r : bibs) {
            Utf8MarcRecordClass check;
            QVERIFY2(check.IsMarc(r), check.IsMarcErrorText().c_str());
            ids.insert(Field(r, "001"));
        }
        QCOMPARE(ids, (std::set<std::string>{"e2e-b1", "e2e-b2", "e2e-b3"}));
        for (const std::string& r : bibs) {
            if (Field(r, "001") == "e2e-b2") {
                QCOMPARE(r[9], ' ');
                QVERIFY(r.find("Caf\xE2" "e") != std::string::npos);
            }
            if (Field(r, "001") == "e2e-b3") QCOMPARE(r, bibPlain);
        }
        QVERIFY(Field(bibs[0], "300").find("pages") != std::string::npos);
        QVERIFY(files[".Output.Bibliographic.txt"].find("e2e-b2") != std::string::npos);

        // Authority output: both records, the MARC-8 one as read.
        const std::vector<std::string> auths = Records(files[".Output.Authority.mrc"]);
        QCOMPARE(auths.size(), size_t(2));
        QCOMPARE(auths[0], authUtf8);
        QCOMPARE(auths[1], authMarc8);

        // The report: the line breaks between records passed over.  The error file:
        // the broken record refused, the one with a bad field shown as read with the
        // load's warning.
        QVERIFY(files[".Report.txt"].find("2 octets at offset 263 that are no record were passed over (0x0D 0x0A)") !=
                std::string::npos);
        const std::string& errors = files[".BibConversionError.txt"];
        QVERIFY(errors.find("passed over") == std::string::npos);
        QVERIFY(errors.find("Error on conversion of bibliographic record") != std::string::npos);
        QVERIFY(errors.find("field 5X0 (directory entry 3): the tag is not three digits") != std::string::npos);
        QVERIFY(errors.find(badTag) != std::string::npos);
        QVERIFY(errors.find("neither an authority nor a bibliographic record") != std::string::npos);
        QVERIFY(errors.find(holdings) != std::string::npos);

        // The before-and-after file is one RTF document with balanced groups.
        const std::string& bna = files[".BeforeAndAfter.Bibliographic.0001.bna"];
        QVERIFY(bna.rfind("{\\rtf1", 0) == 0);
        long depth = 0;
        long lowest = 0;
        for (std::size_t i = 0; i < bna.size(); ++i) {
            if (bna[i] == '\\') {
                ++i;
                continue;
            }
            if (bna[i] == '{') ++depth;
            if (bna[i] == '}') lowest = std::min(lowest, --depth);
        }
        QCOMPARE(depth, 0L);
        QCOMPARE(lowest, 0L);
        QVERIFY(bna.find("e2e-b1") != std::string::npos);
        // The example shows its changes in bold: the 300 expanded and the 33X fields added.
        for (const char* tag : {"300", "336", "337", "338"})
            QVERIFY2(bna.find(std::string("\\f1\\b1  ") + tag) != std::string::npos, tag);

        // The report accounts for every record read.
        const std::string& report = files[".Report.txt"];
        QVERIFY(report.find("* File contained 8 records\r\n") != std::string::npos);
        QVERIFY(report.find("* Started:  " + stamp + "\r\n") != std::string::npos);
        QCOMPARE(CountOf(report, "records read"), 8L);
        // The holdings record is in the error file as read, with the reason.
        QCOMPARE(CountOf(report, "records in error files"), 3L);
        QCOMPARE(CountOf(report, "records written to output files"), 5L);
        QCOMPARE(CountOf(report, "records neither authority nor bibliographic, not handled"), 0L);
        QCOMPARE(CountOf(report, "records before the first record of interest"), 0L);
        QCOMPARE(CountOf(report, "records handled but not written to an output file"), 0L);
        QCOMPARE(CountOf(report, "records in bibliographic MARC output files"), 3L);
        QCOMPARE(CountOf(report, "records in primary authority MARC output files"), 2L);
    }
};

QTEST_MAIN(EndToEndTest)
#include "EndToEnd_test.moc"
