// Index definitions of the previous version (".vd8") from outside, read as at a start from an
// index and as at a start from a hand-over file: any input is read without a crash (an unknown
// early version ends the program), every text keeps its size and ends at its first NUL, every
// macro is terminated, the volume-number answer is one the menus give, and settings the file
// does not carry (or, from a hand-over file, does not give) stay as they were. The launcher's
// conversion, written as ".vd9" and read back, keeps every text and every number its row
// allows; a number outside its row, taken as read from the old file, comes back as the row's
// default, and a record length outside its row makes the new file read as damaged.

#include "console/keyboard_macros.h"
#include "console/program_exit.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "option_table_checks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

struct Text {
    const std::string* text;
    std::size_t size;
};

void check_texts()
{
    const Text texts[] = {{&INDEX_DESCRIPTION, 255}, {&LIST_NAME, 256}, {&SELECT_PATTERN, 80},
                          {&HTEXT_BEFORE, 100},      {&HTEXT_AFTER, 100}, {&CLIP_HTEXT_BEFORE, 100},
                          {&CLIP_HTEXT_AFTER, 100},  {&HTML_FOLDER, 256}};
    for (const Text& t : texts) {
        fuzz::expect(t.text->size() < t.size);
        fuzz::expect(t.text->find('\0') == std::string::npos);
    }
}

bool macros_terminated()
{
    return std::all_of(macro_table.begin(), macro_table.end(), [](const MacroSlot& slot) {
        return std::find(slot.begin(), slot.end(), 0) != slot.end();
    });
}

// The settings a ".vd8" file never carries, and those a start from a hand-over file keeps.
std::string untouched(bool from_handover)
{
    std::string out = INF_DEF9 + '\n' + CURRENTLY_OPEN_STRING + '\n' +
                      std::to_string(AUTOCOMPLETE_BOX_X) + '\n' + index_path + '\n';
    if (from_handover) {
        for (const MacroSlot& slot : macro_table)
            out.append(reinterpret_cast<const char*>(slot.data()), sizeof slot);
        out += std::to_string(FORMATTED_LIST) + ' ' + std::to_string(ALLOW_SORT) + ' ' +
               std::to_string(HIGHEST_ACCEPTABLE_PAGE) + ' ' + std::to_string(STORE_LINE_NUMBER) +
               ' ' + HTML_FOLDER + ' ' + std::to_string(USING_VOLUME_NUMBERS);
    }
    return out;
}

// Reads the file; false when it ended the program (or stopped at its message for want of the
// key it waits for).
bool read_old(const std::string& name, bool from_handover)
{
    reset_library_state();
    start_mode = from_handover ? START_FROM_HANDOVER : 0;
    const std::string before = untouched(from_handover);
    try {
        if (!fuzz::run_with_keys([&] { fuzz::expect(read_old_definition(name) == 0); }))
            return false;
    } catch (const ProgramExit& e) {
        fuzz::expect(e.code == 1);
        return false;
    }
    check_texts();
    fuzz::expect(macros_terminated());
    fuzz::expect(USING_VOLUME_NUMBERS >= 0 && USING_VOLUME_NUMBERS <= 2);
    fuzz::expect(untouched(from_handover) == before);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("in.vd8", std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read_old(folder / "in.vd8", true))
        return 0;
    fuzz::expect(read_old(folder / "in.vd8", false));
    const std::string converted = fuzz::snapshot(index_definition_options(), true);
    // A record length no batch can have makes the ".vd9" one that opening the index repairs.
    const bool usable_length = RECSIZE >= SMALLEST_RECSIZE && RECSIZE <= LARGEST_RECSIZE;
    write_index_definition(folder / "in.vd9");
    reset_library_state();
    fuzz::set_number_rows_to_defaults(index_definition_options());
    const bool read = fuzz::run_with_keys([&] {
        fuzz::expect(read_index_definition_text(folder / "in.vd9") ==
                     (usable_length ? 0 : DEFINITION_DAMAGED));
    });
    fuzz::expect(read);
    fuzz::check_rows(index_definition_options());
    fuzz::expect(fuzz::snapshot(index_definition_options()) == converted);
    return 0;
}
