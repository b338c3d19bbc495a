// The entry keys that ask nothing (F9, F11, Ctrl+Shift+P, F3, F2, Ctrl-O) on any previous entry
// and line, and Ctrl-H's field drop at any cursor. The input: a byte choosing the key, a byte of
// switches (automatic pages, hypertext, intelligent flips, FLIP_CAP, automatic merge, no entry
// listed, an empty index), the record length, the hypertext field width and the cursor, then the
// previous entry and the line separated by a NUL.
// Properties: the result is 1 or one of the key's refusals; a refused line is as it was; a
// changed line stays within the record length; the field drop never lengthens the text and
// leaves the cursor inside it.

#include "entry_line/entry_keys.h"
#include "fuzz_support.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"

#include "console/edit_state.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "sortmerge/default_word_lists.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace veldor;

constexpr std::array<KeyCode, 6> keys = {KEY_CTRL_N, KEY_F11, KEY_CTRL_SHIFT_P,
                                         KEY_CTRL_Z, KEY_CTRL_C, KEY_CTRL_O};

// Entry text as the editor and the pool hold it: no NUL.
std::string entry_text(std::string_view bytes, std::size_t limit)
{
    std::string text(bytes.substr(0, limit));
    std::replace(text.begin(), text.end(), '\0', 'a');
    return text;
}

void set_switches(std::uint8_t flags, std::uint8_t width)
{
    PAGE_INCREMENT = static_cast<std::int16_t>(flags & 1 ? 3 : 0);
    ADD_HYPERTEXT_MARKINGS = static_cast<std::int16_t>((flags >> 1) & 1);
    INTELIFLIP = static_cast<std::int16_t>((flags >> 2) & 1);
    FLIP_CAP = static_cast<std::int16_t>((flags >> 3) & 1);
    INSTAMERGE = static_cast<std::int16_t>((flags >> 4) & 1);
    NUMERICAL_FIELD_WIDTH = static_cast<std::int16_t>(width % 40);
    STORE_PAGES = (flags & 0x80) ? 9'223'372'036'854'775'000 : width;
    intelligent_flip_limit = 9;
    use_default_ignored_words();
}

void check_key(KeyCode key, const std::string& previous, const std::string& start_line, int row,
               bool empty_index)
{
    entry_count = 1;
    if (!empty_index && add_entry_text(previous, entry_count, false) != 0)
        return;
    std::string line = start_line;
    const int result = entry_key_action(line, entry_count, key, row);
    fuzz::expect(result == 1 || result == MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH ||
                 result == MSG_NO_PREVIOUS_ENTRY || result == MSG_NOT_ENOUGH_HEADINGS ||
                 result == MSG_UNFLIPPABLE_ENTRY);
    if (result != 1)
        fuzz::expect(line == start_line);
    else if (line != start_line)
        fuzz::expect(line.size() <= RECSIZE);
}

void check_drop(const std::string& text, int cursor)
{
    std::u16string wide(text.begin(), text.end());
    const std::size_t before = wide.size();
    drop_field_at_cursor(wide, cursor);
    fuzz::expect(wide.size() <= before);
    fuzz::expect(cursor >= 0 && static_cast<std::size_t>(cursor) <= wide.size());

    std::string line = text;
    edit_offset = static_cast<std::int16_t>(std::min<std::size_t>(cursor, text.size()));
    const int code = normalise_entry(line);
    fuzz::expect(line.size() <= text.size());
    fuzz::expect(code == KEY_HOME ||
                 (code < 0 && static_cast<std::size_t>(-code) <= line.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t header = 5;
    if (size < header)
        return 0;
    fuzz::forget_display_once();

    const std::string_view rest(reinterpret_cast<const char*>(data) + header, size - header);
    const std::size_t split = std::min(rest.find('\0'), rest.size());
    fuzz::run_with_keys([&] {
        reset_library_state();
        RECSIZE = static_cast<std::uint16_t>(8 + data[2] * 2);
        set_switches(data[1], data[3]);
        allocate_memory_pool(1 << 16);
        layout_memory_pool();
        batch_addressing = false;
        first_new_entry = 1;
        entry_number_offset = 0;

        const std::string previous = entry_text(rest.substr(0, split), RECSIZE - 1u);
        const std::string line =
            entry_text(rest.substr(std::min(split + 1, rest.size())), RECSIZE);
        const int row = (data[1] & 0x20) ? 4 : 5;
        check_key(keys[data[0] % keys.size()], previous, line, row, (data[1] & 0x40) != 0);
        check_drop(previous + line, data[4]);
    });
    batch_addressing = true;
    first_new_entry = 0;
    reset_library_state();
    return 0;
}
