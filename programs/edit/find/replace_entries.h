#pragma once
// Replacing found text: the find and replace texts asked for, each match shown and replaced
// (or skipped) on the user's word or all at once, and the changed entry stored in its place.

#include "find/find_entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace veldor {

// Asks for the text to find and the text to replace it with, and for the direction: `line`
// then holds the direction's sign and the find text. False when the user gave up.
bool start_replace(std::string& line);
// The box-editor form of the questions: 17 when abandoned, else 0.
int prompt_find_replace(std::string& line, std::string& replace_text);

// What the replace loop leaves the search to do.
enum class ReplaceRun { go_on, stop };

// The entries a replace run changed that automatic sort moved on ahead of its search: the
// search meets each once more, and passes over it, so that no entry is replaced twice.
class ReplacedAhead {
public:
    void add(const std::string& text) { ++held_[text]; }
    // Whether entry `entry` is one of them; it is then no longer held.
    bool passes(std::int32_t entry);

private:
    std::unordered_map<std::string, int> held_;
};

// Replaces in entry `match.entry` from its match on, asking at each match unless
// `replace_all`; the entry is stored with its changes. `count` follows a store that moved it.
ReplaceRun replace_in_entry(const SearchMatch& match, std::int32_t& count, int direction,
                            bool& replace_all, ReplacedAhead& ahead);

// Stores an entry changed by replacing: 0, a negative code from storing, or the key that
// answered the error shown (17 stops the run). Under automatic sort a store that moved the entry
// moves the next search step with it, and an entry moved ahead of the search joins `ahead`.
int store_replaced_entry(std::string& text, std::int32_t entry, std::int32_t& count,
                         int direction, ReplacedAhead& ahead);
// The entry's number and text in bright on row 4; the text becomes edit_old_text.
void show_replaced_entry(std::string_view text, std::int32_t entry);

// The replace text with every FLAG_TEXT in it standing for `found`; none when the result would
// pass the record length.
std::optional<std::string> expand_replacement(std::string_view replace_text,
                                              std::string_view found);

}  // namespace veldor
