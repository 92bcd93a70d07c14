// The stored form of the two passwords of the main settings file: a line of
// decimal numbers that keeps a password from being read at a glance.  It is not
// encryption; the file itself is kept readable by its owner only.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The stored form of a password; "" for an empty one.  The password is taken
// whole, blanks at either end included.
std::string ScramblePassword(std::string_view password);

// How a stored value reads.
enum class StoredPasswordForm {
    Empty,       // nothing stored
    Clear,       // not in the scrambled form: a password kept in clear
    Scrambled,   // a valid scrambled form
    Unreadable,  // the outward shape of the scrambled form, but it does not decode
};

// Reads a stored value.  A clear value comes back unchanged; an unreadable one
// comes back as "" and form says so, so the caller can ask for the password again.
std::string UnscramblePassword(std::string_view stored, StoredPasswordForm& form);
std::string UnscramblePassword(std::string_view stored);

}  // namespace quillmark
