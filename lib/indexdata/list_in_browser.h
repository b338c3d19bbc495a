#pragma once
// Showing a list of the index (its unicode table or its keywords) as a page in the browser.

namespace veldor {

inline constexpr int LIST_KEYWORDS = 0;
inline constexpr int LIST_UNICODE_TABLE = 1;

// Writes the list beside the index as "<index>_uni.htm" or "<index>_kwd.htm" and opens it in
// the help program without waiting.
void show_list_in_browser(int kind);

}  // namespace veldor
