/*
 * Lets the user edit the word lists with prompts, a box editor and a scrolling list screen. A
 * public list screen describes itself in a ListScreen, with its columns and what to do on edit and
 * remove, and ListScreenRun turns keys and clicks into moves or calls of those two functions. They
 * lead back to the pair and word editors here, which can also be called on their own. Entries are
 * numbered from 1, with -1 for a new one, and a keyword's key and expansion share their number in
 * two parallel lists, so both lists must grow and shrink together.
 */
#include "indexdata/word_list_screens.h"

#include "console/box_editor.h"
#include "console/error_display.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/list_box.h"
#include "console/message_box.h"
#include "console/prompt.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/keyword_list.h"
#include "indexdata/list_file.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace veldor {

namespace {

// The longest index path whose temporary keyword page is written.
constexpr std::size_t temp_page_path_limit = 245;
// One more than can be typed, the width being counted with a place to spare.
constexpr int ignored_word_width = 80;  // 79 characters

// The tables with two entries are indexed by kind_index(): first the keywords, then the changed
// words.
constexpr std::array<std::string_view, 2> key_titles = {"Enter the keyword / abbreviation",
                                                        "Enter the word/Phrase to be replaced"};
constexpr std::array<std::u16string_view, 2> expansion_titles = {
    u"Enter the expanded form", u"Enter the text to replace it"};
constexpr std::array<std::string_view, 2> keyword_instructions = {
    "To add a keyword: Press <CTRL><SHIFT>K here or while adding entries. \n"
    "To delete a keyword: Highlight it then press <CTRL><DEL>\n"
    "To edit a keyword: Highlight it and then press <ENTER> or double click\n"
    "Use arrow keys and <PgUp> / <PgDn> or mouse to move around the list\n"
    "When finished: F1,<CTRL>Q or <ESC> or click this box",
    "To add a changed word: Press <CTRL><SHIFT>K. \n"
    "To delete a changed word: Highlight it then press <CTRL><DEL>\n"
    "To edit a changed word: Highlight it and then press <ENTER> or double click\n"
    "Use arrow keys and <PgUp> / <PgDn> or mouse to move around the list\n"
    "When finished: F1,<CTRL>Q or <ESC> or click this box"};
constexpr std::string_view ignored_word_instructions =
    "To add a word: Press <CTRL><SHIFT>K. \n"
    "To delete a word: Highlight it then press <CTRL><DEL>\n"
    "To edit a word: Highlight it and then press <ENTER> or double click\n"
    "Use arrow keys and <PgUp> / <PgDn> or mouse to move around the list\n"
    "When finished: F1,<CTRL>Q or <ESC> or click this box";

// A titled prompt whose title stands in the edit-prompt colour, placed by `layout` at the
// screen's size now.
int prompt_once_titled(std::string& text, std::string_view title, const PromptLayout& layout)
{
    // The layout is asked once for the first position and then handed on, so that the prompt is
    // placed by the same rule after a change of size. The text is edited in place, and the result
    // is the one prompt_run() gives.
    const PromptPlace place = layout();
    Prompt prompt;
    prompt_create_titled(prompt, text, title, place.width, colour_popup, place.column, place.row,
                         colour_edit_prompt);
    // Declared after the prompt, so it is destroyed first, while the prompt still exists.
    const PromptGuard guard{prompt};
    prompt_follow_screen(prompt, layout);
    return prompt_run(prompt);
}

// Every kind other than the keywords gets 1.
int kind_index(const KeywordList& list) { return list.kind == KEYWORD_LIST_KEYWORDS ? 0 : 1; }

// Why a key cannot be stored beside the other pairs' keys: 0 when it can.
int key_clash(const KeywordList& list, std::string_view key, int n)
{
    // Entry n is skipped so that a pair can keep its own key; with n = -1 no entry is skipped. The
    // first clash in list order decides the message.
    for (int other = 1; other <= string_list_count(list.keys); ++other) {
        if (other == n)
            continue;
        const std::string& existing = *string_list_get(list.keys, other);
        // Equality is tested first, because find() below would match an equal key too and give the
        // less exact message.
        if (existing == key)
            return MSG_KEYWORD_ALREADY_EXISTS;
        // Containment counts one way only: with "ibid" stored, "ibidx" is refused but "ibi" is
        // accepted.
        if (key.find(existing) != std::string_view::npos)
            return MSG_KEYWORD_CLASHES;
    }
    return 0;
}

// Asks for a key until one can be stored; false when abandoned.
bool ask_key(const KeywordList& list, std::string& key, int row, int n)
{
    // The refused text stays in `key`, so the next prompt offers it again for correction.
    for (;;) {
        // As wide as the screen, at any size.
        if (prompt_once_titled(key, key_titles[static_cast<std::size_t>(kind_index(list))],
                               [row] { return PromptPlace{screen_cols, 1, row}; }) !=
            PROMPT_ENTER)
            return false;
        const int clash = key_clash(list, key, n);
        if (clash == 0)
            return true;
        show_error(clash, ERROR_HELP_BOX);
    }
}

// The text rows of the box an expansion is edited in from `row`, at the screen's size now: as
// many as an entry of the record length needs and the screen allows, at least one, so that a
// record length below a screen line leaves room to type.
int expansion_rows(int row)
{
    // On 80 columns a record length of 1000 gives 1000 / 77 = 12 rows; one of 40 gives 0, which is
    // raised to 1.
    int rows = std::max(static_cast<int>(RECSIZE) / (screen_cols - 3), 1);
    // The bottom border, at row + rows + 2, must not pass screen_rows - 3. On 25 lines from row 10
    // the 12 rows shrink to 10, as 10 + 10 + 2 = 22. At the lowest row the callers allow,
    // screen_rows - 9, four rows still fit.
    while (rows > 1 && row + rows + 2 > screen_rows - 3)
        --rows;
    return rows;
}

// Edits the expansion in a box as high as an entry of the record length needs and the screen
// allows. The key that ended the edit.
KeyCode edit_expansion(const KeywordList& list, std::string& expansion, int row)
{
    const int rows = expansion_rows(row);
    // The limit is the smaller of the record length and what the rows can hold. It is worked out
    // from the size at opening; the layout passed below changes only the rectangle.
    const int max_length = std::min(static_cast<int>(RECSIZE), (screen_cols - 2) * rows);
    BoxEditor box;
    box_editor_create(box, 1, row, screen_cols - 2, row + rows + 2, colour_popup,
                      expansion_titles[static_cast<std::size_t>(kind_index(list))], max_length);
    const BoxEditorGuard guard{box};
    // As wide as the screen and as high as it allows, at any size.
    box_editor_follow_screen(
        box, [row] { return BoxRect{1, row, screen_cols - 2, row + expansion_rows(row) + 2}; });
    return box_editor_edit(box, expansion, 0);
}

void after_pair_stored(const KeywordList& list, int n)
{
    // Both halves of pair n are dereferenced unchecked, so this may be called only once the key
    // and the expansion are stored.
    log_entry_line(*string_list_get(list.keys, n), " - KEYWORD - ",
                   *string_list_get(list.expansions, n));
    // With a longer index path the page is skipped without a message; the pair is stored and
    // logged all the same.
    if (index_path.size() <= temp_page_path_limit)
        keyword_list_write_html(list, index_path + "_temp.htm");
}

// The list screens' engine: one list box per column, the instructions under them, and the
// keys that move, add, edit and delete.
struct ListScreen {
    // Not owned: the lists must outlive the screen. At least one column is needed, since counting
    // starts from the first.
    std::vector<const StringList*> columns;
    std::string_view instructions;
    std::string_view help_page;
    // Gets the current number, which is 0 on an empty list, or -1 to add. It reports nothing back,
    // so the caller counts the entries again afterwards.
    std::function<void(int prompt_row, int n)> edit;
    std::function<void(int n)> remove;
};

// Runs one list screen from build() to close(). It keeps a reference to the description, which
// must therefore live as long as the run.
class ListScreenRun {
public:
    explicit ListScreenRun(const ListScreen& screen)
        : screen_(screen), boxes_(screen.columns.size())
    {
    }

    int run()
    {
        // Number 0 stands for an empty list, and nothing is highlighted then.
        current_ = count() == 0 ? 0 : 1;
        build();
        for (;;) {
            // The same number is selected in each column, which keeps a key beside its expansion.
            if (current_ > 0)
                for (ListBox& box : boxes_)
                    list_box_select(box, current_);
            // Declared outside the block so that the resize request ends before the switch: the
            // prompts and editors opened from there follow the screen by their own layouts.
            KeyCode key;
            {
                // The columns and the instructions under them are built again at a new size:
                // as high as the screen then lets them be, the current pair in view.
                const ScopedValue resize_key{resize_key_wanted, true};
                key = get_key(0, 1);
            }
            // The height includes one border, so a page is the number of entries in view: 12 for a
            // height of 13.
            const int page = std::max(height() - 1, 1);
            switch (key) {
            case KEY_RESIZE: rebuild(); break;
            case KEY_UP: current_ = std::max(current_ - 1, 1); break;
            case KEY_DOWN: current_ = std::min(current_ + 1, count()); break;
            case KEY_PAGE_UP: current_ = std::max(current_ - page, 1); break;
            case KEY_PAGE_DOWN: current_ = std::min(current_ + page, count()); break;
            case KEY_TOP: current_ = 1; rebuild(); break;
            case KEY_BOTTOM: current_ = count(); rebuild(); break;
            // The prompt row lies on the bottom border of the five-line instructions. For a list
            // of height 13 on 25 lines that is 21, which the editors then lower to 25 - 9 = 16.
            case KEY_ENTER: change([&] { screen_.edit(height() + 8, current_); }); break;
            case KEY_CTRL_SHIFT_K:
                change([&] { screen_.edit(height() + 8, -1); });
                // New entries are appended, so the last number is the new one. If the adding was
                // abandoned, the highlight goes to the last entry as well.
                current_ = count();
                break;
            // The number stays, so the entry after the deleted one becomes current; when the last
            // was deleted, the clamp below steps back to the new last.
            case KEY_CTRL_DELETE: change([&] { screen_.remove(current_); }); break;
            case KEY_HELP: show_help(screen_.help_page); break;
            case KEY_ABANDON:
            case KEY_ESCAPE: close(); return current_;
            case KEY_MOUSE_CLICK:
            case KEY_MOUSE_DOUBLE_CLICK:
                if (!mouse(key == KEY_MOUSE_DOUBLE_CLICK)) {
                    close();
                    return current_;
                }
                break;
            default: break;
            }
            // The moves above may leave the number out of range, as KEY_UP does on an empty list
            // by setting 1. That case is handled apart because std::clamp needs its lower bound
            // not above its upper one.
            current_ = count() == 0 ? 0 : std::clamp(current_, 1, count());
        }
    }

private:
    int count() const
    {
        // The shortest column decides, so an entry lacking its other half cannot be reached: 3
        // keys and 2 expansions count as 2.
        int n = string_list_count(*screen_.columns[0]);
        for (const StringList* column : screen_.columns)
            n = std::min(n, string_list_count(*column));
        return n;
    }
    int height() const { return list_box_height(boxes_[0]); }

    void build()
    {
        int column = 1;
        for (std::size_t c = 0; c < boxes_.size(); ++c) {
            const int max_width = c == 0 ? screen_cols / 2 : screen_cols - 11;
            // The 12 lines kept back make room for the instructions: on 25 lines the list may be
            // 13 high and end on row 14, and the instructions with their borders take rows 15 to
            // 21.
            list_box_create(boxes_[c], *screen_.columns[c],
                            {.column = column, .row = 1, .colour = colour_popup,
                             .highlight_colour = colour_menu_selected, .max_width = max_width,
                             .max_height = screen_rows - 12});
            // The next box begins after this one's right border, not on it.
            column += list_box_width(boxes_[c]) + 1;
        }
        // Built last, because its row depends on the height the list boxes turned out to have.
        message_box_create(message_, screen_.instructions, colour_information, 1, height() + 2);
    }

    void close()
    {
        // Taken down in the reverse of the order in which build() put them up.
        message_box_destroy(message_);
        for (auto box = boxes_.rbegin(); box != boxes_.rend(); ++box)
            list_box_destroy(*box);
    }

    void rebuild()
    {
        // The current number is left alone, so the loop in run() highlights the same entry in the
        // new boxes.
        close();
        build();
    }

    template <typename Change>
    void change(Change what)
    {
        // Runs while the old boxes still stand, because the edit calls read height() for their
        // prompt row. The boxes are rebuilt even after an abandoned edit.
        what();
        rebuild();
    }

    // False when the click leaves the screen.
    bool mouse(bool twice)
    {
        const std::int32_t position = pack_position(mouse_col, mouse_row);
        // A click on the instructions is the way out that their last line promises.
        if (message_box_mouse_row(message_, position) >= 0)
            return false;
        for (ListBox& box : boxes_) {
            int on_item = 0;
            const int picked = list_box_mouse_pick(&box, position, on_item);
            if (picked < 0)
                continue;
            current_ = picked;
            // A single click only moves the highlight; editing takes a double click on an entry
            // itself.
            if (twice && on_item)
                change([&] { screen_.edit(height() + 8, current_); });
            // The rebuild replaced the boxes inside the vector without resizing it, so the loop's
            // reference still holds; a click belongs to one column, so the search ends here.
            break;
        }
        return true;
    }

    const ListScreen& screen_;
    std::vector<ListBox> boxes_;
    MessageBox message_;
    int current_ = 0;  // 0 while the list is empty
};

}  // namespace

int keyword_list_edit_pair(KeywordList& list, int prompt_row, int n)
{
    prompt_row = std::min(prompt_row, screen_rows - 9);
    std::string key;
    std::string old_key;
    if (n != -1) {
        const std::string* existing = string_list_get(list.keys, n);
        if (!existing)
            return 0;
        // The old key is kept because the list gets the new one before the expansion is edited.
        key = old_key = *existing;
    }
    if (!ask_key(list, key, prompt_row, n))
        return 0;
    std::string expansion;
    // From here until the expansion is stored, a new pair has a key and no expansion; each way out
    // below must either complete it or take the key away again.
    if (n == -1) {
        string_list_append(list.keys, key);
    } else {
        string_list_replace(list.keys, n, key);
        const std::string* existing = string_list_get(list.expansions, n);
        // Without an expansion there is nothing more to edit: the changed key stays, and the pair
        // is neither logged nor written to the page.
        if (!existing)
            return 1;
        expansion = *existing;
    }
    // Only this key undoes the edit; whatever else ends it stores the text.
    if (edit_expansion(list, expansion, prompt_row) == KEY_ABANDON) {
        if (n == -1)
            string_list_delete(list.keys, string_list_count(list.keys));
        else
            string_list_replace(list.keys, n, old_key);
        return 0;
    }
    if (n == -1) {
        string_list_append(list.expansions, expansion);
        // The new pair's number replaces -1, as the logging needs a real one.
        n = string_list_count(list.expansions);
    } else {
        string_list_replace(list.expansions, n, expansion);
    }
    after_pair_stored(list, n);
    return 1;
}

int keyword_list_screen(KeywordList& list)
{
    const ListScreen screen{
        {&list.keys, &list.expansions},
        keyword_instructions[static_cast<std::size_t>(kind_index(list))],
        "automatic_punctuation_corrections.htm",
        [&](int row, int n) { keyword_list_edit_pair(list, row, n); },
        [&](int n) {
            // Both halves go, or every later key would stand beside the wrong expansion.
            string_list_delete(list.keys, n);
            string_list_delete(list.expansions, n);
        }};
    return ListScreenRun(screen).run();
}

int ignored_words_edit(IgnoredWordList& list, int prompt_row, int n)
{
    prompt_row = std::min(prompt_row, screen_rows - 9);
    std::string word;
    if (n != -1) {
        const std::string* existing = string_list_get(list.words, n);
        if (!existing)
            return 0;
        word = *existing;
    }
    // The list is not touched until the loop is left by an accepted word, so abandoning needs no
    // undoing.
    for (;;) {
        if (prompt_once_titled(word, "Enter the ignored word", [prompt_row] {
                return PromptPlace{ignored_word_width, 1, prompt_row};
            }) != PROMPT_ENTER)
            return 0;
        // An empty word would be found everywhere and has no ends to put spaces at.
        if (word.empty())
            continue;
        // 0 means the word is not in the list; finding it at n itself is allowed, so an entry can
        // be confirmed unchanged.
        const int same = string_list_find(list.words, word);
        if (same == 0 || same == n)
            break;
        show_error(MSG_KEYWORD_ALREADY_EXISTS, ERROR_HELP_BOX);
    }
    offer_spaces_at_ends(word);
    if (n == -1)
        string_list_append(list.words, word);
    else
        string_list_replace(list.words, n, word);
    return 1;
}

int ignored_words_screen(IgnoredWordList& list)
{
    const ListScreen screen{{&list.words},
                            ignored_word_instructions,
                            HELP_PAGE_NOT_READY,
                            [&](int row, int n) { ignored_words_edit(list, row, n); },
                            [&](int n) { string_list_delete(list.words, n); }};
    return ListScreenRun(screen).run();
}

void offer_spaces_at_ends(std::string& text)
{
    constexpr std::string_view question = "Do you want to add spaces to the ends?";
    // Below 0 means not asked yet. The answer is kept for the second end, so "the" answered with
    // Yes becomes " the " after one question.
    int answer = -1;
    const auto ask = [&] {
        if (answer < 0)
            answer = ask_yes_no(1, question, colour_question, colour_menu_selected,
                                colour_menu_hot_letter, HELP_PAGE_NOT_READY);
        return answer == 1;
    };
    // The end is looked at before ask() is called, so a text with both blanks brings up no
    // question, and one with a single blank is asked about the other.
    if (!text.ends_with(' ') && ask())
        text.push_back(' ');
    if (!text.starts_with(' ') && ask())
        text.insert(text.begin(), ' ');
}

}  // namespace veldor
