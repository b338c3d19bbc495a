/*
 * Lets the user choose the print destination, font, style and text colour from lists on the
 * console. Both printer dialogs build a list of names, pass it to pick_from_list and use the
 * returned index to look up the value behind the name, so a list and its source must keep the same
 * order. A negative index means the user left, and the dialog then returns 0 with the printer
 * unchanged. A completed choice is written to the NTPrinter and gives 1.
 */
#include "console/printer_dialogs.h"

#include "console/kept_pdf_names.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/list_box.h"
#include "console/message_box.h"
#include "console/nt_printer.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "platform/code_pages.h"
#include "platform/print_fonts.h"
#include "platform/print_open.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace veldor {

namespace {

constexpr int LIST_COLUMN = 10;
constexpr int TITLE_ROW = 2;

struct Style {
    const char* name;
    int weight;
    bool italic;
};
// The font dialog lists these in table order and uses the picked index as a subscript here.
constexpr Style styles[] = {
    {"Regular", 400, false}, {"Italic", 400, true}, {"Bold", 700, false}, {"Bold Italic", 700, true}};

struct NamedColour {
    const char* name;
    std::uint32_t value;  // 0x00BBGGRR
};
// Red is in the low byte: Maroon, 0x000080, is red at half strength, and Blue is 0xFF0000.
constexpr NamedColour colours[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF}};

// The console's text for a UTF-8 name; none when the code page cannot show it.
std::optional<std::string> console_text(const std::string& utf8)
{
    return plat::cp::from_utf8(get_output_code_page(), utf8);
}

// An item that is not found gives 0, so the list then opens on its first entry.
int index_of(const std::vector<std::string>& items, const std::string& item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? 0 : static_cast<int>(found - items.begin());
}

}  // namespace

int pick_from_list(const std::string& title, const std::vector<std::string>& items, int current)
{
    if (items.empty())
        return -1;
    StringList list;
    for (const std::string& item : items)
        string_list_append(list, item);
    MessageBox heading;
    message_box_create(heading, title + "  (Enter picks, Esc cancels)", colour_information_box,
                       LIST_COLUMN, TITLE_ROW);
    ListBox box;
    list_box_create(box, list,
                    {.column = LIST_COLUMN, .row = TITLE_ROW + 3, .colour = colour_popup,
                     .highlight_colour = colour_menu_selected});
    // At a new size the list lays itself out from its place under the heading, as high as
    // the screen then lets it be.
    const int count = static_cast<int>(items.size());
    // The list box counts from 1 and callers from 0. With three items, a current of 7 is clamped
    // to 2 and selects row 3, and Enter then returns 2. The clamp needs at least one item, which
    // the early return ensures.
    int n = list_box_select(box, std::clamp(current, 0, count - 1) + 1);
    int picked = -1;
    for (bool done = false; !done;) {
        // A question over the screen as it shows: a resize lays the boxes out again, and
        // the screens beneath draw themselves once it is answered.
        const KeyCode key = await_key();
        // Worked out after each key, because a resize during the wait can change the height. A
        // page is one row less than the box, but at least 1 so that the page keys still move in a
        // box one row high.
        const int page = std::max(box.height - 1, 1);
        switch (key) {
        case KEY_UP: n = list_box_select(box, n - 1); break;
        case KEY_DOWN: n = list_box_select(box, n + 1); break;
        case KEY_PAGE_UP: n = list_box_select(box, n - page); break;
        case KEY_PAGE_DOWN: n = list_box_select(box, n + page); break;
        case KEY_HOME: n = list_box_select(box, 1); break;
        case KEY_END: n = list_box_select(box, count); break;
        case KEY_ENTER: picked = n - 1; done = true; break;
        // Both leave picked at -1, whatever row is highlighted.
        case KEY_ESCAPE:
        case KEY_ABANDON: done = true; break;
        default: break;
        }
    }
    list_box_destroy(box);
    message_box_destroy(heading);
    return picked;
}

int ntprinter_setup_dialog(NTPrinter& p)
{
    const std::vector<std::string> names = plat::print::destinations();
    std::vector<std::string> shown;
    // A name the code page cannot show is listed in its raw form, not dropped, so shown and names
    // keep matching indexes.
    for (const std::string& name : names)
        shown.push_back(console_text(name).value_or(name));
    const std::string current = p.device ? p.device->destination() : std::string();
    const int picked = pick_from_list("Print to", shown, index_of(names, current));
    if (picked < 0)
        return 0;
    // Noted before the old document is ended, because it decides whether one is started on the new
    // device.
    const bool running = p.document_started;
    // The document has to end while p.device is still the old device. Picking the destination
    // already in use goes through the same steps.
    ntprinter_end_document(p);
    p.owned_device = open_print_device(names[static_cast<std::size_t>(picked)]);
    // owned_device keeps the device alive; p.device only points to it, so the two must be changed
    // together.
    p.device = p.owned_device.get();
    p.caller_device = false;
    if (running)
        ntprinter_start_document(p);
    return 1;
}

int ntprinter_choose_font(NTPrinter& p)
{
    std::vector<std::string> families;
    // Families that cannot be shown, or whose names exceed FACE_NAME_MAX, are left out, since the
    // listed text itself becomes the face name. If none remain, pick_from_list returns -1 and the
    // dialog ends with 0.
    for (const std::string& family : plat::print::fixed_pitch_families())
        if (auto text = console_text(family); text && text->size() <= FACE_NAME_MAX)
            families.push_back(*text);
    const int family = pick_from_list("Font", families, index_of(families, p.font.face));
    if (family < 0)
        return 0;
    std::vector<std::string> style_names;
    int style_now = 0;
    for (const Style& s : styles) {
        // Weights count as bold from 700 up, so an italic font of weight 600 opens the list on
        // Italic, index 1. The size is read before the name is added, which makes it this entry's
        // index.
        if (s.italic == p.font.italic && (s.weight >= 700) == (p.font.weight >= 700))
            style_now = static_cast<int>(style_names.size());
        style_names.emplace_back(s.name);
    }
    const int style = pick_from_list("Font style", style_names, style_now);
    if (style < 0)
        return 0;
    std::vector<std::string> colour_names;
    int colour_now = 0;
    for (const NamedColour& c : colours) {
        // A text colour missing from the table leaves colour_now at 0, Black.
        if (c.value == p.text_colour)
            colour_now = static_cast<int>(colour_names.size());
        colour_names.emplace_back(c.name);
    }
    const int colour = pick_from_list("Colour", colour_names, colour_now);
    if (colour < 0)
        return 0;
    // The printer is changed only after all three picks, so Esc in a later list also discards the
    // earlier choices.
    ntprinter_set_face_name(p, families[static_cast<std::size_t>(family)]);
    ntprinter_set_weight(p, styles[style].weight);
    ntprinter_set_italic(p, styles[style].italic);
    p.text_colour = colours[colour].value;
    return 1;
}

}  // namespace veldor
