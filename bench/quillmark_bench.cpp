// Loads and writes every record of an ISO 2709 file, as a conversion run does, and
// prints how many records a second that takes and how much memory it held.
//   quillmark_bench FILE [--out OUT] [--repeat N] [--set LETTER] [--no-decomposition]
//                   [--marc8-to-utf8 | --utf8-to-marc8 | --marcxml]
// With --out the records written are kept in OUT (the last pass only); --repeat
// reads the file N times in one record object, to show that memory does not grow
// with the number of records; --set gives the record object that character set
// for input and output (the default is the object's own, UTF-8);
// --no-decomposition keeps UTF-8 input composed (DisableUtf8Decomposition).
// --marc8-to-utf8 loads MARC-8 records and writes them in UTF-8 (the object's own
// way: the census finds MARC-8); --utf8-to-marc8 loads UTF-8 records and writes
// them in MARC-8; --marcxml reads a MARCXML file (each record element as the
// XML parser frames it, read into the record) and writes ISO 2709.
// The file is read in pieces, so memory stays flat whatever its size.  Each load
// warning is printed on standard output; records refused on load or on write go to
// standard error.  The last line accounts for every record:
// records read = written + rejected + not written.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/MarcXmlReader.h"
#include "platform/Error.h"

namespace {

constexpr const char* kUsage =
    "usage: quillmark_bench FILE [--out OUT] [--repeat N] [--set LETTER] [--no-decomposition] "
    "[--marc8-to-utf8 | --utf8-to-marc8 | --marcxml]\n";

long MaxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The records of a file, one at a time, read in pieces of a fixed size: what is
// held is one piece and the record that straddles it.
class RecordStream {
public:
    explicit RecordStream(const std::string& path) : file_(path, std::ios::binary) {}
    bool IsOpen() const { return static_cast<bool>(file_); }

    // The next record (through its terminator, or the rest of the file), or an
    // empty view at the end.  The view lasts until the next call.
    std::string_view Next() {
        for (;;) {
            std::string_view rest(buffer_.get() + at_, size_ - at_);
            while (!rest.empty() && (rest.front() == '\n' || rest.front() == '\r')) {
                rest.remove_prefix(1);
                ++at_;
            }
            const std::size_t end = rest.find(quillmark::iso2709::kRecordTerminator);
            if (end != std::string_view::npos || eof_) {
                if (rest.empty()) return {};
                const std::size_t take = end == std::string_view::npos ? rest.size() : end + 1;
                at_ += take;
                return rest.substr(0, take);
            }
            Fill();
        }
    }

private:
    // The unread rest moves to the front and the next piece is read after it; the
    // buffer grows only for a record longer than what it holds.
    void Fill() {
        const std::size_t rest = size_ - at_;
        if (rest > 0 && at_ > 0) std::memmove(buffer_.get(), buffer_.get() + at_, rest);
        at_ = 0;
        size_ = rest;
        if (capacity_ - size_ < kPiece) {
            const std::size_t capacity = std::max(2 * capacity_, size_ + kPiece);
            std::unique_ptr<char[]> bigger(new char[capacity]);
            if (size_ > 0) std::memcpy(bigger.get(), buffer_.get(), size_);
            buffer_ = std::move(bigger);
            capacity_ = capacity;
        }
        file_.read(buffer_.get() + size_, static_cast<std::streamsize>(kPiece));
        const auto got = static_cast<std::size_t>(file_.gcount());
        size_ += got;
        if (got == 0 || !file_) eof_ = true;
    }

    static constexpr std::size_t kPiece = 1 << 16;
    std::ifstream file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
    bool eof_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::string in, out;
    long repeat = 1;
    std::string set;
    bool noDecomposition = false;
    bool marc8ToUtf8 = false, utf8ToMarc8 = false, marcXml = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--set" && i + 1 < argc) set = argv[++i];
        else if (a == "--no-decomposition" || a == "--keep-composition") noDecomposition = true;
        else if (a == "--marc8-to-utf8") marc8ToUtf8 = true;
        else if (a == "--utf8-to-marc8") utf8ToMarc8 = true;
        else if (a == "--marcxml") marcXml = true;
        else if (a == "--repeat" && i + 1 < argc) repeat = std::max(1L, std::atol(argv[++i]));
        else if (in.empty()) in = std::string(a);
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (in.empty() || (marc8ToUtf8 && utf8ToMarc8) || (!set.empty() && (marc8ToUtf8 || utf8ToMarc8)) ||
        (marcXml && (marc8ToUtf8 || utf8ToMarc8))) {
        std::cerr << kUsage;
        return 2;
    }
    std::ofstream sink;
    if (!out.empty()) {
        sink.open(out, std::ios::binary | std::ios::trunc);
        if (!sink) {
            std::cerr << "cannot write " << out << "\n";
            return 1;
        }
    }

    quillmark::Utf8MarcRecordClass record;
    record.DisableUtf8Decomposition(noDecomposition);
    if (!set.empty()) {
        record.CharacterSetIn(set);
        record.CharacterSetOut(set);
    } else if (marc8ToUtf8) {
        record.CharacterSetIn("U");  // the census finds MARC-8
        record.CharacterSetOut("U");
    } else if (utf8ToMarc8) {
        record.CharacterSetIn("U");
        record.CharacterSetOut("M");
    }
    long records = 0, written = 0, rejected = 0, refused = 0, warnings = 0;
    long rssAfterFirstPass = 0;
    // Written records gather here and go to the file a piece at a time.
    constexpr std::size_t kWritePiece = 1 << 16;
    std::string pending;
    pending.reserve(kWritePiece + (64 << 10));
    const auto start = std::chrono::steady_clock::now();
    for (long pass = 0; pass < repeat; ++pass) {
        RecordStream stream(in);
        if (!stream.IsOpen()) {
            std::cerr << "cannot read " << in << "\n";
            return 1;
        }
        quillmark::xml::MarcXmlFileReader xmlReader(in);
        quillmark::xml::MarcXmlRecord element;
        // The next record loaded: from ISO 2709, or from a MARCXML record element.
        const auto next = [&]() -> std::optional<bool> {
            if (marcXml) {
                if (!xmlReader.Next(element, nullptr)) return std::nullopt;
                record.XmlRecordIn(element);
                return !record.Leader().empty();
            }
            const std::string_view text = stream.Next();
            if (text.empty()) return std::nullopt;
            record.MarcRecordIn(text);
            return !record.MarcRecordIn().empty();
        };
        for (std::optional<bool> loaded = next(); loaded; loaded = next()) {
            ++records;
            if (!*loaded) {
                ++rejected;
                std::cerr << "record " << records << " rejected: "
                          << (marcXml ? std::string("no leader") : record.IsMarcErrorText()) << "\n";
                continue;
            }
            for (const quillmark::LoadWarning& w : record.LoadWarnings()) {
                ++warnings;
                std::cout << "record " << records << ": " << w.Text << "\n";
            }
            try {
                const std::string bytes = record.MarcRecordOut();
                if (bytes.empty()) {
                    ++refused;
                    std::cerr << "record " << records << " not written: no field left to write\n";
                    continue;
                }
                ++written;
                if (sink.is_open() && pass + 1 == repeat) {
                    pending.append(bytes);
                    if (pending.size() >= kWritePiece) {
                        sink.write(pending.data(), static_cast<std::streamsize>(pending.size()));
                        pending.clear();
                    }
                }
            } catch (const quillmark::Error& e) {
                ++refused;
                std::cerr << "record " << records << " not written: " << e.what() << "\n";
            }
        }
        if (!xmlReader.Fault().empty()) std::cerr << "the XML is not well-formed at " << xmlReader.Fault() << "\n";
        if (pass == 0) rssAfterFirstPass = MaxRssKb();
    }
    if (sink.is_open()) {
        sink.write(pending.data(), static_cast<std::streamsize>(pending.size()));
        sink.flush();
        if (!sink) {
            std::cerr << "cannot write " << out << "\n";
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout.flush();
    std::printf("records %ld, written %ld, rejected %ld, not written %ld, load warnings %ld, %.3f s, %.0f records/s, "
                "max RSS %ld kB after the first pass, %ld kB at the end\n",
                records, written, rejected, refused, warnings, seconds, seconds > 0 ? records / seconds : 0.0,
                rssAfterFirstPass, MaxRssKb());
    return 0;
}
