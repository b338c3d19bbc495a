// Autocomplete on vd9main's Add only screen, run headless: the headings of the entries stored
// before are offered in a box while a new entry is typed, and one key takes the highlighted one.
// Entries 1 to 3 (Smith, Smythe, and Jones with its subheading Smith) fill the table; the new
// entry is typed on the line of entry 4, screen row 7.

#include "edit_program_fixture.h"
#include "option_key_line.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

std::string option(const std::string& key, const std::string& value)
{
    return testing::option_key_line(key, value, 0, 1, "");
}

// The screen rows of a dump.
std::vector<std::string> rows_of(const std::string& screen)
{
    std::vector<std::string> rows;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

// The row of the box's top border, -1 when no box shows.
int box_top_row(const std::string& screen)
{
    const std::vector<std::string> rows = rows_of(screen);
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (contains(rows[r], "╔"))
            return static_cast<int>(r);
    return -1;
}

class EditAutocompleteTest : public testing::EditProgramTest {
protected:
    // Writes `options` as the authority defaults, stores the three entries, types `script` on
    // the line of entry 4 and snapshots "typed".
    void type_after_headings(const std::string& options, const std::string& script)
    {
        make_index();
        folder.write("default9.au9", "; Test\r\n" + options);
        ASSERT_EQ(run("wait 100\nA\ntype Smith, 5\nEnter\ntype Smythe, 7\nEnter\n"
                      "type Jones, Smith, 9\nEnter\n" +
                          script + "snapshot typed\nF1\nQ\nEnter\n",
                      {"-N" + index()}),
                  1)
            << folder.read("dump.txt");
    }

    // Sets a row of the index's definition file.
    void set_definition_row(const std::string& key, const std::string& value)
    {
        std::istringstream lines(folder.read("book.vd9"));
        std::string written;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first;
            if (words >> first && first == key)
                line = key + " " + value + (line.ends_with("\r") ? "\r" : "");
            written += line + "\n";
        }
        folder.write("book.vd9", written);
    }
};

struct TypedCase {
    const char* label;
    std::string options;
    const char* script;
    const char* line;  // the entry line as it then shows, whole
    bool box;          // whether the box shows
    std::vector<std::string> listed;  // the box's rows, in order
};

class EditAutocompleteCases : public EditAutocompleteTest,
                              public ::testing::WithParamInterface<TypedCase> {};

TEST_P(EditAutocompleteCases, TheLineAndTheBoxShowWhatWasTyped)
{
    const TypedCase& c = GetParam();
    type_after_headings(c.options, c.script);
    const std::string typed = screen("typed");
    EXPECT_TRUE(contains(typed, std::string("\n") + c.line + "\n")) << c.label << "\n" << typed;
    EXPECT_EQ(box_top_row(typed) >= 0, c.box) << c.label << "\n" << typed;
    std::size_t at = 0;
    for (const std::string& heading : c.listed) {
        at = typed.find("║" + heading + " ", at);
        EXPECT_NE(at, std::string::npos) << c.label << ": " << heading << "\n" << typed;
    }
}

const std::string on_line = option("DISPLAY_ON_LINE", "1");
const std::string at_cursor = option("INSERT_AT_CURSOR", "1");

INSTANTIATE_TEST_SUITE_P(
    AddOnly, EditAutocompleteCases,
    ::testing::Values(
        // Both headings are listed, and the rest of the first shows after the typed text (on
        // the line of entry 5: the index's first query and three entries come before it).
        TypedCase{"listed", on_line, "type Sm\n", "5 Smith", true, {"Smith", "Smythe"}},
        TypedCase{"not on the line", "", "type Sm\n", "5 Sm", true, {"Smith", "Smythe"}},
        // A main heading typed whole, and nothing more, completes nothing.
        TypedCase{"exact heading", on_line, "type Smith\n", "5 Smith", false, {}},
        // Under Jones only its subheading is listed.
        TypedCase{"subheading", "", "type Jones, S\n", "5 Jones, S", true, {"Smith"}},
        // At the cursor, the typed text that brought the heading up goes first...
        TypedCase{"at the cursor", at_cursor, "type smi\nShift+End\n", "5 Smith", false, {}},
        // ...or stays, when it is to stay.
        TypedCase{"kept typed text", at_cursor + option("REMOVE_SELECTING_TEXT", "0"),
                  "type smi\nShift+End\n", "5 smiSmith", false, {}},
        // In place of the heading field, the headings before it kept.
        TypedCase{"in the field", "", "type Jones, smi\nShift+End\n", "5 Jones, Smith", false, {}},
        TypedCase{"in the field, no blank", "", "type Jones,smi\nAlt+End\n", "5 Jones, Smith",
                  false, {}},
        // End takes the heading only when it is to select.
        TypedCase{"End selects", "", "type Sm\nEnd\ntype x\n", "5 Smithx", false, {}},
        TypedCase{"End moves", option("USE_END_TO_SELECT", "0"), "type Sm\nLeft\nEnd\ntype x\n",
                  "5 Smx", false, {}},
        // The highlight moves down and back; a page up on the first page stays at its top.
        TypedCase{"next", "", "type Sm\nShift+Down\nCtrl+Shift+E\n", "5 Smythe", false, {}},
        // The box lists the whole level from the first completing heading on: a page up goes
        // to the level's top (Jones) and no further.
        TypedCase{"page up", "", "type Sm\nShift+Down\nShift+PgUp\nShift+PgUp\n", "5 Sm", true,
                  {"Jones", "Smith", "Smythe"}},
        TypedCase{"page up taken", "", "type Sm\nShift+PgUp\nShift+PgUp\nShift+End\n", "5 Jones",
                  false, {}},
        // A click on a heading highlights it, a second one takes it (the box's rows 13 and 14);
        // a click on the top border does nothing.
        TypedCase{"clicked", "", "type Sm\nclick 45 14\nsnapshot once\nclick 45 14\n", "5 Smythe",
                  false, {}},
        TypedCase{"top border", "", "type Sm\nclick 45 12\nShift+End\n", "5 Smith", false, {}},
        // Ctrl+Ins hides the box until the next key.
        TypedCase{"hidden", "", "type Sm\nCtrl+Ins\n", "5 Sm", false, {}},
        TypedCase{"shown again", "", "type Sm\nCtrl+Ins\nRight\n", "5 Sm", true, {"Smith"}}),
    [](const ::testing::TestParamInfo<TypedCase>& info) {
        std::string name;
        for (const char ch : std::string(info.param.label))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// A box that would cover the entry line (row 7) moves above it when there is room for it
// there, else to the bottom of the screen (25 rows).
TEST_F(EditAutocompleteTest, ABoxOverTheEntryLineMovesOffIt)
{
    const struct {
        const char* y;
        const char* height;
        int top;
    } cases[] = {{"6", "3", 1}, {"5", "8", 14}, {"12", "8", 12}};
    for (const auto& c : cases) {
        make_index();
        set_definition_row("AUTOCOMPLETE_BOX_Y", c.y);
        set_definition_row("AUTOCOMPLETE_BOX_H", c.height);
        ASSERT_EQ(run("wait 100\nA\ntype Smith, 5\nEnter\ntype Smythe, 7\nEnter\n"
                      "type Jones, Smith, 9\nEnter\ntype Sm\nsnapshot typed\nF1\nQ\nEnter\n",
                      {"-N" + index()}),
                  1);
        EXPECT_EQ(box_top_row(screen("typed")), c.top) << c.y << "\n" << screen("typed");
    }
}

}  // namespace
}  // namespace veldor
