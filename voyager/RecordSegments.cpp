// Voyager records put together from their stored segments.
#include "voyager/RecordSegments.h"

#include "voyager/SqlText.h"

namespace quillmark {

SegmentAssembly AssembleRecordSegments(const std::vector<std::optional<std::string>>& segments,
                                       std::size_t segmentSize) {
    SegmentAssembly result;
    std::string assembled;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i] || segments[i]->empty()) {
            // A row without data is a hole in the record, never its end: later
            // segments would be lost and the record written back cut short.
            result.Refusal = "segment " + std::to_string(i + 1) + " holds no data";
            return result;
        }
        if (!assembled.empty() && assembled.size() % segmentSize != 0)
            assembled.append(segmentSize - assembled.size() % segmentSize, ' ');
        assembled += *segments[i];
    }
    if (assembled.empty()) return result;
    const std::string lengthText = assembled.substr(0, 5);
    const bool numeric = lengthText.size() == 5 && IsDigitsOnly(lengthText);
    const std::size_t declared = numeric ? static_cast<std::size_t>(std::stoul(lengthText)) : 0;
    if (numeric && assembled.size() > declared && declared > 0 && assembled[declared - 1] == '\x1d' &&
        assembled.find_first_not_of(' ', declared) == std::string::npos) {
        assembled.resize(declared);
    }
    const std::string octets = "its segments give " + std::to_string(assembled.size()) + " octets, its leader says ";
    if (!numeric || assembled.size() < declared) {
        // A segment missing or cut short: never handed on as a truncated record.
        result.Refusal = octets + (numeric ? std::to_string(declared) : "\"" + lengthText + "\"");
        return result;
    }
    // More octets than the leader says: the record's load decides what they are,
    // but what Voyager holds is not what the record says it is.
    if (assembled.size() > declared) result.Oddity = octets + std::to_string(declared);
    result.Record = std::move(assembled);
    return result;
}

}  // namespace quillmark
