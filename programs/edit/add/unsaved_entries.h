#pragma once
// New entries the index could not take, kept in a backup file beside it
// ("<index>_unsaved.VBK": one entry a line, after whatever an earlier failure left there), so
// that they can be read back once the disk has room.

#include <span>
#include <string>

namespace veldor {

std::string unsaved_entries_name();
// Appends the texts to the file; true when every one reached it.
bool keep_unsaved_entries(std::span<const std::string> texts);
// The line a message box adds: where the entries are, or that they could not be kept there.
std::string unsaved_entries_note(bool kept);

}  // namespace veldor
