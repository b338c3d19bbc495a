/*
 * Runs PdfDevice against a folder of its own and checks the outcome together with what is left on
 * disk. The tests that expect a PDF need the printing module, since no file comes about without
 * it. The device tests supply the names for kept files through the fixture or a lambda, and so
 * decide which are free, taken or impossible to create. The last test covers the font look-up
 * instead.
 */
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
    // The environment is put back before the members are destroyed, and with them the folder
    // TMPDIR may point into.
    ~PdfDeviceTest() override { env.restore(); }

    // The names "kept-1.pdf", "kept-2.pdf" ... of the test's folder, in turn, as a program
    // would give its next free name; none after the third.
    KeptPdfNames kept_names()
    {
        // The count lives in the closure, so each copy of the function goes on from its own value.
        // It also holds `this` and must not outlive the fixture.
        return [this, n = 0]() mutable {
            return ++n <= 3 ? folder / ("kept-" + std::to_string(n) + ".pdf") : std::string();
        };
    }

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
    // The sizes are in points: 595.28 less 36 is 559.28, which at 600 pixels per 72 points gives
    // 4660 after truncation; the height comes to 6565.
    const Paper a4_margins{595.28, 841.89, 18, 18, 18, 36};
    PdfDevice device("queue", a4_margins, 850, kept_names());
    const PageGeometry g = device.geometry();
    EXPECT_EQ(g.pixels_per_inch_x, 600);
    EXPECT_EQ(g.printable_width, static_cast<int>((595.28 - 36) / 72 * 600));
    EXPECT_EQ(g.printable_height, static_cast<int>((841.89 - 54) / 72 * 600));
    EXPECT_EQ(device.destination(), "queue");
    EXPECT_EQ(PdfDevice("", Paper{}, 850, kept_names()).destination(), PDF_DESTINATION);
}

// A name taken since the program looked (by another program, say) is passed over.
TEST_F(PdfDeviceTest, AKeptDocumentTakesTheFirstFreeNameGiven)
{
    folder.write("kept-1.pdf", "somebody else's");
    PdfDevice device("", Paper{}, 850, kept_names());
    device.start_document("NTPrinter");
    device.start_page();
    device.draw(cell('A', 0, 0));
    device.end_page();
    const DocumentOutcome outcome = device.end_document();
    EXPECT_EQ(outcome.kind, DocumentOutcome::Kind::kept);
    EXPECT_EQ(outcome.path, folder / "kept-2.pdf");
    EXPECT_EQ(folder.read("kept-1.pdf"), "somebody else's");
    EXPECT_EQ(folder.read("kept-2.pdf").substr(0, 5), "%PDF-");
}

TEST_F(PdfDeviceTest, ASpoolFailureKeepsThePdfAndSaysWhy)
{
    const std::string tmp = (folder.path() / "tmp").string();
    std::filesystem::create_directory(tmp);
    // The temporary folder lies inside the test's own, so the last check sees whatever spooling
    // left behind, and the move to a kept name stays within one file system.
    env.set("TMPDIR", tmp);
    PdfDevice device("veldor-no-such-queue", Paper{}, 850, kept_names());
    device.start_document("NTPrinter");
    device.start_page();
    device.draw(cell('A', 0, 0));
    device.end_page();
    const DocumentOutcome outcome = device.end_document();
    EXPECT_EQ(outcome.kind, DocumentOutcome::Kind::failed);
    EXPECT_NE(outcome.message.find("veldor-no-such-queue"), std::string::npos);
    // The refused document still exists, moved from TMPDIR to the first kept name.
    EXPECT_EQ(outcome.path, folder / "kept-1.pdf");
    EXPECT_EQ(folder.read("kept-1.pdf").substr(0, 5), "%PDF-");
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(PdfDeviceTest, NothingDrawnLeavesNothingBehind)
{
    PdfDevice device("", Paper{}, 850, kept_names());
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
        // The inner block destroys the device before end_document is called, so the destructor has
        // to remove the file.
        PdfDevice device("", Paper{}, 850, kept_names());
        device.start_document("NTPrinter");
        device.start_page();
        device.draw(cell('A', 0, 0));
    }
    EXPECT_EQ(files(), 0);
}

TEST_F(PdfDeviceTest, AFileThatCannotBeMadeIsReported)
{
    struct Case {
        const char* name;
        std::string given;  // the one name given, or none
        std::string said;
    };
    // Creating this fails for want of the folder, not because the name is taken, so no second name
    // is asked for.
    const std::string missing = folder / "missing/book.000.pdf";
    const Case cases[] = {
        {"a folder that is not there", missing, "Can't create the PDF file " + missing + ": "},
        {"every name taken", "", "Can't find a free name for the PDF file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfDevice device("", Paper{}, 850, [&c] { return c.given; });
        device.start_document("NTPrinter");
        EXPECT_EQ(device.end_document().kind, DocumentOutcome::Kind::none);  // nothing was lost
        // The same device is used again, so the first failure must not carry over; draw counts as
        // content even without a started page.
        device.start_document("NTPrinter");
        device.draw(cell('A', 0, 0));
        const DocumentOutcome outcome = device.end_document();
        EXPECT_EQ(outcome.kind, DocumentOutcome::Kind::failed);
        // For the missing folder the system's own error text follows the colon, so only the start
        // is compared.
        EXPECT_TRUE(outcome.message.starts_with(c.said)) << outcome.message;
        EXPECT_TRUE(outcome.path.empty());
    }
}

TEST(PrintFonts, FixedPitchFamiliesAreListedAndCourierNewFindsOne)
{
    const std::vector<std::string> families = fixed_pitch_families();
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    const std::string file = matched_file("Courier New", 400, false);
    // This expects the installed fonts to answer Courier New with a file that has Mono in its
    // name.
    EXPECT_NE(file.find("Mono"), std::string::npos) << file;
    EXPECT_NE(matched_file("Courier New", 700, true), file);
}

}  // namespace
}  // namespace veldor::plat::print
