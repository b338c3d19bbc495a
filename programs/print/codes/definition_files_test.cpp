/*
 * Exercises the definition readers, writers, loaders and savers on real files in a temporary
 * folder. The input is built byte by byte, read into the global replacement-code table, and
 * checked through that table, the global settings, the screen or the bytes of a saved file. The
 * table, its text store and the settings are shared by all of these calls, so the order of loads
 * within a test matters: a second .VPT or .VWP merges into what the first one left. A store has to
 * be in place before anything is read, and the fixture sees to that.
 */
#include "codes/definition_files.h"

#include "state/entry_buffer.h"
#include "codes/replacement_codes.h"

#include "binary_bytes.h"
#include "console/program_exit.h"
#include "console_fixture.h"
#include "indexdata/vwp_codes.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::BinaryBytes;

// One record of a definition, used for the printer side and the wp side alike. The codes are a
// std::string because they may contain NUL bytes.
struct Code {
    std::string text;
    std::string codes;
};

class DefinitionFilesTest : public testing::ConsoleTest {
protected:
    // Large enough for the small tables used here; a test that wants a full store calls use_store
    // again with its own size.
    DefinitionFilesTest() { use_store(20'000); }
    ~DefinitionFilesTest() override
    {
        reset_replacement_codes();
        reset_entry_buffer();
    }

    // Gives the test an empty table over a new store of `size` bytes. The table is reset first
    // because its rows hold positions in the old block.
    static void use_store(std::int64_t size)
    {
        reset_replacement_codes();
        output_entry_buffer.block.reset(new char[static_cast<std::size_t>(size)]);
        output_entry_buffer.size = size;
        output_entry_buffer.free = 0;
    }

    // A .VPT with the given codes (each printed as wide as its codes) and settings behind them.
    static std::string vpt(std::string_view name, int count, const std::vector<Code>& codes,
                           std::string_view initializer = "\x1B@")
    {
        BinaryBytes bytes;
        bytes.text(DEFINITION_HEADER).text(name).i16(count);
        // The printer length comes before the printed length, and the codes go in raw since their
        // length is already written: "<alpha>" gives 7, its text, 2, 2 and the two code bytes.
        for (const Code& code : codes)
            bytes.text(code.text).i16(static_cast<int>(code.codes.size()))
                .i16(static_cast<int>(code.codes.size())).raw(code.codes);
        bytes.text(initializer).text("init.prn").i16(300).i16(800).i16(0).i16(1);
        return bytes.str();
    }

    // Builds a .VWP up to the end of its records, so that a caller can add its own tail or cut the
    // bytes. `count` is separate from `codes` because the two differ in a partial file: a count of
    // 6 goes with 6 - 4 = 2 records.
    static BinaryBytes vwp_records(std::string_view name, int count, const std::vector<Code>& codes)
    {
        BinaryBytes bytes;
        bytes.text(DEFINITION_HEADER).text(name).i16(4).i16(count);
        for (const Code& code : codes)
            bytes.text(code.text).text(code.codes);
        return bytes;
    }

    // A complete .VWP. The count is the number of codes, and the first four of them stand for the
    // fixed rows.
    static std::string vwp(std::string_view name, const std::vector<Code>& codes)
    {
        BinaryBytes bytes = vwp_records(name, static_cast<int>(codes.size()), codes);
        bytes.text("{\\rtf1").text("\\page").text("doc").text("writer").text("viewer").i16(1)
            .i16(0).text("/opt/rtf/start.txt");
        return bytes.str();
    }

    // Puts the bytes in a file and runs one reader on it directly, so the result comes back
    // without the messages and the key press of the loaders.
    DefinitionRead read(std::string_view bytes, DefinitionRead (*reader)(plat::fs::Stream&))
    {
        folder.write("definition", bytes);
        plat::fs::Stream stream = plat::fs::fopen(folder / "definition", "rb");
        return reader(stream);
    }

    // Copies the texts of rows 0 to N - 1, leaving out the end row. Being copies, they can be
    // compared after later loads have changed the table.
    static std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (int row = 0; row < replacement_code_count; ++row)
            out.emplace_back(code_text(replacement_codes[static_cast<std::size_t>(row)]));
        return out;
    }
    // `index` may equal replacement_code_count, which gives the end row.
    static const ReplacementCode& row(int index)
    {
        return replacement_codes[static_cast<std::size_t>(index)];
    }

    static const std::vector<Code>& fixed_and_two()
    {
        // The first four entries land in rows 0 to 3, the other two in rows 4 and 5. The literals
        // are split after \x1B because a hex escape takes every hex digit that follows, and "a"
        // and "b" are hex digits.
        static const std::vector<Code> codes = {
            {"\\on", "B1"}, {"\\off", "B0"}, {"^on", "U1"}, {"^off", "U0"},
            {"<alpha>", "\x1B" "a"}, {"<beta>", "\x1B" "b"}};
        return codes;
    }

    testing::TempFolder folder;
};

TEST_F(DefinitionFilesTest, FirstFileIntoAnEmptyTableGivesTheFixedRowsItsTexts)
{
    ASSERT_EQ(read(vpt("Laser", 6, fixed_and_two()), read_printer_definition),
              DefinitionRead::loaded);
    EXPECT_EQ(texts(), (std::vector<std::string>{"\\on", "\\off", "^on", "^off", "<alpha>",
                                                 "<beta>"}));
    EXPECT_EQ(printer_codes_of(row(4)), "\x1B" "a");
    EXPECT_EQ(row(4).printed_length, 2);
    // The other side of a new row is its text.
    EXPECT_EQ(wp_codes_of(row(5)), "<beta>");
    EXPECT_EQ(printer_definition_name, "Laser");
    EXPECT_EQ(printer_codes_of(initializer_record), "\x1B@");
    EXPECT_EQ(printer_init_file, "init.prn");
    EXPECT_EQ(normal_text_weight, 300);
    EXPECT_EQ(bold_text_weight, 800);
    EXPECT_EQ(printer_charset, 0);
    EXPECT_EQ(caret_italic, 1);
    // The end row's text is the free position.
    EXPECT_EQ(row(6).text, code_store_free());
}

TEST_F(DefinitionFilesTest, LoadingTheSamePrinterFileTwiceKeepsTheTableSize)
{
    const std::string file = vpt("Laser", 6, fixed_and_two());
    read(file, read_printer_definition);
    const std::int32_t free_after_first = code_store_free();
    ASSERT_EQ(read(file, read_printer_definition), DefinitionRead::loaded);
    EXPECT_EQ(replacement_code_count, 6);
    EXPECT_EQ(printer_codes_of(row(5)), "\x1B" "b");
    // The second load finds all six codes and adds no row, yet it still takes room in the store:
    // loading again is not free of cost.
    EXPECT_GT(code_store_free(), free_after_first);
}

TEST_F(DefinitionFilesTest, PrinterFileAfterWpFileSendsCodesItLacksAsText)
{
    std::vector<Code> wp_codes = fixed_and_two();
    wp_codes.push_back({"<gamma>", "\\g"});
    ASSERT_EQ(read(vwp("Writer", wp_codes), read_wp_definition), DefinitionRead::loaded);
    ASSERT_EQ(read(vpt("Laser", 6, fixed_and_two()), read_printer_definition),
              DefinitionRead::loaded);
    // Six records match rows already there and none is appended, so the seven rows of the .VWP
    // remain.
    ASSERT_EQ(replacement_code_count, 7);
    EXPECT_EQ(printer_codes_of(row(6)), "<gamma>");
    // The printed length follows the substituted text: "<gamma>" has 7 characters.
    EXPECT_EQ(row(6).printed_length, 7);
    EXPECT_EQ(wp_codes_of(row(6)), "\\g");
    EXPECT_EQ(printer_codes_of(row(4)), "\x1B" "a");
    EXPECT_EQ(wp_codes_of(row(4)), "\x1B" "a");
}

TEST_F(DefinitionFilesTest, PartialWpDefinitionTouchesOnlyItsRows)
{
    read(vwp("Writer", fixed_and_two()), read_wp_definition);
    const std::string page_break = page_break_code;
    // "<beta>" is found and changes row 5, while "<delta>" is new and becomes row 6. "<alpha>" is
    // not mentioned and keeps its codes; a complete file would have given it its own text instead.
    BinaryBytes partial = vwp_records("Defined codes 2", 6, {{"<beta>", "B!"}, {"<delta>", "D!"}});
    // Behind the records nothing is read.
    partial.text("INIT").text("PB").text("ext");
    ASSERT_EQ(read(partial.str(), read_wp_definition), DefinitionRead::loaded);
    EXPECT_EQ(texts(), (std::vector<std::string>{"\\on", "\\off", "^on", "^off", "<alpha>",
                                                 "<beta>", "<delta>"}));
    EXPECT_EQ(wp_codes_of(row(4)), "\x1B" "a");
    EXPECT_EQ(wp_codes_of(row(5)), "B!");
    EXPECT_EQ(wp_codes_of(row(6)), "D!");
    EXPECT_EQ(wp_definition_name, "Writer");
    EXPECT_EQ(wp_codes_of(initializer_record), "{\\rtf1");
    EXPECT_EQ(page_break_code, page_break);
}

TEST_F(DefinitionFilesTest, OlderWpFileKeepsTheSettingsItLacks)
{
    BinaryBytes old = vwp_records("Old", 4, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    old.text("INIT").text("PB").text("wri").text("editor").text("lister");
    // Set before the load, so that the checks below can tell a kept value from one the reader
    // overwrote.
    copy_name_to_clipboard = 1;
    auto_open_files = 0;
    wp_init_file = "mine.txt";
    ASSERT_EQ(read(old.str(), read_wp_definition), DefinitionRead::loaded);
    EXPECT_EQ(wp_file_extension, "wri");
    EXPECT_EQ(txt_opener, "lister");
    EXPECT_EQ(copy_name_to_clipboard, 1);
    EXPECT_EQ(auto_open_files, 0);
    EXPECT_EQ(wp_init_file, "mine.txt");
}

TEST_F(DefinitionFilesTest, RefusedFilesChangeNothing)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string long_name(256, 'n');
    // The first case has one blank too many, 18 characters against 17, so matching the start of
    // the header is not enough. The last one ends after wp_type, where the count should begin.
    const std::vector<Case> cases = {
        {"header and a blank",
         BinaryBytes().text("5.00 Veldor Print ").text("X").i16(4).i16(0).str()},
        {"another header", BinaryBytes().text("4.00 Veldor Print").text("X").i16(4).i16(0).str()},
        {"name too long", BinaryBytes().text(DEFINITION_HEADER).text(long_name).i16(4).i16(0).str()},
        {"negative count", BinaryBytes().text(DEFINITION_HEADER).text("X").i16(4).i16(-2).str()},
        {"ends before the count", BinaryBytes().text(DEFINITION_HEADER).text("X").i16(4).str()},
    };
    // The table is filled first so that a refused file has rows, a name and store contents it
    // could damage.
    read(vwp("Writer", fixed_and_two()), read_wp_definition);
    const std::vector<std::string> before = texts();
    const std::int32_t free = code_store_free();
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.bytes, read_wp_definition), DefinitionRead::incompatible) << c.what;
        EXPECT_EQ(texts(), before) << c.what;
        EXPECT_EQ(wp_definition_name, "Writer") << c.what;
        EXPECT_EQ(wp_type, 4) << c.what;
        EXPECT_EQ(code_store_free(), free) << c.what;
    }
}

TEST_F(DefinitionFilesTest, FullStoreOrBrokenRecordStopsKeepingRowsTaken)
{
    struct Case {
        const char* what;
        std::int64_t store;
        std::string bytes;
        int rows;
    };
    const std::vector<Code> codes = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"},
                                     {"e", "5"}, {"f", "6"}};
    // In "cut short" the last record is 6 bytes: a length, "f", a length, "6". Dropping 3 removes
    // the code length and the "6", so the text is still whole. In "negative length" the -5 stands
    // where the third record's text length would be, after two good rows.
    const std::vector<Case> cases = {
        // Row 4's text leaves fewer than 160 bytes.
        {"store full", 175, vwp("W", codes), 4},
                // The last row was taken before its codes ran out.
        {"cut short", 20'000, BinaryBytes(vwp_records("W", 6, codes)).cut(3).str(), 6},
        {"negative length", 20'000,
         vwp_records("W", 6, {{"a", "1"}, {"b", "2"}}).i16(-5).str(), 2},
    };
    for (const Case& c : cases) {
        use_store(c.store);
        EXPECT_EQ(read(c.bytes, read_wp_definition), DefinitionRead::stopped) << c.what;
        EXPECT_EQ(replacement_code_count, c.rows) << c.what;
        // The end row must mark the free position after a stop too, not only after a complete
        // load.
        EXPECT_EQ(row(c.rows).text, code_store_free()) << c.what;
        EXPECT_LE(code_store_free(), c.store) << c.what;
    }
}

TEST_F(DefinitionFilesTest, SavedDefinitionsReadBackWhole)
{
    std::vector<Code> codes = fixed_and_two();
    // The explicit length 2 is needed: without it the string would end at the NUL. The pair shows
    // that codes are saved by length and that 0xFF survives.
    codes.push_back({"<nul>", std::string("\0\xFF", 2)});
    read(vwp("Writer", codes), read_wp_definition);
    read(vpt("Laser", 7, codes, ""), read_printer_definition);
    save_wp_definition(folder / "saved.vwp");
    save_printer_definition(folder / "saved.vpt");
    const std::vector<std::string> saved_texts = texts();

    use_store(20'000);
    // Rows 0 to 3 exist again before the files are read, so both loads merge into them and append
    // only from row 4 on.
    start_fixed_codes();
    plat::fs::Stream wp = plat::fs::fopen(folder / "saved.vwp", "rb");
    ASSERT_EQ(read_wp_definition(wp), DefinitionRead::loaded);
    plat::fs::Stream printer = plat::fs::fopen(folder / "saved.vpt", "rb");
    ASSERT_EQ(read_printer_definition(printer), DefinitionRead::loaded);
    // The fixed rows keep the texts they had; the codes come back.
    ASSERT_EQ(replacement_code_count, 7);
    for (int index = 4; index < 7; ++index)
        EXPECT_EQ(code_text(row(index)), saved_texts[static_cast<std::size_t>(index)]);
    EXPECT_EQ(wp_codes_of(row(6)), std::string("\0\xFF", 2));
    EXPECT_EQ(printer_codes_of(row(1)), "B0");
    EXPECT_EQ(wp_type, 4);
    EXPECT_EQ(wp_definition_name, "Writer");
    EXPECT_EQ(printer_definition_name, "Laser");
    EXPECT_EQ(wp_codes_of(initializer_record), "{\\rtf1");
    EXPECT_EQ(page_break_code, "\\page");
    EXPECT_EQ(rtf_opener, "writer");
    EXPECT_EQ(copy_name_to_clipboard, 1);
    // The file was given as "/opt/rtf/start.txt"; after the round trip only the file name is left.
    EXPECT_EQ(wp_init_file, "start.txt");
    EXPECT_EQ(bold_text_weight, 800);
}

TEST_F(DefinitionFilesTest, SavedWpDefinitionReadsThroughTheEditorsCodeReader)
{
    read(vwp("Writer", fixed_and_two()), read_wp_definition);
    save_wp_definition(folder / "saved.vwp");
    plat::fs::File file = plat::fs::open(folder / "saved.vwp", plat::fs::OpenFlags{});
    StringList list;
    // parse_vwp_codes is a second reader of the same format, so a change to the written layout has
    // to suit both.
    EXPECT_EQ(parse_vwp_codes(file, list), 6);
    EXPECT_EQ(list.items, texts());
}

TEST_F(DefinitionFilesTest, PartialNameSavesOnlyRowsFromFour)
{
    read(vwp("Writer", fixed_and_two()), read_wp_definition);
    // The name alone decides how much is written: the table still has all six rows, but with this
    // prefix only rows 4 and 5 are saved.
    wp_definition_name = "Defined codes";
    save_wp_definition(folder / "partial.vwp");
    plat::fs::File file = plat::fs::open(folder / "partial.vwp", plat::fs::OpenFlags{});
    StringList list;
    // The result is the count stored in the file, 6, not the number of records, 2.
    EXPECT_EQ(parse_vwp_codes(file, list), 6);
    EXPECT_EQ(list.items, (std::vector<std::string>{"<alpha>", "<beta>"}));
}

TEST_F(DefinitionFilesTest, PrcAfterClearHoldsTheFixedRowsAndTheEndRow)
{
    read(vpt("Laser", 6, fixed_and_two()), read_printer_definition);
    clear_code_definitions();
    EXPECT_EQ(replacement_code_count, 4);
    EXPECT_EQ(row(4).text, code_store_free());
    save_prc_definition(folder / "cleared.prc");
    // The row header is 8 + 2 + 2 + 8 = 20 bytes, with 0 at offset 8 and the printed length 2 at
    // offset 10. Both code lengths are 0, so only the text and its NUL follow.
    const auto empty_row = [](BinaryBytes& bytes, std::string_view text) {
        bytes.raw(std::string(8, '\0')).i16(0).i16(2)
            .raw(std::string(8, '\0')).raw(text).raw(std::string(1, '\0'));
    };
    BinaryBytes expected;
    expected.i16(1).i16(4);
    // The fixed rows keep their texts and printed lengths (2 in the file).
    for (const char* text : {"\\on", "\\off", "^on", "^off"})
        empty_row(expected, text);
    // First the end row, a zero header and an empty text, which makes five blocks for a count of
    // 4. Then comes the initializer header with both lengths 0, and three empty counted strings.
    // The whole file is 149 bytes.
    expected.raw(std::string(20, '\0')).raw(std::string(1, '\0'));
    expected.raw(std::string(20, '\0')).text("").text("").text("");
    EXPECT_EQ(folder.read("cleared.prc"), expected.str());
    EXPECT_TRUE(printer_definition_name.empty());
}

TEST_F(DefinitionFilesTest, PrcReplacesTheTable)
{
    read(vwp("Writer", fixed_and_two()), read_wp_definition);
    read(vpt("Laser", 6, fixed_and_two()), read_printer_definition);
    save_prc_definition(folder / "both.prc");
    const std::vector<std::string> saved = texts();
    read(vwp("Other", {{"x", "1"}, {"y", "2"}, {"z", "3"}, {"w", "4"}, {"<new>", "5"}}),
         read_wp_definition);
    // Only "<new>" is appended to the six rows. The first four records go to the fixed rows even
    // though their texts differ.
    ASSERT_EQ(replacement_code_count, 7);

    plat::fs::Stream stream = plat::fs::fopen(folder / "both.prc", "rb");
    ASSERT_EQ(read_prc_definition(stream), DefinitionRead::loaded);
    // "<new>" is gone: a .PRC does not merge.
    EXPECT_EQ(texts(), saved);
    EXPECT_EQ(printer_codes_of(row(5)), "\x1B" "b");
    EXPECT_EQ(wp_codes_of(row(5)), "\x1B" "b");
    EXPECT_EQ(printer_codes_of(initializer_record), "\x1B@");
    EXPECT_EQ(wp_codes_of(initializer_record), "{\\rtf1");
    EXPECT_EQ(printer_definition_name, "Laser");
    EXPECT_EQ(wp_definition_name, "Writer");
}

TEST_F(DefinitionFilesTest, PrcRefusalsAndShortFiles)
{
    start_fixed_codes();
    EXPECT_EQ(read(BinaryBytes().i16(1).i16(10'000).str(), read_prc_definition),
              DefinitionRead::incompatible);
    EXPECT_EQ(replacement_code_count, 4);
    // Two rows whole, the third cut inside its text.
    BinaryBytes rows;
    // A count of 5 announces six row blocks, but the file ends in the third, before the NUL of its
    // text.
    rows.i16(2).i16(5);
    for (const char* text : {"a", "b"})
        rows.raw(std::string(20, '\0')).raw(text).raw(std::string(1, '\0'));
    rows.raw(std::string(20, '\0')).raw("c");
    EXPECT_EQ(read(rows.str(), read_prc_definition), DefinitionRead::stopped);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b"}));
    // The type is taken before the rows, so it stays changed after a stop, and the four earlier
    // rows are not brought back.
    EXPECT_EQ(wp_type, 2);
}

TEST_F(DefinitionFilesTest, PrcBeyondTheStoreEndsTheProgram)
{
    use_store(30);
    BinaryBytes rows;
    // The 40-character text alone exceeds the store of 30 bytes. Unlike a full store during a .VWP
    // load, this ends the program.
    rows.i16(1).i16(1).raw(std::string(20, '\0')).raw(std::string(40, 'x')).raw(std::string(1, '\0'));
    folder.write("big.prc", rows.str());
    plat::fs::Stream stream = plat::fs::fopen(folder / "big.prc", "rb");
    try {
        load_prc_definition(stream);
        FAIL() << "loading went on";
    } catch (const ProgramExit& end) {
        EXPECT_EQ(end.code, 1);
    }
    EXPECT_TRUE(screen_shows("Not enough memory to load printer replacement codes"));
}

TEST_F(DefinitionFilesTest, LoaderShowsTheRefusalAndWaitsForAKey)
{
    folder.write("bad.vpt", BinaryBytes().text("5.00 Veldor Print ").str());
    plat::fs::Stream stream = plat::fs::fopen(folder / "bad.vpt", "rb");
    // The key is queued beforehand because the loader asks for one before it returns.
    dev.type("x");
    EXPECT_EQ(load_printer_definition(stream), 0);
    EXPECT_TRUE(screen_shows("Incompatible format for .VPT file"));
    EXPECT_TRUE(screen_shows("Press any key ==>"));
    // Closing is the loader's task; the readers leave the stream open.
    EXPECT_FALSE(stream.is_open());
}

TEST_F(DefinitionFilesTest, FailedSaveEndsTheProgramAndKeepsTheOldFile)
{
    folder.write("kept.vpt", "old");
    try {
        // The folder does not exist, so the new file cannot be created and the message is "Can't
        // save", not "Disk full".
        save_printer_definition(folder / "no-such-folder/x.vpt");
        FAIL() << "saving went on";
    } catch (const ProgramExit& end) {
        EXPECT_EQ(end.code, 1);
    }
    EXPECT_TRUE(screen_shows("Can't save"));
    EXPECT_EQ(folder.read("kept.vpt"), "old");
}

}  // namespace
}  // namespace veldor
