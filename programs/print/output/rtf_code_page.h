#pragma once
// A word-processor file's header names the code page its text is read in (the RTF control word
// \ansicpg). The index's text is written as it is kept, in the console's code page, so a header
// that names another one (the prepared header names 850, and a header copied into the user's
// folder stays as it was made) would have every character above 127 read as another.

#include <string>
#include <string_view>

namespace veldor {

// `header` with the number of every \ansicpg control word made `code_page`. A backslash that a
// backslash escapes begins no control word, and a header without one is given back as it is.
std::string naming_code_page(std::string_view header, int code_page);

}  // namespace veldor
