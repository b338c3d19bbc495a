#pragma once
// The code pairs: start and end codes (typesetting or hypertext markup) that must alternate
// within an entry, one start before each end, and the steps that list, add and delete them.

#include "console/string_list.h"

#include <string>
#include <string_view>

namespace veldor {

// Pair n is start code n with end code n; only the pairs both lists hold count.
struct CodePairList {
    StringList starts;
    StringList ends;
};

inline CodePairList pair_table;
inline std::string code_pairs_description = "; default";

void reset_code_pairs();

void code_pairs_create(CodePairList& list);
void code_pairs_destroy(CodePairList& list);
int code_pairs_count(const CodePairList& list);
// Appends the pair when no pair has this start code yet. 1 added, 0 present.
int code_pairs_add(CodePairList& list, std::string_view start, std::string_view end);

// 0 when, for every pair, its start and end codes alternate in the text (start first, never
// two starts or two ends in a row, every start closed); -1 otherwise.
int check_code_pairs(const CodePairList& list, std::string_view text);

// Clears the screen and lists the pairs, pair i on row i + 1: its number, start and end code.
// Returns the number of pairs.
int code_pairs_show(const CodePairList& list);
// One step of the pair editor: a number 1 to 10 deletes that pair, any other text is a new
// start code whose end code is asked for next. 1 done, -1 when the user stopped.
int code_pairs_edit(CodePairList& list);

}  // namespace veldor
