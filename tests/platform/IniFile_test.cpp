// The INI engine and the profile-string operations on top of it.
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "platform/SettingsFolder.h"
#include "support/ConfigDir.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;
using testing_support::WriteFile;

// Exercises INI reading and writing in two layers: functions that find, replace or add lines by
// section and key, and profile-string functions that add path lookup, defaults, size limits and a
// trace. Tests work on files in the fixture's own folder and often compare whole files byte for
// byte, because a write must leave unrelated lines alone. Bare file names resolve through the
// settings folder, which depends on environment variables. The tests for key lines and for the
// settings folder stand at the end without the fixture.
class IniFileTest : public testing_support::ConfigDirTest {
protected:
    // Writes go to a copy, so the data file in the source tree stays unchanged. copy_file throws
    // when the target exists, so a test can call this only once.
    std::string copyFixture() {
        const fs::path target = dir_ / "other.ini";
        fs::copy_file(fs::path(QUILLMARK_SOURCE_DIR) / "tests/data/ini/other-program.ini", target);
        return target.string();
    }
};

TEST_F(IniFileTest, ReadsFileWrittenByAnotherProgram) {
    const std::string file = copyFixture();
    struct Case {
        const char* section;
        const char* key;
        const char* expected;  // nullptr: absent
    };
    const Case cases[] = {
        {"Profiles", "Profile0", "First profile"},    // blanks around key and value dropped
        {"PROFILES", "PROFILE1", "Second"},           // names without regard to case
        {"Profiles", "Empty", ""},                    // present but empty is not absent
        {"Profiles", "Missing", nullptr},
        {"ODBC", "UID", "reader"},
        {"ODBC", "; indented comment", nullptr},      // comments are no keys
        {"NoSuchSection", "DSN", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const auto value = IniReadValue(file, c.section, c.key);
        if (c.expected) {
            // ASSERT leaves the test here, so an empty optional is not dereferenced on the next
            // line.
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, c.expected);
        } else {
            EXPECT_FALSE(value.has_value());
        }
    }
    // A file that does not exist reads like an absent key, not as an error.
    EXPECT_FALSE(IniReadValue((dir_ / "absent.ini").string(), "Profiles", "Profile0").has_value());
}

TEST_F(IniFileTest, WriteReplacesInPlaceAndKeepsOtherLinesByteForByte) {
    const std::string file = copyFixture();
    const std::string before = ReadFile(file);
    ASSERT_TRUE(IniWriteValue(file, "profiles", "PROFILE1", "Renamed"));
    const std::string after = ReadFile(file);
    std::string expected = before;
    // The 15 is the length of "profile1=Second". The rewritten line takes the caller's spelling of
    // the key, while the section header keeps the spelling it had.
    expected.replace(expected.find("profile1=Second"), 15, "PROFILE1=Renamed");
    EXPECT_EQ(after, expected);
}

TEST_F(IniFileTest, SeveralKeysAreWrittenInOrderInOneRewriteOrNotAtAll) {
    const std::string file = (dir_ / "batch.ini").string();
    WriteFile(file, "; kept\n[S]\nB=old\n[T]\nX=1\n");
    // A is not in the section, so it goes after B=old; b then replaces B=old where it stands, and
    // C follows A. That is why the file reads b, A, C although the keys were given as A, b, C.
    ASSERT_TRUE(IniWriteValues(file, "S", {{"A", "1"}, {"b", "2"}, {"C", "3"}}));
    EXPECT_EQ(ReadFile(file), "; kept\n[S]\nb=2\nA=1\nC=3\n[T]\nX=1\n");
    // The second value holds a line break, which refuses the whole batch. A still reading as 1
    // afterwards shows that the first pair was not written either.
    EXPECT_FALSE(IniWriteValues(file, "S", {{"A", "changed"}, {"D", "two\nlines"}}));
    EXPECT_EQ(ReadIniString(file, "S", "A", "", 20), "1");
    ASSERT_TRUE(IniWriteValues((dir_ / "new.ini").string(), "N", {{"K", "v"}, {"L", ""}}));
    // A new file gets CR LF line ends, and an empty value is written as a key with nothing after
    // the equals sign.
    EXPECT_EQ(ReadFile(dir_ / "new.ini"), "[N]\r\nK=v\r\nL=\r\n");
}

TEST_F(IniFileTest, WriteAddsKeyAfterLastLineOfSectionAndNewSectionAtEnd) {
    const std::string file = copyFixture();
    ASSERT_TRUE(IniWriteValue(file, "ODBC", "PWD", "x"));
    ASSERT_TRUE(IniWriteValue(file, "Debug", "DebugOn", "False"));
    const std::string after = ReadFile(file);
    // The new key goes after the section's last line that has text, so the blank line before the
    // next header still separates the two sections.
    EXPECT_NE(after.find("UID = reader\r\nPWD=x\r\n\r\n[profiles]"), std::string::npos) << after;
    // The 24 bytes are 9 for the header line and 15 for the key line, each counted with its CR LF.
    EXPECT_EQ(after.substr(after.size() - 24), "[Debug]\r\nDebugOn=False\r\n");
    EXPECT_EQ(IniReadValue(file, "debug", "debugon").value_or("?"), "False");
}

TEST_F(IniFileTest, WriteCreatesFileOwnerOnlyAndKeepsExistingMode) {
    const std::string file = (dir_ / "new.ini").string();
    ASSERT_TRUE(IniWriteValue(file, "Booleans", "A", "True"));
    EXPECT_EQ(ReadFile(file), "[Booleans]\r\nA=True\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that stat puts in the same field, leaving the permissions
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(file.c_str(), 0644);
    ASSERT_TRUE(IniWriteValue(file, "Booleans", "B", "False"));
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // A rewrite has to carry over the mode the file has now, not fall back to the 0600 given to
    // new files.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // Any entry whose name has "new.ini." in it would be a helper file that a write left behind.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().find("new.ini."), std::string::npos) << "temporary left";
    }
}

TEST_F(IniFileTest, KeepsLineFeedFilesInLineFeedForm) {
    const fs::path file = dir_ / "lf.ini";
    // The last line has no line end, so the write must close it before adding z=3; otherwise the
    // two would run together as "y=2z=3".
    WriteFile(file, "[A]\nx=1\n[B]\ny=2");
    ASSERT_TRUE(IniWriteValue(file.string(), "B", "z", "3"));
    EXPECT_EQ(ReadFile(file), "[A]\nx=1\n[B]\ny=2\nz=3\n");
}

TEST_F(IniFileTest, ByteOrderMarkDoesNotHideFirstSection) {
    const fs::path file = dir_ / "bom.ini";
    // With the three mark bytes in front, the first line does not begin with a bracket. They must
    // be skipped when looking for the section, yet still be there after a write.
    WriteFile(file, "\xEF\xBB\xBF[Booleans]\r\nA=True\r\n");
    EXPECT_EQ(IniReadValue(file.string(), "Booleans", "A").value_or("?"), "True");
    ASSERT_TRUE(IniWriteValue(file.string(), "Booleans", "B", "x"));
    EXPECT_EQ(ReadFile(file), "\xEF\xBB\xBF[Booleans]\r\nA=True\r\nB=x\r\n");
}

TEST_F(IniFileTest, RefusesLineBreaksInValues) {
    const fs::path file = dir_ / "x.ini";
    // Written as it is, this value would end its own line and start a new section B.
    EXPECT_FALSE(IniWriteValue(file.string(), "A", "k", "one\r\n[B]"));
    // The refusal comes before any file is created.
    EXPECT_FALSE(fs::exists(file));
}

// A name that would read back as another name, or change the file's other keys,
// is refused and the file stays as it was.
TEST_F(IniFileTest, RefusesNamesThatWouldNotReadBackAsGiven) {
    const fs::path file = dir_ / "names.ini";
    const std::string before = "[S]\r\nk=1\r\n[T]\r\nm=2\r\n";
    struct Case {
        std::string section;
        std::string key;
    };
    // Each name would be read back differently: outer blanks are trimmed, "]" closes the header
    // early, "=" ends the key, ";" starts a comment and "[" a header. Names that are empty or only
    // blanks are refused too.
    const Case cases[] = {
        {"S", "k "},  {"S", " k"},          {"S", "k\t"},  {" S", "k"}, {"S\t", "k"},
        {"a]b", "k"}, {"S", "k=x"},         {"S", ";k"},   {"S", "[T]"}, {"S", "\xEF\xBB\xBFk"},
        {"", "k"},    {"S", ""},            {"S", "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.section + "] " + c.key);
        // The file is laid down afresh for each case, so a wrong write in one does not show up as
        // a failure in the next.
        WriteFile(file, before);
        EXPECT_FALSE(IniWriteValue(file.string(), c.section, c.key, "v"));
        EXPECT_EQ(ReadFile(file), before);
    }
    // Plain names with blanks inside are names like any other.
    ASSERT_TRUE(IniWriteValue(file.string(), "My Section", "Two Words", "v"));
    EXPECT_EQ(IniReadValue(file.string(), "my section", "two words").value_or("?"), "v");
}

// A carriage return alone ends a line, so no value read holds one, and a write
// keeps such line ends as they are.
TEST_F(IniFileTest, CarriageReturnAloneEndsALine) {
    const fs::path file = dir_ / "cr.ini";
    WriteFile(file, "[S]\rA=1\rB=2\r\n");
    EXPECT_EQ(IniReadValue(file.string(), "S", "A").value_or("?"), "1");
    EXPECT_EQ(IniReadValue(file.string(), "S", "B").value_or("?"), "2");
    ASSERT_TRUE(IniWriteValue(file.string(), "S", "A", "x"));
    // Only the value changes: the replaced line keeps its lone CR and the last line its CR LF.
    EXPECT_EQ(ReadFile(file), "[S]\rA=x\rB=2\r\n");
}

TEST_F(IniFileTest, BareNameLivesInSettingsFolderNotWorkingFolder) {
    const fs::path cwd = fs::current_path();
    // Makes the decoy file reachable by its bare name, so a lookup relative to the working folder
    // would return "working folder".
    fs::current_path(dir_);
    WriteFile(dir_ / "Bare.INI", "[S]\nk=working folder\n");
    WriteFile(dir_ / "config" / "bare.ini", "[S]\nk=settings folder\n");
    // The file in the settings folder is named in lower case, so this also needs a match without
    // regard to case.
    EXPECT_EQ(ReadIniString("Bare.INI", "S", "k", "", 100), "settings folder");
    ASSERT_TRUE(WriteIniString("Written.INI", "S", "k", "v"));
    EXPECT_TRUE(fs::exists(dir_ / "config" / "Written.INI"));
    EXPECT_FALSE(fs::exists(dir_ / "Written.INI"));
    // The working folder belongs to the whole process, so later tests would otherwise start in
    // this test's folder.
    fs::current_path(cwd);
}

TEST_F(IniFileTest, SettingsFolderMadeOnFirstWriteForOwnerOnly) {
    ::setenv("QUILLMARK_CONFIG_DIR", (dir_ / "fresh" / "quillmark").c_str(), 1);
    // Neither "fresh" nor the folder below it exists yet, so the write has to make both levels.
    ASSERT_TRUE(WriteIniString("Quillmark.INI", "Profiles", "Profile0", "First"));
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "fresh" / "quillmark").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadIniString("quillmark.ini", "profiles", "profile0", "", 100), "First");
}

TEST_F(IniFileTest, BackslashFoldersAndNamesInOtherCase) {
    fs::create_directories(dir_ / "Cfg");
    WriteFile(dir_ / "Cfg" / "MARCRECORDCLASS.ini", "[Booleans]\nX=yes\n");
    // Both the separators and the letter case differ from the file on disk; the read must settle
    // both to find it.
    const std::string windowsStyle = dir_.string() + "\\Cfg\\MarcRecordClass.INI";
    EXPECT_EQ(ReadIniString(windowsStyle, "Booleans", "X", "", 15), "yes");
}

TEST_F(IniFileTest, ProfileStringReadsCutAtSizeAndTellAbsentFromEmpty) {
    const fs::path file = dir_ / "p.ini";
    WriteFile(file, "[S]\nlong=ABCDEFGHIJKLMNOPQRSTUVWXY\nempty=\nsentinel=NO9!9!9!9NE\n");
    const std::string f = file.string();
    EXPECT_EQ(ReadIniString(f, "S", "absent", "AAA0000", 100), "AAA0000");
    EXPECT_EQ(ReadIniStringOrEmpty(f, "S", "absent", 100), "");
    EXPECT_EQ(ReadIniString(f, "S", "empty", "default", 100), "");
    EXPECT_EQ(ReadIniStringOrEmpty(f, "S", "empty", 100), "");
    EXPECT_EQ(ReadIniString(f, "S", "sentinel", "", 100), "NO9!9!9!9NE");
    // The file really holds this text, yet this function reports it as empty, whereas
    // ReadIniString above returns it. A value equal to that marker cannot be told from an absent
    // one here.
    EXPECT_EQ(ReadIniStringOrEmpty(f, "S", "sentinel", 100), "");
    // The size leaves one place for a terminator, so 20 yields the 19 characters A to S.
    EXPECT_EQ(ReadIniString(f, "S", "long", "", 20), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(ReadIniStringOrEmpty(f, "S", "long", 5), "ABCDEFGHIJKLM");  // read with size 14
    EXPECT_EQ(ReadIniString(f, "S", "long", "", 0), "");
}

TEST_F(IniFileTest, AValueCutShortReadsAsItWillReadOnceSaved) {
    // Cut at its size or at a NUL, a value would otherwise end in a blank that a
    // save and a second read lose.
    const fs::path file = dir_ / "cut.ini";
    // The length is given because the text holds NUL bytes, at which a plain literal would stop: 4
    // + 13 + 14 bytes make 31.
    WriteFile(file, std::string("[S]\nsize=ABC DEF\nnul=First \0\0:\n", 31));
    const std::string f = file.string();
    for (const auto& [key, size] : {std::pair<std::string, int>{"size", 5}, {"nul", 100}}) {
        // Size 5 leaves four characters, "ABC " with its blank, and the NUL cuts the other value
        // to "First ". The trailing blank has to go at the first read, or the value saved and read
        // again would differ from it.
        const std::string first = ReadIniString(f, "S", key, "", size);
        ASSERT_TRUE(WriteIniString(f, "S", key, first));
        EXPECT_EQ(ReadIniString(f, "S", key, "", size), first) << key;
    }
    EXPECT_EQ(ReadIniString(f, "S", "size", "", 5), "ABC");
    EXPECT_EQ(ReadIniString(f, "S", "nul", "", 100), "First");
    // The default does not come from the file, so its outer blanks are kept.
    EXPECT_EQ(ReadIniString(f, "S", "absent", " d ", 100), " d ");
}

TEST_F(IniFileTest, TraceHasFourLinesOnlyWhenAsked) {
    const std::string f = (dir_ / "t.ini").string();
    std::ostringstream trace;
    ASSERT_TRUE(WriteIniString(f, "Voyager", "Signon", "abc", &trace));
    EXPECT_EQ(trace.str(), "File: " + f + "\n   [Voyager]\n   Signon=abc\n   Returns:  1\n");
    std::ostringstream failed;
    // Missing folders on an explicit path are not created, unlike the settings folder, so the
    // write fails; the trace is still written, with 0 as its result.
    EXPECT_FALSE(WriteIniString((dir_ / "no/such/folder/t.ini").string(), "S", "k", "v", &failed));
    EXPECT_NE(failed.str().find("   Returns:  0\n"), std::string::npos);
}

TEST_F(IniFileTest, SectionLinesInFileOrder) {
    const std::string file = copyFixture();
    const auto lines = IniReadSection(file, "odbc");
    ASSERT_TRUE(lines.has_value());
    // Comment lines are included and the blanks around an equals sign kept, but line ends and the
    // blank line that closes the section are left out.
    EXPECT_EQ(*lines, (std::vector<std::string>{"DSN=VoyagerDB", "; indented comment", "UID = reader"}));
    EXPECT_FALSE(IniReadSection(file, "Nothing").has_value());
}

TEST_F(IniFileTest, AnyFileTakesAWriteAndReadsItBack) {
    // A fixed seed gives the same hundred files on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    const std::string alphabet = "[]=; \t\r\nabAB";
    const fs::path file = dir_ / "random.ini";
    for (int round = 0; round < 100; ++round) {
        std::string data;
        const int length = static_cast<int>(rng() % 60);
        for (int i = 0; i < length; ++i) data.push_back(alphabet[rng() % alphabet.size()]);
        WriteFile(file, data);
        // The alphabet has no S, so the random text cannot hold this section and the write has to
        // add it, whatever brackets, blanks or broken line ends come before.
        ASSERT_TRUE(IniWriteValue(file.string(), "S", "Key", "value " + std::to_string(round)));
        EXPECT_EQ(IniReadValue(file.string(), "s", "KEY").value_or("?"), "value " + std::to_string(round)) << data;
        // Every line of the old file is still there, in order.
        const std::string after = ReadFile(file);
        // Moves past each line found, so the next must appear later in the file and a repeated
        // line needs its own copy.
        std::size_t from = 0;
        for (std::size_t at = 0; at <= data.size();) {
            const auto end = data.find('\n', at);
            std::string line = data.substr(at, end == std::string::npos ? std::string::npos : end - at);
            // Splitting is at LF only, so the CR of a CR LF pair is taken off here, while a lone
            // CR stays inside the piece searched for.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto key = line.find('=');
            // Lines with something other than blanks before "=" are left out of the comparison, as
            // a write may replace such lines. So "=a" must be found again, while "a=b" is not
            // checked.
            const bool replaced = key != std::string::npos &&
                                  (line.substr(0, key).find_first_not_of(" \t") != std::string::npos);
            if (!replaced && !line.empty()) {
                const auto found = after.find(line, from);
                ASSERT_NE(found, std::string::npos) << data;
                from = found + line.size();
            }
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
}

TEST(IsIniKeyLine, Cases) {
    struct Case {
        const char* line;
        bool expected;
        int position;  // -7: left unchanged
    };
    // The position is that of the character after counting from 1 to the equals sign:
    // "DSN=VoyagerDB" gives 4. "Name" has none and gives 0, while a line refused for its first
    // character leaves the variable untouched.
    const Case cases[] = {
        {"", false, -7},          {"[Profiles]", false, -7}, {";245=6a", false, -7},
        {" DSN=x", false, -7},    {"=value", false, -7},     {"DSN=VoyagerDB", true, 4},
        {"a=", true, 2},          {"Name", false, 0},        {"_x=1", true, 3},
        {"|x=1", true, 3},        {"9=Generic", true, 2},
    };
    for (const auto& c : cases) {
        // Reset for each case, so an untouched variable can be told from one set to 0.
        int position = -7;
        EXPECT_EQ(IsIniKeyLine(c.line, position), c.expected) << c.line;
        EXPECT_EQ(position, c.position) << c.line;
    }
}

TEST(SystemSettingsFolder, FromEnvironmentInOrder) {
    const char* home = std::getenv("HOME");
    // Copied at once, because the setenv calls below may invalidate the pointer getenv returned.
    const std::string savedHome = home ? home : "";
    ::setenv("QUILLMARK_CONFIG_DIR", "/q/config", 1);
    ::setenv("XDG_CONFIG_HOME", "/x", 1);
    EXPECT_EQ(SystemSettingsFolder(), "/q/config");
    ::unsetenv("QUILLMARK_CONFIG_DIR");
    // The program's own variable is used as it stands, but this shared one gets a "quillmark"
    // folder added below it.
    EXPECT_EQ(SystemSettingsFolder(), "/x/quillmark");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/cataloguer", 1);
    EXPECT_EQ(SystemSettingsFolder(), "/home/cataloguer/.config/quillmark");
    if (home) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace quillmark
