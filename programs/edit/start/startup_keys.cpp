/*
 * Builds the key sequences that drive the menus as if typed, and fills the macro slots. The
 * functions for menus and new entries just return strings, leaving the caller to place them in the
 * queue; append_end_keys and set_macro_defaults change the global key_buffer and macro_table
 * directly.
 */
#include "start/startup_keys.h"

#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/key_tables.h"
#include "console/keyboard_macros.h"
#include "indexdata/keyboard_chars.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr int ALT1 = 0;
constexpr int ALT2 = 1;
constexpr int ALT10 = 9;
constexpr std::size_t ALT10_F1_KEYS = 20;

void fill_empty_slot(MacroSlot& slot, std::string_view text)
{
    // A first element of 0 marks the slot as empty, so a macro that is already there is kept.
    if (slot[0] != 0)
        return;
    const std::size_t kept = std::min(text.size(), slot.size() - 1);
    // Going through unsigned char keeps a byte such as 0x99 at 153; sign extension would turn it
    // into another key code.
    for (std::size_t i = 0; i < kept; ++i)
        slot[i] = static_cast<unsigned char>(text[i]);
    slot[kept] = 0;
}

}  // namespace

char16_t menu_key(char letter)
{
    return static_cast<char16_t>(alt_shift_letter_chars[static_cast<std::size_t>(letter - 'A')]);
}

char16_t item_key(char letter)
{
    return static_cast<char16_t>(key_tables::alt_letter_key(letter));
}

std::u16string new_index_keys(std::string_view path, std::string_view stamp)
{
    std::string query = "? New index: " + std::string(path) + ", started: " + std::string(stamp);
    std::replace(query.begin(), query.end(), '\\', '/');
    // Cut before the closing keys are added, so a long path can never lose the keys that end the
    // entry.
    query.resize(std::min(query.size(), NEW_INDEX_QUERY_MAX));
    std::u16string keys{menu_key('I'), item_key('E')};
    for (const char c : query)
        keys.push_back(static_cast<unsigned char>(c));
    keys += {KEY_ENTER, KEY_ENTER, KEY_ABANDON, KEY_ABANDON, menu_key('I'), KEY_DOWN};
    return keys;
}

std::u16string read_backup_keys()
{
    return {menu_key('I'), item_key('R')};
}

std::u16string general_options_keys()
{
    return {menu_key('O'), item_key('O')};
}

std::u16string conversion_back_keys(bool merge_after_sort)
{
    if (!merge_after_sort)
        return {menu_key('O'), item_key('S'), u'S'};
    return {menu_key('U'), item_key('C')};
}

void append_end_keys(std::u16string_view keys)
{
    // This test also protects the unsigned subtraction below: with 150 keys queued, 100 - 150
    // would wrap to a huge count.
    if (key_buffer.size() >= END_KEYS_QUEUE_LIMIT)
        return;
    queue_keys(keys.substr(0, END_KEYS_QUEUE_LIMIT - key_buffer.size()));
}

void set_macro_defaults()
{
    fill_empty_slot(macro_table[ALT1], SEE_TEXT);
    fill_empty_slot(macro_table[ALT2], SEE);
    MacroSlot& f1_keys = macro_table[ALT10];
    // Clearing the whole slot first removes a longer old macro and leaves the 0 that ends the
    // twenty keys.
    f1_keys.fill(0);
    std::fill_n(f1_keys.begin(), ALT10_F1_KEYS, static_cast<std::uint16_t>(KEY_ABANDON));
}

}  // namespace veldor
