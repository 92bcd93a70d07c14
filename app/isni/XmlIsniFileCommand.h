// The command behind the main window's menu item "XML ISNI file": the checks of
// the current profile, the choice of the file, the digest into the profile's
// database of LCCN/ISNI pairs with the progress window and its Cancel button,
// and the messages.  It knows no window system: it asks through the prompts and
// shows progress through the installed progress window.
#pragma once

#include <functional>

namespace quillmark {

struct ProfileRecord;

// Carries out the command for the current profile (nullptr when there is none).
// True when the program is to end, as it does once the file dialog was shown;
// false when a check stopped the command before it and the program goes on.
// hideMainWindow is called once the progress window shows.
bool DigestXmlIsniFile(const ProfileRecord* profile, const std::function<void()>& hideMainWindow = {});

}  // namespace quillmark
