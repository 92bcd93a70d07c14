// The program: the main window on the settings file the command line names.
//
//   quillmark [-i SETTINGS-FILE] [--perform]
//
// --perform starts as usual, presses Perform on the profile used last and ends
// when the run is done; questions are answered as cancelled and messages are
// written to the standard output, so it serves machines without a display.
#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "app/gui/IsniDigestHook.h"
#include "app/gui/MainWindow.h"
#include "app/gui/PerformHook.h"
#include "app/gui/QtPrompts.h"
#include "app/run/VoyagerReaderAdapter.h"
#include "platform/IniFile.h"
#include "rda/ThesisNote.h"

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

    rda::InstallThesisNoteRecast();
    QtMessagePump pump;
    SetMessagePump(&pump);
    QtPrompts windowPrompts;
    ConsolePrompts consolePrompts;
    InstallPrompts(performAndEnd ? static_cast<Prompts*>(&consolePrompts) : &windowPrompts);

    MainForm form;
    form.SetReaderFactory(VoyagerReaderAdapter::Factory());
    MainWindow window(form);
    windowPrompts.SetParent(&window);
    InstallPerformHandler(form, window);
    InstallIsniDigestHandler(form, window);
    window.StartUp(args, !performAndEnd);

    if (performAndEnd) {
        const std::string profile =
            form.Profiles().HasCurrent() ? form.Profiles().Current().Name : std::string("(no profile)");
        std::cout << "Quillmark: the main window started on \"" << ResolveSettingsFile(form.MainSettingsPath())
                  << "\" with the profile \"" << profile << "\"." << std::endl;
        window.SetEndHandler([] {});
        form.Perform();
        SetMessagePump(nullptr);
        InstallPrompts(nullptr);
        return 0;
    }
    const int status = application.exec();
    SetMessagePump(nullptr);
    InstallPrompts(nullptr);
    return status;
}
