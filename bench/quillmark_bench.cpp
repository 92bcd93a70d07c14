// Loads and writes every record of an ISO 2709 file, as a conversion run does, and
// prints how many records a second that takes and how much memory it held.
//   quillmark_bench FILE [--out OUT] [--repeat N] [--set LETTER] [--no-decomposition]
// With --out the records written are kept in OUT (the last pass only); --repeat
// reads the file N times in one record object, to show that memory does not grow
// with the number of records; --set gives the record object that character set
// for input and output (the default is the object's own, UTF-8);
// --no-decomposition keeps UTF-8 input composed (DisableUtf8Decomposition).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"

namespace {

long MaxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    std::string in, out;
    long repeat = 1;
    std::string set;
    bool noDecomposition = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--set" && i + 1 < argc) set = argv[++i];
        else if (a == "--no-decomposition" || a == "--keep-composition") noDecomposition = true;
        else if (a == "--repeat" && i + 1 < argc) repeat = std::max(1L, std::atol(argv[++i]));
        else if (in.empty()) in = std::string(a);
        else {
            std::cerr << "usage: quillmark_bench FILE [--out OUT] [--repeat N] [--set LETTER] [--no-decomposition]\n";
            return 2;
        }
    }
    if (in.empty()) {
        std::cerr << "usage: quillmark_bench FILE [--out OUT] [--repeat N] [--set LETTER] [--no-decomposition]\n";
        return 2;
    }
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        std::cerr << "cannot read " << in << "\n";
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
    }
    long records = 0, rejected = 0, refused = 0;
    long rssAfterFirstPass = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long pass = 0; pass < repeat; ++pass) {
        std::string_view rest = bytes;
        for (std::string_view text = quillmark::iso2709::NextRecord(rest); !text.empty();
             text = quillmark::iso2709::NextRecord(rest)) {
            ++records;
            record.MarcRecordIn(std::string(text));
            if (record.MarcRecordIn().empty()) {
                ++rejected;
                std::cerr << "record " << records << " rejected: " << record.IsMarcErrorText() << "\n";
                continue;
            }
            try {
                const std::string written = record.MarcRecordOut();
                if (sink.is_open() && pass + 1 == repeat) sink << written;
            } catch (const quillmark::Error& e) {
                ++refused;
                std::cerr << "record " << records << " not written: " << e.what() << "\n";
            }
        }
        if (pass == 0) rssAfterFirstPass = MaxRssKb();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("records %ld, rejected %ld, not written %ld, %.3f s, %.0f records/s, max RSS %ld kB after the first pass, %ld kB at the end\n",
                records, rejected, refused, seconds, seconds > 0 ? records / seconds : 0.0, rssAfterFirstPass,
                MaxRssKb());
    return 0;
}
