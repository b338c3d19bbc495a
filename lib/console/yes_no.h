#pragma once
// A centred question answered with a small Yes/No menu under it.

#include <cstdint>
#include <string_view>

namespace veldor {

// The page the help key shows where a question has no page of its own.
inline constexpr std::string_view HELP_PAGE_NOT_READY = "help_page_not_ready.htm";

// 1 for Yes, 0 for No; `default_answer` (1 yes, 0 no) picks the item the menu starts on and is
// the answer when the question is abandoned. The question's lines are separated by LF.
int ask_yes_no(int default_answer, std::string_view question, std::uint16_t colour,
               std::uint16_t highlight_colour, std::uint16_t hot_colour,
               std::string_view help_page);
// As ask_yes_no, but -1 when abandoned; a question too big for the screen is not asked: error
// -131 is shown and the default is the answer.
int ask_yes_no_nohelp(int default_answer, std::string_view question, std::uint16_t colour,
                      std::uint16_t highlight_colour, std::uint16_t hot_colour);

}  // namespace veldor
