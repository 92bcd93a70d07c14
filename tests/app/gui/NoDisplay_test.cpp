// The program on a machine without a display, Qt's platform not chosen: with
// --perform it runs offscreen by itself and finishes the run; without it, it says
// that it needs a display and exits 2 instead of aborting.
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/gui/ExampleCopy.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // the standard output and error together
};

// Runs the program in the folder with no display and no platform chosen.
Outcome RunWithoutDisplay(const fs::path& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QUILLMARK_CONFIG_DIR='" +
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

}  // namespace

class NoDisplayTest : public QObject {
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

    void performRunsOffscreenAndFinishesTheRun() {
        const Outcome out = RunWithoutDisplay(work_, "-i ./Quillmark.INI --perform");
        QVERIFY2(out.status == 0, out.output.c_str());
        QVERIFY2(out.output.find("The run finished.\n") != std::string::npos, out.output.c_str());
    }

    void withoutPerformItSaysItNeedsADisplay() {
        const Outcome out = RunWithoutDisplay(work_, "-i ./Quillmark.INI");
        QVERIFY2(out.status == 2, out.output.c_str());
        QVERIFY2(out.output.find("there is no display") != std::string::npos, out.output.c_str());
        QVERIFY2(out.output.find("--perform") != std::string::npos, out.output.c_str());
    }
};

QTEST_GUILESS_MAIN(NoDisplayTest)
#include "NoDisplay_test.moc"
