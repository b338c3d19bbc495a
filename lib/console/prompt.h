#pragma once
// The one-line text prompt: a boxed field in which an answer is typed, with an optional
// history of earlier answers shown in a list box under it (Up and Down pick from it).
//
// The answer lives in the caller's string. At most width - 1 characters fit in the field: a
// longer initial text or history item is cut to that when taken, so an answer is never longer.
//
// At a new size of the screen the box is laid out again as it was when it opened: from the
// place asked for, or from the rule its caller gave (prompt_follow_screen) for a box whose
// width or place follows the screen. What was typed stays, with the cursor where typing goes on;
// the field's capacity stays what it was when the box opened, so a field narrowed by a smaller
// screen shows the part of a longer answer around the cursor.

#include "console/string_list.h"
#include "console/text_window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace veldor {

// What prompt_run returns.
inline constexpr int PROMPT_ENTER = 13;
inline constexpr int PROMPT_ABANDONED = 17;
inline constexpr int PROMPT_CTRL_O = 15;

// The colour in which the history highlights its current item, and the titles of the
// one-call forms.
inline constexpr std::uint16_t PROMPT_HISTORY_HIGHLIGHT = 160;
inline constexpr std::uint16_t PROMPT_TITLE_COLOUR = 143;

// Where a prompt goes, as prompt_create takes it: the field's width plus one, and the screen
// position of the text's first character.
struct PromptPlace {
    int width = 0;
    int column = 0;
    int row = 0;
};
// The place of a prompt whose width or place follows the screen, worked out at the screen's
// size now (a field as wide as the screen less a margin, a box placed from the bottom row).
using PromptLayout = std::function<PromptPlace()>;

struct Prompt {
    std::string* text = nullptr;  // the caller's: the initial text, and the answer after Enter
    int width = 0;                // the field's width plus one
    std::uint16_t colour = 0x07;  // of the box; the text is first shown in its inverse
    int column = 0;               // screen position of the text's first character
    int row = 0;
    std::unique_ptr<TextWindow> window;
    StringListSet* history = nullptr;  // the own set, or the caller's
    StringListSet own_history;
    int list_number = 1;   // the history is this list of the set (1-based)
    int history_on = 0;    // 1 only for prompts built with a caller's set
    // What the box is laid out from at a new size: the place asked for (a column or row of -1
    // made the cursor's), or the caller's rule; the title and the rows it takes.
    PromptPlace asked;
    PromptLayout follows;
    std::string title;
    std::uint16_t title_colour = 0;
    int title_rows = 0;
    // The most characters an answer holds: the field's when the box opened.
    int capacity = 0;
    // While the prompt runs: draws the field with what was typed, the cursor where typing goes.
    std::function<void()> draw_field;
};

// Places and opens the box. A column or row of -1 is the logical cursor's. The own history
// gets the initial text as its list 1; the history is off.
void prompt_create(Prompt& prompt, std::string& text, int width, std::uint16_t colour, int column,
                   int row);
// The same with `title` on the given row inside the box and the text on the row below.
void prompt_create_titled(Prompt& prompt, std::string& text, std::string_view title, int width,
                          std::uint16_t colour, int column, int row, std::uint16_t title_colour);
// As titled, with list `list_number` of the caller's set as the history. Answers are added to
// that list, which the set keeps after the prompt is gone.
void prompt_create_with_history(Prompt& prompt, std::string& text, std::string_view title,
                                StringListSet& history, int list_number, int width,
                                std::uint16_t colour, int column, int row,
                                std::uint16_t title_colour);
// The box, open, follows the screen by `layout` from now on, until it is moved by the user.
void prompt_follow_screen(Prompt& prompt, PromptLayout layout);
// PROMPT_ENTER with the answer in the text, PROMPT_ABANDONED after Esc or the abandon key,
// PROMPT_CTRL_O after Ctrl-O (the text unchanged).
int prompt_run(Prompt& prompt);
// Closes the box and drops the own history.
void prompt_destroy(Prompt& prompt);
// Closes the prompt when the scope that opened it ends, whichever way it ends.
using PromptGuard = CloseGuard<Prompt, prompt_destroy>;

// Create, run and destroy in one call; the run's result.
int prompt_line(std::string& text, int width, std::uint16_t colour, int column, int row);
int prompt_once(std::string& text, std::string_view title, int width, std::uint16_t colour,
                int column, int row);
int prompt_with_history(std::string& text, std::string_view title, StringListSet& history,
                        int list_number, int width, std::uint16_t colour, int column, int row);
// The same for a box that follows the screen by `layout` (also where it first opens).
int prompt_once(std::string& text, std::string_view title, const PromptLayout& layout,
                std::uint16_t colour);
int prompt_with_history(std::string& text, std::string_view title, StringListSet& history,
                        int list_number, const PromptLayout& layout, std::uint16_t colour);

// The attribute with its foreground and background swapped.
std::uint16_t inverse_colour(std::uint16_t colour);

}  // namespace veldor
