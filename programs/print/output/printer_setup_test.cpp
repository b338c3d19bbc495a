/*
 * Drives the printer layout menu with scripted keys on an in-memory screen and checks the rows
 * shown, the option variables and the printer object. make_printer builds a printer on a recording
 * device of a chosen page size and puts it where the menu looks for it. A test then queues its
 * keys, runs the menu until Enter or F1 ends it, and reads the results. The whole script has to be
 * queued before the call, since the menu does not return between keys. Options and printer
 * settings are program-wide, so tests and cases that need start values reset them first.
 */
#include "output/printer_setup.h"

#include "options/layout_options.h"
#include "state/output_state.h"
#include "codes/replacement_codes.h"

#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "platform/print_fonts.h"
#include "platform/print_recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
using plat::print::PageGeometry;
using plat::print::RecordingDevice;

constexpr int PPI = 600;

// Pages are given in device dots: inches(8, 10) is 4800 by 6000, which at 10 characters and 6
// lines an inch holds 80 characters and 60 lines.
PageGeometry inches(int wide, int high) { return {wide * PPI, high * PPI, PPI, PPI}; }

// The menu on a printer whose page is `wide` by `high` inches: 80 by 60 characters at the
// run's 10 characters and 6 lines an inch unless given.
class PrinterSetupTest : public testing::KeysTest {
protected:
    // Reset at both ends, since the menu writes to variables that outlive the fixture.
    PrinterSetupTest() { reset_all(); }
    ~PrinterSetupTest() override { reset_all(); }

    NTPrinter& make_printer(int wide = 8, int high = 10)
    {
        // The old printer goes first: it was built on the device that the next line replaces.
        output_state.printer.reset();
        device = std::make_unique<RecordingDevice>(inches(wide, high));
        // Pitch and tab width come from the run's settings as they are now, so a case has to set
        // or reset them before calling this.
        output_state.printer = std::make_unique<NTPrinter>(*device, printer_setup_pitch(),
                                                           printer_tab_width, 0);
        // The constructor is given no face, so the run's face is passed on separately.
        ntprinter_set_face_name(*output_state.printer, printer_face_name);
        return *output_state.printer;
    }

    // Rows come without their trailing blanks, so a line that ends in an empty value also loses
    // the blank after its label.
    std::string row(int n) const { return dev.text()[static_cast<std::size_t>(n)]; }

    // The printer works on this device, so it must not be used once the device is replaced.
    std::unique_ptr<RecordingDevice> device;

private:
    static void reset_all()
    {
        reset_output_state();
        reset_layout_options();
        reset_replacement_codes();
        reset_printer_setup();
    }
};

TEST_F(PrinterSetupTest, TheMenuShowsItsLinesAndLowersThePageLengthToThePage)
{
    make_printer();
    dev.key(VK_RETURN);
    EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_PRINT);
    // An entry's index is its screen row: the items start at row 2, the adjustments at row 12 and
    // the prompts at row 21.
    const std::vector<std::string> expected = {
        std::string(22, ' ') + "VELDOR WINDOWS PRINTER LAYOUT SETUP",
        "",
        "A - Base font Courier New",
        "B - Characters per inch 10",
        "C - Lines per inch 6",
        "D - Tab width 3",
        "E - Right margin 75",
        "F - Page length 60",
        "G - Normal text weight 400",
        "H - Bold text weight 700",
        "I - Set default character set OEM",
        "",
        "Page length too long: adjusted from 66 to 60",
        "", "", "", "", "", "", "", "",
        "Select feature(s) to change; press <ENTER> to start printing",
        "Press F1 if you want to abandon printing ==>",  // Enter is not echoed
        "", "",
    };
    // Comparing the whole screen also shows that nothing is written outside the expected rows.
    EXPECT_EQ(dev.text(), expected);
    EXPECT_EQ(PAGE_LENGTH, 60);
    EXPECT_EQ(RIGHT_MARGIN, 75);
    EXPECT_EQ(printer_face_name, "Courier New");
}

TEST_F(PrinterSetupTest, MarginAndPageLengthAreLoweredToWhatThePageHolds)
{
    struct Case {
        int wide, high;
        std::string row12, row13;
        int right_margin, page_length;
    };
    // At the default pitch 7 inches hold 70 characters and 8 hold 80, while 10 inches hold 60
    // lines and 11 hold 66. Against the starting values of 75 and 66, only the 8 by 11 page needs
    // no change.
    const Case cases[] = {
        {8, 10, "Page length too long: adjusted from 66 to 60", "", 75, 60},
        {7, 11, "Right margin too big: adjusted from 75 to 70", "", 70, 66},
        {7, 10, "Right margin too big: adjusted from 75 to 70",
         "Page length too long: adjusted from 66 to 60", 70, 60},
        {8, 11, "", "", 75, 66},
    };
    for (const Case& c : cases) {
        reset_layout_options();
        make_printer(c.wide, c.high);
        // The second showing, after a change, has nothing more to lower.
        dev.type("G").key(VK_ESCAPE).key(VK_RETURN);
        // G opens the weight box and Esc leaves it, which is enough to have the menu drawn a
        // second time with the values already lowered.
        EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_PRINT);
        EXPECT_EQ(row(12), "") << c.wide << "x" << c.high;
        EXPECT_EQ(RIGHT_MARGIN, c.right_margin);
        EXPECT_EQ(PAGE_LENGTH, c.page_length);

        // The options go back to 75 and 66 while the printer stays, so this single showing has to
        // lower them again and its messages remain on the screen.
        reset_layout_options();
        dev.key(VK_RETURN);
        windows_printer_setup();
        EXPECT_EQ(row(12), c.row12) << c.wide << "x" << c.high;
        EXPECT_EQ(row(13), c.row13) << c.wide << "x" << c.high;
    }
}

// Every line within the page's width, each column's within half of it, each with room for its
// text behind the left margin, every page within its sheet with a line for entries between its
// margins: what the page does not hold is lowered,
// and said. Page numbers standing past the page's width broke in the middle, and margins the
// sheet could not hold put each page on the next sheet too.
TEST_F(PrinterSetupTest, EveryMarginIsLoweredToKeepEachPageOnItsSheet)
{
    // `set` runs on freshly reset options. `rows` lists every message expected, in order, and
    // `lowered` checks the variables behind them.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<std::string> rows;  // from the adjustment row on
        std::function<bool()> lowered;
    };
    // The limits follow from a page of 80 by 60. Two columns have 80 / 2 = 40 characters each, and
    // the left margin may then reach 40 - 15 = 25. The top margin may reach 60 - 1 - 1 = 58, one
    // line being kept for an entry.
    const Case cases[] = {
        {"two columns", [] { TWO_COLUMN = 1; },
         {"Right margin too big: adjusted from 75 to 40",
          "Page length too long: adjusted from 66 to 60"},
         [] { return RIGHT_MARGIN == 40; }},
        // A column of a few characters asked for a hyphen on almost every line.
        {"a left margin past the columns' width",
         [] {
             TWO_COLUMN = 1;
             LEFT_MARGIN = 60;
         },
         {"Right margin too big: adjusted from 75 to 40",
          "Page length too long: adjusted from 66 to 60",
          "Left margin too big: adjusted from 60 to 25"},
         [] { return RIGHT_MARGIN == 40 && LEFT_MARGIN == 25; }},
        {"page number margins",
         [] {
             RIGHT_JUSTIFY_PAGES = 1;
             RMPN = 85;
             RMPNMAX = 100;
             // A length that already fits keeps the page length message away, so the page number
             // margins start at the first adjustment row.
             PAGE_LENGTH = 60;
         },
         {"Page number margin too big: adjusted from 85 to 80",
          "Largest page number margin too big: adjusted from 100 to 80"},
         [] { return RMPN == 80 && RMPNMAX == 80; }},
        {"top margin", [] { TOP_MARGIN = 66; },
         {"Page length too long: adjusted from 66 to 60",
          "Top margin too big: adjusted from 66 to 58"},
         [] { return TOP_MARGIN == 58; }},
        {"bottom margin and page number gap",
         [] {
             PAGE_LENGTH = 60;
             // With double spacing an entry takes two lines, which leaves the bottom margin 60 - 1
             // - 2 = 57.
             LINE_SPACE = 2;
             BOTTOM_MARGIN = 66;
             // 62 is within the bottom margin of 66 but not within the lowered 57, so this fails
             // if the gap is fitted before the margin.
             PN_GAP = 62;
         },
         {"Bottom margin too big: adjusted from 66 to 57",
          "Page number gap too big: adjusted from 62 to 57"},
         [] { return BOTTOM_MARGIN == 57 && PN_GAP == 57; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_layout_options();
        c.set();
        make_printer();
        dev.key(VK_RETURN);
        EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_PRINT);
        for (std::size_t line = 0; line < c.rows.size(); ++line)
            EXPECT_EQ(row(12 + static_cast<int>(line)), c.rows[line]);
        // The row after the last message is empty: no other setting was lowered.
        EXPECT_EQ(row(12 + static_cast<int>(c.rows.size())), "");
        EXPECT_TRUE(c.lowered());
    }
}

TEST_F(PrinterSetupTest, EnterPrintsAndF1Abandons)
{
    make_printer();
    dev.key(VK_F1);
    EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_ABANDON);
    // Ctrl+Q is a second way to abandon, beside F1.
    dev.ctrl('Q');
    EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_ABANDON);
    dev.key(VK_RETURN);
    EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_PRINT);
    // Without a printer there is nothing to print on; no key is read.
    output_state.printer.reset();
    // No keys are left in the script here, so a menu that waited for one would end in
    // ScriptExhausted and not in a result.
    EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_ABANDON);
}

TEST_F(PrinterSetupTest, NumberItemsTakeValuesWithinTheirLimits)
{
    // `script` supplies the keys typed after the item's letter has opened its box, up to the point
    // where the menu is back.
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> script;  // after the item's letter
        std::function<int()> value;
        int expected;
    };
    // The pointer is captured by value, which is enough because each caller passes a string
    // literal.
    const auto enter = [](const char* typed) {
        return [typed](MemoryDevice& d) { d.type(typed).key(VK_RETURN); };
    };
    // Refused, then abandoned.
    const auto refused = [](const char* typed) {
        // A refused number leaves the box open, so Esc is needed to get back to the menu with the
        // old value kept.
        return [typed](MemoryDevice& d) { d.type(typed).key(VK_RETURN).key(VK_ESCAPE); };
    };
    const auto right_margin = [] { return int{RIGHT_MARGIN}; };
    const auto page_length = [] { return int{PAGE_LENGTH}; };
    // Accepted and refused values stand side by side at the limits: 25 and 24 or 80 and 81 for the
    // right margin, 20 and 19 for the page length. Refused page lengths leave 60, not 66, because
    // the first showing has already lowered it.
    const std::vector<std::pair<char, Case>> cases = {
        {'D', {"tab width", enter("5"), [] { return printer_tab_width; }, 5}},
        {'D', {"tab width above 20", refused("21"), [] { return printer_tab_width; }, 3}},
        {'E', {"right margin 25 = LEFT_MARGIN + 15", enter("25"), right_margin, 25}},
        {'E', {"right margin below LEFT_MARGIN + 15", refused("24"), right_margin, 75}},
        {'E', {"right margin 24 refused, then 30",
               [](MemoryDevice& d) {
                   // The refused 24 is still in the box, so two backspaces clear it before 30 is
                   // typed.
                   d.type("24").key(VK_RETURN).key(VK_BACK).key(VK_BACK).type("30").key(
                       VK_RETURN);
               },
               right_margin, 30}},
        {'E', {"right margin up to the line", enter("80"), right_margin, 80}},
        {'E', {"right margin past the line", refused("81"), right_margin, 75}},
        {'F', {"page length 20", enter("20"), page_length, 20}},
        {'F', {"page length below 20", refused("19"), page_length, 60}},
        {'F', {"page length past the page", refused("61"), page_length, 60}},
        {'G', {"normal weight", enter("300"), [] { return int{normal_text_weight}; }, 300}},
        {'G', {"normal weight above 1000", refused("1001"),
               [] { return int{normal_text_weight}; }, 400}},
        {'H', {"bold weight 1000", enter("1000"), [] { return int{bold_text_weight}; }, 1000}},
        {'H', {"bold weight 0", enter("0"), [] { return int{bold_text_weight}; }, 0}},
    };
    for (const auto& [letter, c] : cases) {
        reset_layout_options();
        reset_replacement_codes();
        reset_printer_setup();
        // Set here because the lower limit of the right margin depends on it: 10 + 15 = 25.
        LEFT_MARGIN = 10;
        make_printer();
        dev.type(std::string(1, letter));
        c.script(dev);
        // This Enter is for the menu itself and starts the printing.
        dev.key(VK_RETURN);
        EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_PRINT) << c.what;
        EXPECT_EQ(c.value(), c.expected) << c.what;
        // A key left over would mean that a box closed earlier than the script expects.
        EXPECT_TRUE(keys().empty()) << c.what;
    }
}

TEST_F(PrinterSetupTest, PitchAndTabWidthGoToThePrinter)
{
    NTPrinter& printer = make_printer();
    // The \n ends each number as Enter does. All three changes are made in one run of the menu,
    // with a redraw after each.
    dev.type("B12\n").type("C8\n").type("D5\n").key(VK_RETURN);
    EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_PRINT);
    EXPECT_EQ(ntprinter_get_pitch(printer), make_pitch(12, 8));
    EXPECT_EQ(printer.tab_width, 5);
    EXPECT_EQ(printer_setup_pitch(), make_pitch(12, 8));
    // 8 inches at 12 characters make 96, and 10 inches at 8 lines make 80: the printer itself
    // works with the new pitch.
    EXPECT_EQ(ntprinter_chars_per_line(printer), 96);
    EXPECT_EQ(ntprinter_lines_per_page(printer), 80);
    EXPECT_EQ(row(3), "B - Characters per inch 12");
    EXPECT_EQ(row(4), "C - Lines per inch 8");
    EXPECT_EQ(row(5), "D - Tab width 5");
    // The page length was lowered to 60 on the first showing; the longer page keeps it.
    EXPECT_EQ(row(7), "F - Page length 60");

    // Out of range, then abandoned: nothing changes.
    dev.type("B51\n").key(VK_ESCAPE).type("C2\n").key(VK_ESCAPE).key(VK_RETURN);
    // 51 is above the limit of 50 characters and 2 below the limit of 3 lines, so both boxes have
    // to be left with Esc.
    EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_PRINT);
    EXPECT_EQ(ntprinter_get_pitch(printer), make_pitch(12, 8));
    EXPECT_EQ(printer_chars_per_inch, 12);
    EXPECT_EQ(printer_lines_per_inch, 8);
}

TEST_F(PrinterSetupTest, BaseFontComesFromTheFontDialog)
{
    // The families depend on the system, so the expected name is looked up and not written out.
    const std::vector<std::string> families = plat::print::fixed_pitch_families();
    ASSERT_FALSE(families.empty());
    NTPrinter& printer = make_printer();
    // The last family, the current style and colour.
    dev.type("A").key(VK_END).key(VK_RETURN).key(VK_RETURN).key(VK_RETURN).key(VK_RETURN);
    EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_PRINT);
    EXPECT_EQ(ntprinter_face_name(printer), families.back());
    // The choice reaches the run's setting by way of the printer, when the menu is drawn again
    // after the dialog.
    EXPECT_EQ(printer_face_name, families.back());
    EXPECT_EQ(row(2), "A - Base font " + families.back());
}

TEST_F(PrinterSetupTest, CharacterSetsByNameAndItem)
{
    struct Case {
        int value;
        std::string name;
        int item;
    };
    // The last three values are not in the table. They have no name but still give item 0, so the
    // item alone does not tell them from OEM.
    const Case cases[] = {
        {255, "OEM", 0},       {0, "ANSI", 1},      {161, "GREEK", 2},
        {238, "EASTEUROPE", 3}, {186, "BALTIC", 4},  {204, "RUSSIAN", 5},
        {162, "TURKISH", 6},   {128, "SHIFTJIS", 7}, {129, "HANGEUL", 8},
        {136, "CHINESEBIG5", 9}, {177, "HEBREW", 10}, {178, "ARAABIC", 11},
        {222, "THAI", 12},     {77, "MAC", 13},     {2, "SYMBOL", 14},
        {1, "", 0},            {-1, "", 0},         {300, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show_charset_name(c.value), c.name) << c.value;
        EXPECT_EQ(charset_item(c.value), c.item) << c.value;
    }
}

TEST_F(PrinterSetupTest, TheMenuLineShowsTheSetsName)
{
    make_printer();
    // 5 is not an offered set, so its line ends with the label.
    const std::pair<int, std::string> cases[] = {
        {178, "I - Set default character set ARAABIC"},
        {77, "I - Set default character set MAC"},
        {5, "I - Set default character set"},
    };
    for (const auto& [value, line] : cases) {
        printer_charset = static_cast<std::int16_t>(value);
        dev.key(VK_RETURN);
        windows_printer_setup();
        EXPECT_EQ(row(10), line);
    }
}

TEST_F(PrinterSetupTest, TheDropDownOffersArabicOnTheCurrentItem)
{
    // The script runs out while the drop-down waits, which leaves it on the screen.
    EXPECT_THROW(choose_printer_charset(178), ScriptExhausted);
    const std::vector<std::string> items = {
        "OEM",  "ANSI",   "GREEK",       "EASTEUROPE", "BALTIC",
        "RUSSIAN", "TURKISH", "SHIFTJIS", "HANGEUL",  "CHINESEBIG5",
        "HEBREW", "ARABIC", "THAI",        "MAC",        "SYMBOL",
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The drop-down starts at row 5, so item i stands on row 5 + i.
        const int r = 5 + static_cast<int>(i);
        // The box is as wide as CHINESEBIG5.
        EXPECT_EQ(cells(40, r, 11), items[i] + std::string(11 - items[i].size(), ' ')) << i;
    }
    // ARABIC is the highlighted item.
    EXPECT_NE(dev.attr_at(41, 16), dev.attr_at(41, 15));
    EXPECT_EQ(dev.attr_at(41, 15), dev.attr_at(41, 17));
}

TEST_F(PrinterSetupTest, ItemIChoosesTheSetAndEscKeepsIt)
{
    struct Case {
        const char* what;
        int before;
        std::function<void(MemoryDevice&)> script;
        int after;
    };
    // A hot letter chooses at once, without Enter, and in lower case too. R belongs to ARABIC,
    // since RUSSIAN is marked at its U. Down moves one item in table order, from OEM to ANSI and
    // from ARABIC to THAI.
    const Case cases[] = {
        {"hot letter R", 255, [](MemoryDevice& d) { d.type("r"); }, 178},
        {"hot letter M", 255, [](MemoryDevice& d) { d.type("m"); }, 77},
        {"Down from OEM", 255, [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_RETURN); }, 0},
        {"Down from ARABIC", 178, [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_RETURN); }, 222},
        {"Esc keeps ARABIC", 178, [](MemoryDevice& d) { d.key(VK_ESCAPE); }, 178},
        {"Esc keeps an unknown set", 5, [](MemoryDevice& d) { d.key(VK_ESCAPE); }, 5},
        {"an unknown set opens on OEM", 5, [](MemoryDevice& d) { d.key(VK_RETURN); }, 255},
    };
    make_printer();
    for (const Case& c : cases) {
        // Set before the menu runs, because the drop-down opens on the item of this value.
        printer_charset = static_cast<std::int16_t>(c.before);
        dev.type("I");
        c.script(dev);
        // Closes the menu after the drop-down has gone; the keys for the drop-down are already in
        // the script before it.
        dev.key(VK_RETURN);
        EXPECT_EQ(windows_printer_setup(), PRINTER_SETUP_PRINT) << c.what;
        EXPECT_EQ(printer_charset, c.after) << c.what;
        EXPECT_TRUE(keys().empty()) << c.what;
    }
}

}  // namespace
}  // namespace veldor
