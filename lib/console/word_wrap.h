#pragma once
// Long texts laid out on the screen in lines that break between words, not inside them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The lines of `text` at most `width` characters long, each broken at the last blank that lets
// it fit; the blanks at a break are dropped. A word longer than a line is cut at the width.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width);

// `text`, its lines parted by LF, with each line longer than `width` wrapped as wrap_words
// wraps it; the lines are parted by LF again.
std::string wrap_text_lines(std::string_view text, std::size_t width);

}  // namespace veldor
