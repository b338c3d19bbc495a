#pragma once
// A boxed question that takes a whole number within limits: the question, the number being
// typed, and the two limits under it. A number outside the limits is refused by showing the
// limit it broke in the warning colour.

#include "console/number_limit.h"
#include "console/text_window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace veldor {

// At most this many characters, sign included, can be typed.
inline constexpr int NUMBER_PROMPT_DIGITS = 19;

struct NumberPrompt {
    std::uint16_t colour = 0x07;  // of the box, the limit lines and blanks
    std::uint16_t edit_colour = 0x07;  // of the number typed; its inverse shows the initial value
    std::uint16_t question_colour = 0x07;
    std::uint16_t warning_colour = 0x07;  // of the limit a refused number broke
    int column = 0;  // the box's top-left corner
    int row = 0;
    std::unique_ptr<TextWindow> window;
    std::int64_t value = 0;  // the initial value
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    int entry_row = 0;  // the box row (from its top border) on which the number is typed
    // A maximum that the terminal's size sets: read again whenever the screen changes size.
    std::function<std::int64_t()> maximum_now;
};

struct NumberPromptColours {
    std::uint16_t box = 0x07;  // the box, the limit lines and blanks
    std::uint16_t edit = 0x07;
    std::uint16_t question = 0x07;
    std::uint16_t warning = 0x07;
};

struct NumberPromptOptions {
    std::int64_t value = 0;  // shown first
    std::int64_t minimum = 0;
    NumberLimit maximum = 0;
    NumberPromptColours colours;
    int column = -1;  // negative: centred
    int row = -1;     // negative: centred
};

// Places and draws the box.
void number_prompt_create(NumberPrompt& prompt, std::string_view question,
                          const NumberPromptOptions& options);
// The accepted value with status 0, or -1 with status -1 after Esc or the abandon key.
std::int64_t number_prompt_run(NumberPrompt& prompt, int* status);
void number_prompt_destroy(NumberPrompt& prompt);
// Closes the prompt when the scope that opened it ends, whichever way it ends.
using NumberPromptGuard = CloseGuard<NumberPrompt, number_prompt_destroy>;

// How a number text compares with the limits: 0 within them, -1 below the minimum, 1 above the
// maximum. An empty text or a lone sign is 0; a text whose value does not fit 64 bits is
// beyond the limit on its side.
int number_text_check(std::string_view text, std::int64_t minimum, std::int64_t maximum,
                      std::int64_t& value);

}  // namespace veldor
