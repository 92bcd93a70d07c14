// The filing form of a heading field: its comparison subfields as " $" + code +
// sorting form, with the fuller name ($q) and titles ($c) of a personal name set
// after the dates, and a title, form subheading or some qualifiers set off by two
// blanks so that they file first.
#pragma once

#include <string>

#include "platform/VbString.h"

namespace quillmark::rules {

// Works on the record's current field and puts the subfield cursor back.  The
// record gives the subfield sorting forms (SfdSortingForm) and the cursors.
template <class Record>
std::string FieldSortingForm(Record& record, bool bIncludeRedundantSubfieldC) {
    const int savedSubfield = record.SfdPointer();
    const std::string tag = record.FldTag();
    const std::string codes = record.ListSubfieldsForNormalization(record.MarcRecordFormat(), tag);
    const bool personalName = vb::Right(tag, 2) == "00";

    std::string key;
    bool qHeld = false, cHeld = false;
    std::string heldQ, heldC;
    auto writeHeld = [&] {
        if (qHeld) key += " $q" + heldQ;
        qHeld = false;
        if (bIncludeRedundantSubfieldC && cHeld) {
            key += " $c" + heldC;
            cHeld = false;
        }
    };
    auto fieldHasD = [&] {
        const int at = record.SfdPointer();
        const bool found = record.SfdFindFirst("d");
        record.SfdPointer(at);
        return found;
    };

    // A field without subfields still makes one visit, with the empty code.
    record.SfdMoveFirst(true);
    do {
        const std::string code = record.SfdCode();
        if (vb::InStr(codes, code) == 0) continue;  // the empty code passes, as in every membership test
        if (code == "a") {
            key += " $a" + record.SfdSortingForm(personalName);
        } else if (code == "d") {
            key += " $d" + record.SfdSortingForm(personalName);
            writeHeld();
        } else if (code == "q") {
            if (!personalName) {
                key += " $q" + record.SfdSortingForm(false);
            } else if (fieldHasD()) {
                heldQ = record.SfdSortingForm(true);
                qHeld = true;
            } else {
                key += "  $q" + record.SfdSortingForm(true);
            }
        } else if (code == "k") {
            const bool afterTitle = vb::InStr(key, "$t") > 0 || vb::InStr(key, "  ") > 0;
            key += (afterTitle ? " $k" : "  $k") + record.SfdSortingForm(personalName);
        } else if (code == "c") {
            if (personalName) {
                if (fieldHasD()) {
                    heldC = record.SfdNorm();
                    cHeld = true;
                } else {
                    key += "  $c" + record.SfdSortingForm(true);
                }
            } else {
                key += "  $c" + record.SfdSortingForm(false);
            }
        } else if (code == "t") {
            key += "  $t" + record.SfdSortingForm(personalName);
        } else {
            key += " $" + code + record.SfdSortingForm(personalName);
        }
    } while (record.SfdMoveNext(true));
    // A $q or $c that comes after the dates is written after them all the same.
    writeHeld();

    record.SfdPointer(savedSubfield);
    return vb::Trim(key);
}

}  // namespace quillmark::rules
