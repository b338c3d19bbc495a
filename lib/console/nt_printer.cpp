/*
 * Turns a stream of characters into cells drawn on a page device. The first character starts the
 * document, which fixes the page size from the device's geometry and the pitch; each later one is
 * drawn or moves the row and column, wrapping at the right edge. A row at or past the page height
 * means that the next sheet is due but not begun, and the next thing put down begins it. Ending
 * the document, directly, by a new pitch or on release, closes the last page and shows the
 * outcome.
 */
#include "console/nt_printer.h"

#include "console/kept_pdf_names.h"
#include "console/print_outcome.h"
#include "console/screen.h"
#include "platform/print_charsets.h"
#include "platform/print_open.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace veldor {

namespace {

constexpr int BACKSPACE = 8;
constexpr int TAB = 9;
constexpr int LINE_FEED = 10;
constexpr int FORM_FEED = 12;
constexpr int CARRIAGE_RETURN = 13;
// What a device that draws bytes only shows for a character of no byte.
constexpr int CHARACTER_STAND_IN = '?';

void init(NTPrinter& p, std::uint32_t pitch, int tab_width, std::uint32_t text_colour,
          std::string_view face)
{
    p.pitch = pitch;
    p.tab_width = tab_width;
    p.text_colour = text_colour;
    ntprinter_set_face_name(p, face);
}

// x * 3 / 2 for each 16-bit half.
std::uint32_t scale_halves(std::uint32_t value)
{
    // A pitch of 10 by 6 becomes 15 by 9; odd values lose their half.
    return make_pitch(pitch_low(value) * 3 / 2, pitch_high(value) * 3 / 2);
}

// A line feed off the foot of a sheet leaves the next sheet unbegun: it begins when something
// is put on it, so a page that fills its sheet exactly leaves no empty sheet at the end.
void begin_waiting_sheet(NTPrinter& p)
{
    if (p.row >= pitch_high(p.page_size))
        ntprinter_new_page(p);
}

// A form feed ends the sheet and leaves the next one unbegun, as line feeds off its foot do: a
// sheet they have filled is not followed by an empty one, nor is the document's last page.
void end_sheet(NTPrinter& p)
{
    // Never lowers the row, so a second form feed in a row changes nothing and yields no empty
    // sheet.
    p.row = std::max(p.row, pitch_high(p.page_size));
    p.column = 0;
}

void wrap_if_full(NTPrinter& p)
{
    if (p.auto_wrap && p.column >= pitch_low(p.page_size))
        ntprinter_new_line(p);
}

// Draws in the current cell without advancing; the callers move the column and wrap.
void draw(NTPrinter& p, int c, char32_t character = 0)
{
    plat::print::CellDraw cell;
    cell.byte = static_cast<std::uint8_t>(c);
    cell.character = character;
    cell.column = p.column;
    cell.row = p.row;
    cell.chars_per_inch = pitch_low(p.pitch);
    cell.lines_per_inch = pitch_high(p.pitch);
    cell.font = p.font;
    cell.colour = p.text_colour;
    p.device->draw(cell);
}

// Small type on: the grid becomes half as fine again, at the same place on paper.
void enter_small_type(NTPrinter& p)
{
    // There is one set of saved values, so small type does not nest: turning it on twice would
    // lose the normal grid.
    p.saved_row = p.row;
    p.saved_column = p.column;
    p.saved_pitch = p.pitch;
    p.saved_page_size = p.page_size;
    p.pitch = scale_halves(p.pitch);
    p.page_size = scale_halves(p.page_size);
    p.row = p.row * 3 / 2;
    p.column = p.column * 3 / 2;
    // The origin is the converted position, so that leaving counts only the cells moved since,
    // free of the rounding made here: column 5 becomes 7, not 7.5.
    p.origin_row = p.row;
    p.origin_column = p.column;
}

// Small type off: the cells printed since it went on, converted back to the normal grid.
void leave_small_type(NTPrinter& p, int row_rounding)
{
    p.pitch = p.saved_pitch;
    p.page_size = p.saved_page_size;
    // Three small rows make two normal ones. With a rounding of 2, one small row down counts as (2
    // + 2) / 3 = 1 normal row; with 0 it counts as 2 / 3 = 0.
    p.row = p.saved_row + ((p.row - p.origin_row) * 2 + row_rounding) / 3;
    // Columns always round up, so that normal text does not start on top of small type: 4 small
    // cells take (8 + 2) / 3 = 3 normal ones.
    p.column = p.saved_column + ((p.column - p.origin_column) * 2 + 2) / 3;
}

}  // namespace

NTPrinter::NTPrinter(std::uint32_t pitch_, int tab_width_, std::uint32_t text_colour_)
{
    init(*this, pitch_, tab_width_, text_colour_, DEFAULT_PRINTER_FACE);
    ntprinter_get_default_dc(*this);
}

NTPrinter::NTPrinter(plat::print::PageDevice& device_, std::uint32_t pitch_, int tab_width_,
                     std::uint32_t text_colour_)
    : caller_device(true), device(&device_)
{
    init(*this, pitch_, tab_width_, text_colour_, DEFAULT_PRINTER_FACE);
}

NTPrinter::NTPrinter(std::uint32_t pitch_, int tab_width_, std::uint32_t text_colour_,
                     std::string_view face)
{
    init(*this, pitch_, tab_width_, text_colour_, face);
    font.charset = plat::print::OEM_CHARSET;
    ntprinter_get_default_dc(*this);
}

NTPrinter::~NTPrinter()
{
    // A destructor may run while an error unwinds the stack: the note about the document
    // must not end the program then.
    try {
        ntprinter_release(*this);
    } catch (...) {
    }
}

void NTPrinter::print_string(std::string_view text)
{
    for (const char c : text) {
        // Text ends at the first NUL, even when the view is longer.
        if (c == '\0')
            break;
        // Through unsigned char, so that bytes above 127 do not arrive as negative numbers.
        ntprinter_print_char(*this, static_cast<unsigned char>(c));
    }
}

void NTPrinter::on_new_page(int) {}

std::unique_ptr<NTPrinter> ntprinter_create(std::uint32_t pitch, int tab_width,
                                            std::uint32_t text_colour)
{
    return std::make_unique<NTPrinter>(pitch, tab_width, text_colour);
}

std::unique_ptr<NTPrinter> ntprinter_create_on_dc(plat::print::PageDevice& device,
                                                  std::uint32_t pitch, int tab_width,
                                                  std::uint32_t text_colour)
{
    return std::make_unique<NTPrinter>(device, pitch, tab_width, text_colour);
}

std::unique_ptr<NTPrinter> ntprinter_create_with_font(std::uint32_t pitch, int tab_width,
                                                      std::uint32_t text_colour,
                                                      std::string_view face)
{
    return std::make_unique<NTPrinter>(pitch, tab_width, text_colour, face);
}

void ntprinter_get_default_dc(NTPrinter& p)
{
    if (p.caller_device)
        return;
    // The printer owns this device; `device` only points at it and must be set again whenever the
    // owned one is replaced.
    p.owned_device = open_print_device(plat::print::default_destination());
    p.device = p.owned_device.get();
}

bool ntprinter_has_dc(const NTPrinter& p) { return p.device != nullptr; }

void ntprinter_release(NTPrinter& p)
{
    // The document must end while the device still exists. Afterwards `device` is null, which
    // makes the printing calls return without effect; a caller's device is merely forgotten, not
    // destroyed.
    ntprinter_end_document(p);
    p.owned_device.reset();
    p.device = nullptr;
}

void ntprinter_set_pitch(NTPrinter& p, std::uint32_t pitch)
{
    // The page size is worked out from the pitch only when a document starts, so a running one
    // cannot take the new pitch.
    ntprinter_end_document(p);
    p.pitch = pitch;
}

std::uint32_t ntprinter_get_pitch(const NTPrinter& p) { return p.pitch; }
void ntprinter_set_weight(NTPrinter& p, int weight) { p.font.weight = weight; }
void ntprinter_set_underline(NTPrinter& p, int on) { p.font.underline = on != 0; }
void ntprinter_set_italic(NTPrinter& p, int on) { p.font.italic = on != 0; }
void ntprinter_set_charset(NTPrinter& p, int charset) { p.font.charset = charset; }

void ntprinter_set_face_name(NTPrinter& p, std::string_view face)
{
    p.font.face = std::string(face.substr(0, FACE_NAME_MAX));
}

std::string ntprinter_face_name(const NTPrinter& p) { return p.font.face; }
void ntprinter_set_tab_width(NTPrinter& p, int columns) { p.tab_width = columns; }

int ntprinter_chars_per_line(NTPrinter& p)
{
    // Before a document starts the page size is not known, so merely asking for it opens one on
    // the device.
    if (!p.document_started)
        ntprinter_start_document(p);
    return pitch_low(p.page_size);
}

int ntprinter_lines_per_page(NTPrinter& p)
{
    if (!p.document_started)
        ntprinter_start_document(p);
    return pitch_high(p.page_size);
}

void ntprinter_print_string(NTPrinter& p, std::string_view text) { p.print_string(text); }

void ntprinter_print_char(NTPrinter& p, int c)
{
    if (!p.device)
        return;
    if (!p.document_started)
        ntprinter_start_document(p);
    // These three put nothing on paper, so they leave a waiting sheet unbegun; any other
    // character, a line feed or tab included, begins it.
    if (c != CARRIAGE_RETURN && c != BACKSPACE && c != FORM_FEED)
        begin_waiting_sheet(p);
    switch (c) {
    case BACKSPACE:
        if (p.column >= 1)
            --p.column;
        break;
    case TAB:
        // Moves to the next multiple of the tab width, and from a stop to the following one: with
        // a width of 3, column 4 goes to 4 + 3 - 1 = 6, and column 3 also to 6.
        if (p.tab_width > 0)
            p.column += p.tab_width - p.column % p.tab_width;
        wrap_if_full(p);
        break;
    case LINE_FEED: ntprinter_new_line(p); break;
    case FORM_FEED: end_sheet(p); break;
    case CARRIAGE_RETURN: p.column = 0; break;
    default:
        draw(p, c);
        ++p.column;
        wrap_if_full(p);
    }
}

void ntprinter_print_character(NTPrinter& p, char32_t character)
{
    if (!p.device)
        return;
    if (!p.document_started)
        ntprinter_start_document(p);
    begin_waiting_sheet(p);
    draw(p, CHARACTER_STAND_IN, character);
    ++p.column;
    wrap_if_full(p);
}

int ntprinter_printf(NTPrinter& p, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring pass uses up `args`, so the formatting pass needs a copy of its own.
    va_copy(again, args);
    const int count = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (count >= 0) {
        // One more than the count, for the terminator vsnprintf writes; the view passed on leaves
        // it out.
        std::vector<char> text(static_cast<std::size_t>(count) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        p.print_string(std::string_view(text.data(), static_cast<std::size_t>(count)));
    }
    va_end(again);
    return count;
}

void ntprinter_new_line(NTPrinter& p)
{
    begin_waiting_sheet(p);
    ++p.row;
    p.column = 0;
}

void ntprinter_new_page(NTPrinter& p)
{
    if (!p.device)
        return;
    p.device->end_page();
    p.device->start_page();
    // Reset before the hook runs: a running head printed with the row still at the foot would
    // begin yet another page.
    p.row = 0;
    p.column = 0;
    ++p.page;
    p.on_new_page(p.page + 1);
}

void ntprinter_start_document(NTPrinter& p)
{
    if (!p.device)
        return;
    if (p.document_started)
        ntprinter_end_document(p);
    const plat::print::PageGeometry g = p.device->geometry();
    // Whole inches only: 2480 pixels at 300 an inch give 8 inches, hence 80 columns at 10
    // characters an inch. Zero pixels an inch must not be divided by.
    const int inches_wide = g.pixels_per_inch_x > 0 ? g.printable_width / g.pixels_per_inch_x : 0;
    const int inches_high = g.pixels_per_inch_y > 0 ? g.printable_height / g.pixels_per_inch_y : 0;
    p.page_size = make_pitch(inches_wide * pitch_low(p.pitch), inches_high * pitch_high(p.pitch));
    p.device->start_document("NTPrinter");
    p.device->start_page();
    p.row = 0;
    p.column = 0;
    p.page = 0;
    // Marked before the first page's hook, which may print its running head.
    p.document_started = true;
    p.on_new_page(1);
}

plat::print::DocumentOutcome ntprinter_finish_document(NTPrinter& p)
{
    if (!p.device || !p.document_started)
        return {};
    // Cleared before the device is called, so that if a call throws, the destructor does not try
    // to end the same document again.
    p.document_started = false;
    p.device->end_page();
    return p.device->end_document();
}

void ntprinter_end_document(NTPrinter& p) { show_print_outcome(ntprinter_finish_document(p)); }

void ntprinter_begin_large(NTPrinter& p) { enter_small_type(p); }

void ntprinter_begin_large_type(NTPrinter& p)
{
    enter_small_type(p);
    ++p.row;
}

void ntprinter_end_large(NTPrinter& p) { leave_small_type(p, 2); }
// Undoes the extra small row of ntprinter_begin_large_type: that one row rounds down to 0, and the
// text returns to the line it left.
void ntprinter_end_large_type(NTPrinter& p) { leave_small_type(p, 0); }

int ntprinter_is_printable(int) { return 1; }

// Code page 437 is kept; any other console code page, 1252 for one, gives 850.
int printer_oem_code_page() { return get_output_code_page() == 437 ? 437 : 850; }

}  // namespace veldor
