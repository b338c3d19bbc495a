// The entry line's 16-bit editor; see the header.
#include "editor/wide_line_editor.h"

#include "authority/suggest_window.h"
#include "editor/new_unicode_character.h"
#include "editor/wide_edit_menu.h"
#include "editor/word_capitals.h"
#include "files/authority_options.h"
#include "listing/entry_list.h"

#include "console/edit_state.h"
#include "console/error_display.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/line_edit_mouse.h"
#include "console/line_editor.h"
#include "console/option_keys.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "indexdata/char_pickers.h"
#include "indexdata/clipboard_text.h"
#include "indexdata/authority_settings.h"
#include "indexdata/colours.h"
#include "indexdata/entry_movement.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_in_browser.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/search_mode.h"
#include "indexdata/sort_letter.h"
#include "indexdata/unicode_codes.h"
#include "indexdata/unicode_properties.h"

#include <algorithm>
#include <array>
#include <optional>

namespace veldor {

namespace {

// Ctrl-Y arrives as its control code, Y being the 25th letter.
constexpr KeyCode KEY_CTRL_Y = 25;
// The part of the status row whose click switches insert and overwrite.
constexpr int INSERT_CLICK_COLUMNS = 10;
// Shown after the text while the entry's hypertext link is kept aside.
constexpr std::u16string_view LINK_MARKER = u" [href]";

// These end the edit in every mode. The size is written out, so it has to grow with the list: one
// left larger than the list would fill up with zeros, and key 0 would then end the edit too.
constexpr std::array<KeyCode, 31> ending_keys = {
    KEY_CTRL_SHIFT_P, KEY_CTRL_SHIFT_Y, KEY_CTRL_SHIFT_K, KEY_HELP,      KEY_ENTER,
    KEY_CTRL_O,       KEY_CTRL_B,       KEY_ESCAPE,       KEY_CTRL_Z,    KEY_CTRL_C,
    1,                KEY_ABANDON,      KEY_CTRL_N,       KEY_CTRL_F,    8,
    10,               11,               KEY_BOTTOM,       KEY_TOP,       KEY_ALT_UP,
    KEY_ALT_DOWN,     KEY_F11,          KEY_F12,          KEY_PAGE_DOWN, KEY_ALT_CTRL_F3,
    KEY_ALT_CTRL_F6,  KEY_ALT_5,        KEY_ALT_6,        KEY_ALT_7,     KEY_ALT_8,
    KEY_ALT_W};

// The loop in run asks this before act sees the key, so a key that ends the edit never reaches the
// switch there when it is typed.
bool ends_edit(KeyCode key, int mode)
{
    // A resized screen is drawn again by the caller, which then edits on.
    if (key == KEY_RESIZE)
        return true;
    // Page Down ends the edit in every mode, Page Up only on the line under the inspect listing.
    if (mode == 2 && (key == KEY_PAGE_UP || key == KEY_CTRL_SHIFT_H))
        return true;
    return std::find(ending_keys.begin(), ending_keys.end(), key) != ending_keys.end();
}

// act asks this only for keys that its switch does not name, so a value taken by a command is not
// typed as text.
bool is_character(KeyCode key)
{
    // Key codes and characters share one range of numbers, so the commands have to be cut out of
    // it: the control codes below 32, single keys by name, and the upper blocks. A letter such as
    // š (353) passes.
    return key >= 32 && key != KEY_BACKSPACE && key != KEY_ALT_LEFT && key != KEY_ALT_RIGHT &&
           key < KEY_MOUSE_CLICK && !(key >= KEY_ALT_0 && key <= 63743);
}

int length_of(const std::u16string& text) { return static_cast<int>(text.size()); }

// The offset past the next comma that is not inside braces, or the end of the text.
int past_next_comma(const std::u16string& text, int offset)
{
    // In "a{b,c}d, e" from offset 0, the comma at 3 lies at depth 1 and is passed over, and the
    // one at 7 gives 8. The depth counts from `offset`, not from the start of the text: from
    // offset 2, inside the braces, the comma at 3 counts and gives 4.
    int depth = 0;
    for (int p = offset; p < length_of(text); ++p) {
        const char16_t c = text[static_cast<std::size_t>(p)];
        if (c == u'{')
            ++depth;
        else if (c == u'}' && depth > 0)
            --depth;
        else if (c == u',' && depth == 0)
            return p + 1;
    }
    return length_of(text);
}

// Where the heading field being typed begins: after the last comma that no "}" follows (the
// character after that comma becomes a blank), else at the first sort letter, else at 0.
int current_field_start(std::u16string& text)
{
    // "Smith, Jo" has its comma at 5, so the field starts at 7. A comma with "}" directly after it
    // is skipped and the search goes on to the left.
    for (int p = length_of(text) - 1; p >= 0; --p) {
        if (text[static_cast<std::size_t>(p)] != u',' ||
            (p + 1 < length_of(text) && text[static_cast<std::size_t>(p) + 1] == u'}'))
            continue;
        // A text ending in its comma gets the blank appended, so that the offset returned is at
        // most the length: "Smith," becomes 7 characters and gives 7.
        if (p + 1 == length_of(text))
            text.push_back(u' ');
        else
            text[static_cast<std::size_t>(p) + 1] = u' ';
        return p + 2;
    }
    const std::ptrdiff_t letter = first_sort_letter_wide(text);
    return letter == NO_POSITION ? 0 : static_cast<int>(letter);
}

// One edit of one line, built and run once by edit_line_wide. run reads keys and hands them to
// act; a command changes `text_`, redraws from the first changed offset and sets the cursor. The
// caller's string is edited in place, so it holds the changes whichever key ends the edit.
class WideLineEdit {
public:
    // A negative maximum becomes 0 because set_text casts it to an unsigned size, where -1 would
    // mean no limit at all. `text` and `entry` are held by reference and must outlive the object.
    WideLineEdit(std::u16string& text, int row, int maximum, int mode, int text_column,
                 const EditedEntry& entry)
        : text_(text), row_(row), maximum_(std::max(maximum, 0)), mode_(mode),
          text_column_(text_column), entry_(entry)
    {
    }

    // run returns from several places; destroying the suggestion window here covers them all.
    ~WideLineEdit() { suggest_window_destroy(suggest_); }

    KeyCode run(std::u16string_view prompt, int start)
    {
        // The box opens where the last edit left it, as move_box writes its moves back to these
        // settings.
        suggest_window_init(suggest_, AUTOCOMPLETE_BOX_X, AUTOCOMPLETE_BOX_Y, AUTOCOMPLETE_BOX_W,
                            AUTOCOMPLETE_BOX_H);
        set_cursor_shape(CURSOR_BLOCK);
        set_pos(length());
        show_insert_mode(INSERT_FLAG);
        // A text that is too long is reported but not cut. In insert mode typing is refused until
        // enough has been deleted.
        if (length() > maximum_)
            show_error(MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH, ERROR_BOX);
        draw_line(prompt);
        update_suggestions();
        // With "abc" and a start of -1 the cursor stands at 1, so typing X gives "aXbc". An offset
        // past the end goes to the end.
        if (start < 0)
            set_pos(std::min(-start, length()));
        draw_wide_edit_menu_bar();

        // The start key goes straight to act without asking ends_edit, so a key that would end the
        // edit when typed can act here instead. 'Z' on "abc" gives "abcZ" before a key is read.
        KeyCode key = start;
        if (key > 0) {
            if (const auto ending = act_and_suggest(key))
                return finish(*ending);
        }
        for (;;) {
            ready_for_key(key);
            key = get_key(1, 0);
            suggest_window_show(suggest_);
            if (ends_edit(key, mode_)) {
                // The cells are blanked before the text is cut, while length() still tells how far
                // it reached. With "apple, 5" and the cursor at 5, cells 5 to 7 and the link's
                // marker go and "apple" stays.
                if (key == KEY_ESCAPE) {
                    blank(pos_, length() + marker_size());
                    text_.resize(static_cast<std::size_t>(pos_));
                }
                return finish(key);
            }
            set_cursor_shape(CURSOR_BLOCK);
            if (const auto ending = act_and_suggest(key))
                return finish(*ending);
        }
    }

private:
    int length() const { return length_of(text_); }

    // Keeps the cursor between 0 and the length, so callers may pass a step beyond either end. The
    // clamp uses the present length, so after an insertion the text must change first. edit_offset
    // has 16 bits, hence its own limit of 32767.
    void set_pos(int p)
    {
        pos_ = std::clamp(p, 0, length());
        edit_offset = static_cast<std::int16_t>(std::min(pos_, 32767));
    }

    // Text offsets count on from the start of the text's first row, wrapping at the screen
    // width.
    void put_at(int offset, char16_t c, std::uint16_t colour) const
    {
        // With the text at column 2 of an 80-column screen, offset 80 is cell 82: column 2 of the
        // next row. Cells that fall off the screen are dropped, so a long entry cannot write
        // outside it.
        const int cell = text_column_ + offset;
        const int r = row_ + cell / screen_cols;
        if (r >= 0 && r < screen_rows)
            put_cell_wide(cell % screen_cols, r, c, colour);
    }

    void draw_from(int from) const
    {
        for (int p = std::max(from, 0); p < length(); ++p)
            put_at(p, text_[static_cast<std::size_t>(p)], colour_edit_text);
    }

    // `to` is exclusive, and nothing happens when it is not past `from`; redraw counts on that
    // when the text has grown.
    void blank(int from, int to) const
    {
        for (int p = std::max(from, 0); p < to; ++p)
            put_at(p, u' ', colour_background);
    }

    // The marker's cells are only on the screen: they count neither in length() nor against the
    // maximum.
    int marker_size() const { return entry_.link ? static_cast<int>(LINK_MARKER.size()) : 0; }

    // The link's marker after the text, from offset `at`.
    void draw_marker(int at) const
    {
        if (!entry_.link)
            return;
        for (std::size_t i = 0; i < LINK_MARKER.size(); ++i)
            put_at(at + static_cast<int>(i), LINK_MARKER[i], colour_information);
    }

    // The text from `from` on and the link's marker after it; the cells that the text of
    // `old_length` characters used beyond them are blanked.
    void redraw(int from, int old_length) const
    {
        // Deleting one of 8 characters moves the marker from cells 8-14 to 7-13, and the blanking
        // then clears just cell 14. `old_length` must therefore be the length before the change.
        draw_from(from);
        draw_marker(length());
        blank(length() + marker_size(), old_length + marker_size());
    }

    void draw_line(std::u16string_view prompt) const
    {
        for (int col = 0; col < screen_cols; ++col)
            put_cell_wide(col, row_, u' ', colour_background);
        for (std::size_t i = 0; i < prompt.size() && static_cast<int>(i) < screen_cols; ++i)
            put_cell_wide(static_cast<int>(i), row_, prompt[i], colour_edit_prompt);
        redraw(0, 0);
    }

    void place_cursor(int offset) const
    {
        set_cursor_at_offset(row_, text_column_ + offset);
        show_cursor();
    }

    // Every change of the text brings a new list of the headings that complete it. A resize
    // taken by what the key opened (the menu bar, a picker, a help page) drew the screen again
    // without the line: for a caller that follows resizes the edit ends as at a resize, so
    // that it draws the line, its status and its bar whole, and typing goes on where it was.
    std::optional<KeyCode> act_and_suggest(KeyCode key)
    {
        // Comparing the whole text catches a change by whatever route it came, the menu bar and
        // the pickers included, while a mere cursor move leaves the list alone.
        const std::u16string before = text_;
        const unsigned sizes = screen_size_changes();
        const auto ending = act(key);
        if (text_ != before)
            update_suggestions();
        // An ending that act gave itself comes before the resize.
        if (!ending && resize_key_wanted && screen_size_changes() != sizes)
            return KEY_RESIZE;
        return ending;
    }

    void update_suggestions()
    {
        // The suggestion window matches index codes, not 16-bit text, so the text is converted
        // first. It is also told the row the cursor is on, which for a long entry lies below
        // `row_`.
        std::string bytes;
        unicode_to_codes(text_, bytes, nullptr, ENTRY_BUFFER_SIZE, nullptr);
        const int cursor_row = row_ + (text_column_ + pos_) / std::max<int>(screen_cols, 1);
        completion_ = suggest_window_update(suggest_, bytes, cursor_row);
    }

    // The rest of the first completing heading, after the text in the yank colour (the link's
    // marker after it); the rest of the row is cleared even when there is none, so that an
    // old completion goes.
    void show_completion(KeyCode last_key) const
    {
        // With the option off, or right after End or Alt-End, the row is left just as it stands.
        if (!DISPLAY_ON_LINE || last_key == KEY_END || last_key == KEY_ALT_END)
            return;
        const int cell = text_column_ + length();
        const int r = row_ + cell / screen_cols;
        if (r >= screen_rows)
            return;
        int col = cell % screen_cols;
        // Unlike the text, the completion does not wrap: what passes the right edge of the row is
        // dropped.
        auto put = [&col, r](char16_t c, std::uint16_t colour) {
            if (col < screen_cols)
                put_cell_wide(col++, r, c, colour);
        };
        for (const char c : completion_)
            put(static_cast<char16_t>(static_cast<unsigned char>(c)), colour_yank);
        // The completion starts at the cell after the text, where redraw had put the marker, so
        // the marker is drawn again behind it.
        if (entry_.link)
            for (const char16_t c : LINK_MARKER)
                put(c, colour_information);
        while (col < screen_cols)
            put(u' ', colour_background);
    }

    // The cursor is placed after the drawing, so that it ends at `pos_`, and its shape shows the
    // mode again after the block shown while a key was acted on.
    void ready_for_key(KeyCode last_key) const
    {
        show_line_number(length(), mode_);
        show_completion(last_key);
        place_cursor(pos_);
        set_cursor_shape(INSERT_FLAG ? CURSOR_INSERT : CURSOR_OVERWRITE);
    }

    // Setting the position again brings `pos_` back within a text that may have become shorter and
    // leaves it in edit_offset. Only the screen cursor goes to the end of the text.
    KeyCode finish(KeyCode key)
    {
        set_pos(pos_);
        place_cursor(length());
        set_cursor_shape(CURSOR_BLOCK);
        return key;
    }

    // line_show_insert_mode is passed the opposite of the mode wanted, and its result is what
    // INSERT_FLAG becomes.
    void show_insert_mode(int on)
    {
        INSERT_FLAG = static_cast<std::int16_t>(line_show_insert_mode(on ? 0 : 1, mode_));
    }

    // No value means that editing goes on. Only a click can give an ending from here; the other
    // commands that lead to one push keys, which the loop then reads.
    std::optional<KeyCode> act(KeyCode key)
    {
        switch (key) {
        case KEY_CTRL_U: run_menu_bar(); break;
        case KEY_LEFT: set_pos(pos_ - 1); break;
        case KEY_RIGHT: set_pos(pos_ + 1); break;
        case KEY_UP:
        case KEY_HOME: set_pos(0); break;
        case KEY_DOWN: set_pos(length()); break;
        // Even as the selecting key End still reaches the end of the text when there is no heading
        // to take, since take_heading goes there itself.
        case KEY_END:
            if (USE_END_TO_SELECT)
                take_heading();
            else
                set_pos(length());
            break;
        case KEY_ALT_END:
        case KEY_CTRL_SHIFT_E:
        case KEY_SHIFT_END: take_heading(); break;
        case KEY_SHIFT_UP:
        case KEY_SHIFT_DOWN:
        case KEY_SHIFT_PAGE_UP:
        case KEY_SHIFT_PAGE_DOWN: suggest_window_keys(suggest_, key, std::nullopt); break;
        case KEY_CTRL_INSERT: suggest_window_toggle(suggest_); break;
        case KEY_MOVE_BOX_LEFT:
        case KEY_MOVE_BOX_RIGHT:
        case KEY_MOVE_BOX_UP:
        case KEY_MOVE_BOX_DOWN: move_box(key); break;
        case KEY_WORD_RIGHT: set_pos(static_cast<int>(next_word_wide(text_, pos_))); break;
        case KEY_WORD_LEFT: set_pos(static_cast<int>(prev_word_wide(text_, pos_))); break;
        case KEY_ALT_LEFT: set_pos(static_cast<int>(field_start_wide(text_, pos_))); break;
        case KEY_ALT_RIGHT: set_pos(past_next_comma(text_, pos_)); break;
        case KEY_DELETE:
        case KEY_BACKSPACE: delete_char(key == KEY_BACKSPACE); break;
        case KEY_ALT_L:
        case KEY_ALT_SHIFT_L: change_case(key == KEY_ALT_SHIFT_L); break;
        case KEY_CTRL_Y: delete_all(); break;
        case KEY_ALT_CTRL_L:
        case KEY_ALT_CTRL_SHIFT_L:
            // A negative result means that nothing changed; otherwise it is the offset to redraw
            // from.
            if (const int changed = capitalise_words(text_, pos_, key); changed >= 0)
                draw_from(changed);
            break;
        case KEY_CTRL_W:
            if (mode_ == 4 && HTML_INDEX)
                open_hypertext_link(entry_.link.value_or(std::string_view()));
            break;
        case KEY_CTRL_T:
        case KEY_CTRL_DELETE: delete_word_right(); break;
        case KEY_CTRL_BACKSPACE: delete_word_left(); break;
        case KEY_INSERT: show_insert_mode(!INSERT_FLAG); break;
        case KEY_ALT_3: show_insert_mode(1); break;
        case KEY_ALT_4: show_insert_mode(0); break;
        // Typed, these end the edit; they act here only as the start key.
        case KEY_ALT_5: search_mode = 0; break;
        case KEY_ALT_6: search_mode = 1; break;
        case KEY_ALT_7: search_mode = 2; break;
        case KEY_ALT_8: search_mode = 3; break;
        // Alt-9 saves the insert and search modes together and Alt-0 brings both back. They are
        // kept outside this object, so they last from one edit to the next.
        case KEY_ALT_9:
            saved_insert_mode = INSERT_FLAG;
            saved_search_mode = search_mode;
            break;
        case KEY_ALT_0:
            search_mode = saved_search_mode;
            show_insert_mode(saved_insert_mode);
            break;
        case KEY_MOUSE_CLICK: return click();
        // Copies the whole entry, as index codes, and editing goes on. KEY_CTRL_C is a different
        // key, one that ends the edit.
        case KEY_CTRL_C_PRESSED: {
            std::string bytes;
            unicode_to_codes(text_, bytes, nullptr, ENTRY_BUFFER_SIZE, nullptr);
            copy_text_to_clipboard(bytes);
            break;
        }
        default:
            if (is_character(key))
                type(static_cast<char16_t>(key));
            break;
        }
        return std::nullopt;
    }

    // The box moves one cell; the position is kept for the boxes of later edits.
    void move_box(KeyCode key)
    {
        const int dx = key == KEY_MOVE_BOX_LEFT ? -1 : key == KEY_MOVE_BOX_RIGHT ? 1 : 0;
        const int dy = key == KEY_MOVE_BOX_UP ? -1 : key == KEY_MOVE_BOX_DOWN ? 1 : 0;
        // The stored position follows only a move that the window reports with 0, so that it stays
        // in step with the box on the screen.
        if (suggest_window_move(suggest_, dx, dy) != 0)
            return;
        AUTOCOMPLETE_BOX_X += dx;
        AUTOCOMPLETE_BOX_Y += dy;
    }

    std::u16string to_wide(std::string_view bytes) const
    {
        return codes_to_unicode(bytes, code_page == 437 ? 437 : 850);
    }

    // The highlighted heading goes into the text: at the cursor (INSERT_AT_CURSOR), the typed
    // text that brought it up first taken away when it lies just before the cursor
    // (REMOVE_SELECTING_TEXT); else in place of the heading field being typed. With no
    // heading the cursor goes to the end.
    void take_heading()
    {
        const std::optional<std::string> heading = suggest_window_accept(suggest_);
        if (!heading)
            return set_pos(length());
        const std::u16string taken = to_wide(*heading);
        const int old_length = length();
        const int size = static_cast<int>(taken.size());
        if (INSERT_AT_CURSOR) {
            // The check comes before the typed text is taken away, so that text still counts, and
            // the sum must stay below the maximum: 30 characters and a heading of 10 are refused
            // at 40.
            if (size >= maximum_ || length() + size >= maximum_)
                return line_edit_refuse(row_, text_column_ + pos_);
            const std::u16string typed = to_wide(suggest_window_typed_text(suggest_));
            const int typed_size = static_cast<int>(typed.size());
            // With "ap" typed and the cursor at 2, "ap" is erased and "apple" goes in at 0.
            // Checking `pos_` against the typed size first keeps the substr offset from going
            // negative.
            if (REMOVE_SELECTING_TEXT && typed_size > 0 && pos_ >= typed_size &&
                std::u16string_view(text_).substr(static_cast<std::size_t>(pos_ - typed_size),
                                                  typed.size()) == typed) {
                text_.erase(static_cast<std::size_t>(pos_ - typed_size), typed.size());
                set_pos(pos_ - typed_size);
            }
            text_.insert(static_cast<std::size_t>(pos_), taken);
            set_pos(pos_ + size);
        } else {
            // current_field_start changes the text it is given, so it works on a copy and a
            // refusal leaves the entry untouched. Everything from the field's start on is
            // replaced, also what lies after the cursor: "Smith, Jo" with "John" gives "Smith,
            // John".
            std::u16string replaced = text_;
            const int start = current_field_start(replaced);
            if (start + size >= maximum_)
                return line_edit_refuse(row_, text_column_ + pos_);
            replaced.resize(static_cast<std::size_t>(start));
            text_ = replaced + taken;
            set_pos(length());
        }
        suggest_window_close(suggest_);
        redraw(0, old_length);
    }

    void type(char16_t c)
    {
        const auto at = static_cast<std::size_t>(pos_);
        // Inserting is limited by the length, overwriting by the cursor's position, so characters
        // of a full entry can still be overwritten. At a maximum of 4, "abc" takes a "d" and
        // refuses the "e" after it.
        if (INSERT_FLAG) {
            if (length() >= maximum_)
                return line_edit_refuse(row_, text_column_ + pos_);
            text_.insert(at, 1, c);
        } else {
            if (pos_ >= maximum_)
                return line_edit_refuse(row_, text_column_ + pos_);
            if (pos_ < length())
                text_[at] = c;
            else
                text_.push_back(c);
        }
        // The redraw needs the old cursor position, where the change is, so the cursor moves on
        // only afterwards.
        redraw(pos_, length());
        set_pos(pos_ + 1);
    }

    void delete_char(bool backspace)
    {
        if (backspace && pos_ > 0)
            set_pos(pos_ - 1);
        if (pos_ >= length())
            return;
        text_.erase(static_cast<std::size_t>(pos_), 1);
        // The character is already gone, so the length before the change is one more than
        // length().
        redraw(pos_, length() + 1);
    }

    void change_case(bool upper)
    {
        if (pos_ >= length())
            return;
        char16_t& c = text_[static_cast<std::size_t>(pos_)];
        c = static_cast<char16_t>(upper ? unicode_upper(c) : unicode_lower(c));
        // One character replaces another of the same width, so a single cell is enough. The cursor
        // stays where it is.
        put_at(pos_, c, colour_edit_text);
    }

    void delete_all()
    {
        // The question is written on the bottom row. When the entry itself is there it is not
        // asked, and the entry is emptied at once.
        if (QUERY_DELETE && row_ != screen_rows - 1) {
            cprintf("%h%nDelete Entry (Y or N)? %n", (screen_rows - 1) * 256, colour_question,
                    colour_edit_text);
            // Enter counts as No, so only a Y empties the entry.
            if (wait_option_key("YN\r", 'N') != 'Y')
                return;
        }
        set_text(u"");
    }

    // From the cursor up to the next space or comma (at least one character).
    void delete_word_right()
    {
        if (pos_ >= length())
            return;
        const int old_length = length();
        // The first character goes whatever it is. On "Smith John" at 0 this leaves " John"; again
        // at 0, the blank and the word after it go together.
        int end = pos_ + 1;
        while (end < length() && text_[static_cast<std::size_t>(end)] != u' ' &&
               text_[static_cast<std::size_t>(end)] != u',')
            ++end;
        text_.erase(static_cast<std::size_t>(pos_), static_cast<std::size_t>(end - pos_));
        redraw(pos_, old_length);
    }

    // Back to just after the previous space, or to the comma before it.
    void delete_word_left()
    {
        if (pos_ == 0)
            return;
        const int old_length = length();
        auto at = [this](int p) { return text_[static_cast<std::size_t>(p)]; };
        int from = pos_;
        // From the end of "Smith, John Paul" the first call leaves "Smith, John ". The next takes
        // the blank and "John", leaving "Smith, ", and a third takes the blank and the comma,
        // leaving "Smith".
        if (at(from - 1) == u' ')
            --from;
        while (from > 0 && at(from - 1) != u' ' && at(from - 1) != u',')
            --from;
        if (from > 0 && at(from - 1) == u',')
            --from;
        text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(pos_ - from));
        redraw(from, old_length);
        set_pos(from);
    }

    void set_text(std::u16string_view text)
    {
        const int old_length = length();
        // The text is cut to the maximum, so neither Undelete nor a click can bring in a longer
        // entry than typing allows.
        text_.assign(text.substr(0, static_cast<std::size_t>(maximum_)));
        redraw(0, old_length);
        set_pos(length());
    }

    void run_menu_bar()
    {
        bool clicked_outside = false;
        const WideBarItem* item = run_wide_edit_menu_bar(last_choice_, clicked_outside);
        if (clicked_outside) {
            // The click that closed the bar goes back in front of the waiting keys, so that the
            // loop reads it next and click() acts on it where it fell.
            push_keys_front(std::u16string(1, static_cast<char16_t>(KEY_MOUSE_CLICK)));
            return;
        }
        if (!item)
            return;
        switch (item->action) {
        case WideBarAction::undelete: set_text(entry_.at_start); break;
        case WideBarAction::insert_character: pick_character(); break;
        // The loop reads these as if typed: a "~" goes into the text, while a key that ends the
        // edit ends it there, and those behind it wait for the next screen.
        case WideBarAction::push_keys: push_keys_front(item->keys); break;
        case WideBarAction::help: show_help(item->page); break;
        case WideBarAction::show_list: show_list_in_browser(item->list); break;
        case WideBarAction::go_to_inspect: push_keys_front(inspect_screen_keys(mode_)); break;
        case WideBarAction::go_to_main_menu: push_keys_front(main_menu_keys()); break;
        }
    }

    // A code-page byte is typed as its character; a unicode character as itself when the
    // entry can hold it (a byte of the code page, or a replacement code), else once the user
    // has given it a code.
    void pick_character()
    {
        // The picker answers in one number: 32 and up is a code-page byte, 0 to 31 types nothing,
        // and a negative one is minus the unicode value, so š comes as -353.
        const int c = codepage_char_picker();
        place_cursor(pos_);
        const auto& bytes = code_page == 437 ? cp437_to_unicode : cp850_to_unicode;
        if (c >= 32) {
            type(static_cast<char16_t>(bytes[static_cast<std::size_t>(c)]));
            return;
        }
        if (c >= 0)
            return;
        const int value = -c;
        if (value < 128 || cp_byte_of_unicode(static_cast<std::uint32_t>(value)) != 0 ||
            unicode_code_text(c)) {
            type(static_cast<char16_t>(value));
            return;
        }
        // From 128 to 255 a character without a byte first brings the advice to try the code page;
        // the dialog for a new code follows all the same.
        if (value < 256)
            show_error(MSG_UNICODE_TRY_CODE_PAGE, ERROR_HELP_BOX);
        if (new_unicode_character(static_cast<std::uint16_t>(value)) == 0)
            type(static_cast<char16_t>(value));
        else
            show_error(MSG_UNICODE_CHARACTER_NOT_ADDED, ERROR_HELP_BOX);
    }

    // The areas are tried in a fixed order: the suggestion box, which may lie over the others,
    // then the text, the menu row and the insert area. What none of them takes goes to the entry
    // list.
    std::optional<KeyCode> click()
    {
        switch (suggest_window_mouse(suggest_)) {
        case 1: return std::nullopt;
        case 2: take_heading(); return std::nullopt;
        default: break;
        }
        const int start = text_column_;
        const int end = text_column_ + length();
        // Both ends are turned into screen positions with the same wrapping as put_at. "apple"
        // after the prompt "1" on row 5 runs from column 2 to column 7; a negative result means
        // that the click was elsewhere.
        const int offset =
            line_mouse_offset(pack_position(start % screen_cols, row_ + start / screen_cols),
                              pack_position(end % screen_cols, row_ + end / screen_cols));
        if (offset >= 0) {
            set_pos(offset);
            return std::nullopt;
        }
        if (mouse_row == 0) {
            // The menu bar opens and takes the click.
            const char16_t keys[] = {KEY_CTRL_U, static_cast<char16_t>(KEY_MOUSE_CLICK)};
            push_keys_front(std::u16string_view(keys, 2));
            return std::nullopt;
        }
        if (mouse_row == 1 && mouse_col < INSERT_CLICK_COLUMNS) {
            show_insert_mode(!INSERT_FLAG);
            return std::nullopt;
        }
        const auto ending = entry_list_click(mode_, row_);
        if (!ending)
            return std::nullopt;
        // A click can also replace the entry before ending the edit, as the "?" area of the status
        // row does: the text becomes "?" and the key is Enter.
        if (ending->text)
            set_text(codes_to_unicode(*ending->text, code_page == 437 ? 437 : 850));
        return ending->key;
    }

    std::u16string& text_;
    int row_;
    int maximum_;
    int mode_;
    int text_column_;
    const EditedEntry& entry_;
    // An offset in the text, not a column. It is changed only through set_pos, which keeps
    // edit_offset in step.
    int pos_ = 0;
    // Lasts for one edit, so that the bar opens again at the title and item chosen before.
    MenuChoice last_choice_;
    SuggestWindow suggest_;
    std::string completion_;
};

}  // namespace

KeyCode edit_line_wide(std::u16string_view prompt, std::u16string& text, int row, int start,
                       int maximum, int mode, const EditedEntry& entry)
{
    // One blank cell parts the prompt from the text: the prompt "1" puts the text at column 2, as
    // in "1 apple".
    const int text_column = static_cast<int>(prompt.size()) + 1;
    return WideLineEdit(text, row, maximum, mode, text_column, entry).run(prompt, start);
}

KeyCode edit_line_wide(std::u16string_view prompt, std::u16string& text, int row, int start,
                       int maximum, int mode)
{
    // This has to be a copy: `text` is edited in place, so a view of it would follow the edits and
    // Undelete would have nothing to bring back. It lives until the edit returns, as the view in
    // EditedEntry needs.
    const std::u16string at_start = text;
    return edit_line_wide(prompt, text, row, start, maximum, mode, EditedEntry{at_start, {}});
}

}  // namespace veldor
