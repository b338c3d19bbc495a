/*
 * Draws a file list between two rules and runs the loop in which the user moves a highlight and
 * chooses a record. show_file_list_header paints the records and stores in the list which range is
 * on the screen, from first up to but not including end. show_file_list keeps the highlight as an
 * offset into that range and has the range painted again when the view must scroll. Keys meant for
 * the caller go to the front of the shared key_buffer, where the caller's next read finds them.
 */
#include "console/file_list_view.h"

#include "console/formatted_output.h"
#include "console/index_descriptions.h"
#include "console/key_reader.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/string_helpers.h"
#include "console/text_window.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <array>
#include <optional>

namespace veldor {

namespace {

// Must agree with the %-40s in the headings and record lines: draw_name repaints these columns,
// and clicks count as being on a record only inside them.
constexpr int NAME_WIDTH = 40;
constexpr int HELP_BOX_LEFT = 40;
constexpr char16_t RULE = u'\u2500';
constexpr char16_t RULE_END_UP = u'\u2191';
constexpr char16_t RULE_END_DOWN = u'\u2193';

// Keys that belong to the screen showing the list.
constexpr std::array<KeyCode, 11> handed_back_keys = {
    KEY_CTRL_B, KEY_CTRL_C, KEY_CTRL_N,       KEY_CTRL_Z, KEY_ESCAPE,   KEY_CTRL_SHIFT_P,
    KEY_CTRL_SHIFT_Y, KEY_PAGE_UP, KEY_F11, KEY_F12, KEY_PAGE_DOWN};

// A ".." record normally has the folder attribute too, so code that treats the two differently
// asks this first.
bool is_parent(const FileRecord& r) { return r.find.name == ".."; }

const char* heading_format(int kind)
{
    switch (kind) {
    case LIST_DATES: return "%-40s  Date         Time   File Size";
    case LIST_DESCRIPTIONS:
    case LIST_OLD_DESCRIPTIONS: return "%-40s  Description";
    default: return "%-40s  Entries      Description";
    }
}

// Writes one screen row of text in `colour`, cut at the screen's edge, and blanks the rest.
void put_row(int row, const std::string& text, std::uint16_t colour)
{
    // One cell per byte of text.
    const int width = std::min<int>(static_cast<int>(text.size()), screen_cols);
    for (int col = 0; col < width; ++col)
        put_cell(col, row, text[static_cast<std::size_t>(col)], colour);
    clear_rect_in_colour(colour, width, row, screen_cols - 1, row);
}

std::string record_line(const FileRecord& r, int kind)
{
    // An index line needs 40 + 2 + 9 + 3 + 38 = 92 columns, so on an 80 column screen 26
    // characters of the description show.
    std::string line;
    const std::size_t room = static_cast<std::size_t>(screen_cols) + 1;
    const char* name = r.find.name.c_str();
    if (r.is_folder())
        format_to_buffer(line, room, "%-40s: <DIR>", name);
    else if (kind == LIST_DATES)
        format_to_buffer(line, room, "%-40s: %s  %-11w", name, r.date_text, r.size);
    else if (kind == LIST_DESCRIPTIONS || kind == LIST_OLD_DESCRIPTIONS)
        format_to_buffer(line, room, "%-40s: %-38.38s", name, r.description);
    else
        format_to_buffer(line, room, "%-40s: %9ld : %-38.38s", name, r.entries, r.description);
    return line;
}

std::uint16_t row_colour(const FileList& list, const FileRecord& r)
{
    return r.is_folder() ? list.folder_colour : list.file_colour;
}

void draw_rule(int row, char16_t end)
{
    // The arrow ends tell what a click on the rule does: the upper one scrolls back a record, the
    // lower one forward.
    put_cell_wide(0, row, end, colour_information);
    for (int col = 1; col < screen_cols - 1; ++col)
        put_cell_wide(col, row, RULE, colour_information);
    put_cell_wide(screen_cols - 1, row, end, colour_information);
}

// Redraws the name part of a record's row.
void draw_name(const FileRecord& r, int row, std::uint16_t colour)
{
    const std::string& name = r.find.name;
    for (int col = 0; col < NAME_WIDTH; ++col)
        put_cell(col, row,
                 static_cast<std::size_t>(col) < name.size() ? name[static_cast<std::size_t>(col)]
                                                             : ' ',
                 colour);
}

// The box that explains the highlighted record, when it has something to say.
class HelpBox {
public:
    HelpBox(const FileRecord& r, int kind, int line_row)
    {
        // Zero lines means no box, as for a plain file in a date list. On 80 columns a line is
        // reckoned at 37 characters, so 60 of description and 18 of date give 78 / 37 + 2 = 4
        // lines. The divisor is kept at 1 or more because narrow screens are turned away only
        // afterwards.
        int lines = 0;
        if (is_parent(r))
            lines = 2;
        else if (r.is_folder())
            lines = 3;
        else if (kind != LIST_DATES)
            lines = std::max<int>(2, static_cast<int>(r.description.size() + r.date_text.size()) /
                                             std::max(1, screen_cols - 43) + 2);
        if (lines == 0 || screen_cols - 1 - HELP_BOX_LEFT < 2)
            return;
        // Below the line when it fits, else above it.
        int top = line_row + 1;
        // With 25 rows, 4 lines and the highlight on row 19, the box would end on row 25, past the
        // last row 24. It then takes rows 13 to 18, just above the highlight.
        if (top + lines + 1 > screen_rows - 1)
            top = std::max(0, line_row - lines - 2);
        const int bottom = std::min(top + lines + 1, screen_rows - 1);
        guard_.emplace(window_open(window_, HELP_BOX_LEFT, top, screen_cols - 1, bottom,
                                   colour_information, BORDER_SINGLE));
        if (is_parent(r))
            window_printf_inner(window_, "%hClick on \x02..\x01 or press <ENTER> to go to parent folder", 0);
        else if (r.is_folder())
            window_printf_inner(window_, "%hThis is a folder\nPress <ENTER> or click on it to move into it", 0);
        else
            window_printf_inner(window_, "%h%s. %s", 0, r.description, r.date_text);
    }
    void close() { guard_.reset(); }

private:
    TextWindow window_;
    // Declared after the window, so it is destroyed first, while the window it refers to still
    // exists.
    std::optional<WindowGuard> guard_;
};

void hand_back(KeyCode key)
{
    // Put in front of any waiting keys, so the caller reads it next.
    const std::u16string code(1, static_cast<char16_t>(key));
    wstr_prepend(key_buffer, code, KEY_BUFFER_SIZE);
}

}  // namespace

int list_first_row() { return LIST_HEADING_ROW + 2; }
// The row of the rule itself, one below the last record. With 25 rows the records fill rows 7 to
// 19, 13 of them, and the rule is on row 20.
int list_bottom_rule_row() { return screen_rows - 5; }
int list_visible_lines() { return std::max(0, list_bottom_rule_row() - list_first_row()); }

int show_file_list_header(FileList& list, int first, int row, int kind)
{
    // The records start two rows under `row`, but show_file_list and its clicks count from
    // list_first_row(), so both agree only when `row` is LIST_HEADING_ROW.
    clear_rect_in_colour(colour_background, 0, row, screen_cols - 1, list_bottom_rule_row());
    list.first = std::clamp(first, 0, std::max(0, file_list_count(list)));
    std::string heading;
    format_to_buffer(heading, static_cast<std::size_t>(screen_cols) + 1, heading_format(kind),
                     kind >= LIST_OLD_INDEXES ? "Index name" : "File name");
    put_row(row, heading, colour_information);
    draw_rule(row + 1, RULE_END_UP);
    int n = list.first;
    for (int line = row + 2; line < list_bottom_rule_row() && n < file_list_count(list);
         ++line, ++n) {
        const FileRecord& r = list.files[static_cast<std::size_t>(n)];
        put_row(line, record_line(r, kind), row_colour(list, r));
    }
    // One past the last record drawn; equal to first when none was.
    list.end = n;
    draw_rule(list_bottom_rule_row(), RULE_END_DOWN);
    return list.end;
}

int show_file_list(FileList& list, std::string& result, int row, int kind)
{
    if (file_list_count(list) == 0)
        return LIST_LEFT;
    const auto redraw = [&](int first) { show_file_list_header(list, first, LIST_HEADING_ROW, kind); };
    // An empty range means the list has not been drawn yet. Otherwise the rows on the screen are
    // taken to match first and end.
    if (list.end <= list.first)
        redraw(list.first);
    int h = std::clamp(row, 0, list.end - list.first - 1);
    const auto shown = [&] { return list.end - list.first; };
    const auto up = [&] {
        if (h > 0)
            --h;
        else if (list.first > 0)
            redraw(list.first - 1);
    };
    const auto down = [&] {
        if (h < shown() - 1)
            ++h;
        else if (list.end < file_list_count(list))
            redraw(list.first + 1);
    };
    const auto choose = [&]() -> int {
        // A folder gives its bare name and the caller builds the path; files and ".." give folder
        // and name.
        const FileRecord& r = list.files[static_cast<std::size_t>(list.first + h)];
        if (r.is_folder() && !is_parent(r)) {
            result = r.find.name;
            return LIST_CHOSE_FOLDER;
        }
        result = r.folder + "/" + r.find.name;
        return is_parent(r) ? LIST_CHOSE_PARENT : LIST_CHOSE_FILE;
    };

    for (;;) {
        // A redraw may have left fewer records shown than before.
        h = std::clamp(h, 0, std::max(0, shown() - 1));
        const FileRecord& r = list.files[static_cast<std::size_t>(list.first + h)];
        const int line_row = list_first_row() + h;
        if (list.mode != 0) {
            cprintf("%h%nPath: \x02%s\x01", 1 * 256 + 17, list.folder_colour, r.folder);
            clear_to_eol();
        }
        draw_name(r, line_row, list.highlight_colour);
        KeyCode key;
        {
            // The block closes the box before the key is acted on, so later drawing does not land
            // under it. The resize key is asked for only during this read.
            HelpBox box(r, kind, line_row);
            const ScopedValue resize_key{resize_key_wanted, true};
            key = get_key(0, 0);
        }
        if (key == KEY_RESIZE) {
            // The screen drew itself at the new size; the list shows as many records as fit
            // there, the highlighted one in view.
            const int current = list.first + h;
            const int lines = std::max(list_visible_lines(), 1);
            redraw(std::clamp(list.first, current - lines + 1, current));
            h = current - list.first;
            continue;
        }
        // Undoes the highlight before the key can move it or leave the list.
        draw_name(r, line_row, row_colour(list, r));

        if (std::find(handed_back_keys.begin(), handed_back_keys.end(), key) !=
            handed_back_keys.end()) {
            // Here the result keeps its text, unlike the abandon key and clicks above the list,
            // which empty it.
            hand_back(key);
            return LIST_LEFT;
        }
        switch (key) {
        case KEY_UP:
        case KEY_SHIFT_UP: up(); break;
        case KEY_DOWN:
        case KEY_SHIFT_DOWN: down(); break;
        // With Alt the view scrolls under a highlight that stays on its line; once nothing is left
        // to scroll, the highlight itself moves.
        case KEY_ALT_DOWN:
            if (list.end < file_list_count(list))
                redraw(list.first + 1);
            else
                down();
            break;
        case KEY_ALT_UP:
            if (list.first > 0)
                redraw(list.first - 1);
            else
                up();
            break;
        case KEY_ENTER:
        case KEY_END: return choose();
        case KEY_ABANDON: result.clear(); return LIST_LEFT;
        case KEY_MOUSE_CLICK: {
            if (mouse_row <= LIST_HEADING_ROW) {
                hand_back(key);
                result.clear();
                return LIST_LEFT;
            }
            if (mouse_row == LIST_HEADING_ROW + 1) {
                if (list.first > 0)
                    redraw(list.first - 1);
            } else if (mouse_row == list_bottom_rule_row()) {
                if (list.end < file_list_count(list))
                    redraw(list.first + 1);
            } else if (mouse_col < NAME_WIDTH && mouse_row >= list_first_row() &&
                       mouse_row - list_first_row() < shown()) {
                // The first click on a record highlights it, a click on the highlighted one
                // chooses it.
                if (mouse_row - list_first_row() == h)
                    return choose();
                h = mouse_row - list_first_row();
            }
            break;
        }
        default: break;
        }
    }
}

}  // namespace veldor
