/*
 * Checks the status rows, the information screen and the maintenance export against the text on
 * the test device's rows and the files written. The fixture gives the globals known values before
 * each test, and a test then changes just what its case needs. Where a test queues keys, it does
 * so before the call, which runs through its waits to the end.
 */
#include "information/program_information.h"

#include "binary_bytes.h"
#include "edit_session_fixture.h"

#include "console/screen.h"
#include "indexdata/authority_settings.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/program_title.h"
#include "indexdata/session.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace veldor {
namespace {

using testing::BinaryBytes;

class ProgramInformationTest : public testing::EditSessionTest {
protected:
    ProgramInformationTest()
    {
        // 3725 seconds are 1 hr, 2 min and 5 seconds: a different number in each place, so swapped
        // fields would show.
        session_start_time = plat::clock().now_seconds() - 3725;
        // Merge on with sort off gives the short status: no cross reference text on row 7 and no
        // memory figures.
        INSTASORT = 0;
        INSTAMERGE = 1;
        AUTOCOMPLETE_ON = 1;
        CUMULATIVE_BACKUP = 0;
        // The marker stands in front so that row 5 proves it is cut off before display.
        INDEX_DESCRIPTION = CURRENTLY_OPEN_STRING + "Birds of Kent";
        MEGA_DESCRIPTION = "house style";
        // show_index_status clears nothing itself, so text already on its rows could spoil the
        // comparisons.
        clear_screen();
    }

    std::string row(int n) const { return dev.row_text(n); }

    // A word-processor definition of two codes in `folder_path`.
    static void write_definition(const std::filesystem::path& folder_path)
    {
        // Each code is a pair of texts, and only the first of the pair reaches the text file. The
        // unnamed stream closes at the end of the statement, so the definition is complete on disk
        // before it is read.
        std::ofstream(folder_path / "default9.vwp", std::ios::binary)
            << BinaryBytes()
                   .text("5.00 Veldor Print")
                   .text("Word processor")
                   .i16(3)
                   .i16(2)
                   .text("a{[\"]}")
                   .text("\x1b[1")
                   .text("o{[^]}")
                   .text("\x1b[2")
                   .str();
    }
};

TEST_F(ProgramInformationTest, TheIndexStatusShowsTheSessionAndTheSwitches)
{
    show_index_status();
    EXPECT_EQ(row(3), "Time this session: 1 hr, 2 min, 5 seconds");
    EXPECT_EQ(row(4), "Autocomplete is On.  Cumulative backups are Off");
    EXPECT_EQ(row(5), "Index description: Birds of Kent");
    EXPECT_EQ(row(6), "Options loaded: house style.");
    EXPECT_EQ(row(7), "Automatic merge On.  Automatic sort Off.");
    // Without automatic sort there is no memory to report.
    EXPECT_EQ(row(8), "Maximum length: 64");
    EXPECT_EQ(row(9), "");
}

TEST_F(ProgramInformationTest, UnderAutomaticSortTheMemoryIsReported)
{
    // Merge is already on from the fixture, so this one switch brings out both the cross reference
    // text and the memory figures.
    INSTASORT = 1;
    show_index_status();
    EXPECT_EQ(row(7), "Automatic merge On.  Automatic sort On.  Cross reference check: Off");
    // rfind with position 0 tests for a prefix; the number of free bytes that follows is not
    // fixed.
    EXPECT_EQ(row(8).rfind("Maximum length: 64.  RAM available: ", 0), 0u);
    EXPECT_EQ(row(9), "Average length 21.  Total entries/Maximum 1/" +
                          std::to_string(entry_capacity));
    // The average shown on row 9 must also stand in AV_LENGTH.
    EXPECT_EQ(AV_LENGTH, 21);
}

TEST_F(ProgramInformationTest, TheInformationScreenShowsTheSystemAndTheFolders)
{
    EXPECT_EQ(run(show_program_information), std::nullopt);
    EXPECT_EQ(row(0), "Windows major.minor version = 10.0");
    EXPECT_EQ(row(1).rfind("Windows version description = Linux ", 0), 0u);
    // windows_name has no entry for 10.0, hence the two spaces.
    EXPECT_EQ(row(2), "Windows  is in use");
    EXPECT_EQ(row(3), "Time this session: 1 hr, 2 min, 5 seconds");
    // With sort off the status ends on row 8, so the version falls on row 9. Under automatic sort
    // this row and those down to the date would each be one lower.
    EXPECT_EQ(row(9), "Version: " + std::string(program_title));
    EXPECT_EQ(row(10), "Veldor Default Directory: " + default_dir);
    EXPECT_EQ(row(11), "Veldor Environment Variable: not defined");
    EXPECT_EQ(row(12), "VELDOR Program Folder " + program_dir);
    EXPECT_EQ(row(13), "Font: . point size: 0");
    EXPECT_EQ(row(14).rfind("Date compiled: ", 0), 0u);
    EXPECT_EQ(row(20), "Press any key ==>");
}

TEST_F(ProgramInformationTest, MaintenanceWritesTheCodesOfBothDefinitionsAsText)
{
    const std::filesystem::path books = folder.path() / "books";
    std::filesystem::create_directory(books);
    // Puts the index in a folder other than the default one, so the two exports write two separate
    // files.
    index_path = (books / "BOOK").string();
    write_definition(books);
    write_definition(folder.path());
    // One key is enough: both definitions are accepted, so only the closing wait takes one.
    dev.key(plat::con::VK_RETURN);
    EXPECT_EQ(maintenance_options(), KEY_ENTER);
    EXPECT_EQ(row(2), "Veldor Mainentance Options (not required for normal users)");
    for (const std::filesystem::path& where : {books, folder.path()}) {
        std::ifstream in(where / "default9.txt", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // The count comes first, then the codes in the definition's order, each line ended by
        // "\r\n"; reading in binary keeps those ends visible.
        EXPECT_EQ(text, "2\r\na{[\"]}\r\no{[^]}\r\n") << where;
    }
}

TEST_F(ProgramInformationTest, MaintenanceWithoutDefinitionsWritesNothing)
{
    dev.key(plat::con::VK_RETURN);
    EXPECT_EQ(maintenance_options(), KEY_ENTER);
    EXPECT_FALSE(exists("default9.txt"));
}

TEST_F(ProgramInformationTest, ADefinitionOfAnotherKindIsRefused)
{
    // The definition written by the fixture begins with "5.00"; this one begins with "4.00" and is
    // refused.
    std::ofstream(folder.path() / "default9.vwp", std::ios::binary)
        << BinaryBytes().text("4.00 Veldor Print").text("x").str();
    // The index's folder is the default folder: the definition is read, and refused, twice.
    dev.key(plat::con::VK_RETURN).key(plat::con::VK_RETURN).key(plat::con::VK_RETURN);
    EXPECT_EQ(maintenance_options(), KEY_ENTER);
    bool shown = false;
    // All rows are searched, as the test does not depend on where the message appears.
    for (const std::string& line : dev.text())
        shown = shown || line.find("Incompatible format for .VWP file") != std::string::npos;
    EXPECT_TRUE(shown);
    // Both passes write this same file, yet it holds a single "0": the second save replaces the
    // first rather than adding to it.
    EXPECT_EQ(folder.read("default9.txt"), "0\r\n");
}

}  // namespace
}  // namespace veldor
