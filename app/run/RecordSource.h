// Where a run's records come from: a source hands the run's one record loop
// each entry it reads (a record of a file, a record read from Voyager by its ID)
// with what became of it before any pass saw it.
#pragma once

#include <optional>
#include <string>

#include "app/run/RunState.h"

namespace quillmark::xml {
struct MarcXmlRecord;
}

namespace quillmark::run {

// What became of an entry before any pass saw it; every entry is counted as read
// and in exactly one of the run's accounts.
enum class EntryFate {
    Handle,        // a record for its pass
    BeforeWanted,  // a record of the file before the first record of interest
    NotFound,      // a record ID for which Voyager holds no record
    PassedOver,    // a record its source leaves alone by its content
    Refused,       // to the conversion-error file as read, `Refusal` the reason
};

struct SourcedRecord {
    EntryFate Fate = EntryFate::Handle;
    // The record as read: ISO 2709, or the MARCXML record element.
    std::string Text;
    // A MARCXML record element's parse, from which the record is built; valid
    // until the source reads on.
    const xml::MarcXmlRecord* Xml = nullptr;
    // The kind a list of Voyager record IDs says; a record of a file says its
    // kind in its own leader, and gets the checks of a record from outside.
    std::optional<RecordKind> Kind;
    std::string Id;             // the Voyager record ID; empty for a file
    std::string OwningLibrary;  // of a bibliographic record read from Voyager
    // The last changed record's ID as the bibliographic pass hands it back.
    std::string LastChanged;
    std::string Refusal;
};

class RecordSource {
public:
    virtual ~RecordSource() = default;
    // Reads the next entry into `entry`; false when the source is used up, or
    // the run was cancelled, before it.
    [[nodiscard]] virtual bool Next(SourcedRecord& entry) = 0;
    // Takes the record the entry names, once the loop has counted the entry as
    // read: a record ID counts as read whether or not its record can be read.
    virtual void Fetch(SourcedRecord&) {}
    // After the loop has accounted for the entry (and handled its record).
    virtual void Done(const SourcedRecord&) {}
};

}  // namespace quillmark::run
