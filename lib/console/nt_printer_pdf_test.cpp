// Printing to PDF files end to end, read back with poppler's tools.

#include "console/nt_printer.h"

#include "console/key_reader.h"

#include "console_fixture.h"
#include "platform/key_layout.h"
#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

// Text placed on a grid of 7.2 points (10 characters an inch), column for column, from the
// corner of the printable area: the page less the quarter inch an office printer leaves.
const std::vector<std::string> text_at_10_cpi = {"pdftotext", "-layout", "-fixed", "7.2",
                                                 "-x",        "18",      "-y",     "18",
                                                 "-W",        "576",     "-H",     "756"};

// Sends the program's printing to PDF files in a folder of the test's own, through two environment
// variables set before a test body makes its printer. The destructor puts the environment back
// while the folder still exists, since members are destroyed after the destructor's body.
class NTPrinterPdf : public testing::ConsoleTest {
protected:
    NTPrinterPdf()
    {
        env.set("VELDOR_PRINTER", "pdf");
        env.set("VELDOR_PDF_DIR", folder.path().string());
    }
    ~NTPrinterPdf() override { env.restore(); }

    // The paths come in no fixed order, as directory_iterator promises none, so the tests rely on
    // the count, or on the single path when there is just one.
    std::vector<std::string> pdf_files() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files.push_back(entry.path().string());
        return files;
    }

    // The one PDF file written, read back by `tool` with `options`.
    std::string read_back(const std::vector<std::string>& tool_and_options)
    {
        const std::vector<std::string> files = pdf_files();
        // EXPECT records a failure and goes on, so the size test after it is what keeps files[0]
        // from being read out of an empty list.
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1)
            return {};
        std::vector<std::string> argv = tool_and_options;
        argv.push_back(files[0]);
        // Without "-" pdftotext writes a .txt file next to the PDF, and the next read_back would
        // then find two files in the folder.
        if (argv[0] == "pdftotext")
            argv.push_back("-");
        std::string out;
        EXPECT_EQ(plat::proc::run_filter(argv, {}, &out, 20000), 0) << argv[0];
        return out;
    }

    // Splits at '\n' and drops it. Empty lines within the text stay as empty strings, so on the
    // first page an index is also the row. A form feed is no separator and stays in its line.
    static std::vector<std::string> lines_of(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    plat::proc::SavedEnvironment env;
    testing::TempFolder folder;
};

TEST_F(NTPrinterPdf, TextLandsAtItsLinesAndColumnsAndTheFileNameIsShown)
{
    {
        auto p = ntprinter_create_with_font(make_pitch(10, 6), 4, 0, PROGRAM_PRINTER_FACE);
        // The three blanks and "World" fill columns 0 to 7. With a stop at every 4th column the
        // tab goes from 8 to 12, which gives the four spaces before the X expected below.
        ntprinter_print_string(*p, "Hello\n\n   World\tX\n");
        ntprinter_printf(*p, "%d-%s", 12, "ab");
        // Return is scripted before the document ends, because the note waits for its key inside
        // that call.
        dev.key(plat::con::VK_RETURN);
        ntprinter_end_document(*p);
        // The note naming the file waited for the key.
        EXPECT_THROW(get_key(0, 0), plat::con::ScriptExhausted);
    }
    const auto lines = lines_of(read_back(text_at_10_cpi));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Hello");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "   World    X");
    EXPECT_EQ(lines[3], "12-ab");
}

// Letter less its margins is 10.5 inches high; the page holds the whole inches of it.
TEST_F(NTPrinterPdf, SixtyLineFeedsAtSixLinesAnInchFillALetterPageInsideItsMargins)
{
    auto p = ntprinter_create_with_font(make_pitch(10, 6), 3, 0, PROGRAM_PRINTER_FACE);
    // 10 whole inches at 6 lines an inch make 60; the half inch left over holds no lines.
    EXPECT_EQ(ntprinter_lines_per_page(*p), 60);
    ntprinter_print_string(*p, "first page");
    for (int i = 0; i < 60; ++i)
        ntprinter_print_char(*p, '\n');
    ntprinter_print_string(*p, "second page");
    // Deleting the printer ends the document and shows the note, so the key has to be waiting by
    // then.
    dev.key(plat::con::VK_RETURN);
    p.reset();
    const std::string info = read_back({"pdfinfo"});
    // pdfinfo pads its labels to a fixed column, so the spaces are part of what is matched.
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    const std::string text = read_back(text_at_10_cpi);
    // pdftotext puts a form feed after each page, so the second page's text starts right behind
    // the first one.
    const auto form_feed = text.find('\f');
    ASSERT_NE(form_feed, std::string::npos);
    EXPECT_EQ(text.substr(0, 10), "first page");
    EXPECT_EQ(text.substr(form_feed + 1, 11), "second page");
}

TEST_F(NTPrinterPdf, BoldAndItalicPrintInTheirOwnFaces)
{
    auto p = ntprinter_create_with_font(make_pitch(10, 6), 3, 0, PROGRAM_PRINTER_FACE);
    ntprinter_print_string(*p, "plain ");
    ntprinter_set_weight(*p, 700);
    ntprinter_print_string(*p, "bold ");
    // The weight goes back to 400 before italic is set, so that the italic word needs the plain
    // italic face and not a bold italic one.
    ntprinter_set_weight(*p, 400);
    ntprinter_set_italic(*p, 1);
    ntprinter_print_string(*p, "italic");
    ntprinter_set_italic(*p, 0);
    ntprinter_set_underline(*p, 1);
    ntprinter_print_string(*p, " under");
    dev.key(plat::con::VK_RETURN);
    p.reset();
    const std::string fonts = read_back({"pdffonts"});
    // The space after the name keeps "Mono-BoldItalic" from passing for the bold face.
    EXPECT_NE(fonts.find("Mono-Bold "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Mono-Italic "), std::string::npos) << fonts;
    EXPECT_EQ(lines_of(read_back(text_at_10_cpi))[0], "plain bold italic under");
}

TEST_F(NTPrinterPdf, CharacterSetsPrintTheirOwnLetters)
{
    auto p = ntprinter_create_with_font(make_pitch(10, 6), 3, 0, PROGRAM_PRINTER_FACE);
    ntprinter_print_string(*p, "\x82");  // OEM (850): e acute
    ntprinter_set_charset(*p, 204);      // Russian
    ntprinter_print_string(*p, "\xC0");
    ntprinter_set_charset(*p, 161);      // Greek
    ntprinter_print_string(*p, "\xE1");
    ntprinter_set_charset(*p, 0);
    ntprinter_print_string(*p, "\x80");
    dev.key(plat::con::VK_RETURN);
    p.reset();
    // Each byte is read in the set chosen before it: 0xC0 is U+0410 in the Russian set, 0xE1 is
    // U+03B1 in the Greek one, and 0x80 is the euro sign in set 0.
    EXPECT_EQ(lines_of(read_back(text_at_10_cpi))[0], "\u00E9\u0410\u03B1\u20AC");
}

TEST_F(NTPrinterPdf, ADocumentWithNothingDrawnLeavesNoFileAndNoNote)
{
    auto p = ntprinter_create_with_font(make_pitch(10, 6), 3, 0, PROGRAM_PRINTER_FACE);
    // These four characters move the print position and draw nothing.
    ntprinter_print_string(*p, "\n\t\f\n");
    ntprinter_end_document(*p);  // no key is scripted: a note would end the test
    p.reset();
    EXPECT_TRUE(pdf_files().empty());
}

TEST_F(NTPrinterPdf, EachDocumentGetsAFileOfItsOwn)
{
    auto p = ntprinter_create_with_font(make_pitch(10, 6), 3, 0, PROGRAM_PRINTER_FACE);
    ntprinter_print_string(*p, "one");
    // Two notes will wait for a key: one when the pitch change ends the first document, one when
    // the printer is deleted and ends the second.
    dev.key(plat::con::VK_RETURN).key(plat::con::VK_RETURN);
    ntprinter_set_pitch(*p, make_pitch(12, 6));
    ntprinter_print_string(*p, "two");
    p.reset();
    EXPECT_TRUE(std::filesystem::exists(folder / "veldor.000.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "veldor.001.pdf"));
}

}  // namespace
}  // namespace veldor
