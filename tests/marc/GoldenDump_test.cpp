// Every form the record model gives of every field and subfield (texts, comparison
// forms, sort keys, order flags) and the written bytes, for the real records and
// for hand-made ones that exercise MARC-8 text, the order rules and input out of
// order, compared with the dump kept in tests/data/golden/record-dump.txt.
// A real record is kept as a digest of its dump; a hand-made one in full.
//
// After a change that alters a form on purpose, write the file again with
//   QUILLMARK_UPDATE_GOLDEN=1 build/test/tests/marc/marc_tests --gtest_filter='GoldenDump.*'
// and check the difference with git before committing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "marc/Iso2709.h"
#include "marc/RecordCursorHooks.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "support/MarcBytes.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing_support::kD;
using testing_support::kEsc;
using testing_support::kMarc8Leader;
using testing_support::kUtf8Leader;
using testing_support::MakeRecord;

const fs::path kGolden = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "golden" / "record-dump.txt";

// Octets outside printable ASCII as \xHH, so that the dump is one line per item.
std::string Visible(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto o = static_cast<unsigned char>(c);
        if (o == 0x1F) {
            out += '$';
        } else if (o < 0x20 || o >= 0x7F || c == '\\' || c == '$') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", o);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(std::uint64_t value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

// One record loaded in the object, dumped: flags, leader, every field (deleted ones
// too) with its forms and keys, every subfield with its forms, then the written record.
std::string Dump(Utf8MarcRecordClass& r, std::string_view record) {
    std::ostringstream out;
    r.MarcRecordIn(record);
    if (r.MarcRecordIn().empty()) {
        out << "rejected: " << r.IsMarcErrorText() << "\n";
        return out.str();
    }
    out << "flags fo=" << r.FldsOutOfOrder() << " so=" << r.SubfieldsOutOfOrder() << " mod=" << r.MarcRecordModified()
        << " sfdch=" << r.SfdOrderChanged() << " fldch=" << r.FldOrderChanged() << " sets=" << r.CharacterSetIn()
        << r.CharacterSetOut() << " with=" << Visible(r.FldsWithSfdsOutOfOrder()) << "\n";
    out << "leader " << Visible(r.Leader()) << "\n";
    for (const LoadWarning& w : r.LoadWarnings()) out << "warning " << w.Text << "\n";
    FieldList& fields = RecordCursorHooks::Fields(r);
    r.FldMoveTop();
    while (r.FldMoveNext(false)) {
        const FieldRecord& f = fields[r.FldPointer()];
        out << "F " << r.FldTag() << " [" << r.FldInd() << "] del=" << r.FldDeleted() << " key=" << Visible(f.SortKey)
            << " sub=" << Visible(f.SortSubKey) << "\n  text " << Visible(r.FldText()) << "\n  norm "
            << Visible(r.FldNorm()) << "\n  naco " << Visible(r.FldNormNaco()) << "\n";
        r.SfdMoveTop();
        while (r.SfdMoveNext(false)) {
            out << "  S " << Visible(r.SfdCode()) << " del=" << r.SfdDeleted() << " " << Visible(r.SfdText())
                << "\n    norm " << Visible(r.SfdNorm()) << "\n    naco " << Visible(r.SfdNormNaco()) << "\n";
        }
    }
    try {
        out << "written " << Visible(r.MarcRecordOut()) << "\n";
    } catch (const Error& e) {
        out << "not written: " << e.what() << "\n";
    }
    return out.str();
}

// The ways of loading the dump covers: name and how the object is set up.
struct Way {
    std::string name;
    std::function<void(Utf8MarcRecordClass&)> setUp;
    bool marc8Only = false;  // only for files held in MARC-8
};

const std::vector<Way>& Ways() {
    static const std::vector<Way> ways = {
        {"plain", [](Utf8MarcRecordClass&) {}},
        {"orders",
         [](Utf8MarcRecordClass& r) {
             r.SetDefaultFldOrderAuth();
             r.SetDefaultFldOrderBib();
             r.SetDefaultFldOrderHold();
         }},
        {"reported",
         [](Utf8MarcRecordClass& r) {
             r.FldOrderFolder(std::string(QUILLMARK_SOURCE_DIR) + "/tests/data/cfg/mixed");
             r.TestFieldOrder(false);
             r.TestSubfieldOrder(false);
         }},
        {"marc8",
         [](Utf8MarcRecordClass& r) {
             r.CharacterSetIn("M");
             r.CharacterSetOut("M");
             r.SetDefaultFldOrderBib();
         },
         true},
    };
    return ways;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hand-made records: MARC-8 text with the characters whose forms differ between
// the sets, escapes into other scripts, fields and subfields out of order, links.
std::vector<std::pair<std::string, std::string>> HandMade() {
    std::vector<std::pair<std::string, std::string>> out;
    auto add = [&](const std::string& name, const std::vector<std::pair<std::string, std::string>>& fields,
                   std::string_view leader) { out.emplace_back(name, MakeRecord(fields, leader)); };
    add("marc8-bib",
        {{"001", "ocm00000001"},
         {"008", "200101s2020    xxu           000 0 eng d"},
         {"245", "10" + kD + "cBy me." + kD + "aThe ^caret_ and \\back`tick~ /" + kD + "bsub :"},
         {"100", "1 " + kD + "d1900-" + kD + "aM\xE2" "uller, J\xE8" "ose\xF0,"},
         {"880", "1 " + kD + "6100-01" + kD + "a" + kEsc + "(NKniga" + kEsc + "(B"},
         {"650", " 0" + kD + "aCats" + kD + "xHistory."},
         {"650", " 7" + kD + "aDogs." + kD + "2fast"},
         {"600", "10" + kD + "aSmith, J." + kD + "tWorks."},
         {"500", "  " + kD + "aThe \xA9 2010 note \xB0" "C."},
         {"035", "  " + kD + "a(OCoLC)1"}},
        kMarc8Leader);
    add("utf8-bib",
        {{"001", "1"},
         {"008", "200101s2020    xxu           000 0 eng d"},
         {"245", "14" + kD + "aThe ^caret_ and \\back`tick~ caf\xC3\xA9 /" + kD + "cme."},
         {"700", "1 " + kD + "aZed," + kD + "d1900-"},
         {"700", "1 " + kD + "aAlpha," + kD + "tTitle."},
         {"880", "10" + kD + "6245-01/(N" + kD + "a\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0"},
         {"245", "10" + kD + "6880-01" + kD + "aKniga"},
         {"653", "  " + kD + "akeyword"},
         {"246", "  " + kD + "a" + kD + "bempty first"}},
        kUtf8Leader);
    add("authority",
        {{"001", "n 1"},
         {"008", "850101n| azannaabn          |a aaa      "},
         {"100", "1 " + kD + "aSmith, John," + kD + "d1900-1990"},
         {"500", "1 " + kD + "iSee:" + kD + "aAlpha" + kD + "wb"},
         {"500", "1 " + kD + "aMid"},
         {"400", "1 " + kD + "aSmyth, J."},
         {"670", "  " + kD + "aSource" + kD + "bdata"},
         {"035", "  " + kD + "a(DLC)n 1"}},
        "00000nz  a2200000n  4500");
    return out;
}

// The whole dump: one line per real record (its digest), full text for hand-made ones.
std::string WholeDump() {
    std::ostringstream out;
    for (const auto& [name, record] : HandMade()) {
        for (const Way& way : Ways()) {
            if (way.marc8Only && name.rfind("marc8", 0) != 0) continue;
            Utf8MarcRecordClass r;
            way.setUp(r);
            out << "== " << name << " " << way.name << "\n" << Dump(r, record);
        }
    }
    const fs::path dir = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real";
    for (const char* file : {"jazz_1k.mrc", "lc_authorities_546.mrc", "rda_examples_10.mrc", "rda_sample_536.mrc"}) {
        const std::string bytes = ReadFile(dir / file);
        const bool marc8 = bytes.size() > 9 && bytes[9] != 'a';
        for (const Way& way : Ways()) {
            if (way.marc8Only && !marc8) continue;
            Utf8MarcRecordClass r;  // one object for the file, as a run uses it
            way.setUp(r);
            std::string_view rest = bytes;
            int n = 0;
            for (std::string_view rec = iso2709::NextRecord(rest); !rec.empty(); rec = iso2709::NextRecord(rest)) {
                out << file << " " << way.name << " " << ++n << " " << Hex(Fnv1a(Dump(r, rec))) << "\n";
            }
        }
    }
    return out.str();
}

TEST(GoldenDump, EveryFormAndTheWrittenBytesAreUnchanged) {
    const fs::path dir = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real";
    ASSERT_TRUE(fs::exists(dir / "jazz_1k.mrc")) << "the real records under " << dir << " are missing";
    const std::string now = WholeDump();
    const char* update = std::getenv("QUILLMARK_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        fs::create_directories(kGolden.parent_path());
        std::ofstream(kGolden, std::ios::binary) << now;
        std::printf("wrote %s\n", kGolden.string().c_str());
        return;
    }
    const std::string kept = ReadFile(kGolden);
    ASSERT_FALSE(kept.empty()) << "no golden dump at " << kGolden << " (QUILLMARK_UPDATE_GOLDEN=1 writes it)";
    if (now == kept) return;
    // Show the first lines that differ, and for a real record its dump now.
    std::istringstream a(kept), b(now);
    std::string la, lb;
    int line = 0, shown = 0;
    while (shown < 20) {
        const bool ga = static_cast<bool>(std::getline(a, la));
        const bool gb = static_cast<bool>(std::getline(b, lb));
        if (!ga && !gb) break;
        ++line;
        if (ga && gb && la == lb) continue;
        ADD_FAILURE() << "line " << line << "\n  kept: " << (ga ? la : "(none)") << "\n  now:  " << (gb ? lb : "(none)");
        ++shown;
    }
}

}  // namespace
}  // namespace quillmark
