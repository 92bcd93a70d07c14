// A file of MARC records read one record at a time (see Utf8MarcFileClass.h).
#include "app/run/Utf8MarcFileClass.h"

#include <algorithm>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/text/StringHelpers.h"
#include "platform/AsciiDigit.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kProbeLength = 29;
constexpr std::size_t kDataPiece = 1000;


// The number the five length characters give, read from their start: blanks,
// tabs and line feeds are passed over, reading stops at the first other octet.
long LengthValue(std::string_view s) {
    long v = 0;
    for (const char c : s) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (!IsAsciiDigit(c)) break;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

Utf8MarcFileClass::Utf8MarcFileClass() = default;
Utf8MarcFileClass::~Utf8MarcFileClass() { CloseFile(); }

Utf8MarcRecordClass& Utf8MarcFileClass::RecordObject() {
    if (!record_) record_ = std::make_unique<Utf8MarcRecordClass>();
    return *record_;
}

bool Utf8MarcFileClass::UseDoubleWidthDiacritics() const { return record_ && record_->UseDoubleWidthDiacritics(); }
void Utf8MarcFileClass::UseDoubleWidthDiacritics(bool value) { RecordObject().UseDoubleWidthDiacritics(value); }

void Utf8MarcFileClass::OpenFile(std::string_view sMarcFileName, bool /*bDebug*/) {
    // A copy first: the name may be this object's own MarcFileName.
    const std::string name(sMarcFileName);
    marcFileName_ = name;
    recordIndex_ = 0;
    CloseFile();
    layoutDecided_ = false;
    marcXml_ = false;
    carried_.clear();
    droppedAtEnd_.clear();
    if (name.empty()) return;
    file_.open(NativePath(name), std::ios::binary);
    if (!file_.is_open()) return;
    if (!ProbeFileFormat()) {
        CloseFile();
        return;
    }
    endOfFile_ = false;
}

bool Utf8MarcFileClass::ProbeFileFormat() {
    layoutDecided_ = true;
    fileIsSegmented_ = false;
    marcXml_ = false;
    std::string head;
    if (!ReadOctets(kProbeLength, head)) return false;
    std::string_view text = head;
    if (text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
    if (text.substr(0, 5) == "<?xml") {
        marcXml_ = true;
    } else {
        fileIsSegmented_ = BeginsWithASegment(text);
    }
    file_.clear();
    file_.seekg(0);
    consumed_ = 0;
    return static_cast<bool>(file_);
}

bool Utf8MarcFileClass::BeginsWithASegment(std::string_view text) {
    // The segments must say so themselves: a first segment (code "0" or "1", after
    // blanks as the segment reader passes them over), a segment length of four
    // digits that holds its own header, and a record length of five digits
    // followed by the record status where the record's data begins.  An ISO 2709
    // record has its status where a segment has the record's length, and octets
    // before a first record (a NUL, a line break) shift nothing into place.
    const std::size_t code = text.find_first_not_of(' ');
    if (code == std::string_view::npos || (text[code] != '0' && text[code] != '1')) return false;
    const std::string_view rest = text.substr(code + 1);
    if (rest.size() < 10) return false;
    for (std::size_t i = 0; i < 9; ++i) {
        if (!IsAsciiDigit(rest[i])) return false;
    }
    return LengthValue(rest.substr(0, 4)) > 5 && !IsAsciiDigit(rest[9]);
}

bool Utf8MarcFileClass::ReadOctet(char& c) {
    if (!file_.get(c)) return false;
    ++consumed_;
    return true;
}

bool Utf8MarcFileClass::ReadOctets(std::size_t n, std::string& out) {
    while (n > 0) {
        const std::size_t piece = n < kDataPiece ? n : kDataPiece;
        const std::size_t before = out.size();
        out.resize(before + piece);
        file_.read(out.data() + before, static_cast<std::streamsize>(piece));
        const auto got = static_cast<std::size_t>(file_.gcount());
        consumed_ += got;
        out.resize(before + got);
        if (got < piece) return false;
        n -= piece;
    }
    return true;
}

void Utf8MarcFileClass::CloseFile() {
    if (file_.is_open()) file_.close();
    file_.clear();
    endOfFile_ = true;
}

bool Utf8MarcFileClass::ReadNextRecord(std::string& sRecord, bool /*bDebug*/) {
    sRecord.clear();
    endOfFile_ = true;
    droppedAtEnd_.clear();
    passedOver_.clear();
    if (!file_.is_open()) {
        // What followed the terminator of a last record read to the end of the
        // file is a record cut short, unless it holds no digit (line ends, blanks).
        PassOverCarriedOctetsBeforeADigit();
        droppedAtEnd_ = std::move(carried_);
        carried_.clear();
        CloseFile();
        return false;
    }
    if (fileIsSegmented_) return ReadNextSegmentedRecord(sRecord);
    if (marcXml_) return ReadNextXmlRecord(sRecord);

    std::string lengthCharacters;
    std::string carriedData;
    // Octets that are no record before a record's length (a NUL, blanks, line
    // breaks, a byte-order mark) are passed over, and said so.
    PassOverCarriedOctetsBeforeADigit();
    if (carried_.size() >= 5) {
        lengthCharacters = carried_.substr(0, 5);
        carriedData = carried_.substr(5);
    } else {
        char c = 0;
        for (;;) {
            if (!ReadOctet(c)) {
                CloseFile();
                return false;
            }
            if (IsAsciiDigit(c)) break;
            if (carried_.empty()) PassOver(consumed_ - 1, std::string_view(&c, 1));
        }
        // A byte-order mark that begins the file marks the file, not a record.
        if (passedOverAt_ == 0 && std::string_view(passedOver_).starts_with(kByteOrderMark)) {
            passedOver_.erase(0, kByteOrderMark.size());
            passedOverAt_ = kByteOrderMark.size();
        }
        lengthCharacters = carried_ + c;
        if (!ReadOctets(5 - lengthCharacters.size(), lengthCharacters)) {
            droppedAtEnd_ = lengthCharacters;
            CloseFile();
            return false;
        }
    }
    carried_.clear();
    const long declared = LengthValue(lengthCharacters);
    std::string record = lengthCharacters + carriedData;
    const long lacking = declared - vb::Len(record);
    if (declared >= 6 && lacking > 0 && !ReadOctets(static_cast<std::size_t>(lacking), record)) {
        CloseFile();
        // A last record whose length says more than the file holds is still whole
        // up to its terminator; anything else is a record cut short.
        if (record.find('\x1D') == std::string::npos) {
            droppedAtEnd_ = std::move(record);
            return false;
        }
    }
    // A terminator before the stated length ends the record there; what follows it
    // begins the next record.
    const long stated = LengthValue(vb::Left(record, 5));
    const std::size_t terminator = record.find(iso2709::kRecordTerminator);
    if (terminator != std::string::npos && static_cast<long>(terminator) + 1 < stated) {
        const long p = static_cast<long>(terminator) + 1;
        carried_ = record.substr(static_cast<std::size_t>(p));
        record.resize(static_cast<std::size_t>(p));
        record.replace(0, 5, text::LeftPadNumber(p, 5, "0"));
    }
    sRecord = std::move(record);
    endOfFile_ = false;
    ++recordIndex_;
    return true;
}

void Utf8MarcFileClass::PassOverCarriedOctetsBeforeADigit() {
    // The carried text is the last of what was read from the file.
    const std::size_t skipped = std::min(carried_.find_first_of("0123456789"), carried_.size());
    if (skipped == 0) return;
    PassOver(consumed_ - carried_.size(), std::string_view(carried_).substr(0, skipped));
    carried_.erase(0, skipped);
}

void Utf8MarcFileClass::PassOver(std::uint64_t offset, std::string_view octets) {
    if (passedOver_.empty()) passedOverAt_ = offset;
    passedOver_.append(octets);
}

bool Utf8MarcFileClass::ReadNextSegmentedRecord(std::string& sRecord) {
    std::string gathered;
    for (;;) {
        char code = ' ';
        do {
            if (!ReadOctet(code)) {
                droppedAtEnd_ = std::move(gathered);
                CloseFile();
                return false;
            }
        } while (code == ' ');
        std::string lengthText;
        if (!ReadOctets(4, lengthText)) {
            droppedAtEnd_ = gathered + code + lengthText;
            CloseFile();
            return false;
        }
        const long segmentLength = LengthValue(lengthText);
        if (segmentLength < 5) {
            CloseFile();
            return false;
        }
        const int codeValue = IsAsciiDigit(code) ? code - '0' : 0;
        if (codeValue == 0 || codeValue == 1) gathered.clear();
        if (!ReadOctets(static_cast<std::size_t>(segmentLength - 5), gathered)) {
            droppedAtEnd_ = std::move(gathered);
            CloseFile();
            return false;
        }
        if (codeValue == 0 || codeValue == 3) break;
    }
    const long length = LengthValue(vb::Left(gathered, 5));
    sRecord = vb::Left(gathered, length);
    endOfFile_ = false;
    ++recordIndex_;
    return true;
}

bool Utf8MarcFileClass::ReadNextXmlRecord(std::string& sRecord) {
    char c = 0;
    for (;;) {
        DoEvents();
        if (!ReadOctet(c)) break;
        if (c != '<') continue;
        std::string seven;
        if (!ReadOctets(7, seven)) break;
        std::string opening;
        std::string closing;
        if (seven == "record>") {
            opening = "<record>";
            closing = "/record>";
        } else if (seven.starts_with("record") && (seven[6] == ' ' || seven[6] == '\t' || seven[6] == '\r' ||
                                                    seven[6] == '\n')) {
            // An element with attributes (a namespace, a type) is a record all
            // the same; its attributes and ">" begin the content, as they do
            // after "<marc:record".
            opening = "<record>";
            closing = "/record>";
        } else if (seven == "marc:re") {
            std::string rest;
            if (!ReadOctets(5, rest)) break;
            opening = "<marc:record>";
            closing = "/marc:record>";
        } else {
            continue;
        }
        std::string text = opening;
        for (;;) {
            DoEvents();
            if (!ReadOctet(c)) {
                droppedAtEnd_ = std::move(text);
                CloseFile();
                return false;
            }
            if (c != '<') {
                text += c;
                continue;
            }
            std::string candidate;
            const bool whole = ReadOctets(closing.size(), candidate);
            if (whole && candidate == closing) {
                sRecord = text + "<" + closing;
                endOfFile_ = false;
                ++recordIndex_;
                return true;
            }
            if (!whole) {
                droppedAtEnd_ = text + "<" + candidate;
                CloseFile();
                return false;
            }
            text += '<';
            text += candidate;
        }
    }
    CloseFile();
    return false;
}

std::string Utf8MarcFileClass::CharacterizeCharacterSet() {
    if (!file_.is_open()) return "M";
    const std::int32_t remembered = recordIndex_;
    if (layoutDecided_ || recordIndex_ > 0) OpenFile(marcFileName_, false);
    std::string gathered;
    bool utf8 = false;
    std::string record;
    while (ReadNextRecord(record, false)) {
        const std::string verdict = RecordObject().CharacterizeCharacterSet(record);
        const char letter = verdict.empty() ? 'M' : verdict.front();
        if (letter == 'U') {
            utf8 = true;
            break;
        }
        if (gathered.find(letter) == std::string::npos) gathered += letter;
    }
    std::string result = "M";
    const auto has = [&](char l) { return gathered.find(l) != std::string::npos; };
    if (utf8) {
        result = "U";
    } else if (gathered == "MX" || gathered == "XM" || gathered == "OX" || gathered == "XO") {
        result = "O";
    } else if (has('X') && has('Y')) {
        result = has('O') ? "M" : "V";
    } else if (has('X')) {
        result = has('O') ? (has('V') ? "M" : "O") : "V";
    } else if (has('Y') && has('V')) {
        result = "V";
    }
    OpenFile(marcFileName_, false);
    while (recordIndex_ < remembered && ReadNextRecord(record, false)) {
    }
    return result;
}

}  // namespace quillmark
