/*
 * Checks that the authority options survive a save and a load, that a failed save leaves an
 * existing file as it was, and that the binary ".AUT" file is read field by field or refused. The
 * options are globals, so the expected values rest on each test beginning with the start values,
 * and the round trip puts them back between saving and loading. A load closes the stream or file
 * it is given, even when it refuses it, so each load needs a newly opened one.
 */
#include "files/authority_options.h"

#include "binary_bytes.h"
#include "file_size_limit.h"
#include "files/settings_files_fixture.h"
#include "indexdata/authority_settings.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "option_key_line.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::option_key_line;

class AuthorityOptionsTest : public testing::SettingsFilesTest {
protected:
    void load(const std::string& name)
    {
        plat::fs::Stream stream = plat::fs::fopen(folder / name, "rb");
        ASSERT_TRUE(stream);
        EXPECT_EQ(load_authority_options(stream), 0);
        EXPECT_FALSE(stream.is_open());
    }
};

// A few switches start other than their row's default, as the program has always started them.
TEST_F(AuthorityOptionsTest, StartValuesAreTheRowDefaultsWithTheirExceptions)
{
    // The comparison below fails in both directions: for a switch that differs from its row's
    // default without being named here, and for one named here that does not differ.
    const std::set<std::string> changed_at_start = {"LINK_CURRENT_TABLE_OF_AUTHORITIES",
        "AUTOCOMPLETE_ON", "USE_END_TO_SELECT", "REMOVE_SELECTING_TEXT"};
    ASSERT_EQ(authority_options().size(), 13u);
    // The first two rows hold text and have no number to compare.
    for (const OptionDef& row : authority_options().subspan(2))
        EXPECT_EQ(option_number(row) != row.default_value,
                  changed_at_start.contains(row.mnemonic))
            << row.mnemonic;
    EXPECT_EQ(AUTHORITY_DEF, "7.00 authority definition");
    EXPECT_EQ(AUTHORITY_DESCRIPTION, "Default authorities");
}

TEST_F(AuthorityOptionsTest, SavedFileHoldsTheThirteenRowsInOrder)
{
    ASSERT_EQ(save_authority_options(folder / "default9.au9"), 0);
    const std::string text = folder.read("default9.au9");
    EXPECT_TRUE(text.starts_with("; Default authorities\r\n"));
    // The numbers are start values, not row defaults: LINK_CURRENT_TABLE_OF_AUTHORITIES is written
    // as 1 though its row says 0.
    const std::string expected =
        option_key_line("AUTHORITY_DEF", "\"7.00 authority definition\"", 0, 0,
                        "Definition of Version Number of authorities") +
        option_key_line("AUTHORITY_DESCRIPTION", "\"Default authorities\"", 0, 0,
                        "Description of the utlities settings") +
        option_key_line("USE_AUTHORITY_TABLE", "1", 0, 1,
                        "If non-zero authority table is used if present") +
        option_key_line("ADD_TO_AUTHORITY_TABLE", "0", 0, 1,
                        "If non-zero new entries will be added to the table") +
        option_key_line("DISPLAY_ON_LINE", "0", 0, 1,
                        "If non-zero autocomplete text will be shown on edit line") +
        option_key_line("LINK_CURRENT_TABLE_OF_AUTHORITIES", "1", 0, 1,
                        "If non-zero will always open the table when index opened") +
        option_key_line("REGENERATE_AUTHORITY_TABLE", "1", 0, 1,
                        "If non-zero regenerates table after each entry") +
        option_key_line("NON_HIERARCHICAL_LIST", "0", 0, 1,
                        "If non-zero generates a non-hierarchical list") +
        option_key_line("AUTOCOMPLETE_ON", "1", 0, 1, "shows autcomplete on or off") +
        option_key_line("INSERT_AT_CURSOR", "0", 0, 1,
                        "If non-zero inserts autocomplete text at cursor point") +
        option_key_line("USE_AUTOCOMPLETE_ON_EDIT", "0", 0, 1,
                        "If non-zero uses autocomplete on edit screen") +
        option_key_line("USE_END_TO_SELECT", "1", 0, 1,
                        "If non-zero <END> will select from autcomplete") +
        option_key_line("REMOVE_SELECTING_TEXT", "1", 0, 1,
                        "If non-zero, text that broought up the box will be removed");
    // Checked first because substr throws on npos. The text is then compared to its very end, so
    // anything written after the thirteenth row fails as well.
    ASSERT_NE(text.find("AUTHORITY_DEF "), std::string::npos);
    EXPECT_EQ(text.substr(text.find("AUTHORITY_DEF ")), expected);
}

TEST_F(AuthorityOptionsTest, LoadingASavedFileRestoresEveryRow)
{
    AUTHORITY_DESCRIPTION = "House style";
    // Flipping 0 and 1 moves each switch off its start value, so a row lost in saving or loading
    // shows up below.
    for (const OptionDef& row : authority_options().subspan(2))
        set_option_number(row, 1 - option_number(row));
    std::vector<std::int64_t> saved;
    for (const OptionDef& row : authority_options().subspan(2))
        saved.push_back(option_number(row));
    ASSERT_EQ(save_authority_options(folder / "house.au9"), 0);

    // Without these resets the flipped values would still be in memory and the comparison would
    // pass even if the load did nothing.
    reset_settings_files();
    reset_authority_settings();
    reset_program_options();
    load("house.au9");
    std::vector<std::int64_t> loaded;
    for (const OptionDef& row : authority_options().subspan(2))
        loaded.push_back(option_number(row));
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(AUTHORITY_DESCRIPTION, "House style");
    EXPECT_EQ(AUTHORITY_DEF, "7.00 authority definition");
}

TEST_F(AuthorityOptionsTest, AFileSetsOnlyTheKeysItNames)
{
    // Neither key line names AUTHORITY_DESCRIPTION, so the description "Few" can come from the
    // first comment line alone.
    folder.write("few.au9", "; Few\r\n" +
                                option_key_line("INSERT_AT_CURSOR", "1", 0, 1, "") +
                                option_key_line("USE_AUTHORITY_TABLE", "0", 0, 1, ""));
    load("few.au9");
    EXPECT_EQ(INSERT_AT_CURSOR, 1);
    EXPECT_EQ(USE_AUTHORITY_TABLE, 0);
    // Its row default is 0, so the 1 shows that a key left out keeps its value instead of taking
    // the default.
    EXPECT_EQ(REMOVE_SELECTING_TEXT, 1);
    EXPECT_EQ(REGENERATE_AUTHORITY_TABLE, 1);
    EXPECT_EQ(AUTHORITY_DESCRIPTION, "Few");
}

TEST_F(AuthorityOptionsTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    const testing::ScreenWhileWaiting box(dev);
    // Queued before the save because the error box waits for a key: the pause lets the box be
    // captured, and Escape answers it.
    dev.idle(2000).key(plat::con::VK_ESCAPE);
    EXPECT_EQ(save_authority_options(folder / "missing/default9.au9"), -1);
    EXPECT_TRUE(box.shows("Disk full"));
    EXPECT_TRUE(box.shows("missing/default9.au9"));
    EXPECT_FALSE(plat::fs::exists(folder / "missing/default9.au9"));
}

// A full disk keeps the old file whole.
TEST_F(AuthorityOptionsTest, AFullDiskKeepsTheOldFile)
{
    folder.write("default9.au9", "; Old\r\n");
    dev.idle(2000).key(plat::con::VK_ESCAPE);
    {
        // The thirteen rows need far more than 100 bytes, so the new text cannot be written whole.
        // The block ends the limit before the file is read back.
        const testing::FileSizeLimit full(100);
        EXPECT_EQ(save_authority_options(folder / "default9.au9"), -1);
    }
    EXPECT_EQ(folder.read("default9.au9"), "; Old\r\n");
}

// An older binary authority file: two counted texts and up to seven 16-bit switches.
std::string counted(std::string_view text) { return testing::BinaryBytes().text(text).str(); }

// Gives a bare length with no matching text behind it: le16(40) + "abc" promises 40 characters and
// holds 3.
std::string le16(std::int16_t value) { return testing::BinaryBytes().i16(value).str(); }

// Takes fewer than seven numbers as well, to build files that end early.
std::string switches(std::initializer_list<std::int16_t> values)
{
    testing::BinaryBytes bytes;
    for (const std::int16_t value : values)
        bytes.i16(value);
    return bytes.str();
}

struct V8Case {
    const char* label;
    // A string and not a char pointer, because the lengths and switches put zero bytes in the
    // middle.
    std::string bytes;
    std::string description;
    // USE, ADD, DISPLAY, LINK, REGENERATE, NON_HIERARCHICAL, AUTOCOMPLETE_ON
    std::array<std::int16_t, 7> values;
};

// Each case runs as a test of its own with a new fixture, so values that a file does not reach are
// compared with the start values, not with those of the case before.
class AuthorityV8Cases : public AuthorityOptionsTest,
                         public ::testing::WithParamInterface<V8Case> {};

TEST_P(AuthorityV8Cases, ReadsWhatTheFileHolds)
{
    const V8Case& c = GetParam();
    folder.write("old.AUT", c.bytes);
    plat::fs::File file = open_file("old.AUT");
    ASSERT_TRUE(file.is_open());
    // The result is 0 even for the empty or cut file: reading stops early, but that is not
    // reported as an error.
    EXPECT_EQ(load_v8_authority_options(file), 0);
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(AUTHORITY_DESCRIPTION, c.description) << c.label;
    const std::array<std::int16_t, 7> read = {USE_AUTHORITY_TABLE, ADD_TO_AUTHORITY_TABLE,
        DISPLAY_ON_LINE, LINK_CURRENT_TABLE_OF_AUTHORITIES, REGENERATE_AUTHORITY_TABLE,
        NON_HIERARCHICAL_LIST, AUTOCOMPLETE_ON};
    EXPECT_EQ(read, c.values) << c.label;
}

// The start values: 1, 0, 0, 1, 1, 0, 1.
INSTANTIATE_TEST_SUITE_P(
    Files, AuthorityV8Cases,
    ::testing::Values(
        V8Case{"whole", counted("8.00") + counted("Old house") + switches({0, 1, 1, 0, 0, 1, 0}),
               "Old house", {0, 1, 1, 0, 0, 1, 0}},
        // Numbers past 0..1 are kept to it.
        V8Case{"out of range", counted("8.00") + counted("X") + switches({7, -3, 2, 9, -1, 5, 300}),
               "X", {1, 0, 1, 1, 0, 1, 1}},
        // A file that ends early sets what it holds; the rest keep their values.
        V8Case{"short", counted("8.00") + counted("Short") + switches({0, 1}) + "\x01",
               "Short", {0, 1, 0, 1, 1, 0, 1}},
        V8Case{"cut in the description", counted("8.00") + le16(40) + "abc",
               "Default authorities", {1, 0, 0, 1, 1, 0, 1}},
        V8Case{"empty", "", "Default authorities", {1, 0, 0, 1, 1, 0, 1}},
        V8Case{"negative length", le16(-5) + "garbage", "Default authorities",
               {1, 0, 0, 1, 1, 0, 1}},
        // A description longer than its buffer is cut to 254 characters; one with line ends and
        // other control characters loses them, since it becomes the first line of an ".au9".
        V8Case{"long description", counted("8.00") + counted(std::string(600, 'd')) +
                                       switches({1, 0, 0, 1, 1, 0, 1}),
               std::string(254, 'd'), {1, 0, 0, 1, 1, 0, 1}},
        V8Case{"control characters", counted("8.00") + counted("Two\r\nlines\tand\x1a") +
                                         switches({1}),
               "Twolinesand", {1, 0, 0, 1, 1, 0, 1}}),
    [](const ::testing::TestParamInfo<V8Case>& info) {
        // Test names may hold just letters, digits and underscores, so "out of range" becomes
        // out_of_range. Labels must stay distinct after this, since duplicate names are an error.
        // The cast is needed because isalnum is undefined for negative characters.
        std::string name;
        for (const char ch : std::string(info.param.label))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// With the Version 5 or 6 page checks nothing is read: autocomplete must stay off.
TEST_F(AuthorityOptionsTest, OldPageChecksRefuseAnAutFile)
{
    folder.write("old.AUT", counted("8.00") + counted("Old") + switches({0, 1, 1, 0, 0, 1, 0}));
    // One check is on at a time and is cleared at the end of the pass, so each has to refuse the
    // file by itself.
    for (std::int16_t* check : {&VERSION5_PAGE_CHECK, &VERSION6_PAGE_CHECK}) {
        *check = 1;
        plat::fs::File file = open_file("old.AUT");
        EXPECT_EQ(load_v8_authority_options(file), MSG_AUTOCOMPLETE_WARNING);
        EXPECT_FALSE(file.is_open());
        EXPECT_EQ(AUTHORITY_DESCRIPTION, "Default authorities");
        // The file holds 0 for this switch, so 1 means that it was not taken from there.
        EXPECT_EQ(USE_AUTHORITY_TABLE, 1);
        *check = 0;
    }
}

}  // namespace
}  // namespace veldor
