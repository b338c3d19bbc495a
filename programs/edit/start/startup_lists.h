#pragma once
// The session's lists: the recent entries and commands, the keyword, changed-word and
// ignored-word lists and the code pairs, and the default word lists start-up adds to them.
// (The index's own keywords and pairs are loaded when the index opens.)

namespace veldor {

// Every list empty, the recent lists with their pop-ups' places and sizes.
void create_session_lists();
// "default9.kwd" and "default9.pairs" added when found; "default9.rpl" and "default9.ign"
// loaded when found, else the built-in changed and ignored words.
void load_default_word_lists();

}  // namespace veldor
