#pragma once
// The one-line text prompt: a boxed field in which an answer is typed, with an optional
// history of earlier answers shown in a list box under it (Up and Down pick from it).
//
// The answer lives in the caller's string. At most width - 1 characters fit in the field: a
// longer initial text or history item is cut to that when taken, so an answer is never longer.

#include "console/string_list.h"
#include "console/text_window.h"

#include <cstdint>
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

// The attribute with its foreground and background swapped.
std::uint16_t inverse_colour(std::uint16_t colour);

}  // namespace veldor
