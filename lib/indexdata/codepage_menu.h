#pragma once
// The general options' choice of the console code page, shown with its characters.

namespace veldor {

// Runs the code-page menu; the code page in force when it ends (the new one when the user
// confirmed a change, else the one in force when it started).
int codepage_menu();

}  // namespace veldor
