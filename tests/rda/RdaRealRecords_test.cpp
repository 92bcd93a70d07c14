// The RDA changes over real records: no record is lost or left half-changed, a
// second pass changes nothing more, and records no change applies to come back
// byte for byte.
#include <gtest/gtest.h>

#include "marc/xml/XmlTestSupport.h"
#include "rda/AddFieldsErrorList.h"
#include "rda/RdaAssistantBibClass.h"
#include "rda/RdaTestRecords.h"

namespace quillmark::rda {
namespace {

using namespace testing;

// The records of a real file, at most the first limit of them (a few hundred
// show every road and keep the sanitised run short).
std::vector<std::string> RecordsOf(const std::string& name, std::size_t limit = 300) {
    std::vector<std::string> records = testing_support::RealRecords(name);
    if (records.size() > limit) records.resize(limit);
    return records;
}

void EverythingOn(RdaAssistantBibClass& bib) {
    bib.BibAdd33xFields(true);
    bib.BibAdd33xFieldsUseBothAandB(true);
    bib.BibRemove245SubfieldH(true);
    bib.BibDeleteHElsewhere(true);
    bib.BibRecast502Fields(true);
    bib.BibRecastOnline300a(true);
    bib.KzlOnlyConsolidationOf856z(true);
    bib.HomeLibraryWebServer("http://www.loc.gov");
}

TEST(RdaRealRecords, EveryChangeOnLosesNothingAndSettles) {
    for (const char* file : {"rda_sample_536.mrc", "rda_examples_10.mrc", "jazz_1k.mrc"}) {
        SCOPED_TRACE(file);
        const auto records = RecordsOf(file);
        ASSERT_FALSE(records.empty());
        RdaAssistantBibClass bib;
        EverythingOn(bib);
        int changed = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(i + 1);
            std::string rec = records[i];
            Utf8MarcRecordClass r;
            bib.BibliographicAddFields(rec, r, false);
            for (long e = 1; e <= TheAddFieldsErrorList().Count(); ++e) {
                EXPECT_EQ(TheAddFieldsErrorList().Entry(e).Message.find("after an error"), std::string::npos)
                    << TheAddFieldsErrorList().Entry(e).Message;
            }
            if (!bib.MarcRecordChanged()) {
                EXPECT_EQ(rec, records[i]);
                continue;
            }
            ++changed;
            std::string again = rec;
            Utf8MarcRecordClass r2;
            bib.BibliographicAddFields(again, r2, false);
            EXPECT_FALSE(bib.MarcRecordChanged()) << Shown(rec) << "\n" << Shown(again);
            EXPECT_EQ(again, rec);
        }
        EXPECT_GT(changed, 0);
    }
}

TEST(RdaRealRecords, RecordsNoChangeAppliesToComeBackByteForByte) {
    for (const char* file : {"rda_sample_536.mrc", "jazz_1k.mrc"}) {
        SCOPED_TRACE(file);
        const auto records = RecordsOf(file);
        ASSERT_FALSE(records.empty());
        RdaAssistantBibClass bib;
        bib.BibTranslateMusicMedium(false);
        bib.BibRecast502Fields(true);
        bib.BibRecast502Fields040b("zzz");  // no record is catalogued in this language
        for (const std::string& original : records) {
            std::string rec = original;
            Utf8MarcRecordClass r;
            bib.BibliographicAddFields(rec, r, false);
            EXPECT_FALSE(bib.MarcRecordChanged());
            EXPECT_EQ(rec, original);
        }
    }
}

}  // namespace
}  // namespace quillmark::rda
