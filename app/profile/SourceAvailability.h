// Which record sources, Browse buttons, boxes and date pickers the main window
// offers, and whether production mode can be asked for: one rule for start-up
// and for the Voyager options.
#pragma once

#include <array>

#include "app/profile/MainSettings.h"

namespace quillmark {

class FormState;

struct SourceAvailability {
    // Sources 1 to 7 read Voyager record IDs and need the read-only connection;
    // the date spans 8 and 9 need the cataloging settings as well.
    std::array<bool, 10> source{};
    bool production = false;
    // The last page the page buttons reach: 5 when the connection, the signon and
    // the folder of Voyager.INI are all given, else 4.
    int lastPage = 4;
};

SourceAvailability ComputeSourceAvailability(const MainSettings& settings);

// Enables or disables each source with its boxes, Browse button and date pickers,
// shows chkProduction or hides and clears it, selects source 0 when the selected
// source is no longer offered, and sets the last page.
void ApplySourceAvailability(FormState& form, const SourceAvailability& availability);

}  // namespace quillmark
