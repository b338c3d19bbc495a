#pragma once
// A change that replaces several files of an index together (the record length, the page order,
// the alphabetical order restored) is made all at once or not at all:
//
//   1. each new file is staged beside the index as "<index>.chg<n>" (n from 1) and written;
//   2. the commit syncs every staged file and writes the journal "<index>.chg" whole: it is
//      written as "<index>.chg0", synced and renamed into place, so that a journal on disk is
//      always whole. It names, a line each, the staged files by number and their targets;
//   3. each staged file is renamed over its target, the folder synced, the journal deleted.
//
// A program killed before the journal is in place leaves only staged files: the old index. One
// killed after leaves the journal, and the recovery finishes its renames: the new index. The
// recovery runs at the library's first touch of an index (its hand-over file read, its
// definition loaded, its batches held or opened), before any of its files is read.
//
// The journal, as text with LF line ends:
//   VELDOR index change
//   <n> <file name of the target, in the index's folder>     (one line per staged file)
//   end

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

inline constexpr std::string_view INDEX_CHANGE_JOURNAL_EXTENSION = ".chg";
// The most files one change replaces: batches 1 to 12, the definition, the hand-over file and
// one more file of the index.
inline constexpr int INDEX_CHANGE_MOST_FILES = 16;

struct IndexChangeEntry {
    int slot = 0;        // the staged file's number, 1 to INDEX_CHANGE_MOST_FILES
    std::string target;  // the file it replaces: a name in the index's folder
    bool operator==(const IndexChangeEntry&) const = default;
};

// "<index>.chg" and the staged file "<index>.chg<slot>" (slot 0: the journal being written).
std::string index_change_journal_name(std::string_view index_path);
std::string index_change_staged_name(std::string_view index_path, int slot);

// The journal's text for `entries`.
std::string index_change_journal_text(const std::vector<IndexChangeEntry>& entries);
// The entries of a journal of the index whose file name (without folder) is `index_name`.
// Nothing when the text is not a whole journal, or names a slot twice or out of range, or a
// target that is not a file of that index: a name in its folder that begins with its name.
std::optional<std::vector<IndexChangeEntry>> parse_index_change_journal(
    std::string_view text, std::string_view index_name);

// Finishes the change a killed program committed, or removes what an uncommitted one staged,
// each file by its exact name. Nothing while this process has a change of the index under way.
void recover_index_change(std::string_view index_path);

class IndexChange {
public:
    // Recovers what an earlier change of the index left, then starts an empty change.
    explicit IndexChange(std::string_view index_path);
    // Abandons the change unless it was committed.
    ~IndexChange();
    IndexChange(const IndexChange&) = delete;
    IndexChange& operator=(const IndexChange&) = delete;

    // A new file that is to replace `target`, a path in the index's folder whose name begins
    // with the index's name: the staged file's path, made empty (owner read and write) for the
    // caller to write and close. Nothing when it could not be made (errno says why), when the
    // target is not such a file, or when the change already stages INDEX_CHANGE_MOST_FILES.
    std::optional<std::string> stage(std::string_view target);

    // Puts every staged file in place of its target. True once done. False when the staged
    // files could not be synced or the journal not written: then nothing changed and the staged
    // files are gone. False also when a rename failed after the journal was in place: the
    // journal stays, and the next touch of the index finishes the change.
    bool commit();
    // Why the commit failed (errno), when it did.
    int error() const { return error_; }
    // Removes the staged files; the index stays as it was.
    void abandon();

private:
    std::string index_path_;
    std::vector<IndexChangeEntry> entries_;
    bool active_ = true;
    int error_ = 0;
};

}  // namespace veldor
