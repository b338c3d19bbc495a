#pragma once
// Small routines the subprograms share (the launcher, output, utilities, page numbering and
// pagination programs). The hand-over file they read at start is handover_file.h's
// read_handover_file: its status comes back sign-extended as the command code.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// The longest numbered name, digits included, that make_unique_file_name builds.
inline constexpr std::size_t UNIQUE_NAME_LIMIT = 251;

// The first free name of the form <name><separator><three base-36 digits>.<extension>, from 000
// up. When `separator` already occurs in the file-name part of `name`, the digits replace what
// follows its last occurrence there (smith_old with '_' gives smith_000). Nothing when the name
// with its digits would be longer than UNIQUE_NAME_LIMIT, or when every number is taken.
std::optional<std::string> make_unique_file_name(std::string_view name,
                                                 std::string_view extension, char separator);

// A notice shown once per installation: the marker file `marker` in the default folder stands
// for "not yet shown". Without the marker: 1, the notice not called. Else the notice runs; when it
// returns non-zero the marker stays and the result is 0; when it returns 0 the marker is deleted
// and the result is 0, or 1 when it could not be deleted.
int run_once_notice(std::string_view marker, const std::function<int()>& notice);

// The one-key prompt of the subprograms' main menus, at the cursor: reads keys until one, taken
// through the first-letter table, is among `choices`; a click on the choice text shown from
// screen column `column` counts as its character. The help key and '?' open `help_page` (none
// when empty). Enter, when chosen, gives `default_choice`. The choice is echoed at the cursor
// (a control character as '^' and its letter) and returned.
int read_prompt_choice(std::string_view choices, int default_choice, int column,
                       std::string_view help_page);

// The name of the default print queue, or "Not known" when there is none.
std::string default_printer_name();

// The text after the last '/' of `path`, or the whole path.
std::string_view file_name_part(std::string_view path);

}  // namespace veldor
