// The program as scripts/run starts it without a display: `quillmark --perform`
// on a copy of the example, offscreen.  It prints what the run did and exits 0
// only for a run that went through to its end; a refused run prints why.
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/gui/ExampleCopy.h"
#include "app/gui/ProgramServices.h"
#include "marc/Utf8MarcRecordClass.h"
#include "support/ConfigDir.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using Outcome = quillmark::testing_support::ProgramOutcome;

Outcome RunProgram(const fs::path& folder, const std::string& arguments) {
    return quillmark::testing_support::RunProgramIn(folder, "QT_QPA_PLATFORM=offscreen", arguments);
}

pid_t StartProgram(const fs::path& folder, const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QUILLMARK_CONFIG_DIR", folder.c_str(), 1);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execl(QUILLMARK_PROGRAM, QUILLMARK_PROGRAM, "-i", "./Quillmark.INI", "--perform", static_cast<char*>(nullptr));
    ::_exit(127);
}

// The example's records, `times` over, as the input.
void RepeatExampleRecords(const fs::path& folder, int times) {
    const std::string records = quillmark::testing_support::ReadFile(folder / "records.mrc");
    std::string input;
    for (int i = 0; i < times; ++i) input += records;
    std::ofstream(folder / "records.mrc", std::ios::binary) << input;
}

// The files of the folder whose names end so.
std::vector<fs::path> FilesEndingIn(const fs::path& folder, const std::string& ending) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The records of a MARC file, or -1 when it ends inside a record or holds
// something that is no record.
int WholeRecords(const std::string& marc) {
    quillmark::Utf8MarcRecordClass r;
    int count = 0;
    for (std::size_t at = 0, end; at < marc.size(); at = end + 1, ++count) {
        end = marc.find('\x1D', at);
        if (end == std::string::npos || !r.IsMarc(marc.substr(at, end + 1 - at))) return -1;
    }
    return count;
}

// The number on the summary's line that ends with the text.
long SummaryCount(const std::string& output, const std::string& text) {
    const std::size_t at = output.find(" " + text + "\n");
    if (at == std::string::npos) return -1;
    const std::size_t start = output.rfind(' ', at - 1);
    return std::stol(output.substr(start + 1, at - start - 1));
}

// Sets keys of the example profile's Details file: each key's old line goes and
// the key is written at the end of its one section.
void SetDetails(const fs::path& folder, const std::map<std::string, std::string>& keys) {
    const fs::path file = folder / "Quillmark.AAA0001Details.INI";
    std::istringstream in(quillmark::testing_support::ReadFile(file));
    std::string out, line;
    while (std::getline(in, line)) {
        const std::string key = line.substr(0, line.find('='));
        if (!keys.count(key)) out += line + "\n";
    }
    for (const auto& [key, value] : keys) out += key + "=" + value + "\n";
    std::ofstream(file, std::ios::binary) << out;
}

}  // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path work_;

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        work_ = fs::path(dir_->path().toStdString());
        quillmark::testing_support::CopyExample(work_);
    }

    void cleanup() { dir_.reset(); }

    void aFinishedRunPrintsItsCountsAndFilesAndExitsZero() {
        const Outcome out = RunProgram(work_, "-i ./Quillmark.INI --perform");
        QVERIFY2(out.status == 0, out.output.c_str());
        QVERIFY2(out.output.find("The run finished.\n  5 records read\n") != std::string::npos, out.output.c_str());
        QVERIFY(out.output.find(" records changed\n") != std::string::npos);
        QVERIFY(out.output.find(" records written to output files\n") != std::string::npos);
        QVERIFY(out.output.find("  0 records in error files\n") != std::string::npos);
        QVERIFY(out.output.find("Files written:\n") != std::string::npos);
        QVERIFY(out.output.find(".Report.txt\n") != std::string::npos);
        QVERIFY(out.output.find(".Output.Bibliographic.mrc\n") != std::string::npos);
    }

    // The program's start-up installs the printer's measures, so printer lines
    // can be made (without them every call fails with "Printer error").
    void printerLinesWorkOnceTheProgramStarted() {
        quillmark::ProgramServices services(true);
        std::string line;
        for (int i = 0; i < 30; ++i) line += "word" + std::to_string(i) + " ";
        quillmark::Utf8MarcRecordClass record;
        std::string lines;
        try {
            lines = record.BreakLongLinesForPrinter(line);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QVERIFY2(lines.find("\r\n        ") != std::string::npos, lines.c_str());
        QVERIFY(lines.size() > 100);
    }

    // A run that a check refuses, or that cannot start, prints why and exits non-zero.
    void aRefusedRunPrintsWhyAndExitsNonZero() {
        const struct {
            std::map<std::string, std::string> keys;
            std::string message;
        } cases[] = {
            {{{"FileSelectedRecords", "T"}, {"FileRecordFrom", "5"}, {"FileRecordTo", "3"}},
             "cannot be lower than the number of the first record of interest"},
            {{{"MarcFile", ""}}, "Provide the name of a MARC file"},
            {{{"Field046BirthDateMustBeLaterThan", "19"}}, "year limit must consist of four digits."},
            {{{"FolderForReports", "no-such-folder/"}}, "The folder for reports \"no-such-folder/\" does not exist"},
            // Inputs the run cannot read.
            {{{"MarcFile", "absent.mrc"}}, "The file \"absent.mrc\" does not exist."},
            {{{"MarcFile", "config"}}, "\"config\" is a folder, not a file of MARC records."},
            {{{"MarcFile", "empty.mrc"}}, "The file \"empty.mrc\" is empty."},
            {{{"MarcFile", "README.md"}}, "The file \"README.md\" holds no MARC records."},
        };
        for (const auto& c : cases) {
            fs::remove_all(work_);
            quillmark::testing_support::CopyExample(work_);
            SetDetails(work_, c.keys);
            std::ofstream(work_ / "empty.mrc").close();
            const Outcome out = RunProgram(work_, "-i ./Quillmark.INI --perform");
            QVERIFY2(fs::is_empty(work_ / "reports"), out.output.c_str());
            QVERIFY2(out.status != 0 && out.status < 128, (c.message + "\n" + out.output).c_str());
            QVERIFY2(out.output.find(c.message) != std::string::npos, out.output.c_str());
            QVERIFY2(out.output.find("terminate called") == std::string::npos, out.output.c_str());
            QVERIFY(out.output.find("The run finished.") == std::string::npos);
        }
    }

    // The folder for reports on a file system that fills: a 64 KB one of its own
    // where the test may mount one, else files that may not grow past 64 KB
    // (the limit's signal left as it comes: the program ignores it).  The run
    // stops as failed, says which file and why, leaves whole records and counts
    // what its files hold.
    void aFullDiskStopsTheRunAsFailed() {
        RepeatExampleRecords(work_, 200);
        const fs::path saved = work_ / "saved";
        fs::create_directories(saved);
        const std::string program = "QT_QPA_PLATFORM=offscreen QUILLMARK_CONFIG_DIR=. '" +
                                    std::string(QUILLMARK_PROGRAM) + "' -i ./Quillmark.INI --perform";
        const bool mountable =
            std::system(("cd '" + work_.string() + "' && unshare -m --propagation private sh -c "
                         "'mount -t tmpfs -o size=64k tmpfs reports' >/dev/null 2>&1")
                            .c_str()) == 0;
        const std::string reason = mountable ? "No space left on device" : "File too large";
        const std::string inner = mountable
                                      ? "unshare -m --propagation private sh -c \"mount -t tmpfs -o size=64k tmpfs "
                                        "reports && { " + program + "; rc=\\$?; cp -a reports/. saved/; exit \\$rc; }\""
                                      : "sh -c \"ulimit -f 128; " + program + "; rc=\\$?; cp -a reports/. "
                                        "saved/; exit \\$rc\"";
        Outcome out;
        {
            FILE* pipe = ::popen(("cd '" + work_.string() + "' && " + inner + " 2>&1").c_str(), "r");
            QVERIFY(pipe != nullptr);
            std::array<char, 4096> buffer{};
            for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
                out.output.append(buffer.data(), n);
            const int status = ::pclose(pipe);
            out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        QVERIFY2(out.status == 1, out.output.c_str());
        QVERIFY2(out.output.find("The run stopped before its end: Cannot write the file reports/QUILLMARK.") !=
                     std::string::npos,
                 out.output.c_str());
        QVERIFY2(out.output.find(": " + reason) != std::string::npos, out.output.c_str());
        QVERIFY2(out.output.find("The output files of this run are incomplete") != std::string::npos,
                 out.output.c_str());
        QVERIFY(out.output.find("The run finished.") == std::string::npos);
        QVERIFY(out.output.find("  1000 records read\n") == std::string::npos);
        const auto outputs = FilesEndingIn(saved, ".mrc");
        QVERIFY(!outputs.empty());
        long written = 0;
        for (const fs::path& file : outputs) {
            const int whole = WholeRecords(quillmark::testing_support::ReadFile(file));
            QVERIFY2(whole >= 0, file.string().c_str());
            if (file.string().find(".Output.") != std::string::npos) written += whole;
        }
        // What the run prints is what its files hold after their cut-back.
        QCOMPARE(SummaryCount(out.output, "records written to output files"), written);
        // A file the failure left empty is not listed as written.
        for (const fs::path& file : FilesEndingIn(saved, ""))
            if (fs::file_size(file) == 0)
                QVERIFY2(out.output.find(file.filename().string() + "\n") == std::string::npos, out.output.c_str());
    }

    // Ctrl-C, SIGTERM and SIGHUP stop the run as Cancel does: at the end of the
    // record in hand, every file closed whole, the report saying why and where,
    // and the exit code 128 and the signal's number.
    void aStopSignalStopsTheRunAsCancelDoes() {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            fs::remove_all(work_);
            quillmark::testing_support::CopyExample(work_);
            RepeatExampleRecords(work_, 4000);
            const fs::path log = work_ / "output.txt";
            const pid_t pid = StartProgram(work_, log);
            // Once output has reached the disk, the run is well under way.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            for (;;) {
                const auto written = FilesEndingIn(work_ / "reports", ".Output.Bibliographic.mrc");
                if (!written.empty() && fs::file_size(written[0]) > 0) break;
                QVERIFY(std::chrono::steady_clock::now() < deadline);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ::kill(pid, signal);
            int status = 0;
            ::waitpid(pid, &status, 0);
            const std::string output = quillmark::testing_support::ReadFile(log);
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal, output.c_str());
            const std::string name = signal == SIGINT ? "SIGINT (Ctrl-C)" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
            QVERIFY2(output.find("The run was stopped by " + name + " after record ") != std::string::npos,
                     output.c_str());
            const long read = SummaryCount(output, "records read");
            QVERIFY2(read > 0 && read < 20000, output.c_str());
            const auto reports = FilesEndingIn(work_ / "reports", ".Report.txt");
            QCOMPARE(reports.size(), std::size_t{1});
            const std::string report = quillmark::testing_support::ReadFile(reports[0]);
            QVERIFY2(report.find("* WORK HALTED because the program received " + name + ": it stopped after record " +
                                 std::to_string(read) + " of the input\r\n") != std::string::npos,
                     report.c_str());
            // Every record written is whole, and as many as the run says.
            long records = 0;
            for (const fs::path& file : FilesEndingIn(work_ / "reports", ".mrc")) {
                const int whole = WholeRecords(quillmark::testing_support::ReadFile(file));
                QVERIFY2(whole >= 0, file.string().c_str());
                if (file.string().find(".Output.") != std::string::npos) records += whole;
            }
            QCOMPARE(records, SummaryCount(output, "records written to output files"));
        }
    }

    // A second stop signal ends the program at once.
    void aSecondStopSignalEndsTheProgramAtOnce() {
        RepeatExampleRecords(work_, 4000);
        const pid_t pid = StartProgram(work_, work_ / "output.txt");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (FilesEndingIn(work_ / "reports", ".Output.Bibliographic.mrc").empty()) {
            QVERIFY(std::chrono::steady_clock::now() < deadline);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Two signals of different kinds never merge into one; which the program
        // sees second depends on when each arrives.
        ::kill(pid, SIGTERM);
        ::kill(pid, SIGINT);
        int status = 0;
        ::waitpid(pid, &status, 0);
        QVERIFY2(WIFSIGNALED(status) && (WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGINT),
                 quillmark::testing_support::ReadFile(work_ / "output.txt").c_str());
    }

    // Two runs at once over one folder for reports: each takes a stamp of its own,
    // each output is whole and each report is its own.
    void twoRunsAtOnceOverOneFolderKeepTheirFilesApart() {
        const fs::path shared = work_ / "shared-reports";
        fs::create_directories(shared);
        std::vector<fs::path> runs;
        for (const char* name : {"first", "second"}) {
            const fs::path folder = work_ / name;
            quillmark::testing_support::CopyExample(folder);
            RepeatExampleRecords(folder, 200);
            SetDetails(folder, {{"FolderForReports", shared.string() + "/"}});
            runs.push_back(folder);
        }
        std::vector<pid_t> pids;
        for (const fs::path& folder : runs) pids.push_back(StartProgram(folder, folder / "output.txt"));
        for (std::size_t i = 0; i < pids.size(); ++i) {
            int status = 0;
            ::waitpid(pids[i], &status, 0);
            const std::string output = quillmark::testing_support::ReadFile(runs[i] / "output.txt");
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, output.c_str());
            QVERIFY2(output.find("The run finished.\n  1000 records read\n") != std::string::npos, output.c_str());
        }
        const auto reports = FilesEndingIn(shared, ".Report.txt");
        QCOMPARE(reports.size(), std::size_t{2});
        const auto outputs = FilesEndingIn(shared, ".Output.Bibliographic.mrc");
        QCOMPARE(outputs.size(), std::size_t{2});
        for (const fs::path& file : outputs)
            QCOMPARE(WholeRecords(quillmark::testing_support::ReadFile(file)), 800);
        for (const fs::path& report : reports)
            QVERIFY(quillmark::testing_support::ReadFile(report).find("* File contained 1000 records\r\n") !=
                    std::string::npos);
    }
};

QTEST_MAIN(ProgramTest)
#include "Program_test.moc"
