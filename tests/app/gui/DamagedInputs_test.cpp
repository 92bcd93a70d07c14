// Damaged and foreign inputs through the real program (`quillmark --perform` on
// a copy of the example): every record read is in an output file or an error
// file, the summary and the report count it there, and the exit code says
// whether the run went through; and the program's own command line.
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/ExampleCopy.h"
#include "marc/Iso2709.h"
#include "support/ConfigDir.h"

namespace fs = std::filesystem;

namespace {

using Outcome = quillmark::testing_support::ProgramOutcome;
using quillmark::testing_support::ReadFile;

// The number on the summary's line that ends with the text; -1 when there is none.
long SummaryCount(const std::string& output, const std::string& text) {
    // Finds the blank before the text, then the blank before the number. In "  3 records read"
    // these are at 3 and 1, which leaves "3". The number must have a blank before it, or the piece
    // cut out would reach back into earlier text.
    const std::size_t at = output.find(" " + text + "\n");
    if (at == std::string::npos) return -1;
    const std::size_t start = output.rfind(' ', at - 1);
    return std::stol(output.substr(start + 1, at - start - 1));
}

// The number of the report's count line with the text; -1 when there is none.
long ReportCount(const std::string& report, const std::string& text) {
    // The number fills the line up to the tab, and std::stol skips the blanks that pad it. On the
    // first line rfind finds no line break and gives npos, and npos + 1 wraps to 0, the start of
    // the report.
    const std::size_t at = report.find("\t" + text + "\r\n");
    if (at == std::string::npos) return -1;
    const std::size_t start = report.rfind('\n', at);
    return std::stol(report.substr(start + 1, at - start - 1));
}

// The whole records of a MARC file (each through its terminator).
long RecordsIn(const std::string& marc) {
    // 0x1D is the record terminator of ISO 2709, so a piece at the end without one is not counted.
    long n = 0;
    for (const char c : marc) n += c == '\x1D' ? 1 : 0;
    return n;
}

// A bibliographic record with a 001 and a 245 $a of the text, leader/09 as given.
std::string Record(const std::string& id, const std::string& title, char leader09 = ' ') {
    // The default blank in leader/09 declares MARC-8 and an 'a' declares UTF-8. The text is taken
    // as octets and not checked, so a case can make the two disagree.
    quillmark::iso2709::Writer w;
    w.AddField("001", id);
    // The literal is split because "\x1Fa" would be read as one longer hexadecimal escape.
    w.AddField("245", "10", "\x1F" "a" + title);
    std::string leader = "00000nam a2200000 a 4500";
    leader[9] = leader09;
    return w.Finish(leader);
}

// The title goes in without escaping, which lets a case pass "&t;" as an entity reference. An
// empty prefix gives plain element names, and "mx" gives names such as "mx:record".
std::string XmlRecord(const std::string& prefix, const std::string& id, const std::string& title) {
    const std::string p = prefix.empty() ? "" : prefix + ":";
    return "<" + p + "record><" + p + "leader>00000nam a2200000 a 4500</" + p + "leader><" + p +
           "controlfield tag=\"001\">" + id + "</" + p + "controlfield><" + p +
           "datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><" + p + "subfield code=\"a\">" + title + "</" + p +
           "subfield></" + p + "datafield></" + p + "record>\n";
}

// Starts with the little-endian byte order mark and puts a zero octet after each character, which
// is right for ASCII text only.
std::string Utf16Le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace

// Each test function works on a copy of the example in its own temporary folder and runs the
// program there as a separate process. It then judges the run from outside, by the exit code, the
// output and the files in the reports folder.
class DamagedInputsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path work_;

    Outcome Run(const std::string& arguments) {
        return quillmark::testing_support::RunProgramIn(work_, "QT_QPA_PLATFORM=offscreen", arguments);
    }

    // The file of the run in the folder for reports whose name ends so; "" when none.
    std::string RunFile(const std::string& ending) {
        // The names of a run's files carry a stamp that differs from run to run, so they are found
        // by their ending. The first match is returned, which is the right one only while the
        // folder holds a single run.
        for (const auto& entry : fs::directory_iterator(work_ / "reports")) {
            const std::string name = entry.path().filename().string();
            // The comparison of sizes comes first because the subtraction would wrap round for a
            // name shorter than the ending.
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                return ReadFile(entry.path());
        }
        return {};
    }

    // Tells a missing file from an empty one, which RunFile cannot do since it gives "" for both.
    bool HasRunFile(const std::string& ending) {
        for (const auto& entry : fs::directory_iterator(work_ / "reports")) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                return true;
        }
        return false;
    }

private slots:
    // Qt Test calls this before each test function and cleanup() after it, so no test sees the
    // files of another.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        work_ = fs::path(dir_->path().toStdString());
    }

    void cleanup() { dir_.reset(); }

    // Inputs the run reads: each record read is written or in an error file.
    void everyRecordReadIsWrittenOrInAnErrorFile() {
        const std::string a = Record("a1", "First"), b = Record("b2", "Second"), c = Record("c3", "Third");
        // The true length is read from the first five digits and written back 5 smaller: this
        // record is 75 octets long, so "00075" becomes "00070". The array has room for the five
        // digits and the closing zero.
        std::string shortBy5 = Record("d4", "Length five short");
        char stated[6];
        std::snprintf(stated, sizeof stated, "%05ld", std::stol(shortBy5.substr(0, 5)) - 5);
        shortBy5.replace(0, 5, stated);
        const std::string slim = "http://www.loc.gov/MARC21/slim";
        // In every case read equals written plus inErrors, for example 3 = 2 + 1. A new case has
        // to keep that sum, since it is what the test is about.
        const struct {
            const char* name;
            std::string input;
            long read, written, inErrors;
            std::string inErrorFile;  // a text the conversion-error file holds ("" for no such file)
            std::string inReport;     // a text the report holds
        } cases[] = {
            {"a final line break is a warning in the report", a + b + "\r\n", 2, 2, 0, "",
             "Warnings on the input file:\r\nWarning at the end of the file: 2 octets at offset"},
            {"five stray digits before the first record", "12345" + a + b + c, 3, 2, 1, "a1", ""},
            {"five stray digits between records", a + "12345" + b + c, 3, 2, 1, "b2", ""},
            // The record is whole but for its stated length, which writing works out afresh.
            {"a length five short keeps the reader in step", a + shortBy5 + b + c, 4, 4, 0, "", ""},
            {"a file of one damaged record", "12345" + a, 1, 0, 1, "a1", ""},
            {"a record cut short by the end of the file", a + b.substr(0, 30), 2, 1, 1, "The file ends inside", ""},
            {"MARCXML as yaz-marcdump writes it",
             "<collection xmlns=\"" + slim + "\">\n" + XmlRecord("", "x1", "One") + XmlRecord("", "x2", "Two") +
                 "</collection>\n",
             2, 2, 0, "", ""},
            {"MARCXML with another prefix and entities of its DTD",
             "<?xml version=\"1.0\"?>\n<!DOCTYPE c [<!ENTITY t \"Entity text\">]>\n<mx:collection xmlns:mx=\"" +
                 slim + "\">\n" + XmlRecord("mx", "x1", "&t;") + "<!-- " + XmlRecord("mx", "hidden", "No") +
                 " -->\n" + XmlRecord("mx", "x2", "Two") + "</mx:collection>\n",
             2, 2, 0, "", ""},
            {"MARCXML in UTF-16", Utf16Le("<collection>" + XmlRecord("", "x1", "One") + "</collection>"), 1, 1, 0,
             "", ""},
            {"MARCXML that stops being well-formed",
             "<collection>\n" + XmlRecord("", "x1", "One") + XmlRecord("", "x2", "Two") +
                 "<record><leader>00000nam a2200000 a 4500</leader><controlfield tag=\"001\">x3</leader>\n",
             3, 2, 1, "not well-formed inside this record element (line 4, column",
             "* The file is not well-formed XML at line 4, column"},
            {"MARC-8 under a leader/09 that says UTF-8", a + Record("m5", "Rhen\xE2" "e", 'a') + b, 3, 2, 1,
             "leader/09 says UTF-8 but the text is MARC-8", ""},
            {"octets that are not UTF-8 are read as Windows-1252, with a warning",
             a + Record("w6", "Caf\xE9 au lait", 'a'), 2, 2, 0,
             "field 245: octets that are not UTF-8 (0xE9) were read as Windows-1252",
             "read as Windows-1252 (see the conversion-error file):\r\nrecord 2 of the file (001 w6)"},
        };
        // The folder is removed and copied afresh for each case, so the reports folder holds the
        // files of one run and RunFile cannot pick up those of the case before.
        for (const auto& c : cases) {
            fs::remove_all(work_);
            quillmark::testing_support::CopyExample(work_);
            std::ofstream(work_ / "records.mrc", std::ios::binary) << c.input;
            const Outcome out = Run("-i ./Quillmark.INI --perform");
            const std::string trace = std::string(c.name) + "\n" + out.output;
            // Damaged records do not make the run fail: it goes through and exits with 0 even when
            // the only record ends up in an error file.
            QVERIFY2(out.status == 0, trace.c_str());
            QVERIFY2(SummaryCount(out.output, "records read") == c.read, trace.c_str());
            QVERIFY2(SummaryCount(out.output, "records written to output files") == c.written, trace.c_str());
            QVERIFY2(SummaryCount(out.output, "records in error files") == c.inErrors, trace.c_str());
            // The files hold what the counts say.
            QVERIFY2(RecordsIn(RunFile(".Output.Bibliographic.mrc")) == c.written, trace.c_str());
            // The report is counted separately from the summary on the output, so a difference
            // between the two shows up as a failure.
            const std::string report = RunFile(".Report.txt");
            QVERIFY2(ReportCount(report, "records read") == c.read, (trace + report).c_str());
            QVERIFY2(ReportCount(report, "records in error files") == c.inErrors, (trace + report).c_str());
            QVERIFY2(ReportCount(report, "records written to output files") == c.written, (trace + report).c_str());
            // An empty inReport is found at position 0, so cases that expect nothing special in
            // the report pass here.
            QVERIFY2(report.find(c.inReport) != std::string::npos, (trace + report).c_str());
            // Error files hold records: none without one.
            const std::string errors = RunFile(".BibConversionError.txt");
            // The expected text decides here and not the count: the Windows-1252 case has no
            // record in error files but still expects its warning in this file.
            if (c.inErrorFile.empty())
                QVERIFY2(!HasRunFile(".BibConversionError.txt"), (trace + errors).c_str());
            else
                QVERIFY2(errors.find(c.inErrorFile) != std::string::npos, (trace + errors).c_str());
        }
    }

    // Inputs the run refuses before it writes anything, saying what they are.
    void foreignInputsAreRefusedSayingWhatTheyAre() {
        // Each input begins with the signature of its format followed by filler. Signatures that
        // contain a zero octet are built with an explicit length, because a plain literal would
        // end at the zero. The message is what follows the file's name in the output.
        const struct {
            const char* name;
            std::string input;
            std::string message;
        } cases[] = {
            {"gzip", std::string("\x1F\x8B\x08\x00", 4) + std::string(40, 'x'), "is a gzip file: decompress it first"},
            {"zip", "PK\x03\x04" + std::string(40, 'x'), "is a zip archive"},
            {"bzip2", "BZh91AY&SY" + std::string(40, '1'), "is a bzip2 file"},
            {"xz", std::string("\xFD" "7zXZ\0", 6) + std::string(40, '1'), "is an xz file"},
            {"PDF", "%PDF-1.4\n" + std::string(40, '1'), "is a PDF document"},
            {"PNG", "\x89PNG\r\n\x1A\n" + std::string(40, '1'), "is a PNG image"},
            {"JPEG", "\xFF\xD8\xFF\xE0" + std::string(40, '1'), "is a JPEG image"},
            {"a program", ReadFile("/usr/bin/ls"), "is a program (ELF)"},
            {"no record can be framed", "12345 words and numbers 67890 but no record\n" + std::string(100, '9'),
             "holds no MARC records."},
            {"MARCXML with no record before its fault", "<collection><record><leader>x</collection>",
             "holds no MARC records before it stops being well-formed XML (line 1, column"},
        };
        for (const auto& c : cases) {
            fs::remove_all(work_);
            quillmark::testing_support::CopyExample(work_);
            // The program case reads /usr/bin/ls from the system. Where that gives nothing, the
            // test stops here with the case's name instead of failing later on a misleading
            // message.
            QVERIFY2(!c.input.empty(), c.name);
            std::ofstream(work_ / "records.mrc", std::ios::binary) << c.input;
            const Outcome out = Run("-i ./Quillmark.INI --perform");
            const std::string trace = std::string(c.name) + "\n" + out.output;
            // Exit code 1 stands for a run that was refused, as against 0 for one that went
            // through and 2 for a usage error.
            QVERIFY2(out.status == 1, trace.c_str());
            QVERIFY2(out.output.find("The file \"records.mrc\" " + c.message) != std::string::npos, trace.c_str());
            // Not even a report may be left behind, so the refusal has to come before the first
            // file is opened.
            QVERIFY2(fs::is_empty(work_ / "reports"), trace.c_str());
        }
    }

    // The command line: answers without a display, usage errors exit 2 on the
    // standard error, and Qt's own notes are not shown.
    void theCommandLineSaysWhatItDoes() {
        quillmark::testing_support::CopyExample(work_);
        // Written as arguments of env, where -u removes a variable. The program then finds neither
        // a display nor a Qt platform chosen for it.
        const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR";
        // The output is searched for the text and need not equal it, so the version case leaves
        // the rest of the number open and the usage case only needs the start of the usage line.
        const struct {
            const char* arguments;
            int status;
            std::string output;
        } cases[] = {
            {"--help", 0, "usage: quillmark [-i SETTINGS-FILE] [--perform]\n"},
            {"--version", 0, "quillmark 1."},
            {"--frobnicate", 2, "quillmark: unknown option \"--frobnicate\".\nusage: quillmark"},
            {"-i ./Absent.INI --perform", 2, "quillmark: the settings file \"./Absent.INI\" does not exist."},
            {"-i", 2, "quillmark: -i needs the path of a settings file."},
        };
        for (const auto& c : cases) {
            const Outcome out = quillmark::testing_support::RunProgramIn(work_, noDisplay, c.arguments);
            const std::string trace = std::string(c.arguments) + "\n" + out.output;
            QVERIFY2(out.status == c.status, trace.c_str());
            QVERIFY2(out.output.find(c.output) != std::string::npos, trace.c_str());
        }
        // Usage errors go to the standard error alone: the standard output stays empty.
        FILE* pipe = ::popen(("env " + noDisplay + " '" + std::string(QUILLMARK_PROGRAM) + "' --frobnicate 2>/dev/null")
                                 .c_str(),
                             "r");
        QVERIFY(pipe != nullptr);
        std::string standardOutput;
        std::array<char, 4096> buffer{};
        // Reads until the program closes its end, before pclose, so the program is never cut off
        // while it is still writing.
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            standardOutput.append(buffer.data(), n);
        // pclose gives a wait status, not the exit code. WIFEXITED has to be tested first, since
        // the code means nothing when a signal ended the program.
        const int status = ::pclose(pipe);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 2, standardOutput.c_str());
        QVERIFY2(standardOutput.empty(), standardOutput.c_str());
        // A whole run shows none of Qt's own lines.
        const Outcome run = quillmark::testing_support::RunProgramIn(work_, noDisplay, "-i ./Quillmark.INI --perform");
        QVERIFY2(run.status == 0, run.output.c_str());
        QVERIFY2(run.output.find("propagateSizeHints") == std::string::npos, run.output.c_str());
        QVERIFY2(run.output.find("XDG_RUNTIME_DIR") == std::string::npos, run.output.c_str());
    }
};

// The test process opens no windows of its own, so it runs without a GUI application and needs no
// display. The include after it brings in the meta-object code that Q_OBJECT needs in a .cpp file.
QTEST_GUILESS_MAIN(DamagedInputsTest)
#include "DamagedInputs_test.moc"
