/*
 * Runs the entry check on a typed entry and, when page references beside a cross-reference are
 * refused, lets the user accept a page blocker and checks the changed text again.
 */
#include "entries/typed_entry_check.h"

#include "entries/entry_check.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "indexdata/colours.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"

namespace veldor {

namespace {

// Asks whether the blocker is to be added, where it is offered; true when the user pressed Esc.
bool blocker_wanted(const std::string& text)
{
    if (!blocker_offered(text))
        return false;
    show_error(MSG_PAGE_ON_XREF_LINE, ERROR_BOTTOM_LINE);
    cprintf("%n. Press <ESCAPE> to add ~!~", colour_error);
    const KeyCode key = await_key();
    if (key == KEY_ESCAPE)
        return true;
    // Put in front of any keys already waiting, so the editor reads it first.
    if (key != KEY_NONE)
        push_keys_front(std::u16string(1, static_cast<char16_t>(key)));
    return false;
}

}  // namespace

bool blocker_offered(const std::string& text)
{
    // A text that fills the record exactly still fits; only a longer one gets no offer.
    if (HTML_INDEX != 0 || text.size() + PAGE_BLOCKER.size() > RECSIZE)
        return false;
    return !has_pages_beside_cross_reference(with_page_blocker(text));
}

int check_typed_entry(std::string& text, std::int32_t entry, int& start)
{
    const int checked = check_entry(text, entry, start, ask_page_flag, &entry_brackets);
    if (checked != MSG_PAGE_ON_XREF_LINE || !blocker_wanted(text))
        return checked;
    text = with_page_blocker(text);
    // Whatever this second check returns is final: the blocker is not offered twice.
    return check_entry(text, entry, start, ask_page_flag, &entry_brackets);
}

}  // namespace veldor
