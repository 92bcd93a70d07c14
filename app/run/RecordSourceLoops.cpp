// The loop over a file of MARC records: the window of records of interest, the
// dispatch by record type, and the accounting of every record read.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/run/ConversionRun.h"
#include "app/run/RawRecordCleanUp.h"
#include "app/run/Utf8MarcFileClass.h"
#include "platform/Paths.h"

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
    Utf8MarcFileClass reader;
    reader.OpenFile(values_.MarcFilePath);
    std::string record;
    for (;;) {
        if (!reader.ReadNextRecord(record)) {
            // A record cut short by the end of the file is counted and shown in
            // the error file, not dropped unseen.
            const std::string& cut = reader.DroppedAtEnd();
            if (cut.find_first_not_of(" \t\r\n") == std::string::npos) break;
            if (++counters_.RecordsRead < values_.FirstFileRecord) {
                ++counters_.RecordsBeforeFirstWanted;
            } else if (counters_.RecordsRead > values_.LastFileRecord) {
                --counters_.RecordsRead;
            } else {
                recordInErrorFile_ = false;
                WriteConversionError(cut.size() > 6 && cut[6] == 'z', cut,
                                     "The file ends inside this record (" + std::to_string(cut.size()) +
                                         " octets were read); the record was not handled.");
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
        HandleFileRecord(record);
    }
}

void ConversionRun::HandleFileRecord(const std::string& read) {
    recordWritten_ = false;
    recordInErrorFile_ = false;
    std::string record = read;
    bool authority = false;
    bool otherType = false;
    // Sends the record to its pass; an early return leaves it to the accounting below.
    const auto dispatch = [&] {
        if (!record.empty() && record.front() == '<') {
            // A MARCXML record element is read into an ISO 2709 record (UTF-8)
            // before any pass sees it; written raw it would corrupt a MARC file.
            compareRecord_.XmlRecordIn(record);
            if (compareRecord_.Leader().empty()) {
                WriteConversionError(false, read,
                                     "This MARCXML record element has no leader, so it cannot be read as a "
                                     "MARC record. The record was not handled.");
                return;
            }
            record = compareRecord_.MarcRecordOut();
        }
        const auto kindOf = [&](const std::string& text) {
            const char type = text.size() > 6 ? text[6] : '\0';
            authority = type == 'z';
            return authority || (type != '\0' && kBibliographicTypes.find(type) != std::string_view::npos);
        };
        // The load checks the record and repairs a leader that lost characters;
        // what it drops or repairs is noted with the record's number and 001.
        workRecord_.MarcRecordIn(record);
        if (workRecord_.MarcRecordIn().empty()) {
            if (!kindOf(record)) {
                otherType = true;
            } else {
                WriteConversionError(authority, record,
                                     record.empty() ? std::string("The record is empty.")
                                                    : workRecord_.IsMarcErrorText());
            }
            return;
        }
        record = workRecord_.MarcRecordIn();
        if (!kindOf(record)) {
            otherType = true;
            return;
        }
        // A load that left out or cut a field would write the record without it.
        if (RefusedAsLoadedIncompletely(authority, read, workRecord_)) return;
        if (!workRecord_.LoadWarnings().empty()) {
            std::string notes;
            for (const std::string& w : workRecord_.LoadWarnings()) {
                if (!notes.empty()) notes += run::kCrLf;
                notes += w;
            }
            WriteRecordWarning(record, notes);
            ++counters_.RecordsWithLoadWarnings;
        }
        // The passes need not load the record again when they start from this text.
        if (authority) {
            workRecordHoldsInput_ = true;
            ProcessAuthorityRecord(record);
            return;
        }
        std::string text = record;
        if (values_.VoyagerConfigured && profile_.VoyagerNoUpdateIf035OnlyChange) {
            std::vector<std::string> notes;
            run::MaskVoyagerId035(text, compareRecord_, &notes);
            for (const std::string& note : notes) WriteRecordWarning(record, note);
            if (text != record) voyager_.ArchiveCopy = record;
        }
        std::string lastChanged;
        workRecordHoldsInput_ = true;
        ProcessBibliographicRecord(text, "", lastChanged);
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
    if (otherType && !recordInErrorFile_)
        ++counters_.RecordsOfOtherTypes;
    else if (recordInErrorFile_)
        ++counters_.RecordsInErrorFiles;
    else if (recordWritten_)
        ++counters_.RecordsWritten;
    else
        ++counters_.RecordsLeftOut;
}

}  // namespace quillmark
