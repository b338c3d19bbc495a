/*
 * Drives the character-grid printer against a device that records documents, pages and drawn
 * cells, so that layout is checked without any paper or file. A test picks a page size, prints
 * through the ntprinter_ functions, then compares the printer's row and column with what the
 * device recorded. Documents and sheets start late: printing or asking for the grid size starts
 * the document, and a sheet after the first starts when something is drawn on it. Tests that check
 * how a document ends let the printer go out of scope before they look at the device, which
 * outlives it. In row_text pages count from 1 and rows from 0.
 */
#include "console/nt_printer.h"

#include "platform/print_charsets.h"
#include "platform/print_recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::print::PageGeometry;
using plat::print::RecordingDevice;
using Kind = RecordingDevice::Event::Kind;

constexpr int PPI = 600;

// Width and height become whole dots, any fraction being cut off, followed by the dots per inch in
// each direction.
PageGeometry inches(double wide, double high)
{
    return {static_cast<int>(wide * PPI), static_cast<int>(high * PPI), PPI, PPI};
}

// A printer that notes the pages it is told of and puts a running head on each.
class HeadedPrinter : public NTPrinter {
public:
    using NTPrinter::NTPrinter;
    // Called while a sheet is being started. With the running head on, it prints through the same
    // printer from inside that call, so the head takes row 0 and its line feed leaves the page's
    // own text to begin on row 1.
    void on_new_page(int number) override
    {
        pages.push_back(number);
        if (running_head)
            ntprinter_printf(*this, "Page %d\n", number);
    }
    std::vector<int> pages;
    bool running_head = false;
};

TEST(NTPrinter, TheGridHoldsWholeInchesOnly)
{
    RecordingDevice device(inches(7.9, 10.5));
    NTPrinter p(device, make_pitch(10, 6), 3, 0);
    // 7.9 inches count as 7, times 10 characters; 10.5 count as 10, times 6 lines.
    EXPECT_EQ(ntprinter_chars_per_line(p), 70);
    EXPECT_EQ(ntprinter_lines_per_page(p), 60);
    EXPECT_EQ(device.documents_started(), 1);  // asking for the size starts the document
    EXPECT_EQ(device.events.front().name, "NTPrinter");
}

TEST(NTPrinter, TabsGoToTheNextStop)
{
    struct Case {
        int from;
        int width;
        int to;
    };
    // A tab always moves: from 5 with stops every 3 it goes to 6, but from 6, itself a stop, it
    // goes on to 9.
    const Case cases[] = {{5, 3, 6}, {6, 3, 9}, {0, 3, 3}, {0, 8, 8}, {7, 8, 8}};
    for (const Case& c : cases) {
        RecordingDevice device(inches(8, 10));
        NTPrinter p(device, make_pitch(10, 6), c.width, 0);
        ntprinter_print_char(p, 'x');  // starts the document
        // The column is set by hand, which tries a starting place without printing up to it. The
        // line holds 80 characters, so none of these tabs wraps.
        p.column = c.from;
        ntprinter_print_char(p, '\t');
        EXPECT_EQ(p.column, c.to) << c.from << " width " << c.width;
        EXPECT_EQ(p.row, 0);
    }
}

TEST(NTPrinter, ATabPastTheLineEndWrapsAndSoDoesTheLastColumn)
{
    RecordingDevice device(inches(1, 10));  // 10 characters a line
    NTPrinter p(device, make_pitch(10, 6), 4, 0);
    // Eight characters end at column 8 and the next stop is 12, past the 10 columns of the line,
    // so the tab goes to the start of the next row.
    ntprinter_print_string(p, "12345678\t");
    EXPECT_EQ(p.row, 1);
    EXPECT_EQ(p.column, 0);
    // Ten letters fill row 1 up to its last column, and K is the first to go to row 2.
    ntprinter_print_string(p, "abcdefghijKL");
    EXPECT_EQ(device.row_text(1, 1), "abcdefghij");
    EXPECT_EQ(device.row_text(1, 2), "KL");
    // With wrapping off the column simply counts on past the line's end: 12 characters leave it at
    // 12, still on row 2.
    p.auto_wrap = 0;
    ntprinter_print_string(p, "\r0123456789AB");
    EXPECT_EQ(p.column, 12);
    EXPECT_EQ(p.row, 2);
}

TEST(NTPrinter, AfterThe66thLineFeedPage2StartsWithTheNextCharacter)
{
    RecordingDevice device(inches(8.5, 11));
    HeadedPrinter p(device, make_pitch(10, 6), 3, 0);
    EXPECT_EQ(ntprinter_lines_per_page(p), 66);
    for (int i = 0; i < 66; ++i)
        ntprinter_print_char(p, '\n');
    // The 66 line feeds have filled the sheet, yet page 2 isn't announced until something is drawn
    // on it.
    EXPECT_EQ(p.pages, std::vector<int>{1});
    EXPECT_EQ(device.pages_started(), 1);
    ntprinter_print_char(p, 'x');
    EXPECT_EQ(p.pages, (std::vector<int>{1, 2}));
    // The printer's own page counts from 0, while the number given to on_new_page counts from 1.
    EXPECT_EQ(p.page, 1);
    EXPECT_EQ(device.row_text(2, 0), "x");
    EXPECT_EQ(device.pages_started(), 2);
    // The sheet after a form feed begins with what is put on it.
    ntprinter_print_char(p, '\f');
    EXPECT_EQ(p.pages, (std::vector<int>{1, 2}));
    ntprinter_print_char(p, 'y');
    EXPECT_EQ(p.pages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(device.row_text(3, 0), "y");
}

TEST(NTPrinter, LineFeedsOffTheFootKeepTheirPlaceOnTheNextSheet)
{
    RecordingDevice device(inches(8, 1));  // 6 lines a page
    HeadedPrinter p(device, make_pitch(10, 6), 3, 0);
    // Seven line feeds reach row 7 of a 6-line page, which is row 1 of the next sheet. Going back
    // to row 0 there would lose a blank line at each page break.
    ntprinter_print_string(p, "\n\n\n\n\n\n\ny");
    EXPECT_EQ(device.pages_started(), 2);
    EXPECT_EQ(device.row_text(2, 1), "y");
}

TEST(NTPrinter, APageFillingItsSheetEndsTheDocumentWithoutAnEmptySheet)
{
    RecordingDevice device(inches(8, 1));  // 6 lines a page
    {
        // The inner scope deletes the printer, and so ends its document, before the sheets are
        // counted.
        HeadedPrinter p(device, make_pitch(10, 6), 3, 0);
        ntprinter_print_string(p, "a\n\n\n\n\n\n");
    }
    EXPECT_EQ(device.pages_started(), 1);
}

// A form feed ends the sheet a page fills exactly, as the line feeds had: the next sheet is the
// next page's, never an empty one between them, and a form feed at the end leaves no empty
// sheet after the last page.
TEST(NTPrinter, AFormFeedAtTheFootOfAFullSheetStartsOnlyTheNextSheet)
{
    RecordingDevice device(inches(8, 1));  // 6 lines a page
    {
        HeadedPrinter p(device, make_pitch(10, 6), 3, 0);
        // The sixth line feed already finishes sheet 1, so the first form feed adds nothing. The
        // second one separates b from c, and the last has nothing after it to start a fourth
        // sheet.
        ntprinter_print_string(p, "a\n\n\n\n\n\n\fb\fc\f");
    }
    EXPECT_EQ(device.pages_started(), 3);
    EXPECT_EQ(device.row_text(2, 0), "b");
    EXPECT_EQ(device.row_text(3, 0), "c");
}

TEST(NTPrinter, BackspaceStopsAtColumn0AndReturnGoesBackWithoutALineFeed)
{
    RecordingDevice device;
    NTPrinter p(device, make_pitch(10, 6), 3, 0);
    ntprinter_print_char(p, '\b');
    EXPECT_EQ(p.column, 0);
    // The backspace goes from column 2 to 1 without erasing, then c is drawn over b and the column
    // is 2 again. The recorded row shows the character drawn last in each cell.
    ntprinter_print_string(p, "ab\bc");
    EXPECT_EQ(p.column, 2);
    EXPECT_EQ(device.row_text(1, 0), "ac");
    ntprinter_print_string(p, "\rX");
    EXPECT_EQ(p.row, 0);
    EXPECT_EQ(device.row_text(1, 0), "Xc");
    // 11 is drawn like any other byte.
    ntprinter_print_char(p, 11);
    EXPECT_EQ(device.drawn().back().byte, 11);
}

TEST(NTPrinter, SuperscriptScalesTheGridAndComesBackToTheSamePlace)
{
    RecordingDevice device;
    NTPrinter p(device, make_pitch(10, 6), 3, 0);
    // Both sizes are taken at the normal pitch first, to compare with the small grid and with the
    // one that comes back.
    const int chars_per_line = ntprinter_chars_per_line(p);
    const int lines_per_page = ntprinter_lines_per_page(p);
    p.row = 10;
    p.column = 20;
    ntprinter_begin_large(p);
    // The same spot on the paper has a number half as large again in the finer grid: row 10
    // becomes 15, column 20 becomes 30, and pitch 10 by 6 becomes 15 by 9. Despite the name of the
    // call, the type gets smaller.
    EXPECT_EQ(p.row, 15);
    EXPECT_EQ(p.column, 30);
    EXPECT_EQ(ntprinter_get_pitch(p), make_pitch(15, 9));
    EXPECT_EQ(ntprinter_chars_per_line(p), chars_per_line * 3 / 2);
    EXPECT_EQ(ntprinter_lines_per_page(p), lines_per_page * 3 / 2);
    ntprinter_print_string(p, "abc");
    EXPECT_EQ(device.drawn().back().chars_per_inch, 15);
    EXPECT_EQ(device.drawn().back().lines_per_inch, 9);
    EXPECT_EQ(device.drawn().back().row, 15);
    ntprinter_end_large(p);
    // Three small characters take two normal columns: 20 + (3 * 2 + 2) / 3 is 22. Adding 2 before
    // the division rounds up, so the text that follows can't overlap the small type.
    EXPECT_EQ(p.column, 22);
    EXPECT_EQ(p.row, 10);  // (0 * 2 + 2) / 3
    EXPECT_EQ(ntprinter_get_pitch(p), make_pitch(10, 6));
    EXPECT_EQ(ntprinter_chars_per_line(p), chars_per_line);
    EXPECT_EQ(device.documents_started(), 1);  // small type keeps the document
}

TEST(NTPrinter, SubscriptStartsASmallRowLowerAndRoundsTheRowDown)
{
    RecordingDevice device;
    NTPrinter p(device, make_pitch(10, 6), 3, 0);
    ntprinter_print_char(p, 'x');
    p.row = 10;
    p.column = 20;
    ntprinter_begin_large_type(p);
    // Row 10 becomes 15 as for a superscript, plus one small row to set the text lower.
    EXPECT_EQ(p.row, 16);
    EXPECT_EQ(p.column, 30);
    ntprinter_print_string(p, "ab");
    ntprinter_end_large_type(p);
    EXPECT_EQ(p.row, 10);      // 10 + (1 * 2) / 3
    EXPECT_EQ(p.column, 22);   // 20 + (2 * 2 + 2) / 3
    // The same start is now closed by the superscript's end, which rounds the row up where the
    // subscript's own end rounds it down. The one small row therefore counts as a whole normal
    // row.
    ntprinter_begin_large_type(p);
    ntprinter_end_large(p);
    EXPECT_EQ(p.row, 11);  // 10 + (1 * 2 + 2) / 3
}

TEST(NTPrinter, APitchChangeEndsTheJobAndTheNextCharacterStartsAnother)
{
    RecordingDevice device;
    NTPrinter p(device, make_pitch(10, 6), 3, 0);
    ntprinter_print_string(p, "one");
    ntprinter_set_pitch(p, make_pitch(12, 6));
    // The change of pitch ends the first document at once, but the second isn't started until
    // there is a character for it.
    EXPECT_EQ(device.documents_started(), 1);
    EXPECT_EQ(device.documents_ended(), 1);
    EXPECT_FALSE(p.document_started);
    ntprinter_print_string(p, "two");
    EXPECT_EQ(device.documents_started(), 2);
    EXPECT_EQ(device.drawn().back().chars_per_inch, 12);
    // The new document begins at column 0, so the last letter of "two" is in column 2 and not 5.
    EXPECT_EQ(device.drawn().back().column, 2);
    ntprinter_end_document(p);
    EXPECT_EQ(device.documents_ended(), 2);
    EXPECT_EQ(device.events.back().kind, Kind::end_document);
}

TEST(NTPrinter, TheFontOfEachCharacterIsTheOneSetBeforeIt)
{
    RecordingDevice device;
    NTPrinter p(device, make_pitch(10, 6), 3, 0x0000FF);
    EXPECT_EQ(ntprinter_face_name(p), "Courier");
    ntprinter_print_char(p, 'a');
    ntprinter_set_weight(p, 700);
    ntprinter_set_italic(p, 1);
    ntprinter_set_underline(p, 1);
    ntprinter_set_charset(p, plat::print::GREEK_CHARSET);
    ntprinter_set_face_name(p, "Liberation Mono");
    ntprinter_print_char(p, 'b');
    // Both cells are read after all the changes, which shows that the first kept the font it was
    // drawn with.
    const auto cells = device.drawn();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].font.weight, 400);
    EXPECT_FALSE(cells[0].font.italic);
    EXPECT_EQ(cells[0].font.face, "Courier");
    EXPECT_EQ(cells[1].font.weight, 700);
    EXPECT_TRUE(cells[1].font.italic);
    EXPECT_TRUE(cells[1].font.underline);
    EXPECT_EQ(cells[1].font.charset, plat::print::GREEK_CHARSET);
    EXPECT_EQ(cells[1].font.face, "Liberation Mono");
    EXPECT_EQ(cells[1].colour, 0x0000FFu);
    // The font record's face holds 31 characters.
    ntprinter_set_face_name(p, std::string(40, 'F'));
    EXPECT_EQ(ntprinter_face_name(p).size(), FACE_NAME_MAX);
}

// A character of no byte takes its cell as a byte does, wrapping at the line's end; the byte
// drawn with it is the stand-in of a device that draws bytes only.
TEST(NTPrinter, ACharacterOfNoByteTakesOneCellAndWraps)
{
    RecordingDevice device(inches(1, 10));  // 10 characters a line
    NTPrinter p(device, make_pitch(10, 6), 3, 0);
    ntprinter_print_string(p, "Hans ");
    ntprinter_print_character(p, U'\u00D8');
    ntprinter_print_string(p, "stg");
    ntprinter_print_character(p, U'\u03C9');
    // The first omega takes column 9, the last of the line, so this one goes to row 1, column 0.
    ntprinter_print_character(p, U'\u03C9');
    EXPECT_EQ(p.row, 1);
    EXPECT_EQ(p.column, 1);
    const auto cells = device.drawn();
    ASSERT_EQ(cells.size(), 11u);
    EXPECT_EQ(cells[5].character, U'\u00D8');
    EXPECT_EQ(cells[5].column, 5);
    // A character of 0 marks a cell that was printed as a byte.
    EXPECT_EQ(cells[0].character, 0u);
    EXPECT_EQ(cells[10].character, U'\u03C9');
    EXPECT_EQ(cells[10].row, 1);
    EXPECT_EQ(cells[10].column, 0);
    EXPECT_EQ(device.row_text(1, 0), "Hans ?stg?");
}

TEST(NTPrinter, RunningHeadsPrintedAtEachPageStartDoNotStartAnotherDocument)
{
    RecordingDevice device(inches(8, 1));  // 6 lines a page
    HeadedPrinter p(device, make_pitch(10, 6), 3, 0);
    p.running_head = true;
    // The head is printed while the document is still being started, so that nested printing has
    // to find it already begun; otherwise it would start a second one.
    ntprinter_print_string(p, "body\fmore");
    EXPECT_EQ(device.documents_started(), 1);
    EXPECT_EQ(device.row_text(1, 0), "Page 1");
    EXPECT_EQ(device.row_text(1, 1), "body");
    EXPECT_EQ(device.row_text(2, 0), "Page 2");
    EXPECT_EQ(device.row_text(2, 1), "more");
    EXPECT_EQ(p.row, 1);
}

TEST(NTPrinter, PrintfFormatsTextOfAnyLength)
{
    RecordingDevice device(inches(100, 100));
    // 100 inches at 100 characters an inch give 10000 columns, enough for the whole text on one
    // line.
    NTPrinter p(device, make_pitch(100, 6), 3, 0);
    const std::string text(5000, 'q');
    // The result counts the characters: 5000, the bar and two digits.
    EXPECT_EQ(ntprinter_printf(p, "%s|%d", text.c_str(), 42), 5003);
    const auto cells = device.drawn();
    ASSERT_EQ(cells.size(), 5003u);
    EXPECT_EQ(cells.back().byte, '2');
    EXPECT_EQ(cells[5000].byte, '|');
}

TEST(NTPrinter, WithoutADeviceNothingHappens)
{
    RecordingDevice device;
    NTPrinter p(device, make_pitch(10, 6), 3, 0);
    // Once the device is released, printing draws nothing, the line length is 0 and the device
    // records no events.
    ntprinter_release(p);
    EXPECT_FALSE(ntprinter_has_dc(p));
    ntprinter_print_string(p, "text\n\f");
    EXPECT_EQ(ntprinter_chars_per_line(p), 0);
    EXPECT_FALSE(p.document_started);
    EXPECT_TRUE(device.events.empty());
}

TEST(NTPrinter, DeletingThePrinterEndsItsDocumentButLeavesTheCallersDevice)
{
    RecordingDevice device;
    {
        // The printer borrows the device, so the device can still be read and used for another
        // printer after this one is gone.
        auto p = ntprinter_create_on_dc(device, make_pitch(10, 6), 3, 0);
        ntprinter_print_string(*p, "x");
    }
    EXPECT_EQ(device.documents_ended(), 1);
    EXPECT_EQ(device.events.back().kind, Kind::end_document);
    {
        auto p = ntprinter_create_on_dc(device, make_pitch(10, 6), 3, 0);
    }
    EXPECT_EQ(device.documents_started(), 1);  // a printer that printed nothing starts nothing
}

}  // namespace
}  // namespace veldor
