// The clock a record reads "today" from: the date entered of a new 008 comes from
// it, and tests install a fixed one so that dated forms can be checked exactly.
#pragma once

#include <string>

namespace quillmark {

struct CivilDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class RecordClock {
public:
    virtual ~RecordClock() = default;
    virtual CivilDateTime Now() const = 0;
};

// The machine's local time.
const RecordClock& SystemRecordClock();

// A clock that always answers the same moment.
class FixedRecordClock : public RecordClock {
public:
    explicit FixedRecordClock(CivilDateTime at) : at_(at) {}
    CivilDateTime Now() const override { return at_; }

private:
    CivilDateTime at_;
};

// The clock every record reads; the system clock unless one is installed.
const RecordClock& CurrentRecordClock();
// Installs the clock records read (nullptr restores the system clock) and returns
// the one installed before.  Tests install a fixed clock.
const RecordClock* SetRecordClock(const RecordClock* clock);

// "yymmdd", as the date entered of an 008 is written.
std::string FormatYyMmDd(const CivilDateTime& t);

}  // namespace quillmark
