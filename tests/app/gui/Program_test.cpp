// The program as scripts/run starts it without a display: `quillmark --perform`
// on a copy of the example, offscreen.  It prints what the run did and exits 0
// only for a run that went through to its end; a refused run prints why.
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/gui/ExampleCopy.h"
#include "app/gui/ProgramServices.h"
#include "marc/Utf8MarcRecordClass.h"
#include "support/ConfigDir.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // the standard output and error together
};

// Runs the program in the folder with the arguments (no quoting needed).
Outcome RunProgram(const fs::path& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder.string() + "' && QT_QPA_PLATFORM=offscreen QUILLMARK_CONFIG_DIR='" +
                                folder.string() + "' '" + QUILLMARK_PROGRAM + "' " + arguments + " 2>&1";
    Outcome out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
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
        };
        for (const auto& c : cases) {
            fs::remove_all(work_);
            quillmark::testing_support::CopyExample(work_);
            SetDetails(work_, c.keys);
            const Outcome out = RunProgram(work_, "-i ./Quillmark.INI --perform");
            QVERIFY2(out.status != 0 && out.status < 128, (c.message + "\n" + out.output).c_str());
            QVERIFY2(out.output.find(c.message) != std::string::npos, out.output.c_str());
            QVERIFY2(out.output.find("terminate called") == std::string::npos, out.output.c_str());
            QVERIFY(out.output.find("The run finished.") == std::string::npos);
        }
    }
};

QTEST_MAIN(ProgramTest)
#include "Program_test.moc"
