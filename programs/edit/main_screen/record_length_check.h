#pragma once
// Warning that the index's record length may be too long for the screen to show an entry.

namespace veldor {

// 0 when the screen less its borders holds twice RECSIZE; otherwise a box says so and waits
// for a key, and -1.
int check_record_length_fits_screen();

}  // namespace veldor
