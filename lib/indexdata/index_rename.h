#pragma once
// Renaming an index's files to a new index name is made all at once or not at all:
//
//   1. the journal "<old>.ren" is written whole (as "<old>.ren0", synced and renamed into
//      place), then the same as "<new>.ren", so that the change is found from either name;
//   2. each file "<old><tail>" is renamed "<new><tail>", the folder synced;
//   3. a list file the definition names as the old index's own ("<old>.LST") becomes the new
//      one's (its file was renamed with the others);
//   4. the journals are deleted.
//
// A program killed after the first journal is in place leaves it, and the recovery finishes
// the renames: the index whole under its new name. A rename that fails on the way is undone:
// the index whole under its old name. The recovery runs with the staged change's, at the
// library's first touch of either name, and the launcher runs it at start for every journal
// of its default folder.
//
// The journal, as text with LF line ends (names without folder: the journal's folder is the
// index's):
//   VELDOR index rename
//   <old index name>
//   <new index name>
//   <tail>                       (one line per file: "1.IND", ".vd9", ".003.rtf" ...)
//   end

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

inline constexpr std::string_view INDEX_RENAME_JOURNAL_EXTENSION = ".ren";

struct IndexRenamePlan {
    std::string old_name;            // the index's file name, without folder
    std::string new_name;
    std::vector<std::string> tails;  // what follows the name in each file's name
    bool operator==(const IndexRenamePlan&) const = default;
};

std::string index_rename_journal_name(std::string_view index_path);
std::string index_rename_journal_text(const IndexRenamePlan& plan);
// Nothing when the text is not a whole journal, or a name or tail could lead out of the folder.
std::optional<IndexRenamePlan> parse_index_rename_journal(std::string_view text);

struct IndexRenameResult {
    bool renamed = false;
    // When not renamed: the rename that failed (empty when the journal could not be written)
    // and whether what was done before it could be undone (else the journal stays).
    std::string failed_from;
    std::string failed_to;
    bool undone = true;
    int error = 0;  // errno of the failure
};

// Renames the files of `plan` in `folder` (ending in its separator) as one change.
IndexRenameResult rename_index_files(const std::string& folder, const IndexRenamePlan& plan);

// Finishes a rename to or from the index `index_path` that a killed program left.
void recover_index_rename(std::string_view index_path);

}  // namespace veldor
