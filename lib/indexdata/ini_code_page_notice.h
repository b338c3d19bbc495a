#pragma once
// A code page veldor.ini asks for that the programs do not run the console in: left unused when
// the file is applied, and said once.

#include <cstdint>

namespace veldor {

// That page; 0 when veldor.ini asked for none such (or it was said).
inline std::int16_t ini_code_page_unused = 0;

inline void reset_ini_code_page_notice() { ini_code_page_unused = 0; }

// When veldor.ini asked for such a page, says which page is used instead and why, and waits for
// a key.
void tell_unused_ini_code_page();

}  // namespace veldor
