#pragma once
// Which entries belong to the listed group: those holding the group text, a boolean pair of
// texts, a page or page range, a volume or volume range, or a given number of references. The
// list, the backward step and the searches of the inspect screen all ask these tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// What membership means (group_kind).
inline constexpr int GROUP_TEXT = -1;
inline constexpr int GROUP_AND = 0;
inline constexpr int GROUP_OR = 1;
inline constexpr int GROUP_AND_NOT = 3;
inline constexpr int GROUP_OR_NOT = 4;
inline constexpr int GROUP_NOT_AND_NOT = 5;
inline constexpr int GROUP_NOT_OR_NOT = 6;
inline constexpr int GROUP_PAGE = -2;
inline constexpr int GROUP_PAGE_RANGE = -3;
inline constexpr int GROUP_VOLUME = -5;
inline constexpr int GROUP_VOLUME_RANGE = -6;
inline constexpr int GROUP_NO_REFERENCES = -7;  // -7 to -13: exactly 0 to 6 references
inline constexpr int GROUP_MORE_THAN_SIX = -14;

// The kinds page_group_test takes besides the counts.
inline constexpr int PAGE_TEST_PAGE = 0;
inline constexpr int PAGE_TEST_PAGE_RANGE = 1;
inline constexpr int PAGE_TEST_VOLUME = 2;
inline constexpr int PAGE_TEST_VOLUME_RANGE = 3;

inline int group_kind = GROUP_TEXT;
inline std::string group_second_text;
inline std::int64_t group_page_from = 0;
inline std::int64_t group_page_to = 0;
inline std::int64_t group_volume_from = 0;
inline std::int64_t group_volume_to = 0;
inline bool group_volume_restricted = false;
// The longest group text (SELECT_PATTERN, group_second_text).
inline constexpr std::size_t GROUP_TEXT_LIMIT = 79;

inline void reset_group_state()
{
    group_kind = GROUP_TEXT;
    group_second_text.clear();
    group_page_from = group_page_to = 0;
    group_volume_from = group_volume_to = 0;
    group_volume_restricted = false;
}

// Whether the entry whose copy is `copy` belongs to the group while group listing is on: 1 for
// a member, 0 for any other, or -1 when `poll_keyboard` and a key was pressed (it is read). The
// text groups fold the copy; the page and count tests read it as it is.
int group_filter(std::string& copy, bool poll_keyboard);
// The boolean kinds on a folded text: whether `first` and group_second_text are found as
// group_kind combines them.
int group_boolean_test(std::string_view folded, std::string_view first);
// The Number item: entries with `number` as one of their page numbers, found as the number
// between reference separators (SELECT_PATTERN) or at the end after a space or hyphen
// (group_second_text), case ignored, with wildcards. False, with nothing changed, when the
// patterns would not fit the group texts' 79 characters.
bool set_number_group(std::string_view number);

// The page, volume and count tests on an entry text (`kind` a PAGE_TEST_ value, or the count
// kind itself): 1 when one of its references (or their number) qualifies, else 0.
int page_group_test(std::string_view text, int kind);

}  // namespace veldor
