#pragma once
// The text the locator formatter builds for one locator, limited as the heading layout's own
// buffer is: a piece that would take the text to LOCATOR_OUTPUT_SIZE bytes is left out whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::size_t LOCATOR_OUTPUT_SIZE = 3003;

struct LocatorOutput {
    std::string text;

    // append_locator_text: adds `piece` when the text stays below LOCATOR_OUTPUT_SIZE bytes.
    void append(std::string_view piece)
    {
        if (text.size() + piece.size() < LOCATOR_OUTPUT_SIZE)
            text.append(piece);
    }
};

}  // namespace veldor
