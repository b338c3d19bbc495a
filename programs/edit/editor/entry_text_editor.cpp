// The entry line's editor over the wide line editor; see the header.
#include "editor/entry_text_editor.h"

#include "console/box_editor.h"
#include "console/edit_state.h"
#include "console/error_display.h"
#include "console/keyboard_macros.h"
#include "console/screen.h"
#include "editor/wide_line_editor.h"
#include "indexdata/char_pickers.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/message_codes.h"
#include "indexdata/unicode_codes.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr std::size_t LONGEST_PROMPT = 99;
// The keyboard's character slots while an entry is edited: unicode values.
constexpr int WIDE_KEYBOARD = 2000;
// The conversion's limit counts a terminator and two bytes more: with this margin a text fits
// when its 8-bit form, codes written out, is at most the editor's maximum, as a text typed to
// the maximum without codes is.
constexpr int CONVERSION_MARGIN = 4;
constexpr std::string_view LINK_OPENER = "<a href=\"";
constexpr std::u16string_view REVEAL_TITLE =
    u"Reveal Codes - Press <ENTER> to accept, F1 or <CTRL>Q to abandon changes";

// Whether the pickers open on the unicode grid; the user's last choice is kept between edits.
int unicode_picker_remembered = 1;

int entry_code_page() { return code_page == 437 ? 437 : 850; }

// The link kept aside in a hypertext index.
struct KeptLink {
    std::string text;
    bool kept = false;
};

KeptLink cut_link(std::string& text)
{
    KeptLink link;
    if (!HTML_INDEX)
        return link;
    if (const std::size_t at = text.find(LINK_OPENER); at != std::string::npos) {
        link.text = text.substr(at);
        link.kept = true;
        text.resize(at);
    }
    return link;
}

// The link appended again, one space before it. False (text unchanged) when the entry would
// no longer fit its record.
bool append_link(std::string& text, const KeptLink& link)
{
    if (!link.kept)
        return true;
    if (static_cast<int>(text.size() + link.text.size()) > RECSIZE - 2)
        return false;
    if (text.empty())
        return true;
    text += ' ';
    text += link.text;
    for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at))
        text.erase(at, 1);
    return true;
}

// The box that shows an entry with its codes spelled out, for an entry on `row`, at the
// screen's size now: as wide as the screen, as many text rows as the record length needs, the
// box raised as far as row 6 and then cut to stay above the bottom rows.
BoxRect reveal_box(int row)
{
    const int width = std::max(screen_cols - 3, 1);
    int rows = RECSIZE / width;
    int top = row;
    while (rows + top > screen_rows - 3) {
        if (top >= 6)
            --top;
        else
            --rows;
    }
    return {1, top, screen_cols - 2, rows + top + 2};
}

// The entry in a box with its codes spelled out. True when accepted, `text` then changed.
bool reveal_codes(std::string& text, int row)
{
    const BoxRect place = reveal_box(row);
    const int rows = place.bottom - place.top - 2;
    int longest = RECSIZE;
    while (longest > (screen_cols - 2) * rows && longest > 0)
        --longest;
    std::string codes = text;
    chars_to_codes(codes, RECSIZE);
    BoxEditor box;
    box_editor_create(box, place.left, place.top, place.right, place.bottom, colour_popup,
                      REVEAL_TITLE, longest);
    BoxEditorGuard guard{box};
    box_editor_follow_screen(box, [row] { return reveal_box(row); });
    const KeyCode key = box_editor_edit(box, codes, 0);
    guard.close();
    if (key == KEY_ABANDON)
        return false;
    text = codes;
    return true;
}

// While an entry is edited: the keyboard's unicode slots and the pickers' unicode grid, and
// afterwards the code page's slots and Greek entry off.
class WideKeyboard {
public:
    WideKeyboard()
    {
        set_codepage_tables(WIDE_KEYBOARD);
        unicode_picker_first = unicode_picker_remembered;
    }
    ~WideKeyboard()
    {
        unicode_picker_remembered = unicode_picker_first;
        unicode_picker_first = 0;
        set_codepage_tables(code_page);
        greek_mode = 0;
    }
    WideKeyboard(const WideKeyboard&) = delete;
    WideKeyboard& operator=(const WideKeyboard&) = delete;
};

}  // namespace

KeyCode edit_entry_text(std::string_view prompt, std::string& text, int row, int start,
                        int maximum, int mode)
{
    if (prompt.size() > LONGEST_PROMPT) {
        show_error(MSG_STRING_TOO_LONG, ERROR_BOX);
        return 0;
    }
    const std::u16string wide_prompt = codes_to_unicode(prompt, entry_code_page());
    KeptLink link = cut_link(text);
    std::u16string wide = codes_to_unicode(text, entry_code_page());
    const std::u16string at_start = wide;
    const WideKeyboard keyboard;
    for (;;) {
        const EditedEntry entry{at_start, link.kept ? std::optional<std::string_view>(link.text)
                                                    : std::nullopt};
        const KeyCode key = edit_line_wide(wide_prompt, wide, row, start, maximum, mode, entry);
        start = 0;
        std::string converted;
        int status = 0;
        int cursor = edit_offset;
        unicode_to_codes(wide, converted, &status, maximum + CONVERSION_MARGIN, &cursor);
        if (!append_link(converted, link)) {
            show_error(MSG_TOO_LONG_FOR_HYPERTEXT_LINK, ERROR_HELP_BOX);
            continue;
        }
        if (key == KEY_ALT_W) {
            if (reveal_codes(converted, row)) {
                text = converted;
                link = cut_link(text);
                wide = codes_to_unicode(text, entry_code_page());
            }
            continue;
        }
        if (status < 0) {
            // The characters do not fit the entry once their codes are written out.
            show_error(MSG_TOO_LONG_TO_STORE, ERROR_BOTTOM_LINE);
            if (key != KEY_ABANDON)
                continue;
        }
        text = converted;
        yank_offset = std::min(cursor, static_cast<int>(text.size()));
        return key;
    }
}

}  // namespace veldor
