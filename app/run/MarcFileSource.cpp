// The record source of a file of MARC records: the records of the file's window
// of records of interest, what lies between records noted for the report, and a
// record cut short by the end of the file or by a fault of its XML.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/run/ConversionRun.h"
#include "app/run/RecordSource.h"
#include "app/run/Utf8MarcFileClass.h"
#include "platform/Paths.h"
#include "platform/StopRequests.h"

namespace quillmark {

class ConversionRun::MarcFileSource final : public run::RecordSource {
public:
    explicit MarcFileSource(ConversionRun& run) : run_(run) {}
    bool Open() {
        ConversionRun& r = run_;
        {
            std::ifstream probe(NativePath(r.values_.MarcFilePath), std::ios::binary);
            if (!probe) {
                r.inputFileProblem_ = "The file of MARC records could not be opened: " + r.values_.MarcFilePath +
                                      ": " + std::strerror(errno);
                return false;
            }
        }
        // A second stop signal ends the program without closing the files: it says so.
        SetEndedAtOnceLine("Quillmark: the run was ended at once by a second signal; its files " + r.RunFile(".*") +
                           " may be incomplete.");
        reader_.OpenFile(r.values_.MarcFilePath);
        return true;
    }

    bool Next(run::SourcedRecord& entry) override {
        ConversionRun& r = run_;
        if (ended_) return false;
        entry = {};
        const bool read = reader_.ReadNextRecord(entry.Text);
        if (reader_.PassedOverCount() > 0)
            r.WritePassedOverWarning(reader_.PassedOver(), reader_.PassedOverCount(), reader_.PassedOverAt(),
                                     entry.Text);
        if (!read) {
            ended_ = true;
            const std::string& fault = reader_.XmlFault();
            if (!fault.empty())
                r.inputFileProblem_ = "The file is not well-formed XML at " + fault +
                                      "; what follows that point was not read.";
            // A record cut short by the end of the file, or by a fault of its XML,
            // is counted and shown in the error file, not dropped unseen.
            const std::string& cut = reader_.DroppedAtEnd();
            if (cut.find_first_not_of(" \t\r\n") == std::string::npos || !Wanted(entry)) return false;
            if (entry.Fate == run::EntryFate::Handle) {
                entry.Fate = run::EntryFate::Refused;
                entry.Text = cut;
                entry.Kind = run::KindByLeader(cut);
                entry.Refusal = fault.empty() ? "The file ends inside this record (" + std::to_string(cut.size()) +
                                                    " octets were read); the record was not handled."
                                              : "The XML of the file is not well-formed inside this record element (" +
                                                    fault + "); the record was not handled.";
            }
            return true;
        }
        r.YieldToWindows();
        // Tested before the record is counted, so that every record counted is handled.
        if (r.flags_.RunCancelled || !Wanted(entry)) {
            ended_ = true;
            return false;
        }
        entry.Xml = reader_.XmlRecordRead();
        return true;
    }

private:
    // Numbers the record read: false past the last record of interest (the reading
    // ends there), a record before the first one is counted only.
    bool Wanted(run::SourcedRecord& entry) {
        ++number_;
        if (number_ > run_.values_.LastFileRecord) return false;
        if (number_ < run_.values_.FirstFileRecord) entry.Fate = run::EntryFate::BeforeWanted;
        return true;
    }

    ConversionRun& run_;
    Utf8MarcFileClass reader_;
    std::int64_t number_ = 0;  // the records of the file read so far
    bool ended_ = false;
};

void ConversionRun::ReadMarcFileSource() {
    MarcFileSource source(*this);
    if (source.Open()) ReadRecords(source);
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

}  // namespace quillmark
