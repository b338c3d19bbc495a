#pragma once
// The exit codes by which the programs tell the launcher what to run next. The editing program
// leaves with one of the first group (also the status of its hand-over file); for the codes that
// lead back to the index the launcher starts it again on the same index afterwards. The
// utility program, started for EXIT_UTILITIES, leaves with one of the second group. The editing
// program relies only on these meanings and reads nothing back from the launcher.

namespace veldor {

// The editing program's exit codes.
inline constexpr int EXIT_END_SESSION = 1;           // the index is closed, the launcher ends
inline constexpr int EXIT_NEW_INDEX = 3;             // the index is closed, the startup menu
inline constexpr int EXIT_PRINT = 7;                 // the printing program
inline constexpr int EXIT_UTILITIES = 10;            // the utility program, then by its code
inline constexpr int EXIT_TO_PAGE_ORDER = 11;        // the page-order program with -B
inline constexpr int EXIT_READ_BACKUP = 13;          // the utility program with -R
inline constexpr int EXIT_QUICK_RTF = 14;            // the printing program with -R
inline constexpr int EXIT_QUICK_TEXT = 15;           // the printing program with -T
inline constexpr int EXIT_DATABASE_OUTPUT = 16;      // the utility program with -E
inline constexpr int EXIT_IMPORT = 17;               // the utility program with -I
inline constexpr int EXIT_DELETE_INDEX = 18;         // the index is closed and recycled
inline constexpr int EXIT_TO_ALPHABETICAL = 19;      // the utility program with -A
inline constexpr int EXIT_EXPORT_PAGE_ORDER = 20;    // the page-order program with -T
inline constexpr int EXIT_RENAME_INDEX = 21;         // the index is closed and renamed
// The font program, then the editing program; the first two start it with -S, the codes with
// the second face (Consolas or DejaVu Sans Mono) give the font program -C1.
inline constexpr int EXIT_FONT_AT_START = 22;
inline constexpr int EXIT_FONT_AT_START_SECOND_FACE = 23;
inline constexpr int EXIT_FONT = 24;
inline constexpr int EXIT_FONT_SECOND_FACE = 25;
// A program of the system could not be found; the launcher says so and ends.
inline constexpr int EXIT_COMPONENT_MISSING = 239;

// The utility program's exit codes.
inline constexpr int UTILITY_EXIT_TO_INDEX = 0;       // the editing program
inline constexpr int UTILITY_EXIT_END_SESSION = 1;
inline constexpr int UTILITY_EXIT_PAGE_ORDER = 2;     // the page-order program
inline constexpr int UTILITY_EXIT_PAGINATION = 6;     // the pagination program
// Any other code but EXIT_COMPONENT_MISSING runs the printing program.

// The launcher's own status for the shell that ran it: 0, or this one when a program of the
// session crashed, was killed, could not be started or ended in an error.
inline constexpr int LAUNCHER_EXIT_COMPONENT_FAILED = 1;

}  // namespace veldor
