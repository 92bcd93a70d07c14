// A Voyager record put together from the segments in which the database stores
// it: each segment after the first starts at a multiple of the segment size, the
// gap filled with blanks, and the result is checked against its leader's length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillmark {

// Segment sizes of the data tables: authority and bibliographic records, and
// holdings records.
inline constexpr std::size_t kRecordSegmentSize = 990;
inline constexpr std::size_t kHoldingsSegmentSize = 300;

struct SegmentAssembly {
    // The record; empty when it is refused or when there are no segments (no
    // such record).
    std::string Record;
    // Why the record is not read; empty when it is.
    std::string Refusal;
    // Why the record read may be processed but never written back to Voyager
    // (its segments give more octets than its leader says); empty when it may.
    std::string Oddity;
};

// The segments in SEQNUM order, a segment without data (NULL) as nothing.  A
// segment without data is a hole and the record is refused, as is a record
// whose segments give fewer octets than its leader says or whose leader gives
// no length.
// Blanks after the end-of-record mark that fill out the last segment are not
// part of the record.
[[nodiscard]] SegmentAssembly AssembleRecordSegments(const std::vector<std::optional<std::string>>& segments,
                                                     std::size_t segmentSize);

}  // namespace quillmark
