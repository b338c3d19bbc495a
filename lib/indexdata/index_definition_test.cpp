/*
 * Checks how the definition's settings are written, read back, converted from the old binary form
 * and kept when a write or read fails. The settings are globals, so a round trip writes the file,
 * resets the library state and only then loads: without the reset, values still in memory would
 * pass for values read. Console keys are queued before calls that end the program, and the ending
 * arrives as a thrown ProgramExit. Old binary files are put together by a small builder, whose
 * calls must follow the field order of the reader.
 */
#include "indexdata/index_definition.h"

#include "console/keyboard_macros.h"
#include "console/message_printer.h"
#include "console/program_exit.h"
#include "console_fixture.h"
#include "file_size_limit.h"
#include "kill_at_random.h"
#include "indexdata/char_pickers.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "platform/key_layout.h"
#include "temp_folder.h"
#include "option_key_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

// Both limits are 64-bit because they are passed as row bounds beside each other; i32max belongs
// to the rows whose setting is a 32-bit variable.
constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t i32max = std::numeric_limits<std::int32_t>::max();

using testing::option_key_line;

// The test framework builds a new fixture object for each test, so the folder and the files in it
// are not shared between tests.
class IndexDefinitionTest : public testing::ConsoleTest {
protected:
    // Gives only the path; no file exists there until a test writes one.
    std::string vd9(const std::string& name = "BOOK.vd9") { return folder / name; }
    // A definition file holding the description line and `lines`.
    std::string definition(const std::string& lines)
    {
        // The text after "; " on the first line comes back as INDEX_DESCRIPTION. Each call
        // overwrites the same IN.vd9, so a path from an earlier call then names the new content.
        folder.write("IN.vd9", "; described\r\n" + lines);
        return folder / "IN.vd9";
    }
    testing::TempFolder folder;
};

TEST_F(IndexDefinitionTest, WritesEveryRowWithItsKeyRangeAndComment)
{
    // The first and the last macro slot get different values, so the rows ALT1 (0041) and
    // CTRL_SHIFT12 (e03b) prove both the order of the slots and the four-digit lower-case hex
    // form.
    macro_table[0][0] = 0x41;
    macro_table[47][0] = 0xE03B;
    write_index_definition(vd9());
    const std::string text = folder.read("BOOK.vd9");
    EXPECT_TRUE(text.starts_with("; Created \r\n"));
    // These rows must follow one another without a gap, in this order, with comments compared
    // letter for letter, spelling included. Quotes inside a value are written as \". INSTASORT and
    // unicode_picker_first are taken from the live variables, so their rows follow whatever those
    // hold.
    const std::string expected =
        option_key_line("INF_DEF9", "\"9.10R046 VELDOR Index definition file\"", 0, 0,
                        "text describing veldor version") +
        option_key_line("INDEX_DESCRIPTION", "\"Created \"", 0, 0, "user's description of index") +
        option_key_line("CURRENTLY_OPEN_STRING", "\"OPEN: \"", 0, 0,
                        "line to say if index is open") +
        option_key_line("RECSIZE", "300", 20, 3005, "record length for the index") +
        option_key_line("FILE_FLAG", "1", 0, 1, "If 1 entries are listed in a file") +
        option_key_line("LIST_NAME", "\"\"", 0, 0, "Name of list file") +
        option_key_line("INSTASORT", std::to_string(INSTASORT), 0, 1, "If 1 auto sort is ON") +
        option_key_line("AV_LENGTH", "0", 17, 3005, "* Average length of entries") +
        option_key_line("INSTAMERGE", "1", 0, 1, "If 1 Automatic Merging is ON") +
        option_key_line("STORE_PAGES", "1", 0, i64max, "* Stores page num for auto increment") +
        option_key_line("NO_ROMAN", "1", 0, 1, "If 1 roman page numbers are ignored") +
        option_key_line("SELECT_PATTERN", "\"??\"", 0, 0, "stores expression for selective list") +
        option_key_line("TIME_SO_FAR", "0", 0, i64max, "Stores the time worked on the index") +
        option_key_line("FORMATTED_LIST", "2", 0, 2, "Type of screen listing") +
        option_key_line("ALLOW_SORT", "1", 0, 3, "prevents sort for page order") +
        option_key_line("VERSION5_PAGE_CHECK", "0", 0, 1, "Allows lax v5 page checks") +
        option_key_line("FIELD_COUNT", "0", 0, 20, "Limit to the number of fields") +
        option_key_line("ADD_HYPERTEXT_MARKINGS", "0", 0, 1, "If 1 hypertext markings added") +
        option_key_line("HTEXT_BEFORE", "\"<a href=\\\"#\"", 0, 0, "hypertext before") +
        option_key_line("HTEXT_AFTER", "\"\\\">[*]</a>\"", 0, 0, "hypertext after") +
        option_key_line("CLIP_HTEXT_BEFORE", "\"<a NAME=\\\"\"", 0, 0, "clip htext before") +
        option_key_line("CLIP_HTEXT_AFTER", "\"\\\"></a>\"", 0, 0, "clip htext after") +
        option_key_line("NUMERICAL_FIELD_WIDTH", "4", 0, 20, "field width for hypertext") +
        option_key_line("PAGE_INCREMENT", "0", 0, 1000, "Increment autmatic page no increase") +
        option_key_line("VERSION6_PAGE_CHECK", "0", 0, 1, "Allows lax V6 page checks") +
        option_key_line("OLD_INSTASORT", "1", 0, 1, "Stores previous autosort setting") +
        option_key_line("OLD_INSTAMERGE", "1", 0, 1, "Stores previous auto merge setting") +
        option_key_line("LOWEST_ACCEPTABLE_PAGE", "0", 0, i64max, "Lowest accetpable page number") +
        option_key_line("HIGHEST_ACCEPTABLE_PAGE", std::to_string(i64max), 0, i64max,
                        "Highest accetpable page number") +
        option_key_line("LOWEST_ACCEPTABLE_VOLUME", "0", 0, i64max,
                        "Lowest accetpable volume number") +
        option_key_line("HIGHEST_ACCEPTABLE_VOLUME", "0", 0, i64max,
                        "Highest accetpable volume number") +
        option_key_line("LOWEST_ACCEPTABLE_ROMAN_PAGE", "0", 0, i32max,
                        "Lowest accetpable roman page number") +
        option_key_line("HIGHEST_ACCEPTABLE_ROMAN_PAGE", std::to_string(i32max), 0, i32max,
                        "Lowest accetpable roman page number") +
        option_key_line("LOWEST_ACCEPTABLE_ROMAN_VOLUME", "0", 0, i32max,
                        "Lowest accetpable roman page number") +
        option_key_line("HIGHEST_ACCEPTABLE_ROMAN_VOLUME", std::to_string(i32max), 0, i32max,
                        "Lowest accetpable roman page number") +
        option_key_line("STORE_LINE_NUMBER", "1", 0, i32max, "Stores line number") +
        option_key_line("HTML_INDEX", "0", 0, 2, "If 1 supresses display of HTML codes") +
        option_key_line("HTML_FOLDER", "\"\"", 0, 0, "Folder where html files are") +
        option_key_line("USING_VOLUME_NUMBERS", "0", 0, 2, "Info for page range checks") +
        option_key_line("AUTOCOMPLETE_BOX_X", "0", 1, 200, "Horizontal Pos of autocomplete box") +
        option_key_line("AUTOCOMPLETE_BOX_Y", "0", 1, 200, "Vertical Pos of autocomplete box") +
        option_key_line("AUTOCOMPLETE_BOX_W", "0", 1, 200, "Width of autocomplete box") +
        option_key_line("AUTOCOMPLETE_BOX_H", "0", 1, 200, "Height of autocomplete box") +
        option_key_line("USE_UNICODE_TABLE", std::to_string(unicode_picker_first), 0, 1,
                        "If default character map unicode") +
        option_key_line("PREVIOUS_UNICODE_CHAR", "256", 128, 65535,
                        "Value for last unicode char used") +
        option_key_line("PREVIOUS_CODEPAGE_CHAR", "128", 32, 255, "Value for last codepage char") +
        option_key_line("ALT1", "0041", 48, 100, "List of macros, hex format") +
        option_key_line("ALT2", "0000", 48, 100, "List of macros, hex format");
    // The blank after the key makes the search land on a row, not on a longer word that starts the
    // same way. What stands between the description line and this row is not compared.
    const std::size_t body = text.find("INF_DEF9 ");
    // Must stop the test here: substr with npos as its start would throw.
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(text.substr(body, expected.size()), expected);
    EXPECT_NE(text.find(option_key_line("SHIFT1", "0000", 48, 100, "List of macros, hex format")),
              std::string::npos);
    EXPECT_TRUE(
        text.ends_with(option_key_line("CTRL_SHIFT12", "e03b", 48, 100,
                                       "List of macros, hex format")));
    // 46 settings rows come before ALT1, and 48 macro rows follow: 94.
    EXPECT_EQ(index_definition_options().size(), 94u);
}

TEST_F(IndexDefinitionTest, ReadsBackWhatItWrote)
{
    // Quotes inside the value check that the escaping done on writing is undone on reading.
    INDEX_DESCRIPTION = "My \"book\"";
    CURRENTLY_OPEN_STRING = "CLOSED: ";
    RECSIZE = 3003;
    LIST_NAME = "/tmp/list.LST";
    // Too large for 32 bits, so a reader that went through a 32-bit integer would lose the upper
    // part.
    STORE_PAGES = 123456789012;
    TIME_SO_FAR = 99;
    USING_VOLUME_NUMBERS = 2;
    AUTOCOMPLETE_BOX_X = 7;
    HIGHEST_ACCEPTABLE_VOLUME = 40;
    last_codepage_char = 200;
    // The units not listed are zero, and the comparison after the load covers the whole slot, so
    // nothing may be left behind the third unit.
    macro_table[13] = {0x1b, 0xE000, 0x20};
    write_index_definition(vd9());
    // Puts the settings back to their defaults; from here on a value set above can only come from
    // the file.
    reset_library_state();
    ASSERT_EQ(load_index_definition(vd9()), 0);
    EXPECT_EQ(INDEX_DESCRIPTION, "My \"book\"");
    EXPECT_EQ(CURRENTLY_OPEN_STRING, "CLOSED: ");
    EXPECT_EQ(RECSIZE, 3003);
    EXPECT_EQ(LIST_NAME, "/tmp/list.LST");
    EXPECT_EQ(STORE_PAGES, 123456789012);
    EXPECT_EQ(TIME_SO_FAR, 99);
    EXPECT_EQ(USING_VOLUME_NUMBERS, 2);
    EXPECT_EQ(AUTOCOMPLETE_BOX_X, 7);
    EXPECT_EQ(AUTOCOMPLETE_BOX_Y, 0);  // 0 lies outside 1..200 and takes the default, 0
    EXPECT_EQ(HIGHEST_ACCEPTABLE_VOLUME, 40);
    EXPECT_EQ(last_codepage_char, 200);
    EXPECT_EQ(macro_table[13], (MacroSlot{0x1b, 0xE000, 0x20}));
}

TEST_F(IndexDefinitionTest, ReaderCases)
{
    struct Case {
        const char* what;
        std::string lines;
        std::string version;
        std::int16_t using_volumes;
        std::int32_t box_x;
    };
    // A value outside its row's range gives way to the default and the load still succeeds:
    // USING_VOLUME_NUMBERS 3 is above 2 and becomes 0, while 2 is kept. The record length is the
    // exception, since an unusable one makes the whole definition damaged.
    const Case cases[] = {
        {"no version line keeps the program's", "RECSIZE 200\r\n", INDEX_VERSION_TEXT, 0, 0},
        {"a later version", "INF_DEF9 \"9.5 later\"\r\n", "9.5 later", 0, 0},
        {"volume numbers 'no' is kept", "USING_VOLUME_NUMBERS 2\r\n", INDEX_VERSION_TEXT, 2, 0},
        {"volume numbers out of range", "USING_VOLUME_NUMBERS 3\r\n", INDEX_VERSION_TEXT, 0, 0},
        {"box column 0 takes the default", "AUTOCOMPLETE_BOX_X 0\r\n", INDEX_VERSION_TEXT, 0, 0},
        {"box column in range", "AUTOCOMPLETE_BOX_X 12\r\n", INDEX_VERSION_TEXT, 0, 12},
    };
    for (const Case& c : cases) {
        // Without this, "9.5 later" from the second case could still stand in INF_DEF9 when the
        // third expects the program's own text.
        reset_index_definition();
        // Every case starts with a usable RECSIZE, because a definition without one gives
        // DEFINITION_DAMAGED instead of 0.
        ASSERT_EQ(load_index_definition(definition("RECSIZE 200\r\n" + c.lines)), 0) << c.what;
        EXPECT_EQ(INF_DEF9, c.version) << c.what;
        EXPECT_EQ(USING_VOLUME_NUMBERS, c.using_volumes) << c.what;
        EXPECT_EQ(AUTOCOMPLETE_BOX_X, c.box_x) << c.what;
        EXPECT_EQ(INDEX_DESCRIPTION, "described") << c.what;
    }
}

TEST_F(IndexDefinitionTest, AnEarlierVersionEndsTheProgram)
{
    const std::string name = definition("INF_DEF9 \"8.5 old\"\r\n");
    // Queued first, because the program ends inside the load and there is no later point at which
    // to supply keys.
    dev.key(plat::con::VK_ESCAPE).type("x");
    // Caught by hand, not with EXPECT_THROW, so that the exit code can be checked as well.
    try {
        load_index_definition(name);
        FAIL() << "the program went on";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_TRUE(screen_shows("VELDOR finished"));
}

// At namespace scope so that the reader hooks below can count their calls without capturing
// anything.
int text_reader_calls = 0;
int old_reader_calls = 0;

TEST_F(IndexDefinitionTest, LoadChoosesTheReaderByExtension)
{
    // A missing file gives the same -1 as an unknown extension, and the extension is recognised in
    // upper case too.
    EXPECT_EQ(load_index_definition(folder / "MISSING.vd9"), -1);
    EXPECT_EQ(load_index_definition(folder / "MISSING.VD8"), -1);
    // The content would be a valid definition with record length 100, so RECSIZE still being 300
    // proves that the file was refused by its extension and not read.
    folder.write("BOOK.txt", "; x\r\nRECSIZE 100\r\n");
    EXPECT_EQ(load_index_definition(folder / "BOOK.txt"), -1);
    EXPECT_EQ(load_index_definition(folder / "BOOK"), -1);
    EXPECT_EQ(RECSIZE, 300);

    // The two hooks return different numbers, so the result names the reader that ran: 1 for the
    // text reader's first call, 10 + 1 = 11 for the old one's. The paths loaded do not need to
    // exist, since the hooks open nothing.
    index_definition_text_reader = [](std::string_view) { return ++text_reader_calls; };
    old_index_definition_reader = [](std::string_view) { return 10 + ++old_reader_calls; };
    EXPECT_EQ(load_index_definition("/x/BOOK.VD9"), 1);
    EXPECT_EQ(load_index_definition("/x/BOOK.vd8"), 11);
    // The reset must also remove the hooks, or a later load would go to these counters instead of
    // to a file.
    reset_library_state();
    EXPECT_EQ(index_definition_text_reader, nullptr);
    EXPECT_EQ(old_index_definition_reader, nullptr);
}

TEST_F(IndexDefinitionTest, OpenMarkerIsSetAndTheRestKept)
{
    RECSIZE = 512;
    write_index_definition(vd9());
    // Has to come before the hook is installed, because the reset clears hooks.
    reset_library_state();
    // The launcher's reader takes only the marker; the settings must survive all the same.
    index_definition_text_reader = [](std::string_view) { return 0; };
    // Memory now differs from the 512 in the file. If the marker were written from the settings in
    // memory, or after reading through the hook, 300 would replace 512.
    RECSIZE = 300;
    set_open_marker(vd9(), "CLOSED: ");
    // Removes the hook, so that the next load reads the file itself.
    reset_library_state();
    load_index_definition(vd9());
    EXPECT_EQ(CURRENTLY_OPEN_STRING, "CLOSED: ");
    EXPECT_EQ(RECSIZE, 512);
}

// A definition without a usable record length, or cut off inside its last line, did not read
// whole: what it gave is taken, it is said to be damaged, and the open marker leaves it alone.
TEST_F(IndexDefinitionTest, DefinitionsThatDidNotReadWholeAreDamagedAndLeftAsTheyAre)
{
    RECSIZE = 99;
    INDEX_DESCRIPTION = "My book";
    write_index_definition(vd9());
    const std::string whole = folder.read("BOOK.vd9");
    // Swaps the whole RECSIZE row, from its key to its line end, for one with another value. The
    // length end + 1 - at takes in the line feed, since the new row brings its own line end; all
    // other rows stay as written.
    const auto with_record_length = [&](const std::string& value) {
        std::string text = whole;
        const std::size_t at = text.find("RECSIZE ");
        const std::size_t end = text.find('\n', at);
        return text.replace(at, end + 1 - at, option_key_line("RECSIZE", value, 20, 3005, "x"));
    };
    std::string random(700, '\0');
    // Looks random but is the same in every run. 251 is prime, so the bytes go through all of 0 to
    // 250, NUL and line ends included, before repeating: 13, 151, 38 and so on.
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    // 20 is the lowest length accepted and 19 the first one refused; 17 would be allowed for
    // AV_LENGTH but not here. The file cut by 30 bytes still has its good RECSIZE row, so only the
    // missing end of the last line can give the damage away.
    const Case cases[] = {
        {"whole", whole, 0},
        {"the shortest record length", with_record_length("20"), 0},
        {"random bytes", random, DEFINITION_DAMAGED},
        {"empty", "", DEFINITION_DAMAGED},
        {"cut before the record length", whole.substr(0, whole.find("RECSIZE")), DEFINITION_DAMAGED},
        {"cut inside the last line", whole.substr(0, whole.size() - 30), DEFINITION_DAMAGED},
        {"record length 5", with_record_length("5"), DEFINITION_DAMAGED},
        {"record length 17", with_record_length("17"), DEFINITION_DAMAGED},
        {"record length 19", with_record_length("19"), DEFINITION_DAMAGED},
        {"record length 99999999", with_record_length("99999999"), DEFINITION_DAMAGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("BOOK.vd9", c.bytes);
        // Otherwise the record length of the case before could hide that this file gave none.
        reset_library_state();
        EXPECT_EQ(load_index_definition(vd9()), c.result);
        set_open_marker(vd9(), "CLOSED: ");
        // In the whole file "OPEN: " becomes "CLOSED: ", so the bytes must differ. A damaged file
        // has to stay the same byte for byte, or the defaults standing in for its lost rows would
        // be saved as the index's settings.
        if (c.result == 0)
            EXPECT_NE(folder.read("BOOK.vd9"), c.bytes);  // the marker was written
        else
            EXPECT_EQ(folder.read("BOOK.vd9"), c.bytes);
    }
}

TEST_F(IndexDefinitionTest, NoDefinitionIsMadeForAnIndexWithoutOne)
{
    // The marker is set by reading and writing back, so with nothing to read there must be no
    // write; otherwise a file full of defaults would appear.
    set_open_marker(vd9(), "CLOSED: ");
    EXPECT_FALSE(std::filesystem::exists(vd9()));
}

// A write killed at any moment leaves the definition as it was or as the write makes it.
TEST_F(IndexDefinitionTest, AKilledWriteLeavesTheOldFileOrTheNew)
{
    write_index_definition(vd9());
    const std::string old = folder.read("BOOK.vd9");
    INDEX_DESCRIPTION = "Rewritten";
    // Filling every macro makes the new text differ from the old in all macro rows, so a mixture
    // of the two would be noticed. The last unit is zero to keep each slot terminated.
    for (MacroSlot& slot : macro_table) {
        slot.fill(0x1234);
        slot.back() = 0;
    }
    std::string fresh;
    // Each round starts from the old text, put back by restore. The complete new text is picked up
    // once a write has run to its end, and 20 is the number of rounds asked for.
    testing::kill_at_random_moments(
        {.work = [&] { write_index_definition(vd9()); return true; },
         .whole_done = [&] { fresh = folder.read("BOOK.vd9"); },
         .restore = [&] { folder.write("BOOK.vd9", old); },
         .check =
             [&] {
                 const std::string now = folder.read("BOOK.vd9");
                 // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
                 EXPECT_TRUE(now == old || now == fresh);
             }},
        20);
    // If the two texts were equal, the check above could not tell a finished write from one that
    // never began.
    EXPECT_NE(fresh, old);
}

TEST_F(IndexDefinitionTest, AFileThatCannotBeWrittenEndsTheProgram)
{
    dev.type("x");
    // The write does not make missing parent folders; a path through one ends the program.
    EXPECT_THROW(write_index_definition(folder / "no/such/folder/BOOK.vd9"), ProgramExit);
    EXPECT_TRUE(screen_shows("Can't create |"));
}

// A definition the disk has no room for is said to be so, not blamed on the name, and the
// old file stays.
TEST_F(IndexDefinitionTest, AFullDiskIsSaidToBeFullAndTheOldFileStays)
{
    write_index_definition(vd9());
    const std::string old = folder.read("BOOK.vd9");
    INDEX_DESCRIPTION = "Rewritten";
    dev.type("x");
    {
        // Half the old size cannot hold the new text, which is almost as long as the old one. The
        // inner block lifts the limit before the file is looked at again.
        const testing::FileSizeLimit disk_full(old.size() / 2);
        EXPECT_THROW(write_index_definition(vd9()), ProgramExit);
    }
    EXPECT_TRUE(screen_shows("the disk is probably full"));
    EXPECT_FALSE(screen_shows("bad index name"));
    EXPECT_EQ(folder.read("BOOK.vd9"), old);
}

TEST_F(IndexDefinitionTest, IndexNames)
{
    std::filesystem::create_directories(folder.path() / "IDX");
    const std::string idx = folder / "IDX";
    struct Case {
        std::string name;
        bool check_digit;
        int result;
        std::string after;
    };
    // Only one extension is cut, so "BOOK.vd9.vd9" keeps its first. Length has two limits: 250
    // characters for the file name (251 gives -33) and one for the whole path, which the same 250
    // characters exceed inside the folder (-15) but not at the root. Dot parts are resolved
    // without "x" having to exist, while a missing folder that remains in the path gives -42.
    // Where the check fails, the name comes back as it was given.
    const Case cases[] = {
        {idx + "/BOOK.VD9", true, 0, idx + "/BOOK"},
        {idx + "/BOOK.vd9.vd9", false, 0, idx + "/BOOK.vd9"},
        {idx + "/BOOK2", true, -43, idx + "/BOOK2"},
        {idx + "/BOOK2", false, 0, idx + "/BOOK2"},
        {idx + "/BOOK.txt", true, 0, idx + "/BOOK.txt"},
        // A path holds at most 254 characters; a name of 251 fits only near the root.
        {idx + "/" + std::string(250, 'n'), true, -15, idx + "/" + std::string(250, 'n')},
        {"/" + std::string(250, 'n'), true, 0, "/" + std::string(250, 'n')},
        {"/" + std::string(251, 'n'), true, -33, "/" + std::string(251, 'n')},
        {idx + "/./x/../BOOK", true, 0, idx + "/BOOK"},
        {idx + "/missing/BOOK", true, -42, idx + "/missing/BOOK"},
        {idx + "/", true, -15, idx + "/"},
    };
    for (const Case& c : cases) {
        // A copy, because the check rewrites the name in place.
        std::string name = c.name;
        EXPECT_EQ(check_index_name(name, c.check_digit), c.result) << c.name;
        EXPECT_EQ(name, c.after) << c.name;
    }
    // Comes last, since it changes the working folder of the whole process.
    ASSERT_TRUE(plat::fs::change_folder(idx));
    std::string relative = "BOOK.vd9";
    EXPECT_EQ(check_index_name(relative, true), 0);
    // Compared with the folder the system reports, because that can be spelled differently from
    // idx, for example when a symbolic link is on the way.
    EXPECT_EQ(relative, plat::fs::current_folder() + "/BOOK");
}

TEST_F(IndexDefinitionTest, FileExtensions)
{
    struct Case {
        std::string name, extension, result;
    };
    // Only a dot after the last slash starts an extension, so "/a.b/list" has none. A different
    // extension is kept and the new one put after it, and one that already matches keeps its own
    // case.
    const Case cases[] = {
        {"list.txt", "LST", "list.txt.LST"},   {"list.lst", "LST", "list.lst"},
        {"list", "LST", "list.LST"},           {"/a.b/list", "LST", "/a.b/list.LST"},
        {"/a/list.Lst", "LST", "/a/list.Lst"}, {"/a/x.lst.txt", "lst", "/a/x.lst.txt.lst"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(set_file_extension(name, c.extension), c.result) << c.name;
        // The result refers to the name passed in, so both must show the change.
        EXPECT_EQ(name, c.result);
    }
}

// A ".vd8" file built field by field.
class OldDefinition {
public:
    explicit OldDefinition(const std::string& path)
    {
        plat::fs::OpenFlags flags;
        flags.access = plat::fs::Access::write;
        // Truncating lets a test build a second file under the same name without leftovers of the
        // first.
        flags.create = flags.truncate = true;
        file_ = plat::fs::open(path, flags);
    }
    OldDefinition& text(std::string_view s)
    {
        // Written with its length, so a NUL inside the text reaches the file. The fields carry no
        // tags: a missing one or one of the wrong width shifts everything after it.
        write_counted_string(file_, s);
        return *this;
    }
    OldDefinition& wide(std::u16string_view s)
    {
        write_counted_wstring(file_, s);
        return *this;
    }
    OldDefinition& i16(std::int16_t v)
    {
        write_i16(file_, v);
        return *this;
    }
    OldDefinition& i32(std::int32_t v)
    {
        write_i32(file_, v);
        return *this;
    }
    OldDefinition& i64(std::int64_t v)
    {
        write_i64(file_, v);
        return *this;
    }

private:
    plat::fs::File file_;
};

// Fields 2 to 14 of the current form.
OldDefinition& head(OldDefinition& d, bool short_store_pages = false, bool short_time = false)
{
    d.text("My index").i16(200).i16(1).i16(0).text("/x/LIST.LST").i16(1).i16(60).i16(0);
    // Some early versions hold this as 32 bits. The -1 checks that it is widened with its sign.
    if (short_store_pages)
        d.i32(-1);
    else
        d.i64(77);
    d.i32(0).i16(0).text("A*");
    // The short and the long form hold different times, 500 and 600, so the loaded value shows
    // which width was read.
    if (short_time)
        d.i32(500);
    else
        d.i64(600);
    return d;
}

TEST_F(IndexDefinitionTest, OldDefinitionsAreConverted)
{
    const std::string name = folder / "OLD.vd8";
    {
        // The inner block destroys the builder before the load opens the file.
        OldDefinition d(name);
        d.text("8.20 index definition");
        head(d);
        // Slot 2 gets 150 units, more than a slot holds. The load keeps 99 and a terminator, and
        // must still skip the rest, or the next macro would start in the middle of this one.
        for (int slot = 0; slot < 48; ++slot)
            d.wide(slot == 2 ? std::u16string(150, u'k') : std::u16string(u"m"));
        d.i16(1).i16(0).i16(1).i16(3).i16(1);
        d.text(std::string(150, 'h')).text("after").text("cb").text("ca");
        d.i16(6).i16(2).i16(1).i16(0).i16(0);
        // Lowest and highest alternate, first for pages, then for volumes: 5 to 900 and 1 to 9.
        // The roman limits follow in the same order but in 32 bits, with the bookmarked entry, 33,
        // after them.
        d.i64(5).i64(900).i64(1).i64(9);
        d.i32(1).i32(50).i32(2).i32(8).i32(33);
        d.i16(1).text("/html").i16(7);
    }
    ASSERT_EQ(load_index_definition(name), 0);
    EXPECT_EQ(INDEX_DESCRIPTION, "My index");
    EXPECT_EQ(RECSIZE, 200);
    EXPECT_TRUE(list_on_printer);
    EXPECT_EQ(FILE_FLAG, 0);
    EXPECT_EQ(LIST_NAME, "/x/LIST.LST");
    EXPECT_EQ(AV_LENGTH, 60);
    EXPECT_EQ(INSTAMERGE, 0);
    EXPECT_EQ(STORE_PAGES, 77);
    EXPECT_EQ(SELECT_PATTERN, "A*");
    EXPECT_EQ(TIME_SO_FAR, 600);
    EXPECT_EQ(macro_table[0][0], u'm');
    EXPECT_EQ(macro_table[2][98], u'k');
    EXPECT_EQ(macro_table[2][99], 0);  // cut to the slot and terminated
    EXPECT_EQ(FORMATTED_LIST, 1);
    EXPECT_EQ(FIELD_COUNT, 3);
    EXPECT_EQ(HTEXT_BEFORE, std::string(99, 'h'));
    EXPECT_EQ(HTEXT_AFTER, "after");
    EXPECT_EQ(NUMERICAL_FIELD_WIDTH, 6);
    EXPECT_EQ(HIGHEST_ACCEPTABLE_PAGE, 900);
    EXPECT_EQ(HIGHEST_ACCEPTABLE_ROMAN_VOLUME, 8);
    EXPECT_EQ(STORE_LINE_NUMBER, 33);
    EXPECT_EQ(HTML_INDEX, 1);
    EXPECT_EQ(HTML_FOLDER, "/html");
    EXPECT_EQ(USING_VOLUME_NUMBERS, 0);  // 7 lies outside 0 to 2
}

// Macros of files before version 8.1021 hold the old key codes; later ones hold today's.
TEST_F(IndexDefinitionTest, OldDefinitionMacrosOfEarlyVersionsAreTranslated)
{
    struct Case {
        const char* version;
        std::uint16_t first;
    };
    // The version counts as a number, so 8.10 is 8.1 and lies below 8.1021.
    for (const Case c : {Case{"8.10 index definition", 64977}, Case{"7.00 inf file", 64977},
                         Case{"8.1021 index definition", 1001}}) {
        SCOPED_TRACE(c.version);
        reset_library_state();
        const std::string name = folder / "OLD.vd8";
        {
            OldDefinition d(name);
            d.text(c.version);
            // Only the 7.00 form has the short page field; the wrong width here would misplace the
            // macros.
            head(d, std::string_view(c.version).starts_with("7.00"), false);
            // The units are 1001, 'A' and 1069. Early versions turn the first into 64977 and the
            // last into 57391, while the plain letter stays in each case. The file ends after two
            // macros, which the load accepts.
            d.wide(u"\u03E9A\u042D").wide(u"");
        }
        ASSERT_EQ(load_index_definition(name), 0);
        EXPECT_EQ(macro_table[0][0], c.first);
        EXPECT_EQ(macro_table[0][1], u'A');
        EXPECT_EQ(macro_table[0][2], c.first == 1001 ? 1069 : 57391);
        EXPECT_EQ(macro_table[1][0], 0);
    }
}

// A text ends at its first NUL, as it would in the buffer it was written from.
TEST_F(IndexDefinitionTest, OldDefinitionTextsEndAtTheirFirstNul)
{
    const std::string name = folder / "OLD.vd8";
    {
        OldDefinition d(name);
        // The length is given because a string made from the bare literal would end at the NUL: 2
        // + 1 + 5 = 8 characters. The list name below starts with a NUL and so comes back empty.
        d.text("8.20 index definition").text(std::string("My\0index", 8)).i16(200).i16(0).i16(1);
        d.text(std::string("\0/x/LIST.LST", 12));
    }
    ASSERT_EQ(load_index_definition(name), 0);
    EXPECT_EQ(INDEX_DESCRIPTION, "My");
    EXPECT_EQ(LIST_NAME, "");
}

TEST_F(IndexDefinitionTest, OldDefinitionForms)
{
    const std::string name = folder / "OLD.vd8";
    {
        OldDefinition d(name);
        d.text("7.00 inf file");
        head(d, true, false);
        // A file that stops early is no error: the fields read so far are taken and the settings
        // after them keep their values.
        d.wide(u"z").i16(1);  // ends inside the macros
    }
    ASSERT_EQ(load_index_definition(name), 0);
    EXPECT_EQ(STORE_PAGES, -1);
    EXPECT_EQ(TIME_SO_FAR, 600);
    EXPECT_EQ(macro_table[0][0], u'z');
    EXPECT_EQ(FORMATTED_LIST, 2);  // not reached: kept
    EXPECT_EQ(HIGHEST_ACCEPTABLE_PAGE, i64max);

    reset_library_state();
    {
        OldDefinition d(name);
        d.text("8.00 inf file");
        head(d, false, true);
        d.wide(u"z");
    }
    // Set after the reset, so that the reset cannot undo it. In this mode the file's macros are
    // not taken over.
    start_mode = START_FROM_HANDOVER;
    ASSERT_EQ(load_index_definition(name), 0);
    EXPECT_EQ(TIME_SO_FAR, 500);
    EXPECT_EQ(macro_table[0][0], 0);  // the session's macros stay

    {
        OldDefinition d(name);
        d.text("6.00 something");
    }
    // Version 6.00 is not among the known early forms, so the load ends the program, and the keys
    // must already be waiting.
    dev.key(plat::con::VK_ESCAPE).type("x");
    EXPECT_THROW(load_index_definition(name), ProgramExit);
}

}  // namespace
}  // namespace veldor
