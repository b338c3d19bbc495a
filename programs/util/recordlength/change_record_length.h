#pragma once
// The C command of the utilities menu: every batch of the index copied with a new record
// length. The copies, the definition and the hand-over file with the new length, and the list
// of the entries too long for a shorter length, replace the index's files all at once, so that
// the index never holds batches of two lengths: an interruption, a full disk or a kill leaves
// it as it was.

#include <string>
#include <string_view>

namespace veldor {

// The new record length the user may choose: the entry buffers hold 3005 bytes, an entry and
// its terminator.
inline constexpr int SHORTEST_NEW_RECSIZE = 30;
inline constexpr int LONGEST_NEW_RECSIZE = 3003;

// The list of entries too long for the new length: "<index>!!.VBK", or a numbered name beside
// it when that is taken, so that an earlier list is never written over. Empty when no name is
// free.
std::string overlength_list_name(std::string_view index_path);

// What a change of record length did to the records of the batches.
enum class RecordPlaces {
    kept,   // every record is where it was (the same length kept, a longer one, nothing cut)
    moved,  // entries too long for a shorter length were listed or edited
};

// The whole command; returns to the menu (or the import) when done, declined, refused or
// interrupted. A file that cannot be read or written ends the program with 1, the index
// unchanged. Only the record length is read again from the definition: the other settings
// stay as the caller holds them in memory, and are written so with the new length.
RecordPlaces change_record_length();

}  // namespace veldor
