#pragma once
// Reading a locator one page reference at a time: "3.12, 3.15-17, 4.2" holds the references
// 3.12, 3.15, 17 (the second half of a range) and 4.2. The formatter rewrites each one; the
// page order of subheadings compares the first reference of two locators.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// One reference as split_locator leaves it. Positions are indexes into `copy`.
struct ParsedReference {
    // The reference's characters, without the comma or hyphen that ended it.
    std::string copy;
    // The volume's full stop, when the reference has one.
    std::optional<std::size_t> dot;
    // For segment 0 (before the full stop), 1 (right after it) and 2 (the page part): the first
    // and the last character of the segment's last markup run.
    std::array<std::optional<std::size_t>, 3> markup_start;
    std::array<std::optional<std::size_t>, 3> markup_end;
    // A hyphen outside braces ended the reference: the next one is the second half of a range.
    bool range = false;
};

// Parses the reference that begins at `from` in `locator` into `reference`. Returns where the
// next reference begins (behind the separator and the blanks after it), or nullopt when this
// one ended the locator.
std::optional<std::size_t> split_locator(ParsedReference& reference, std::string_view locator,
                                         std::size_t from);

// Where the brace groups and markup characters that stand at `at` end.
std::size_t skip_markup(std::string_view text, std::size_t at);

// Where the page text of a reference begins: behind a leading tilde up to the next tilde, else
// behind the brace groups and markup characters that open it. The view lies within `text`.
std::string_view page_start(std::string_view text);

// The volume and page values of a reference's text: the volume before a full stop ("!!!!"
// gives -1), 0 without one; the page behind it, brace groups and markup skipped.
struct LocatorValues {
    std::int64_t volume = 0;
    std::int64_t page = 0;
};
LocatorValues locator_values(std::string_view text);

// The volume text that stands for "no volume seen yet"; its value is -1.
inline constexpr std::string_view NO_PREVIOUS_VOLUME = "!!!!";

// The value of a volume text: -1 for NO_PREVIOUS_VOLUME, else the number behind its leading
// brace groups and markup characters.
std::int64_t volume_value(std::string_view volume);

// The brace groups and markup characters that open the reference at `from`: they stay in front
// of whatever the formatter writes for it.
std::string_view copy_leading_markup(std::string_view locator, std::size_t from);

}  // namespace veldor
