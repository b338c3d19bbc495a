// vd9main's option screens through the real program, headless: a general option and a colour
// changed and kept as the defaults are there when the program starts again, with the files
// written compared byte for byte with checked-in copies; and the information screen's text.

#include "edit_program_fixture.h"
#include "expected_files.h"
#include "text_contains.h"
#include "word_processor.h"

#include "indexdata/launcher_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::dumped_screen_row;
using testing::expect_fixture;

class EditOptionsTest : public testing::EditProgramTest {
protected:
    std::string row(const std::string& label, int n) const
    {
        return dumped_screen_row(screen(label), n);
    }
};

TEST_F(EditOptionsTest, AGeneralOptionKeptAsDefaultIsThereNextTime)
{
    make_index();
    // Menu 1 by its shortcut; E answered Yes; Esc keeps the options in the default folder.
    ASSERT_EQ(run("wait 100\nO\nsnapshot before\nE\ny\nEsc\nd\nsnapshot after\nF1\nQ\nEnter\n",
                  {"-N" + index()}),
              1);
    EXPECT_EQ(row("before", 0),
              "            V E L D O R   G E N E R A L  O P T I O N S   M E N U   1");
    EXPECT_EQ(row("before", 6).substr(0, 40), "E - Capitalize flips? No                ");
    EXPECT_EQ(row("after", 6).substr(0, 40), "E - Capitalize flips? Yes               ");
    expect_fixture(folder.read("default9.op9"), "options_changed.op9");

    ASSERT_EQ(run("wait 100\nO\nsnapshot again\nF1\nQ\nEnter\n", {"-N" + index()}), 1);
    EXPECT_EQ(row("again", 6).substr(0, 40), "E - Capitalize flips? Yes               ");
}

TEST_F(EditOptionsTest, AColourKeptAsDefaultIsThereNextTime)
{
    make_index();
    ASSERT_EQ(run("wait 100\nRight*4\nDown*9\nEnter\nsnapshot before\nB\ntype 77\nEnter\nEsc\nd\n"
                  "snapshot after\nF1\nQ\nEnter\n",
                  {"-N" + index()}),
              1);
    EXPECT_EQ(row("before", 0),
              "                V E L D O R  C O L O U R  S E T T I N G  M E N U");
    EXPECT_EQ(row("after", 3).substr(0, 40), "B - Centred menus, bold XXXX 77         ");
    expect_fixture(folder.read("default9.co9"), "colours_changed.co9");

    ASSERT_EQ(run("wait 100\nRight*4\nDown*9\nEnter\nsnapshot again\nF1\nQ\nEnter\n", {"-N" + index()}), 1);
    EXPECT_EQ(row("again", 3).substr(0, 40), "B - Centred menus, bold XXXX 77         ");
}

// A value too long for its column stays inside it: one of the right column neither wraps onto
// the next row nor loses its end, one of the left column does not run under the right column;
// a screen of one column has the whole width.
TEST_F(EditOptionsTest, ValuesStayInsideTheirColumns)
{
    // An index deep enough for its list file's name to be longer than the left column.
    const std::string deep = folder / "a_folder_whose_name_is_long";
    std::filesystem::create_directory(deep);
    make_index_at(deep + "/book");
    const std::string book = "-N" + deep + "/book";
    ASSERT_EQ(run("wait 100\nO\nsnapshot menu1\n0\nsnapshot menu2\nA\nsnapshot authority\n"
                  "Enter\nwait 100\nEnter\nwait 100\nEnter\nwait 100\nQ\nEnter\n",
                  {book}),
              1);
    const std::string list_line = row("menu1", 4);
    EXPECT_TRUE(list_line.starts_with("C - Name of list file /")) << list_line;
    EXPECT_EQ(list_line[39], ' ') << list_line;
    EXPECT_TRUE(list_line.substr(40).starts_with("U - Intelligent flip? ")) << list_line;
    EXPECT_EQ(list_line.find(".LST", 40), std::string::npos) << list_line;

    const struct {
        int row;
        const char* left;
        const char* value_end;
    } lines[] = {
        {3, "B - Set Country", "No block delete"},
        {4, "C - Caps lock correction? ", nullptr},
        {6, "E - Edit matched pair table", " Yes"},
        {7, "F - Save matched pair table", nullptr},
    };
    for (const auto& line : lines) {
        const std::string shown = row("menu2", line.row);
        EXPECT_TRUE(shown.starts_with(line.left)) << shown;
        if (line.value_end) {
            EXPECT_TRUE(shown.ends_with(line.value_end)) << shown;
        }
    }
    // A screen of one column keeps the whole width for its lines.
    EXPECT_EQ(row("authority", 5), "D - Automatically add to table of authorities? No");
}

TEST_F(EditOptionsTest, TheInformationScreenDescribesTheSessionAndTheFolders)
{
    make_index();
    ASSERT_EQ(run("wait 100\nRight*6\nDown*7\nEnter\nsnapshot information\nEnter\nQ\nEnter\n", {"-N" + index()}), 1);
    const std::string path = folder.path().string();
    EXPECT_EQ(row("information", 0), "Windows major.minor version = 10.0");
    EXPECT_EQ(row("information", 1).rfind("Windows version description = Linux ", 0), 0u);
    EXPECT_EQ(row("information", 2), "Windows  is in use");
    EXPECT_EQ(row("information", 3), "Time this session: 0 hr, 0 min, 0 seconds");
    EXPECT_EQ(row("information", 4), "Autocomplete is On.  Cumulative backups are Off");
    EXPECT_EQ(row("information", 5).rfind("Index description: Created ", 0), 0u);
    EXPECT_EQ(row("information", 6), "Options loaded: default.");
    EXPECT_EQ(row("information", 7),
              "Automatic merge On.  Automatic sort On.  Cross reference check: Off");
    EXPECT_EQ(row("information", 8).rfind("Maximum length: 300.  RAM available: ", 0), 0u);
    // The new index holds only its query, which takes no room in the pool.
    EXPECT_EQ(row("information", 9).rfind("Average length 0.  Total entries/Maximum 2/", 0), 0u)
        << row("information", 9);
    EXPECT_EQ(row("information", 10), "Version: Veldor Version 9.10R046");
    EXPECT_EQ(row("information", 11), "Veldor Default Directory: " + path);
    EXPECT_EQ(row("information", 12), "Veldor Environment Variable: not defined");
    EXPECT_EQ(row("information", 14), "Font: . point size: 0");
    EXPECT_EQ(row("information", 15).rfind("Date compiled: ", 0), 0u);
    EXPECT_EQ(row("information", 20), "Press any key ==>");
}

// Automatic sort switched off and the font changed in the same visit of menu 1: the program
// leaves for the font program from the menu, and the entries the pool held are written first.
TEST_F(EditOptionsTest, AutomaticSortSwitchedOffThenTheFontKeepsTheEntriesTyped)
{
    make_index();
    ASSERT_EQ(run("wait 100\nA\ntype banana, 5\nEnter\ntype apple, 7\nEnter\nF1\nwait 100\n"
                  "O\nJ\nn\nsnapshot off\nT\n",
                  {"-N" + index()}),
              22);
    EXPECT_EQ(row("off", 11).substr(0, 17), "J - Autosort  Off");
    EXPECT_TRUE(testing::contains(folder.read("book1.IND"), std::string("apple, 7\0", 9)));
    EXPECT_TRUE(testing::contains(folder.read("book2.IND"), std::string("banana, 5\0", 10)));
}

// The font asked for from the editor, by General Options 1 T or by Options, Font, while the
// terminal shows less than the screen size saved in veldor.ini: the file keeps the size saved.
// So does a new width chosen in General Options 1 for the height.
TEST_F(EditOptionsTest, TheFontFromTheEditorKeepsTheScreenSizeSaved)
{
    const std::string saved = "; Veldor Version 9.10R046 initialization file\r\n"
                              "; you can edit the numbers but do not change the order of the lines\r\n"
                              "  120\t; console screen width\r\n"
                              "   40\t; console screen height\r\n"
                              "  850\t; active code page\r\n"
                              "   16\t; font size\r\n"
                              "Lucida Console\r\n"
                              "; end of ini file\r\n";
    struct Way {
        const char* what;
        const char* script;
        int code;
    };
    const Way ways[] = {{"General Options 1, T", "wait 100\nO\nT\n", 22},
                        {"Options, Font", "wait 100\nRight*4\nDown*12\nEnter\n", 24}};
    make_index();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        folder.write("veldor.ini", saved);
        EXPECT_EQ(run(way.script, {"-N" + index()}), way.code);
        EXPECT_EQ(folder.read("veldor.ini"), saved);
    }
    // A new width chosen and saved keeps the height saved, which the terminal does not show;
    // the width the terminal shows already, chosen, is a change to save all the same.
    for (const char* width : {"90", "100"}) {
        SCOPED_TRACE(width);
        folder.write("veldor.ini", saved);
        EXPECT_EQ(run("resize 100 30\nwait 100\nO\nN\nBackspace*3\ntype " + std::string(width) +
                          "\nEnter\nEnter\nY\nwait 100\nQ\nEnter\n",
                      {"-N" + index()}),
                  1);
        std::string narrower = saved;
        narrower.replace(narrower.find("  120"), 5, std::string(5 - std::strlen(width), ' ') + width);
        EXPECT_EQ(folder.read("veldor.ini"), narrower);
    }
}

// A code page chosen in General Options 1 and saved on leaving it is the one "veldor.ini" holds,
// and so the one the next start shows.
TEST_F(EditOptionsTest, ACodePageChosenAndSavedIsTheOneTheNextStartShows)
{
    make_index();
    ASSERT_EQ(run("wait 100\nO\nP\nUp\nEnter\nEsc\nsnapshot change\nY\nwait 100\nEnter\n"
                  "snapshot save\nY\nwait 100\nQ\nEnter\n",
                  {"-N" + index()}),
              1);
    EXPECT_TRUE(testing::contains(screen("change"), "Change current code page to 437?"))
        << screen("change");
    EXPECT_TRUE(
        testing::contains(screen("save"), "Do you want to save the changes to the code page?"))
        << screen("save");
    // The screen was 80 by 25, and no font was set.
    EXPECT_EQ(folder.read("veldor.ini"),
              "; Veldor Version 9.10R046 initialization file\r\n"
              "; you can edit the numbers but do not change the order of the lines\r\n"
              "   80\t; console screen width\r\n"
              "   25\t; console screen height\r\n"
              "  437\t; active code page\r\n"
              "    0\t; font size\r\n"
              "\r\n"
              "; end of ini file\r\n");

    ASSERT_EQ(run("wait 100\nO\nsnapshot again\nF1\nQ\nEnter\n", {"-N" + index()}), 1);
    EXPECT_EQ(row("again", 17).substr(0, 40), "P - Set Code Page 437                   ");
}

// A code page chosen in General Options 1 files the entries typed after it by its own letters
// at once, and the first output after the switch is the output of every later session. 850 to
// 437: alpha (0xE0, O with an acute accent in 850) is filed under A; O with a stroke, typed
// before the switch, is a yen sign in 437, filed under no letter, and named as left out. 437 to
// 850: O with an acute accent and O with a stroke are filed under O. The old page's letters
// filed alpha with the O's and O with a stroke nowhere, and the output took the first-letter
// table the editor started with, so the first output and the later ones differed.
TEST_F(EditOptionsTest, ACodePageChosenFilesTheEntriesTypedAfterItByItsLetters)
{
    const std::string print = std::string(VELDOR_BIN_DIR) + "/vd9print.vdc";
    struct Case {
        const char* ini_page;  // the code page veldor.ini names at start; none: 850
        std::string before;    // typed before the switch
        const char* move;      // the key that highlights the other page
        std::string after;     // typed after it
        const char* batch;     // the batch file the entries typed after it are in
        std::vector<std::string> stored;
        std::vector<std::string> written;  // the letters and entries of the quick text file
        std::vector<std::string> named;    // what the box after the output says, if any
    };
    const std::vector<Case> cases = {
        {nullptr, "type \u00D8rsted, 140\nEnter\ntype \u00D8stergaard, 57\nEnter\n", "Up",
         "type \u03B1-helix, 63\nEnter\n", "book1.IND", {std::string("\xE0-helix, 63\0", 12)},
         {"A", "\xE0-helix  63"},
         {"2 entries left out: code page 437 files them under", "\u00A5rsted, 140",
          "\u00A5stergaard, 57"}},
        {"437", "", "Down", "type \u00D3scar, 77\nEnter\ntype \u00D8rsted, 140\nEnter\n",
         "book7.IND", {std::string("\xE0scar, 77\0", 10), std::string("\x9Drsted, 140\0", 12)},
         {"O", "\x9Drsted  140", "\xE0scar  77"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        std::filesystem::remove(folder / "veldor.ini");
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with("book"))
                std::filesystem::remove(entry.path());
        make_index();
        // Autocomplete off: its table's notice of entries without a letter is not looked at here.
        ASSERT_EQ(run("wait 100\nRight*4\nDown*11\nEnter\ny\nwait 100\nQ\nEnter\n",
                      {"-N" + index()}),
                  1);
        for (const char* name : {"TXTDEFAULT.VWP", "rtfv9init.txt"})
            std::filesystem::copy_file(std::filesystem::path(VELDOR_BIN_DIR) / name,
                                       folder / name,
                                       std::filesystem::copy_options::overwrite_existing);
        folder.write("TXTDEFAULT.QSU", "; Quick TXT\r\nRIGHT_MARGIN 250\r\nHEAD_LETTER 1\r\n");
        if (c.ini_page)
            folder.write("veldor.ini", std::string("   80\t; console screen width\r\n"
                                                   "   25\t; console screen height\r\n  ") +
                                           c.ini_page + "\t; active code page\r\n"
                                                        "    0\t; font size\r\n");
        ASSERT_EQ(run("wait 100\nA\n" + c.before + "F1\nwait 100\nO\nP\n" + c.move +
                          "\nEnter\nEsc\nY\nwait 100\nEnter\nY\nwait 100\nA\n" + c.after +
                          "F1\nwait 100\nT\n",
                      {"-N" + index()}),
                  EXIT_QUICK_TEXT)
            << folder.read("dump.txt");
        for (const std::string& record : c.stored)
            EXPECT_TRUE(testing::contains(folder.read(c.batch), record)) << record;
        // The output the launcher starts then, and the one of the next session.
        std::vector<std::vector<std::string>> outputs;
        for (const char* file : {"book.000.TXT", "book.001.TXT"}) {
            if (!outputs.empty()) {
                ASSERT_EQ(run("wait 100\nT\n", {"-N" + index()}), EXIT_QUICK_TEXT)
                    << folder.read("dump.txt");
            }
            ASSERT_EQ(run_in_folder(print, "wait 100\nsnapshot left\nEnter\nwait 100\nEnter\n",
                                    {"-N" + index(), "-T"}),
                      0)
                << folder.read("dump.txt");
            EXPECT_EQ(testing::contains(screen("left"), "left out"), !c.named.empty())
                << screen("left");
            for (const std::string& named : c.named)
                EXPECT_TRUE(testing::contains(screen("left"), named)) << named;
            std::vector<std::string> written;
            for (const std::string& line :
                 testing::lines_of(testing::without(folder.read(file), "\r")))
                if (!line.empty() && !testing::contains(line, "book"))
                    written.push_back(line);
            outputs.push_back(written);
        }
        EXPECT_TRUE(std::search(outputs.front().begin(), outputs.front().end(),
                                c.written.begin(), c.written.end()) != outputs.front().end())
            << ::testing::PrintToString(outputs.front());
        EXPECT_EQ(outputs.front(), outputs.back());
    }
}

// Automerge, the page number increment and the type of screen list of General Options 1, and
// Merge Options Menu 2's acceptable page numbers, are the index's own: changed after the
// defaults were saved, they are what the index has when it is opened again, and the merge
// definition saved from that menu does not hold the page numbers.
TEST_F(EditOptionsTest, WhatTheIndexKeepsOfItsOptionsOutlivesTheDefaults)
{
    make_index();
    ASSERT_EQ(run("wait 100\nO\nEsc\nd\nK\nN\nR\nBackspace*4\ntype 5\nEnter\nW\nUp\nEnter\n"
                  "Enter\nwait 100\nM\nC\n0\nB\nBackspace*4\ntype 7\nEnter\nEsc\nd\n"
                  "snapshot merge\nEnter\nEnter\nM\nwait 100\nQ\nEnter\n",
                  {"-N" + index()}),
              1);
    EXPECT_TRUE(testing::contains(screen("merge"), "B - Lowest acceptable page number 7"))
        << screen("merge");
    EXPECT_EQ(option_row("default9.op9", "INSTAMERGE"), "1");
    EXPECT_EQ(option_row("default9.op9", "PAGE_INCREMENT"), "0");
    EXPECT_EQ(option_row("default9.op9", "FORMATTED_LIST"), "2");
    EXPECT_FALSE(testing::contains(folder.read("default9.mr9"), "ACCEPTABLE"));
    EXPECT_EQ(definition_row("INSTAMERGE"), "0");
    EXPECT_EQ(definition_row("PAGE_INCREMENT"), "5");
    EXPECT_EQ(definition_row("FORMATTED_LIST"), "1");
    EXPECT_EQ(definition_row("LOWEST_ACCEPTABLE_PAGE"), "7");

    ASSERT_EQ(run("wait 100\nO\nsnapshot again\nF1\nQ\nEnter\n", {"-N" + index()}), 1);
    for (const char* line : {"K - Automerge  Off", "R - Page/entry number increment 5",
                             "W - Type of screen list  Truncated"})
        EXPECT_TRUE(testing::contains(screen("again"), line)) << line << "\n" << screen("again");
}

TEST_F(EditOptionsTest, ATerminalResizedInTheMenuIsNoScreenSizeToSave)
{
    make_index();
    // No size was ever asked for: the screen follows the terminal, and leaving the menu after
    // the terminal grew asks nothing.
    ASSERT_EQ(run("wait 100\nO\nresize 100 30\nwait 100\nEnter\nwait 100\nsnapshot left\nQ\n"
                  "Enter\n",
                  {"-N" + index()}),
              1);
    EXPECT_EQ(screen("left").find("screen size"), std::string::npos) << screen("left");
    EXPECT_NE(screen("left").find("M A I N"), std::string::npos) << screen("left");
}

TEST_F(EditOptionsTest, ASizeTypedAsTheTerminalShowsItIsOfferedForSaving)
{
    make_index();
    // No "veldor.ini" yet: the screen follows the terminal, and the width and height typed are
    // the ones it shows. They are asked for all the same, and Yes keeps them.
    ASSERT_EQ(run("size 120 40\nwait 100\nO\nwait 100\nN\ntype 120\nEnter\nwait 100\nO\n"
                  "type 40\nEnter\nwait 100\nEnter\nwait 100\nsnapshot asked\ny\nwait 100\nQ\n"
                  "Enter\n",
                  {"-N" + index()}),
              1);
    EXPECT_TRUE(testing::contains(screen("asked"),
                                  "Do you want to save the changes to the screen size?"))
        << screen("asked");
    EXPECT_NE(folder.read("veldor.ini").find("120"), std::string::npos);
}

}  // namespace
}  // namespace veldor
