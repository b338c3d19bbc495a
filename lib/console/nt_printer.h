#pragma once
// Printing plain text as on a line printer: the page is a grid of character cells sized by a
// pitch (characters and lines per inch), text goes cell by cell at a current row and column,
// long lines wrap and pages begin by themselves. Derived printers put running heads at the top
// of each page by overriding on_new_page. The font (face, weight, italic, underline, character
// set) may change between any two characters; small type (super- and subscript) changes the
// grid without ending the document.

#include "platform/print_device.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace veldor {

// A pitch: characters per inch in the low 16 bits, lines per inch in the high 16 bits. A page
// size has the same form: characters per line low, lines per page high.
constexpr std::uint32_t make_pitch(int low, int high)
{
    return (static_cast<std::uint32_t>(high) << 16) | static_cast<std::uint16_t>(low);
}
constexpr int pitch_low(std::uint32_t pitch) { return static_cast<int>(pitch & 0xFFFF); }
constexpr int pitch_high(std::uint32_t pitch) { return static_cast<int>(pitch >> 16); }

// The face every printer starts with, and the one the programs ask for.
inline constexpr const char* DEFAULT_PRINTER_FACE = "Courier";
inline constexpr const char* PROGRAM_PRINTER_FACE = "Courier New";
// Face names hold at most this many characters, as the font record's field does.
inline constexpr std::size_t FACE_NAME_MAX = 31;

class NTPrinter {
public:
    // On the default destination, with the face "Courier".
    NTPrinter(std::uint32_t pitch, int tab_width, std::uint32_t text_colour);
    // On the caller's device, which the printer uses but never releases.
    NTPrinter(plat::print::PageDevice& device, std::uint32_t pitch, int tab_width,
              std::uint32_t text_colour);
    // On the default destination with `face` and the OEM character set.
    NTPrinter(std::uint32_t pitch, int tab_width, std::uint32_t text_colour,
              std::string_view face);
    // Ends a running document and releases the device.
    virtual ~NTPrinter();
    NTPrinter(const NTPrinter&) = delete;
    NTPrinter& operator=(const NTPrinter&) = delete;

    // Prints the text character by character.
    virtual void print_string(std::string_view text);
    // Called with the 1-based number of each page as it begins.
    virtual void on_new_page(int page);

    std::uint32_t text_colour = 0;  // 0x00BBGGRR
    int auto_wrap = 1;
    plat::print::CellFont font;
    int row = 0;
    int column = 0;
    int page = 0;  // pages begun before the current one
    bool caller_device = false;
    int tab_width = 0;
    std::uint32_t pitch = 0;
    std::uint32_t page_size = 0;
    bool document_started = false;
    // Kept while small type is on.
    int saved_row = 0;
    int saved_column = 0;
    int origin_row = 0;
    int origin_column = 0;
    std::uint32_t saved_page_size = 0;
    std::uint32_t saved_pitch = 0;

    plat::print::PageDevice* device = nullptr;
    std::unique_ptr<plat::print::PageDevice> owned_device;
};

std::unique_ptr<NTPrinter> ntprinter_create(std::uint32_t pitch, int tab_width,
                                            std::uint32_t text_colour);
std::unique_ptr<NTPrinter> ntprinter_create_on_dc(plat::print::PageDevice& device,
                                                  std::uint32_t pitch, int tab_width,
                                                  std::uint32_t text_colour);
std::unique_ptr<NTPrinter> ntprinter_create_with_font(std::uint32_t pitch, int tab_width,
                                                      std::uint32_t text_colour,
                                                      std::string_view face);

// Opens the default destination unless the device is the caller's.
void ntprinter_get_default_dc(NTPrinter& p);
bool ntprinter_has_dc(const NTPrinter& p);
// Ends a running document and lets go of the device (the destructor's body).
void ntprinter_release(NTPrinter& p);

// Lets the user pick the destination; a running document ends on the old one and a new one
// starts on the new. 1 when the user confirmed, 0 otherwise.
int ntprinter_setup_dialog(NTPrinter& p);
// Lets the user pick a fixed-pitch face, its style and the text colour; 1 when confirmed.
int ntprinter_choose_font(NTPrinter& p);

// Setting the pitch ends a running document; the next character starts a new one.
void ntprinter_set_pitch(NTPrinter& p, std::uint32_t pitch);
std::uint32_t ntprinter_get_pitch(const NTPrinter& p);
// Take effect from the next character.
void ntprinter_set_weight(NTPrinter& p, int weight);
void ntprinter_set_underline(NTPrinter& p, int on);
void ntprinter_set_italic(NTPrinter& p, int on);
void ntprinter_set_charset(NTPrinter& p, int charset);
void ntprinter_set_face_name(NTPrinter& p, std::string_view face);
std::string ntprinter_face_name(const NTPrinter& p);
void ntprinter_set_tab_width(NTPrinter& p, int columns);

// The page size for the current pitch; the document starts when none is running.
int ntprinter_chars_per_line(NTPrinter& p);
int ntprinter_lines_per_page(NTPrinter& p);

void ntprinter_print_string(NTPrinter& p, std::string_view text);
// BS, TAB, LF, FF and CR move; every other byte is drawn in the current cell.
void ntprinter_print_char(NTPrinter& p, int c);
// Draws a character that no byte of the code page stands for (one written in the text as a
// replacement code) in the current cell, as a printable byte would be.
void ntprinter_print_character(NTPrinter& p, char32_t character);
// Formats with the C library's printf rules and prints through print_string; returns the
// count of characters formatted (negative on a format error, when nothing is printed).
int ntprinter_printf(NTPrinter& p, const char* format, ...) __attribute__((format(printf, 2, 3)));

void ntprinter_new_line(NTPrinter& p);
void ntprinter_new_page(NTPrinter& p);
void ntprinter_start_document(NTPrinter& p);
void ntprinter_end_document(NTPrinter& p);
// Ends a running document and returns what became of it, for a caller that tells the user
// itself (ntprinter_end_document shows it).
plat::print::DocumentOutcome ntprinter_finish_document(NTPrinter& p);

// Small type: cells two thirds as large from the same place on paper, and back.
void ntprinter_begin_large(NTPrinter& p);
// As ntprinter_begin_large, one small row lower.
void ntprinter_begin_large_type(NTPrinter& p);
void ntprinter_end_large(NTPrinter& p);
// As ntprinter_end_large, with the row rounded down.
void ntprinter_end_large_type(NTPrinter& p);

int ntprinter_is_printable(int c);

// The code page the OEM character set prints in: the console's when that is an OEM one.
int printer_oem_code_page();

}  // namespace veldor
