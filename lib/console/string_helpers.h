#pragma once
// Small text operations used all over the programs: finding and replacing within an index's
// record length, putting text in front of a fixed-size buffer (the key queue is one), sized
// copies, widening 8-bit text, sorting names, and the free room on the disk.
//
// The in-place operations work on std::string / std::u16string but keep the discipline of the
// fixed buffers they stand for: `capacity` is the size of that buffer counted with its
// terminator, so a text of capacity - 1 characters fits and a longer one is refused with the
// destination left as it was.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// The offset of the first occurrence of `part` in `text`; 0 for an empty part; -1 when absent.
int find_text(std::string_view text, std::string_view part);

// Replaces every occurrence of `find` in `text`, left to right, without searching the
// replacements again. 0 when done or when `find` does not occur (or is empty); -1 with `text`
// unchanged when the result would be longer than RECSIZE characters.
int replace_all(std::string& text, std::string_view find, std::string_view replacement);
// The same in place on the `length` characters at the start of `buffer`, without allocating (sort
// keys are built so); the result is NUL-terminated and must also leave room for the terminator
// in `buffer`. `find` and `replacement` must not lie in `buffer`.
int replace_all(std::span<char> buffer, std::size_t& length, std::string_view find,
                std::string_view replacement);

// Puts `prefix` in front of `text`. 0, or -1 with `text` unchanged when the result and its
// terminator would not fit `capacity`. `prefix` may be part of `text`.
int str_prepend(std::string& text, std::string_view prefix, std::size_t capacity);
int wstr_prepend(std::u16string& text, std::u16string_view prefix, std::size_t capacity);

// Makes `destination` a copy of `source`. 0, or -1 with `destination` unchanged when the source
// and its terminator would not fit `capacity`. `source` may be part of `destination` (dropping
// the first key of the key queue copies the queue from its second key onto itself).
int str_copy_sized(std::string& destination, std::string_view source, std::size_t capacity);
int wstr_copy_sized(std::u16string& destination, std::u16string_view source,
                    std::size_t capacity);

// Each byte of `source` zero-extended to 16 bits, without any code-page conversion.
std::u16string& widen_text(std::u16string& destination, std::string_view source);

// `path` in at most `room` cells: a longer one gives up its beginning for "...", from a
// folder's start where one lies in what is kept, so that no name shows only its end.
std::string path_in_room(std::string_view path, int room);

// Sorts into ascending order without regard to the case of the letters A-Z (compared as lower
// case; other bytes by their unsigned value). Texts that compare equal keep their order.
void sort_string_pointers(std::span<std::string> texts);

// What a network path gives as its drive number; its free space is never asked for.
inline constexpr int NETWORK_DRIVE_NUMBER = 9936;

// The free bytes on the file system holding the current folder (there is one drive, so the
// drive number only matters for NETWORK_DRIVE_NUMBER, which gives 1,000,000,000); 0 when the
// system cannot tell.
std::int64_t drive_free_space(int drive_number);
// The current folder of a drive (as the current folder of the one drive, whatever its number)
// without its leading '/', in `output`: 0, or -1 when it cannot be had or does not fit the
// 256 bytes callers keep it in.
int drive_current_dir(int drive_number, std::string& output);

}  // namespace veldor
