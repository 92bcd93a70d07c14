// Starting an empty record of a given type and bibliographic level, with or without its 005 and 008.
#include <cstdio>
#include <string>

#include "marc/Leader.h"
#include "marc/RecordClock.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/VbString.h"

namespace quillmark {

void Utf8MarcRecordClass::StartRecordWithoutFields(const std::string& sRecordType,
                                                   const std::string& sBibliographicLevel) {
    // Nothing of a record loaded before survives: its directory, data, check
    // message, load warnings and order reports would describe another record.
    ClearRecord();
    isMarcErrorText_.clear();
    newRecordStarted_ = true;

    leader_ = std::string(leader::kDefaultLeader);
    ChangeLeaderValue(6, sRecordType);
    const bool levelless = vb::InStr("wuvxyz", sRecordType) > 0 || sRecordType.empty();
    ChangeLeaderValue(7, levelless ? std::string(" ") : sBibliographicLevel);
    ChangeLeaderValue(9, utf8Mode_ ? "a" : " ");
    marcRecordFormat_ = SetFormatCode(leader_);
    isAuthority_ = leader::GetValue(leader_, 6, 1) == "z";
    characterEncodingScheme_ = leader::GetValue(leader_, 9, 1);
    PrepareFieldOrderTable(FormatGroupOf(marcRecordFormat_));
}

void Utf8MarcRecordClass::NewRecord(const std::string& sRecordType, const std::string& sBibliographicLevel) {
    StartRecordWithoutFields(sRecordType, sBibliographicLevel);

    const CivilDateTime now = CurrentRecordClock().Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d.0", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    FldAdd("005", {}, stamp, false);
    const std::string entered = vb::Mid(FldText(), 3, 6);
    FldAdd("008", {}, Default008(marcRecordFormat_, entered), false);
    if (marcRecordFormat_ == "H") Change008Value(26, entered);
}

}  // namespace quillmark
