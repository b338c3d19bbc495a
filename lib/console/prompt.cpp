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

std::string cut(std::string_view text, int room)
{
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(room, 0))));
}

// Where the field goes at the screen's size now: `column` and `row` its first cell.
struct Field {
    int column = 0;
    int row = 0;
    int width = 0;
};

// The field of a prompt asked for at `asked`, with `title_rows` rows above it inside the box.
// The box's left border stays on the screen: a field too wide for the room left of it is
// narrowed rather than pushed off the left edge.
Field place_field(PromptPlace asked, int title_rows)
{
    int col = std::max(asked.column, 1);
    int width = std::max(asked.width, 1);
    while (col > 1 && col + width >= screen_cols - 1)
        --col;
    while (width > 1 && col + width > screen_cols)
        --width;
    const int row = std::clamp(asked.row + title_rows, 2, std::max(screen_rows - 3, 2));
    return {col, row, width};
}

BoxRect box_around(const Field& field, int title_rows)
{
    return {field.column - 1, field.row - 1 - title_rows, field.column + field.width - 1,
            field.row + 1};
}

Field field_now(const Prompt& prompt)
{
    return place_field(prompt.follows ? prompt.follows() : prompt.asked, prompt.title_rows);
}

void print_title(const Prompt& prompt)
{
    // Cut to the box, so that a long title never runs on into the text's row.
    if (prompt.title_rows > 0)
        window_printf(*prompt.window, "%h%n%.*s", 0, prompt.title_colour, prompt.width - 1,
                      prompt.title);
}

// The box laid out again at a new size: the field where the prompt's place puts it now, the
// title, and what was typed.
void draw_again(Prompt& prompt)
{
    TextWindow& box = *prompt.window;
    window_take_place(box);
    prompt.column = box.left + 1;
    prompt.row = box.bottom - 1;
    prompt.width = box.right - box.left;
    print_title(prompt);
    if (prompt.draw_field)
        prompt.draw_field();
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
    prompt.asked = {width, column == -1 ? static_cast<int>(cursor_col) : column,
                    row == -1 ? static_cast<int>(cursor_row) : row};
    prompt.follows = {};
    prompt.title_rows = title_rows;
    prompt.title.clear();
    prompt.draw_field = {};
    const Field field = place_field(prompt.asked, title_rows);
    prompt.column = field.column;
    prompt.row = field.row;
    prompt.width = field.width;
    prompt.capacity = field.width - 1;

    prompt.window = std::make_unique<TextWindow>();
    const BoxRect box = box_around(field, title_rows);
    window_open(*prompt.window, box.left, box.top, box.right, box.bottom, colour, BORDER_SINGLE);
    keep_box_whole(*prompt.window);
    Prompt* const laid_out = &prompt;
    lay_out_box(*prompt.window,
                {[laid_out]() -> std::optional<BoxRect> {
                     return box_around(field_now(*laid_out), laid_out->title_rows);
                 },
                 [laid_out](const TextWindow&) { draw_again(*laid_out); }});

    string_list_set_free(prompt.own_history);
    string_list_set_add(prompt.own_history, text, 1);
    prompt.history = &prompt.own_history;
    prompt.list_number = 1;
    prompt.history_on = 0;
}

void set_title(Prompt& prompt, std::string_view title, std::uint16_t title_colour)
{
    prompt.title = std::string(title);
    prompt.title_colour = title_colour;
    print_title(prompt);
}

// One run of a prompt: the working copy of the text, the cursor in it, and the history.
class PromptRun {
public:
    explicit PromptRun(Prompt& prompt) : p_(prompt) {}
    PromptRun(const PromptRun&) = delete;
    PromptRun& operator=(const PromptRun&) = delete;
    ~PromptRun() { p_.draw_field = {}; }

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
            open_history();
            current_ = 1;
            if (box_.window)
                list_box_select(box_, 1);
        }
        selected_ = true;
        pos_ = size();
        // A second run of the same prompt may find a longer answer of the first in the field.
        draw_field();
        p_.draw_field = [this] { draw_field(); };

        for (;;) {
            const int result = key(get_key(0, 0));
            if (result != 0)
                return finish(result);
            if (scroll())
                draw_field();
            place_cursor();
        }
    }

private:
    // The most characters the answer holds, and how many the field shows now.
    int room() const { return p_.capacity; }
    int field() const { return std::max(p_.width - 1, 1); }
    int size() const { return static_cast<int>(text_.size()); }
    std::uint16_t text_colour_now() const
    {
        return selected_ ? inverse_colour(p_.colour) : p_.colour;
    }

    // The character at `i` of the text is shown, where the field shows it.
    bool shown(int i) const { return i >= first_ && i - first_ < field(); }
    void draw_from(int from)
    {
        for (int i = from; i < size(); ++i)
            if (shown(i))
                put_cell(p_.column + i - first_, p_.row, text_[static_cast<std::size_t>(i)],
                         text_colour_now());
    }
    void blank(int from, int to)
    {
        for (int i = from; i < to; ++i)
            if (shown(i))
                put_cell(p_.column + i - first_, p_.row, ' ', p_.colour);
    }
    // The whole field with what was typed, the cursor where typing goes.
    void draw_field()
    {
        scroll();
        draw_from(first_);
        blank(size(), first_ + field());
        place_cursor();
    }
    // Keeps the cursor in the field when the answer is longer than the field shows; true when
    // the field must be drawn again.
    bool scroll()
    {
        const int before = first_;
        if (size() <= field())
            first_ = 0;
        else
            first_ = std::min(std::clamp(first_, std::max(pos_ - field() + 1, 0), pos_),
                              size() - field() + 1);
        return first_ != before;
    }
    void place_cursor()
    {
        set_cursor(p_.column + pos_ - first_, p_.row);
        show_cursor();
    }
    void unselect()
    {
        if (!selected_)
            return;
        selected_ = false;
        draw_from(0);
    }

    // The history under the box, laid out with it again at a new size: at the field's column,
    // two rows below it, as high as its items need and the screen allows.
    void open_history()
    {
        const int list_row = p_.row + 2;
        // Too near the bottom for even one item, the history works without its box.
        if (list_box_fitting_height(list_row, string_list_count(*list_)) < 2)
            return;
        list_box_create(box_, *list_,
                        {.column = p_.column, .row = list_row, .colour = p_.colour,
                         .highlight_colour = PROMPT_HISTORY_HIGHLIGHT});
        keep_history();
    }
    // The history's window (opened again when it moves or loses an item) goes with the box.
    void keep_history()
    {
        if (!box_.window)
            return;
        keep_with_box(*box_.window, *p_.window);
        lay_out_box(*box_.window, {[this]() -> std::optional<BoxRect> {
                                       const Field field = field_now(p_);
                                       return list_box_rect_at(box_, field.column, field.row + 2);
                                   },
                                   [this](const TextWindow&) { list_box_draw_laid_out(box_); }});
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
                keep_history();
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
        pos_ = size();
        draw_field();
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
        // Moved by the user: the box is laid out from where it stands now.
        p_.asked = {p_.follows ? p_.follows().width : p_.asked.width, p_.column,
                    p_.row - p_.title_rows};
        p_.follows = {};
        if (had_box) {
            box_.column += dx;
            box_.row += dy;
            box_.window.emplace();
            window_open(*box_.window, box_.column, box_.row, box_.column + box_.width,
                        box_.row + box_.height, box_.colour, BORDER_SINGLE);
            keep_history();
            list_box_draw(box_, box_.first_visible, box_.current - 1);
        }
    }

    int finish(int result)
    {
        p_.draw_field = {};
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
    int first_ = 0;  // the first character the field shows
    bool selected_ = false;
    StringList* list_ = nullptr;  // the history, when it has items
    int current_ = 0;
    ListBox box_;
    // Whichever way the run ends, its history box goes with it.
    const CloseGuard<ListBox, list_box_destroy> box_guard_{box_};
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
    set_title(prompt, title, title_colour);
}

void prompt_follow_screen(Prompt& prompt, PromptLayout layout)
{
    prompt.follows = std::move(layout);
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
    const PromptGuard guard{prompt};
    return prompt_run(prompt);
}

int prompt_once(std::string& text, std::string_view title, int width, std::uint16_t colour,
                int column, int row)
{
    Prompt prompt;
    prompt_create_titled(prompt, text, title, width, colour, column, row, PROMPT_TITLE_COLOUR);
    const PromptGuard guard{prompt};
    return prompt_run(prompt);
}

int prompt_with_history(std::string& text, std::string_view title, StringListSet& history,
                        int list_number, int width, std::uint16_t colour, int column, int row)
{
    Prompt prompt;
    prompt_create_with_history(prompt, text, title, history, list_number, width, colour, column,
                               row, PROMPT_TITLE_COLOUR);
    const PromptGuard guard{prompt};
    return prompt_run(prompt);
}

int prompt_once(std::string& text, std::string_view title, const PromptLayout& layout,
                std::uint16_t colour)
{
    const PromptPlace place = layout();
    Prompt prompt;
    prompt_create_titled(prompt, text, title, place.width, colour, place.column, place.row,
                         PROMPT_TITLE_COLOUR);
    prompt_follow_screen(prompt, layout);
    const PromptGuard guard{prompt};
    return prompt_run(prompt);
}

int prompt_with_history(std::string& text, std::string_view title, StringListSet& history,
                        int list_number, const PromptLayout& layout, std::uint16_t colour)
{
    const PromptPlace place = layout();
    Prompt prompt;
    prompt_create_with_history(prompt, text, title, history, list_number, place.width, colour,
                               place.column, place.row, PROMPT_TITLE_COLOUR);
    prompt_follow_screen(prompt, layout);
    const PromptGuard guard{prompt};
    return prompt_run(prompt);
}

}  // namespace veldor
