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
    while (reader.ReadNextRecord(record)) {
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

void ConversionRun::HandleFileRecord(const std::string& record) {
    recordWritten_ = false;
    recordInErrorFile_ = false;
    const bool framedXml = !record.empty() && record.front() == '<';
    const char type = !framedXml && record.size() > 6 ? record[6] : '\0';
    const bool authority = type == 'z';
    const bool bibliographic = type != '\0' && kBibliographicTypes.find(type) != std::string_view::npos;
    try {
        if (framedXml) {
            // A record element of a MARCXML file would have to be read into ISO 2709
            // first; written raw it would corrupt a MARC output file.
            WriteConversionError(false, record,
                                 "This record is a MARCXML record element; MARCXML records cannot be converted "
                                 "by this version of the program. The record was not handled.");
        } else if (authority || bibliographic) {
            if (!compareRecord_.IsMarc(record)) {
                WriteConversionError(authority, record, compareRecord_.IsMarcErrorText());
            } else if (authority) {
                ProcessAuthorityRecord(record);
            } else {
                std::string text = record;
                if (values_.VoyagerConfigured && profile_.VoyagerNoUpdateIf035OnlyChange) {
                    std::vector<std::string> notes;
                    run::MaskVoyagerId035(text, compareRecord_, &notes);
                    for (const std::string& note : notes) WriteRecordWarning(record, note);
                }
                std::string lastChanged;
                ProcessBibliographicRecord(text, "", lastChanged);
            }
        } else {
            ++counters_.RecordsOfOtherTypes;
            return;
        }
    } catch (const std::exception& e) {
        // A failure inside one record's pass costs that record only.
        WriteConversionError(authority, record, e.what());
    }
    if (recordInErrorFile_)
        ++counters_.RecordsInErrorFiles;
    else if (recordWritten_)
        ++counters_.RecordsWritten;
    else
        ++counters_.RecordsLeftOut;
}

}  // namespace quillmark
