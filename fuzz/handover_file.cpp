// Hand-over files from outside: both readers take any input without a crash, and afterwards
// every variable the file carries lies within its size and range. What the full reader took
// then writes and reads back to the same file.

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "fuzz_support.h"
#include "indexdata/authority_settings.h"
#include "indexdata/char_pickers.h"
#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

// Both helpers take 64-bit values, so a stored 16-bit or 32-bit variable widens on the way in and
// an out-of-range value cannot be narrowed into a valid one.
bool switch_value(std::int64_t v) { return v == 0 || v == 1; }
// Both ends count as inside: in(20, 0, 20) holds, in(21, 0, 20) does not.
bool in(std::int64_t v, std::int64_t min, std::int64_t max) { return v >= min && v <= max; }

// Reads the library's global variables, changes none, and stops the run at the first that is out
// of bounds. It runs after each reader whatever that reader returned, so the bounds must hold for
// a refused or damaged file as well.
void check_variables()
{
    using fuzz::expect;
    expect(in(RECSIZE, 17, LARGEST_RECSIZE) && in(AV_LENGTH, 0, LARGEST_RECSIZE));
    expect(INDEX_DESCRIPTION.size() <= 254 && LIST_NAME.size() <= 255 && HTML_FOLDER.size() <= 255);
    expect(default_dir.size() <= 255 && SELECT_PATTERN.size() <= 79);
    for (const std::string* s : {&SEE_TEXT, &BEFORE_SEE_ALSO, &SEE_SEPARATOR, &see_also_sort_text,
                                 &SEE, &SOFT_COMMA_REPLACEMENT_TEXT, &SEE_ALSO_REPLACEMENT_TEXT})
        expect(s->size() <= 79);
    for (const std::string* s : {&HTEXT_BEFORE, &HTEXT_AFTER, &CLIP_HTEXT_BEFORE, &CLIP_HTEXT_AFTER})
        expect(s->size() <= 99);
    // Strictly less, unlike the text limits above: a buffer of exactly KEY_BUFFER_SIZE fails.
    expect(key_buffer.size() < KEY_BUFFER_SIZE);
    // A zero key ends a macro. It may stand anywhere in the slot, but a slot filled to its last
    // place with other keys fails.
    for (const MacroSlot& slot : macro_table) {
        bool ended = false;
        for (const std::uint16_t key : slot)
            ended = ended || key == 0;
        expect(ended);
    }
    // A braced list in a range-for needs one element type, so a variable of another width belongs
    // in a separate loop, as with the limits further down.
    for (const std::int16_t v :
         {SEE_POS, INSERT_FLAG, NO_ROMAN, INSTASORT, BEEP_ON, VERSION5_PAGE_CHECK,
          VERSION6_PAGE_CHECK, ADD_HYPERTEXT_MARKINGS, USE_AUTHORITY_TABLE, AUTOCOMPLETE_ON,
          ADD_TO_AUTHORITY_TABLE, REGENERATE_AUTHORITY_TABLE, NON_HIERARCHICAL_LIST,
          DISPLAY_ON_LINE, LINK_CURRENT_TABLE_OF_AUTHORITIES, OLD_INSTASORT, OLD_INSTAMERGE,
          SORT_NUMBERS, SORT_ROMAN, WIGGLY_MOVE, PREP_FLAG, SORT_FLAG, INSTAMERGE, option_l_flag,
          COUNTRY_CODE, SQUASH, REPLACE_SOFT_COMMAS, REPLACE_PRCS, IGNORE_NUM_LOCK,
          TRANSLATE_TO_ANSI_FOR_CLIPBOARD, EXPAND_PRCS})
        expect(switch_value(v));
    expect(in(SEE_TYPE, 0, 2) && in(ROMAN_POS, 0, 3) && in(FORMATTED_LIST, 0, 2));
    expect(in(ALLOW_SORT, 0, 3) && in(FIELD_COUNT, 0, 20) && in(NUMERICAL_FIELD_WIDTH, 0, 20));
    expect(in(USING_VOLUME_NUMBERS, 0, 2) && in(HTML_INDEX, 0, 2) && in(NUM_LENGTH, 2, 10));
    expect(in(FIRST, 'A', 'Z') && in(LAST, 'A', 'Z') && PAGE_INCREMENT >= 0);
    expect(SAVE_INTERVAL >= 0 && TIME_SO_FAR >= 0 && STORE_PAGES >= 0 && STORE_LINE_NUMBER >= 0);
    for (const std::int64_t v : {LOWEST_ACCEPTABLE_PAGE, HIGHEST_ACCEPTABLE_PAGE,
                                 LOWEST_ACCEPTABLE_VOLUME, HIGHEST_ACCEPTABLE_VOLUME})
        expect(v >= 0);
    for (const std::int32_t v : {LOWEST_ACCEPTABLE_ROMAN_PAGE, HIGHEST_ACCEPTABLE_ROMAN_PAGE,
                                 LOWEST_ACCEPTABLE_ROMAN_VOLUME, HIGHEST_ACCEPTABLE_ROMAN_VOLUME})
        expect(v >= 0);
    for (const std::int32_t v :
         {AUTOCOMPLETE_BOX_X, AUTOCOMPLETE_BOX_Y, AUTOCOMPLETE_BOX_W, AUTOCOMPLETE_BOX_H})
        expect(in(v, 0, 200));
    expect(in(unicode_picker_first, 0, 1) && in(last_unicode_char, 128, 65535));
    expect(in(last_codepage_char, 32, 255));
}

// Opened in binary so that the comparison sees the exact bytes, with no line-end translation.
std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    const std::string index = folder / "IDX";
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The variables are global and outlive a call, so each reader starts from reset state.
    reset_library_state();
    folder.write("IDX.tmp", input);
    resume_from_handover_file(index);
    check_variables();

    reset_library_state();
    // The input is written again so that the second reader gets the same bytes whatever the first
    // did to the file.
    folder.write("IDX.tmp", input);
    const std::int16_t status = read_handover_file(index);
    check_variables();
    // Set only after check_variables has seen the value that was read.
    INSTASORT = 1;  // a failed write reports instead of ending
    fuzz::expect(write_handover_file(index, status) == 0);
    // The first written file is the reference, not the input, which can be any bytes and need not
    // have the writer's form.
    const std::string written = bytes_of(index + ".tmp");
    // The status passed to the writer has to come back from the file too, not just the variables.
    fuzz::expect(read_handover_file(index) == status);
    fuzz::expect(write_handover_file(index, status) == 0);
    fuzz::expect(bytes_of(index + ".tmp") == written);
    // Leaves nothing of this input for the next call in the same process.
    reset_library_state();
    return 0;
}
