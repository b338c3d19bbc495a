/*
 * Asks on the console for one setting at a time: a text, a number or a menu item. The number boxes
 * all go through `ask_number`, which gives an empty optional when abandoned, so its callers can
 * pass that on or fall back to `current`. Number prompts and pop-up menus need create, run and
 * destroy in that order, and a local guard does the last step on every way out.
 */
#include "console/option_dialogs.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/number_prompt.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"

#include <optional>
#include <vector>

namespace veldor {

namespace {

constexpr int FIELD_QUESTION_ROW = 2;
constexpr int FIELD_HINT_ROW = 4;
constexpr int FIELD_EDIT_ROW = 5;

// Asks with the number prompt; nothing when abandoned.
std::optional<std::int64_t> ask_number(std::string_view question, std::int64_t current,
                                       std::int64_t minimum, const NumberLimit& maximum,
                                       int column, int row, std::uint16_t box_colour)
{
    NumberPrompt prompt;
    // Declared after `prompt`, so it is destroyed first and still has a live prompt to close, also
    // when the run throws.
    struct Close {
        NumberPrompt& prompt;
        ~Close() { number_prompt_destroy(prompt); }
    } close{prompt};
    number_prompt_create(
        prompt, question,
        {.value = current, .minimum = minimum, .maximum = maximum,
         .colours = {box_colour, colour_edit_text, colour_edit_prompt, colour_error},
         .column = column, .row = row});
    int status = 0;
    const std::int64_t value = number_prompt_run(prompt, &status);
    // Only the status tells of abandoning, because -1 can itself be an accepted number, as with a
    // minimum of -5.
    if (status == -1)
        return std::nullopt;
    return value;
}

// The question a box at (-1, -1) asks: "Current <question> is".
std::string box_question(std::string_view question, int column, int row)
{
    std::string asked(question);
    if (column == -1 && row == -1) {
        asked.clear();
        // The fixed characters come to 13 with the two control codes, so 16 more than the
        // question's length holds the whole sentence.
        format_to_buffer(asked, question.size() + 16, "Current \x02%s\x01 is", question);
    }
    return asked;
}

}  // namespace

int edit_field_key(std::string_view name, std::string& text, int maximum)
{
    // `%h` takes a position as row * 256 + column, so row 2 gives 512, its first column. Each `%n`
    // takes a colour, and the arguments must follow the order of the format.
    cprintf("\x0c%h%nThe current %n%s%n is %n%s%n%h%nEnter new text or press <ESCAPE> to delete",
            FIELD_QUESTION_ROW * 256, colour_information, colour_emphasis, name,
            colour_information, colour_emphasis, text, colour_information, FIELD_HINT_ROW * 256,
            colour_edit_prompt);
    std::string typed;
    const KeyCode key = edit_line("or press <RETURN> to leave unchanged ==>", typed,
                                  {.row = FIELD_EDIT_ROW, .maximum = maximum});
    if (key == KEY_ESCAPE) {
        text.clear();
        return KEY_ESCAPE;
    }
    if (key == KEY_ABANDON)
        return KEY_ABANDON;
    if (!typed.empty())
        text = typed;
    return KEY_ENTER;
}

int edit_field(std::string_view name, std::string& text, int maximum)
{
    // Esc becomes KEY_ABANDON here although `text` is by then empty, so a non-zero result does not
    // mean an unchanged text.
    return edit_field_key(name, text, maximum) == KEY_ENTER ? 0 : KEY_ABANDON;
}

int number_box(std::string_view question, int current, int minimum, const NumberLimit& maximum,
               int column, int row)
{
    return number_box_answer(question, current, minimum, maximum, column, row).value_or(current);
}

std::optional<int> number_box_answer(std::string_view question, int current, int minimum,
                                     const NumberLimit& maximum, int column, int row)
{
    const auto answer = ask_number(box_question(question, column, row), current, minimum,
                                   maximum, column, row, colour_popup);
    if (!answer)
        return std::nullopt;
    // The prompt works in 64 bits, so the limits given must lie within int for this cast to keep
    // the number.
    return static_cast<int>(*answer);
}

std::int64_t ask_number_box(std::string_view question, std::int64_t current,
                            std::int64_t minimum, const NumberLimit& maximum, int column, int row,
                            std::uint16_t box_colour)
{
    // The question is shown as given, without the "Current ... is" form, even in a centred box.
    return ask_number(question, current, minimum, maximum, column, row, box_colour)
        .value_or(current);
}

NumberLimit largest_screen_width()
{
    return NumberLimit::following([] {
        read_largest_size();
        return std::int64_t{largest_cols};
    });
}

NumberLimit largest_screen_height()
{
    return NumberLimit::following([] {
        read_largest_size();
        return std::int64_t{largest_rows};
    });
}

int pick_from_menu(std::string_view items, int current, int column, int row)
{
    std::vector<std::string> texts;
    for (std::size_t start = 0; start < items.size();) {
        // Without a closing NUL the last text runs to the end of the list. For Left, NUL, Right,
        // NUL, NUL the texts start at 0 and 5, and the empty one at 11 stops the loop.
        const std::size_t end = std::min(items.find('\0', start), items.size());
        if (end == start)
            break;
        texts.emplace_back(items.substr(start, end - start));
        start = end + 1;
    }
    PopupMenu menu;
    struct Close {
        PopupMenu& menu;
        ~Close() { popup_menu_destroy(menu); }
    } close{menu};
    popup_menu_create(menu, texts,
                      {.column = column, .row = row, .help_page = HELP_PAGE_NOT_READY});
    const int chosen = popup_menu_run(menu, current, true, false);
    return chosen >= 0 ? chosen : current;
}

}  // namespace veldor
