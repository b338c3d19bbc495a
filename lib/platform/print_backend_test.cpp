/*
 * Tests where the printing module is looked for and what printing does when none loads. The
 * fixture points VELDOR_PRINT_MODULE at a path and forgets the earlier load, so that each test
 * sees its own module. The last test then goes through the queue, font and device functions and
 * expects the one load error to come out wherever a reason is given.
 */
#include "platform/print_backend.h"

#include "platform/print_fonts.h"
#include "platform/print_open.h"
#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veldor::plat::print {
namespace {

class PrintBackendTest : public ::testing::Test {
protected:
    PrintBackendTest()
    {
        env.set("VELDOR_PRINTER", "");
    }
    ~PrintBackendTest() override
    {
        // The load outcome belongs to the whole process, so it is forgotten here or the next test
        // would inherit it.
        env.restore();
        reset_print_backend();
    }

    void use_module(const std::string& path)
    {
        env.set("VELDOR_PRINT_MODULE", path);
        // Setting the variable alone changes nothing once a load has been tried.
        reset_print_backend();
    }

    proc::SavedEnvironment env;
    testing::TempFolder folder;
};

TEST_F(PrintBackendTest, TheModuleIsLookedForBesideTheProgramThenInTheBuildTree)
{
    // An empty value counts as not set, which brings back the two usual candidates.
    use_module("");
    const std::vector<std::string> paths = print_module_candidates();
    ASSERT_EQ(paths.size(), 2u);
    const std::string beside =
        (std::filesystem::canonical("/proc/self/exe").parent_path() / PRINT_MODULE_NAME).string();
    EXPECT_EQ(paths[0], beside);
    EXPECT_EQ(std::filesystem::path(paths[1]).filename(), PRINT_MODULE_NAME);
    ASSERT_NE(print_backend(), nullptr) << print_backend_error();
    EXPECT_EQ(print_backend_error(), "");
    EXPECT_FALSE(fixed_pitch_families().empty());
}

TEST_F(PrintBackendTest, AModuleNamedInTheEnvironmentIsTheOnlyCandidate)
{
    use_module("/somewhere/else.so");
    EXPECT_EQ(print_module_candidates(), std::vector<std::string>{"/somewhere/else.so"});
}

// Without a module that loads, printing goes as with no scheduler and no fonts, and a document
// with something drawn on it fails with the reason instead of vanishing.
TEST_F(PrintBackendTest, WithoutTheModulePrintingFailsWithTheReason)
{
    folder.write("not-a-library.so", "text");
    struct Case {
        std::string module;
        std::string reason;
    };
    // Three ways to fail: no file, a file that is no library, and a real library without the
    // entry. The first two carry the loader's own words, so only the file name is looked for;
    // libm.so.6 loads but is refused by load_from(), whose text is known.
    const Case cases[] = {
        {folder / "missing.so", "missing.so"},
        {folder / "not-a-library.so", "not-a-library.so"},
        {"libm.so.6", "libm.so.6: not a printing module of this version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        use_module(c.module);
        EXPECT_EQ(print_backend(), nullptr);
        const std::string error = print_backend_error();
        EXPECT_TRUE(error.starts_with("Printing is not available: ")) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        EXPECT_EQ(default_destination(), PDF_DESTINATION);
        EXPECT_EQ(destinations(), std::vector<std::string>{PDF_DESTINATION});
        EXPECT_TRUE(fixed_pitch_families().empty());
        EXPECT_EQ(spool_pdf("queue", "file.pdf", "title"), error);

        const auto device = open_device(PDF_DESTINATION, 850, [this] { return folder / "a.pdf"; });
        // The sheet is 612 points wide; less 18 on each side that leaves 576, or 8 inches, at 600
        // pixels an inch.
        EXPECT_EQ(device->geometry().printable_width, 8 * 600);  // US Letter inside its margin
        device->start_document("NTPrinter");
        device->start_page();
        device->end_page();
        // A page was started but nothing drawn, so there is nothing to lose and no failure to
        // report.
        EXPECT_EQ(device->end_document().kind, DocumentOutcome::Kind::none);
        device->start_document("NTPrinter");
        device->start_page();
        // One drawn cell is enough to turn the outcome from none into failed.
        device->draw(CellDraw{});
        device->end_page();
        const DocumentOutcome outcome = device->end_document();
        EXPECT_EQ(outcome.kind, DocumentOutcome::Kind::failed);
        EXPECT_EQ(outcome.message, error);
        EXPECT_TRUE(outcome.path.empty());
        // A failed document must not leave a PDF behind in the folder either.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
    }
}

}  // namespace
}  // namespace veldor::plat::print
