// What a record object reads from its configuration: the record options, the
// folder of the cataloguing client's order files and the order tables, kept in one
// object that the record objects of a run share.
#pragma once

#include <array>
#include <string>

#include "marc/FieldOrderRules.h"
#include "marc/SubfieldOrderRules.h"

namespace quillmark {

// Roads of a load and an edit that tests switch off to compare a fast road with
// the plain one it stands for; a program never changes them.
struct RecordTestPolicy {
    bool BulkLoad = true;      // off: every loaded field goes through FldAdd
    bool TextsInPlace = true;  // off: every rewritten field is split afresh into subfields
};

// Record objects holding one such object (by std::shared_ptr<const RecordSettings>)
// load, order and write a record alike: "the same settings" is one comparison of
// the two pointers.  A shared object is never changed; a record that is given
// another setting takes a copy of its own first.
struct RecordSettings {
    // The record options file "MarcRecordClass.INI" (section [Booleans]) and its options.
    std::string IniFilePath;
    bool RemoveDuplicateOclcNumbers = false;
    bool RemoveDuplicative035Fields = true;
    bool RemoveOclcAlphabeticPrefix = false;
    bool OclcNumbersHaveLeadingZeroes = false;
    bool RdaReCast502Fields = false;
    bool DisableUtf8Decomposition = false;

    // The folder of "bibsup.cfg", "holdsup.cfg" and "authsup.cfg" (with a separator
    // at its end), and the field and subfield order tables of the four format groups.
    std::string FldOrderFolder;
    FieldOrderTables FieldOrder;
    std::array<SubfieldOrderTable, kFormatGroupCount> SubfieldOrder;
    // Per group, whether its tables changed since a load last prepared them.
    std::array<bool, kFormatGroupCount> OrderTablesChanged{true, true, true, true};

    RecordTestPolicy TestPolicy;
};

}  // namespace quillmark
