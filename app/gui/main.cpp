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
#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "app/gui/IsniDigestHook.h"
#include "app/gui/MainWindow.h"
#include "app/gui/PerformHook.h"
#include "app/gui/ProgramServices.h"
#include "app/run/VoyagerReaderAdapter.h"
#include "platform/IniFile.h"

int main(int argc, char** argv) {
    using namespace quillmark;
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
