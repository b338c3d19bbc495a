/*
 * Asks for a whole number in a box and returns it once it lies within two limits.
 * number_prompt_create places and draws the box, number_prompt_run edits the number key by key
 * until it is accepted or given up, and number_prompt_destroy closes the box; run needs a created
 * prompt. The typed number is kept as text and is judged by number_text_check when Enter is
 * pressed, so it may be out of range while it is typed. A maximum that follows the screen's size
 * is read again after each key.
 */
#include "console/number_prompt.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/prompt.h"
#include "console/scoped_value.h"
#include "console/screen.h"

#include <algorithm>
#include <limits>

namespace veldor {

namespace {

// The least distance from the left border to the right one. A question of 40 characters needs 42
// and widens the box.
constexpr int MIN_WIDTH = 28;
constexpr std::size_t SHOWN_VALUE_LIMIT = 24;

void draw_limits(const NumberPrompt& prompt, std::uint16_t min_colour, std::uint16_t max_colour)
{
    // The position holds the row in its high byte and the column in the low one. These rows count
    // from 0 just inside the border, while entry_row counts from the border itself, so the same
    // number lands one line below the entry: with entry_row 2, the number is at top + 2, Min at
    // top + 3 and Max at top + 4.
    window_printf(*prompt.window, "%h%nMin: %w", prompt.entry_row * 256, min_colour,
                  prompt.minimum);
    window_printf(*prompt.window, "%h%nMax: %w", (prompt.entry_row + 1) * 256, max_colour,
                  prompt.maximum);
    // A maximum that shrank leaves no digit of the old one behind.
    const ScopedValue blank{text_colour, prompt.colour};
    clear_window_line(*prompt.window);
}

// A maximum that follows the screen's size is read again; its line is drawn again when it
// changed.
void follow_maximum(NumberPrompt& prompt)
{
    if (!prompt.maximum_now)
        return;
    const std::int64_t now = prompt.maximum_now();
    if (now == prompt.maximum)
        return;
    prompt.maximum = now;
    // Both limits go back to the box colour, which also takes away the warning left by an earlier
    // refusal.
    draw_limits(prompt, prompt.colour, prompt.colour);
}

}  // namespace

// Reads one optional sign and then digits up to the first other character. When the number doesn't
// fit 64 bits it returns before value is written; otherwise value is set even if it breaks a
// limit.
int number_text_check(std::string_view text, std::int64_t minimum, std::int64_t maximum,
                      std::int64_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    // The negative side reaches one further than the positive, so each sign has its own largest
    // magnitude.
    const std::uint64_t limit = negative ? largest + 1 : largest;
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tests whether the next digit would pass the limit without computing the product, which
        // could wrap. For positive numbers, after 922337203685477580 a 7 still fits, as (limit -
        // 7) / 10 is that same number; an 8 makes the quotient one less and is refused.
        if (magnitude > (limit - digit) / 10)
            return negative ? -1 : 1;
        magnitude = magnitude * 10 + digit;
    }
    // The magnitude of the lowest value has no positive int64 counterpart to negate, so that value
    // is given directly.
    if (negative)
        value = magnitude == largest + 1 ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(magnitude);
    else
        value = static_cast<std::int64_t>(magnitude);
    if (value < minimum)
        return -1;
    return value > maximum ? 1 : 0;
}

void number_prompt_create(NumberPrompt& prompt, std::string_view question,
                          const NumberPromptOptions& options)
{
    const int column = options.column;
    const int row = options.row;
    // A prompt that is still open is closed first, so its window is gone before the new one is
    // drawn.
    number_prompt_destroy(prompt);
    const LineMeasure lines = measure_lines(question);
    const int width = std::max(lines.longest + 2, MIN_WIDTH);
    int col = column < 0 ? (screen_cols - width) / 2 : column;
    int top = row < 0 ? (screen_rows - (lines.count + 2)) / 2 : row;
    // Moves the box up until its bottom border is at most two rows short of the screen's row
    // count, but not above row 2. With 25 rows, a one-line question asked for at row 22 ends up at
    // 18, its bottom at 23.
    while (top + lines.count + 4 > screen_rows - 2 && top >= 3)
        --top;
    while (col + width > screen_cols - 2 && col >= 3)
        --col;

    prompt.colour = options.colours.box;
    prompt.edit_colour = options.colours.edit;
    prompt.question_colour = options.colours.question;
    prompt.warning_colour = options.colours.warning;
    prompt.value = options.value;
    prompt.minimum = options.minimum;
    // The maximum is read once for the first drawing, and what reads it again is kept. A fixed
    // limit leaves that empty, and follow_maximum then does nothing.
    prompt.maximum = options.maximum.now();
    prompt.maximum_now = options.maximum.following();
    prompt.entry_row = lines.count + 1;
    prompt.window = std::make_unique<TextWindow>();
    window_open(*prompt.window, col, top, col + width, top + lines.count + 4, prompt.colour,
                BORDER_SINGLE);
    // Taken from the window and not from col and top, as opening it can shift a box that is too
    // wide for the screen.
    prompt.column = prompt.window->left;
    prompt.row = prompt.window->top;
    window_printf(*prompt.window, "%h%n%s", 0, prompt.question_colour, question);
    draw_limits(prompt, prompt.colour, prompt.colour);
    // Names the directions in which the caller asked for centring.
    keep_box_whole(*prompt.window, {.columns = column < 0, .rows = row < 0});
}

// An accepted number can itself be -1, so only the status tells it from Esc. A null status is
// allowed.
std::int64_t number_prompt_run(NumberPrompt& prompt, int* status)
{
    if (status)
        *status = 0;
    if (!prompt.window) {
        if (status)
            *status = -1;
        return -1;
    }
    std::string text = int64_to_text(prompt.value).substr(0, SHOWN_VALUE_LIMIT);
    bool selected = true;
    // A reference to the window itself, so the drawing and the cursor follow the box wherever it
    // moves.
    const TextWindow& box = *prompt.window;
    const auto draw = [&](std::size_t from, std::uint16_t colour) {
        for (std::size_t i = from; i < text.size(); ++i)
            put_cell(box.left + 1 + static_cast<int>(i), box.top + prompt.entry_row, text[i],
                     colour);
    };
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            put_cell(box.left + 1 + static_cast<int>(i), box.top + prompt.entry_row, ' ',
                     prompt.colour);
    };
    // The inverse colour marks the initial value as selected: the first digit typed replaces it.
    draw(0, inverse_colour(prompt.edit_colour));
    // A limit that follows the screen's size is shown anew as soon as it changes.
    const ScopedValue resize_key{resize_key_wanted,
                                 resize_key_wanted || static_cast<bool>(prompt.maximum_now)};

    for (;;) {
        set_cursor(box.left + 1 + static_cast<int>(text.size()), box.top + prompt.entry_row);
        show_cursor();
        const KeyCode key = get_key(0, 0);
        // The box may have moved to fit a new size of the screen.
        if (window_take_place(*prompt.window)) {
            prompt.column = box.left;
            prompt.row = box.top;
        }
        // Done before the key is acted on, so that Enter is judged by the maximum now in force.
        follow_maximum(prompt);
        if (key == KEY_RESIZE)
            continue;
        int dx, dy;
        if (key == KEY_ESCAPE || key == KEY_ABANDON) {
            if (status)
                *status = -1;
            return -1;
        }
        if (key == KEY_ENTER) {
            std::int64_t value = 0;
            const int verdict = number_text_check(text, prompt.minimum, prompt.maximum, value);
            if (verdict == 0)
                return value;
            draw_limits(prompt, verdict < 0 ? prompt.warning_colour : prompt.colour,
                        verdict > 0 ? prompt.warning_colour : prompt.colour);
            continue;
        }
        // Comes before the selection is ended, so a selected 100 becomes a still selected 10, and
        // the next digit replaces it.
        if (key == KEY_BACKSPACE) {
            if (!text.empty()) {
                text.pop_back();
                blank(text.size(), text.size() + 1);
            }
            continue;
        }
        if (box_move_step(key, dx, dy)) {
            // The stored corner changes only if the window really moved.
            if (window_move(*prompt.window, dx, dy) == 0) {
                prompt.column += dx;
                prompt.row += dy;
            }
            continue;
        }
        if (selected) {
            selected = false;
            if (key == KEY_END || key == KEY_RIGHT) {
                draw(0, prompt.edit_colour);
            } else {
                // Any other key clears the old number, and then goes on to be taken as a digit or
                // sign if it is one.
                blank(0, text.size());
                text.clear();
            }
        }
        // Nineteen digits can still exceed 64 bits; the check on Enter refuses such a number.
        if (static_cast<int>(text.size()) >= NUMBER_PROMPT_DIGITS)
            continue;
        const bool digit = key >= '0' && key <= '9';
        const bool sign = (key == '+' || key == '-') && text.empty();
        if (digit || sign) {
            text.push_back(static_cast<char>(key));
            draw(text.size() - 1, prompt.edit_colour);
        }
    }
}

void number_prompt_destroy(NumberPrompt& prompt)
{
    // Does nothing on a prompt without a window, so closing twice does no harm.
    if (prompt.window)
        window_close(*prompt.window);
    prompt.window.reset();
}

}  // namespace veldor
