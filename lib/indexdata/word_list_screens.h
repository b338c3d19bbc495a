#pragma once
// Editing the word lists on the screen: one keyword pair or ignored word at a time (a prompt
// for the key or word, a box editor for a keyword's expansion), and the list screens that
// show a list and let the user add, edit and delete.

#include "indexdata/word_lists.h"

#include <string>

namespace veldor {

// Edits pair n, or a new pair for n = -1, with the prompt on `prompt_row` (at most
// screen_rows - 9). 1 when a pair was stored (or pair n has no expansion to edit), 0 when
// abandoned or pair n does not exist. A stored pair is logged in the list file and the whole
// list written as "<index>_temp.htm".
int keyword_list_edit_pair(KeywordList& list, int prompt_row, int n);
// The list screen; returns the number of the pair highlighted last.
int keyword_list_screen(KeywordList& list);

// Edits word n, or a new word for n = -1; 1 when a word was stored, 0 otherwise.
int ignored_words_edit(IgnoredWordList& list, int prompt_row, int n);
int ignored_words_screen(IgnoredWordList& list);

// Offers to put a space at the end and at the start of a text that lacks them (one question,
// asked at most once, whose Yes counts for both ends). The text must not be empty.
void offer_spaces_at_ends(std::string& text);

}  // namespace veldor
