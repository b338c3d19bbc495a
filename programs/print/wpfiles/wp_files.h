#pragma once
// The index as a file for a word processor: the W command (a file the user names, with the
// current layout and word-processor definition) and the quick RTF and text files (a numbered
// file beside the index, with the prepared definition and quick setup file; the user's own
// definitions and layout are kept in temporary files meanwhile and read back afterwards). The
// finished file is opened in the definition's viewer and its name copied to the clipboard when
// the definition asks for that.

#include "output/output_driver.h"

#include "platform/process.h"

#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// Starts a viewer without waiting (argument vector, args[0] its name); tests record it.
inline bool (*wp_viewer_starter)(const std::string& program,
                                 const std::vector<std::string>& args) =
    plat::proc::spawn_detached;
// Writes the index into DEVICE; tests stand in for the output engine.
inline bool (*wp_file_output)(std::string_view index_path, bool quiet) = output_index;
// Both hooks back to the real ones.
void reset_wp_file_hooks();

// The program that opens a finished file, `configured` being rtf_opener or txt_opener: that
// program when it can be found (a Windows name such as "explorer.exe" never is), else the
// desktop's opener (xdg-open), else the first program of $BROWSER; empty when none.
std::string choose_wp_viewer(const std::string& configured);

// The W command on the index the program runs on: asks for the file's name and writes it.
void make_wp_file();

// Writes the index into the file `name` (a full path), quietly (no heading asked, no progress
// window) with `quiet`. With Word Perfect type, WPLNFD becomes a single line feed for good.
// Once the file is written whole it is opened in the viewer (auto_open_files) and its name
// copied to the clipboard (copy_name_to_clipboard). False when it was not written: the output
// has said why and a file of that name is left as it was.
bool write_wp_file(const std::string& name, bool quiet);

// The kinds of quick file, which name the prepared files too ("RTFDEFAULT.VWP" ...).
inline constexpr std::string_view QUICK_RTF = "RTF";
inline constexpr std::string_view QUICK_TEXT = "TXT";

// The quick file of `kind` beside the index. False when none was made.
bool make_quick_file(std::string_view kind);

// At the program's start: when a quick file of the index was killed once the user's settings
// were set aside, those settings are put back in place of the ones loaded; what it left (the
// settings files, the unfinished quick file, its journal) is removed by name.
void restore_killed_quick_file();

}  // namespace veldor
