/*
 * Checks how codes reach the printer and the word-processor file, using a recording device in
 * place of a real printer and a temporary folder for the files. The fixture puts a printer into
 * the global output state, each test adds rows to the code table and sends them by index, and the
 * results are read back as drawn cells, printer state or file bytes. A null stream in a call
 * selects the recorded printer. The name lookup is tested without the fixture because it depends
 * on its argument alone.
 */
#include "codes/printer_codes.h"

#include "state/output_state.h"
#include "codes/replacement_codes.h"

#include "code_table_fixture.h"
#include "platform/print_recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::print::RecordingDevice;

// The printer lives in the global output state but draws on this object's device, so it has to be
// gone before the device is destroyed. The destructor body does that, since members are destroyed
// only after it has run.
class PrinterCodesTest : public testing::CodeTableTest {
protected:
    PrinterCodesTest()
    {
        // The members are already constructed when this body runs, so the device can be handed to
        // the printer here.
        output_state.printer =
            std::make_unique<NTPrinter>(device, make_pitch(10, 6), 8, 0);
    }
    // The printer ends its document on the device, which goes before the base's reset.
    ~PrinterCodesTest() override { output_state.printer.reset(); }

    // What `write` puts into a word-processor file.
    std::string written(const std::function<void(plat::fs::Stream*)>& write)
    {
        // Binary mode keeps the bytes as written; in text mode some platforms would turn a newline
        // into two bytes.
        plat::fs::Stream stream = plat::fs::fopen(folder / "out.rtf", "wb");
        write(&stream);
        // The file is closed before it is read back, so that buffered bytes have arrived, and a
        // failed close fails the test.
        EXPECT_TRUE(stream.close());
        return folder.read("out.rtf");
    }

    // The bytes drawn on the printer so far, with the character set of each.
    std::vector<std::pair<char, int>> drawn() const
    {
        std::vector<std::pair<char, int>> cells;
        // Control characters that only move the printer's position leave no cell, so the list
        // shows what was printed and not every byte sent.
        for (const plat::print::CellDraw& cell : device.drawn())
            cells.emplace_back(static_cast<char>(cell.byte), cell.font.charset);
        return cells;
    }

    NTPrinter& printer() { return *output_state.printer; }

    RecordingDevice device;
    testing::TempFolder folder;
};

TEST(PrinterCodeNames, TheFirstNameThatMatchesActs)
{
    using Name = PrinterCodeName;
    struct Case {
        std::string_view bytes;
        Name name;
    };
    // Full names come first, one for each value but none, followed by the edge cases of the two
    // comparisons. The single NUL byte needs an explicit length, as a plain literal would give an
    // empty view and test the wrong case.
    const Case cases[] = {
        {"NT_Underline_On", Name::underline_on},
        {"NT_Underline_Off", Name::underline_off},
        {"NT_Italic_On", Name::italic_on},
        {"NT_Italic_Off", Name::italic_off},
        {"ANSI_CHARSET", Name::ansi_charset},
        {"GREEK_CHARSET", Name::greek_charset},
        {"EASTEUROPE_CHARSET", Name::easteurope_charset},
        {"RUSSIAN_CHARSET", Name::russian_charset},
        {"BALTIC_CHARSET", Name::baltic_charset},
        {"TURKISH_CHARSET", Name::turkish_charset},
        {"HEBREW_CHARSET", Name::hebrew_charset},
        {"OEM_CHARSET", Name::oem_charset},
        {"NT_Superscript_On", Name::superscript_on},
        {"NT_Superscript_Off", Name::superscript_off},
        {"NT_Subscript_On", Name::subscript_on},
        {"NT_Subscript_Off", Name::subscript_off},
        // A font name is matched over the code's own length ...
        {"NT_Underline_O", Name::underline_on},
        {"NT_Italic_Of", Name::italic_off},
        {"NT_", Name::underline_on},
        {"NT_Sub", Name::subscript_on},
        // ... but never past the name's end.
        {"NT_Underline_On ", Name::none},
        {"NT_Italic_Offset", Name::none},
        // A character set must be named whole; what follows is printed in it.
        {"GREEK_CHARSETabg", Name::greek_charset},
        {"OEM_CHARSET\x1B", Name::oem_charset},
        {"GREEK_CHARSE", Name::none},
        {"greek_charset", Name::none},
        {std::string_view("\0", 1), Name::none},
        {"\x1B(s3B", Name::none},
        {"", Name::none},
    };
    // The bytes are printed with a failure because the cases share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(match_printer_code(c.bytes), c.name) << '"' << c.bytes << '"';
}

TEST_F(PrinterCodesTest, CharacterSetCodesPrintTheirTextInTheSetAndReturnToThePrinters)
{
    struct Case {
        std::string_view code;
        int charset;
    };
    const Case cases[] = {
        {"ANSI_CHARSETabg", 0},      {"GREEK_CHARSETabg", 161},  {"EASTEUROPE_CHARSETabg", 238},
        {"RUSSIAN_CHARSETabg", 204}, {"BALTIC_CHARSETabg", 186}, {"TURKISH_CHARSETabg", 162},
        {"HEBREW_CHARSETabg", 177},  {"OEM_CHARSETabg", 255},
    };
    // The setting and the printer's own set both start at 0, so the closing 'x' must be drawn in 0
    // whichever set the case switched to.
    printer_charset = 0;
    ntprinter_set_charset(printer(), printer_charset);
    for (const Case& c : cases) {
        const int code = add_code("#", c.code, "");
        // Forgets the cells of the case before, otherwise drawn() would return them all together.
        device.events.clear();
        send_printer_code(code, nullptr);
        output_char('x', nullptr);
        const std::vector<std::pair<char, int>> expected = {
            {'a', c.charset}, {'b', c.charset}, {'g', c.charset}, {'x', 0}};
        EXPECT_EQ(drawn(), expected) << c.code;
    }
}

TEST_F(PrinterCodesTest, AGreekRunReturnsToTheDefinitionsCharacterSet)
{
    // Differs on purpose from the set the printer starts with. 'x' is drawn in 0 and 'y' after the
    // Greek run in 255, which shows that the run ends in printer_charset and does not restore the
    // set that was active before it.
    printer_charset = 255;
    const int greek = add_code("{alpha}", "GREEK_CHARSETabg", "");
    output_char('x', nullptr);  // the printer's own start set
    send_printer_code(greek, nullptr);
    output_char('y', nullptr);
    const std::vector<std::pair<char, int>> expected = {
        {'x', 0}, {'a', 161}, {'b', 161}, {'g', 161}, {'y', 255}};
    EXPECT_EQ(drawn(), expected);
}

TEST_F(PrinterCodesTest, FontNamesChangeThePrintersType)
{
    // Fourteen of the fifteen characters give "NT_Underline_O", so this also sends an abbreviated
    // name through the whole path and expects underline on.
    const int underline_prefix = add_code("<u>", std::string_view("NT_Underline_On", 14), "");
    const int underline_off = add_code("</u>", "NT_Underline_Off", "");
    const int italic_on = add_code("<i>", "NT_Italic_On", "");
    const int italic_off = add_code("</i>", "NT_Italic_Off", "");

    send_printer_code(underline_prefix, nullptr);
    EXPECT_TRUE(printer().font.underline);
    EXPECT_EQ(output_state.underline_on, 1);
    send_printer_code(italic_on, nullptr);
    EXPECT_TRUE(printer().font.italic);
    output_char('u', nullptr);
    send_printer_code(underline_off, nullptr);
    EXPECT_FALSE(printer().font.underline);
    EXPECT_EQ(output_state.underline_on, 0);
    send_printer_code(italic_off, nullptr);
    EXPECT_FALSE(printer().font.italic);
    output_char('n', nullptr);

    const std::vector<plat::print::CellDraw> cells = device.drawn();
    // Two cells for two characters: the four font codes themselves must draw nothing.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells[0].font.underline && cells[0].font.italic);
    EXPECT_FALSE(cells[1].font.underline || cells[1].font.italic);
}

TEST_F(PrinterCodesTest, SuperAndSubscriptPrintInSmallCellsAndComeBack)
{
    const int super_on = add_code("<sup>", "NT_Superscript_On", "");
    const int super_off = add_code("</sup>", "NT_Superscript_Off", "");
    const int sub_on = add_code("<sub>", "NT_Subscript_On", "");
    const int sub_off = add_code("</sub>", "NT_Subscript_Off", "");
    output_char('x', nullptr);
    // Kept so that the end of each script can be checked to bring the printer back to the same
    // line.
    const int row = printer().row;

    send_printer_code(super_on, nullptr);
    EXPECT_EQ(ntprinter_get_pitch(printer()), make_pitch(15, 9));
    output_char('2', nullptr);
    send_printer_code(super_off, nullptr);
    EXPECT_EQ(ntprinter_get_pitch(printer()), make_pitch(10, 6));
    EXPECT_EQ(printer().row, row);

    send_printer_code(sub_on, nullptr);
    EXPECT_EQ(ntprinter_get_pitch(printer()), make_pitch(15, 9));
    // Taken before '3' is printed, so its last cell is the superscript '2' that the subscript's
    // row is measured against.
    const std::vector<plat::print::CellDraw> before = device.drawn();
    output_char('3', nullptr);
    const plat::print::CellDraw sub = device.drawn().back();
    EXPECT_EQ(sub.row, before.back().row + 1);  // one small row below the superscript
    send_printer_code(sub_off, nullptr);
    EXPECT_EQ(ntprinter_get_pitch(printer()), make_pitch(10, 6));
    EXPECT_EQ(printer().row, row);
}

TEST_F(PrinterCodesTest, ACodeNamingNothingIsSentRaw)
{
    // Five bytes that fit no name, so the printer draws each of them, the escape byte included,
    // and the file receives them unchanged.
    const int escape = add_code("{bold}", "\x1B(s3B", "");
    send_printer_code(escape, nullptr);
    // In the set the printer has: no switch.
    const std::vector<std::pair<char, int>> expected = {
        {'\x1B', 0}, {'(', 0}, {'s', 0}, {'3', 0}, {'B', 0}};
    EXPECT_EQ(drawn(), expected);
    EXPECT_EQ(written([&](plat::fs::Stream* out) { send_printer_code(escape, out); }),
              "\x1B(s3B");
}

TEST_F(PrinterCodesTest, AnEmptyPrinterCodeSendsNothing)
{
    const int empty = add_code("{nothing}", "", "wp");
    // Starting from 1 catches an empty code taken for an underline-off name, while the printer's
    // font, still without underline, catches one taken for underline-on.
    output_state.underline_on = 1;
    send_printer_code(empty, nullptr);
    EXPECT_TRUE(device.drawn().empty());
    EXPECT_EQ(output_state.underline_on, 1);
    EXPECT_FALSE(printer().font.underline);
    EXPECT_EQ(written([&](plat::fs::Stream* out) { send_printer_code(empty, out); }), "");
}

TEST_F(PrinterCodesTest, BytesGoToTheFileWhenThereIsOneElseToThePrinter)
{
    // The explicit length of 4 keeps the NUL in the middle: backslash, 'b', NUL and 0xFF.
    const int code = add_code("{x}", "P", std::string_view("\\b\0\xFF", 4));
    EXPECT_EQ(written([&](plat::fs::Stream* out) {
                  output_char('\n', out);
                  write_bytes(std::string_view("a\0b", 3), out);
                  write_wp_codes(code, out);
                  // One index below the table and one just behind it must add nothing. The file
                  // then holds 1 byte from output_char, 3 from write_bytes and 4 from the code, 8
                  // in all.
                  write_wp_codes(-1, out);
                  write_wp_codes(REPLACEMENT_CODE_ROWS, out);
              }),
              std::string("\na\0b\\b\0\xFF", 8));
    EXPECT_TRUE(device.drawn().empty());

    // The carriage return goes back to the line's start, so 'c' lands on 'a' and the row reads
    // "cb".
    write_bytes("ab\rc", nullptr);
    EXPECT_EQ(device.row_text(1, 0), "cb");
}

TEST_F(PrinterCodesTest, EachWordProcessorTypeWritesItsOwnUnderlineAndBoldCodes)
{
    // Rows 0 and 1 feed the bold pair and rows 2 and 3 the underline pair, so type 4 below lists
    // the codes of rows 2 and 3 first.
    set_fixed_wp_codes(0, "<b>");
    set_fixed_wp_codes(1, "</b>");
    set_fixed_wp_codes(2, "<u>");
    set_fixed_wp_codes(3, "</u>");
    struct Case {
        int type;
        std::string_view codes;  // underline on, off, bold on, off, each ended by '|'
    };
    // Types 3 and 9 have entries with empty codes, while 0 and 11 lie outside the table; both
    // kinds leave just the four separators.
    const Case cases[] = {
        {1, "\x13|\x13|\x02|\x02|"},
        {2, "@u{|}|@b{|}|"},
        {3, "||||"},
        {4, "<u>|</u>|<b>|</b>|"},
        {5, "\x94|\x95|\x9D|\x9C|"},
        {6, "\x1B\x88|\x1B\x80|\x1B\x81|\x1B\x80|"},
        {7, "\x7F\x06\x7F|\x7F\x06\x7F|\x7F\x05\x7F|\x7F\x05\x7F|"},
        {8, "\x17|\x17|\x02|\x02|"},
        {9, "||||"},
        {10, "\xFF\x03|\xFF\x04|\xFF\x01|\xFF\x02|"},
        {0, "||||"},
        {11, "||||"},
    };
    for (const Case& c : cases) {
        // The code writers take no type argument and read this global, so it is set before each
        // file is written.
        wp_type = static_cast<std::int16_t>(c.type);
        EXPECT_EQ(written([](plat::fs::Stream* out) {
                      wp_underline_code(0, out);
                      output_char('|', out);
                      wp_underline_code(1, out);
                      output_char('|', out);
                      wp_bold_code(0, out);
                      output_char('|', out);
                      wp_bold_code(1, out);
                      output_char('|', out);
                  }),
                  c.codes)
            << "type " << c.type;
    }
}

}  // namespace
}  // namespace veldor
