// The paged key-help screens of the inspect and add screens; see entry_list.h.
#include "listing/entry_list.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <array>
#include <span>

namespace veldor {

namespace {

// Rows 0 to 3 stay as they are while the help is up. Nothing clips a page's rows, so it must end
// above the question on the bottom row: the 18-line pages reach row 21 and the macro groups row
// 22, which makes 24 rows the least that holds them all.
constexpr int FIRST_HELP_ROW = 4;
// In the page texts this character switches between the information and the emphasized colour
// (headings and key names).
constexpr char16_t EMPHASIS = u'|';
// Handed to draw_bottom_rule; the tests read the rule back from the screen as U+2500.
constexpr char INSPECT_RULE = '\xC4';

using PageLines = std::span<const std::u16string_view>;

// Line n, counted from 0, lands on row 4 + n, and the tests compare several of these rows letter
// by letter: a line reworded, inserted or moved here has to change there too. The size must follow
// the number of lines, since one too large adds blank rows at the end.
constexpr std::array<std::u16string_view, 18> scrolling_page = {
    u"|Scrolling:|",
    u"    Screen down  - |<ENTER>| or |PgDn|",
    u"    Screen up    - |^Z| or |PgUp|",
    u"    Top of index - |<CTRL>PgUp|",
    u"    End of index - |<CTRL>PgDn|",
    u"    Line up      - |-| (on number keypad - num lock off)",
    u"    Line down    - |+| (on number keypad - num lock off)",
    u"|Searching:|",
    u"    For an entry - type one or more letters then press |<ENTER>|",
    u"    For any text - type |+| followed by text for forward search",
    u"                 - type |-| followed by text for backward search",
    u"                 - type |+| or |-| alone to find next occurence",
    u"    Wildcards operate when *?^$:+-[] are used in search string - see manual",
    u"    |^C| toggles case sensitivity for all searches",
    u"|Replacing:|",
    u"    Press |^A| and follow prompts",
    u"|Editing:|    Either type the number of the entry you want to edit",
    u"    or press |<escape>|, use arrow keys to select entry then press |<ENTER>|",
};

constexpr std::array<std::u16string_view, 11> group_page = {
    u"|Group listing:|",
    u"    To see a group of entries containing a particular piece of text either type",
    u"    the text at the Ready ==> prompt then press |<CTRL>H| or type the text at",
    u"    the Group ==> prompt. |<CTRL>H| toggles the Group and Ready prompts.",
    u"|Input:|",
    u"    To add new entries while on the edit screen press |F4| or |^B|.",
    u"    Logical \"previous entry\" will be top line of screen or the number",
    u"    which has been highlighted by pressing |<ESCAPE>| and using the arrow keys",
    u"    All the input funtions (duplicate, yank, flip rotate, invert) etc work",
    u"|Quit editing:|",
    u"    Press |F1| or |^Q|",
};

// The second and third literals join into one line, as no comma parts them. The five lines take
// rows 4 to 8, which leaves row 9 blank above the group titles on row 10.
constexpr std::array<std::u16string_view, 5> macro_heading = {
    u"|Keyboard macros:|",
    u"    To record a macro press |<CTRL>F1|, then |<ALT>|, |<SHIFT>|, "
    u"|<ALT><SHIFT>| or |<CTRL><SHIFT>|",
    u"    with a function key; press |<CTRL>F1| again to stop recording.",
    u"",
    u"Currently defined macros:|",
};

constexpr std::array<std::u16string_view, 18> add_keys_page = {
    u"|VELDOR ADD SCREEN HELP MENU|",
    u"",
    u"Type the headings of an entry separated by commas, then the page number, and",
    u"press |<ENTER>|.  A soft comma {,} (one that does not separate headings) is",
    u"typed with |<ALT>=|.",
    u"",
    u"F1|  Main menu                        |<CTRL>Q|",
    u"F2|  Half flip                        |<CTRL><SHIFT>C|",
    u"F3|  Flip                             |<CTRL>Z|",
    u"F4|  Rotate headings                  |<CTRL>B|",
    u"F5|  Yank a heading                   |<CTRL>F|",
    u"F6|  Delete word                      |<CTRL>T|",
    u"F7|  Page number blocker ~!~",
    u"F8|  Tilde ~",
    u"F9|  Duplicate page numbers           |<CTRL>N|",
    u"F10| _ duplicates the previous heading",
    u"|<ENTER>| on a blank line duplicates the previous entry",
    u"|<ESCAPE>| on a blank line steps back to edit previous entries",
};

// Each character must be a single UTF-16 unit, because write_marked gives every unit a cell of its
// own; a letter built with a combining accent would take two cells and shift the rest of its line.
constexpr std::array<std::u16string_view, 12> accents_page = {
    u"|Special characters and accents:|",
    u"",
    u"With Num Lock off:",
    u"    |<ALT>|        A ä  E ë  I ï  O ö  U ü  Y ÿ  C ç  N ñ  S æ  X ø  D ð  T þ",
    u"    |<CTRL><ALT>|  A á  E é  I í  O ó  U ú  Y ý  C ć  N ń  R ŕ  S ś  Z ź",
    u"With Num Lock on:",
    u"    |<ALT>|        A â  E ê  I î  O ô  U û  W ŵ  Y ŷ  C ĉ",
    u"    |<CTRL><ALT>|  A à  E è  I ì  O ò  U ù",
    u"Hold |<SHIFT>| (or Caps Lock) for the capitals.",
    u"",
    u"With Scroll Lock on, the Greek characters of code page 437:",
    u"    A α  B ß  G Γ  P π  S Σ σ  M µ  T τ  F Φ φ  V Θ  O Ω  D δ  E ε",
};

// Writes `text` from (col, row), clipped at the right edge; `EMPHASIS` switches colours.
void write_marked(int col, int row, std::u16string_view text)
{
    // Starts afresh with each line, so a switch left open at the end of one line does not colour
    // the next.
    bool emphasized = false;
    for (const char16_t c : text) {
        if (c == EMPHASIS) {
            emphasized = !emphasized;
            continue;
        }
        if (col >= screen_cols)
            return;
        put_cell_wide(col++, row, c, emphasized ? colour_emphasis : colour_information);
    }
}

void write_lines(PageLines lines, int first_row)
{
    int row = first_row;
    for (const std::u16string_view line : lines)
        write_marked(0, row++, line);
}

// A key of a macro as the help shows it: the character, or its code in angle brackets.
std::u16string macro_key_text(std::uint16_t key)
{
    // Keys from 32 to just below KEY_ALT_0 are shown as themselves, KEY_BACKSPACE excepted. Others
    // appear as their decimal code: 13 gives "<13>".
    if (key >= 32 && key != KEY_BACKSPACE && key < KEY_ALT_0)
        return std::u16string(1, static_cast<char16_t>(key));
    std::u16string text = u"<";
    for (const char c : std::to_string(key))
        text.push_back(static_cast<char16_t>(c));
    return text + u">";
}

// One group of twelve macro slots at `col`, under its title.
void write_macro_group(int first_slot, int col, std::u16string_view title)
{
    constexpr int TITLE_ROW = 10;
    // The left group stops at column 40, where the right one starts, so a long macro is cut off
    // there instead of running into its neighbour.
    const int right = col == 0 ? std::min<int>(40, screen_cols) : screen_cols;
    write_marked(col, TITLE_ROW, title);
    for (int number = 1; number <= 12; ++number) {
        const int row = TITLE_ROW + number;
        // The last digit is set first and the tens digit slipped in behind the F: 12 gives "F2",
        // then "F12". Padding to four cells starts every macro at col + 4.
        std::u16string label = u"F" + std::u16string(1, u'0' + number % 10);
        if (number >= 10)
            label.insert(1, 1, u'1');
        label.resize(4, u' ');
        int at = col;
        for (const char16_t c : label)
            if (at < right)
                put_cell_wide(at++, row, c, colour_emphasis);
        // F1 is slot first_slot, F12 slot first_slot + 11. The keys end at the first 0, but a full
        // slot has none, so the size is tested before the key is read.
        const MacroSlot& slot = macro_table[static_cast<std::size_t>(first_slot + number - 1)];
        for (std::size_t k = 0; k < slot.size() && slot[k] != 0; ++k)
            for (const char16_t c : macro_key_text(slot[k]))
                if (at < right)
                    put_cell_wide(at++, row, c, inverse_colour(colour_information));
    }
}

// A page takes 24 slots in a row, which macro_table must hold: from 24 on, the left group shows
// slots 24 to 35 and the right one 36 to 47.
void draw_macro_page(int first_slot, std::u16string_view left, std::u16string_view right)
{
    write_lines(macro_heading, FIRST_HELP_ROW);
    write_macro_group(first_slot, 0, left);
    write_macro_group(first_slot + 12, 40, right);
}

// The question under each page; the key that answered it.
KeyCode help_page_keys()
{
    const int row = screen_rows - 1;
    clear_rect_in_colour(colour_background, 0, row, screen_cols - 1, row);
    constexpr std::u16string_view question =
        u"Press |<PgUp/PgDn>| for more help or |<F1>| to continue indexing ==> ";
    // The switching is repeated here because write_marked knows only the information colours; this
    // line uses the question's, with bit 0x08 set for key names.
    bool bright = false;
    int col = 0;
    for (const char16_t c : question) {
        if (c == EMPHASIS) {
            bright = !bright;
            continue;
        }
        if (col < screen_cols)
            put_cell_wide(col++, row, c,
                          bright ? static_cast<std::uint16_t>(colour_question | 0x08)
                                 : colour_question);
    }
    // On 80 columns the cursor waits at column 65, just after the question. On a screen too narrow
    // for it, col stops at screen_cols, one past the last cell, hence the limit.
    set_cursor(std::min(col, screen_cols - 1), row);
    // Other keys are dropped and the page stays. A key added to this list turns the page forward
    // unless show_help_pages handles it, since its last branch takes whatever is neither an exit
    // nor PgUp.
    while (true) {
        const KeyCode key = await_key();
        switch (key) {
        case KEY_PAGE_UP:
        case KEY_PAGE_DOWN:
        case KEY_ENTER:
        case KEY_ESCAPE:
        case KEY_ABANDON:
        case KEY_CTRL_Z:
            return key;
        default:
            break;
        }
    }
}

using PageDrawer = void (*)();

// `pages` must not be empty: the first one is drawn before any test, and pages.size() - 1 would
// wrap round.
void show_help_pages(std::span<const PageDrawer> pages)
{
    std::size_t page = 0;
    while (true) {
        // The drawers write only their own characters, so without this a longer page would show
        // through behind a shorter one.
        clear_rect_in_colour(colour_background, 0, FIRST_HELP_ROW, screen_cols - 1,
                             screen_rows - 1);
        pages[page]();
        const KeyCode key = help_page_keys();
        if (key == KEY_ABANDON || key == KEY_ESCAPE)
            return;
        if (key == KEY_PAGE_UP)
            page = page > 0 ? page - 1 : 0;
        else
            page = std::min(page + 1, pages.size() - 1);
    }
}

}  // namespace

void inspect_help()
{
    static constexpr std::array<PageDrawer, 4> pages = {
        [] { write_lines(scrolling_page, FIRST_HELP_ROW); },
        [] { write_lines(group_page, FIRST_HELP_ROW); },
        [] { draw_macro_page(0, u"|<ALT>|", u"|<SHIFT>|"); },
        [] { draw_macro_page(24, u"|<ALT><SHIFT>|", u"|<CTRL><SHIFT>|"); },
    };
    show_help_pages(pages);
    // Clearing the pages also wiped the rule, which lies one row above the bottom.
    draw_bottom_rule(INSPECT_RULE);
}

void add_screen_help()
{
    static constexpr std::array<PageDrawer, 2> pages = {
        [] { write_lines(add_keys_page, FIRST_HELP_ROW); },
        [] { write_lines(accents_page, FIRST_HELP_ROW); },
    };
    show_help_pages(pages);
}

}  // namespace veldor
