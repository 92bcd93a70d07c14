// The frame of the Voyager reader's internal queries: the caller's current result
// set is saved, set 0 made current and retrieval mode switched on; leaving the
// frame, also by an error, gives the caller back its set with retrieval mode off.
#pragma once

#include "voyager/ZedeDivideDllClass6.h"

namespace quillmark {

class ReaderRetrievalFrame {
public:
    explicit ReaderRetrievalFrame(ZedeDivideDllClass6& z) : z_(z) {
        z_.PushResultSet();
        z_.ResultSet(0);
        z_.IsRetrieval(true);
    }
    ~ReaderRetrievalFrame() {
        try {
            z_.PopResultSet();
        } catch (...) {
            // The saved set always exists: sets are only ever added.
        }
        z_.IsRetrieval(false);
    }
    ReaderRetrievalFrame(const ReaderRetrievalFrame&) = delete;
    ReaderRetrievalFrame& operator=(const ReaderRetrievalFrame&) = delete;

private:
    ZedeDivideDllClass6& z_;
};

}  // namespace quillmark
