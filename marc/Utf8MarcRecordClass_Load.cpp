// Loading an ISO 2709 record: the structural check, the leader repair, and the
// fields made from the directory; and the national-authority test of a loaded
// authority record.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chars/OctetWords.h"
#include "marc/CharacterTables.h"
#include "marc/Duplicate035.h"
#include "marc/FieldText.h"
#include "marc/FixedFields.h"
#include "marc/Iso2709.h"
#include "marc/Leader.h"
#include "marc/LoadWarning.h"
#include "marc/RecordCursorHooks.h"
#include "marc/TagOctets.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/translation/Marc8ToUtf8.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Where the data of the field a directory entry addresses begins in the record:
// the base address and the entry's start; kNoLoadOffset without a whole entry.
std::size_t EntryDataOffset(std::string_view record, std::string_view entry) {
    if (entry.size() < iso2709::kEntryLength) return kNoLoadOffset;
    const long base = iso2709::BaseAddress(record);
    const long start = iso2709::ParseDirectory(entry).front().start;
    if (base < iso2709::kMinBaseAddress || start < 0) return kNoLoadOffset;
    return static_cast<std::size_t>(base + start);
}

// Whether an octet of the text is above 0x7F, eight octets at a time.
bool AnyOctetAbove7F(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    std::uint64_t gathered = 0;
    for (; end - at >= 8; at += 8) gathered |= octets::EightAt(at);
    for (; at != end; ++at) gathered |= static_cast<unsigned char>(*at);
    return octets::AnyHigh(gathered);
}

// The length of a field's text (indicators first for a data field) once the
// terminators at its end are left out, with what splitting the text into
// subfields would leave out after them anyway: the blanks that end a data field
// from tag 011 on, and a last delimiter with neither code nor data.  Terminators
// left before those would end the field as stored, be taken for its own
// terminator when written, and the field would lose them on the next load.
std::size_t LengthWithoutTerminatorsAtTheEnd(std::string_view text, std::string_view tag) {
    const bool dataField = !IsControlTag(tag);
    const bool trimmed = dataField && tag >= "011";
    for (std::size_t before = text.size() + 1; text.size() != before;) {
        before = text.size();
        while (!text.empty() && text.back() == iso2709::kFieldTerminator) text.remove_suffix(1);
        if (!dataField || text.size() <= 2) break;
        while (trimmed && text.size() > 2 && text.back() == ' ') text.remove_suffix(1);
        // The delimiter that starts the last subfield, found as the split finds it:
        // the character after a delimiter is its code, another delimiter too.
        const std::string_view subfields = text.substr(2);
        std::size_t last = subfields.find(kSubfieldDelimiter);
        while (last != std::string_view::npos && last + 2 < subfields.size()) {
            const std::size_t next = subfields.find(kSubfieldDelimiter, last + 2);
            if (next == std::string_view::npos) break;
            last = next;
        }
        if (last != std::string_view::npos && last + 1 == subfields.size()) text.remove_suffix(1);
    }
    return text.size();
}

// The data field's text (indicators first) with the terminators that end a
// subfield's text left out, and from tag 011 on the blanks before them, which the
// split trims in any case.  A field read as its directory gives it can hold
// terminators; one that ends a subfield would end the field once the order rules
// make that subfield the last, be taken for the field's own terminator when
// written, and the field would change on the next load.
std::string WithoutTerminatorsEndingSubfields(std::string_view text, std::string_view tag) {
    const bool trimmed = tag >= "011";
    std::string out(text.substr(0, 2));
    auto appendCleaned = [&](std::string_view data) {
        for (std::size_t before = data.size() + 1; data.size() != before;) {
            before = data.size();
            while (!data.empty() && data.back() == iso2709::kFieldTerminator) data.remove_suffix(1);
            while (trimmed && !data.empty() && data.back() == ' ') data.remove_suffix(1);
        }
        out.append(data);
    };
    const std::string_view subfields = text.size() > 2 ? text.substr(2) : std::string_view{};
    // As the split reads it: the character after a delimiter is its code, another
    // delimiter too; the data runs to the next delimiter.
    std::size_t d = subfields.find(kSubfieldDelimiter);
    appendCleaned(subfields.substr(0, d));
    while (d != std::string_view::npos) {
        const std::size_t dataStart = std::min(d + 2, subfields.size());
        out.append(subfields.substr(d, dataStart - d));
        const std::size_t next = subfields.find(kSubfieldDelimiter, dataStart);
        appendCleaned(subfields.substr(dataStart, next == std::string_view::npos ? next : next - dataStart));
        d = next;
    }
    return out;
}

// A field's text (indicators first for a data field) without the terminators that
// would end it or, in a data field, one of its subfields; `storage` holds the text
// when it had to be rebuilt.
std::string_view WithoutTerminatorsEndingText(std::string_view text, std::string_view tag, std::string& storage) {
    text = text.substr(0, LengthWithoutTerminatorsAtTheEnd(text, tag));
    if (!IsControlTag(tag) && text.find(iso2709::kFieldTerminator) != std::string_view::npos) {
        storage = WithoutTerminatorsEndingSubfields(text, tag);
        text = storage;
    }
    return text;
}

// What a record's data holds, counted once: its field terminators, and whether
// every octet is ASCII.
struct DataCensus {
    std::size_t Terminators = 0;
    bool PlainAscii = true;
};

DataCensus TakeCensus(std::string_view data) {
    static_assert(iso2709::kFieldTerminator == 0x1E);
    // Counted in pieces of 240 octets (a multiple of 16 that a one-octet count
    // holds), each in a plain loop that the compiler makes many octets at a time.
    DataCensus census;
    unsigned char gathered = 0;
    const auto* at = reinterpret_cast<const unsigned char*>(data.data());
    const auto* const end = at + data.size();
    while (at != end) {
        const auto* const stop = end - at > 240 ? at + 240 : end;
        unsigned char some = 0;
        for (; at != stop; ++at) {
            some = static_cast<unsigned char>(some + (*at == 0x1E ? 1 : 0));
            gathered |= *at;
        }
        census.Terminators += some;
    }
    census.PlainAscii = gathered < 0x80;
    return census;
}

// Whether every entry's field is whole, ends with its terminator and holds no
// other, judged once for the whole data: the fields follow one another from the
// start of the data to its end, each ends with a terminator, and the data holds
// no more terminators than there are fields.
bool EveryFieldEndsAtItsOwnTerminator(const std::vector<iso2709::DirectoryEntry>& entries, std::string_view data,
                                      std::size_t terminatorsInData) {
    long next = 0;
    for (const iso2709::DirectoryEntry& e : entries) {
        if (e.entry.size() < iso2709::kEntryLength || e.length < 2 || e.start != next) return false;
        next = e.start + e.length;
        if (next > static_cast<long>(data.size())) return false;
        if (data[static_cast<std::size_t>(next - 1)] != iso2709::kFieldTerminator) return false;
    }
    return next == static_cast<long>(data.size()) && terminatorsInData == entries.size();
}

// Whether every octet of the data lies within the field of a whole directory entry
// whose length holds more than its terminator: then an entry skipped for its
// form addressed no data of its own.
bool EveryOctetInAWholeEntry(const std::vector<iso2709::DirectoryEntry>& entries, std::string_view data) {
    std::vector<std::pair<long, long>> spans;
    for (const iso2709::DirectoryEntry& e : entries) {
        if (e.entry.size() == iso2709::kEntryLength && e.length > 1 && e.start >= 0) {
            spans.emplace_back(e.start, e.start + e.length);
        }
    }
    std::sort(spans.begin(), spans.end());
    long covered = 0;
    for (const auto& [from, to] : spans) {
        if (from > covered) break;
        covered = std::max(covered, to);
    }
    return covered >= static_cast<long>(data.size());
}

// A load leaves out a 035 whose text after its indicators, delimiter and code
// repeats the 001 met before it (or is empty, before any 001).  It judges the
// text as the directory gives it, but the load may change texts afterwards (a
// stray octet removed, a Windows character dropped) and put fields in another
// order, so the record written could hold a 035 that loading it leaves out.  The
// same test is made here on the fields as they will be written, in the order
// written; each 035 it takes away is dropped with a warning.
void DropThe035sALoadOfTheWrittenRecordDrops(FieldList& fields, bool utf8Mode, std::string_view record,
                                             std::vector<LoadWarning>& warnings, std::string& written) {
    bool any035 = false;
    for (int i = 0; i < fields.FieldCount && !any035; ++i) any035 = TagIs(fields[i].Tag, "035") && !fields[i].Deleted;
    if (!any035) return;
    ForEach035ALoadLeavesOut(fields, utf8Mode, written, [&](FieldRecord& f, const std::string& remembered001) {
        f.Deleted = true;
        warnings.push_back({LoadWarningKind::Duplicate035Dropped,
                            remembered001.empty()
                                ? "field 035: its text as loaded holds nothing after its first subfield code and "
                                  "no 001 stands before it; it is dropped, as such a 035 is on load"
                                : "field 035: its text as loaded repeats the 001; it is dropped, as such a 035 "
                                  "is on load",
                            "035", EntryDataOffset(record, f.DirectoryEntry)});
        return true;
    });
}

// Whether the comparison form holds the code as a whole, not inside a longer word
// ("V" is not found in "VIAF 123").
bool ContainsWholeCode(std::string_view norm, std::string_view code) {
    if (code.empty()) return false;
    auto isWordChar = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    for (std::size_t at = norm.find(code); at != std::string_view::npos; at = norm.find(code, at + 1)) {
        const std::size_t end = at + code.size();
        const bool startsWord = at == 0 || !isWordChar(norm[at - 1]) || !isWordChar(code.front());
        const bool endsWord = end == norm.size() || !isWordChar(norm[end]) || !isWordChar(code.back());
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace

const std::string& Utf8MarcRecordClass::MarcRecordIn() const { return marcRecordIn_; }
std::string Utf8MarcRecordClass::IsMarcErrorText() const { return isMarcErrorText_; }
std::string Utf8MarcRecordClass::Directory() const { return directory_; }
bool Utf8MarcRecordClass::IsAuthority() const { return isAuthority_; }
int Utf8MarcRecordClass::Fld008Length() const { return fld008Length_; }
std::string Utf8MarcRecordClass::MarcRecordFormat() const { return marcRecordFormat_; }

LoadWarning Utf8MarcRecordClass::FieldLoadWarning(LoadWarningKind kind, const FieldRecord& field,
                                                  std::string text) const {
    return {kind, std::move(text), field.Tag, EntryDataOffset(marcRecordIn_, field.DirectoryEntry)};
}

bool Utf8MarcRecordClass::LoadLeftDataOut() const {
    return std::any_of(loadWarnings_.begin(), loadWarnings_.end(),
                       [](const LoadWarning& w) { return LeavesDataOut(w.Kind); });
}

bool Utf8MarcRecordClass::IsMarc(const std::string& sSuspect) {
    isMarcErrorText_ = std::string(iso2709::CheckStructure(sSuspect));
    return isMarcErrorText_.empty();
}

void Utf8MarcRecordClass::ClearRecord() {
    marcRecordIn_.clear();
    loadWarnings_.clear();
    leader_.clear();
    directory_.clear();
    recordData_.clear();
    fields_.Reset();
    cursor_.FldPointer = kNoIndex;
    cursor_.SfdPointer = kNoIndex;
    isAuthority_ = false;
    characterEncodingScheme_ = " ";
    newRecordStarted_ = false;
    fld008Length_ = 0;
    charactersDecomposed_ = false;
    nonfilingRefusal_.clear();
    fldsWithSfdsOutOfOrder_.clear();
    fldsOutOfOrder_ = subfieldsOutOfOrder_ = marcRecordModified_ = false;
    fldOrderChanged_ = sfdOrderChanged_ = false;
}

void Utf8MarcRecordClass::MarcRecordIn(std::string_view sMarcRecord) {
    ClearRecord();
    if (sMarcRecord.empty()) return;
    const LoadScope load(*this);

    // A leader that lost characters before leader/20 is repaired only when the
    // record does not pass the check as it came.
    // A record that passes the check as it came is taken as it is, into the storage
    // of the one before.
    if (iso2709::CheckStructure(sMarcRecord).empty()) {
        marcRecordIn_.assign(sMarcRecord);
    } else {
        iso2709::Acceptance accepted = iso2709::Accept(sMarcRecord);
        if (!accepted.accepted) {
            isMarcErrorText_ = std::string(accepted.message);
            leader_ = vb::Left(sMarcRecord, iso2709::kLeaderLength);
            return;
        }
        if (accepted.text.size() != sMarcRecord.size()) {
            loadWarnings_.push_back({LoadWarningKind::LeaderRepaired,
                                     "the leader lacked " + std::to_string(accepted.text.size() - sMarcRecord.size()) +
                                         " characters before leader/20; blanks were put in to repair it",
                                     "", 20 - (accepted.text.size() - sMarcRecord.size())});
        }
        marcRecordIn_ = std::move(accepted.text);
    }
    isMarcErrorText_.clear();
    cursor_.FieldTagList.clear();
    leader_.assign(marcRecordIn_, 0, iso2709::kLeaderLength);
    // MARC 21 has two indicators and a delimiter and code of two octets; fields of
    // a record that says otherwise (DanMARC writes three indicators) are read as
    // MARC 21 has them all the same, and the record is refused for it.
    if (const std::string_view counts = std::string_view(leader_).substr(10, 2); counts != "22") {
        loadWarnings_.push_back({LoadWarningKind::IndicatorCountNotTwo,
                                 "leader/10-11 (indicator count and subfield code length) are \"" +
                                     std::string(counts) + "\", not \"22\"; the fields cannot be read as MARC 21 "
                                                          "has them",
                                 "", 10});
    }
    isAuthority_ = leader::GetValue(leader_, 6, 1) == "z";
    marcRecordFormat_ = SetFormatCode(leader_);
    PrepareOrderTables(marcRecordFormat_);
    characterEncodingScheme_ = leader::GetValue(leader_, 9, 1);
    loadedCharacterSet_ = declaredCharacterSet_;
    if (characterEncodingScheme_ == "a") {
        loadedCharacterSet_ = "U";
    } else if (loadedCharacterSet_ == "U") {
        loadedCharacterSet_ = vb::Left(CharacterizeCharacterSet(marcRecordIn_), 1);
        if (loadedCharacterSet_ == "X") loadedCharacterSet_ = "V";
        if (loadedCharacterSet_ == "Y") loadedCharacterSet_ = "M";
    }
    // The record is built in its own set and then brought into the output set.
    const std::string outputSet = ulcFlag_ ? std::string("ULC") : characterSetOut_;
    std::string text = std::move(marcRecordIn_);
    marcRecordIn_.clear();
    CharacterSetOut(CharacterSetIn());
    marcRecordIn_ = std::move(text);

    directory_.assign(iso2709::DirectoryOf(marcRecordIn_));
    recordData_.assign(iso2709::RecordDataOf(marcRecordIn_));
    if (loadedCharacterSet_ == "U") chartables::ReplaceRightHalfRings(recordData_);
    load_->KeepKeySources = outputSet != characterSetOut_;
    if (load_->KeepKeySources) NoteKeySettings();
    load_->FindOwnTranslations = load_->KeepKeySources && outputSet.starts_with("U") &&
                           (characterSetOut_ == "M" || characterSetOut_ == "O" || characterSetOut_ == "V");
    const bool terminatorsInside = BuildFieldsFromDirectory();
    load_->KeepKeySources = load_->FindOwnTranslations = false;
    // A field is placed by the key of its text in the set it was loaded in.  Once
    // the record is in its output set, or a field was rewritten after it was
    // placed, each field takes the key and the place that loading the record
    // written now gives it, so that a second load puts every field where it stands.
    const bool intoAnotherSet = outputSet != characterSetOut_;
    const unsigned rewritten = fieldsRewritten_;
    load_->PlacesFields = true;
    FinishLoadCharacterSets(outputSet);
    // A terminator the set change or the decomposition put at the end of a
    // subfield (a mark written before its base, the terminator, in MARC-8) would
    // be read as the field's own when written: left out as the directory's read
    // leaves it out.
    if (terminatorsInside) LeaveOutTerminatorsEndingText();
    load_->PlacesFields = false;
    if (intoAnotherSet || fieldsRewritten_ != rewritten) PlaceFieldsByTheirKeys(true);
    if (RemoveDuplicative035Fields()) {
        DropThe035sALoadOfTheWrittenRecordDrops(fields_, utf8Mode_, marcRecordIn_, loadWarnings_, load_->Scratch);
    }
    CheckStoredSequence();
    // Every live field's changed mark cleared, and no current field: what a walk
    // with FldChangedClearAll leaves, without making each field current in turn.
    for (int i = 0; i < fields_.FieldCount; ++i) {
        if (!fields_[i].Deleted) fields_[i].Changed = false;
    }
    FldPointer(kNoIndex);
}

bool Utf8MarcRecordClass::BuildFieldsFromDirectory() {
    fields_.Reset();
    bool terminatorsInside = false;
    std::string remembered001;
    int highestKeyField = kNoIndex;
    std::string cleanedText;  // a field's text once terminators ending its subfields are left out
    const std::vector<iso2709::DirectoryEntry> entries = iso2709::ParseDirectory(directory_);
    // Most records pass this test as a whole, and no field needs to be searched;
    // most are plain ASCII as a whole, and no field needs to be looked at for that.
    const DataCensus census = TakeCensus(recordData_);
    const bool terminatorsEndFields = EveryFieldEndsAtItsOwnTerminator(entries, recordData_, census.Terminators);
    struct PlainAsciiWhileReading {
        bool& flag;
        ~PlainAsciiWhileReading() { flag = false; }
    } plainAsciiWhileReading{load_->DataPlainAscii};
    load_->DataPlainAscii = census.PlainAscii;
    // What the load learns of each field, one mark a field: room for them all at once.
    load_->PlainAscii.reserve(entries.size() + 1);
    std::string tag;
    const auto base = static_cast<std::size_t>(iso2709::BaseAddress(marcRecordIn_));
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const iso2709::DirectoryEntry& e = entries[n];
        KeepTag(e.tag, tag);
        // Named only in a warning.
        auto where = [&] { return "field " + tag + " (directory entry " + std::to_string(n + 1) + ")"; };
        const std::size_t entryOffset = iso2709::kLeaderLength + n * iso2709::kEntryLength;
        const auto dataOffset = [&] { return base + static_cast<std::size_t>(e.start); };
        // An entry that is skipped leaves nothing out when the entries read hold
        // every octet of the data: it addressed none of its own.
        const auto skipped = [&](const char* what) {
            loadWarnings_.push_back({EveryOctetInAWholeEntry(entries, recordData_)
                                         ? LoadWarningKind::EntryAddressesNothing
                                         : LoadWarningKind::DataOutsideEntries,
                                     where() + what, tag, entryOffset});
        };
        if (e.entry.size() < iso2709::kEntryLength) {
            skipped(": the directory ends inside this entry; the field is left out");
            continue;
        }
        if (e.length < 1) {
            skipped(": its directory length is 0; the field is left out");
            continue;
        }
        if (e.length == 1) {
            // The terminator alone: an empty field, which writing leaves out as well.
            if (e.start >= 0 && e.start < static_cast<long>(recordData_.size()) &&
                recordData_[static_cast<std::size_t>(e.start)] == iso2709::kFieldTerminator) {
                loadWarnings_.push_back(
                    {LoadWarningKind::FieldEmpty, where() + ": the field is empty; it is left out", tag, dataOffset()});
            } else {
                skipped(": the field is empty; it is left out");
            }
            continue;
        }
        // An entry whose field would reach past the data points at nothing of this
        // record: reading it would take the next fields' bytes as its own.
        if (!iso2709::FieldInsideData(e, recordData_)) {
            loadWarnings_.push_back(
                {LoadWarningKind::FieldPastData, where() + ": the field reaches past the end of the data; it is left out",
                 tag, entryOffset});
            continue;
        }
        std::string_view text = iso2709::FieldText(e, recordData_);
        // A true length ends the field just before its terminator and holds none.
        const auto end = static_cast<std::size_t>(e.start + e.length - 1);
        if (end >= recordData_.size() || recordData_[end] != iso2709::kFieldTerminator ||
            (!terminatorsEndFields && text.find(iso2709::kFieldTerminator) != std::string::npos)) {
            loadWarnings_.push_back({LoadWarningKind::FieldReadAsDirectoryGives,
                                     where() + ": its directory length or start does not match the field terminators; "
                                               "the field is read as the directory gives it",
                                     tag, dataOffset()});
            // Terminators at the end of the text are the next field's or this one's
            // own, never data: kept, they would be taken as this field's terminator
            // when written, and the field would lose one on every load and write.
            text = WithoutTerminatorsEndingText(text, tag, cleanedText);
            terminatorsInside = terminatorsInside || text.find(iso2709::kFieldTerminator) != std::string_view::npos;
            // An 008 is stored cut to its length: terminators that would then end it
            // are left out the same way (it is padded with blanks instead).
            // The cut is counted after the delimiter-and-code pairs the load removes
            // from the start of a control field.
            const std::size_t cut = fixed::Stored008Length(marcRecordFormat_);
            std::size_t lead = 0;
            while (lead < text.size() && text[lead] == kSubfieldDelimiter) lead += 2;
            lead = std::min(lead, text.size());
            if (tag == "008" && text.size() > lead + cut && text[lead + cut - 1] == iso2709::kFieldTerminator) {
                text = text.substr(0, lead + LengthWithoutTerminatorsAtTheEnd(text.substr(lead, cut), tag));
            }
        }
        LoadField(tag, text, "directory entry", n + 1, e.entry, remembered001, highestKeyField);
    }
    return terminatorsInside;
}

void Utf8MarcRecordClass::LeaveOutTerminatorsEndingText() {
    const int savedCursor = FldPointer();
    std::string storage;
    for (const int index : LiveFieldsInOrder(fields_.FieldCount)) {
        const FieldRecord& f = fields_[index];
        const bool control = IsControlTag(f.Tag);
        const std::string text = control ? FieldText(f) : f.Indicators + FieldText(f);
        if (text.find(iso2709::kFieldTerminator) == std::string::npos) continue;
        const std::string_view cleaned = WithoutTerminatorsEndingText(text, f.Tag, storage);
        if (cleaned == text) continue;
        FldPointer(index);
        FldText(std::string(control ? cleaned : cleaned.substr(std::min<std::size_t>(2, cleaned.size()))));
    }
    FldPointer(savedCursor);
}

void Utf8MarcRecordClass::LoadField(const std::string& tag, std::string_view text, std::string_view source,
                                    std::size_t number, std::string_view directoryEntry, std::string& remembered001,
                                    int& highestKeyField) {
    // Named only in a warning.
    auto where = [&] { return "field " + tag + " (" + std::string(source) + " " + std::to_string(number) + ")"; };
    const auto warn = [&](LoadWarningKind kind, std::string text) {
        loadWarnings_.push_back({kind, std::move(text), tag, EntryDataOffset(marcRecordIn_, directoryEntry)});
    };
    const int before = cursor_.FldPointer;
    const int countBefore = fields_.FieldCount;
    // Fields in order are built straight into their slots; the others, and every
    // field once that is turned off, go through FldAdd.
    int builtEmpty = -1;  // for a field built straight into its slot: whether its text is empty
    auto add = [&](std::string_view indicators, std::string_view fieldText) {
        if (settings_->TestPolicy.BulkLoad && AddLoadedField(tag, indicators, fieldText, highestKeyField)) {
            // One more field, nearly always: a field added by FldAdd between makes more.
            const auto count = static_cast<std::size_t>(fields_.FieldCount);
            std::vector<char>& plainAscii = load_->PlainAscii;
            if (plainAscii.size() + 1 == count) plainAscii.push_back(0);
            else plainAscii.resize(count, 0);
            // Every octet's high bit gathered, and whether any octet reads as more
            // than itself in MARC-8, without a branch per octet.
            unsigned char any = 0;
            if (!load_->FindOwnTranslations) {
                plainAscii.back() = load_->DataPlainAscii || !AnyOctetAbove7F(fieldText) ? 1 : 0;
            } else {
                unsigned char refused = 0;
                for (const char c : fieldText) {
                    const auto b = static_cast<unsigned char>(c);
                    any |= b;
                    refused |= translation::Marc8OctetRefused(b);
                }
                plainAscii.back() = any >= 0x80 ? 0 : refused != 0 ? 1 : kStandsForItself;
            }
            // Its subfields stand in their slots in order, none deleted: a data field's
            // text is empty without them, a control field's with its one empty.
            const FieldRecord& f = fields_[fields_.FieldCount - 1];
            builtEmpty = f.SubfieldCount < 0 || (f.IsControlField && f.Subfields[0].Text.empty()) ? 1 : 0;
            return;
        }
        FldAdd(tag, std::string(indicators), std::string(fieldText), false);
        highestKeyField = kUnknownField;
    };
    if (!IsControlTag(tag)) {
        if (TagIs(tag, "035") && vb::MidView(text, 5) == remembered001 && RemoveDuplicative035Fields()) return;
        add(text.substr(0, 2), text.size() > 2 ? text.substr(2) : std::string_view{});
    } else if (text.find(kSubfieldDelimiter) == std::string::npos) {
        if (TagIs(tag, "001")) remembered001 = text;
        add({}, text);
    } else if (!TagIs(tag, "007")) {
        if (text.size() > 2 && text[0] == kSubfieldDelimiter && text[2] == kSubfieldDelimiter) {
            warn(LoadWarningKind::LeadingDelimitersLeftOut,
                 where() + ": its data began with more than one delimiter and code; all of them were left out");
        }
        add({}, text);
    } else {
        FldAdd(tag, {}, iso2709::Positional007(text), false);
        highestKeyField = kUnknownField;
    }
    if (TagIs(tag, "008")) fld008Length_ = static_cast<int>(text.size());
    if (fields_.FieldCount == countBefore && !TagIs(tag, "008")) {
        warn(LoadWarningKind::TagRefused, where() + ": the tag is not three digits (or the record holds too many "
                                                    "fields); the field is left out");
    } else if (fields_.FieldCount != countBefore &&
               (builtEmpty >= 0 ? builtEmpty == 1 : FieldTextIsEmpty(fields_[fields_.FieldCount - 1]))) {
        warn(LoadWarningKind::FieldWithoutData, where() + ": the field holds no data; it is not written");
    }
    if (!directoryEntry.empty() && cursor_.FldPointer != before && fields_.IsField(cursor_.FldPointer)) {
        fields_[cursor_.FldPointer].DirectoryEntry.assign(directoryEntry);
    }
}

void Utf8MarcRecordClass::CheckStoredSequence() {
    for (int i = 0; i < fields_.FieldCount; ++i) {
        const FieldRecord& f = fields_[i];
        if (f.NextField != kNoIndex && f.NextField != i + 1) {
            marcRecordModified_ = true;
            return;
        }
        for (int j = 0; j < f.SubfieldCount && j < static_cast<int>(f.Subfields.size()); ++j) {
            const int next = f.Subfields[static_cast<std::size_t>(j)].NextSubfield;
            if (next == kNoIndex) break;
            if (next != j + 1) {
                marcRecordModified_ = true;
                return;
            }
        }
        if (f.NextField == kNoIndex) return;
    }
}

bool Utf8MarcRecordClass::NationalAuthorityRecord(std::string& sReturnedAuthority) {
    sReturnedAuthority.clear();
    if (marcRecordFormat_ != "A") return false;
    const int remembered = cursor_.FldPointer;
    bool national = false;
    if (FldFindFirst("010", "")) {
        sReturnedAuthority = "010: " + FldText();
        national = true;
    } else {
        FldMoveTop();
        while (!national && FldFindNext("035", "")) {
            if (!SfdFindFirst("a", "")) continue;
            const std::string norm = SfdNorm();
            for (const std::string& code : nationalAuthorityCodes_) {
                if (ContainsWholeCode(norm, code)) national = true;
            }
            // The prefixes of the national name and subject authority files.
            const std::string prefix = vb::Left(norm, 2);
            if (!national && (prefix == "SH" || prefix == "N " || prefix == "NO" || prefix == "NB" ||
                              prefix == "NR" || prefix == "NS")) {
                national = true;
            }
            if (national) sReturnedAuthority = "035: " + SfdText();
        }
        if (!national && FldFindFirst("040", "") && vb::InStr(FldText(), std::string(1, kSubfieldDelimiter) + "aDNLM") > 0) {
            national = true;
        }
    }
    FldPointer(remembered);
    return national;
}

}  // namespace quillmark
