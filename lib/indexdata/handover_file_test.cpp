/*
 * Pins down the layout of the hand-over file and how its two readers treat it. The settings are
 * global variables, so a test sets them, writes the file, and compares either its raw bytes or the
 * variables after reading it back. Between writing and reading back, reset_library_state must run,
 * or the old values would still be in memory and a field that was never read would pass. Other
 * tests write short or out-of-range files by hand, or block the write, to reach the paths where
 * variables stay as they were or the program ends.
 */
#include "indexdata/handover_file.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/message_printer.h"
#include "console/program_exit.h"
#include "console_fixture.h"
#include "indexdata/authority_settings.h"
#include "indexdata/char_pickers.h"
#include "indexdata/file_primitives.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"
#include "platform/key_layout.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veldor {
namespace {

// Little-endian bytes, built independently of the writer.
struct Bytes {
    std::string out;
    Bytes& i16(std::int64_t v) { return n(v, 2); }
    Bytes& i32(std::int64_t v) { return n(v, 4); }
    Bytes& i64(std::int64_t v) { return n(v, 8); }
    // Appends the low `width` bytes of v, lowest first: 300 is 0x012C and becomes 2C 01. The cast
    // to unsigned makes the shift of a negative number yield its two's complement bytes.
    Bytes& n(std::int64_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            out += static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    // A 16-bit count and then the characters, with no terminator, so an empty text takes two
    // bytes.
    Bytes& cs(const std::string& s) { i16(static_cast<std::int64_t>(s.size())); out += s; return *this; }
    // An empty wide text is not empty in the file: the count 2 is followed by one 16-bit zero,
    // four bytes in all.
    Bytes& empty_cws() { return i16(2).i16(0); }
    Bytes& raw(const ByteTable& t) { out.append(reinterpret_cast<const char*>(t.data()), t.size()); return *this; }
    Bytes& zeros(std::size_t count) { out.append(count, '\0'); return *this; }
};

// A table whose bytes rise by one from `start` and wrap past 255 to 0. Tables with different
// starts differ at each position, so two tables written in each other's place are noticed.
ByteTable pattern(int start)
{
    ByteTable t;
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<std::uint8_t>(start + static_cast<int>(i));
    return t;
}

class HandoverFileTest : public testing::ConsoleTest {
protected:
    // The path has no extension; the writer and the readers add ".tmp" themselves.
    HandoverFileTest() { index = folder / "BOOK"; }

    // Leaves only fields of fixed size, so that the file's length can be checked. A text field
    // added to the file has to be cleared here too if its initial value is not empty.
    void empty_all_texts()
    {
        for (std::string* s : {&INDEX_DESCRIPTION, &SEE_TEXT, &BEFORE_SEE_ALSO, &SEE_SEPARATOR,
                               &HTEXT_BEFORE, &HTEXT_AFTER, &CLIP_HTEXT_BEFORE, &CLIP_HTEXT_AFTER,
                               &HTML_FOLDER, &see_also_sort_text, &SELECT_PATTERN, &LIST_NAME, &SEE,
                               &default_dir, &SOFT_COMMA_REPLACEMENT_TEXT,
                               &SEE_ALSO_REPLACEMENT_TEXT})
            s->clear();
        key_buffer.clear();
    }
    std::string file_bytes() { return folder.read("BOOK.tmp"); }

    testing::TempFolder folder;
    std::string index;
};

TEST_F(HandoverFileTest, WritesTheFieldsInOrder)
{
    empty_all_texts();
    RECSIZE = 300;
    session_start_time = 1700000000;
    FIRST_LETTER_TABLE = pattern(1);
    WBW_TABLE = pattern(2);
    LBL_TABLE = pattern(3);
    caps_table = pattern(4);
    legacy_option_bytes.fill(9);
    // Too large for 32 bits, so a field written narrower than 64 bits would lose its upper part.
    HIGHEST_ACCEPTABLE_PAGE = 1234567890123;
    AUTOCOMPLETE_BOX_H = 8;
    AUTOCOMPLETE_BOX_W = 40;
    ASSERT_EQ(write_handover_file(index, 7), 0);

    Bytes b;
    b.i16(300).cs("").cs("").i16(SEE_TYPE).cs("").cs("").i16(ROMAN_POS).i16(SEE_POS);
    b.i16(INSERT_FLAG).i16(NO_ROMAN).i16(7).i64(1700000000).i16(INSTASORT).i16(BEEP_ON);
    b.raw(FIRST_LETTER_TABLE).i16(1).empty_cws();
    // With the slots counted as one field, this is field 18, which makes AUTOCOMPLETE_BOX_W below
    // field 58, the last one resume_from_handover_file takes.
    for (int slot = 0; slot < 48; ++slot)
        b.empty_cws();
    b.i32(SAVE_INTERVAL).i64(TIME_SO_FAR).i16(FORMATTED_LIST).i16(ALLOW_SORT);
    // These 17 zero bytes are field 25 and stay zero although legacy_option_bytes is filled with
    // 9; that array is written much later, as field 80.
    b.i16(VERSION5_PAGE_CHECK).i16(VERSION6_PAGE_CHECK).zeros(17).i16(FIELD_COUNT);
    b.i16(ADD_HYPERTEXT_MARKINGS).cs("").cs("").cs("").cs("").i16(NUMERICAL_FIELD_WIDTH);
    b.i16(USE_AUTHORITY_TABLE).i16(AUTOCOMPLETE_ON).i16(ADD_TO_AUTHORITY_TABLE);
    b.i16(REGENERATE_AUTHORITY_TABLE).i16(NON_HIERARCHICAL_LIST).i16(DISPLAY_ON_LINE);
    b.i16(LINK_CURRENT_TABLE_OF_AUTHORITIES).i16(PAGE_INCREMENT).i16(OLD_INSTASORT);
    b.i16(OLD_INSTAMERGE).i64(LOWEST_ACCEPTABLE_PAGE).i64(1234567890123);
    b.i64(LOWEST_ACCEPTABLE_VOLUME).i64(HIGHEST_ACCEPTABLE_VOLUME);
    b.i32(LOWEST_ACCEPTABLE_ROMAN_PAGE).i32(HIGHEST_ACCEPTABLE_ROMAN_PAGE);
    b.i32(LOWEST_ACCEPTABLE_ROMAN_VOLUME).i32(HIGHEST_ACCEPTABLE_ROMAN_VOLUME);
    b.i16(USING_VOLUME_NUMBERS).i32(STORE_LINE_NUMBER).i16(HTML_INDEX).cs("");
    b.i32(AUTOCOMPLETE_BOX_X).i32(AUTOCOMPLETE_BOX_Y).i32(8).i32(40);
    b.raw(WBW_TABLE).raw(LBL_TABLE).i16(SORT_NUMBERS).i16(NUM_LENGTH).i16(SORT_ROMAN);
    b.i16(WIGGLY_MOVE).cs("").i16(PREP_FLAG).i16(SORT_FLAG).i16('A').i16('Z').raw(caps_table);
    b.cs("").i32(0).i64(STORE_PAGES).i16(INSTAMERGE).i16(AV_LENGTH).cs("").i16(0).cs("");
    // zeros(0) adds nothing. `out.append` returns the string and not Bytes, so the chain has to
    // end here.
    b.i16(1).zeros(0).out.append(17, '\x09');
    b.cs("").i16(COUNTRY_CODE).i16(0).cs("").i16(SQUASH).i16(REPLACE_SOFT_COMMAS).cs("").cs("");
    b.i16(REPLACE_PRCS).i16(IGNORE_NUM_LOCK).i16(TRANSLATE_TO_ANSI_FOR_CLIPBOARD).i16(EXPAND_PRCS);
    // 256 and 128 are the initial last_unicode_char and last_codepage_char, which this test leaves
    // alone.
    b.i32(unicode_picker_first).i32(256).i32(128).i16(RE_MERGE);
    // Four tables of 256 bytes make 1,024, and the other fields with empty texts make 476.
    EXPECT_EQ(b.out.size(), 1500u);
    EXPECT_EQ(file_bytes(), b.out);
}

TEST_F(HandoverFileTest, TextsAreWrittenWithTheirLengthsOnly)
{
    INDEX_DESCRIPTION = std::string(200, 'd');
    ASSERT_EQ(write_handover_file(index, 1), 0);
    const std::string bytes = file_bytes();
    // RECSIZE fills bytes 0 and 1, so the count starts at 2, the text at 4 and the next count at
    // 204. 200 is 0xC8. The explicit length 2 keeps the zero byte, at which the literal would
    // otherwise end.
    EXPECT_EQ(bytes.substr(2, 2), std::string("\xC8\x00", 2));
    EXPECT_EQ(bytes.substr(4, 200), std::string(200, 'd'));
    EXPECT_EQ(bytes[204], SEE_TEXT.size());
    INDEX_DESCRIPTION.clear();
    read_handover_file(index);
    EXPECT_EQ(INDEX_DESCRIPTION, std::string(200, 'd'));
}

TEST_F(HandoverFileTest, WrittenSettingsReadBack)
{
    RECSIZE = 1000;
    SEE_TEXT = " ^cf^ ";
    // The last unit needs both of its bytes, so a wide text squeezed through 8 bits would not come
    // back equal.
    key_buffer = u"ab\xE000";
    macro_table[5] = {0x61, 0x62};
    TIME_SO_FAR = 4242;
    HTML_FOLDER = "/var/html";
    NUM_LENGTH = 6;
    LAST = 'M';
    SOFT_COMMA_REPLACEMENT_TEXT = "}";
    list_on_printer = true;
    option_l_flag = 0;
    legacy_option_bytes[3] = 5;
    default_dir = "/data";
    last_codepage_char = 222;
    AUTOCOMPLETE_ON = 0;
    RE_MERGE = 1;
    ASSERT_EQ(write_handover_file(index, 10), 0);
    const std::string written = file_bytes();
    reset_library_state();
    EXPECT_EQ(read_handover_file(index), 10);
    EXPECT_EQ(RECSIZE, 1000);
    EXPECT_EQ(SEE_TEXT, " ^cf^ ");
    EXPECT_EQ(key_buffer, u"ab\xE000");
    EXPECT_EQ(macro_table[5][1], 0x62);
    EXPECT_EQ(TIME_SO_FAR, 4242);
    EXPECT_EQ(HTML_FOLDER, "/var/html");
    EXPECT_EQ(NUM_LENGTH, 6);
    EXPECT_EQ(LAST, 'M');
    EXPECT_EQ(SOFT_COMMA_REPLACEMENT_TEXT, "}");
    EXPECT_TRUE(list_on_printer);
    EXPECT_EQ(option_l_flag, 0);
    EXPECT_EQ(legacy_option_bytes[3], 5);
    EXPECT_EQ(default_dir, "/data");
    EXPECT_EQ(last_codepage_char, 222);
    EXPECT_EQ(AUTOCOMPLETE_ON, 0);
    // The programs that read entries after the editing program read them as its merge does.
    EXPECT_EQ(RE_MERGE, 1);
    EXPECT_TRUE(std::filesystem::exists(index + ".tmp"));
    // Written again from what was read, the file is the same.
    ASSERT_EQ(write_handover_file(index, 10), 0);
    // Covers the fields not compared one by one above: one that was read wrongly would be written
    // differently now.
    EXPECT_EQ(file_bytes(), written);
}

// The values set here fall into three groups: fields taken back, fields among the first 58 that
// are read but dropped (BEEP_ON, the first-letter table and the legacy word, fields 14 to 16), and
// fields after the 58th, which keep their reset values.
TEST_F(HandoverFileTest, TheEditingProgramTakesBackOnlyTheSessionPart)
{
    RECSIZE = 700;
    TIME_SO_FAR = 50;
    BEEP_ON = 0;
    FIRST_LETTER_TABLE = pattern(7);
    legacy_option_word = 3;
    AUTOCOMPLETE_BOX_W = 30;
    NUM_LENGTH = 4;
    SQUASH = 0;
    last_unicode_char = 999;
    ASSERT_EQ(write_handover_file(index, 7), 0);
    reset_library_state();
    const auto status = resume_from_handover_file(index);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 7);
    EXPECT_EQ(RECSIZE, 700);
    EXPECT_EQ(TIME_SO_FAR, 50);
    EXPECT_EQ(AUTOCOMPLETE_BOX_W, 30);
    EXPECT_EQ(BEEP_ON, 1);
    EXPECT_EQ(FIRST_LETTER_TABLE, initial_first_letter_table());
    EXPECT_EQ(legacy_option_word, 1);
    // The file holds 4, but NUM_LENGTH is field 62 and is not reached.
    EXPECT_EQ(NUM_LENGTH, 10);
    EXPECT_EQ(SQUASH, 1);
    EXPECT_EQ(last_unicode_char, 256);
    EXPECT_FALSE(std::filesystem::exists(index + ".tmp"));
    // The first call deleted the file. Here a missing file is an ordinary answer, while
    // read_handover_file ends the program.
    EXPECT_FALSE(resume_from_handover_file(index));
}

TEST_F(HandoverFileTest, ATruncatedFileKeepsTheLaterVariables)
{
    // Differs from the initial 1, so the checks below can tell a value read from one left alone.
    COUNTRY_CODE = 0;
    last_codepage_char = 40;
    legacy_option_bytes.fill(1);
    SEE = " ^vide^ ";
    ASSERT_EQ(write_handover_file(index, 7), 0);
    const std::string whole = file_bytes();
    // The end of field 79 and then 10 of field 80's 17 bytes.
    // Field 80 is followed by four texts, eight 16-bit and three 32-bit numbers and a 16-bit one.
    const std::size_t after_80 = 2 + SEE.size() + 2 + 2 + 2 + default_dir.size() + 2 + 2 + 2 +
                                 SOFT_COMMA_REPLACEMENT_TEXT.size() + 2 +
                                 SEE_ALSO_REPLACEMENT_TEXT.size() + 4 * 2 + 3 * 4 + 2;
    // Counted back from the end, because the fields after field 80 are simpler to add up than
    // those before it.
    const std::size_t field_80 = whole.size() - after_80 - 17;
    struct Case {
        std::size_t length;
        bool bytes_taken, see_taken, code_page_char_taken;
    };
    // The cuts fall inside field 80, right after it, after 3 of the 8 characters of SEE, inside
    // last_codepage_char (2 of its 4 bytes left), just before RE_MERGE, and nowhere. A text or
    // number cut in the middle counts as missing.
    const Case cases[] = {
        {field_80 + 10, false, false, false},
        {field_80 + 17, true, false, false},
        {field_80 + 17 + 2 + 3, true, false, false},
        {whole.size() - 4, true, true, false},
        {whole.size() - 2, true, true, true},
        {whole.size(), true, true, true},
    };
    for (const Case& c : cases) {
        folder.write("BOOK.tmp", whole.substr(0, c.length));
        reset_library_state();
        // The file holds 1 in these bytes, so a 2 found afterwards means the reader left them
        // alone.
        legacy_option_bytes.fill(2);
        read_handover_file(index);
        EXPECT_EQ(legacy_option_bytes[16], c.bytes_taken ? 1 : 2) << c.length;
        EXPECT_EQ(SEE, c.see_taken ? " ^vide^ " : " ^see^ ") << c.length;
        EXPECT_EQ(last_codepage_char, c.code_page_char_taken ? 40 : 128) << c.length;
        // COUNTRY_CODE directly follows SEE, and no cut falls between the two, so they share one
        // flag.
        EXPECT_EQ(COUNTRY_CODE, c.see_taken ? 0 : 1) << c.length;
    }
}

TEST_F(HandoverFileTest, TextsAreCutAndNumbersOutOfRangeRefused)
{
    Bytes b;
    // 9999 is refused, yet its two bytes are still consumed; otherwise the text after it would be
    // read from the wrong place.
    b.i16(9999).cs(std::string(400, 'x'));
    folder.write("BOOK.tmp", b.out);
    read_handover_file(index);
    EXPECT_EQ(RECSIZE, 300);
    EXPECT_EQ(INDEX_DESCRIPTION, std::string(254, 'x'));

    Bytes c;
    // The value 5 is outside SEE_TYPE's range, so that variable stays 0.
    c.i16(17).cs("").cs(std::string(100, 's')).i16(5);
    folder.write("BOOK.tmp", c.out);
    read_handover_file(index);
    // A record shorter than a batch's header is no record length.
    EXPECT_EQ(RECSIZE, 300);
    EXPECT_EQ(SEE_TEXT, std::string(79, 's'));
    EXPECT_EQ(SEE_TYPE, 0);

    // A file of one field is enough: 20 is accepted where 17 was refused, and the missing rest
    // changes nothing.
    Bytes d;
    d.i16(20);
    folder.write("BOOK.tmp", d.out);
    read_handover_file(index);
    EXPECT_EQ(RECSIZE, 20);
}

TEST_F(HandoverFileTest, AMissingFileEndsTheOtherPrograms)
{
    // The key is queued beforehand, since the test has nobody to press one once the message is up.
    dev.type("x");
    EXPECT_THROW(read_handover_file(index), ProgramExit);
    EXPECT_TRUE(screen_shows("Can't open"));
}

TEST_F(HandoverFileTest, AFileThatCannotBeWrittenTakesTheDiskFullPath)
{
    // Automatic sort decides how a failed write ends: with it on the caller gets -16, with it off
    // the program exits, as the last part checks.
    INSTASORT = 1;
    dev.type("x").key(plat::con::VK_ESCAPE);
    EXPECT_EQ(write_handover_file(folder / "missing/BOOK", 7), -16);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));

    // The rename over the old name fails: the old stays, nothing else is left behind.
    std::filesystem::create_directories(index + ".tmp/keep");
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(write_handover_file(index, 7), -16);
    EXPECT_TRUE(std::filesystem::exists(index + ".tmp/keep"));
    // The one entry is the folder BOOK.tmp itself, which holds "keep" and so cannot be replaced by
    // a file. A second entry would be the new file left under its temporary name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);

    // The folder still stands in the way, so the same write fails again and only the setting
    // differs.
    INSTASORT = 0;
    dev.key(plat::con::VK_ESCAPE).type("x");
    EXPECT_THROW(write_handover_file(index, 7), ProgramExit);
}

}  // namespace
}  // namespace veldor
