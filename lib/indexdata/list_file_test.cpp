/*
 * Exercises the session log with a real file in a temporary folder and with a recorded printer
 * page. The fixture names the paths and turns listing on but opens nothing, so each test that
 * needs the file opens it first. The results are read back as raw bytes, which is why line ends
 * appear as CR LF.
 */
#include "indexdata/list_file.h"

#include "console/message_printer.h"
#include "platform/print_recording.h"
#include "indexdata/disk_space.h"
#include "indexdata/index_definition.h"
#include "keys_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class ListFileTest : public testing::KeysTest {
protected:
    ListFileTest()
    {
        index_path = folder / "book";
        LIST_NAME = index_path + ".LST";
        FILE_FLAG = 1;
    }

    testing::TempFolder folder;
};

TEST_F(ListFileTest, AddedAndEditedEntriesGetALineEach)
{
    ASSERT_EQ(open_list_file(LIST_NAME), 0);
    EXPECT_EQ(log_entry_line("57", "", "Apple, 12"), 0);
    // The label ends in a blank and `log_entry_line` adds another, hence the two blanks in the
    // expected text.
    EXPECT_EQ(log_entry_line("57", " EDIT:- ", "Apple, 13"), 0);
    EXPECT_EQ(log_entry_line("57", " DELETED:- ", "Apple, 13"), 0);
    EXPECT_EQ(log_entry_line("ibid", " - KEYWORD - ", "ibidem"), 0);
    const std::string text = folder.read("book.LST");
    // Skips the starting line, whose time differs from run to run. If the file does not begin with
    // it, `lines` is 0 and the next check stops the test.
    const std::size_t lines = text.find(" --- STARTING TIME ==> ") == 0 ? text.find("\r\n") + 2 : 0;
    ASSERT_GT(lines, 0u);
    EXPECT_EQ(text.substr(lines),
              "57 Apple, 12\r\n57 EDIT:-  Apple, 13\r\n57 DELETED:-  Apple, 13\r\n"
              "ibid - KEYWORD -  ibidem\r\n");
}

TEST_F(ListFileTest, TwoSessionsLeaveTwoPairsOfTimesOldestFirst)
{
    for (int session = 0; session < 2; ++session) {
        ASSERT_EQ(open_list_file(LIST_NAME), 0);
        EXPECT_EQ(log_stopping_time(), 0);
        EXPECT_TRUE(close_list_file());
    }
    const std::string text = folder.read("book.LST");
    std::string kinds;
    // Collects the letter behind each five-character " --- ". Both kinds begin with S, so this
    // only counts the lines; the searches below settle their order.
    for (std::size_t at = text.find(" --- "); at != std::string::npos;
         at = text.find(" --- ", at + 1))
        kinds += text[at + 5];
    EXPECT_EQ(kinds, "SSSS");  // STARTING, STOPPING, twice
    const std::size_t first_stop = text.find("STOPPING");
    EXPECT_LT(text.find("STARTING"), first_stop);
    EXPECT_LT(first_stop, text.rfind("STARTING"));
    EXPECT_LT(text.rfind("STARTING"), text.rfind("STOPPING"));
    EXPECT_TRUE(text.ends_with("m\r\n"));  // the time stamp ends "am" or "pm"
}

TEST_F(ListFileTest, OnlyALineOnTheIndexDriveCountsAgainstItsFreeSpace)
{
    ASSERT_EQ(open_list_file(LIST_NAME), 0);
    // A round figure, so that the amount taken off can be read from the result.
    free_disk_bytes = 1000;
    log_entry_line("57", "", "Apple, 12");
    EXPECT_EQ(free_disk_bytes, 1000 - 12);  // the three texts and one
    // The list file is now said to lie on another drive than the index, so the second line must
    // leave the count alone.
    list_file_drive = 'D';
    log_entry_line("57", "", "Apple, 12");
    EXPECT_EQ(free_disk_bytes, 1000 - 12);
}

TEST_F(ListFileTest, WithoutAFileNothingIsLoggedAndTheCallerIsTold)
{
    // Listing is on but no file was opened, which counts as a failed write. With FILE_FLAG at 0
    // the stream is not looked at and the result is 0.
    EXPECT_EQ(log_entry_line("1", "", "Apple"), MSG_LIST_FILE_DISK_FULL);
    FILE_FLAG = 0;
    EXPECT_EQ(log_entry_line("1", "", "Apple"), 0);
}

TEST_F(ListFileTest, AFileThatCannotBeOpenedSwitchesListingOff)
{
    // The message stays until a key closes it.
    EXPECT_THROW(open_list_file(folder / "missing/book.LST"), plat::con::ScriptExhausted);
    // Holds although the call ended in an exception, because the flag is cleared before the
    // message waits for its key.
    EXPECT_EQ(FILE_FLAG, 0);
    EXPECT_TRUE(screen_shows("Can't open list file"));
}

TEST_F(ListFileTest, LinesGoToThePrinterWhenAsked)
{
    list_on_printer = true;
    // With the file log off, the results below come from the printer alone.
    FILE_FLAG = 0;
    EXPECT_EQ(log_entry_line("57", " EDIT:- ", "Apple, 13"), MSG_PRINTER_NOT_READY);
    plat::print::RecordingDevice paper;
    message_printer = ntprinter_create_on_dc(paper, make_pitch(10, 6), 3, 0);
    EXPECT_EQ(log_entry_line("57", " EDIT:- ", "Apple, 13"), 0);
    EXPECT_EQ(list_file_line("end", 2), 0);
    EXPECT_EQ(list_file_line("next", 0), 0);
    // The logged line ends row 0. "end" with two line ends fills row 1 and leaves row 2 empty, so
    // "next" lands on row 3.
    EXPECT_EQ(paper.row_text(1, 0), "57 EDIT:-  Apple, 13");
    EXPECT_EQ(paper.row_text(1, 1), "end");
    EXPECT_EQ(paper.row_text(1, 2), "");
    EXPECT_EQ(paper.row_text(1, 3), "next");
    // The printer was created on `paper`, a local, while the pointer is global; it is released
    // before `paper` goes out of scope.
    message_printer.reset();
}

}  // namespace
}  // namespace veldor
