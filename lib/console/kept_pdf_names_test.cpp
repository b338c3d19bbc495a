// The names printed documents are kept under when no print queue takes them.

#include "console/kept_pdf_names.h"

#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

// Runs next_kept_pdf_name over a table of cases in one temporary folder and compares the whole
// path it gives. Each pass sets the environment variable and the two globals the function reads,
// writes the files whose names are to be taken, then removes them and restores the environment.
TEST(KeptPdfNames, BesideTheIndexNumberedAsTheQuickFilesAre)
{
    testing::TempFolder folder;
    std::filesystem::create_directory(folder / "pdf");
    struct Case {
        const char* name;
        std::string index;
        std::string pdf_dir;  // VELDOR_PDF_DIR, empty for none
        std::vector<std::string> taken;
        std::string kept;
    };
    const Case cases[] = {
        {"the first", folder / "book", "", {}, folder / "book.000.pdf"},
        {"the next free one", folder / "book", "",
         {"book.000.pdf", "book.001.pdf", "book.000.RTF"}, folder / "book.002.pdf"},
        {"the index's extension gives way", folder / "my.book", "", {},
         folder / "my.000.pdf"},
        {"VELDOR_PDF_DIR for the folder", folder / "book", folder / "pdf", {"book.000.pdf"},
         folder / "pdf/book.000.pdf"},
        {"no index open: the default folder", "", "", {}, folder / "veldor.000.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::proc::SavedEnvironment env;
        // An empty value counts as unset, so these cases also hide one the tests were started
        // with.
        env.set("VELDOR_PDF_DIR", c.pdf_dir);
        index_path = c.index;
        default_dir = folder.path().string();
        // These go beside the index, not in pdf_dir: book.000.pdf here leaves pdf/book.000.pdf
        // free, so that case still gets 000.
        for (const std::string& name : c.taken)
            folder.write(name, "");
        EXPECT_EQ(next_kept_pdf_name(), c.kept);
        // The cases share the folder, so a file left here could use up a number in a later case.
        for (const std::string& name : c.taken)
            std::filesystem::remove(folder / name);
        env.restore();
    }
    // Both globals outlive the test and would go on naming its folder.
    index_path.clear();
    default_dir.clear();
}

}  // namespace
}  // namespace veldor
