// The loop over a file of MARC records: the window of records of interest, the
// dispatch by record type, and the accounting of every record read.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/run/ConversionRun.h"
#include "app/run/HeldRecord.h"
#include "app/run/RawRecordCleanUp.h"
#include "app/run/Utf8MarcFileClass.h"
#include "marc/StrayOctets.h"
#include "platform/Paths.h"
#include "platform/StopRequests.h"

namespace quillmark {
namespace {

constexpr std::string_view kBibliographicTypes = "abcdefghijkmnoprt";

}  // namespace

void ConversionRun::ReadMarcFileSource() {
    {
        std::ifstream probe(NativePath(values_.MarcFilePath), std::ios::binary);
        if (!probe) {
            inputFileProblem_ = "The file of MARC records could not be opened: " + values_.MarcFilePath + ": " +
                                std::strerror(errno);
            return;
        }
    }
    // A second stop signal ends the program without closing the files: it says so.
    SetEndedAtOnceLine("Quillmark: the run was ended at once by a second signal; its files " +
                       RunFile(".*") + " may be incomplete.");
    Utf8MarcFileClass reader;
    reader.OpenFile(values_.MarcFilePath);
    std::string record;
    for (;;) {
        const bool read = reader.ReadNextRecord(record);
        if (reader.PassedOverCount() > 0)
            WritePassedOverWarning(reader.PassedOver(), reader.PassedOverCount(), reader.PassedOverAt(), record);
        if (!read) {
            const std::string& fault = reader.XmlFault();
            if (!fault.empty())
                inputFileProblem_ = "The file is not well-formed XML at " + fault +
                                    "; what follows that point was not read.";
            // A record cut short by the end of the file, or by a fault of its XML,
            // is counted and shown in the error file, not dropped unseen.
            const std::string& cut = reader.DroppedAtEnd();
            if (cut.find_first_not_of(" \t\r\n") == std::string::npos) break;
            if (++counters_.RecordsRead < values_.FirstFileRecord) {
                ++counters_.RecordsBeforeFirstWanted;
            } else if (counters_.RecordsRead > values_.LastFileRecord) {
                --counters_.RecordsRead;
            } else {
                recordInErrorFile_ = false;
                WriteConversionError(
                    cut.size() > 6 && cut[6] == 'z', cut,
                    fault.empty() ? "The file ends inside this record (" + std::to_string(cut.size()) +
                                        " octets were read); the record was not handled."
                                  : "The XML of the file is not well-formed inside this record element (" + fault +
                                        "); the record was not handled.",
                    true);
                ++counters_.RecordsInErrorFiles;
            }
            break;
        }
        YieldToWindows();
        // Tested before the record is counted, so that every record counted is handled.
        if (flags_.RunCancelled) break;
        ++counters_.RecordsRead;
        if (counters_.RecordsRead < values_.FirstFileRecord) {
            ++counters_.RecordsBeforeFirstWanted;
            continue;
        }
        if (counters_.RecordsRead > values_.LastFileRecord) {
            --counters_.RecordsRead;
            break;
        }
        HandleFileRecord(record, reader.XmlRecordRead());
    }
}

void ConversionRun::WritePassedOverWarning(std::string_view octets, std::uint64_t count, std::uint64_t offset,
                                           const std::string& next) {
    // A file with a line break after every record would make a report as long as the file.
    constexpr std::size_t kListed = 100;
    if (values_.InputWarnings.size() >= kListed) {
        ++values_.InputWarningsNotListed;
        return;
    }
    std::string shown;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        constexpr std::string_view kHex = "0123456789ABCDEF";
        const auto o = static_cast<unsigned char>(octets[i]);
        shown += i == 0 ? "0x" : " 0x";
        shown += kHex[o >> 4];
        shown += kHex[o & 0xF];
    }
    if (count > octets.size()) shown += " ...";
    const bool one = count == 1;
    const std::string where = next.empty() ? std::string("at the end of the file")
                                           : "before record " + std::to_string(counters_.RecordsRead + 1) +
                                                 " of the file";
    // A warning about the file, not about a record: the report holds it, the
    // error files hold records.
    values_.InputWarnings.push_back("Warning " + where + ": " + std::to_string(count) +
                                    (one ? " octet" : " octets") + " at offset " + std::to_string(offset) +
                                    (one ? " that is no record was" : " that are no record were") +
                                    " passed over (" + shown + ")");
}

void ConversionRun::NoteWindows1252Record() {
    constexpr std::size_t kListed = 100;
    if (values_.Windows1252Records.size() >= kListed) {
        ++values_.Windows1252RecordsNotListed;
        return;
    }
    std::string id;
    if (workRecord_.FldFindFirst("001")) id = workRecord_.FldText();
    values_.Windows1252Records.push_back("record " + std::to_string(counters_.RecordsRead) + " of the file (001 " +
                                         id + ")");
}

void ConversionRun::HandleFileRecord(const std::string& read, const xml::MarcXmlRecord* xmlRecord) {
    recordWritten_ = false;
    recordInErrorFile_ = false;
    std::string record = read;
    bool authority = false;
    // Sends the record to its pass; an early return leaves it to the accounting below.
    const auto dispatch = [&] {
        // What a MARCXML record's read warned of, before its load as ISO 2709.
        std::vector<LoadWarning> warnings;
        if (xmlRecord != nullptr) {
            // A MARCXML record element is read into an ISO 2709 record (UTF-8)
            // before any pass sees it; written raw it would corrupt a MARC file.
            compareRecord_.XmlRecordIn(*xmlRecord);
            if (compareRecord_.Leader().empty()) {
                WriteConversionError(false, read,
                                     "This MARCXML record element has no leader, so it cannot be read as a "
                                     "MARC record. The record was not handled.");
                return;
            }
            // A field its read left out would be missing from the record written,
            // as from the ISO 2709 load.
            authority = compareRecord_.Leader()[6] == 'z';
            if (RefusedAsLoadedIncompletely(authority, read, compareRecord_)) return;
            warnings = compareRecord_.LoadWarnings();
            record = compareRecord_.MarcRecordOut();
        }
        // MARC-8 text under a leader/09 that says UTF-8 would be read as
        // Windows-1252 into other letters: the record goes to the error file as read.
        if (record.size() > 9 && record[9] == 'a' && NonUtf8OctetsAreMarc8Marks(record)) {
            WriteConversionError(record.size() > 6 && record[6] == 'z', read,
                                 "leader/09 says UTF-8 but the text is MARC-8: the record was not converted or "
                                 "written.",
                                 true);
            return;
        }
        // The load checks the record and repairs a leader that lost characters;
        // what it drops or repairs is noted with the record's number and 001.
        workRecord_.MarcRecordIn(record);
        if (workRecord_.MarcRecordIn().empty()) {
            authority = record.size() > 6 && record[6] == 'z';
            WriteConversionError(authority, record,
                                 record.empty() ? std::string("The record is empty.") : workRecord_.IsMarcErrorText());
            return;
        }
        record = workRecord_.MarcRecordIn();
        const char type = record[6];
        authority = type == 'z';
        if (!authority && kBibliographicTypes.find(type) == std::string_view::npos) {
            // Written nowhere else, the record would disappear from the run.
            WriteConversionError(false, read,
                                 "The record is neither an authority nor a bibliographic record (leader/06 \"" +
                                     std::string(1, type) + "\"); it was not handled.",
                                 true);
            return;
        }
        // A load that left out or cut a field would write the record without it.
        if (RefusedAsLoadedIncompletely(authority, read, workRecord_)) return;
        warnings.insert(warnings.end(), workRecord_.LoadWarnings().begin(), workRecord_.LoadWarnings().end());
        if (!warnings.empty()) {
            std::string notes;
            for (const LoadWarning& w : warnings) {
                if (!notes.empty()) notes += run::kCrLf;
                notes += w.Text;
            }
            WriteRecordWarning(record, notes);
            ++counters_.RecordsWithLoadWarnings;
            if (std::any_of(warnings.begin(), warnings.end(),
                            [](const LoadWarning& w) { return w.Kind == LoadWarningKind::Windows1252Read; }))
                NoteWindows1252Record();
        }
        // The work record holds the record as its load left it: the passes start from it.
        run::HeldRecord input(workRecord_);
        input.Set(record, run::HeldRecord::Hold::AsLoaded);
        if (authority) {
            ProcessAuthorityRecord(input);
            return;
        }
        if (values_.VoyagerConfigured && profile_.VoyagerNoUpdateIf035OnlyChange) {
            std::string text = record;
            std::vector<std::string> notes;
            run::MaskVoyagerId035(text, compareRecord_, &notes);
            for (const std::string& note : notes) WriteRecordWarning(record, note);
            if (text != record) {
                voyager_.ArchiveCopy = record;
                input.Set(std::move(text), run::HeldRecord::Hold::Nothing);
            }
        }
        std::string lastChanged;
        ProcessBibliographicRecord(input, "", lastChanged);
    };
    try {
        dispatch();
    } catch (const std::exception& e) {
        // A failure inside one record's pass costs that record only; a run file
        // that cannot be written ends the run.
        if (run::IsRunFileFailure(e)) throw;
        WriteConversionError(authority, record, e.what());
    }
    voyager_.ArchiveCopy.clear();
    if (recordInErrorFile_)
        ++counters_.RecordsInErrorFiles;
    else if (recordWritten_)
        ++counters_.RecordsWritten;
    else
        ++counters_.RecordsLeftOut;
}

}  // namespace quillmark
