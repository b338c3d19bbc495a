#pragma once
// The recycle bin: the desktop's trash as its file managers keep it, so that they (and
// `gio trash`) list what was sent and can put it back. A file is never deleted outright in
// its place: one that cannot be trashed stays where it is.
//
// A file on the file system of the user's data folder goes to "$XDG_DATA_HOME/Trash" (by
// default "~/.local/share/Trash"); a file elsewhere to its volume's ".Trash/<uid>" or
// ".Trash-<uid>", and when neither can be used to the home trash, copied and then removed.
// Each file gets "files/<name>" and "info/<name>.trashinfo", the record of where it came from
// and when, written before the file moves; a name the trash holds already gets a free one
// (".2", ".3" ... after it).

#include <optional>
#include <string>
#include <string_view>

namespace veldor::plat::trash {

// Sends the file `path` (name code page) into the home trash whatever the file system of the
// file: across file systems the file is copied and the original removed once the copy is on
// disk. False, with errno set, when it could not be sent (the file then stays). A program
// sends files with `send_together` (trash_together.h), which a kill cannot leave half done.
bool send_to_home_trash(std::string_view path);

// The home trash folder (native path): "$XDG_DATA_HOME/Trash", or "$HOME/.local/share/Trash"
// when XDG_DATA_HOME is unset or not absolute. Empty when neither can be found.
std::string home_trash_folder();

// A path in the form the ".trashinfo" record holds it: bytes other than letters, digits, '/'
// and "-_.!~*'()" written as '%' and two capital hexadecimal digits.
std::string percent_encode(std::string_view native_path);

// A place in the trash for one file, chosen before anything moves, for a move that is to be
// finished or undone after a kill (see trash_together.h). Native paths.
struct TrashPlace {
    std::string source;    // the file, absolute
    std::string root;      // the trash folder: its "files" and "info" hold `name`
    std::string name;
    std::string recorded;  // the path its record holds
    bool copy_across = false;
    bool operator==(const TrashPlace&) const = default;
};

// The place `send` would give the file `path` (name code page): its trash folders made, a name
// free there now; nothing is reserved. Nothing, with errno set, when there is none.
std::optional<TrashPlace> choose_place(std::string_view path);
// Writes the place's record, created exclusively, on disk before it returns.
bool write_record(const TrashPlace& place);
// Moves the file into its place, and back to where it came from.
bool move_in(const TrashPlace& place);
bool move_out(const TrashPlace& place);
// The place's record and file, as native paths.
std::string record_path(const TrashPlace& place);
std::string trashed_path(const TrashPlace& place);

}  // namespace veldor::plat::trash
