/*
 * Builds binary option files field by field, loads them through the legacy loaders and checks
 * which settings changed. The builders share one table of field values between the version 7 form,
 * its older forms and the start of the version 8 form; the fixture saves the bytes to a temporary
 * file, opens it and hands it to a loader. Results come back through the library's global
 * settings, so a test that loads several files calls reset_library_state() between them where
 * leftovers could hide a failure. Because the files have no framing, a correct late field also
 * shows that the fields before it were read at their proper widths.
 */
#include "indexdata/legacy_options.h"

#include "binary_bytes.h"
#include "console/keyboard_macros.h"
#include "console/message_printer.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "library_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace veldor {
namespace {

using testing::BinaryBytes;

// Has to equal the start value of MEGA_DEF: the loader compares the two at run time, and any other
// header sends the file down the path for the older forms. It is 32 characters long, which the
// test with a changed version text relies on.
constexpr const char* V7_HEADER = "7.00 option definition no macros";

// The 16-bit values of version 7 fields 3 to 56 (39 and 40 are the 32-bit interval and the
// 17 legacy bytes), each different from the setting's start value.
const std::map<int, std::int16_t> v7_values = {
    {3, 0},       {4, 1234},    {5, 1},       {6, 1},       {7, 77},      {8, 0},
    {9, 0},       {10, 0x100},  {11, 0x101},  {12, 0x102},  {13, 0x103},  {14, 0x104},
    {15, 0x105},  {16, 0x106},  {17, 0x107},  {18, 0x209},  {19, 0x208},  {20, 0x30A},
    {21, 0x30B},  {22, 0x30C},  {23, 0x30D},  {24, 0x311},  {25, 132},    {26, 60},
    {27, 0x40E},  {28, 0},      {29, 5},      {30, 0},      {31, 0x512},  {32, 0x513},
    {33, -7},     {34, 0},      {35, 0x614},  {36, 1},      {37, 0x70F},  {38, 0x710},
    {41, 0},      {42, 8},      {43, 15},     {44, 0},      {45, 0x815},  {46, 0x816},
    {47, 0x817},  {48, 1},      {49, 1},      {50, 0},      {51, 0},      {52, 0x917},
    {53, 0x91A},  {54, 0x919},  {55, 0},      {56, 9},
};
// Too large for 16 bits, so it comes back whole only if field 39 is read as a 32-bit number.
constexpr std::int32_t V7_SAVE_INTERVAL = 300000;

// Bytes 1 to 17 in order, none of them zero, so a missing or shifted byte cannot pass for the
// zeros the setting starts with.
std::string legacy_bytes_17()
{
    std::string bytes;
    for (int i = 1; i <= 17; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

// Appends version 7 fields `first` to `last`.
void v7_fields(BinaryBytes& b, int first, int last)
{
    // Fields 39 and 40 are not in the table, where at() would throw for them, so each is written
    // here at its own width. A range of one field, such as (b, n, n), works as well.
    for (int n = first; n <= last; ++n) {
        if (n == 39)
            b.i32(V7_SAVE_INTERVAL);
        else if (n == 40)
            b.raw(legacy_bytes_17());
        else
            b.i16(v7_values.at(n));
    }
}

// `count` macros of 8-bit codes: macro i is i + 1 letters, except that macro 1 is too long for
// a slot and macro 2 holds a code above 127.
void macros(BinaryBytes& b, int count)
{
    // Macro 0 is a single 'a', macro 9 is ten times 'j', and macro 47 is 48 times 'v', since 47 %
    // 26 = 21.
    for (int i = 0; i < count; ++i) {
        // The 150 letters exceed a slot's 99 plus terminator. In the other special case the hex
        // escape ends before the x, which is no hex digit, so that macro is the byte 0xB0 followed
        // by a letter.
        if (i == 1)
            b.text(std::string(150, 'k'));
        else if (i == 2)
            b.text("\xB0x");
        else
            b.text(std::string(static_cast<std::size_t>(i + 1), static_cast<char>('a' + i % 26)));
    }
}

BinaryBytes version7_file()
{
    // This form carries no macros: the 54 fields follow the description without a break.
    BinaryBytes b;
    b.text(V7_HEADER).text("My options");
    v7_fields(b, 3, 56);
    return b;
}

// The older forms: header (or none), description, and fields in their order.
BinaryBytes older_file(std::string_view header, int macro_count)
{
    BinaryBytes b;
    // An empty header stands for a file that starts directly with field 3; no zero-length text is
    // written for it.
    const bool headerless = header.empty();
    if (!headerless)
        b.text(header).text("Old options");
    v7_fields(b, 3, 28);
    // Without a header the description comes after field 28, the beep switch, and the reader has
    // to look for it there.
    if (headerless)
        b.text("Old options");
    v7_fields(b, 29, 34);
    macros(b, macro_count);
    v7_fields(b, 35, 47);
    // Fields 48 to 51 are skipped and the form ends at 54, matching the two last ranges
    // read_older_form() asks for.
    v7_fields(b, 52, 54);
    return b;
}

// Runs a loader on bytes held in memory by way of a real file, and compares the global settings
// with the values written. The two load helpers return the loader's result, which reports only the
// closing of the file, so a test has to look at the settings to learn what was read.
class LegacyOptionsTest : public testing::LibraryTest {
protected:
    int load7(const BinaryBytes& bytes, int all_values)
    {
        plat::fs::File file = open(bytes);
        const int result = load_version7_options(file, all_values);
        // The loader closes the file it is given, also when the file ended early or the header was
        // not recognised.
        EXPECT_FALSE(file.is_open());
        return result;
    }
    int load8(const BinaryBytes& bytes, int all_values)
    {
        plat::fs::File file = open(bytes);
        const int result = load_version8_options(file, all_values);
        EXPECT_FALSE(file.is_open());
        return result;
    }

    // Both numbers are widened to 64 bits so that 16-bit and 32-bit settings fit in one list; the
    // name tells which entry of the loop failed.
    struct Value {
        const char* name;
        std::int64_t actual;
        std::int64_t expected;
    };
    static void expect_values(std::initializer_list<Value> values)
    {
        for (const Value& v : values)
            EXPECT_EQ(v.actual, v.expected) << v.name;
    }

    // The settings of fields 3 to 47 and 52 to 54, common to every version 7 form.
    void expect_version7_common(bool all_values)
    {
        const auto v = [](int n) { return v7_values.at(n); };
        // The low byte of each colour value is its role number and the high byte differs from
        // group to group, so swapped roles show up: field 18 is 0x209 for role 9, field 19 is
        // 0x208 for role 8. Fields 47 and 52 both set role 23, and the later one, 0x917, must win
        // over 0x817. NO_ROMAN stays 1 although field 8 holds 0. Where all_values is false, the
        // expected 0, 1 and 2 are the start values.
        expect_values({
            {"INSERT_FLAG", INSERT_FLAG, v(3)},
            {"word 83", legacy_option_word_2, v(4)},
            {"FLIP_CAP", FLIP_CAP, v(5)},
            {"QUERY_DELETE", QUERY_DELETE, v(6)},
            {"NO_ROMAN", NO_ROMAN, 1},
            {"TRACKING", TRACKING, v(9)},
            {"menu feint", colour_menu_feint, v(10)},
            {"information", colour_information, v(17)},
            {"question", colour_question, v(18)},
            {"error", colour_error, v(19)},
            {"entry", colour_entry, v(20)},
            {"entry backslash", colour_entry_backslash, v(23)},
            {"option setting", colour_option_setting, v(24)},
            {"entry caret", colour_entry_caret, v(27)},
            {"BEEP_ON", BEEP_ON, v(28)},
            {"PAGE_INCREMENT", PAGE_INCREMENT, all_values ? v(29) : 0},
            {"INSTAMERGE", INSTAMERGE, all_values ? v(30) : 1},
            {"yank", colour_yank, v(31)},
            {"emphasis", colour_emphasis, v(32)},
            {"word 16", legacy_option_word, v(33)},
            {"INTELIFLIP", INTELIFLIP, v(34)},
            {"found text", colour_found_text, v(35)},
            {"FORMATTED_LIST", FORMATTED_LIST, all_values ? v(36) : 2},
            {"heading comma", colour_heading_comma, v(37)},
            {"page separator", colour_page_separator, v(38)},
            {"SAVE_INTERVAL", SAVE_INTERVAL, V7_SAVE_INTERVAL},
            {"KEEP_SCROLL_BUFFER", KEEP_SCROLL_BUFFER, v(41)},
            {"lines per inch", list_printer_lines_per_inch, v(42)},
            {"characters per inch", list_printer_chars_per_inch, v(43)},
            {"CHECK_PAGE_RANGES", CHECK_PAGE_RANGES, v(44)},
            {"popup", colour_popup, v(45)},
            {"menu hot letter", colour_menu_hot_letter, v(46)},
            {"menu selected", colour_menu_selected, v(52)},
            {"autocomplete pick", colour_autocomplete_pick, v(53)},
            {"autocomplete list", colour_autocomplete_list, v(54)},
        });
        const std::string bytes = legacy_bytes_17();
        EXPECT_EQ(std::string(legacy_option_bytes.begin(), legacy_option_bytes.end()), bytes);
    }

    // Open to the tests themselves, since the one for the menu loaders writes its own files
    // instead of using load7() and load8().
    testing::TempFolder folder;

private:
    plat::fs::File open(const BinaryBytes& bytes)
    {
        // Every call writes the same name again. The loader has closed the previous file by then,
        // so one test can load several in turn.
        folder.write("options.opt", bytes.str());
        return plat::fs::open(folder / "options.opt", plat::fs::OpenFlags{});
    }
};

TEST_F(LegacyOptionsTest, Version7FormWithAllValues)
{
    ASSERT_EQ(load7(version7_file(), 1), 0);
    EXPECT_EQ(MEGA_DESCRIPTION, "My options");
    expect_version7_common(true);
    // These six fields are what the newest form has beyond the older ones, so they are checked
    // here and not in the shared list.
    expect_values({
        {"CUMULATIVE_BACKUP", CUMULATIVE_BACKUP, v7_values.at(48)},
        {"CAPS_LOCK_CORRECTION", CAPS_LOCK_CORRECTION, v7_values.at(49)},
        {"COUNTRY_CODE", COUNTRY_CODE, v7_values.at(50)},
        {"GROUP_NUMBERS", GROUP_NUMBERS, v7_values.at(51)},
        {"BACKUP_ON_EXIT", BACKUP_ON_EXIT, v7_values.at(55)},
        {"NUMBER_OF_CUMULATIVE_BACKUPS", NUMBER_OF_CUMULATIVE_BACKUPS, v7_values.at(56)},
    });
}

// The reader takes the number from the file before it looks at all_values, so the three list
// settings keep their start values while the position still moves on.
TEST_F(LegacyOptionsTest, WithoutAllValuesTheListSettingsAreReadAndNotTaken)
{
    ASSERT_EQ(load7(version7_file(), 0), 0);
    expect_version7_common(false);
    EXPECT_EQ(NUMBER_OF_CUMULATIVE_BACKUPS, v7_values.at(56));  // later fields still in line
}

TEST_F(LegacyOptionsTest, OlderFormsByTheirHeaders)
{
    struct Case {
        const char* header;
        int macros;
    };
    for (const Case c : {Case{"7.00 option definition", 48}, Case{"5.00 option definition", 10},
                         Case{"", 48}}) {
        SCOPED_TRACE(c.header);
        // The previous case left exactly the values this one expects, so without a reset a form
        // that was not read at all could still pass.
        reset_library_state();
        // Marks the last slot after the reset, which covers the macros too. A file with 10 macros
        // must leave the mark; one with 48 must overwrite it.
        macro_table[47][0] = u'z';
        ASSERT_EQ(load7(older_file(c.header, c.macros), 1), 0);
        EXPECT_EQ(MEGA_DESCRIPTION, "Old options");
        expect_version7_common(true);
        // Fields 48 to 51, 55 and 56 are not in these forms.
        EXPECT_EQ(CUMULATIVE_BACKUP, 0);
        // Still the start value; the 9 that the table holds for field 56 is not in the file.
        EXPECT_EQ(NUMBER_OF_CUMULATIVE_BACKUPS, 5);
        EXPECT_EQ(macro_table[0][0], u'a');
        EXPECT_EQ(macro_table[0][1], 0);
        // Of 150 letters, 99 are kept, at indexes 0 to 98.
        EXPECT_EQ(macro_table[1][98], u'k');
        EXPECT_EQ(macro_table[1][99], 0);  // cut to the slot and ended
        EXPECT_EQ(macro_table[2][0], 0xB0);  // widened as it is, not translated
        // The tenth letter of the tenth macro, the last one that the 10-macro form reaches.
        EXPECT_EQ(macro_table[9][9], u'j');
        EXPECT_EQ(macro_table[47][0], c.macros == 48 ? u'v' : u'z');
    }
}

TEST_F(LegacyOptionsTest, WithoutAllValuesTheMacrosStay)
{
    macro_table[0][0] = u'q';
    // The 48 macros lie between fields 34 and 35, so the later fields come out right only if the
    // macros are read past even when they are not taken.
    ASSERT_EQ(load7(older_file("7.00 option definition", 48), 0), 0);
    EXPECT_EQ(macro_table[0][0], u'q');
    EXPECT_EQ(macro_table[1][0], 0);
    expect_version7_common(false);
}

// After an option text file of another version, a version 7 file no longer matches the
// header and is read as a file without one.
TEST_F(LegacyOptionsTest, AHeaderThatDiffersFromTheCurrentVersionTextMeansNoHeader)
{
    // Set before loading, because the header is compared with the current value of MEGA_DEF.
    MEGA_DEF = "9.00 Option Definition";
    ASSERT_EQ(load7(version7_file(), 1), 0);
    // The length word 32 is no switch value; the header's letters "de" land in the first role.
    EXPECT_EQ(INSERT_FLAG, 1);
    // Read from the start of the file, field 3 is the length word, field 4 is "7.", field 5 "00",
    // field 6 " o", field 7 "pt", field 8 "io", field 9 "n " and field 10, the first colour, "de".
    // Numbers are little-endian, so 'd' is the low byte.
    EXPECT_EQ(colour_menu_feint, 'd' | ('e' << 8));
    EXPECT_NE(MEGA_DESCRIPTION, "My options");
}

TEST_F(LegacyOptionsTest, AFileThatEndsEarlyLeavesTheRestAsItWas)
{
    BinaryBytes b;
    b.text(V7_HEADER).text("Short");
    v7_fields(b, 3, 39);
    b.raw("\x01\x02\x03");  // the legacy bytes begun, not whole
    // Kept from before the load, as the test does not otherwise know this colour's start value.
    const std::uint16_t selected = colour_menu_selected;
    ASSERT_EQ(load7(b, 1), 0);
    EXPECT_EQ(SAVE_INTERVAL, V7_SAVE_INTERVAL);
    // Only 3 of the 17 bytes could be read, and the reader stores them all or none.
    EXPECT_EQ(legacy_option_bytes, (std::array<std::uint8_t, 17>{}));
    EXPECT_EQ(KEEP_SCROLL_BUFFER, 1);
    EXPECT_EQ(colour_menu_selected, selected);

    reset_library_state();
    BinaryBytes half;
    half.text(V7_HEADER).text("Half");
    v7_fields(half, 3, 20);
    half.raw("\x05");  // one byte of field 21
    // Field 21 sets this colour. One byte is not a number, so it must stay, while field 20 just
    // before it is taken.
    const std::uint16_t tilde = colour_entry_tilde;
    ASSERT_EQ(load7(half, 1), 0);
    EXPECT_EQ(colour_entry, v7_values.at(20));
    EXPECT_EQ(colour_entry_tilde, tilde);
    EXPECT_EQ(BEEP_ON, 1);

    reset_library_state();
    // An empty file has no matching header and goes through the headerless form, where every read
    // fails. The load still returns 0.
    ASSERT_EQ(load7(BinaryBytes{}, 1), 0);
    EXPECT_EQ(MEGA_DESCRIPTION, "default");
    EXPECT_EQ(INSERT_FLAG, 1);
}

TEST_F(LegacyOptionsTest, NumbersOutsideTheirRangeAreNotTaken)
{
    struct Case {
        int field;
        std::int16_t value;
        const std::int16_t* setting;
    };
    // Each value lies just outside or well outside its range: the switch takes 0 and 1, the list
    // form goes up to 2, and the pitches run from 1 to 100.
    const Case cases[] = {
        {3, 2, &INSERT_FLAG},
        {3, -1, &INSERT_FLAG},
        {29, -5, &PAGE_INCREMENT},
        {36, 3, &FORMATTED_LIST},
        {42, 0, &list_printer_lines_per_inch},
        {43, 101, &list_printer_chars_per_inch},
        {43, -12, &list_printer_chars_per_inch},
        {56, -1, &NUMBER_OF_CUMULATIVE_BACKUPS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        reset_library_state();
        // The pointer leads to the live setting, so the value has to be copied after the reset and
        // before the load.
        const std::int16_t before = *c.setting;
        BinaryBytes b;
        b.text(V7_HEADER).text("Range");
        for (int n = 3; n <= 56; ++n) {
            if (n == c.field)
                b.i16(c.value);
            else
                v7_fields(b, n, n);
        }
        ASSERT_EQ(load7(b, 1), 0);
        EXPECT_EQ(*c.setting, before);
        // Field 54 still arrives, so a refused number is consumed like any other and does not stop
        // the load.
        EXPECT_EQ(colour_autocomplete_list, v7_values.at(54));
    }
    reset_library_state();
    BinaryBytes b;
    b.text(V7_HEADER).text("Range");
    v7_fields(b, 3, 38);
    // The interval is 32 bits wide and does not fit the table of 16-bit cases, so it is tried
    // separately, as the last field of a short file.
    b.i32(-1);
    ASSERT_EQ(load7(b, 1), 0);
    EXPECT_EQ(SAVE_INTERVAL, 0);
}

TEST_F(LegacyOptionsTest, TextsAreCutToTheirSettings)
{
    BinaryBytes b;
    b.text(V7_HEADER).text(std::string(300, 'd'));
    ASSERT_EQ(load7(b, 1), 0);
    // The limit belongs to the setting: 254 characters here, 255 for HELP_BROWSER and 9 for
    // FLAG_TEXT.
    EXPECT_EQ(MEGA_DESCRIPTION, std::string(254, 'd'));

    BinaryBytes nul;
    // The explicit length 5 keeps the NUL and the letters after it; a plain literal would end at
    // "ab". The reader must pass all five bytes to find field 3, whose 0 differs from the start
    // value 1.
    nul.text(V7_HEADER).text(std::string("ab\0cd", 5)).i16(0);
    ASSERT_EQ(load7(nul, 1), 0);
    EXPECT_EQ(MEGA_DESCRIPTION, "ab");
    EXPECT_EQ(INSERT_FLAG, 0);  // the field after the text in line
}

// Version 8 fields 3 to 42, each different from the setting's start value.
BinaryBytes version8_file(std::string_view help_browser, std::string_view flag_text)
{
    BinaryBytes b;
    // The version 8 loader reads this header and does not compare it with anything.
    b.text("8.00 options").text("Eight");
    v7_fields(b, 3, 9);
    b.i16(0);                             // BEEP_ON
    b.i16(4).i16(0);                      // PAGE_INCREMENT, INSTAMERGE
    b.i16(-9).i16(0).i16(0x0A14).i16(0);  // word 16, INTELIFLIP, found text, FORMATTED_LIST
    b.i32(70000).raw(legacy_bytes_17());
    b.i16(0).i16(7).i16(17).i16(0);       // scroll buffer, lines and characters per inch, ranges
    // In order: CUMULATIVE_BACKUP, CAPS_LOCK_CORRECTION, COUNTRY_CODE, GROUP_NUMBERS,
    // BACKUP_ON_EXIT, NUMBER_OF_CUMULATIVE_BACKUPS and CHANGE_IDENTICAL_HEADINGS.
    b.i16(1).i16(1).i16(0).i16(0).i16(0).i16(3).i16(1);
    b.text(help_browser).text(flag_text);
    b.i16(1).i16(2).i16(0);               // FUNCTION_KEY_SWAP, BLOCK_DELETE, REPLACE_PRCS
    b.i16(500);                           // BLOCK_DELETE_WARNING_THRESHOLD
    // The setting is 16 bits wide and keeps the low half, 1. Without that cut the number would be
    // 327681.
    b.i32(0x00050001);                    // CHANGED_HEADINGS_TO_SCROLL_BUFFER
    b.i16(0).i16(0).i16(0);               // num lock, clipboard, the old end-key switch
    b.i16(1).i16(0).i16(0);               // diacritics, Greek and num-lock warnings
    return b;
}

TEST_F(LegacyOptionsTest, Version8Form)
{
    ASSERT_EQ(load8(version8_file("firefox", "@@"), 1), 0);
    EXPECT_EQ(MEGA_DESCRIPTION, "Eight");
    EXPECT_EQ(HELP_BROWSER, "firefox");
    EXPECT_EQ(FLAG_TEXT, "@@");
    // USE_END_TO_SELECT is expected to stay 1 although the file holds 0 for the old end-key
    // switch, which is read and dropped.
    expect_values({
        {"INSERT_FLAG", INSERT_FLAG, v7_values.at(3)},
        {"word 83", legacy_option_word_2, v7_values.at(4)},
        {"TRACKING", TRACKING, v7_values.at(9)},
        {"NO_ROMAN", NO_ROMAN, 1},
        {"BEEP_ON", BEEP_ON, 0},
        {"PAGE_INCREMENT", PAGE_INCREMENT, 4},
        {"INSTAMERGE", INSTAMERGE, 0},
        {"word 16", legacy_option_word, -9},
        {"INTELIFLIP", INTELIFLIP, 0},
        {"found text", colour_found_text, 0x0A14},
        {"FORMATTED_LIST", FORMATTED_LIST, 0},
        {"SAVE_INTERVAL", SAVE_INTERVAL, 70000},
        {"KEEP_SCROLL_BUFFER", KEEP_SCROLL_BUFFER, 0},
        {"lines per inch", list_printer_lines_per_inch, 7},
        {"characters per inch", list_printer_chars_per_inch, 17},
        {"CHECK_PAGE_RANGES", CHECK_PAGE_RANGES, 0},
        {"CUMULATIVE_BACKUP", CUMULATIVE_BACKUP, 1},
        {"CAPS_LOCK_CORRECTION", CAPS_LOCK_CORRECTION, 1},
        {"COUNTRY_CODE", COUNTRY_CODE, 0},
        {"GROUP_NUMBERS", GROUP_NUMBERS, 0},
        {"BACKUP_ON_EXIT", BACKUP_ON_EXIT, 0},
        {"NUMBER_OF_CUMULATIVE_BACKUPS", NUMBER_OF_CUMULATIVE_BACKUPS, 3},
        {"CHANGE_IDENTICAL_HEADINGS", CHANGE_IDENTICAL_HEADINGS, 1},
        {"FUNCTION_KEY_SWAP", FUNCTION_KEY_SWAP, 1},
        {"BLOCK_DELETE", BLOCK_DELETE, 2},
        {"REPLACE_PRCS", REPLACE_PRCS, 0},
        {"BLOCK_DELETE_WARNING_THRESHOLD", BLOCK_DELETE_WARNING_THRESHOLD, 500},
        {"CHANGED_HEADINGS_TO_SCROLL_BUFFER", CHANGED_HEADINGS_TO_SCROLL_BUFFER, 1},
        {"IGNORE_NUM_LOCK", IGNORE_NUM_LOCK, 0},
        {"TRANSLATE_TO_ANSI_FOR_CLIPBOARD", TRANSLATE_TO_ANSI_FOR_CLIPBOARD, 0},
        {"USE_END_TO_SELECT", USE_END_TO_SELECT, 1},
        {"IGNORE_DIACRITICS", IGNORE_DIACRITICS, 1},
        {"WARN_FOR_GREEK_CHARS", WARN_FOR_GREEK_CHARS, 0},
        {"WARN_FOR_NUMLOCK", WARN_FOR_NUMLOCK, 0},
    });
    EXPECT_EQ(legacy_option_bytes[16], 17);
}

TEST_F(LegacyOptionsTest, Version8WithoutAllValuesAndWithLongTexts)
{
    ASSERT_EQ(load8(version8_file(std::string(300, 'b'), "ABCDEFGHIJKLMN"), 0), 0);
    EXPECT_EQ(HELP_BROWSER, std::string(255, 'b'));
    // Cut from 14 letters to 9. Both long texts must still be read past in full, or the numbers
    // after them would shift.
    EXPECT_EQ(FLAG_TEXT, "ABCDEFGHI");
    EXPECT_EQ(PAGE_INCREMENT, 0);
    EXPECT_EQ(INSTAMERGE, 1);
    EXPECT_EQ(FORMATTED_LIST, 2);
    EXPECT_EQ(WARN_FOR_GREEK_CHARS, 0);  // the last field still in line
}

TEST_F(LegacyOptionsTest, Version8FileThatEndsEarly)
{
    BinaryBytes b = version8_file("firefox", "@@");
    // The last six fields take 12 bytes; removing 11 leaves half of the first of them, so that
    // switch and those after it keep their start values.
    b.cut(6 * 2 - 1);  // one byte of the num-lock switch left
    ASSERT_EQ(load8(b, 1), 0);
    EXPECT_EQ(CHANGED_HEADINGS_TO_SCROLL_BUFFER, 1);
    EXPECT_EQ(IGNORE_NUM_LOCK, 1);
    EXPECT_EQ(IGNORE_DIACRITICS, 0);
}

// PAGE_INCREMENT is taken only when all values are wanted, so it shows what the menu loaders pass
// on. The two files hold 5 and 4, so the second check cannot pass on what the first load left.
TEST_F(LegacyOptionsTest, TheMenuLoadersTakeEveryValue)
{
    {
        folder.write("a.opt", version7_file().str());
        plat::fs::File file = plat::fs::open(folder / "a.opt", plat::fs::OpenFlags{});
        ASSERT_EQ(load_version7_file(file), 0);
        EXPECT_EQ(PAGE_INCREMENT, v7_values.at(29));
    }
    {
        folder.write("a.op8", version8_file("x", "y").str());
        plat::fs::File file = plat::fs::open(folder / "a.op8", plat::fs::OpenFlags{});
        ASSERT_EQ(load_version8_file(file), 0);
        EXPECT_EQ(PAGE_INCREMENT, 4);
    }
}

}  // namespace
}  // namespace veldor
