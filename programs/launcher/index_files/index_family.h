#pragma once
// The files that make up one index in its folder: the batch files, the definition, and the
// companions the programs make beside it (option and layout files, lists, backups, numbered
// output files). Only files named for this index exactly belong to it: "smith" owns
// "smith.LAY" and "smith.003.rtf", never "smith.old.vd9" nor "smithson.vd9".

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The companions recycling offers one by one, each as the index path, '.' and the extension.
inline constexpr std::array<std::string_view, 28> RECYCLE_COMPANION_EXTENSIONS = {
    "bak", "cmd", "hed", "sbf", "strings", "toa", "lst", "aut", "col", "htx",
    "kwd", "LAY", "MRG", "OP8", "PNO",     "QSU", "RSY", "SRT", "uni", "macros",
    "pairs", "vwp", "vpt", "txt", "rtf",   "xrf", "rpl", "ign"};

// The extensions a rename takes along, compared without regard to case.
inline constexpr std::array<std::string_view, 30> RENAME_COMPANION_EXTENSIONS = {
    "bak", "cmd", "hed", "sbf",   "strings", "toa", "lst", "aut", "col", "htx", "kwd",
    "LAY", "MRG", "OP9", "PNO",   "QSU",     "RSY", "SRT", "uni", "macros", "pairs",
    "vd9", "vbk", "vwp", "vpt",   "txt",     "rtf", "xrf", "rpl", "ign"};

// The extensions of the numbered output files: "<name>.<three characters>.<extension>".
inline constexpr std::array<std::string_view, 3> NUMBERED_OUTPUT_EXTENSIONS = {"rtf", "txt",
                                                                               "vbk"};

// 1 when the text after the last '.' of `tail` is in the rename table (any case), else 0.
int is_companion_extension(std::string_view tail);

// Whether `file_name` (no folder) is the numbered output file "<index_name>.???.<extension>"
// of the index whose file name is `index_name`.
bool is_numbered_output(std::string_view file_name, std::string_view index_name,
                        std::string_view extension);

// The numbered files a rename takes along: the output files, and the backups of an index in
// page order ("<name>.000.PNO").
inline constexpr std::array<std::string_view, 4> RENAMED_NUMBERED_EXTENSIONS = {"rtf", "txt",
                                                                                "vbk", "pno"};

// Whether `file_name` is a companion a rename takes along: "<index_name>.<extension>" for an
// extension of the rename table, or a numbered file of RENAMED_NUMBERED_EXTENSIONS.
bool is_renamed_companion(std::string_view file_name, std::string_view index_name);

// The names (no folder) of the files in `folder` whose names begin with `prefix`, in name
// order; hidden files and folders are left out.
std::vector<std::string> files_beginning_with(const std::string& folder, std::string_view prefix);

// The companions "<index_path>.<extension>" that exist, the extension in any case (the
// programs write "smith.LST" where the table has "lst"), as paths in name order.
std::vector<std::string> companion_files(const std::string& index_path,
                                         std::string_view extension);

// The index path split: its folder with the separator ("/books/") and its file name ("smith").
struct IndexPathParts {
    std::string folder;
    std::string name;
};
IndexPathParts split_index_path(const std::string& index_path);

// Whether `path` names an existing file that this session could write: not marked read-only,
// and not held by another session.
bool can_write_file(const std::string& path);

}  // namespace veldor
