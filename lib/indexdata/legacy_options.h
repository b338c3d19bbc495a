#pragma once
// Option files of earlier versions, kept in binary forms that are read and never written: the
// version 5 and 7 option files (".OPT") and the version 8 options files (".op8"). Each is a run
// of little-endian 16- and 32-bit numbers, counted strings and raw bytes with no framing, in
// the order the reader takes them.
//
// Version 7 files begin with the version text that MEGA_DEF holds; a file with another header
// is one of the older forms: "7.00 option definition" (48 macros), "5.00 option definition" (10
// macros), or no header at all (48 macros, the description after the beep switch).
//
// A file that ends early leaves the settings it does not reach as they were. Texts are cut to
// their settings' sizes; a number outside the range its setting allows leaves the setting as
// it was. Colours go into the current colour roles, not into a palette. The roman-number
// switch these files carry is read and never taken.

#include "platform/files.h"

namespace veldor {

// The printing pitch a file may set, in characters or lines per inch.
inline constexpr int LEGACY_PITCH_MIN = 1;
inline constexpr int LEGACY_PITCH_MAX = 100;

// Reads a version 7 (or older) option file from `file`, open for binary reading; with
// `all_values` 0 the page increment, the merge-on-entry switch, the list form and the macros
// are read and not taken. Returns the result of closing the file: 0, or -1 when the close
// failed.
int load_version7_options(plat::fs::File& file, int all_values);
// The same for a version 8 options file.
int load_version8_options(plat::fs::File& file, int all_values);

// The loaders the option menu's file dialog calls: every value is taken.
int load_version7_file(plat::fs::File& file);
int load_version8_file(plat::fs::File& file);

}  // namespace veldor
