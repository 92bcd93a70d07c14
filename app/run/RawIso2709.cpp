// Records handled as ISO 2709 text (see RawIso2709.h).
#include "app/run/RawIso2709.h"

#include "marc/text/StringHelpers.h"
#include "platform/VbString.h"

namespace quillmark::run {
namespace {

// Cuts ISO 2709 text apart by character position and joins it again, keeping no state between
// calls. SplitRecord yields the three parts; the 1-based offset from FindDirectoryEntry goes with
// directory and data to ExtractField, whose text can go on to GetSubfieldByCode. AssembleOneRecord
// takes the directory as given, so its lengths and starts must already fit the data.
constexpr long kLargestRecord = 99999;

// The value of a run of digits; false when any character is not a digit.
bool DigitsValue(std::string_view s, long& value) {
    // Empty input leaves value as it was, while a bad character further on leaves the digits read
    // so far in it, so value counts only after a true answer.
    if (s.empty()) return false;
    value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

void InitMarcSeparators() {}

void SplitRecord(std::string_view sRecord, std::string& sLeader, std::string& sDirectory, std::string& sData) {
    sLeader.clear();
    sDirectory.clear();
    sData.clear();
    const std::size_t p = sRecord.find(kRawFieldTerminator);
    if (p == std::string_view::npos) return;
    sLeader = vb::Left(sRecord, 24);
    // Without this test p - 24 could wrap round, and substr would throw on a record shorter than
    // 24.
    if (p > 24) sDirectory = std::string(sRecord.substr(24, p - 24));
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
    // A cut-off last entry can still match by its tag; ExtractField then refuses it, as it wants
    // all 12 characters.
    for (long offset = 1; offset <= vb::Len(sDirectory); offset += kDirectoryEntryLength)
        if (TagMatchesPattern(sPattern, vb::Mid(sDirectory, offset, 3))) return offset;
    return 0;
}

bool ExtractField(long vOffset, std::string_view sDirectory, std::string_view sData, std::string& sTag,
                  std::string& sIndicators, std::string& sText) {
    if (vOffset < 1 || vOffset + kDirectoryEntryLength - 1 > vb::Len(sDirectory)) return false;
    long fieldLength = 0;
    long start = 0;
    if (!DigitsValue(vb::Mid(sDirectory, vOffset + 3, 4), fieldLength) ||
        !DigitsValue(vb::Mid(sDirectory, vOffset + 7, 5), start))
        return false;
    // Starts count from 0 but Mid from 1: "245001500030" (length 15, start 30) gives 14 characters
    // from position 31, two indicators and then 12 of text.
    const long length = fieldLength - 1;  // without the field terminator
    start += 1;
    sTag = vb::Mid(sDirectory, vOffset, 3);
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
    // Skips two characters, so a longer sCode must be the delimiter and one code character. With
    // "$" as delimiter, "$aTitle $bRest" and "a" leave "Title $bRest", cut below to "Title".
    std::string text = vb::Trim(vb::Mid(sFieldText, p + 2));
    const long d = vb::InStr(text, std::string(1, kSubfieldDelimiter));
    if (d > 0) text = vb::Trim(vb::Left(text, d - 1));
    sResult = text;
}

std::string AssembleOneRecord(std::string_view sLeader, std::string_view sDirectory, std::string_view sData) {
    std::string data(sData);
    if (data.empty() || data.back() != kRawRecordTerminator) data += kRawRecordTerminator;
    std::string head = vb::Left(sLeader, 22) + "00" + std::string(sDirectory) + kRawFieldTerminator;
    const long recordLength = vb::Len(head) + vb::Len(data);
    if (recordLength > kLargestRecord || vb::Len(sLeader) < 22) return {};
    // Five characters replace five, so the lengths measured above still hold. A full leader and
    // two entries make a head of 24 + 24 + 1 = 49, hence "00049".
    head.replace(12, 5, text::LeftPadNumber(vb::Len(head), 5, "0"));
    std::string record = head + data;
    record.replace(0, 5, text::LeftPadNumber(recordLength, 5, "0"));
    return record;
}

}  // namespace quillmark::run
