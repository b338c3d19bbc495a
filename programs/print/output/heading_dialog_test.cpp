// The index heading: the default made from the path and the date, the heading file that keeps
// the last one, and the dialogue that offers both.

#include "output/heading_dialog.h"

#include "console_fixture.h"
#include "temp_folder.h"

#include "console/report_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using namespace plat::con;

// Each test gets its own fixture and so its own folder: a heading file written by one test is not
// there for the next.
class HeadingDialogTest : public testing::ConsoleTest {
protected:
    std::string index() const { return folder / "book"; }
    testing::TempFolder folder;
};

TEST_F(HeadingDialogTest, DefaultHeadingIsThePathWithBlanksForSeparatorsAndTheDate)
{
    const std::string heading = default_heading("/home/ann/books/garden");
    std::string stamp;
    EXPECT_EQ(heading, "home ann books garden " + date_time_stamp(stamp));
    // Seven characters cover the name and the blank after it, leaving out the stamp.
    EXPECT_EQ(default_heading("garden").substr(0, 7), "garden ");
}

TEST_F(HeadingDialogTest, HeadingFileKeepsTheLastHeadingAndRefusesOverlongOnes)
{
    EXPECT_FALSE(read_heading_file(index()));
    ASSERT_TRUE(write_heading_file(index(), "Garden plants"));
    // The length comes first in two bytes, low byte first: 13 is 0x0d, 0x00. The explicit size of
    // 2 is needed because the zero would otherwise end the literal.
    EXPECT_EQ(folder.read("book.HED"), std::string("\x0d\x00", 2) + "Garden plants");
    EXPECT_EQ(read_heading_file(index()), "Garden plants");

    const std::string longest(HEADING_FILE_LIMIT, 'h');
    ASSERT_TRUE(write_heading_file(index(), longest));
    EXPECT_EQ(read_heading_file(index()), longest);
    // One byte more than a heading may hold: no previous heading.
    folder.write("book.HED", std::string("\xbd\x0b", 2) + longest + "h");
    // The length bytes 0xbd, 0x0b make 0x0bbd = 3005, against a limit of 3004.
    EXPECT_FALSE(read_heading_file(index()));
    // A heading that cannot be written leaves nothing half-made.
    EXPECT_FALSE(write_heading_file(folder / "missing/book", "x"));
}

TEST_F(HeadingDialogTest, DialogueOffersDefaultAndPreviousHeadingsAndEscOrF1)
{
    ASSERT_TRUE(write_heading_file(index(), "Garden plants"));
    const std::string fresh = default_heading(index());
    // An empty heading and no heading differ: "" is the answer to Esc, nullopt the one to F1.
    struct Case {
        std::vector<std::uint16_t> keys;
        std::optional<std::string> heading;
    };
    const std::vector<Case> cases = {
        {{VK_RETURN}, fresh},
        {{VK_F5, VK_RETURN}, "Garden plants"},
        {{VK_F5, VK_F5, VK_RETURN}, fresh},
        {{VK_ESCAPE}, ""},
        {{VK_F5, VK_F1}, std::nullopt},
    };
    // One stored heading serves all the cases, since the dialogue reads the file but does not
    // write it.
    for (const Case& c : cases) {
        // The keys are queued beforehand, because the call below returns only once it has read the
        // one that ends the dialogue.
        for (const std::uint16_t key : c.keys)
            dev.key(key);
        EXPECT_EQ(ask_index_heading(index(), false), c.heading);
        // The dialogue does not clear the screen on its way out, so its last drawing can be
        // checked here.
        const std::vector<std::string> rows = dev.text();
        EXPECT_EQ(rows[4], "Previous heading for this index was: Garden plants");
        // The cases of two keys hold one F5 and end on the previous heading, so the prompt offers
        // the default; the others hold none or two and end on the default.
        const std::string shown = c.keys.size() == 2 ? "default" : "previous";
        EXPECT_EQ(rows[9],
                  "Press <ESCAPE> if no heading is needed or F5 to edit " + shown + " heading");
        // Only the beginning is compared, as the text being edited differs from case to case.
        EXPECT_TRUE(rows[11].starts_with("Edit if required, press <ENTER> when done ==>"));
        // The note breaks between words.
        const std::vector<std::string> note(rows.begin() + 19, rows.begin() + 24);
        EXPECT_EQ(note, (std::vector<std::string>{
                            "If you need a heading of more than one line, make a text (ASCII) "
                            "file called",
                            "book.NOT (short for NOTE) in the same directory as the index and "
                            "enter the word",
                            "NOT instead of the index heading above.  You can use the standard "
                            "VELDOR codes",
                            "for bold, underline etc as well printer replacements codes in this "
                            "file if you",
                            "wish."}));
    }
    // Quiet: the default without asking.
    EXPECT_EQ(ask_index_heading(index(), true), fresh);
}

}  // namespace
}  // namespace veldor
