#pragma once
// The definition files: printer definitions (".VPT"), word-processor definitions (".VWP") and
// the older combined form (".PRC"). All little-endian; a counted string is a 16-bit length and
// its bytes.
//
// .VPT: header "5.00 Veldor Print"; printer_definition_name; N; N code records (text, printer
//   length, printed length, printer codes); printer initializer (length, bytes);
//   printer_init_file; normal_text_weight; bold_text_weight; printer_charset; caret_italic.
// .VWP: header; wp_definition_name; wp_type; N; N code records (text, wp length, wp codes);
//   wp initializer; page_break_code; wp_file_extension; rtf_opener; txt_opener;
//   copy_name_to_clipboard; auto_open_files; wp_init_file.
// A definition named "MAKECHAR..." (.VPT) or "Defined codes..." (.VWP) is partial: its records
// are those of rows 4 and up (N - 4 of them) and nothing follows them.
// .PRC: wp_type; N; N + 1 row blocks (rows 0 to N, the end row last: a 20-byte row header
//   holding the three lengths at offsets 8, 10 and 16, the text with its NUL, the printer codes,
//   the wp codes); a 20-byte header with the two initializer lengths (8 and 16); both
//   initializers; page_break_code; printer_definition_name; wp_definition_name.
//
// Loading a .VPT or .VWP merges it into the table: a code found among the rows that were there
// before takes the file's codes, others are appended, and old codes the file does not mention
// get their own text as codes on its side. The fields behind the records keep their values when
// the file ends before them, so older, shorter files load. A .PRC replaces the table.

#include "platform/files.h"

#include <string_view>

namespace veldor {

inline constexpr std::string_view DEFINITION_HEADER = "5.00 Veldor Print";
inline constexpr std::string_view PARTIAL_PRINTER_DEFINITION = "MAKECHAR";
inline constexpr std::string_view PARTIAL_WP_DEFINITION = "Defined codes";

// What reading a definition came to.
enum class DefinitionRead {
    loaded,
    // Another header, an over-long name, a count out of range or a file ending in front of
    // its records: nothing changed.
    incompatible,
    // The table or the store was full, or a record was cut short or had a negative length:
    // the rows taken so far stay.
    stopped,
    // A .PRC that does not fit in the store.
    out_of_memory,
};

// The readers, showing nothing; the stream is left open.
DefinitionRead read_printer_definition(plat::fs::Stream& stream);
DefinitionRead read_wp_definition(plat::fs::Stream& stream);
DefinitionRead read_prc_definition(plat::fs::Stream& stream);

// The writers: false when a write failed.
bool write_printer_definition(plat::fs::File& file);
bool write_wp_definition(plat::fs::File& file);
bool write_prc_definition(plat::fs::File& file);

// The loaders: read, show what went wrong ("Incompatible format for .VPT file" and a key,
// report_too_many_codes, report_code_memory_exhausted), close the stream. 0.
int load_printer_definition(plat::fs::Stream& stream);
int load_wp_definition(plat::fs::Stream& stream);
int load_prc_definition(plat::fs::Stream& stream);

// The savers: a new file replaces `path` once written whole. When it cannot be created:
// "Can't save", exit code 1; when a write, the close or the rename fails: "Disk full", exit
// code 1, the old file intact. 0.
int save_printer_definition(std::string_view path);
int save_wp_definition(std::string_view path);
int save_prc_definition(std::string_view path);

// "default9.vwp" and then "default9.vpt" from the index's or the default folder, each loaded
// when found. 0, or -1 when either was missing.
int load_default_definitions();

}  // namespace veldor
