#pragma once
// Which index the session opens: chosen on the sign-on screen when the command line named
// none, and checked before it is opened.

namespace veldor {

// The sign-on screen and the file selector on the current folder's indexes, until a name
// passes the index-name checks; into index_path. The user's quit ends the program (code 1).
void choose_index_at_sign_on();

// Checks index_path (a last digit refused); a refused name is fatal. Then announces the
// opening.
void check_index_to_open();

}  // namespace veldor
