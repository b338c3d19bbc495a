#pragma once
// A keyword list as a page for the browser.

#include "indexdata/word_lists.h"

#include <string_view>

namespace veldor {

// Writes the pairs as an HTML page (a table in preformatted text, in the console code page).
// 0, or -1 when it could not be written whole.
int keyword_list_write_html(const KeywordList& list, std::string_view path);

}  // namespace veldor
