// The record as ISO 2709 text in its three parts (see Iso2709.h): split, find and
// take out fields and subfields, and put leader, directory and data together again.
#include "marc/Iso2709.h"

#include "marc/text/StringHelpers.h"
#include "platform/VbString.h"

namespace quillmark::iso2709 {
namespace {

constexpr long kEntry = static_cast<long>(kEntryLength);

// The value of a run of digits; false when any character is not a digit.
bool DigitsValue(std::string_view s, long& value) {
    if (s.empty()) return false;
    value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The digits of one of the entry's numbers, the entry at the 1-based offset.
std::string EntryNumber(std::string_view directory, long offset, std::size_t at, std::size_t width) {
    return vb::Mid(directory, offset + static_cast<long>(at), static_cast<long>(width));
}

}  // namespace

void SplitRecord(std::string_view sRecord, std::string& sLeader, std::string& sDirectory, std::string& sData) {
    sLeader.clear();
    sDirectory.clear();
    sData.clear();
    const std::size_t p = sRecord.find(kFieldTerminator);
    if (p == std::string_view::npos) return;
    sLeader = vb::Left(sRecord, static_cast<long>(kLeaderLength));
    if (p > kLeaderLength) sDirectory = std::string(sRecord.substr(kLeaderLength, p - kLeaderLength));
    sData = std::string(sRecord.substr(p + 1));
}

bool TagMatchesPattern(std::string_view sPattern, std::string_view sTag) {
    if (sPattern.empty()) return false;
    for (std::size_t i = 0; i < sPattern.size(); ++i) {
        if (sPattern[i] == 'X') continue;
        if (i >= sTag.size() || sTag[i] != sPattern[i]) return false;
    }
    return true;
}

long FindDirectoryEntry(std::string_view sPattern, std::string_view sDirectory) {
    for (long offset = 1; offset <= vb::Len(sDirectory); offset += kEntry)
        if (TagMatchesPattern(sPattern, vb::Mid(sDirectory, offset, static_cast<long>(kTagLength)))) return offset;
    return 0;
}

bool ExtractField(long vOffset, std::string_view sDirectory, std::string_view sData, std::string& sTag,
                  std::string& sIndicators, std::string& sText) {
    if (vOffset < 1 || vOffset + kEntry - 1 > vb::Len(sDirectory)) return false;
    long fieldLength = 0;
    long start = 0;
    if (!DigitsValue(EntryNumber(sDirectory, vOffset, kFieldLengthAt, kFieldLengthWidth), fieldLength) ||
        !DigitsValue(EntryNumber(sDirectory, vOffset, kFieldStartAt, kFieldStartWidth), start))
        return false;
    const long length = fieldLength - 1;  // without the field terminator
    start += 1;
    sTag = vb::Mid(sDirectory, vOffset, static_cast<long>(kTagLength));
    if (vb::Left(sTag, 2) == "00") {
        sIndicators.clear();
        sText = length > 0 ? vb::Mid(sData, start, length) : std::string{};
        return true;
    }
    sIndicators = vb::Mid(sData, start, 2);
    sText = length > 2 ? vb::Mid(sData, start + 2, length - 2) : std::string{};
    return true;
}

void GetSubfieldByCode(std::string_view sFieldText, std::string_view sCode, std::string& sResult) {
    sResult.clear();
    if (sCode.empty()) return;
    const std::string sought = sCode.size() == 1 ? std::string(1, kSubfieldDelimiter) + std::string(sCode)
                                                 : std::string(sCode);
    const long p = vb::InStr(sFieldText, sought);
    if (p == 0) return;
    std::string text = vb::Trim(vb::Mid(sFieldText, p + 2));
    const long d = vb::InStr(text, std::string(1, kSubfieldDelimiter));
    if (d > 0) text = vb::Trim(vb::Left(text, d - 1));
    sResult = text;
}

std::string AssembleOneRecord(std::string_view sLeader, std::string_view sDirectory, std::string_view sData) {
    // Leader/22-23 (the length of the implementation-defined part and the undefined
    // position of the entry map) are written "00"; the rest of the leader is kept.
    constexpr long kKeptLeader = 22;
    std::string data(sData);
    if (data.empty() || data.back() != kRecordTerminator) data += kRecordTerminator;
    std::string head = vb::Left(sLeader, kKeptLeader) + "00" + std::string(sDirectory) + kFieldTerminator;
    const long recordLength = vb::Len(head) + vb::Len(data);
    if (recordLength > kMaxRecordLength || vb::Len(sLeader) < kKeptLeader) return {};
    const auto width = static_cast<long>(kLeaderNumberWidth);
    head.replace(kBaseAddressAt, kLeaderNumberWidth, text::LeftPadNumber(vb::Len(head), width, "0"));
    std::string record = head + data;
    record.replace(kRecordLengthAt, kLeaderNumberWidth, text::LeftPadNumber(recordLength, width, "0"));
    return record;
}

}  // namespace quillmark::iso2709
