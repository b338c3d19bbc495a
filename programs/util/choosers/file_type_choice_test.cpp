#include "choosers/file_type_choice.h"
#include "export/export_line.h"

#include "keys_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class FileTypeChoiceTest : public testing::KeysTest {};

struct ChoiceCase {
    std::string keys;  // typed; "esc" stands for Esc, "down" for the Down arrow
    int current;
    int want;
};

void script(MemoryDevice& dev, const std::string& keys)
{
    if (keys == "esc")
        dev.key(VK_ESCAPE);
    else if (keys == "down")
        dev.key(VK_DOWN).key(VK_RETURN);
    else
        dev.type(keys);
}

TEST_F(FileTypeChoiceTest, FileTypesByHotLetterArrowsOrEsc)
{
    const ChoiceCase cases[] = {
        {"p", 2, FILE_TYPE_TEXT},      {"D", 0, FILE_TYPE_COMMA_QUOTE},
        {"a", 0, FILE_TYPE_TAB},       {"esc", 2, 2},
        {"esc", 1, 1},                 {"down", 1, FILE_TYPE_TAB},
        {"\n", 1, FILE_TYPE_COMMA_QUOTE},
    };
    for (const ChoiceCase& c : cases) {
        script(dev, c.keys);
        EXPECT_EQ(choose_file_type(c.current), c.want) << c.keys << " from " << c.current;
    }
}

// The export's pop-up offers what the export writes, each under the name its menu shows, so
// that no import type stands for the other program's format.
TEST_F(FileTypeChoiceTest, TheExportOffersTheTypesItWritesUnderTheirOwnNames)
{
    fill_screen();
    EXPECT_THROW(choose_export_file_type(1), ScriptExhausted);
    EXPECT_EQ(cells(26, 2, 9), "Text file");
    EXPECT_EQ(cells(26, 3, 13), "Database file");
    EXPECT_EQ(cells(26, 4, 18), "Cindex export file");

    const ChoiceCase cases[] = {
        {"t", 2, FILE_TYPE_TEXT}, {"d", 0, FILE_TYPE_COMMA_QUOTE}, {"c", 0, EXPORT_CINDEX}, {"esc", 2, 2},
    };
    for (const ChoiceCase& c : cases) {
        script(dev, c.keys);
        EXPECT_EQ(choose_export_file_type(c.current), c.want) << c.keys << " from " << c.current;
    }
}

TEST_F(FileTypeChoiceTest, EncodingsByHotLetterArrowsOrEsc)
{
    const ChoiceCase cases[] = {
        {"a", 1, ENCODING_ANSI},  {"d", 0, ENCODING_CP850}, {"C", 0, ENCODING_CP437},
        {"esc", 2, 2},            {"down", 0, ENCODING_CP850}, {"\n", 2, ENCODING_CP437},
    };
    for (const ChoiceCase& c : cases) {
        script(dev, c.keys);
        EXPECT_EQ(choose_encoding(c.current), c.want) << c.keys << " from " << c.current;
    }
}

// The script runs out while the pop-up waits, which leaves it on the screen to be read.
TEST_F(FileTypeChoiceTest, TheFileTypePopUpListsItsItemsAtColumn26Row2)
{
    fill_screen();
    EXPECT_THROW(choose_file_type(1), ScriptExhausted);
    EXPECT_EQ(cells(26, 2, 15), "Plain Text file");
    EXPECT_EQ(cells(26, 3, 29), "Database file (comma / quote)");
    EXPECT_EQ(cells(26, 4, 27), "Tab delimited database file");
    // The current item is highlighted, the others not.
    EXPECT_NE(dev.attr_at(27, 3), dev.attr_at(27, 2));
}

TEST_F(FileTypeChoiceTest, TheEncodingPopUpFollowsAnExplanationOnAClearedScreen)
{
    fill_screen();
    EXPECT_THROW(choose_encoding(0), ScriptExhausted);
    EXPECT_TRUE(screen_shows("A file made with a Windows program is in ANSI encoding"));
    EXPECT_TRUE(screen_shows("earlier version of VELDOR is in DOS encoding"));
    EXPECT_EQ(cells(10, 10, 23), "ANSI (Windows) encoding");
    EXPECT_EQ(cells(10, 11, 27), "DOS (Codepage 850) encoding");
    EXPECT_EQ(cells(10, 12, 27), "DOS (Codepage 437) encoding");
    // Nothing of what was on the screen is left beside the pop-up.
    EXPECT_EQ(dev.row_text(20), "");
}

}  // namespace
}  // namespace veldor
