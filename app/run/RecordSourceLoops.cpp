// The loop over a file of MARC records: the window of records of interest, the
// dispatch by record type, and the accounting of every record read.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/run/ConversionRun.h"
#include "app/run/HeldRecord.h"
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
        const bool read = reader.ReadNextRecord(record);
        if (!reader.PassedOver().empty()) WritePassedOverWarning(reader.PassedOver(), reader.PassedOverAt(), record);
        if (!read) {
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

void ConversionRun::WritePassedOverWarning(std::string_view octets, std::uint64_t offset, const std::string& next) {
    std::string shown;
    constexpr std::size_t kShown = 16;
    for (std::size_t i = 0; i < octets.size() && i < kShown; ++i) {
        constexpr std::string_view kHex = "0123456789ABCDEF";
        const auto o = static_cast<unsigned char>(octets[i]);
        shown += i == 0 ? "0x" : " 0x";
        shown += kHex[o >> 4];
        shown += kHex[o & 0xF];
    }
    if (octets.size() > kShown) shown += " ...";
    const bool one = octets.size() == 1;
    const std::string where = next.empty() ? std::string("at the end of the file")
                                           : "before record " + std::to_string(counters_.RecordsRead + 1) +
                                                 " of the file";
    WriteFileWarning(next.size() > 6 && next[6] == 'z',
                     "Warning " + where + ": " + std::to_string(octets.size()) + (one ? " octet" : " octets") +
                         " at offset " + std::to_string(offset) +
                         (one ? " that is no record was" : " that are no record were") + " passed over (" + shown +
                         ")");
}

void ConversionRun::HandleFileRecord(const std::string& read) {
    recordWritten_ = false;
    recordInErrorFile_ = false;
    std::string record = read;
    bool authority = false;
    // Sends the record to its pass; an early return leaves it to the accounting below.
    const auto dispatch = [&] {
        // What a MARCXML record's read warned of, before its load as ISO 2709.
        std::vector<LoadWarning> warnings;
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
            // A field its read left out would be missing from the record written,
            // as from the ISO 2709 load.
            authority = compareRecord_.Leader()[6] == 'z';
            if (RefusedAsLoadedIncompletely(authority, read, compareRecord_)) return;
            warnings = compareRecord_.LoadWarnings();
            record = compareRecord_.MarcRecordOut();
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
