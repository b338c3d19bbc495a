/*
 * Drives the list with scripted keys and clicks and compares the drawn rows, the returned code,
 * the result path and the keys handed back. The fixture's constructor fills and draws a list of 32
 * records, and the tests then run show_file_list on it or on a list of their own. The expected
 * rows assume 80 columns and 25 rows, which show 13 records.
 */
#include "console/file_list_view.h"

#include "console/index_descriptions.h"
#include "console/key_reader.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class FileListViewTest : public testing::KeysTest {
protected:
    FileListViewTest()
    {
        // Record 0 is the parent, records 1 to 30 are file100 to file129, and record 31 is the
        // folder "sub".
        add("..", true);
        for (int i = 0; i < 30; ++i)
            add("file" + std::to_string(100 + i) + ".vd9", false, "Index " + std::to_string(i));
        add("sub", true);
        show_file_list_header(*list, 0, LIST_HEADING_ROW, LIST_INDEXES);
    }
    void add(const std::string& name, bool folder, const std::string& description = {})
    {
        plat::fs::FoundFile f;
        f.name = name;
        f.attributes = folder ? plat::fs::ATTR_DIRECTORY : plat::fs::ATTR_ARCHIVE;
        file_list_add(*list, f, "/books");
        // Set on the last record, as file_list_add is expected to append.
        list->files.back().description = description;
        list->files.back().entries = 7;
    }
    std::unique_ptr<FileList> list = file_list_create(0);
};

TEST_F(FileListViewTest, DrawsTheHeadingRulesAndRecords)
{
    // The heading is on row 5, the upper rule on 6, the records from 7, and the lower rule on 20.
    const auto text = dev.text();
    EXPECT_EQ(text[5], "Index name                                Entries      Description");
    EXPECT_EQ(text[6], "\u2191" + [] { std::string s; for (int i = 0; i < 78; ++i) s += "\u2500"; return s; }() + "\u2191");
    EXPECT_EQ(text[7], "..                                      : <DIR>");
    EXPECT_EQ(text[8], "file100.vd9                             :         7 : Index 0");
    EXPECT_EQ(list->end, list_visible_lines());
    EXPECT_EQ(text[20].substr(0, 3), "\u2193");
    EXPECT_EQ(dev.attrs()[7][0], FOLDER_ROW_COLOUR);
}

TEST_F(FileListViewTest, ChoosingGivesTheRecordsPath)
{
    struct Case {
        std::vector<std::uint16_t> keys;
        int want;
        std::string result;
        int first;
    };
    const Case cases[] = {
        {{VK_RETURN}, LIST_CHOSE_PARENT, "/books/..", 0},
        {{VK_DOWN, VK_END}, LIST_CHOSE_FILE, "/books/file100.vd9", 0},
        {{VK_UP, VK_RETURN}, LIST_CHOSE_PARENT, "/books/..", 0},
        // Down past the last visible line scrolls the view by one record.
        {std::vector<std::uint16_t>(13, VK_DOWN), LIST_CHOSE_FILE, "/books/file112.vd9", 1},
        {{VK_F1}, LIST_LEFT, "", 0},
    };
    for (const auto& c : cases) {
        // Starts each case at record 0 again, since the scrolling case leaves first at 1.
        show_file_list_header(*list, 0, LIST_HEADING_ROW, LIST_INDEXES);
        for (auto k : c.keys)
            dev.key(k);
        if (c.keys.size() == 13)
            dev.key(VK_RETURN);
        std::string result = "before";
        EXPECT_EQ(show_file_list(*list, result, 0, LIST_INDEXES), c.want);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(list->first, c.first);
    }
}

TEST_F(FileListViewTest, AFolderGivesItsName)
{
    show_file_list_header(*list, 20, LIST_HEADING_ROW, LIST_INDEXES);
    dev.key(VK_DOWN, testing::ALT).key(VK_RETURN);  // nothing below: Alt+Down acts as Down
    std::string result;
    EXPECT_EQ(show_file_list(*list, result, 10, LIST_INDEXES), LIST_CHOSE_FOLDER);
    EXPECT_EQ(result, "sub");
}

TEST_F(FileListViewTest, KeysOfTheCallerAreHandedBack)
{
    // F4 arrives as KEY_CTRL_B, one of the keys handed back, and the result must stay as it was.
    dev.key(VK_F4);
    std::string result = "kept";
    EXPECT_EQ(show_file_list(*list, result, 0, LIST_INDEXES), LIST_LEFT);
    EXPECT_EQ(result, "kept");
    EXPECT_EQ(key_buffer, std::u16string(1, char16_t{KEY_CTRL_B}));
}

TEST_F(FileListViewTest, ClicksHighlightThenChoose)
{
    dev.click(3, 9).click(3, 9);
    std::string result;
    EXPECT_EQ(show_file_list(*list, result, 0, LIST_INDEXES), LIST_CHOSE_FILE);
    EXPECT_EQ(result, "/books/file101.vd9");

    // A click above the list is the caller's: handed back, the path emptied.
    dev.click(0, 2);
    result = "x";
    EXPECT_EQ(show_file_list(*list, result, 0, LIST_INDEXES), LIST_LEFT);
    EXPECT_EQ(result, "");
    EXPECT_EQ(key_buffer, std::u16string(1, char16_t{KEY_MOUSE_CLICK}));
}

TEST_F(FileListViewTest, TheHelpBoxExplainsTheHighlightedRecord)
{
    testing::ScreenWhileWaiting waiting(dev);
    struct Case {
        int row;
        std::string line;  // inside the box from its left edge, on the row below the highlight
    };
    const Case cases[] = {
        {0, "Click on .. or press <ENTER> to go to parent folder"},
        {3, "Index 2. 01-Jan-1970"},
    };
    for (const auto& c : cases) {
        waiting.clear();
        dev.idle(2000).key(VK_F1);
        std::string result;
        show_file_list(*list, result, c.row, LIST_INDEXES);
        ASSERT_FALSE(waiting.text().empty());
        // The box's border is on the row after the highlight and its first text line on the one
        // after that, hence the 2.
        const std::string& row =
            waiting.text()[static_cast<std::size_t>(list_first_row() + c.row + 2)];
        // Only the first 12 characters are compared, because the box has 38 columns inside and the
        // 51 characters of the parent's text do not fit on one line.
        EXPECT_NE(row.find("│" + c.line.substr(0, 12)), std::string::npos) << row;
        // Closed again once the key came.
        EXPECT_FALSE(screen_shows(c.line.substr(0, 12)));
    }
}

TEST_F(FileListViewTest, ATreeSearchShowsTheFolderOfTheHighlight)
{
    list->mode = 1;
    std::string result;
    // No keys are scripted, so the first read throws, and the path line drawn before it can be
    // checked.
    EXPECT_THROW(show_file_list(*list, result, 2, LIST_INDEXES), ScriptExhausted);
    EXPECT_EQ(dev.text()[1], std::string(17, ' ') + "Path: /books");
}

TEST_F(FileListViewTest, LongNamesAreCutAtTheScreenEdge)
{
    auto wide = file_list_create(0);
    plat::fs::FoundFile f;
    // The name alone is wider than the 80 columns, so nothing of the date or size is seen.
    f.name = std::string(200, 'n');
    f.attributes = plat::fs::ATTR_ARCHIVE;
    file_list_add(*wide, f, "/x");
    file_list_add(*wide, f, "/x");
    show_file_list_header(*wide, 0, LIST_HEADING_ROW, LIST_DATES);
    EXPECT_EQ(dev.text()[7], std::string(80, 'n'));
    EXPECT_EQ(dev.text()[8], std::string(80, 'n'));
}

}  // namespace
}  // namespace veldor
