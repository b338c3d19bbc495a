#include "console/line_editor.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/program_options.h"

#include <algorithm>
#include <array>

namespace veldor {

namespace {

constexpr int MSG_ENTRY_TOO_LONG = -6;
constexpr int MSG_NO_MORE_CHARACTERS = -65;

constexpr std::array<KeyCode, 23> ending_keys = {
    KEY_CTRL_SHIFT_Y, KEY_CTRL_SHIFT_P, KEY_HELP,     KEY_ENTER,  KEY_CTRL_O, KEY_CTRL_B,
    KEY_ESCAPE,       KEY_CTRL_Z,       KEY_CTRL_C,   1,          KEY_ABANDON, KEY_CTRL_N,
    KEY_CTRL_F,       8,                KEY_CTRL_ENTER, 11,       KEY_BOTTOM, KEY_TOP,
    KEY_ALT_UP,       KEY_ALT_DOWN,     KEY_F11,      KEY_F12,    KEY_PAGE_DOWN};

bool is_ending_key(KeyCode key)
{
    return std::find(ending_keys.begin(), ending_keys.end(), key) != ending_keys.end();
}

class LineEditor {
public:
    LineEditor(std::string& text, int row, int text_column, int max_length)
        : text_(text), row_(row), text_column_(text_column), max_(max_length)
    {
    }

    int offset = 0;

    // Writes the text from `from` on, then blanks `blanks` cells after it.
    void redraw_from(int from, int blanks)
    {
        place(from);
        set_colour(colour_edit_text);
        cprintf("%s", std::string_view(text_).substr(static_cast<std::size_t>(from)));
        set_colour(colour_background);
        for (int i = 0; i < blanks; ++i)
            cprintf(" ");
    }
    void place(int at) { set_cursor_at_offset(row_, text_column_ + at); }
    int length() const { return static_cast<int>(text_.size()); }

    void type(char c)
    {
        if (INSERT_FLAG == 0 && offset < max_) {
            if (offset < length())
                text_[static_cast<std::size_t>(offset)] = c;
            else
                text_.push_back(c);
        } else if (INSERT_FLAG != 0 && length() < max_) {
            text_.insert(static_cast<std::size_t>(offset), 1, c);
        } else {
            show_error(MSG_NO_MORE_CHARACTERS, ERROR_BOTTOM_LINE);
            return;
        }
        redraw_from(offset, 0);
        ++offset;
    }
    void remove_at_cursor()
    {
        if (offset >= length())
            return;
        text_.erase(static_cast<std::size_t>(offset), 1);
        redraw_from(offset, 1);
    }
    void clear()
    {
        const int old = length();
        text_.clear();
        offset = 0;
        redraw_from(0, old);
    }
    void cut_at_cursor()
    {
        const int old = length();
        text_.resize(static_cast<std::size_t>(offset));
        redraw_from(offset, old - offset);
    }

private:
    std::string& text_;
    int row_;
    int text_column_;
    int max_;
};

// Acts on a key that does not end the edit.
void act(LineEditor& editor, KeyCode key)
{
    if (key >= 32 && key <= 255 && key != KEY_BACKSPACE) {
        editor.type(static_cast<char>(key));
        return;
    }
    switch (key) {
    case KEY_LEFT:
        editor.offset = std::max(0, editor.offset - 1);
        break;
    case KEY_RIGHT:
        editor.offset = std::min(editor.length(), editor.offset + 1);
        break;
    case KEY_UP:
    case KEY_HOME:
        editor.offset = 0;
        break;
    case KEY_DOWN:
    case KEY_END:
        editor.offset = editor.length();
        break;
    case KEY_INSERT:
        INSERT_FLAG = INSERT_FLAG ? 0 : 1;
        break;
    case KEY_BACKSPACE:
        if (editor.offset == 0)
            break;
        --editor.offset;
        editor.remove_at_cursor();
        break;
    case KEY_DELETE:
        editor.remove_at_cursor();
        break;
    case 25:  // Ctrl-Y
        editor.clear();
        break;
    default:
        break;
    }
}

}  // namespace

KeyCode edit_line(std::string_view prompt, std::string& text, int row, int start, int max_length,
                  int /*mode*/, int prompt_column, int right_column, TextWindow* /*window*/)
{
    set_cursor_shape(CURSOR_BLOCK);
    show_cursor();
    if (static_cast<int>(text.size()) > max_length)
        show_error(MSG_ENTRY_TOO_LONG, ERROR_BOX);
    const int text_column = prompt_column + static_cast<int>(prompt.size()) + 1;
    cprintf("%h%n%s %h%n%s%n", (row << 8) + prompt_column, colour_edit_prompt, prompt,
            (row << 8) + text_column, colour_edit_text, text, colour_background);
    for (int col = cursor_col; cursor_row == row && col < right_column; ++col)
        cprintf(" ");

    LineEditor editor(text, row, text_column, max_length);
    editor.offset = start < 0 ? std::min(-start, editor.length()) : editor.length();
    KeyCode key = start > 0 ? start : KEY_NONE;
    for (;;) {
        if (key == KEY_NONE) {
            editor.place(editor.offset);
            show_cursor();
            set_cursor_shape(INSERT_FLAG ? CURSOR_INSERT : CURSOR_OVERWRITE);
            key = get_key(0, 0);
            if (is_ending_key(key))
                break;
        }
        set_cursor_shape(CURSOR_BLOCK);
        act(editor, key);
        key = KEY_NONE;
    }
    if (key == KEY_ESCAPE)
        editor.cut_at_cursor();
    editor.place(editor.length());
    show_cursor();
    set_cursor_shape(CURSOR_BLOCK);
    return key;
}

}  // namespace veldor
