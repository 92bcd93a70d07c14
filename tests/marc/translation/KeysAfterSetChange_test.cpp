// A record held in one set and brought into another after its load (as a run brings
// its UTF-8 record into MARC-8 to write it) keys its fields in the new set; the keys
// of the fields the translation rewrote are kept, not made again, where they were
// made without the set.  Either way every field's key is the one its text gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "marc/FieldSortKey.h"
#include "marc/FieldText.h"
#include "marc/Iso2709.h"
#include "marc/RecordCursorHooks.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/RecordTestSupport.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using Hooks = RecordCursorHooks;

TEST(KeysAfterSetChange, EveryFieldHasTheKeyOfItsTextInTheNewSet) {
    const fs::path data = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data";
    struct Case {
        fs::path file;
        const char* from;  // the set the records are held in after their load
        const char* to;    // the set they are brought into afterwards
    };
    const Case cases[] = {
        {data / "scripts" / "scripts-40-utf8.mrc", "U", "M"},  // 880 fields in five scripts, written as MARC-8
        {data / "scripts" / "scripts-40.mrc", "M", "U"},       // the same brought into UTF-8 after the load
        {data / "real" / "jazz_1k.mrc", "U", "M"},             // Latin records with marks
        {data / "real" / "lc_authorities_546.mrc", "U", "M"},  // authority records keyed by their headings
    };
    int kept = 0;
    for (const Case& c : cases) {
        for (const bool orders : {false, true}) {
            Utf8MarcRecordClass r;
            if (orders) {
                // Orders that key some fields by their text's comparison form.
                r.SetDefaultFldOrderAuth();
                r.SetDefaultFldOrderBib();
            }
            int n = 0;
            for (const std::string& record : testing_support::RecordsOf(c.file, 40)) {
                r.CharacterSetIn(c.from);
                r.CharacterSetOut(c.from);
                r.MarcRecordIn(record);
                r.CharacterSetOut(c.to);
                const std::string where = c.file.filename().string() + " record " + std::to_string(++n) +
                                          (orders ? " (orders)" : "");
                testing_support::ExpectKeysOfWhatFieldsHold(r, where, kept);
            }
        }
    }
    // The kept keys were read, not only the keys made again.
    EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace quillmark
