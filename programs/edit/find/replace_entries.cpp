// Replacing found text; see the header.
#include "find/replace_entries.h"

#include "entries/store_entry.h"
#include "listing/screen_entries.h"
#include "search/search_functions.h"

#include "console/box_editor.h"
#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/string_helpers.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/cross_reference_numbers.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_checks.h"
#include "indexdata/entry_store.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/message_table.h"
#include "indexdata/open_index.h"
#include "indexdata/program_options.h"
#include "indexdata/progress_count.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace veldor {

namespace {

constexpr int ENTRY_ROW = 4;
constexpr std::size_t COPY_LIMIT = 3004;
constexpr int FIND_HISTORY = 2;
constexpr int REPLACE_HISTORY = 3;
constexpr std::string_view DIRECTION_QUESTION =
    "Press + (forward search) or - (backward search) ==>";

// The text rows of the long find and replace boxes at the screen's size now: as many as an
// entry of the record length needs, and no more than leave room for both boxes and the
// questions under them.
int long_box_rows()
{
    const int inner = std::max(screen_cols - 6, 1);
    int height = RECSIZE / inner + 1;
    while (height > 1 && 2 * height > screen_rows - 10)
        --height;
    return height;
}

// The direction's sign from the keys "+", "-" and Enter ("+"); 0 when the user gave up. The
// question's box stands where `place` puts it at the screen's size now; as for a Yes/No box,
// the screen under it draws itself anew at a new size and the box is put back over it whole.
char ask_direction(const std::function<CellPlace()>& place)
{
    MessageBox box;
    const CellPlace at = place();
    message_box_create(box, DIRECTION_QUESTION, colour_question, at.col, at.row);
    message_box_follow_screen(box, place);
    char sign = 0;
    for (;;) {
        const KeyCode key = get_key(0, 0);
        if (key == '+' || key == KEY_ENTER)
            sign = '+';
        else if (key == '-')
            sign = '-';
        else if (key != KEY_ABANDON)
            continue;
        break;
    }
    message_box_destroy(box);
    return sign;
}

bool start_with_prompts(std::string& line)
{
    // The boxes stand from the bottom row, the prompts as wide as the screen less a margin, and
    // are laid out so again at a new size.
    MessageBox note;
    MessageBoxGuard note_guard{note};
    message_box_create(note,
                       "Enter <text to find><ENTER>, <text to replace><ENTER>\n<CTRL>U for "
                       "character map, F1 to cancel search/replace\nIf you need longer "
                       "search/replace text see General Options 3",
                       colour_question, 3, screen_rows - 17);
    message_box_follow_screen(note, [] { return CellPlace{3, screen_rows - 17}; });
    std::string find = line.substr(1);
    bool asked =
        prompt_with_history(find, "Enter the text/wildcard to find", index_histories,
                            FIND_HISTORY,
                            [] { return PromptPlace{screen_cols - 6, 4, screen_rows - 11}; },
                            colour_popup) == PROMPT_ENTER &&
        prompt_with_history(last_replace_text, "Enter the text to find replace it with",
                            index_histories, REPLACE_HISTORY,
                            [] { return PromptPlace{screen_cols - 6, 4, screen_rows - 8}; },
                            colour_popup) == PROMPT_ENTER;
    char sign = 0;
    if (asked)
        sign = ask_direction([] { return CellPlace{3, screen_rows - 5}; });
    note_guard.close();
    if (sign == 0)
        return false;
    line = std::string(1, sign) + find;
    return true;
}

// The entry on row 4 with its match in the find colour.
void show_match(std::string_view text, std::int32_t entry, std::size_t start, std::size_t length)
{
    clear_rect_in_colour(colour_background, 0, ENTRY_ROW, screen_cols - 1, screen_rows - 3);
    set_cursor(0, ENTRY_ROW);
    const std::string before(text.substr(0, start));
    const std::string match(text.substr(start, length));
    const std::string after(text.substr(std::min(text.size(), start + length)));
    cprintf("%n%d %n%s%n%s%n%s", colour_information, entry, colour_entry, before.c_str(),
            colour_found_text, match.c_str(), colour_entry, after.c_str());
    clear_rect_in_colour(colour_background, 0, screen_rows - 1, screen_cols - 1,
                         screen_rows - 1);
}

enum class Answer { replace, skip, stop };

// What to do with the match that `show` shows. While the question waits, a change of the
// terminal's size draws the match and the question again at the new size, over the list as it
// showed.
Answer ask_replace(bool& replace_all, const std::function<void()>& show)
{
    if (replace_all) {
        show();
        // A key pressed during a run that asks nothing stops it here.
        return poll_key() ? Answer::stop : Answer::replace;
    }
    const auto ask = [&show] {
        show();
        set_cursor(0, screen_rows - 1);
        cprintf("%nR - Replace this one, A - replace All, S - Skip, F1 - Stop ==> ",
                colour_question);
    };
    ask();
    const ShownWhileWaiting asked{ask};
    for (;;) {
        const KeyCode key = await_key();
        switch (key < 128 ? std::toupper(key) : key) {
        case 'R': return Answer::replace;
        case 'A': replace_all = true; return Answer::replace;
        case 'S':
        case KEY_ENTER: return Answer::skip;
        case KEY_ABANDON: return Answer::stop;
        default: break;
        }
    }
}

// Without automatic sort an entry that belongs to another batch is appended to that batch, its
// old record left as a marker: an entry appended to an earlier batch puts every entry after it,
// the search's next one among them, one further on.
void follow_disk_move(bool later, const std::string& text, int direction, ReplacedAhead& ahead)
{
    if (!later)
        ++search_next_entry;
    if (later == (direction > 0))
        ahead.add(text);
}

}  // namespace

std::optional<std::string> expand_replacement(std::string_view replace_text,
                                              std::string_view found)
{
    std::string replacement(replace_text);
    if (replace_all(replacement, FLAG_TEXT, found.substr(0, COPY_LIMIT)) < 0 ||
        replacement.size() > static_cast<std::size_t>(RECSIZE))
        return std::nullopt;
    return replacement;
}

int prompt_find_replace(std::string& line, std::string& replace_text)
{
    const int inner = std::max(screen_cols - 6, 1);
    const int height = long_box_rows();
    int maximum = RECSIZE;
    while (maximum > 1 && height < maximum / inner + 1)
        --maximum;
    std::string find = line.substr(1);
    int result = KEY_ABANDON;
    {
        // The boxes are laid out again at a new size as they would open at it.
        BoxEditor find_box;
        box_editor_create(find_box, 1, 4, screen_cols - 2, height + 5, colour_popup_3,
                          u"Enter the text to find", maximum);
        const BoxEditorGuard find_guard{find_box};
        box_editor_follow_screen(find_box, [] {
            return BoxRect{1, 4, screen_cols - 2, long_box_rows() + 5};
        });
        if (box_editor_edit(find_box, find, 0) != KEY_ABANDON) {
            BoxEditor replace_box;
            box_editor_create(replace_box, 1, height + 5, screen_cols - 2, 2 * height + 6,
                              colour_popup_3, u"Enter the text to replace it", maximum);
            const BoxEditorGuard replace_guard{replace_box};
            box_editor_follow_screen(replace_box, [] {
                const int rows = long_box_rows();
                return BoxRect{1, rows + 5, screen_cols - 2, 2 * rows + 6};
            });
            if (box_editor_edit(replace_box, replace_text, 0) != KEY_ABANDON) {
                MessageBox warning;
                const MessageBoxGuard warning_guard{warning};
                if (!find.empty() && replace_text.find(find) != std::string::npos) {
                    message_box_create(warning,
                                       "Warning - find text occurs in replace text - do not "
                                       "select replace All",
                                       colour_error, 1, 2 * height + 10);
                    message_box_follow_screen(warning, [] {
                        return CellPlace{1, 2 * long_box_rows() + 10};
                    });
                }
                if (const char sign = ask_direction(
                        [] { return CellPlace{1, 2 * long_box_rows() + 6}; });
                    sign != 0) {
                    line = std::string(1, sign) + find;
                    result = 0;
                }
            }
        }
    }
    return result;
}

bool start_replace(std::string& line)
{
    line = " " + last_find_text;
    if (LONG_REPLACE)
        return prompt_find_replace(line, last_replace_text) == 0;
    return start_with_prompts(line);
}

void show_replaced_entry(std::string_view text, std::int32_t entry)
{
    clear_rect_in_colour(colour_background, 0, ENTRY_ROW, screen_cols - 1, screen_rows - 3);
    set_cursor(0, ENTRY_ROW);
    const std::string shown(text);
    cprintf("%n%d %n%s", colour_information, entry,
            static_cast<std::uint16_t>(colour_entry | 0x08), shown.c_str());
    edit_old_text = shown;
}

bool ReplacedAhead::passes(std::int32_t entry)
{
    if (held_.empty())
        return false;
    const auto held = held_.find(screen_entry_text(entry));
    if (held == held_.end())
        return false;
    if (--held->second == 0)
        held_.erase(held);
    return true;
}

int store_replaced_entry(std::string& text, std::int32_t entry, std::int32_t& count,
                         int direction, ReplacedAhead& ahead)
{
    // Numbers the replacement would leave beside a cross-reference, to be read otherwise than
    // the entry says, are named under the cancelling.
    const bool unfit = tidy_entry(text) < 0 || entry_batch(text) < 0;
    const int misread = unfit ? 0 : check_cross_reference_numbers(text);
    if (unfit || misread < 0) {
        const std::string_view reason = misread < 0 ? error_message(misread)->message : "";
        const int key = show_error(MSG_REPLACEMENTS_CANCELLED, ERROR_BOX, reason);
        show_replaced_entry(edit_old_text, entry);
        return key;
    }
    std::int32_t record = 0;
    const int old_batch = entry_to_batch_record(entry, record);
    const int new_batch = store_batch(text);
    // On disk a moved entry's record becomes its marker: the text is kept for the search.
    const std::string changed = text;
    const int result = replace_entry_shown(entry, count, text);
    if (result < 0)
        return result;
    if (result == 0) {
        if (!INSTASORT && new_batch != old_batch)
            follow_disk_move(new_batch > old_batch, changed, direction, ahead);
        return 0;
    }
    // The entries between its old place and its new one moved up or down one.
    const bool moved_ahead = (direction > 0 && result == STORE_MOVED_TOWARDS_END) ||
                             (direction < 0 && result == STORE_MOVED_TOWARDS_START);
    if (moved_ahead) {
        search_next_entry -= direction;
        ahead.add(changed);
    }
    return 0;
}

ReplaceRun replace_in_entry(const SearchMatch& match, std::int32_t& count, int direction,
                            bool& replace_all, ReplacedAhead& ahead)
{
    const std::string original = screen_entry_text(match.entry);
    std::string text = original;
    edit_old_text = original;
    // Matches are looked for in the folded entry and replaced where they stand in the entry as
    // written (folding may shorten it), each search going on after the last match or
    // replacement.
    std::size_t from = 0;
    for (bool first = true;; first = false) {
        const FoldedText folded = fold_with_origins(text);
        const std::size_t folded_from = std::min(folded.folded_position(from), folded.text.size());
        std::size_t next = 0;
        const std::size_t found =
            search_find_fn(std::string_view(folded.text).substr(folded_from), last_find_text, next);
        if (found == 0) {
            // The search matched the entry folded as a whole, but its match runs into codes that
            // fold only together with their neighbours, so it cannot be placed in the entry:
            // the entry is left as it was, and the user told.
            if (first && !folded.traced &&
                show_error(MSG_REPLACEMENTS_CANCELLED, ERROR_BOX) == KEY_ABANDON)
                return ReplaceRun::stop;
            break;
        }
        const auto [start, end] = folded.entry_span(folded_from + next, found);
        const std::size_t length = end - start;
        const Answer answer = ask_replace(
            replace_all, [&text, &match, at = start, length] {
                show_match(text, match.entry, at, length);
            });
        if (answer == Answer::stop)
            return ReplaceRun::stop;
        from = start + 1;
        if (answer == Answer::replace) {
            const std::optional<std::string> replacement =
                expand_replacement(last_replace_text, text.substr(start, length));
            if (!replacement ||
                text.size() - length + replacement->size() > static_cast<std::size_t>(RECSIZE)) {
                if (show_error(MSG_TOO_LONG_IF_REPLACED, ERROR_BOX) == KEY_ABANDON)
                    return ReplaceRun::stop;
                return ReplaceRun::go_on;  // this entry's changes dropped
            }
            text.replace(start, length, *replacement);
            show_replaced_entry(text, match.entry);
            from = start + replacement->size();
        }
    }
    if (text == original)
        return ReplaceRun::go_on;
    if (store_replaced_entry(text, match.entry, count, direction, ahead) == KEY_ABANDON)
        return ReplaceRun::stop;
    return ReplaceRun::go_on;
}

}  // namespace veldor
