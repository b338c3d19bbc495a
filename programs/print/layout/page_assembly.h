#pragma once
// The frame of each page the heading layout fills: the top margin and the continued headings
// at its top, the blank lines, form feed or word-processor page break at its foot, and the
// check that lets the user interrupt printing. Two-column pages go through the page file: the
// left column is written into it, and each line of the right column first copies the matching
// left-column line.
//
// The page file holds one record per left-column line: the line's bytes as the line writer
// produced them, CR LF, the line's printed width in decimal digits, CR LF. It is private to
// the user, created exclusively beside the index, and removed once its right column is done.

#include "platform/files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

inline constexpr std::string_view PAGE_FILE_NAME = "VELTEMP.$$$";

// Set at a word-processor page end (WS_PAGE 3) that cut an open run-on line; while set, the
// indentation in front of an entry's remaining levels is left out. Cleared once the entry that
// goes on with the cut line has been placed, or a line break has ended that line.
inline std::int16_t wp_page_cut = 0;
// The folder of the index being output, where the page file goes.
inline std::string page_file_folder;

void reset_page_assembly();

// The page file goes into the folder of `index_path`.
void set_page_file_folder(std::string_view index_path);
std::string page_file_path();
// A new, empty page file as the output state's column file, open for writing; any left
// behind by an earlier run is removed first. False when it cannot be created.
bool create_page_file();
// The page file as the column file, open for reading; false when it cannot be opened.
bool open_page_file();
// Closes the column file; false when anything written to it failed. A left column's file keeps
// its length, which reading it back must reach.
bool close_page_file();
// Closes the column file and deletes the page file.
void remove_page_file();
// Whether every line of the page file has been copied (or none can be).
bool page_file_used_up();
// Ends the output with the reason the page file could not be used ("read", "write",
// "create", "open"): the column it holds would be missing from a target said to be made.
[[noreturn]] void fail_page_file(std::string_view what);
// fail_page_file("read") when a read of `file`, a stream of the page file, failed or met the
// file's end before the bytes the left column wrote.
void check_page_file_read(plat::fs::Stream& file);

// The stream the output writes to now: the page file on a left column, the word-processor
// file, or none for the printer and the screen.
plat::fs::Stream* current_output_stream();

// True when it began the page's first line for an entry that continues the headings of the
// page before: indented it (run-on style) or left it open behind a continued heading run on;
// that entry then writes no indentation of its own there. With `entry_goes_on` the page's first
// slot goes on with the line the page before ended in (its locators joined to that line's):
// its whole heading, marked as continued, begins the page, left open for its locators.
bool start_page(plat::fs::Stream* out, bool entry_goes_on = false);
// The lines of a page's top margin: TOP_MARGIN, none in a word-processor file without page
// ends or whose pages the word processor makes.
std::int32_t top_margin_lines();
// The top margin: line ends until its lines of the page are used, single-spaced and not counted
// as printed.
void write_top_margin(plat::fs::Stream* out);
// `headings`, each on a line of its own, the last marked as continued (CONTINUED_TEXT). True when
// the last one's line is left open: with `line_open` for the text that goes on behind it, or
// for an entry to run on behind it (HEAD_RUN_ON at RUNON_LEVEL).
bool write_continued_headings(const std::vector<std::string_view>& headings, bool line_open,
                              plat::fs::Stream* out);
void end_page(plat::fs::Stream* out, bool run_on_pending, bool runon);

// What a word-processor type puts between pages; nothing for types without a page break.
std::optional<std::string> wp_page_break_text(int type);
// The current type's page break as pending text at level -1.
void wp_page_break(plat::fs::Stream* out);

// On a right column: the next line of the page file, then spaces up to the column width.
void copy_left_column_line(plat::fs::Stream* out);

// Reads a waiting key; when that key or `key` is Esc or the quit key, asks whether to abandon
// or resume. True when the user abandons.
bool interrupt_abandons(int key);
// The same, ending the line in progress on abandon. 1 when the user abandons, else 0.
int check_print_interrupt(int key);

}  // namespace veldor
