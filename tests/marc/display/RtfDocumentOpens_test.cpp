// Formatted records in RTF open in a word processor with their text intact, and
// every data-field line of real records can be found by its fixed line form.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "marc/Utf8MarcRecordClass.h"
#include "marc/RecordTestSupport.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

using testing_support::Marc;
namespace fs = std::filesystem;

// Digits and lowercase letters are the subfield codes MARC 21 permits, so this list passed to
// FldTextFormatted names all 36.
constexpr char kAllCodes[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Takes the first path that exists, in the order listed. An empty result means none does, and the
// test then fails rather than being skipped.
std::string SofficePath() {
    for (const char* candidate : {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/lib/libreoffice/program/soffice"})
        if (fs::exists(candidate)) return candidate;
    return {};
}

TEST(RtfDocumentOpensTest, BeforeAndAfterStyleDocumentKeepsEveryScript) {
    const std::string soffice = SofficePath();
    ASSERT_FALSE(soffice.empty()) << "LibreOffice (soffice) is missing (Debian package libreoffice-writer-nogui)";

    Utf8MarcRecordClass r;
    r.NewRecord("a", "m");
    // Backslash and braces are RTF syntax: written unescaped they would start a control word or a
    // group and vanish from the converted text.
    r.FldAdd("001", "", "a\\b{c}", true);
    // U+2000B lies above U+FFFF, so its RTF escape needs two surrogates.
    r.FldAdd("245", "10",
             Marc("$aHebrew \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D Cyrillic \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"
                  " CJK \xE4\xB8\xAD\xE6\x96\x87 \xE9\xBE\xA0 beyond \xF0\xA0\x80\x8B {braces} back\\slash"));
    // The change mark goes on the current field, so 245 must be found first; its line is then
    // expected to start with an asterisk.
    r.FldFindFirst("245");
    r.FldChanged(true);
    const std::string doc = r.TextFormatted(10, 2, "", true, 10, 0);

    const fs::path dir = fs::temp_directory_path() / ("qm-rtf-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    testing_support::WriteFile(dir / "record.rtf", doc);
    // A private profile keeps the conversion apart from a running LibreOffice, and the cd makes
    // record.txt land in the temporary directory.
    const std::string command = "cd '" + dir.string() + "' && '" + soffice +
                                "' -env:UserInstallation=file://" + (dir / "profile").string() +
                                " --headless --convert-to 'txt:Text (encoded):UTF8' record.rtf >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = testing_support::ReadFile(dir / "record.txt");
    fs::remove_all(dir);

    // The split after \xA1 is needed because "a" is a hex digit and would join the escape.
    for (const std::string expected :
         {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
          "\xE4\xB8\xAD\xE6\x96\x87 \xE9\xBE\xA0", "beyond \xF0\xA0\x80\x8B", "{braces} back\\slash",
          "\xE2\x80\xA1" "a Hebrew", "*245:10: ", "001     a\\b{c}", "Rec stat: n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
}

using testing_support::RecordsOf;

TEST(RtfDocumentOpensTest, EveryDataFieldLineOfRealRecordsIsFoundByItsLineForm) {
    const fs::path data = fs::path(QUILLMARK_SOURCE_DIR) / "tests" / "data" / "real";
    ASSERT_TRUE(fs::exists(data / "lc_authorities_546.mrc")) << "the real records under " << data << " are missing";
    int fieldsChecked = 0;
    for (const char* name : {"lc_authorities_546.mrc", "jazz_1k.mrc", "rda_examples_10.mrc"}) {
        for (const std::string& raw : RecordsOf(data / name, 4)) {
            Utf8MarcRecordClass r;
            r.MarcRecordIn(raw);
            const std::string doc = r.TextFormatted(10, 2, "", true, 10, 0);
            ASSERT_EQ(doc.find_first_of(std::string("\x80\xFF\x1F\x1E", 4)), std::string::npos) << name;
            for (r.FldMoveTop(); r.FldMoveNext(true);) {
                // Tags compare as strings, so 001 to 009 are passed over: control fields have no
                // indicators and do not take this line form.
                if (r.FldTag() < "010") continue;
                // The position is saved before formatting and restored after it, so FldMoveNext
                // goes on from this field wherever FldTextFormatted leaves the cursor.
                const int at = r.FldPointer();
                const std::string line = "\\f1  " + r.FldTag() + ":" + r.FldInd() + ": \\f0 " +
                                         r.FldTextFormatted(10, false, 10, kAllCodes, "");
                EXPECT_NE(doc.find(line), std::string::npos) << name << " " << r.FldTag();
                r.FldPointer(at);
                ++fieldsChecked;
            }
        }
    }
    // Without this count, files that yielded no data fields would let the test pass with nothing
    // compared.
    EXPECT_GT(fieldsChecked, 0);
}

}  // namespace
}  // namespace quillmark
