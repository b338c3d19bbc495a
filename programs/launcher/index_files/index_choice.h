#pragma once
// Choosing the index to recycle or rename, and the screen that shows what it is: its name,
// description, file version and number of entries.

#include <optional>
#include <string>

namespace veldor {

enum class IndexDialogue { recycle, rename };

struct ChosenIndex {
    std::string definition;  // the definition file, "<path>.vd9"
    std::string path;        // the index path without extension, absolute
};

// Asks for the index, checks that no session has it open and that its definition and first
// batch can be opened, and shows its information screen. Nothing when the user left, the
// index is in use (-113 shown) or a file could not be opened (-23 shown).
std::optional<ChosenIndex> choose_index_for(IndexDialogue dialogue);

}  // namespace veldor
