#pragma once
// The key a page reference sorts by in page order: its volume, then its page, both unsigned.
// A reference is read as far as its first comma or hyphen outside braces (a range sorts by its
// start); markup and brace groups in front of the number are passed over.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

struct PageKey {
    std::uint64_t volume = 0;
    std::uint64_t page = 0;
    auto operator<=>(const PageKey&) const = default;
};

// Set in a page to move it behind every page without it: roman pages before or after the
// arabic ones.
inline constexpr std::uint64_t ROMAN_POSITION_FLAG = std::uint64_t{1} << 63;

// The settings that place roman pages, as the index and its merge options hold them.
struct RomanRule {
    bool roman_pages = false;  // roman numerals are page references (NO_ROMAN off)
    int roman_position = 0;    // 0 or 3 by value, 1 before the arabic pages, 2 after them
};
// The rule of the settings in force.
RomanRule current_roman_rule();

// A reference copied as far as its key reaches, with the places in the copy that the key
// needs; a place is NO_MARK when the copy has none.
inline constexpr std::size_t NO_MARK = static_cast<std::size_t>(-1);
struct IsolatedReference {
    std::string work;
    std::size_t last_open_brace = NO_MARK;
    std::size_t last_close_brace = NO_MARK;
    std::size_t volume_separator = NO_MARK;  // the first full stop outside braces
};

// The reference up to a comma or hyphen outside braces, or its end.
IsolatedReference isolate_reference(std::string_view reference);
// Where the page text begins in the copy. A copy that begins with '~' is cut at its next
// tilde and its page text is what stands between them.
std::size_t page_text_start(IsolatedReference& reference);
// The key of the copy from `start` on, with the roman position flag per `rule`; `had_volume`
// says whether it named a volume.
PageKey parse_page_key(const IsolatedReference& reference, std::size_t start, RomanRule rule,
                       bool& had_volume);

// The three steps for one reference's text.
PageKey reference_key(std::string_view reference, RomanRule rule);
// The key of a record of the page sort (a heading part, a space and one reference, and a
// see-also reference written after it): that of its reference as the merge reads it, zero for
// a text without page references.
PageKey record_key(std::string_view record, RomanRule rule);

// The key as 16 bytes that compare as the key does (volume then page, big-endian), written
// into `weights`; and back.
void set_key_weights(std::string& weights, const PageKey& key);
PageKey key_of_weights(std::string_view weights);

}  // namespace veldor
