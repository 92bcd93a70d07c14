// The program: the main window on the settings file the command line names.
//
//   quillmark [-i SETTINGS-FILE] [--perform]
//
// --perform starts as usual, presses Perform on the profile used last and ends
// when the run is done; questions are answered as cancelled, messages and the
// run's summary are written to the standard output, so it serves machines
// without a display.  It exits 0 only for a run that went through to its end;
// a run that Ctrl-C, SIGTERM or SIGHUP stopped exits with 128 and the signal's
// number, its files closed whole and its report written.
// Without a display (DISPLAY and WAYLAND_DISPLAY unset) --perform runs on Qt's
// offscreen platform; without --perform the program says it needs a display and
// exits 2.
#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/gui/IsniDigestHook.h"
#include "app/gui/MainWindow.h"
#include "app/gui/PerformHook.h"
#include "app/gui/ProgramServices.h"
#include "app/run/VoyagerReaderAdapter.h"
#include "platform/IniFile.h"

namespace {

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
