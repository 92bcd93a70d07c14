// The system clock of records and the date form of the 008.
#include "marc/RecordClock.h"

#include <cstdio>
#include <ctime>

namespace quillmark {

namespace {

class SystemClock : public RecordClock {
public:
    CivilDateTime Now() const override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The tm structure counts years from 1900 and months from 0.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    }
};

// Not owned: an installed clock must outlive its time here. Null stands for the system clock.
const RecordClock* installedClock = nullptr;

}  // namespace

const RecordClock& SystemRecordClock() {
    static const SystemClock clock;
    return clock;
}

const RecordClock& CurrentRecordClock() {
    return installedClock != nullptr ? *installedClock : SystemRecordClock();
}

const RecordClock* SetRecordClock(const RecordClock* clock) {
    // The result may be null, and handing it back to this function restores the system clock in
    // that case.
    const RecordClock* before = installedClock;
    installedClock = clock;
    return before;
}

std::string FormatYyMmDd(const CivilDateTime& t) {
    // Adding 100 before the second remainder keeps a negative year in range: -1 gives 99, as 2024
    // gives 24.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", ((t.year % 100) + 100) % 100, t.month % 100,
                  t.day % 100);
    return buf;
}

}  // namespace quillmark
