#pragma once
// The code pages the programs run the console in.

namespace veldor {

// Whether `page` is one: 437 or 850. An index's bytes are characters of those pages (byte 196
// joins the pages of a range, the case and first-letter tables file their letters); Windows 1252
// would show the same bytes as other characters, so it is only an encoding of imports, exports
// and printing.
bool is_console_code_page(int page);

}  // namespace veldor
