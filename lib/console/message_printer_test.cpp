/*
 * Checks that Alt+2, handled while a key is being read, ends the message printer's document and
 * puts a fresh printer in its place, but only while listing on the printer is on. Printing goes to
 * PDF files in a temporary folder, so a finished document shows as a file there.
 */
#include "console/message_printer.h"

#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veldor {
namespace {

class MessagePrinter : public testing::KeysTest {
protected:
    MessagePrinter()
    {
        env.set("VELDOR_PRINTER", "pdf");
        env.set("VELDOR_PDF_DIR", folder.path().string());
    }
    ~MessagePrinter() override
    {
        // The printer is global and outlives the fixture unless released here, while the variables
        // and the folder its document needs still exist.
        message_printer.reset();
        env.restore();
    }

    plat::proc::SavedEnvironment env;
    testing::TempFolder folder;
};

TEST_F(MessagePrinter, AltTwoPrintsWhatWasListedAndStartsAFreshPrinter)
{
    list_on_printer = true;
    // Created at 12 characters an inch, so that the 10 expected below can only come from a new
    // printer.
    message_printer = ntprinter_create_with_font(make_pitch(12, 6), 3, 0, PROGRAM_PRINTER_FACE);
    ntprinter_print_string(*message_printer, "listed line\n");
    dev.alt('2').key(plat::con::VK_RETURN).type("z");  // Enter closes the note on the file
    EXPECT_EQ(get_key(0, 0), 'z');
    EXPECT_TRUE(std::filesystem::exists(folder / "veldor.000.pdf"));
    ASSERT_TRUE(message_printer);
    EXPECT_EQ(ntprinter_get_pitch(*message_printer), make_pitch(10, 6));
    EXPECT_EQ(message_printer->tab_width, 3);
    EXPECT_EQ(ntprinter_face_name(*message_printer), "Courier New");
    EXPECT_EQ(message_printer->font.charset, 255);
    EXPECT_FALSE(message_printer->document_started);
}

TEST_F(MessagePrinter, AltTwoDoesNothingWhileListingOnThePrinterIsOff)
{
    message_printer = ntprinter_create_with_font(make_pitch(12, 6), 3, 0, PROGRAM_PRINTER_FACE);
    ntprinter_print_string(*message_printer, "kept back");
    const NTPrinter* before = message_printer.get();
    dev.alt('2').type("z");
    EXPECT_EQ(get_key(0, 0), 'z');
    EXPECT_EQ(message_printer.get(), before);
    EXPECT_TRUE(message_printer->document_started);
    // Answers the note that ending the document shows.
    dev.key(plat::con::VK_RETURN);
    ntprinter_end_document(*message_printer);
    EXPECT_TRUE(std::filesystem::exists(folder / "veldor.000.pdf"));
}

}  // namespace
}  // namespace veldor
