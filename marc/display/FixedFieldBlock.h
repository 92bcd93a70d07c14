// The block of labelled leader and 008 values that opens a formatted record, in
// layout 2 (values in columns), layout 1 (single blanks between items) and
// layout 0 (upper-case codes).
#pragma once

#include <string>
#include <string_view>

#include "marc/display/FfdEditConfig.h"

namespace quillmark::display {

struct FixedFieldBlockInput {
    std::string Leader;           // as held
    std::string Field008;         // fill characters already shown as "?"
    std::string Format;           // the record's format letter
    int Layout = 2;               // 0, 1 or 2; any other value gives no block
    std::string Separator;        // line separator ("\par " or CR LF)
    bool Rtf = false;             // values are escaped for an RTF document
    // Layout 0: the authority block opens with the fixed-width font of a
    // wrapped RTF document, and a language material record chooses the books or
    // the serials block.
    bool Wrapper = false;
    bool Serial = false;
    // Authority records in layout 2 are highlighted through these tables when a
    // highlight colour above 1 is given.
    const FfdValueTables* HighlightTables = nullptr;
    long ColorIndex = 0;
};

std::string FixedFieldBlock(const FixedFieldBlockInput& in);

}  // namespace quillmark::display
