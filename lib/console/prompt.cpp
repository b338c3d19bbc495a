#include "console/prompt.h"

#include "indexdata/char_pickers.h"
#include "console/key_reader.h"
#include "console/list_box.h"
#include "console/screen.h"
#include "indexdata/search_mode.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr KeyCode FIRST_TEXT_KEY = 31;
constexpr KeyCode LAST_TEXT_KEY = 255;
constexpr int SEARCH_MODE_ROW = 1;

// Whether `w` moved by (dx, dy) stays on the screen, as window_move requires.
bool move_fits(const TextWindow& w, int dx, int dy)
{
    return w.left + dx >= 0 && w.right + dx <= screen_cols - 1 && w.top + dy >= 0 &&
           w.bottom + dy <= screen_rows - 1;
}

// The rows a history list box at `row` gets for `count` items, border included (as the list
// box sizes itself).
int history_box_height(int row, int count)
{
    return row + count <= screen_rows - 2 ? count + 1 : screen_rows - 2 - row;
}

std::string cut(std::string_view text, int room)
{
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(room, 0))));
}

// Places the text at (column, row) with `title_rows` rows above it inside the box, and opens
// the box.
void place_and_open(Prompt& prompt, std::string& text, int width, std::uint16_t colour,
                    int column, int row, int title_rows)
{
    if (prompt.window)
        window_close(*prompt.window);
    prompt.text = &text;
    prompt.colour = colour;
    int col = column == -1 ? static_cast<int>(cursor_col) : column;
    int text_row = (row == -1 ? static_cast<int>(cursor_row) : row) + title_rows;
    width = std::max(width, 1);
    // The box's left border stays on the screen: a field too wide for the room left of it is
    // narrowed rather than pushed off the left edge.
    col = std::max(col, 1);
    while (col > 1 && col + width >= screen_cols - 1)
        --col;
    while (width > 1 && col + width > screen_cols)
        --width;
    text_row = std::max(text_row, 2);
    text_row = std::min(text_row, screen_rows - 3);
    prompt.column = col;
    prompt.row = text_row;
    prompt.width = width;

    prompt.window = std::make_unique<TextWindow>();
    window_open(*prompt.window, col - 1, text_row - 1 - title_rows, col + width - 1, text_row + 1,
                colour, BORDER_SINGLE);

    string_list_set_free(prompt.own_history);
    string_list_set_add(prompt.own_history, text, 1);
    prompt.history = &prompt.own_history;
    prompt.list_number = 1;
    prompt.history_on = 0;
}

void print_title(const Prompt& prompt, std::string_view title, std::uint16_t title_colour)
{
    // Cut to the box, so that a long title never runs on into the text's row.
    window_printf(*prompt.window, "%h%n%.*s", 0, title_colour, prompt.width - 1, title);
}

// One run of a prompt: the working copy of the text, the cursor in it, and the history.
class PromptRun {
public:
    explicit PromptRun(Prompt& prompt) : p_(prompt) {}

    int run()
    {
        if (p_.history_on && p_.history) {
            list_ = string_list_set_get(*p_.history, p_.list_number);
            if (list_ && string_list_count(*list_) == 0)
                list_ = nullptr;
        }
        set_cursor_shape(CURSOR_INSERT);
        text_ = cut(*p_.text, room());
        if (text_.empty() && list_)
            text_ = cut(*string_list_get(*list_, 1), room());
        if (list_) {
            const int list_row = p_.row + 2;
            // Too near the bottom for even one item, the history works without its box.
            if (history_box_height(list_row, string_list_count(*list_)) >= 2) {
                list_box_create(box_, *list_,
                                {.column = p_.column, .row = list_row, .colour = p_.colour,
                                 .highlight_colour = PROMPT_HISTORY_HIGHLIGHT});
                list_box_select(box_, 1);
            }
            current_ = 1;
        }
        selected_ = true;
        draw_from(0);
        // A second run of the same prompt may find a longer answer of the first in the field.
        blank(size(), room());
        pos_ = size();
        place_cursor();

        for (;;) {
            const int result = key(get_key(0, 0));
            if (result != 0)
                return finish(result);
            place_cursor();
        }
    }

private:
    int room() const { return p_.width - 1; }
    int size() const { return static_cast<int>(text_.size()); }
    std::uint16_t text_colour_now() const
    {
        return selected_ ? inverse_colour(p_.colour) : p_.colour;
    }

    void draw_from(int from)
    {
        for (int i = from; i < size(); ++i)
            put_cell(p_.column + i, p_.row, text_[static_cast<std::size_t>(i)], text_colour_now());
    }
    void blank(int from, int to)
    {
        for (int i = from; i < to; ++i)
            put_cell(p_.column + i, p_.row, ' ', p_.colour);
    }
    void place_cursor()
    {
        set_cursor(p_.column + pos_, p_.row);
        show_cursor();
    }
    void unselect()
    {
        if (!selected_)
            return;
        selected_ = false;
        draw_from(0);
    }

    // Returns the run's result, or 0 to go on.
    int key(KeyCode key)
    {
        switch (key) {
        case KEY_ESCAPE:
        case KEY_ABANDON: return PROMPT_ABANDONED;
        case KEY_CTRL_O: return PROMPT_CTRL_O;
        case KEY_ENTER: return PROMPT_ENTER;
        case KEY_MOVE_BOX_UP: move(0, -1); return 0;
        case KEY_MOVE_BOX_DOWN: move(0, 1); return 0;
        case KEY_MOVE_BOX_LEFT: move(-1, 0); return 0;
        case KEY_MOVE_BOX_RIGHT: move(1, 0); return 0;
        case KEY_DOWN:
            if (list_)
                take_item(current_ >= string_list_count(*list_) ? 1 : current_ + 1);
            return 0;
        case KEY_UP:
            if (list_)
                take_item(current_ <= 1 ? string_list_count(*list_) : current_ - 1);
            return 0;
        case KEY_CTRL_DELETE:
            // The history never loses its last item.
            if (list_ && string_list_count(*list_) >= 2) {
                string_list_delete(*list_, current_);
                take_item(std::min(current_, string_list_count(*list_)));
            }
            return 0;
        case KEY_END: unselect(); pos_ = size(); return 0;
        case KEY_HOME: unselect(); pos_ = 0; return 0;
        case KEY_LEFT:
            unselect();
            pos_ = std::max(pos_ - 1, 0);
            return 0;
        case KEY_RIGHT:
            unselect();
            pos_ = std::min(pos_ + 1, size());
            return 0;
        case KEY_WORD_LEFT:
            unselect();
            while (pos_ > 0 && !before_space())
                --pos_;
            pos_ = std::max(pos_ - 1, 0);
            return 0;
        case KEY_WORD_RIGHT:
            unselect();
            while (pos_ < size() && !before_space())
                ++pos_;
            pos_ = std::min(pos_ + 1, size());
            return 0;
        case KEY_DELETE:
            unselect();
            if (pos_ < size())
                erase_at(pos_);
            return 0;
        case KEY_BACKSPACE:
            unselect();
            if (pos_ > 0)
                erase_at(--pos_);
            return 0;
        case KEY_CTRL_C:
            search_mode = (search_mode + 1) % SEARCH_MODE_COUNT;
            show_search_mode(search_mode, SEARCH_MODE_ROW);
            return 0;
        case KEY_CTRL_U: insert(codepage_char_picker()); return 0;
        default: insert(key); return 0;
        }
    }

    bool before_space() const
    {
        return pos_ < size() && text_[static_cast<std::size_t>(pos_)] == ' ';
    }

    void erase_at(int at)
    {
        text_.erase(static_cast<std::size_t>(at), 1);
        draw_from(at);
        blank(size(), size() + 1);
    }

    // A character typed (or picked): it replaces a selected text, and goes in at the cursor
    // while the field has room. Control codes, wide characters and unicode picks are not text
    // here.
    void insert(KeyCode c)
    {
        if (c < FIRST_TEXT_KEY || c > LAST_TEXT_KEY)
            return;
        if (selected_) {
            blank(0, size());
            text_.clear();
            pos_ = 0;
            selected_ = false;
        }
        if (size() >= room())
            return;
        text_.insert(static_cast<std::size_t>(pos_), 1, static_cast<char>(c));
        draw_from(pos_);
        ++pos_;
    }

    void take_item(int n)
    {
        current_ = n;
        text_ = cut(*string_list_get(*list_, n), room());
        if (box_.window)
            list_box_select(box_, n);
        selected_ = true;
        draw_from(0);
        blank(size(), room());
        pos_ = size();
    }

    // The box and the history under it move together, or not at all. The history box is
    // taken down while the prompt's box moves and put up again at its new place, so that
    // neither box saves the other's border as its background.
    void move(int dx, int dy)
    {
        if (!move_fits(*p_.window, dx, dy) || (box_.window && !move_fits(*box_.window, dx, dy)))
            return;
        const bool had_box = box_.window.has_value();
        if (had_box)
            list_box_destroy(box_);
        window_move(*p_.window, dx, dy);
        p_.column += dx;
        p_.row += dy;
        if (had_box) {
            box_.column += dx;
            box_.row += dy;
            box_.window.emplace();
            window_open(*box_.window, box_.column, box_.row, box_.column + box_.width,
                        box_.row + box_.height, box_.colour, BORDER_SINGLE);
            list_box_draw(box_, box_.first_visible, box_.current - 1);
        }
    }

    int finish(int result)
    {
        list_box_destroy(box_);
        set_cursor_shape(CURSOR_BLOCK);
        if (result != PROMPT_ENTER)
            return result;
        *p_.text = text_;
        if (p_.history_on && p_.history) {
            StringList* list = string_list_set_get(*p_.history, p_.list_number);
            if (!list)
                string_list_set_add(*p_.history, text_, p_.list_number);
            else if (string_list_find(*list, text_) == 0)
                string_list_append(*list, text_);
        }
        return result;
    }

    Prompt& p_;
    std::string text_;
    int pos_ = 0;
    bool selected_ = false;
    StringList* list_ = nullptr;  // the history, when it has items
    int current_ = 0;
    ListBox box_;
};

}  // namespace

std::uint16_t inverse_colour(std::uint16_t colour)
{
    return static_cast<std::uint16_t>((colour & 0xFF00) | ((colour & 0x0F) << 4) |
                                      ((colour >> 4) & 0x0F));
}

void prompt_create(Prompt& prompt, std::string& text, int width, std::uint16_t colour, int column,
                   int row)
{
    place_and_open(prompt, text, width, colour, column, row, 0);
}

void prompt_create_titled(Prompt& prompt, std::string& text, std::string_view title, int width,
                          std::uint16_t colour, int column, int row, std::uint16_t title_colour)
{
    place_and_open(prompt, text, width, colour, column, row, 1);
    print_title(prompt, title, title_colour);
}

void prompt_create_with_history(Prompt& prompt, std::string& text, std::string_view title,
                                StringListSet& history, int list_number, int width,
                                std::uint16_t colour, int column, int row,
                                std::uint16_t title_colour)
{
    prompt_create_titled(prompt, text, title, width, colour, column, row, title_colour);
    prompt.history = &history;
    prompt.list_number = list_number;
    prompt.history_on = 1;
}

int prompt_run(Prompt& prompt)
{
    if (!prompt.window || !prompt.text)
        return PROMPT_ABANDONED;
    return PromptRun(prompt).run();
}

void prompt_destroy(Prompt& prompt)
{
    if (prompt.window)
        window_close(*prompt.window);
    prompt.window.reset();
    string_list_set_free(prompt.own_history);
    prompt.history = nullptr;
    prompt.history_on = 0;
    prompt.text = nullptr;
}

int prompt_line(std::string& text, int width, std::uint16_t colour, int column, int row)
{
    Prompt prompt;
    prompt_create(prompt, text, width, colour, column, row);
    const int result = prompt_run(prompt);
    prompt_destroy(prompt);
    return result;
}

int prompt_once(std::string& text, std::string_view title, int width, std::uint16_t colour,
                int column, int row)
{
    Prompt prompt;
    prompt_create_titled(prompt, text, title, width, colour, column, row, PROMPT_TITLE_COLOUR);
    const int result = prompt_run(prompt);
    prompt_destroy(prompt);
    return result;
}

int prompt_with_history(std::string& text, std::string_view title, StringListSet& history,
                        int list_number, int width, std::uint16_t colour, int column, int row)
{
    Prompt prompt;
    prompt_create_with_history(prompt, text, title, history, list_number, width, colour, column,
                               row, PROMPT_TITLE_COLOUR);
    const int result = prompt_run(prompt);
    prompt_destroy(prompt);
    return result;
}

}  // namespace veldor
