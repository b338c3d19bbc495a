#pragma once
// Changing identical headings: when an edit changes a heading, the other entries that carry the
// same heading (the other subheadings and page references under it) are found one at a time and
// changed with it, or kept as well as further entries, as CHANGE_IDENTICAL_HEADINGS and the
// user's answers say.

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// 1 when the old texts of changed identical headings are stored again as new entries; the
// user's last choice while the program runs.
inline int duplicate_identical_headings = 0;
// The text of the entry examined last, before it is changed.
inline std::string identical_heading_old_text;
// The last answers to "Change?", "Change See reference?" and "Change See also reference?"
// (1 yes, 0 no), each question's default the next time.
inline int last_change_answer = 0;
inline int last_see_change_answer = 0;
inline int last_see_also_change_answer = 0;

inline void reset_identical_headings()
{
    duplicate_identical_headings = 0;
    identical_heading_old_text.clear();
    last_change_answer = 0;
    last_see_change_answer = 0;
    last_see_also_change_answer = 0;
}

// Whether an entry other than `edited` (numbers below `count`) carries the headings that the
// edit of `old_text` into `text` changes.
bool has_identical_heading(std::string_view text, std::string_view old_text,
                           std::int32_t edited, std::int32_t count);

// Finds the next entry (numbers below `count`) whose headings the edit of `old_text` into `text`
// changes as well, asking the user as CHANGE_IDENTICAL_HEADINGS says, and puts its changed text
// in `text`; each call is given the user's edit again, so that every entry takes exactly the
// levels the user changed. Its number, or -1 when there is none left or the user stopped.
// Heading mode: 1 not yet asked, 0 change all, 2 ask for each. See and see-also modes: 1 not
// yet asked, 0 change none, 3 change all, 2 ask for each. The skip count is the matching
// entries declined so far.
std::int32_t commit_edited_entry(std::string& text, std::string_view old_text,
                                 std::int32_t& count, int& heading_mode, int& see_mode,
                                 int& see_also_mode, int& skip_count);

}  // namespace veldor
