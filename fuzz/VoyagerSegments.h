// The check on Voyager record segments shared by the fuzz target and the reader's
// tests: segments either assemble to the record, every segment at its place, or
// are refused with a reason; a record read whole and cut again as Voyager stores
// it assembles to itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voyager/RecordSegments.h"

namespace quillmark::segments {

// Between two segments of an input; an empty piece stands for a segment whose
// data is NULL.
inline constexpr std::string_view kSeparator = "\xFF\xFE";

struct Input {
    std::size_t SegmentSize = kRecordSegmentSize;
    std::vector<std::optional<std::string>> Segments;
};

// Octet 0 chooses the segment size (0: 990, 1: 300, else 1 to 64 to try the
// padding often); the rest is the segments, kSeparator between them.
inline Input Parse(std::string_view data) {
    Input in;
    if (data.empty()) return in;
    const unsigned char choice = static_cast<unsigned char>(data[0]);
    in.SegmentSize = choice == 0 ? kRecordSegmentSize : choice == 1 ? kHoldingsSegmentSize : choice % 64 + 1;
    data.remove_prefix(1);
    if (data.empty()) return in;
    for (;;) {
        const std::size_t at = data.find(kSeparator);
        const std::string_view piece = data.substr(0, at);
        if (piece.empty()) in.Segments.emplace_back(std::nullopt);
        else in.Segments.emplace_back(std::string(piece));
        if (at == std::string_view::npos) break;
        data.remove_prefix(at + kSeparator.size());
    }
    return in;
}

// A record cut as Voyager stores it, written in the form Parse reads (segment
// sizes 990, 300 and 1 to 64).
inline std::string Cut(std::string_view record, std::size_t segmentSize) {
    const char choice = segmentSize == kRecordSegmentSize     ? '\0'
                        : segmentSize == kHoldingsSegmentSize ? '\1'
                                                              : static_cast<char>(segmentSize - 1 + 64);
    std::string out(1, choice);
    for (std::size_t at = 0; at < record.size(); at += segmentSize) {
        if (at > 0) out += kSeparator;
        out += record.substr(at, segmentSize);
    }
    return out;
}

// What is wrong with the assembly of the input; empty when nothing is.
inline std::string Check(const Input& in) {
    const SegmentAssembly a = AssembleRecordSegments(in.Segments, in.SegmentSize);
    if (in.Segments.empty())
        return a.Record.empty() && a.Refusal.empty() ? "" : "no segments, yet a record or a refusal";
    if (a.Record.empty() == a.Refusal.empty()) return "neither a record nor a refusal, or both";
    if (!a.Refusal.empty()) return a.Oddity.empty() ? "" : "a refused record with an oddity";
    const std::string& r = a.Record;
    if (r.size() < 5) return "a record shorter than its length";
    for (std::size_t i = 0; i < 5; ++i)
        if (r[i] < '0' || r[i] > '9') return "a record whose leader gives no length";
    const std::size_t declared = std::stoul(r.substr(0, 5));
    if (r.size() < declared) return "fewer octets than the leader says";
    if ((r.size() > declared) != !a.Oddity.empty()) return "more octets than the leader says without an oddity";
    // Every segment at its place, blanks between; what was left off the end is
    // blanks only.
    std::size_t at = 0;
    for (const auto& segment : in.Segments) {
        if (!segment) return "a NULL segment read";
        if (at > 0 && at % in.SegmentSize != 0) {
            const std::size_t next = at + in.SegmentSize - at % in.SegmentSize;
            for (std::size_t p = at; p < next && p < r.size(); ++p)
                if (r[p] != ' ') return "padding other than blanks";
            at = next;
        }
        const std::size_t from = std::min(at, r.size());
        const std::size_t kept = std::min(segment->size(), r.size() - from);
        if (r.compare(from, kept, *segment, 0, kept) != 0) return "a segment out of place";
        if (segment->find_first_not_of(' ', kept) != std::string::npos) return "octets other than blanks left off";
        at += segment->size();
    }
    if (!a.Oddity.empty()) return "";
    // Cut again as Voyager stores it, the record assembles to itself.
    const SegmentAssembly again = AssembleRecordSegments(Parse(Cut(r, in.SegmentSize)).Segments, in.SegmentSize);
    if (again.Record != r || !again.Refusal.empty() || !again.Oddity.empty()) return "cut again, not the same record";
    return "";
}

}  // namespace quillmark::segments
