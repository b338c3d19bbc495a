// Random records through the whole output, to the screen or to a word-processor file, under
// random layout settings: the output ends within a bounded number of pages, and leaves the
// page-sort table empty and the pool at its base. A fatal end is the program's own (exit 1).
// Every wait is answered with Enter, so nothing is abandoned.

#include "console/program_exit.h"
#include "console/screen.h"
#include "state/entry_buffer.h"
#include "batch_file_bytes.h"
#include "fuzz_support.h"
#include "layout/heading_layout.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "options/layout_options.h"
#include "locators/locator_format.h"
#include "output/output_driver.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"
#include "codes/replacement_codes.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace veldor;

namespace {

constexpr std::uint16_t RECORD_SIZE = 100;
constexpr std::size_t MOST_RECORDS = 60;
constexpr int ENTER_KEYS = 600;

const std::array<std::string, 8> texts = {
    "", "; ", " ^see also^ ", ",", "{+}", "~", " (continued)", std::string(30, 'x'),
};

std::int16_t pick(fuzz::SettingBytes& bytes, int low, int high)
{
    return static_cast<std::int16_t>(low + bytes.next(high - low + 1));
}

// A number as a layout or quick setup file may leave it: mostly within `low` to `high`, now and
// then one that no menu gives (negative, or far beyond a page or a line).
std::int16_t pick_from_file(fuzz::SettingBytes& bytes, int low, int high)
{
    constexpr std::array<std::int16_t, 6> beyond_menus = {-32768, -40, -1, 0, 250, 32767};
    if (bytes.next(6) == 0)
        return beyond_menus[static_cast<std::size_t>(bytes.next(beyond_menus.size()))];
    return pick(bytes, low, high);
}

void random_settings(fuzz::SettingBytes& bytes)
{
    NO_HEAD = pick(bytes, -2, 23);
    RUNON = pick(bytes, 0, 2);
    HEAD_RUN_ON = pick(bytes, 0, 2);
    NON_REPEATED = pick_from_file(bytes, 0, 3);
    MIN_SORT_LEVEL = pick_from_file(bytes, 0, 3);
    TWO_COLUMN = pick(bytes, 0, 2);
    PGNO_SORT = pick(bytes, 0, 3);
    IND_CODE = pick(bytes, 0, 2);
    // Files leave any line space of 1 and more.
    LINE_SPACE = bytes.next(8) == 0 ? std::int16_t{250} : pick(bytes, 1, 3);
    PAGE_LENGTH = pick_from_file(bytes, 3, 70);
    TOP_MARGIN = pick_from_file(bytes, 0, 6);
    BOTTOM_MARGIN = pick_from_file(bytes, 0, 6);
    LEFT_MARGIN = pick_from_file(bytes, 0, 12);
    RIGHT_MARGIN = pick_from_file(bytes, 0, 120);
    RIGHT_JUSTIFY_PAGES = pick(bytes, 0, 2);
    SEE_TYPE = pick(bytes, 0, 3);
    HEAD_LETTER = pick(bytes, 0, 2);
    LINE_GAP = pick_from_file(bytes, 0, 3);
    HEAD_INDENT = pick_from_file(bytes, 0, 8);
    WRAP_INDENT = pick_from_file(bytes, 0, 4);
    PAGE_GAP = pick_from_file(bytes, 0, 3);
    PAGE_NUMBER = pick(bytes, 0, 2);
    ROMAN = pick(bytes, 0, 2);
    FIRST_PAGE_NUMBER = pick_from_file(bytes, 1, 3);
    PN_GAP = pick_from_file(bytes, 0, 3);
    PAPER_PAUSE = pick(bytes, 0, 2);
    FORM_FEED = pick(bytes, 0, 2);
    WS_PAGE = pick(bytes, 0, 3);
    CONTINUED_FLAG = pick(bytes, 0, 2);
    MERGE_PAGE_NUMBERS = pick(bytes, 0, 1);
    FILL_OUT_FIELDS = pick(bytes, 0, 1);
    HTML_CODES = pick(bytes, 0, 1);
    CASE_SENSITIVE = pick(bytes, 0, 1);
    FRPN = pick(bytes, 0, 2);
    RMPN = pick_from_file(bytes, 0, 120);
    RMPNMAX = pick_from_file(bytes, 0, 120);
    wp_type = pick(bytes, 1, 9);
    RUNSEP = bytes.text();
    PAGE_SEPARATOR = bytes.text();
    CONTINUED_TEXT = bytes.text();
    END_PUNCT = bytes.text();
    SEE = bytes.text();
    BEFORE_SEE_ALSO = bytes.text();
}

// The index's batch files from the records, one a line, each in the batch of its first
// letter, in byte order within a batch.
void write_index(const std::string& index_path, std::string_view input)
{
    std::map<int, std::vector<std::string>> batches;
    std::size_t count = 0;
    while (!input.empty() && count < MOST_RECORDS) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        std::string record(input.substr(0, std::min<std::size_t>(end, RECORD_SIZE - 1)));
        input.remove_prefix(std::min(end + 1, input.size()));
        if (record.empty())
            continue;
        const auto first = static_cast<unsigned char>(std::toupper(
            static_cast<unsigned char>(record.front())));
        const int batch = std::clamp(letter_batch(first), 1, final_batch);
        batches[batch].push_back(record);
        ++count;
    }
    for (int batch = 1; batch <= final_batch; ++batch) {
        std::vector<std::string>& entries = batches[batch];
        std::sort(entries.begin(), entries.end());
        const std::string bytes = testing::batch_file_bytes(
            entries, static_cast<std::int32_t>(count) + 1, RECORD_SIZE);
        const std::string name = batch_file_name(index_path, batch);
        auto out = plat::fs::fopen(name, "wb");
        out.write(bytes);
        out.close();
    }
    reset_library_state();
    RECSIZE = RECORD_SIZE;
    default_dir = fuzz::scratch_folder().path().string();
    set_sort_comparison();
}

// The pool the output copies entries into: the fixed codes at its front.
void start_entry_buffer()
{
    reset_replacement_codes();
    if (!output_entry_buffer.start()) {
        output_entry_buffer.block = std::make_unique<char[]>(ENTRY_BUFFER_FLOOR);
        output_entry_buffer.size = ENTRY_BUFFER_FLOOR;
    }
    output_entry_buffer.free = 0;
    start_fixed_codes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    static const std::string index_path = fuzz::scratch_folder() / "book";
    reset_layout_options();
    reset_merge_settings();
    reset_sort_settings();
    reset_output_state();
    reset_heading_layout();
    reset_format_locator_state();
    allocate_page_sort_table();
    start_entry_buffer();
    fuzz::SettingBytes bytes(input, texts);
    random_settings(bytes);
    const bool to_screen = bytes.next(2) == 0;
    write_index(index_path, input);
    const std::int16_t line_space = LINE_SPACE;
    const std::int16_t line_gap = LINE_GAP;
    const std::int32_t first_page = FIRST_PAGE_NUMBER;

    bool completed = false;
    const bool keys_lasted = fuzz::run_with_keys(
        [&] {
            console_init();
            if (to_screen) {
                DEVICE = "SCRN";
            } else {
                DEVICE = fuzz::scratch_folder() / "out.wp";
                wp_init_file = "init.txt";
                fuzz::scratch_folder().write(wp_init_file, "{init}");
                output_state.to_wp_file = true;
            }
            try {
                output_index(index_path, true);
                completed = true;
            } catch (const ProgramExit& end) {
                fuzz::expect(end.code == 1);
            }
        },
        std::string(ENTER_KEYS, '\n'));
    if (completed && keys_lasted) {
        fuzz::expect(output_state.page_sort_count == 0);
        fuzz::expect(output_state.text_pool.next_free == output_state.text_pool.base);
        // Every slot fits a page, however long its lines, so the pages stay within the lines
        // the records can make.
        const std::int64_t most_lines = static_cast<std::int64_t>(MOST_RECORDS * 2 + 30) *
                                        (RECORD_SIZE + std::max<int>(line_gap, 0) + 4) *
                                        line_space;
        fuzz::expect(output_state.current_page - first_page <= most_lines);
    }
    output_state.printer.reset();
    output_state.out_file = plat::fs::Stream();
    output_state.column_file = plat::fs::Stream();
    output_state.to_wp_file = false;
    return 0;
}
