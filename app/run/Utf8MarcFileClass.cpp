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
// A segment's code, its four-digit length and blanks before it.
constexpr std::size_t kSegmentProbeLength = 10'100;
constexpr std::size_t kDataPiece = 64 * 1024;
// No record holds more octets (its length has five digits).
constexpr std::size_t kLargestRecord = 99'999;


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

// Whether the first octets of a file begin an XML document: "<" after a
// byte-order mark and blanks, or a UTF-16 text (its byte-order mark, or "<"
// with a NUL beside it).
bool LooksLikeXml(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") || text.starts_with(std::string_view("<\0", 2)) ||
        text.starts_with(std::string_view("\0<", 2)))
        return true;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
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
    xmlFault_.clear();
    layoutDecided_ = false;
    marcXml_ = false;
    ahead_.clear();
    aheadAt_ = 0;
    droppedAtEnd_.clear();
    if (name.empty()) return;
    file_.open(NativePath(name), std::ios::binary);
    if (!file_.is_open()) return;
    if (!ProbeFileFormat()) {
        CloseFile();
        return;
    }
    if (marcXml_) {
        // The XML parser reads the file itself.
        file_.close();
        xml_ = std::make_unique<xml::MarcXmlFileReader>(NativePath(name));
    }
    endOfFile_ = false;
}

bool Utf8MarcFileClass::ProbeFileFormat() {
    layoutDecided_ = true;
    fileIsSegmented_ = false;
    marcXml_ = false;
    std::string head;
    // Enough to see where the first segment of the segmented layout would end.
    const bool whole = !ReadOctets(kSegmentProbeLength, head);
    if (head.size() < kProbeLength) return false;
    std::string_view text = head;
    if (LooksLikeXml(text)) {
        marcXml_ = true;
    } else {
        if (text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
        fileIsSegmented_ = BeginsWithASegment(text) && NextSegmentFollows(text, whole);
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

bool Utf8MarcFileClass::NextSegmentFollows(std::string_view text, bool whole) {
    // Digits before an ISO 2709 record (five stray ones) can look like a segment's
    // header: a segment is one only where its length ends it, at the end of the
    // file or before the next segment's code and length.
    const std::size_t code = text.find_first_not_of(' ');
    const std::size_t end = code + static_cast<std::size_t>(LengthValue(text.substr(code + 1, 4)));
    if (end >= text.size()) return whole && end == text.size();
    const std::size_t next = text.find_first_not_of(' ', end);
    if (next == std::string_view::npos) return whole;
    if (text[next] < '0' || text[next] > '3') return false;
    const std::string_view length = text.substr(next + 1, 4);
    return std::all_of(length.begin(), length.end(), [](char c) { return IsAsciiDigit(c); });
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
    // A MARCXML reader closed keeps its fault for the caller.
    if (xml_) xmlFault_ = xml_->Fault();
    xml_.reset();
    endOfFile_ = true;
}

const std::string& Utf8MarcFileClass::XmlFault() const { return xmlFault_; }

bool Utf8MarcFileClass::ReadNextRecord(std::string& sRecord, bool /*bDebug*/) {
    sRecord.clear();
    endOfFile_ = true;
    droppedAtEnd_.clear();
    passedOver_.clear();
    passedOverCount_ = 0;
    if (!file_.is_open() && !xml_) return false;
    if (fileIsSegmented_) return ReadNextSegmentedRecord(sRecord);
    if (marcXml_) return ReadNextXmlRecord(sRecord);
    return ReadNextIsoRecord(sRecord);
}

bool Utf8MarcFileClass::Ahead(std::size_t n) {
    if (ahead_.size() - aheadAt_ >= n) return true;
    // What was taken goes, so that the read-ahead holds about one record.
    ahead_.erase(0, aheadAt_);
    aheadAt_ = 0;
    if (file_.is_open()) ReadOctets(std::max(n - ahead_.size(), kDataPiece), ahead_);
    return ahead_.size() >= n;
}

void Utf8MarcFileClass::Take(std::size_t n) { aheadAt_ += n; }

bool Utf8MarcFileClass::ReadNextIsoRecord(std::string& sRecord) {
    // Until a record is framed, or the file ends.
    for (;;) {
        // Octets that are no record before a record's length (a NUL, blanks, line
        // breaks, a byte-order mark) are passed over, and said so.
        for (;;) {
            if (!Ahead(1)) {
                CloseFile();
                return false;
            }
            const std::string_view pending = Pending();
            const std::size_t digit = pending.find_first_of("0123456789");
            const std::size_t skipped = std::min(digit, pending.size());
            if (skipped > 0) {
                std::string_view octets = pending.substr(0, skipped);
                std::uint64_t at = PendingOffset();
                // A byte-order mark that begins the file marks the file, not a record.
                if (at == 0 && octets.starts_with(kByteOrderMark)) {
                    octets.remove_prefix(kByteOrderMark.size());
                    at = kByteOrderMark.size();
                }
                if (!octets.empty()) PassOver(at, octets);
                Take(skipped);
            }
            if (digit != std::string_view::npos) break;
        }
        if (!Ahead(5)) {
            droppedAtEnd_ = std::string(Pending());
            Take(droppedAtEnd_.size());
            CloseFile();
            return false;
        }
        const long declared = LengthValue(Pending().substr(0, 5));
        if (declared >= 6) Ahead(static_cast<std::size_t>(declared));
        const std::string_view pending = Pending();
        // The record at its stated length, or as much of it as the file holds.
        const std::size_t stated = std::min(pending.size(), static_cast<std::size_t>(std::max(declared, 5L)));
        const std::size_t terminator = pending.substr(0, stated).find(iso2709::kRecordTerminator);
        std::size_t length = 0;
        bool renumber = false;
        if (terminator != std::string_view::npos) {
            // A terminator before the stated length ends the record there; what
            // follows it begins the next record.
            length = terminator + 1;
            renumber = static_cast<long>(length) < declared;
        } else {
            // A stated length that does not end on a terminator is wrong: the record
            // runs to the next terminator that a record's length follows, where the
            // next record is found.
            length = EndOfDamagedRecord(stated);
            if (length == 0) {
                // No record can be framed: a record cut short by the end of the file,
                // or octets that are no record at all.
                if (Ahead(kLargestRecord + 1)) {
                    PassOver(PendingOffset(), Pending().substr(0, kLargestRecord + 1));
                    Take(kLargestRecord + 1);
                    continue;
                }
                droppedAtEnd_ = std::string(Pending());
                Take(droppedAtEnd_.size());
                CloseFile();
                return false;
            }
        }
        sRecord.assign(Pending().substr(0, length));
        Take(length);
        if (renumber) sRecord.replace(0, 5, text::LeftPadNumber(static_cast<long>(length), 5, "0"));
        endOfFile_ = false;
        ++recordIndex_;
        return true;
    }
}

std::size_t Utf8MarcFileClass::EndOfDamagedRecord(std::size_t from) {
    for (std::size_t at = from;;) {
        if (at > kLargestRecord) return 0;
        if (!Ahead(at + 1)) return 0;
        const std::size_t terminator = Pending().find(iso2709::kRecordTerminator, at);
        if (terminator == std::string_view::npos) {
            at = Pending().size();
            continue;
        }
        if (terminator + 1 > kLargestRecord) return 0;
        // Five digits follow, or fewer than five octets are left in the file.
        if (!Ahead(terminator + 1 + 5)) return terminator + 1;
        const std::string_view next = Pending().substr(terminator + 1, 5);
        if (std::all_of(next.begin(), next.end(), [](char c) { return IsAsciiDigit(c); })) return terminator + 1;
        at = terminator + 1;
    }
}

void Utf8MarcFileClass::PassOver(std::uint64_t offset, std::string_view octets) {
    if (passedOverCount_ == 0) passedOverAt_ = offset;
    passedOverCount_ += octets.size();
    if (passedOver_.size() < kPassedOverKept)
        passedOver_.append(octets.substr(0, kPassedOverKept - passedOver_.size()));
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
    DoEvents();
    if (xml_->Next(xmlRecord_, &sRecord)) {
        endOfFile_ = false;
        ++recordIndex_;
        return true;
    }
    // A record element that a fault of the document cut short is accounted for
    // by the caller, as a record the end of an ISO 2709 file cuts short is.
    droppedAtEnd_ = xml_->CutRecord();
    CloseFile();
    return false;
}

std::string Utf8MarcFileClass::CharacterizeCharacterSet() {
    if (!file_.is_open() && !xml_) return "M";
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
