// The program on a machine without a display, Qt's platform not chosen: with
// --perform it runs offscreen by itself and finishes the run; without it, it says
// that it needs a display and exits 2 instead of aborting.
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "app/gui/ExampleCopy.h"

namespace fs = std::filesystem;

namespace {

using Outcome = quillmark::testing_support::ProgramOutcome;

// Runs the program in the folder with no display and no platform chosen.
Outcome RunWithoutDisplay(const fs::path& folder, const std::string& arguments) {
    return quillmark::testing_support::RunProgramIn(folder, "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
                                                    arguments);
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
