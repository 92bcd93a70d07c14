// What a run keeps about Voyager from its start to its end: the record sources'
// progress and the state of the production updates.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/VoyagerUpdater.h"

namespace quillmark::run {

struct VoyagerRunState {
    // ----- record sources -----
    std::int64_t IdsCollected = 0;
    bool IdLoopOwnsReadLabels = false;
    std::string LastChangedAuthorityId;
    std::string LastChangedBibliographicId;
    // Bibliographic records whose holdings have several formats: no 33X fields,
    // $h or online 300 changes for them.
    std::set<std::string> MultipleFormatHoldingsIds;

    // ----- production updates -----
    bool UpdaterConnected = false;
    std::int32_t RecordsSinceRestart = 0;
    std::int32_t UpdaterRestarts = 0;
    std::string UpdateErrorText;
};

}  // namespace quillmark::run
