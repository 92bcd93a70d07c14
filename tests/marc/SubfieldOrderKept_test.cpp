// The order rules reorder only what a tag's own rule names: a field whose tag has
// no rule keeps its subfields in the order given, and a code the rule leaves
// unnamed stays where it stands, with the built-in rules, with rules read from a
// configuration folder and with a folder that holds no configuration file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "marc/FieldOrderRules.h"
#include "marc/Iso2709.h"
#include "marc/SubfieldDelimiter.h"
#include "marc/SubfieldOrderRules.h"
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "RecordTestSupport.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing_support::Marc;
using testing_support::ReadFile;
using testing_support::Shown;

const fs::path kSource = QUILLMARK_SOURCE_DIR;
const fs::path kCfg = kSource / "tests" / "data" / "cfg";

// A way of setting up the record object: its configuration folder ("" for none)
// and the subfield rules that folder gives each format group.
struct OrderSetup {
    const char* name;
    fs::path folder;
    // Rules read from the folder's files; a group not listed keeps the built-ins.
    std::map<FormatGroup, std::vector<std::pair<const char*, const char*>>> rules;
};

const std::vector<OrderSetup>& OrderSetups() {
    static const std::vector<OrderSetup> setups = {
        {"built-in rules", {}, {}},
        // Subfield rules read from files: 245 and 100 only in the bibliographic
        // group, 100 only in the authority group, no holdings file.
        {"rules read from files",
         kCfg / "mixed",
         {{FormatGroup::Bibliographic, {{"245", "6a{#bcfghknps}{!tx}"}, {"100", "6a{#bcdgq}{eu4}{!tfgklnp}"}}},
          {FormatGroup::Authority, {{"100", "6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"}}}}},
        // A file without a subfield section: the built-ins, installed uncompleted.
        {"file without subfield rules", kCfg / "fieldorder", {}},
        // The example profile's folder: no configuration file at all.
        {"folder without files", kSource / "examples" / "config", {}},
    };
    return setups;
}

SubfieldOrderTable RulesOf(const OrderSetup& setup, FormatGroup group) {
    SubfieldOrderTable table;
    const auto read = setup.rules.find(group);
    if (read == setup.rules.end()) {
        InstallBuiltInSubfieldOrder(table, group);
    } else {
        for (const auto& [tag, pattern] : read->second) SetSubfieldOrder(table, tag, pattern);
    }
    return table;
}

void Configure(Utf8MarcRecordClass& r, const OrderSetup& setup) {
    if (!setup.folder.empty()) r.FldOrderFolder(setup.folder.string());
}

// The field of the record with the tag, shown with "$" for the delimiter.
std::string FieldOf(Utf8MarcRecordClass& r, const std::string& tag) {
    return r.FldFindFirst(tag) ? r.FldInd() + Shown(r.FldText()) : "(none)";
}

class SubfieldOrderKeptTest : public testing_support::ConfigDirTest {};

TEST_F(SubfieldOrderKeptTest, OnlyWhatARuleNamesIsReordered) {
    iso2709::Writer w;
    w.AddField("001", "ocm12345");
    w.AddField("008", "200101s2020    xxu           000 0 eng d");
    w.AddField("040", "  " + Marc("$cDLC$aDLC"));
    w.AddField("245", "10" + Marc("$cBy me.$aTitle /"));
    w.AddField("336", "  " + Marc("$atext$btxt$2rdacontent"));
    w.AddField("690", " 7" + Marc("$aDissertations, Academic$zUF$xHistory.$5FU"));
    w.AddField("700", "1 " + Marc("$iContainer of (work):$aSmith, John.$tWorks."));
    w.AddField("891", "  " + Marc("$tTwo$aOne$9three"));
    w.AddField("949", "  " + Marc("$rX$tY$aZ$5FU"));
    const std::string record = w.Finish("00000nam a2200000 a 4500");

    struct Expected {
        const char* tag;
        const char* field;
        // Under the rules read from files, which have no rule for the tag: as given.
        const char* underFiles = nullptr;
    };
    const Expected expected[] = {
        // 040 and 245 have rules of their own in the built-in table.
        {"040", "  $aDLC$cDLC", "  $cDLC$aDLC"},
        {"245", "10$aTitle /$cBy me."},
        // No rule of their own: kept as given, also while the table is uncompleted.
        {"336", "  $atext$btxt$2rdacontent"},
        {"690", " 7$aDissertations, Academic$zUF$xHistory.$5FU"},
        {"949", "  $rX$tY$aZ$5FU"},
        // The relationship $i, which the 700 rule does not name, stays first.
        {"700", "1 $iContainer of (work):$aSmith, John.$tWorks."},
        // The last built-in rule serves its own tag: it puts $9 before $a, but not
        // across the $t it does not name.
        {"891", "  $tTwo$9three$aOne", "  $tTwo$aOne$9three"},
    };
    for (const OrderSetup& setup : OrderSetups()) {
        SCOPED_TRACE(setup.name);
        Utf8MarcRecordClass r;
        Configure(r, setup);
        r.MarcRecordIn(record);
        ASSERT_FALSE(r.MarcRecordIn().empty()) << r.IsMarcErrorText();
        // Written and loaded again, nothing moves.
        Utf8MarcRecordClass again;
        Configure(again, setup);
        again.MarcRecordIn(r.MarcRecordOut());
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.tag);
            const bool underFiles = e.underFiles != nullptr && !setup.rules.empty();
            const std::string want = underFiles ? e.underFiles : e.field;
            EXPECT_EQ(FieldOf(r, e.tag), want);
            EXPECT_EQ(FieldOf(again, e.tag), want);
        }
    }
}

TEST_F(SubfieldOrderKeptTest, FieldsBuiltSubfieldBySubfieldKeepTheirOrder) {
    // As the RDA changes and the forced 33X fields build them: $a, $b, $2.
    for (const OrderSetup& setup : OrderSetups()) {
        SCOPED_TRACE(setup.name);
        Utf8MarcRecordClass r;
        Configure(r, setup);
        r.NewRecord("a", "m");
        for (const char* tag : {"336", "337", "338"}) {
            r.FldAdd(tag, "  ", "", false);
            r.SfdAdd("a", "text");
            r.SfdAdd("b", "txt");
            r.SfdAdd("2", "rdacontent");
            EXPECT_EQ(FieldOf(r, tag), "  $atext$btxt$2rdacontent") << tag;
        }
        r.FldAdd("700", "1 ", "", false);
        r.SfdAdd("i", "Container of (work):");
        r.SfdAdd("a", "Smith, John.");
        r.SfdAdd("t", "Works.");
        EXPECT_EQ(FieldOf(r, "700"), "1 $iContainer of (work):$aSmith, John.$tWorks.");
    }
}

// The subfield codes of one field as a form that the order rules may not change:
// a field whose tag has no rule gives its codes as they stand; otherwise each code
// the rule does not name stands where it is, and the named codes between two
// unnamed ones are given as a sorted run (the rule may order them among themselves).
std::string KeptForm(const std::string& codes, const SubfieldOrderRule& rule, bool hasRule) {
    if (!hasRule) return codes;
    std::string out;
    std::string run;
    auto flush = [&] {
        std::sort(run.begin(), run.end());
        out += "[" + run + "]";
        run.clear();
    };
    for (char c : codes) {
        if (rule.NamedCodes.find(c) != std::string::npos) {
            run.push_back(c);
        } else {
            flush();
            out.push_back(c);
        }
    }
    flush();
    return out;
}

// For each tag, the kept forms of its data fields (sorted: fields of one tag may
// change places by the field-order rules).  Subfields that a load leaves out (an
// empty text) are passed over; an unusable code is stored as "9".
std::map<std::string, std::vector<std::string>> KeptForms(std::string_view record, const SubfieldOrderTable& table) {
    std::map<std::string, std::vector<std::string>> out;
    const std::string_view data = iso2709::RecordDataOf(record);
    for (const auto& entry : iso2709::ParseDirectory(iso2709::DirectoryOf(record))) {
        const std::string tag(entry.tag);
        const bool digits = std::all_of(tag.begin(), tag.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (tag.size() != 3 || !digits || tag < "010") continue;
        // Data before the first delimiter is stored as a first $a.
        std::string text(iso2709::FieldText(entry, data));
        text.erase(0, std::min<std::size_t>(2, text.size()));
        if (!text.empty() && text.front() != kSubfieldDelimiter) text.insert(0, "\x1F" "a");
        std::string codes;
        bool plainCodes = true;
        for (std::size_t at = text.find(kSubfieldDelimiter); at != std::string::npos;) {
            const std::size_t end = text.find(kSubfieldDelimiter, at + 1);
            std::string_view piece = std::string_view(text).substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
            char code = piece.empty() ? ' ' : piece.front();
            if (!piece.empty()) piece.remove_prefix(1);
            while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
            while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
            if (!piece.empty()) codes.push_back(code == ' ' || code == '\x1D' ? '9' : code);
            plainCodes = plainCodes && (code == ' ' || (code > ' ' && code < '\x7F'));
            at = end;
        }
        // A code outside ASCII is text to the character-set translation: not compared.
        if (!plainCodes) continue;
        const auto own = std::find_if(table.begin(), table.end(), [&](const auto& rule) { return rule.Tag == tag; });
        out[tag].push_back(KeptForm(codes, own == table.end() ? CatchAllSubfieldOrderRule() : *own,
                                    own != table.end()));
    }
    for (auto& [tag, forms] : out) std::sort(forms.begin(), forms.end());
    return out;
}

TEST_F(SubfieldOrderKeptTest, RealRecordsKeepTheOrderOfWhatNoRuleNames) {
    std::vector<std::pair<std::string, std::string>> records;  // where, record
    auto addFile = [&](const fs::path& file) {
        const auto all = testing_support::RecordsOf(file);
        for (std::size_t i = 0; i < all.size(); ++i) {
            records.emplace_back(file.filename().string() + " record " + std::to_string(i + 1), all[i]);
        }
    };
    for (const char* name : {"bib_utf8.mrc", "auth_utf8.mrc", "bib_marc8.mrc"}) {
        addFile(kSource / "tests" / "data" / name);
    }
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "tests" / "data" / "fuzz")) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        std::string bytes = ReadFile(entry.path());
        // The stability target's finds begin with three octets of settings, the
        // conventions target's with two.
        const fs::path folder = entry.path().parent_path().filename();
        if (folder == "load-write-stable") bytes.erase(0, 3);
        if (folder == "conventions") bytes.erase(0, 2);
        records.emplace_back(entry.path().filename().string(), bytes);
    }
    // The real files.
    const fs::path real = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real";
    for (const auto& entry : fs::directory_iterator(real)) {
        if (entry.path().extension() == ".mrc") addFile(entry.path());
    }

    for (const OrderSetup& setup : OrderSetups()) {
        SCOPED_TRACE(setup.name);
        Utf8MarcRecordClass r;
        Configure(r, setup);
        std::size_t compared = 0;
        for (const auto& [where, record] : records) {
            r.MarcRecordIn(record);
            // A record whose load left out or changed a field (and said so) is not
            // the record as given; nor is one that does not load.
            if (r.MarcRecordIn().empty() || !r.LoadWarnings().empty()) continue;
            std::string written;
            try {
                written = r.MarcRecordOut();
            } catch (const Error&) {
                continue;
            }
            const std::string accepted = iso2709::Accept(record).text;
            const SubfieldOrderTable table = RulesOf(setup, FormatGroupOf(r.MarcRecordFormat()));
            const auto before = KeptForms(accepted, table);
            const auto after = KeptForms(written, table);
            for (const auto& [tag, forms] : before) {
                const auto found = after.find(tag);
                // A field retagged to 880 by its own $6 is not compared.
                if (found == after.end() || found->second.size() != forms.size()) continue;
                EXPECT_EQ(found->second, forms) << where << " tag " << tag;
                ++compared;
            }
        }
        EXPECT_GT(compared, 0u);
    }
}

}  // namespace
}  // namespace quillmark
