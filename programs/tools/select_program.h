#pragma once
// vdselect: a sub-index of the lines of a backup file that do, or do not, contain a text or
// pattern, anywhere in the line or only at its beginning, with or without regard to case.

#include <string>
#include <string_view>

namespace veldor {

struct SelectSettings {
    std::string text;         // the selection text, at most 78 characters
    int not_flag = 0;         // select the lines that do not contain it
    int case_sensitive = 0;
    int at_beginning = 0;
};

// Whether `line` goes into the sub-index. Without case sensitivity the line is compared in
// upper case (ASCII letters), so `settings.text` must have been upper-cased the same way
// (upper_case_ascii) before the pass.
bool select_line(std::string_view line, const SelectSettings& settings);

// ASCII letters to upper case, in place.
void upper_case_ascii(std::string& text);

// The pattern help screen; waits for a key.
void show_pattern_help();

// The program, from start-up to its end (ProgramExit with the exit code).
void select_main();

}  // namespace veldor
