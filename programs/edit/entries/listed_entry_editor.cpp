// The edit loop of a listed entry; see the header.
#include "entries/listed_entry_editor.h"

#include "console/error_display.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "editor/entry_text_editor.h"
#include "entries/entry_check.h"
#include "entries/typed_entry_check.h"
#include "entry_line/entry_keys.h"
#include "entry_line/yank.h"
#include "indexdata/entry_checks.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_in_browser.h"
#include "indexdata/recent_list.h"
#include "indexdata/word_list_screens.h"

#include <array>
#include <string_view>

namespace veldor {

namespace {

// The line editor's mode for a listed entry edited in place.
constexpr int LISTED_ENTRY_MODE = 4;
constexpr std::string_view ENTRY_HELP_PAGE = "entry_structure_help.htm";
// Rows above the bottom at which a keyword pair is asked for.
constexpr int KEYWORD_PROMPT_ROWS = 12;

struct Line {
    std::string& text;
    const ListedEdit& edit;
    KeyCode key = KEY_NONE;
    int start = 0;
};

void choose_recent_entry(Line& line)
{
    if (const std::string* chosen = recent_list_choose(entry_buffer))
        line.text = *chosen;
}

void entry_help(Line&) { show_help(ENTRY_HELP_PAGE); }
void keyword_list(Line&) { show_list_in_browser(LIST_KEYWORDS); }
void unicode_list(Line&) { show_list_in_browser(LIST_UNICODE_TABLE); }
void nothing(Line&) {}
void keyword_pair(Line&)
{
    keyword_list_edit_pair(keyword_table, screen_rows - KEYWORD_PROMPT_ROWS, -1);
}

void key_action(Line& line)
{
    const int result = entry_key_action(line.text, line.edit.entry, line.key, line.edit.row);
    if (result < 0)
        show_error(result, ERROR_BOTTOM_LINE);
}

void yank(Line& line)
{
    const int result = yank_from_previous(line.text, line.edit.entry, line.edit.row,
                                          line.edit.listing_end, line.edit.row,
                                          line.edit.entry);
    if (result < 0)
        show_error(result, ERROR_BOTTOM_LINE);
    // The editor goes on where its cursor was; offset 0 needs the Home key, as 0 means the end.
    line.start = resume_start(yank_offset);
}

// Keys that act on the line and go on editing.
struct LineKey {
    KeyCode key;
    void (*act)(Line&);
};
constexpr std::array<LineKey, 13> line_keys = {{
    {KEY_F12, choose_recent_entry},
    {KEY_CTRL_SHIFT_Y, choose_recent_entry},
    {KEY_HELP, entry_help},
    {KEY_ALT_CTRL_F3, keyword_list},
    {KEY_ALT_CTRL_F6, unicode_list},
    {KEY_CTRL_Z, nothing},
    {KEY_CTRL_C, nothing},
    {KEY_CTRL_A, keyword_pair},
    {KEY_CTRL_SHIFT_K, keyword_pair},
    {KEY_CTRL_N, key_action},
    {KEY_F11, key_action},
    {KEY_CTRL_SHIFT_P, key_action},
    {KEY_CTRL_F, yank},
}};

const LineKey* line_key(KeyCode key)
{
    for (const LineKey& k : line_keys)
        if (k.key == key)
            return &k;
    return nullptr;
}

bool stored_unchecked(const std::string& text)
{
    return text.empty() || text.front() == '?' || text.front() == '#' || text.front() == '*';
}

bool ends_checked_edit(KeyCode key) { return key == KEY_ENTER || key == KEY_ESCAPE || key < 0; }

}  // namespace

KeyCode edit_listed_entry(std::string& text, const ListedEdit& edit)
{
    const std::string number = std::to_string(edit.entry);
    Line line{text, edit, KEY_NONE, edit.start};
    for (;;) {
        {
            // The screen under the entry is drawn again at a new size; the edit then goes on.
            const ScopedValue resize_key{resize_key_wanted, true};
            line.key = edit_entry_text(number, text, edit.row, line.start, RECSIZE,
                                       LISTED_ENTRY_MODE);
        }
        line.start = 0;
        if (line.key == KEY_RESIZE) {
            line.start = resume_start(yank_offset);
            continue;
        }
        // Only a check of the text as the edit ends leaves cross-references to look up.
        last_entry_cross_references.clear();
        if (line.key == KEY_NONE || line.key == KEY_ABANDON)
            return line.key;
        if (const LineKey* k = line_key(line.key)) {
            k->act(line);
            continue;
        }
        if (const int tidied = tidy_entry(text); tidied < 0) {
            show_error(tidied, ERROR_BOTTOM_LINE);
            continue;
        }
        if (line.key == KEY_CTRL_H) {
            line.start = normalise_entry(text);
            continue;
        }
        if (stored_unchecked(text))
            return line.key;
        const int checked = check_typed_entry(text, edit.entry, line.start);
        if (checked < 0) {
            show_error(checked, ERROR_BOTTOM_LINE);
            continue;
        }
        bracket_check_reset(entry_brackets);
        ask_page_flag = 1;
        if (ends_checked_edit(line.key))
            return line.key;
    }
}

}  // namespace veldor
