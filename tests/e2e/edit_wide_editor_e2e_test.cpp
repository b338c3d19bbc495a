// vd9main's entry line run headless, as an indexer meets it on the Add only screen: the table of
// authorities that one session leaves beside the index completes headings in the next, a
// character that no replacement code stands for is given one through the menu bar's Insert
// Character and the new-character dialog, and the character picker keeps whole through a
// resize.

#include "edit_program_fixture.h"
#include "expected_files.h"
#include "option_key_line.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

// The rows of a screen dump.
std::vector<std::string> rows_of(const std::string& screen)
{
    std::vector<std::string> rows;
    std::size_t from = 0;
    for (std::size_t end; (end = screen.find('\n', from)) != std::string::npos; from = end + 1)
        rows.push_back(screen.substr(from, end - from));
    return rows;
}

class EditWideEditorTest : public testing::EditProgramTest {
protected:
    // Every batch file, one after another.
    std::string batches() const
    {
        std::string all;
        for (int batch = 1; batch <= 30; ++batch)
            all += folder.read("book" + std::to_string(batch) + ".IND");
        return all;
    }
};

// Autocomplete in a session that loads the table (the defaults say not to generate it): with
// the table the last session left, "Sm" brings up its headings; without it, nothing.
TEST_F(EditWideEditorTest, TheTableSavedOnLeavingCompletesHeadingsAtTheNextStart)
{
    make_index();
    ASSERT_EQ(run("wait 100\nA\ntype Smith, 5\nEnter\ntype Smythe, 7\nEnter\n"
                  "type Jones, Smith, 9\nEnter\nF1\nQ\nEnter\n",
                  {"-N" + index()}),
              1)
        << folder.read("dump.txt");
    testing::expect_fixture(folder.read("book.toa"), "next_start.toa");

    folder.write("default9.au9",
                 "; Test\r\n" +
                     testing::option_key_line("REGENERATE_AUTHORITY_TABLE", "0", 0, 1, ""));
    const std::string typing = "A\ntype Sm\nsnapshot typed\nF1\nQ\nEnter\n";
    ASSERT_EQ(run("wait 100\n" + typing, {"-N" + index()}), 1) << folder.read("dump.txt");
    const std::string typed = screen("typed");
    EXPECT_TRUE(contains(typed, "║Smith ")) << typed;
    EXPECT_TRUE(contains(typed, "║Smythe ")) << typed;
    // Written again on leaving, the table loaded is the table saved.
    testing::expect_fixture(folder.read("book.toa"), "next_start.toa");

    std::filesystem::remove(folder / "book.toa");
    ASSERT_EQ(run("wait 100\nsnapshot start\nEsc\n" + typing, {"-N" + index()}), 1)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("start"), "book.toa")) << screen("start");
    EXPECT_FALSE(contains(screen("typed"), "║Smith ")) << screen("typed");
}

// Edit, Insert Character: the unicode grid opens, at U+0100 the first time; U+014E (capital O
// with breve), four rows down and fourteen to the right, is neither in the code page nor has a
// code, so the dialog proposes one; accepted, the character is typed, the code kept in
// "default9.uni", and the next pick of it (the grid opens on it) needs no dialog. Reveal Codes
// shows the code, and the entries are stored with it.
TEST_F(EditWideEditorTest, ANewCharacterGetsItsCodeThroughTheDialog)
{
    make_index();
    const std::string menu_pick = "Ctrl+U\nI\nwait 100\n";
    ASSERT_EQ(run("wait 100\nA\ntype Pr\n" + menu_pick + "Down*4 Right*14\nEnter\n"
                      "wait 100\nsnapshot dialog\nEnter\nwait 100\nsnapshot illustration\nEnter\n"
                      "type st, 5\nEnter\ntype Pr\n" + menu_pick + "Enter\ntype st, 7\n"
                      "wait 100\nAlt+W\nwait 100\nsnapshot reveal\nF1\nsnapshot line\nEnter\n"
                      "F1\nQ\nEnter\n",
                  {"-N" + index()}),
              1)
        << folder.read("dump.txt");

    const std::vector<std::string> dialog = rows_of(screen("dialog"));
    ASSERT_GE(dialog.size(), 19u) << screen("dialog");
    // The entry line, row 4, shows left of the dialog; entry 1 is the new index's query.
    EXPECT_EQ(dialog[4], "2 Pr┌────────────── New Unicode character Ŏ ─────────────┐");
    EXPECT_EQ(dialog[5], "    │If you would like to add this character to VELDOR   │");
    EXPECT_EQ(dialog[9], "    │If you do not want to add this character, press F1. │");
    EXPECT_EQ(dialog[10], "    │Press <CTRL>O for help.                             │");
    EXPECT_TRUE(contains(dialog[13], "    │O{[014e]} ")) << dialog[13];
    EXPECT_TRUE(contains(dialog[15], " Description of Character ")) << dialog[15];
    EXPECT_TRUE(contains(dialog[16], "│LATIN CAPITAL LETTER O WITH BREVE ")) << dialog[16];

    // A capital sorts among its letter's pairs.
    const std::vector<std::string> illustration = rows_of(screen("illustration"));
    ASSERT_GE(illustration.size(), 21u) << screen("illustration");
    EXPECT_TRUE(contains(illustration[12], " Illustration of where the code for Ŏ will sort "))
        << illustration[12];
    const char* around[] = {"na", "nz", "O{[014e]}", "oa", "oz"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(contains(illustration[static_cast<std::size_t>(13 + i)],
                             std::string("│") + around[i] + " "))
            << illustration[static_cast<std::size_t>(13 + i)];
    EXPECT_TRUE(contains(illustration[20], "Accept")) << screen("illustration");

    EXPECT_TRUE(contains(screen("reveal"), "│PrO{[014e]}st, 7 ")) << screen("reveal");
    EXPECT_TRUE(contains(screen("line"), "\n2   PrŎst, 5\n")) << screen("line");
    EXPECT_TRUE(contains(screen("line"), "\n3 PrŎst, 7")) << screen("line");
    const std::string stored = batches();
    // Saved, the two entries of one heading are merged.
    EXPECT_TRUE(contains(stored, std::string("\0PrO{[014e]}st, 5, 7\0", 22))) << stored.size();
    testing::expect_fixture(folder.read("default9.uni"), "breve_o_added.uni");
}

// Insert Character through a resize: the unicode grid asked for at 132 x 43 is laid out at
// 80 x 25 as it opens on a screen that size, its window above, the grid and the name of the
// current character under it whole; grown back it stands as it was, and the arrow key and
// Enter then type the character next to the one it opened on.
TEST_F(EditWideEditorTest, TheCharacterPickerIsWholeThroughAResize)
{
    make_index();
    ASSERT_EQ(run("size 132 43\nwait 100\nA\ntype Pr\nCtrl+U\nI\nwait 100\nsnapshot asked\n"
                  "resize 80 25\nsnapshot small\nresize 132 43\nsnapshot back\nLeft\nEnter\n"
                  "wait 100\nsnapshot typed\nEsc\nF1\nQ\nEnter\n",
                  {"-N" + index()}),
              1)
        << folder.read("dump.txt");
    const std::string small = screen("small");
    const auto small_row = [&small](int row) { return testing::dumped_screen_row(small, row); };
    const std::string name = "\u2502LATIN CAPITAL LETTER A WITH MACRON \u2502";
    EXPECT_TRUE(contains(small_row(1), "\u2502Current Unicode char: 0x100    \u2502")) << small;
    EXPECT_TRUE(contains(small_row(21), "\u2514\u2500Arrow Keys + <ENTER> or mouse\u2500\u2518"))
        << small;
    EXPECT_TRUE(contains(small_row(23), name)) << small;
    EXPECT_EQ(small_row(24).find("\u2514"), small_row(23).find("\u2502")) << small;

    // The picker's rows, under the entry line, as they were asked.
    const std::string asked = screen("asked");
    const std::string back = screen("back");
    EXPECT_TRUE(contains(testing::dumped_screen_row(asked, 32), name)) << asked;
    for (int row = 8; row <= 33; ++row)
        EXPECT_EQ(testing::dumped_screen_row(back, row), testing::dumped_screen_row(asked, row))
            << row;

    EXPECT_EQ(testing::dumped_screen_row(screen("typed"), 4), "2 Pr\u00FF") << screen("typed");
}

}  // namespace
}  // namespace veldor
