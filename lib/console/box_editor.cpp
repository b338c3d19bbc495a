/*
 * Edits one string inside a bordered box on the console, wrapping it over the box's rows. Creating
 * the box opens its window and registers the callbacks that lay it out again, so that must come
 * before any edit. An edit runs a Session, which reads keys in a loop, changes the caller's string
 * in place and returns the key that ended it. Text offsets become screen cells through
 * box_editor_goto and come back through box_editor_mouse_offset, both counting the rows scrolled
 * out above. The insert mode, search mode and cursor offset are globals shared with code outside
 * the editor.
 */
#include "console/box_editor.h"

#include "console/edit_state.h"
#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/screen.h"
#include "console/string_helpers.h"
#include "indexdata/char_pickers.h"
#include "indexdata/clipboard_text.h"
#include "indexdata/colours.h"
#include "indexdata/entry_movement.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/search_mode.h"
#include "indexdata/unicode_codes.h"

#include <algorithm>
#include <array>

namespace veldor {

namespace {

// A click on these columns of the top row toggles insert and overwrite.
constexpr int insert_indicator_columns = 10;

// Looked up before step() sees the key, so a code listed here cannot also have a working case
// there. The array size must match the list: a larger one would fill up with zeros and make key
// code 0 end the edit.
constexpr std::array<KeyCode, 23> ending_keys = {
    KEY_CTRL_SHIFT_Y, KEY_CTRL_SHIFT_P, KEY_HELP, KEY_ENTER, KEY_CTRL_O, KEY_CTRL_B, KEY_ESCAPE,
    KEY_CTRL_Z, KEY_CTRL_C, 1, KEY_ABANDON, KEY_CTRL_N, KEY_CTRL_F, 8, KEY_CTRL_ENTER, 11,
    KEY_BOTTOM, KEY_TOP, KEY_ALT_UP, KEY_ALT_DOWN, KEY_F11, KEY_F12, KEY_PAGE_DOWN};

// Both columns lie inside the border, hence the + 1, while `bottom` is the border's own row and is
// not counted. A box from column 0 to 79 and row 5 to 9 holds 78 columns and 3 rows.
int inner_width(const BoxEditor& box) { return box.last_column - box.first_column + 1; }
int inner_rows(const BoxEditor& box) { return box.bottom - box.first_row; }

// The box's fields from its rectangle.
void take_rect(BoxEditor& box, int left, int top, int right, int bottom)
{
    box.left = left;
    box.right = right;
    box.top = top;
    box.bottom = bottom;
    box.first_column = left + 1;
    box.last_column = right - 1;
    box.first_row = top + 1;
}

// Writes `text` from `from` on in the rows shown, then `blanks` blanks where removed characters
// stood.
void draw_text_from(const BoxEditor& box, std::string_view text, int from, int blanks)
{
    set_colour(box.colour);
    const int size = static_cast<int>(text.size());
    // Rows scrolled out above are not drawn.
    for (int i = std::max(from, box.scroll * inner_width(box)); i < size + blanks; ++i) {
        // The cursor is set for each character because the text wraps at the box's inner width.
        // The loop starts no higher than the first row shown, so a failure here means the rows are
        // used up; started above that row, it would fail at once and draw nothing.
        if (box_editor_goto(box, i) < 0)
            break;
        put_char(i < size ? text[static_cast<std::size_t>(i)] : ' ');
    }
}

// The rows shown in full: the text from the first of them, blanks after it.
void draw_rows(const BoxEditor& box, std::string_view text)
{
    const int width = inner_width(box);
    // The blank count may be negative, which cuts the drawing off at the last cell. With 3 rows of
    // 10 and scroll 1, a text of 25 gets 15 blanks and one of 55 gets -15; both stop before offset
    // 40.
    draw_text_from(box, text, box.scroll * width,
                   (box.scroll + inner_rows(box)) * width - static_cast<int>(text.size()));
}

// The box laid out again at a new size: its title, and the text while it is edited.
void draw_again(BoxEditor& box)
{
    window_take_place(box.window);
    // Wrapping and drawing go by the box's own fields, so they are taken from the window before
    // any text is drawn.
    take_rect(box, box.window.left, box.window.top, box.window.right, box.window.bottom);
    window_border_title(box.window, box.title);
    if (box.draw_text)
        box.draw_text();
}

// Past the next comma at the cursor or after it that is not inside a {} group; else the end.
std::size_t past_next_field(std::string_view text, std::size_t pos)
{
    // Counts braces from the start of the text, not from `pos`, so that a cursor already inside a
    // group is known to be there. In "a{b,c},d" from offset 3 the comma at 3 is at depth 1 and
    // skipped, and the one at 6 gives 7. A stray closing brace leaves the depth at 0.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}')
            depth = std::max(depth - 1, 0);
        else if (text[i] == ',' && depth == 0 && i >= pos)
            return i + 1;
    }
    return text.size();
}

// One edit of one text. It works on the caller's box and string by reference, so both must outlive
// it.
class Session {
public:
    Session(BoxEditor& box, std::string& text) : box_(box), text_(text) {}

    KeyCode run(int start)
    {
        set_cursor_shape(CURSOR_BLOCK);
        // Passing the current mode to show_insert_mode switches it, as the Insert key does;
        // passing the opposite therefore keeps the mode and just shows it.
        INSERT_FLAG = show_insert_mode(INSERT_FLAG == 0 ? 1 : 0, -1);
        // A text that is too long is still edited: it can be shortened, but type() takes no more
        // insertions until it fits.
        if (size() > box_.capacity)
            show_error(MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH, ERROR_BOX);
        set_colour(box_.colour);
        // A negative `start` is a cursor offset with its sign turned, held to the text's length;
        // zero or above means the end. In a text of 12, -5 gives 5, while -20 and 3 both give 12.
        cursor_ = start < 0 ? std::min(-start, size()) : size();
        scroll();
        draw_from(0, 0);
        // This callback holds the session's address, so the destructor must replace it before the
        // session is gone.
        box_.draw_text = [this] { draw_all(); };
        for (;;) {
            // Scrolling comes first because box_editor_goto leaves the cursor where it was when
            // the offset's row is not shown.
            if (scroll())
                draw_all();
            box_editor_goto(box_, cursor_);
            set_cursor_shape(INSERT_FLAG ? CURSOR_INSERT : CURSOR_OVERWRITE);
            edit_offset = static_cast<std::int16_t>(cursor_);
            const KeyCode key = get_key(0, 0);
            set_cursor_shape(CURSOR_BLOCK);
            if (std::find(ending_keys.begin(), ending_keys.end(), key) != ending_keys.end())
                return end(key);
            step(key);
        }
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // The box goes on showing the text as the edit left it, its end in view.
    ~Session()
    {
        // The text is captured by value because the caller's string need not live as long as the
        // box; the box is captured by reference and must stay at its address. Width and scroll are
        // worked out at each call, since the box may have a new size by then.
        box_.draw_text = [&box = box_, text = text_] {
            const int width = std::max(inner_width(box), 1);
            box.scroll = std::max(static_cast<int>(text.size()) / width + 1 - inner_rows(box), 0);
            draw_rows(box, text);
        };
    }

private:
    int size() const { return static_cast<int>(text_.size()); }

    // Keeps the cursor's row shown in a box too small for the text; true when it scrolled.
    bool scroll()
    {
        const int width = std::max(inner_width(box_), 1);
        const int rows = std::max(inner_rows(box_), 1);
        const int row = cursor_ / width;
        const int before = box_.scroll;
        // Moves the scroll no further than needed to show the cursor's row. With width 10, 3 rows
        // and the cursor at 45, the row is 4 and a scroll of 0 becomes 2. Taking at least one row
        // keeps the lower bound from passing the upper one, which std::clamp requires.
        box_.scroll = std::clamp(box_.scroll, std::max(row - rows + 1, 0), row);
        // Pulls the view back when the text has become shorter or the box larger, so no needless
        // empty rows follow the end. The cursor never lies past the end, so its row stays in view.
        box_.scroll = std::min(box_.scroll, std::max(size() / width + 1 - rows, 0));
        return box_.scroll != before;
    }

    // The rows shown, with the text from the first of them, the cursor where typing goes.
    void draw_all()
    {
        scroll();
        draw_rows(box_, text_);
        box_editor_goto(box_, cursor_);
    }

    // Escape cuts off everything from the cursor on: "Apple pie" with the cursor at 5 becomes
    // "Apple". The other ending keys keep the whole text. In each case the cursor goes to the end,
    // so edit_offset is then the text's length, not the place where the user stopped.
    KeyCode end(KeyCode key)
    {
        if (key == KEY_ESCAPE && cursor_ < size()) {
            const int removed = size() - cursor_;
            text_.resize(static_cast<std::size_t>(cursor_));
            draw_from(cursor_, removed);
        }
        cursor_ = size();
        if (scroll())
            draw_all();
        box_editor_goto(box_, cursor_);
        edit_offset = static_cast<std::int16_t>(cursor_);
        set_cursor_shape(CURSOR_BLOCK);
        return key;
    }

    void step(KeyCode key)
    {
        // Codes in this range are typed as text before the switch is reached, so a command key
        // with a code from 32 to 255 needs an exception here, as KEY_BACKSPACE has.
        if (key >= 32 && key <= 255 && key != KEY_BACKSPACE) {
            type(static_cast<char>(key));
            return;
        }
        switch (key) {
        case KEY_CTRL_U: pick(); break;
        case KEY_LEFT: cursor_ = std::max(cursor_ - 1, 0); break;
        case KEY_RIGHT: cursor_ = std::min(cursor_ + 1, size()); break;
        case KEY_UP:
        case KEY_HOME: cursor_ = 0; break;
        case KEY_DOWN:
        case KEY_END: cursor_ = size(); break;
        case KEY_INSERT: INSERT_FLAG = show_insert_mode(INSERT_FLAG, -1); break;
        // The argument is the mode to switch away from, so 0 turns insert on and the 1 of the next
        // case turns overwrite on.
        case KEY_ALT_3: INSERT_FLAG = show_insert_mode(0, -1); break;
        case KEY_ALT_4: INSERT_FLAG = show_insert_mode(1, -1); break;
        case KEY_ALT_5: search_mode = 0; break;
        case KEY_ALT_6: search_mode = 1; break;
        case KEY_ALT_7: search_mode = 2; break;
        case KEY_ALT_8: search_mode = 3; break;
        case KEY_ALT_9:
            saved_insert_mode = INSERT_FLAG;
            saved_search_mode = search_mode;
            break;
        case KEY_ALT_0:
            // The saved mode is turned round for the same reason: show_insert_mode hands back the
            // opposite of what it is given.
            INSERT_FLAG = show_insert_mode(saved_insert_mode == 0 ? 1 : 0, -1);
            search_mode = saved_search_mode;
            break;
        case KEY_WORD_RIGHT: move_to(next_word(text_, pos())); break;
        case KEY_WORD_LEFT: move_to(prev_word(text_, pos())); break;
        case KEY_ALT_LEFT: move_to(field_start(text_, pos())); break;
        case KEY_ALT_RIGHT: move_to(past_next_field(text_, pos())); break;
        case KEY_BACKSPACE:
            cursor_ = std::max(cursor_ - 1, 0);
            delete_at_cursor();
            break;
        case KEY_DELETE: delete_at_cursor(); break;
        case 25: delete_all(); break;
        case KEY_CTRL_T:
        case KEY_CTRL_DELETE: delete_word(box_editor_delete_word_right); break;
        case KEY_CTRL_BACKSPACE: delete_word(box_editor_delete_word_left); break;
        case KEY_MOUSE_CLICK: click(); break;
        case KEY_CTRL_C_PRESSED: copy_text_to_clipboard(text_); break;
        default: break;
        }
    }

    std::size_t pos() const { return static_cast<std::size_t>(cursor_); }
    void move_to(std::size_t offset) { cursor_ = static_cast<int>(std::min(offset, text_.size())); }

    // Writes the text from `from` on, then `blanks` blanks where removed characters stood.
    void draw_from(int from, int blanks) { draw_text_from(box_, text_, from, blanks); }

    void refuse()
    {
        // The message can leave the cursor and colour elsewhere, so both are set again for the
        // box.
        show_error(MSG_NO_MORE_CHARACTERS, ERROR_BOTTOM_LINE);
        box_editor_goto(box_, cursor_);
        set_colour(box_.colour);
    }

    // Types a character at the cursor; false when the text has no room for it.
    bool type(char c)
    {
        // Overwriting is limited by the cursor's place, inserting by the text's length. With a
        // full text of 20, a character at offset 5 can still be overwritten but none can be
        // inserted.
        if (INSERT_FLAG == 0) {
            if (cursor_ >= box_.capacity) {
                refuse();
                return false;
            }
            if (cursor_ < size())
                text_[pos()] = c;
            else
                text_.push_back(c);
        } else {
            if (size() >= box_.capacity) {
                refuse();
                return false;
            }
            text_.insert(pos(), 1, c);
        }
        // Drawn before the cursor moves on, as the new character and all that an insertion shifted
        // start here. If the cursor then leaves the rows shown, run() scrolls and redraws before
        // the next key.
        draw_from(cursor_, 0);
        ++cursor_;
        return true;
    }

    // The character picker: a code-page character is typed; a unicode character without a
    // byte is typed as its replacement code, whose first character goes in now and the rest
    // in front of the key queue, when the queue has room for it.
    void pick()
    {
        // The result has three ranges: 32 to 255 is a code-page byte, any other value from 0 up
        // types nothing, and a negative one is a unicode number with its sign turned, so -65 types
        // "A".
        const int picked = codepage_char_picker();
        if (picked >= 32 && picked <= 255) {
            type(static_cast<char>(picked));
            return;
        }
        if (picked >= 0)
            return;
        if (-picked < 128) {
            type(static_cast<char>(-picked));
            return;
        }
        if (const int byte = unicode_to_cp_byte(picked); byte >= 0) {
            type(static_cast<char>(byte));
            return;
        }
        const char* code = unicode_code_text(picked);
        if (!code || !*code) {
            // Numbers below 128 were typed above, so the second message is for 128 to 255.
            show_error(-picked > 255 ? MSG_UNICODE_NOT_SUPPORTED : MSG_UNICODE_TRY_CODE_PAGE,
                       ERROR_HELP_BOX);
            return;
        }
        std::u16string rest;
        widen_text(rest, std::string_view(code).substr(1));
        // Checked before the first character is typed, so a code goes in either whole or not at
        // all as far as the queue's room decides.
        if (key_buffer.size() + rest.size() >= KEY_BUFFER_SIZE)
            return;  // the code would not reach the text whole
        // The rest is queued only if the first character was accepted, and ahead of keys already
        // waiting, so nothing comes between the parts of the code.
        if (type(code[0]))
            wstr_prepend(key_buffer, rest, KEY_BUFFER_SIZE);
    }

    void delete_at_cursor()
    {
        if (cursor_ >= size())
            return;
        text_.erase(pos(), 1);
        draw_from(cursor_, 1);
    }

    void delete_word(int (*remove)(std::string&, int))
    {
        // The old length has to be taken before the removal: the difference is the number of cells
        // to blank after the shortened text.
        const int before = size();
        cursor_ = remove(text_, cursor_);
        draw_from(cursor_, before - size());
    }

    void delete_all()
    {
        // The question takes the bottom line, so it is asked only when the box's text starts above
        // that line; otherwise the text goes without asking. Any answer but Y keeps it.
        if (QUERY_DELETE != 0 && box_.first_row < screen_rows - 1) {
            cprintf("%h%nDelete Entry (Y or N)? %n", (screen_rows - 1) * 256,
                    colour_question, box_.colour);
            if (wait_option_key("YN\r", 'N') != 'Y')
                return;
        }
        const int removed = size();
        text_.clear();
        cursor_ = 0;
        draw_from(0, removed);
    }

    void click()
    {
        if (mouse_row == 0 && mouse_col < insert_indicator_columns) {
            INSERT_FLAG = show_insert_mode(INSERT_FLAG, -1);
            return;
        }
        // A click outside the box's text area changes nothing, and one beyond the text puts the
        // cursor at its end.
        if (const int offset = box_editor_mouse_offset(box_); offset >= 0)
            cursor_ = std::min(offset, size());
    }

    BoxEditor& box_;
    std::string& text_;
    // A byte offset from 0 to the text's length; the length itself means the place after the last
    // character.
    int cursor_ = 0;
};

}  // namespace

void box_editor_create(BoxEditor& box, int left, int top, int right, int bottom,
                       std::uint16_t colour, std::u16string_view title, int max_length)
{
    take_rect(box, left, top, right, bottom);
    box.colour = colour;
    // The smaller of what the requested rectangle allows and one less than `max_length`. For
    // columns 0 to 79, rows 10 to 14 and a `max_length` of 200 that is min(77 * 3 - 1, 199) = 199.
    // A later change of the box's size leaves it alone, which is why a smaller box has to scroll.
    box.capacity = std::min((right - left - 2) * (bottom - top - 1) - 1, max_length - 1);
    box.undo.clear();
    // Kept as a copy because draw_again() writes the title long after the caller's view may have
    // ended.
    box.title = std::u16string(title);
    box.follows = {};
    box.scroll = 0;
    box.draw_text = {};
    window_open(box.window, left, top, right, bottom, colour, BORDER_SINGLE, {}, title);
    // Where the window really is, pulled onto the screen.
    take_rect(box, box.window.left, box.window.top, box.window.right, box.window.bottom);
    keep_box_whole(box.window);
    // The rectangle asked for, not the one the window was pulled to, so a screen that grows again
    // gives the box its first place back.
    const BoxRect placed{left, top, right, bottom};
    // The layout callbacks keep this address, so the box must not be moved while its window is
    // open.
    BoxEditor* const laid_out = &box;
    lay_out_box(box.window, {[laid_out, placed]() -> std::optional<BoxRect> {
                                 // Looked up at each layout, so a place given after the box was
                                 // created still counts.
                                 if (laid_out->follows)
                                     return laid_out->follows();
                                 // Where it was placed, no wider or higher than the screen.
                                 return BoxRect{placed.left, placed.top,
                                                std::min(placed.right,
                                                         placed.left + screen_cols - 1),
                                                std::min(placed.bottom,
                                                         placed.top + screen_rows - 1)};
                             },
                             [laid_out](const TextWindow&) { draw_again(*laid_out); }});
}

void box_editor_follow_screen(BoxEditor& box, std::function<BoxRect()> place)
{
    // Does not move the box now; the function is asked at the next layout. An empty one brings
    // back the place given at creation.
    box.follows = std::move(place);
}

void box_editor_destroy(BoxEditor& box)
{
    box.undo.clear();
    window_close(box.window);
}

KeyCode box_editor_edit(BoxEditor& box, std::string& text, int start)
{
    // The whole text, however long, so that F1 always gives it back unchanged.
    box.undo = text;
    const KeyCode key = box_editor_keys(box, text, start);
    // Only this key restores the text; what Escape cut off stays cut. Callers of box_editor_keys
    // get no such restoring, as it neither fills nor reads box.undo.
    if (key == KEY_ABANDON)
        text = box.undo;
    return key;
}

KeyCode box_editor_keys(BoxEditor& box, std::string& text, int start)
{
    // The temporary session is destroyed before the caller gets control back, so box.draw_text no
    // longer refers to it by then.
    return Session(box, text).run(start);
}

int box_editor_goto(const BoxEditor& box, int offset)
{
    const int width = inner_width(box);
    if (width <= 0)
        return -1;
    // With width 78, first row 6 and scroll 1, offset 160 is row 6 + 2 - 1 = 7, four cells in from
    // the first column.
    const int row = box.first_row + offset / width - box.scroll;
    if (row >= box.bottom || row < box.first_row)
        return -1;
    set_cursor(box.first_column + offset % width, row);
    return 0;
}

int box_editor_mouse_offset(const BoxEditor& box)
{
    if (mouse_col < box.first_column || mouse_col > box.last_column ||
        mouse_row < box.first_row || mouse_row >= box.bottom)
        return -1;
    // The reverse of box_editor_goto. The offset may lie past the end of the text, so the caller
    // has to limit it.
    return (mouse_row - box.first_row + box.scroll) * inner_width(box) +
           (mouse_col - box.first_column);
}

int box_editor_delete_word_right(std::string& text, int offset)
{
    const auto at = static_cast<std::size_t>(std::clamp(offset, 0, static_cast<int>(text.size())));
    if (at >= text.size())
        return offset;
    // The character at the offset goes whatever it is, and then all up to the next space or comma.
    // In "red blue" offset 3 removes " blue", the space together with its word.
    std::size_t end = at + 1;
    while (end < text.size() && text[end] != ' ' && text[end] != ',')
        ++end;
    text.erase(at, end - at);
    return static_cast<int>(at);
}

int box_editor_delete_word_left(std::string& text, int offset)
{
    const auto at = static_cast<std::size_t>(std::clamp(offset, 0, static_cast<int>(text.size())));
    // Takes one space before the offset, the word before that, and a comma directly in front of
    // it. "cat, dog" from its end becomes "cat, ", and a second call from there leaves "cat".
    std::size_t from = at;
    if (from > 0 && text[from - 1] == ' ')
        --from;
    while (from > 0 && text[from - 1] != ' ' && text[from - 1] != ',')
        --from;
    if (from > 0 && text[from - 1] == ',')
        --from;
    text.erase(from, at - from);
    return static_cast<int>(from);
}

}  // namespace veldor
