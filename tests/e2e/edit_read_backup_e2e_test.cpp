// vd9main's "Read, no checks" stopped with F1 and Y: the main screen says so on its bottom row,
// a row of its own beside the memory in use that automatic sort shows, and still says so when
// it is drawn again at a new size.

#include "edit_program_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using EditReadBackupTest = testing::EditProgramTest;

TEST_F(EditReadBackupTest, AnInterruptedReadIsReportedOnARowOfItsOwn)
{
    const struct {
        const char* when;
        // From the backup's options (the backup chosen) to the question.
        const char* keys;
    } interrupts[] = {
        {"at the backup's options", "F1"},
        {"while reading", "Enter\nF1"},
    };
    for (const auto& stop : interrupts) {
        SCOPED_TRACE(stop.when);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        folder.write("book.VBK", "cows, 12\r\nhorses, 5\r\n");
        run(std::string("size 100 30\nwait 100\nDown*4\nEnter\nwait 100\nEnter\nwait 100\n") +
                stop.keys +
                "\nwait 100\nsnapshot asked\nY\nwait 200\nsnapshot menu\nresize 120 40\n"
                "wait 100\nsnapshot resized\nQ\nEnter\n",
            {"-N" + index()});
        EXPECT_NE(screen("asked").find("Interrupt Loading (Y or N)?"), std::string::npos)
            << screen("asked");
        const std::string menu = screen("menu");
        EXPECT_EQ(testing::dumped_screen_row(menu, 29), " Reading backup file interrupted")
            << menu;
        // The memory in use is still shown, on its own row.
        EXPECT_NE(menu.find("Average entry length "), std::string::npos) << menu;
        EXPECT_EQ(testing::dumped_screen_row(screen("resized"), 39),
                  " Reading backup file interrupted")
            << screen("resized");
    }
}

}  // namespace
}  // namespace veldor
