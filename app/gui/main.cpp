// The program: the main window on the settings file the command line names.
//
//   quillmark [-i SETTINGS-FILE] [--perform]
//   quillmark --help | --version
//
// --perform starts as usual, presses Perform on the profile used last and ends
// when the run is done; questions are answered as cancelled, messages and the
// run's summary are written to the standard output, so it serves machines
// without a display.  Exit codes: 0 for a run that went through to its end (or
// a window closed), 1 for a run that was refused or failed, 2 for a command line
// that cannot be followed (an unknown option, a settings file that does not
// exist, no display without --perform), and 128 and the signal's number for a
// run that Ctrl-C, SIGTERM or SIGHUP stopped, its files closed whole and its
// report written.  --help and --version answer without a display.
// Without a display (DISPLAY and WAYLAND_DISPLAY unset) --perform runs on Qt's
// offscreen platform.
#include <QApplication>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/gui/IsniDigestHook.h"
#include "app/gui/MainWindow.h"
#include "app/gui/PerformHook.h"
#include "app/gui/ProgramServices.h"
#include "app/run/VoyagerReaderAdapter.h"
#include "platform/IniFile.h"
#include "voyager/ProgramVersion.h"

namespace {

constexpr const char* kUsage =
    "usage: quillmark [-i SETTINGS-FILE] [--perform]\n"
    "       quillmark --help | --version\n"
    "\n"
    "Changes MARC 21 authority and bibliographic records towards RDA practice.\n"
    "\n"
    "  -i SETTINGS-FILE  the main settings file (default: Quillmark.INI in the settings folder,\n"
    "                    $QUILLMARK_CONFIG_DIR or ~/.config/quillmark)\n"
    "  --perform         run the profile used last without a window and print what the run did\n"
    "  --help            print this text\n"
    "  --version         print the program's version\n"
    "\n"
    "Exit codes: 0 the run went through to its end; 1 the run was refused or failed;\n"
    "2 the command line cannot be followed or there is no display; 128 + N the run was\n"
    "stopped by signal N (130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP).\n";

// What the command line asks, read before Qt sees it.
struct Arguments {
    bool help = false;
    bool version = false;
    bool perform = false;
    // Why the command line cannot be followed; empty when it can.
    std::string problem;
    bool showUsage = false;
};

Arguments ReadArguments(int argc, char** argv) {
    Arguments out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--perform") {
            out.perform = true;
        } else if (arg == "-platform") {
            ++i;  // Qt's own choice of platform, with its value
        } else if (arg.rfind("-i", 0) == 0) {
            const std::string path = arg.size() > 2 ? arg.substr(2) : (i + 1 < argc ? argv[++i] : std::string());
            std::error_code error;
            if (path.empty()) {
                out.problem = "-i needs the path of a settings file";
                out.showUsage = true;
            } else if (!std::filesystem::exists(quillmark::ResolveSettingsFile(path), error)) {
                out.problem = "the settings file \"" + path + "\" does not exist";
            }
        } else {
            out.problem = "unknown option \"" + arg + "\"";
            out.showUsage = true;
        }
    }
    return out;
}

// Qt's own notes (a platform plugin that cannot propagate size hints, a
// runtime folder not set) say nothing to the user of this program; its
// critical and fatal messages still reach the standard error.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << std::endl;
}

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Chooses Qt's platform when there is no display and neither the environment
// (QT_QPA_PLATFORM) nor the command line (-platform) chose one: --perform needs
// no window on the screen, so it runs offscreen.  Returns false, having said why,
// when the main window cannot open.
bool ChoosePlatformWithoutDisplay(int argc, char** argv) {
    if (EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY") || EnvironmentSet("QT_QPA_PLATFORM")) return true;
    bool perform = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-platform") return true;
        if (arg == "--perform") perform = true;
    }
    if (perform) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return true;
    }
    std::cerr << "quillmark: there is no display (DISPLAY and WAYLAND_DISPLAY are not set), so the main window "
                 "cannot open.\nRun it on a desktop, or give --perform to run the profile used last without a "
                 "window: quillmark [-i SETTINGS-FILE] --perform\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmark;
    const Arguments arguments = ReadArguments(argc, argv);
    if (arguments.help) {
        std::cout << kUsage;
        return 0;
    }
    if (arguments.version) {
        std::cout << "quillmark " << kProgramVersionMajor << "." << kProgramVersionMinor << "."
                  << kProgramVersionRevision << "\n";
        return 0;
    }
    if (!arguments.problem.empty()) {
        std::cerr << "quillmark: " << arguments.problem << ".\n";
        if (arguments.showUsage) std::cerr << kUsage;
        return 2;
    }
    // A file-size limit (ulimit -f) makes a write fail with "File too large",
    // which the run reports as it reports a full disk, instead of killing it.
    std::signal(SIGXFSZ, SIG_IGN);
    qInstallMessageHandler(QuietQtMessages);
    if (!ChoosePlatformWithoutDisplay(argc, argv)) return 2;
    QApplication application(argc, argv);
    application.setApplicationName("Quillmark");

    std::vector<std::string> args;
    bool performAndEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--perform") performAndEnd = true;
        else args.push_back(arg);
    }

    ProgramServices services(performAndEnd);
    MainForm form;
    form.SetReaderFactory(VoyagerReaderAdapter::Factory());
    MainWindow window(form);
    services.SetParent(&window);
    InstallPerformHandler(form, window, performAndEnd ? &std::cout : nullptr);
    InstallIsniDigestHandler(form, window);
    window.StartUp(args, !performAndEnd);

    if (performAndEnd) {
        const std::string profile =
            form.Profiles().HasCurrent() ? form.Profiles().Current().Name : std::string("(no profile)");
        std::cout << "Quillmark: the main window started on \"" << ResolveSettingsFile(form.MainSettingsPath())
                  << "\" with the profile \"" << profile << "\"." << std::endl;
        window.SetEndHandler([] {});
        const bool finished = form.Perform();
        return services.ExitCode(finished ? 0 : 1);
    }
    return services.ExitCode(application.exec());
}
