#include "console/line_editor.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/line_edit_menu.h"
#include "console/line_edit_mouse.h"
#include "console/option_keys.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "indexdata/char_pickers.h"
#include "indexdata/clipboard_text.h"
#include "indexdata/colours.h"
#include "indexdata/entry_movement.h"
#include "indexdata/program_options.h"
#include "indexdata/search_mode.h"
#include "indexdata/unicode_codes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace veldor {

namespace {

constexpr KeyCode KEY_CTRL_Y = 25;
constexpr int LENGTH_COLUMN = 12;
// The part of the status row whose click switches insert and overwrite.
constexpr int INSERT_CLICK_COLUMNS = 10;
// The most of a replacement code that waits in the key queue after its first character.
constexpr std::size_t PUSHED_CODE_LIMIT = 100;

constexpr std::array<KeyCode, 24> common_ending_keys = {
    KEY_CTRL_SHIFT_Y, KEY_CTRL_SHIFT_P, KEY_HELP,   KEY_ENTER,   KEY_CTRL_O,  KEY_CTRL_B,
    KEY_ESCAPE,       KEY_CTRL_Z,       KEY_CTRL_C, 1,           KEY_ABANDON, KEY_CTRL_N,
    KEY_CTRL_F,       8,                10,         11,          KEY_BOTTOM,  KEY_TOP,
    KEY_ALT_UP,       KEY_ALT_DOWN,     KEY_F11,    KEY_F12,     KEY_PAGE_DOWN, KEY_RESIZE};
constexpr std::array<KeyCode, 10> command_line_ending_keys = {
    KEY_ALT_L,        KEY_ALT_SHIFT_L,  KEY_CTRL_SHIFT_D, KEY_CTRL_SHIFT_L, KEY_CTRL_SHIFT_Y,
    KEY_ALT_CTRL_F3,  KEY_ALT_CTRL_F6,  KEY_PAGE_UP,      KEY_CTRL_SHIFT_H, KEY_CTRL_SHIFT_K};
constexpr std::array<KeyCode, 3> add_on_edit_ending_keys = {KEY_PAGE_UP, KEY_CTRL_SHIFT_H,
                                                            KEY_CTRL_SHIFT_K};
constexpr std::array<KeyCode, 1> add_ending_keys = {KEY_CTRL_SHIFT_K};
constexpr std::array<KeyCode, 4> selector_ending_keys = {KEY_SHIFT_UP, KEY_SHIFT_DOWN,
                                                         KEY_PAGE_UP, KEY_CTRL_SHIFT_H};

std::span<const KeyCode> mode_ending_keys(int mode)
{
    switch (mode) {
    case 1: return command_line_ending_keys;
    case 2: return add_on_edit_ending_keys;
    case 3:
    case 4: return add_ending_keys;
    case 5: return selector_ending_keys;
    default: return {};
    }
}

bool ends_edit(KeyCode key, int mode)
{
    auto in = [key](std::span<const KeyCode> keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    return in(common_ending_keys) || in(mode_ending_keys(mode));
}

bool has_menu_bar(int mode) { return mode != 5 && mode != -1 && mode != 6 && mode != 7; }
bool shows_entry_list(int mode) { return mode >= 1 && mode <= 4; }

int text_length(const std::string& text) { return static_cast<int>(text.size()); }

// Text offsets count on from the start of the text's first row, wrapping at the screen width.
void put_at(int row, int offset, char c, std::uint16_t colour)
{
    const int r = row + offset / screen_cols;
    if (r >= 0 && r < screen_rows)
        put_cell(offset % screen_cols, r, c, colour);
}

void draw_text(const std::string& text, int from, int row, int text_column)
{
    for (int p = std::max(from, 0); p < text_length(text); ++p)
        put_at(row, text_column + p, text[static_cast<std::size_t>(p)], colour_edit_text);
}

void blank_text(int from, int to, int row, int text_column)
{
    for (int p = std::max(from, 0); p < to; ++p)
        put_at(row, text_column + p, ' ', colour_background);
}

// The offset past the next comma that is not inside braces, or the end of the text.
int past_next_comma(const std::string& text, int offset)
{
    int depth = 0;
    for (int p = offset; p < text_length(text); ++p) {
        const char c = text[static_cast<std::size_t>(p)];
        if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        else if (c == ',' && depth == 0)
            return p + 1;
    }
    return text_length(text);
}

class LineEdit {
public:
    LineEdit(std::string& text, int row, int maximum, int mode, int text_column,
             TextWindow* window)
        : text_(text), row_(row), maximum_(std::max(maximum, 0)), mode_(mode),
          text_column_(text_column), window_(window), has_bar_(has_menu_bar(mode))
    {
    }

    KeyCode run(std::string_view prompt, int start, int prompt_column, int prompt_gap,
                int right_column)
    {
        prompt_ = prompt;
        prompt_column_ = prompt_column;
        prompt_gap_ = prompt_gap;
        right_column_ = right_column;
        rows_ = screen_rows;
        cols_ = screen_cols;
        if (mode_ == 6)
            show_search_mode(search_mode, 0);
        show_cursor();
        set_cursor_shape(CURSOR_BLOCK);
        set_pos(length());
        INSERT_FLAG = static_cast<std::int16_t>(line_show_insert_mode(INSERT_FLAG ? 0 : 1, mode_));
        if (length() > maximum_)
            show_error(MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH, ERROR_BOX);

        draw_line();
        if (start < 0)
            set_pos(std::min(-start, length()));
        if (has_bar_)
            draw_edit_menu_bar();

        // For a caller that does not follow resizes the edit is a wait over the screen as it
        // shows: the screens beneath draw themselves once it ends, and the line is drawn
        // again at the new size meanwhile.
        std::optional<ShownWhileWaiting> shown;
        std::optional<ScreenKeptOnResize> kept;
        if (!resize_key_wanted) {
            shown.emplace([this] { draw_at_new_size(); });
            kept.emplace();
        }

        if (start > 0) {
            set_cursor_shape(CURSOR_BLOCK);
            if (const auto ending = act_or_resize(start))
                return finish(*ending);
        }
        for (;;) {
            ready_for_key();
            const KeyCode key = get_key(0, 0);
            if (ends_edit(key, mode_)) {
                if (key == KEY_ESCAPE) {
                    blank_text(pos_, length(), row_, text_column_);
                    text_.resize(static_cast<std::size_t>(pos_));
                }
                return finish(key);
            }
            set_cursor_shape(CURSOR_BLOCK);
            if (const auto ending = act_or_resize(key))
                return finish(*ending);
        }
    }

private:
    int length() const { return text_length(text_); }

    void draw_line()
    {
        cprintf("%h%n%s%s", row_ * 256 + prompt_column_, colour_edit_prompt, prompt_,
                std::string(static_cast<std::size_t>(prompt_gap_), ' '));
        draw_text(text_, 0, row_, text_column_);
        set_colour(colour_background);
        const int end = text_column_ + length();
        if (end < screen_cols)
            for (int col = end; col < right_column_ && col < screen_cols; ++col)
                put_cell(col, row_, ' ', colour_background);
    }

    // The line at a new size: on the new last row when it stood on the last row or its row is
    // gone (the row it left blanked), else where it stood; the cursor where typing goes on.
    void draw_at_new_size()
    {
        // What the text wrapped onto the rows below at the width it was drawn at goes: at
        // another width it would stay there beside the line drawn anew.
        const int last_offset = text_column_ + length() - 1;
        for (int below = 1; below <= last_offset / cols_ && row_ + below < screen_rows; ++below) {
            const int last = below < last_offset / cols_ ? cols_ - 1 : last_offset % cols_;
            clear_rect_in_colour(colour_background, 0, row_ + below,
                                 std::min(last, screen_cols - 1), row_ + below);
        }
        cols_ = screen_cols;
        if (row_ == rows_ - 1 || row_ >= screen_rows) {
            if (row_ < screen_rows && prompt_column_ < screen_cols)
                clear_rect_in_colour(colour_background, prompt_column_, row_, screen_cols - 1,
                                     row_);
            row_ = screen_rows - 1;
        }
        rows_ = screen_rows;
        draw_line();
        ready_for_key();
    }

    void set_pos(int p)
    {
        pos_ = std::clamp(p, 0, length());
        edit_offset = static_cast<std::int16_t>(std::min(pos_, 32767));
    }

    void place_cursor(int offset)
    {
        set_cursor_at_offset(row_, text_column_ + offset);
        show_cursor();
    }

    void ready_for_key()
    {
        show_line_number(length(), mode_);
        place_cursor(pos_);
        set_cursor_shape(INSERT_FLAG ? CURSOR_INSERT : CURSOR_OVERWRITE);
    }

    KeyCode finish(KeyCode key)
    {
        set_pos(pos_);
        place_cursor(length());
        set_cursor_shape(CURSOR_BLOCK);
        return key;
    }

    void show_insert_mode(int on)
    {
        INSERT_FLAG = static_cast<std::int16_t>(line_show_insert_mode(on ? 0 : 1, mode_));
    }

    // A resize taken by what the key opened (the menu bar, a picker, a help page) drew the
    // screen again without the line: for a caller that follows resizes the edit ends as at a
    // resize, so that it draws the line, its status and its bar whole, and typing goes on
    // where it was.
    std::optional<KeyCode> act_or_resize(KeyCode key)
    {
        const unsigned sizes = screen_size_changes();
        const auto ending = act(key);
        if (!ending && resize_key_wanted && screen_size_changes() != sizes)
            return KEY_RESIZE;
        return ending;
    }

    // Acts on one key; the key the edit ends with, or nothing to go on.
    std::optional<KeyCode> act(KeyCode key)
    {
        switch (key) {
        case KEY_CTRL_U:
            if (mode_ == 5)
                return key;
            if (has_bar_)
                run_menu_bar();
            else
                pick_character();
            break;
        case KEY_CTRL_INSERT: toggle_window(window_); break;
        case KEY_LEFT: set_pos(pos_ - 1); break;
        case KEY_RIGHT: set_pos(pos_ + 1); break;
        case KEY_UP:
        case KEY_HOME: set_pos(0); break;
        case KEY_DOWN:
        case KEY_END: set_pos(length()); break;
        case KEY_INSERT: show_insert_mode(!INSERT_FLAG); break;
        case KEY_ALT_3: show_insert_mode(1); break;
        case KEY_ALT_4: show_insert_mode(0); break;
        case KEY_ALT_5:
        case KEY_ALT_6:
        case KEY_ALT_7:
        case KEY_ALT_8:
            search_mode = key == KEY_ALT_5 ? 0 : key == KEY_ALT_6 ? 1 : key == KEY_ALT_7 ? 2 : 3;
            if (mode_ == 1)
                return key;
            break;
        case KEY_ALT_9:
            saved_insert_mode = INSERT_FLAG;
            saved_search_mode = search_mode;
            break;
        case KEY_ALT_0:
            search_mode = saved_search_mode;
            show_insert_mode(saved_insert_mode);
            if (mode_ == 1)
                return key;
            break;
        case KEY_WORD_RIGHT: set_pos(static_cast<int>(next_word(text_, pos_))); break;
        case KEY_WORD_LEFT: set_pos(static_cast<int>(prev_word(text_, pos_))); break;
        case KEY_ALT_LEFT: set_pos(static_cast<int>(field_start(text_, pos_))); break;
        case KEY_ALT_RIGHT: set_pos(past_next_comma(text_, pos_)); break;
        case KEY_DELETE:
        case KEY_BACKSPACE: delete_char(key == KEY_BACKSPACE); break;
        case KEY_CTRL_Y: delete_all(); break;
        case KEY_CTRL_T:
        case KEY_CTRL_DELETE: line_delete_word_right(text_, pos_, row_, text_column_); break;
        case KEY_CTRL_BACKSPACE:
            set_pos(line_delete_word_left(text_, pos_, row_, text_column_));
            break;
        case KEY_MOUSE_CLICK: return click();
        case KEY_CTRL_C_PRESSED: copy_text_to_clipboard(text_); break;
        default:
            if (key >= 32 && key <= 255 && key != KEY_BACKSPACE)
                type(static_cast<char>(key));
            break;
        }
        return std::nullopt;
    }

    void type(char c)
    {
        set_colour(colour_edit_text);
        const auto at = static_cast<std::size_t>(pos_);
        if (INSERT_FLAG) {
            if (length() >= maximum_)
                return line_edit_refuse(row_, text_column_ + pos_);
            text_.insert(at, 1, c);
            draw_text(text_, pos_, row_, text_column_);
        } else {
            if (pos_ >= maximum_)
                return line_edit_refuse(row_, text_column_ + pos_);
            if (pos_ < length())
                text_[at] = c;
            else
                text_.push_back(c);
            put_at(row_, text_column_ + pos_, c, colour_edit_text);
        }
        set_pos(pos_ + 1);
    }

    void delete_char(bool backspace)
    {
        if (backspace && pos_ > 0)
            set_pos(pos_ - 1);
        if (pos_ >= length())
            return;
        text_.erase(static_cast<std::size_t>(pos_), 1);
        draw_text(text_, pos_, row_, text_column_);
        blank_text(length(), length() + 1, row_, text_column_);
    }

    void delete_all()
    {
        if (QUERY_DELETE && row_ != screen_rows - 1) {
            cprintf("%h%nDelete Entry (Y or N)? %n", (screen_rows - 1) * 256, colour_question,
                    colour_edit_text);
            // Kept in view by itself: the line drawn again at a new size does not hold it.
            const KeyWaitOnResize question{0, screen_rows - 1};
            if (wait_option_key("YN\r", 'N') == 'N')
                return;
        }
        set_text("");
    }

    // The text replaced by another, cut to the most the editor takes; the cursor at its end.
    void set_text(std::string_view text)
    {
        blank_text(0, length(), row_, text_column_);
        text_.assign(text.substr(0, static_cast<std::size_t>(maximum_)));
        draw_text(text_, 0, row_, text_column_);
        set_pos(length());
    }

    void pick_character()
    {
        const int c = codepage_char_picker();
        place_cursor(pos_);
        if (c >= 32) {
            type(static_cast<char>(c));
        } else if (c >= -127 && c < 0) {
            type(static_cast<char>(-c));
        } else if (c < -127) {
            if (const int byte = unicode_to_cp_byte(c); byte >= 0) {
                type(static_cast<char>(byte));
            } else if (const char* code = unicode_code_text(c); code && *code) {
                type(code[0]);
                const std::string_view rest = std::string_view(code + 1).substr(0, PUSHED_CODE_LIMIT);
                push_keys_front(std::u16string(rest.begin(), rest.end()));
            } else {
                show_error(c < -255 ? MSG_UNICODE_NOT_SUPPORTED : MSG_UNICODE_TRY_CODE_PAGE,
                           ERROR_BOTTOM_LINE);
            }
        }
    }

    void run_menu_bar()
    {
        bool clicked_outside = false;
        const EditBarItem* item = run_edit_menu_bar(last_choice_, clicked_outside);
        if (clicked_outside) {
            push_keys_front(std::u16string(1, static_cast<char16_t>(KEY_MOUSE_CLICK)));
            return;
        }
        if (!item)
            return;
        switch (item->action) {
        case EditBarAction::push_keys: push_keys_front(item->keys); break;
        case EditBarAction::empty_then_keys:
            set_text("");
            push_keys_front(item->keys);
            break;
        case EditBarAction::pick_character: pick_character(); break;
        case EditBarAction::ask_text: {
            std::string answer;
            if (ask_search_text(answer, item->argument) != PROMPT_ENTER)
                break;
            set_text(std::string(item->prefix) + answer);
            push_keys_front(item->keys);
            break;
        }
        case EditBarAction::set_text:
            set_text(item->prefix);
            push_keys_front(item->keys);
            break;
        case EditBarAction::append_keys: queue_keys(item->keys); break;
        case EditBarAction::help: show_help(item->argument); break;
        case EditBarAction::nothing: break;
        }
    }

    std::optional<KeyCode> click()
    {
        const int start = text_column_;
        const int end = text_column_ + length();
        const int offset =
            line_mouse_offset(pack_position(start % screen_cols, row_ + start / screen_cols),
                              pack_position(end % screen_cols, row_ + end / screen_cols));
        if (offset >= 0) {
            set_pos(offset);
            return std::nullopt;
        }
        if (mode_ == 5)
            return KEY_MOUSE_CLICK;
        if (mouse_row == 0 && mode_ != -1) {
            // The menu bar (or the character picker) opens and takes the click.
            const char16_t keys[] = {KEY_CTRL_U, static_cast<char16_t>(KEY_MOUSE_CLICK)};
            push_keys_front(std::u16string_view(keys, 2));
            return std::nullopt;
        }
        if (mouse_row == (has_bar_ ? 1 : 0) && mouse_col < INSERT_CLICK_COLUMNS) {
            show_insert_mode(!INSERT_FLAG);
            return std::nullopt;
        }
        // Only the screens with an entry list lay out places to click; elsewhere a click
        // outside the text does nothing.
        if (!shows_entry_list(mode_))
            return std::nullopt;
        const auto ending = entry_list_click(mode_, row_);
        if (!ending)
            return std::nullopt;
        if (ending->text)
            set_text(*ending->text);
        return ending->key;
    }

    std::string& text_;
    int row_;
    int rows_ = 0;  // the screen's rows when the line was last drawn
    int cols_ = 1;  // and its columns
    std::string_view prompt_;
    int prompt_column_ = 0;
    int prompt_gap_ = 0;
    int right_column_ = 0;
    int maximum_;
    int mode_;
    int text_column_;
    TextWindow* window_;
    bool has_bar_;
    int pos_ = 0;
    MenuChoice last_choice_;
};

}  // namespace

int line_status_row(int mode) { return mode == -1 || mode == 6 ? 0 : 1; }

int line_show_insert_mode(int flag, int mode) { return show_insert_mode(flag, mode); }

void show_line_number(int length, int mode)
{
    cprintf("%h%n%4d", line_status_row(mode) * 256 + LENGTH_COLUMN, colour_edit_text, length);
}

void line_edit_refuse(int row, int offset)
{
    show_error(MSG_NO_MORE_CHARACTERS, ERROR_BOTTOM_LINE);
    set_cursor_at_offset(row, offset);
    show_cursor();
    set_colour(colour_edit_text);
}

void line_delete_word_right(std::string& text, int offset, int row, int text_column)
{
    const int length = text_length(text);
    if (offset < 0 || offset >= length)
        return;
    int end = offset + 1;
    while (end < length && text[static_cast<std::size_t>(end)] != ' ' &&
           text[static_cast<std::size_t>(end)] != ',')
        ++end;
    text.erase(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset));
    draw_text(text, offset, row, text_column);
    blank_text(text_length(text), length, row, text_column);
}

int line_delete_word_left(std::string& text, int offset, int row, int text_column)
{
    const int length = text_length(text);
    offset = std::clamp(offset, 0, length);
    auto at = [&text](int p) { return text[static_cast<std::size_t>(p)]; };
    int from = offset;
    if (from > 0 && at(from - 1) == ' ')
        --from;
    while (from > 0 && at(from - 1) != ' ' && at(from - 1) != ',')
        --from;
    if (from > 0 && at(from - 1) == ',')
        --from;
    text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(offset - from));
    draw_text(text, from, row, text_column);
    blank_text(text_length(text), length, row, text_column);
    return from;
}

KeyCode edit_line(std::string_view prompt, std::string& text, const LineEditOptions& options)
{
    const int gap = std::max(options.prompt_gap, 0);
    const int text_column = options.prompt_column + static_cast<int>(prompt.size()) + gap;
    return LineEdit(text, options.row, options.maximum, options.mode, text_column, options.window)
        .run(prompt, options.start, options.prompt_column, gap, options.right_column);
}

}  // namespace veldor
