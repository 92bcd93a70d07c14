// What a run keeps about Voyager from its start to its end: the record sources'
// progress and the state of the production updates.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "app/run/RunState.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/VoyagerUpdater.h"

namespace quillmark::run {

// An update on its way to Voyager: its line in the updated list and where the
// before archive and the list ended before its before-image and line.
struct UpdateInFlight {
    RecordKind Kind = RecordKind::Bibliographic;
    std::string Id;
    std::uintmax_t ArchiveLength = 0;
    bool Archived = false;
    std::uintmax_t ListLength = 0;
};

struct VoyagerRunState {
    // ----- record sources -----
    std::int64_t IdsCollected = 0;
    bool IdLoopOwnsReadLabels = false;
    std::string LastChangedAuthorityId;
    std::string LastChangedBibliographicId;
    // Bibliographic records whose holdings have several formats: no 33X fields,
    // $h or online 300 changes for them.
    std::set<std::string> MultipleFormatHoldingsIds;
    // Record IDs that failed to read for another reason than "no such record"
    // (each in the conversion-error file), and the first of them: the stored
    // next ID never passes it.
    std::int64_t IdsNotRead = 0;
    std::string FirstIdNotRead;
    // The ID whose record is being read or handled; empty between records.
    std::string IdInHand;
    // The record in hand was read from Voyager, and its update was committed.
    bool InHandRead = false;
    bool InHandUpdated = false;
    // The record the run stopped at after it was read (a run file that could
    // not be written): the stored next ID does not pass it.
    std::string StoppedAtId;
    bool StoppedAtUpdated = false;
    // Lines of the file of 010s whose search failed (each in the error file).
    std::int64_t LccnLinesNotSearched = 0;
    // A range that stopped collecting at the review limit, and the first ID it
    // left for the next run.
    bool ReviewLimitReached = false;
    std::string FirstIdNotCollected;
    // Why the run stopped when Voyager could not be read; empty otherwise.
    std::string StoppedBecause;
    // Why the run failed on the database's side (Voyager could not be read, or
    // changed records were not updated); empty otherwise.  Its files are whole.
    std::string DatabaseFailure;
    // Whether the reader has read a record in this run: a connection once made
    // and then lost is waited for, as the update component's restart waits.
    bool ReaderHasRead = false;
    // The next ID stored for the next run; empty when none was stored.
    std::string NextIdStored;
    // The record as read, octet for octet, when the record handed to the
    // bibliographic pass had its 035 of the 001 masked: the before archive is
    // the undo copy and holds what was read.
    std::string ArchiveCopy;
    const std::string& ArchiveText(const std::string& asRead) const {
        return ArchiveCopy.empty() ? asRead : ArchiveCopy;
    }

    // ----- production updates -----
    // The ID of the first record whose update failed or was not tried (each in
    // the update-failure files): the stored next ID never passes it.
    std::string FirstIdNotUpdated;
    bool UpdaterConnected = false;
    std::int32_t RecordsSinceRestart = 0;
    std::int32_t UpdaterRestarts = 0;
    std::string UpdateErrorText;
    // Updates committed that could not be read back, or read back otherwise
    // than sent.
    std::int64_t UpdatesNotVerified = 0;
};

}  // namespace quillmark::run
