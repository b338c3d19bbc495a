/*
 * Exercises the code dialog and the checks behind it, with queued keys and a captured screen in
 * place of a user. The fixture points the global index path, default folder and unicode table at
 * its own temporary data; the tests then call single helpers or run the whole dialog. Keys have to
 * be queued before the call that reads them, since the dialog returns only once it has an answer.
 * Results are read from the return value, the captured screen, the table in use and the files left
 * in the folder.
 */
#include "editor/new_unicode_character.h"

#include "help_system_fake.h"
#include "indexdata/file_primitives.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/unicode_table.h"
#include "indexdata/vwp_codes.h"
#include "indexdata/word_lists.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

// The index lives in "index/", the default folder is "defaults/".
class NewUnicodeCharacterTest : public testing::KeysTest {
protected:
    // The two folders must differ, because code_in_wp_file answers 1 or 2 by the folder in which
    // it found the code.
    NewUnicodeCharacterTest()
    {
        std::filesystem::create_directory(folder.path() / "index");
        std::filesystem::create_directory(folder.path() / "defaults");
        // Only the part up to the last "/" counts when definitions are looked up, so "book" need
        // not exist as a file.
        index_path = folder / "index/book";
        // No "/" at the end: the lookup puts one between this folder and the file name.
        default_dir = folder / "defaults";
        // A small table, so that the saved file is small.
        const std::array<UnicodeCode, 2> codes = {{{"s{[v]}", 0x161}, {"end", 0}}};
        unicode_table_build(unicode_table, codes);
        // Puts the codes of the table just built in force; add_code makes the same call after it
        // changes the table.
        use_unicode_table_codes();
    }

    // A word-processor definition defining `codes`, as the printing program writes it.
    void write_vwp(const std::string& name, const std::vector<std::string>& codes) const
    {
        plat::fs::OpenFlags flags;
        flags.access = plat::fs::Access::write;
        // Truncating lets a name be written again with no old bytes left behind the new ones.
        flags.create = flags.truncate = true;
        plat::fs::File out = plat::fs::open(folder / name, flags);
        write_counted_string(out, VWP_HEADER);
        write_counted_string(out, "Word processor");
        write_i16(out, 3);
        // The count goes ahead of the pairs and must equal the number written below; as a 16-bit
        // value it allows at most 32767 codes.
        write_i16(out, static_cast<std::int16_t>(codes.size()));
        for (const std::string& code : codes) {
            write_counted_string(out, code);
            write_counted_string(out, "\x1b[" + code);
        }
    }

    // The dialog on U+0107 with `keys` typed.
    int run_dialog(const std::function<void(MemoryDevice&)>& keys, std::uint16_t value = 0x107)
    {
        // Queued first, as the next call does not return until these keys have ended the dialog.
        keys(dev);
        return new_unicode_character(value);
    }

    // Members are built before the constructor's body, which already needs the folder's path.
    testing::TempFolder folder;
    testing::HelpSystemFake help;
};

TEST_F(NewUnicodeCharacterTest, TheProposedCodeIsTheBaseLetterAndTheValue)
{
    // U+0107 and U+0158 have the ASCII base letters c and R; the other two have none and fall back
    // to Z. The value is padded to four digits, so 0x85 gives "0085".
    const struct {
        std::uint16_t value;
        const char* code;
    } cases[] = {
        {0x107, "c{[0107]}"}, {0x158, "R{[0158]}"}, {0x4E00, "Z{[4e00]}"}, {0x85, "Z{[0085]}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposed_unicode_code(c.value), c.code) << c.value;
}

TEST_F(NewUnicodeCharacterTest, ACodeIsPlainAsciiWithoutMarkup)
{
    // Bytes 33 to 126 pass. The blank (32) and 0x7f (127) lie just outside that range, 0x82 well
    // above it. The scan runs from the left, so "c_ d" fails on "_" before it reaches its blank.
    const struct {
        std::string code;
        int result;
    } cases[] = {
        {"c{[0107]}", 1},
        {"c {[0107]}", MSG_REPLACEMENT_CODE_NOT_STANDARD},
        {"\x82{[0107]}", MSG_REPLACEMENT_CODE_NOT_STANDARD},  // an accented letter
        {"c{[0107]}\x7f", MSG_REPLACEMENT_CODE_NOT_STANDARD},
        {"c_{[0107]}", MSG_REPLACEMENT_CODE_HAS_MARKUP},
        {"c^", MSG_REPLACEMENT_CODE_HAS_MARKUP},
        {"c\\", MSG_REPLACEMENT_CODE_HAS_MARKUP},
        {"c_ d", MSG_REPLACEMENT_CODE_HAS_MARKUP},  // the first offending character decides
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_code_text(c.code), c.result) << c.code;
}

// Each default definition is looked for in the index's folder, then in the default folder.
TEST_F(NewUnicodeCharacterTest, CodesOfTheDefaultWordProcessorDefinitionsAreRefused)
{
    const struct {
        const char* file;
        int in_index_folder;
        int in_default_folder;
    } files[] = {
        {"default9.vwp", MSG_CODE_IN_INDEX_DEFAULT9, MSG_CODE_IN_VELDOR_DEFAULT9},
        {"rtfdefault.vwp", MSG_CODE_IN_INDEX_RTFDEFAULT, MSG_CODE_IN_VELDOR_RTFDEFAULT},
        {"txtdefault.vwp", MSG_CODE_IN_INDEX_TXTDEFAULT, MSG_CODE_IN_VELDOR_TXTDEFAULT},
    };
    for (const auto& f : files) {
        // The code looked for is the second of two, so the search has to go past the first.
        write_vwp(std::string("defaults/") + f.file, {"x{[1]}", "c{[0107]}"});
        EXPECT_EQ(code_in_wp_file("c{[0107]}", f.file), 2) << f.file;
        EXPECT_EQ(check_char_in_wp_defaults("c{[0107]}"), f.in_default_folder) << f.file;
        // Both folders now define the code, and the index's folder must win.
        write_vwp(std::string("index/") + f.file, {"c{[0107]}"});
        EXPECT_EQ(code_in_wp_file("c{[0107]}", f.file), 1) << f.file;
        EXPECT_EQ(check_char_in_wp_defaults("c{[0107]}"), f.in_index_folder) << f.file;
        EXPECT_EQ(code_in_wp_file("c{[0108]}", f.file), 0) << f.file;
        // Both copies go before the next round: check_char_in_wp_defaults tries the three names in
        // order, so a default9.vwp left here would answer for rtfdefault.vwp.
        std::filesystem::remove(folder / (std::string("index/") + f.file));
        std::filesystem::remove(folder / (std::string("defaults/") + f.file));
    }
    // A definition that cannot be opened counts as not defining the code.
    EXPECT_EQ(check_char_in_wp_defaults("c{[0107]}"), 0);
}

// The code among the two-letter texts, cut at its first brace and ordered without regard to
// case; the menu answers.
TEST_F(NewUnicodeCharacterTest, TheIllustrationShowsWhereTheCodeSorts)
{
    // The cut code and the 52 pairs are sorted, and up to two neighbours on each side are shown.
    // "c" lands at position 4, so positions 2 to 6 appear. "A" lands at 0 and "zzz" at 52, where
    // the positions beyond the list are skipped and only three lines remain.
    const struct {
        const char* code;
        std::vector<std::string> lines;
    } cases[] = {
        {"c{[0107]}", {"ba", "bz", "c{[0107]}", "ca", "cz"}},
        // A capital sorts among its letter's pairs.
        {"A{[x]}", {"A{[x]}", "aa", "az"}},
        {"Z{[4e00]}", {"ya", "yz", "Z{[4e00]}", "za", "zz"}},
        {"zzz", {"za", "zz", "zzz"}},
    };
    for (const auto& c : cases) {
        testing::ScreenWhileWaiting seen(dev);
        // The wait gives the screen time to be captured; Enter then takes the item the menu starts
        // on, Accept.
        dev.idle(2000).type("\n");
        EXPECT_EQ(show_char_sort_position(c.code, u'ć'), 1) << c.code;
        // Without a captured screen the row lookups below would read past the end of an empty
        // list.
        ASSERT_FALSE(seen.text().empty());
        EXPECT_EQ(seen.text()[12],
                  "    ┌── Illustration of where the code for ć will sort ──┐")
            << c.code;
        std::vector<std::string> lines;
        // The window's borders are on rows 12 and 18, which leaves five rows for text.
        for (int row = 13; row < 18; ++row) {
            const std::string& shown = seen.text()[static_cast<std::size_t>(row)];
            // The border character takes several bytes in UTF-8, so its whole size is skipped, not
            // one byte.
            std::string line = shown.substr(shown.find("│") + std::string("│").size());
            // None of the texts shown holds a blank, so the first blank ends the text; an unused
            // row becomes empty and is not collected.
            line.resize(line.find(' '));
            if (!line.empty())
                lines.push_back(line);
        }
        EXPECT_EQ(lines, c.lines) << c.code;
    }
    // The letter after "\r" in an item's text picks it, hence "b" for "A\rbandon". Escape picks no
    // item and counts as abandoning.
    const struct {
        const char* keys;
        int result;
    } answers[] = {{"E", 0}, {"b", -1}, {"\x1b", -1}, {"\n", 1}};
    for (const auto& a : answers) {
        dev.type(a.keys);
        EXPECT_EQ(show_char_sort_position("c{[0107]}", u'ć'), a.result) << a.keys;
    }
}

// Accepted, the code goes into the table in use and into the default folder's "default9.uni".
TEST_F(NewUnicodeCharacterTest, AnAcceptedCodeIsAddedAndSaved)
{
    testing::ScreenWhileWaiting seen(dev);
    // The first Enter accepts the proposed code, the second takes Accept in the illustration.
    EXPECT_EQ(run_dialog([](MemoryDevice& d) { d.idle(2000).type("\n\n"); }), 0);
    // Rows 4 to 18 are kept; the eight expected lines cover the upper window, rows 4 to 11.
    const std::vector<std::string> dialog(seen.text().begin() + 4, seen.text().begin() + 19);
    const std::vector<std::string> expected = {
        "    ┌────────────── New Unicode character ć ─────────────┐",
        "    │If you would like to add this character to VELDOR   │",
        "    │edit or accept the code suggested below then        │",
        "    │press <ENTER>.                                      │",
        "    │                                                    │",
        "    │If you do not want to add this character, press F1. │",
        "    │Press <CTRL>O for help.                             │",
        "    └────────────────────────────────────────────────────┘",
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(dialog[i], expected[i]) << i;
    EXPECT_NE(seen.text()[13].find("c{[0107]}"), std::string::npos) << seen.text()[13];
    EXPECT_NE(seen.text()[15].find(" Description of Character "), std::string::npos);
    EXPECT_NE(seen.text()[16].find("LATIN SMALL LETTER C WITH ACUTE"), std::string::npos)
        << seen.text()[16];

    // The table is asked with the negated character value and answers with the code's text.
    EXPECT_STREQ(unicode_code_text(-0x107), "c{[0107]}");
    // The new code is stored ahead of the closing "end" entry, whose value is 0.
    EXPECT_EQ(folder.read("defaults/default9.uni"),
              "; Default Unicode Table\r\n0x161\t\ts{[v]}\r\n0x107\t\tc{[0107]}\r\n0x0\t\tend\r\n");
    // The dialog's windows are gone.
    for (const std::string& row : dev.text())
        EXPECT_EQ(row, "");
}

// Every failed check shows its message on the bottom line and the code is edited again; F1
// then gives up with nothing added.
TEST_F(NewUnicodeCharacterTest, AFailedCheckShowsItsMessageAndEditsAgain)
{
    keyword_list_add(keyword_table, "cc", "Carbon copy");
    // Each file defines a code of its own, so the message shows which file and folder refused it.
    write_vwp("index/rtfdefault.vwp", {"r{[0107]}"});
    write_vwp("defaults/txtdefault.vwp", {"t{[0107]}"});
    // check_code stops at the first failure, so each code must get through the checks ahead of the
    // one it is meant for: "cc{[0107]}" is new to the table and its brackets match, and only then
    // is the keyword "cc" found in it.
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"", "standard and non-accented characters"},
        {"s{[v]}", "Replacement code already in use"},
        {"c{[0107]}}", "Unmatched }"},
        {"c[{0107}", "Mismatched []"},
        {"cc{[0107]}", "Replacement code contains a keyword"},
        {"c {[0107]}", "standard and non-accented characters"},
        {"c_{[0107]}", "Replacement code must not include \\, ^, _"},
        {"r{[0107]}", "Replacement code in use in rtfdefault.vwp in index folder"},
        {"t{[0107]}", "Replacement code in use in txtdefault.vwp in VELDOR default folder"},
    };
    for (const auto& c : cases) {
        testing::ScreenWhileWaiting seen(dev);
        // Made a string so that the key sequence can append the Enter to it.
        const std::string code = c.code;
        EXPECT_EQ(run_dialog([&code](MemoryDevice& d) {
                      // The proposal is replaced and rubbed out, leaving the field empty.
                      d.type("x").key(VK_BACK).type(code + "\n").idle(2000).key(VK_F1);
                  }),
                  -1)
            << c.code;
        ASSERT_FALSE(seen.text().empty()) << c.code;
        // Row 24, counted from 0, is the bottom line of the screen.
        EXPECT_NE(seen.text()[24].find(c.message), std::string::npos)
            << c.code << ": " << seen.text()[24];
    }
    // Each run left the dialog before add_code, so neither the table nor the saved file may have
    // changed.
    EXPECT_EQ(unicode_code_text(-0x107), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "defaults/default9.uni"));
}

TEST_F(NewUnicodeCharacterTest, GivingUpAddsNothing)
{
    // The cases share one table and run in order, so a code added by one is still there for the
    // next.
    const struct {
        const char* label;
        std::function<void(MemoryDevice&)> keys;
        int result;
    } cases[] = {
        {"F1", [](MemoryDevice& d) { d.key(VK_F1); }, -1},
        {"abandoned illustration", [](MemoryDevice& d) { d.type("\nb"); }, -1},
        // Edit again goes back to the code, which can then be changed.
        {"edit again", [](MemoryDevice& d) { d.type("\nEq{[1]}\n\n"); }, 0},
        // Ctrl-O shows the help page and edits on.
        {"help", [](MemoryDevice& d) { d.ctrl('o').type("\n\n"); }, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_dialog(c.keys, 0x108), c.result) << c.label;
    }
    // The last two runs each add a code for U+0108; the lookup still gives the one added first.
    EXPECT_EQ(unicode_code_text(-0x108), std::string_view("q{[1]}"));
    // Only the help case presses Ctrl-O, so one command was started, with the page as its last
    // argument.
    ASSERT_EQ(help.spawned.size(), 1u);
    EXPECT_TRUE(help.spawned[0].back().ends_with("add_characters.htm"));
}

}  // namespace
}  // namespace veldor
