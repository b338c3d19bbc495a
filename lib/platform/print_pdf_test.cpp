#include "platform/print_pdf.h"

#include "platform/print_fonts.h"
#include "platform/print_open.h"
#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace veldor::plat::print {
namespace {

class PdfDeviceTest : public ::testing::Test {
protected:
    PdfDeviceTest() { env.set("VELDOR_PDF_DIR", folder.path().string()); }
    ~PdfDeviceTest() override { env.restore(); }

    static CellDraw cell(char c, int column, int row)
    {
        CellDraw d;
        d.byte = static_cast<std::uint8_t>(c);
        d.column = column;
        d.row = row;
        d.font.face = "Courier New";
        return d;
    }

    int files() const
    {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder.path()),
                                              std::filesystem::directory_iterator()));
    }

    proc::SavedEnvironment env;
    testing::TempFolder folder;
};

TEST_F(PdfDeviceTest, TheGeometryIsThePaperLessItsMargins)
{
    const Paper a4_margins{595.28, 841.89, 18, 18, 18, 36};
    PdfDevice device("queue", a4_margins, 850);
    const PageGeometry g = device.geometry();
    EXPECT_EQ(g.pixels_per_inch_x, 600);
    EXPECT_EQ(g.printable_width, static_cast<int>((595.28 - 36) / 72 * 600));
    EXPECT_EQ(g.printable_height, static_cast<int>((841.89 - 54) / 72 * 600));
    EXPECT_EQ(device.destination(), "queue");
    EXPECT_EQ(PdfDevice("", Paper{}, 850).destination(), PDF_DESTINATION);
}

TEST_F(PdfDeviceTest, AKeptDocumentGetsTheNextFreeName)
{
    folder.write("NTPrinter-1.pdf", "somebody else's");
    PdfDevice device("", Paper{}, 850);
    device.start_document("NTPrinter");
    device.start_page();
    device.draw(cell('A', 0, 0));
    device.end_page();
    const DocumentOutcome outcome = device.end_document();
    EXPECT_EQ(outcome.kind, DocumentOutcome::Kind::kept);
    EXPECT_EQ(outcome.path, folder / "NTPrinter-2.pdf");
    EXPECT_EQ(folder.read("NTPrinter-1.pdf"), "somebody else's");
    EXPECT_EQ(folder.read("NTPrinter-2.pdf").substr(0, 5), "%PDF-");
}

TEST_F(PdfDeviceTest, ASpoolFailureKeepsThePdfAndSaysWhy)
{
    const std::string tmp = (folder.path() / "tmp").string();
    std::filesystem::create_directory(tmp);
    env.set("TMPDIR", tmp);
    PdfDevice device("veldor-no-such-queue", Paper{}, 850);
    device.start_document("NTPrinter");
    device.start_page();
    device.draw(cell('A', 0, 0));
    device.end_page();
    const DocumentOutcome outcome = device.end_document();
    EXPECT_EQ(outcome.kind, DocumentOutcome::Kind::failed);
    EXPECT_NE(outcome.message.find("veldor-no-such-queue"), std::string::npos);
    EXPECT_EQ(outcome.path, folder / "NTPrinter-1.pdf");
    EXPECT_EQ(folder.read("NTPrinter-1.pdf").substr(0, 5), "%PDF-");
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(PdfDeviceTest, NothingDrawnLeavesNothingBehind)
{
    PdfDevice device("", Paper{}, 850);
    device.start_document("NTPrinter");
    device.start_page();
    device.end_page();
    device.start_page();
    device.end_page();
    EXPECT_EQ(device.end_document().kind, DocumentOutcome::Kind::none);
    EXPECT_EQ(files(), 0);
}

TEST_F(PdfDeviceTest, ADocumentAbandonedWithItsDeviceLeavesNoHalfFile)
{
    {
        PdfDevice device("", Paper{}, 850);
        device.start_document("NTPrinter");
        device.start_page();
        device.draw(cell('A', 0, 0));
    }
    EXPECT_EQ(files(), 0);
}

TEST_F(PdfDeviceTest, AFolderThatCannotBeWrittenIsReported)
{
    const std::string missing = folder / "missing";
    env.set("VELDOR_PDF_DIR", missing);
    PdfDevice device("", Paper{}, 850);
    device.start_document("NTPrinter");
    EXPECT_EQ(device.end_document().kind, DocumentOutcome::Kind::none);  // nothing was lost
    device.start_document("NTPrinter");
    device.draw(cell('A', 0, 0));
    const DocumentOutcome outcome = device.end_document();
    EXPECT_EQ(outcome.kind, DocumentOutcome::Kind::failed);
    EXPECT_NE(outcome.message.find(missing), std::string::npos) << outcome.message;
    EXPECT_TRUE(outcome.path.empty());
}

TEST(PrintFonts, FixedPitchFamiliesAreListedAndCourierNewFindsOne)
{
    const std::vector<std::string> families = fixed_pitch_families();
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    const std::string file = matched_file("Courier New", 400, false);
    EXPECT_NE(file.find("Mono"), std::string::npos) << file;
    EXPECT_NE(matched_file("Courier New", 700, true), file);
}

}  // namespace
}  // namespace veldor::plat::print
