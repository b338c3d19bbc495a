/*
 * Keeps the start and end codes and checks that they alternate in an entry. The pairs live in two
 * parallel lists joined only by position, counted from 1, so adding or deleting has to touch both
 * lists alike. The check searches the text once for each pair and stops at the first pair that
 * fails. The editor does one step per call and does not redraw the list itself.
 */
#include "indexdata/code_pairs.h"

#include "console/formatted_output.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/case_tables.h"
#include "indexdata/colours.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr int prompt_row = 20;
constexpr int start_code_width = 49;  // 48 characters
constexpr int end_code_width = 40;    // 39 characters
// Only the pair numbers that fit in the start-code field as "1" to "10" delete; a longer
// number is a start code like any other text.
constexpr int deletable_pairs = 10;
constexpr std::size_t npos = std::string_view::npos;

// Searches from one byte past the last hit. npos is passed through, since npos + 1 would wrap to 0
// and start the search over.
std::size_t find_after(std::string_view text, std::string_view code, std::size_t position)
{
    return position == npos ? npos : text.find(code, position + 1);
}

// s and e are the next start and end, and each round uses up one of each. In "<b>one
// <b>two</b></b>" the first round has s = 0 and e = 13; the next start is at 7, before 13, so the
// text fails. A text with neither code passes without a round.
bool alternates(std::string_view text, std::string_view start, std::string_view end)
{
    std::size_t s = text.find(start);
    std::size_t e = text.find(end);
    while (s != npos || e != npos) {
        if (s == npos || e == npos || e < s)
            return false;
        s = find_after(text, start, s);
        if (s != npos && s < e)
            return false;  // a second start before the end
        e = find_after(text, end, e);
        if (e != npos && s != npos && e < s)
            return false;  // a second end before the next start
    }
    return true;
}

// The pair number a text names: "1" to "9" or "10"; 0 for any other text.
int pair_number(std::string_view text)
{
    if (text == "10")
        return deletable_pairs;
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '9')
        return text[0] - '0';
    return 0;
}

}  // namespace

void reset_code_pairs()
{
    code_pairs_create(pair_table);
    code_pairs_description = "; default";
}

void code_pairs_create(CodePairList& list) { list = {}; }

void code_pairs_destroy(CodePairList& list)
{
    string_list_free(list.starts);
    string_list_free(list.ends);
}

int code_pairs_count(const CodePairList& list)
{
    return std::min(string_list_count(list.starts), string_list_count(list.ends));
}

int code_pairs_add(CodePairList& list, std::string_view start, std::string_view end)
{
    if (string_list_find(list.starts, start) != 0)
        return 0;
    string_list_append(list.starts, start);
    string_list_append(list.ends, end);
    return 1;
}

int check_code_pairs(const CodePairList& list, std::string_view text)
{
    for (int n = 1; n <= code_pairs_count(list); ++n)
        if (!alternates(text, *string_list_get(list.starts, n), *string_list_get(list.ends, n)))
            return -1;
    return 0;
}

int code_pairs_show(const CodePairList& list)
{
    clear_screen();
    const int count = code_pairs_count(list);
    set_colour(colour_information);
    for (int n = 1; n <= count; ++n) {
        set_cursor(0, n + 1);
        cprintf("%d", n);
        set_cursor(5, n + 1);
        cprintf("%s", *string_list_get(list.starts, n));
        set_cursor(20, n + 1);
        cprintf("%s", *string_list_get(list.ends, n));
    }
    return count;
}

int code_pairs_edit(CodePairList& list)
{
    std::string start;
    if (prompt_once(start, "Enter start code, F1 to stop or number to delete", start_code_width,
                    colour_edit_text, 1, prompt_row) != PROMPT_ENTER)
        return -1;
    // An empty start code would be found everywhere and fail every entry.
    if (start.empty())
        return 1;
    // A number beyond the count deletes nothing, yet still counts as a finished step and is not
    // taken as a start code.
    if (const int n = pair_number(start); n != 0) {
        if (n <= code_pairs_count(list)) {
            string_list_delete(list.starts, n);
            string_list_delete(list.ends, n);
        }
        return 1;
    }
    std::string end = start;
    str_to_lower(end);
    if (prompt_once(end, "Enter end code or F1 to stop", end_code_width, colour_edit_text, 1,
                    prompt_row) != PROMPT_ENTER)
        return -1;
    // Appended only after both prompts were answered, so stopping at the second leaves no start
    // code without its end.
    string_list_append(list.starts, start);
    string_list_append(list.ends, end);
    return 1;
}

}  // namespace veldor
