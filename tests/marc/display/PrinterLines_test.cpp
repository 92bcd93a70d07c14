// Printer line breaking: break characters, forced cuts, indentation, and a width
// too narrow for any line, measured with a fixed-width stand-in for the printer.
#include <gtest/gtest.h>

#include <string>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/Error.h"
#include "platform/PrinterMeasures.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// Every octet is one unit wide.
class FixedWidthPrinter final : public PrinterMeasures {
public:
    explicit FixedWidthPrinter(double width) : width_(width) {}
    double ScaleWidth() const override { return width_; }
    double TextWidth(std::string_view text) const override { return static_cast<double>(text.size()); }

private:
    double width_;
};

struct PrinterLines : ::testing::Test {
    FixedWidthPrinter printer{1000};
    PrinterMeasures* before = nullptr;
    Utf8MarcRecordClass utf8;
    Utf8MarcRecordClass marc8;
    void SetUp() override {
        before = InstallPrinterMeasures(&printer);
        marc8.CharacterSetOut("M");
    }
    void TearDown() override { InstallPrinterMeasures(before); }
};

std::string Letters(long n) { return vb::String(n, 'x'); }

TEST_F(PrinterLines, ShortLineThatFitsIsUnchanged) {
    EXPECT_EQ(utf8.BreakLongLinesForPrinter("245 10 |aTitle"), "245 10 |aTitle");
    EXPECT_EQ(utf8.BreakLongLinesForPrinter(""), "");
}

TEST_F(PrinterLines, LongLineBreaksAtTheRightmostBreakCharacter) {
    // 160 octets, the only break character a blank at 120: broken there even though it fits.
    const std::string line = Letters(119) + " " + Letters(40);
    EXPECT_EQ(utf8.BreakLongLinesForPrinter(line), Letters(119) + "\r\n" + vb::Space(8) + Letters(40));
    // The printer width decides among break characters: "|" at 50 and "-" at 100.
    FixedWidthPrinter narrow(80);
    InstallPrinterMeasures(&narrow);
    const std::string fields = Letters(49) + "|" + Letters(49) + "-" + Letters(20);
    EXPECT_EQ(utf8.BreakLongLinesForPrinter(fields),
              Letters(49) + "\r\n" + vb::Space(8) + Letters(49) + "-" + Letters(20));
    InstallPrinterMeasures(&printer);
}

TEST_F(PrinterLines, BreakCharacterBeforeForty_IsNotUsed_AndCutFollows) {
    const std::string line = Letters(38) + " " + Letters(121);  // blank at 39
    EXPECT_EQ(marc8.BreakLongLinesForPrinter(line),
              vb::Left(line, 60) + "\r\n" + vb::Space(5) + vb::Mid(line, 61));
}

TEST_F(PrinterLines, Utf8CutNeverSplitsACharacter) {
    // "é" (2 octets) at octets 59-60: the cut falls before it.
    const std::string line = Letters(58) + "\xC3\xA9" + Letters(100);
    EXPECT_EQ(utf8.BreakLongLinesForPrinter(line),
              Letters(58) + "\r\n" + vb::Space(5) + "\xC3\xA9" + Letters(100));
}

TEST_F(PrinterLines, OnlyBlanksAfterTheBreakLeaveTheIndentation) {
    const std::string line = Letters(100) + " " + vb::Space(60);
    EXPECT_EQ(utf8.BreakLongLinesForPrinter(line), vb::Left(line, 149) + "\r\n" + vb::Space(8));
}

TEST_F(PrinterLines, TooNarrowAPrinterStillEnds) {
    // Not even five blanks and a character fit: every octet is still printed, once.
    FixedWidthPrinter tiny(3);
    InstallPrinterMeasures(&tiny);
    const std::string line = Letters(70);
    const std::string out = marc8.BreakLongLinesForPrinter(line);
    // The indentation left after the last cut ends the lines as it would on a wider page.
    EXPECT_EQ(out, Letters(60) + "\r\n" + vb::Space(5) + Letters(10) + "\r\n" + vb::Space(5));
    InstallPrinterMeasures(&printer);
}

TEST_F(PrinterLines, WithoutAPrinterTheErrorReachesTheCaller) {
    InstallPrinterMeasures(nullptr);
    try {
        utf8.BreakLongLinesForPrinter("x");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), 482);
    }
}

}  // namespace
}  // namespace quillmark
