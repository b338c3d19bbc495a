/*
 * Tests the list picker, the two printer dialogs built on it and the text of the print outcome
 * note. The dialog tests queue their key presses on the fixture's device first and then call the
 * dialog, which reads them until it finishes. A recording device stands in for the printer, so a
 * test can see whether its document was ended. The note is tested without a console, as its text
 * depends only on the outcome and the width.
 */
#include "console/printer_dialogs.h"

#include "console/nt_printer.h"
#include "console/print_outcome.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "platform/print_fonts.h"
#include "platform/print_open.h"
#include "platform/print_recording.h"
#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using namespace plat::con;

class PrinterDialogs : public testing::KeysTest {
protected:
    PrinterDialogs()
    {
        // Set before each test so that the setup dialog offers the PDF destination, with the
        // temporary folder for its files.
        env.set("VELDOR_PRINTER", "pdf");
        env.set("VELDOR_PDF_DIR", folder.path().string());
    }
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    ~PrinterDialogs() override { env.restore(); }

    plat::proc::SavedEnvironment env;
    testing::TempFolder folder;
};

TEST_F(PrinterDialogs, AListIsPickedWithTheArrowKeysAndEnter)
{
    const std::vector<std::string> items = {"alpha", "beta", "gamma"};
    struct Case {
        std::vector<std::uint16_t> keys;
        int current;
        int picked;
    };
    // Three Downs from 0 stop at the last item, 2, and Up from 0 stays at 0. A current of 7 is
    // clamped to 2.
    const Case cases[] = {
        {{VK_RETURN}, 1, 1},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, 0, 2},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 0, 2},
        {{VK_UP, VK_RETURN}, 0, 0},
        {{VK_END, VK_UP, VK_RETURN}, 0, 1},
        {{VK_NEXT, VK_HOME, VK_RETURN}, 2, 0},
        {{VK_ESCAPE}, 1, -1},
        {{VK_F1}, 1, -1},
        {{VK_RETURN}, 7, 2},
    };
    for (const Case& c : cases) {
        // The keys must be queued before the call, because pick_from_list returns only after Enter
        // or a leaving key.
        for (const std::uint16_t k : c.keys)
            dev.key(k);
        EXPECT_EQ(pick_from_list("Pick", items, c.current), c.picked);
        EXPECT_EQ(dev.text()[5], "");  // the screen is as it was
    }
    EXPECT_EQ(pick_from_list("Pick", {}, 0), -1);
}

TEST_F(PrinterDialogs, SetupMovesARunningDocumentToTheChosenDestination)
{
    plat::print::RecordingDevice recorder;
    NTPrinter p(recorder, make_pitch(10, 6), 3, 0);
    // Printing a character starts the document that the dialog has to move.
    ntprinter_print_char(p, 'x');
    dev.key(VK_ESCAPE);
    EXPECT_EQ(ntprinter_setup_dialog(p), 0);
    // Leaving with Esc keeps the caller's device in place.
    EXPECT_EQ(p.device, &recorder);

    dev.key(VK_RETURN);  // the only destination: "PDF file"
    EXPECT_EQ(ntprinter_setup_dialog(p), 1);
    EXPECT_EQ(recorder.documents_ended(), 1);
    ASSERT_NE(p.device, &recorder);
    EXPECT_EQ(p.device->destination(), plat::print::PDF_DESTINATION);
    EXPECT_FALSE(p.caller_device);
    EXPECT_TRUE(p.document_started);
    EXPECT_EQ(ntprinter_chars_per_line(p), 80);  // Letter without margins: 8 whole inches
}

TEST_F(PrinterDialogs, TheFontDialogSetsFaceStyleAndColour)
{
    const std::vector<std::string> families = plat::print::fixed_pitch_families();
    ASSERT_FALSE(families.empty());
    plat::print::RecordingDevice recorder;
    NTPrinter p(recorder, make_pitch(10, 6), 3, 0);
    // End and Enter take the last family, two Downs go from Regular to Bold at index 2, and one
    // Down goes from Black to Maroon.
    dev.key(VK_END).key(VK_RETURN).key(VK_DOWN).key(VK_DOWN).key(VK_RETURN).key(VK_DOWN).key(
        VK_RETURN);
    EXPECT_EQ(ntprinter_choose_font(p), 1);
    EXPECT_EQ(ntprinter_face_name(p), families.back());
    EXPECT_EQ(p.font.weight, 700);
    EXPECT_FALSE(p.font.italic);
    EXPECT_EQ(p.text_colour, 0x000080u);  // maroon

    // The first family and Bold Italic are picked here, but Esc in the colour list comes before
    // anything is set.
    dev.key(VK_HOME).key(VK_RETURN).key(VK_DOWN).key(VK_RETURN).key(VK_ESCAPE);
    EXPECT_EQ(ntprinter_choose_font(p), 0);
    EXPECT_EQ(ntprinter_face_name(p), families.back());  // nothing changes on Esc
    EXPECT_EQ(p.font.weight, 700);
    EXPECT_EQ(p.text_colour, 0x000080u);
}

TEST(PrintOutcome, TheNoteNamesTheFileOrSaysWhatFailed)
{
    using Outcome = plat::print::DocumentOutcome;
    EXPECT_EQ(print_outcome_text({Outcome::Kind::none, "", ""}, 70), "");
    EXPECT_EQ(print_outcome_text({Outcome::Kind::spooled, "", ""}, 70), "");
    EXPECT_EQ(print_outcome_text({Outcome::Kind::kept, "/home/me/book.000.pdf", ""}, 70),
              "Printed to the PDF file\n/home/me/book.000.pdf\nPress any key");
    EXPECT_EQ(print_outcome_text({Outcome::Kind::failed, "/x/book.001.pdf", "Refused"}, 70),
              "Refused\nThe PDF file is kept as\n/x/book.001.pdf\nPress any key");
    // At width 8 the 23 characters of the first line become pieces of 8, 8 and 7, so words are
    // split and "Printed " keeps its trailing space.
    EXPECT_EQ(print_outcome_text({Outcome::Kind::kept, "/a/bcdefgh.pdf", ""}, 8),
              "Printed \nto the P\nDF file\n/a/bcdef\ngh.pdf\nPress an\ny key");
}

}  // namespace
}  // namespace veldor
