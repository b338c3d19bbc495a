/*
 * Builds the byte tables for code pages 437 and 850 and switches the live ones between them. A
 * table is put together from a lower half (0 to 127) that both pages share and an upper half (128
 * to 255) that has one version for each page. Each half is first filled with every byte's own
 * value, and runs and ramps then overwrite the bytes that differ, so the order of those calls
 * matters. The live tables are globals, and a switch rewrites an upper half only while it still
 * equals one of the two built-in versions.
 */
#include "sortmerge/collation_tables.h"

#include <initializer_list>

namespace veldor {

namespace {

// Consecutive entries from `first` on, as the tables are written down.
struct Run {
    int first;
    std::initializer_list<std::uint8_t> values;
};

// Values are placed by position: {44, {61, 63}} gives byte 44 the weight 61 and byte 45 the weight
// 63, so dropping a value inside a run moves the later ones down a byte. Bytes outside the runs
// keep what the table held before.
void set_runs(ByteTable& table, std::initializer_list<Run> runs)
{
    for (const Run& run : runs) {
        int b = run.first;
        for (std::uint8_t value : run.values)
            table[static_cast<std::size_t>(b++)] = value;
    }
}

// Both ends are included. The counter is an int because a byte could never exceed 255, and a ramp
// up to 255 would not end. With 'a', 'z' and 'A', byte 'c' gets 65 + 99 - 97 = 67, which is 'C'.
void set_ramp(ByteTable& table, int first, int last, int first_value)
{
    for (int b = first; b <= last; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(first_value + b - first);
}

void set_own_index(ByteTable& table, int first, int last) { set_ramp(table, first, last, first); }

// Lower halves: the same in every code page.

void set_wbw_lower(ByteTable& table)
{
    // Has to come first, since it writes all 128 entries and would wipe out runs set before it. It
    // also gives entry 0 the weight 0 that ends a key.
    set_own_index(table, 0, 127);
    set_runs(table, {{31, {62}},
                     {33, {1, 1}},
                     {39, {1, 1, 1}},
                     {44, {61, 63, 1, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74}},
                     {60, {1}},
                     {62, {1}},
                     {91, {1, 1, 1, 1}},
                     {96, {1}},
                     {123, {1}},
                     {125, {1, 1}}});
    // The run at 44 has moved the digits to 65 to 74, the capitals' own values. Without this ramp
    // 'A' would weigh the same as '0'; with it both cases weigh 97 to 122, after the digits.
    set_ramp(table, 'A', 'Z', 'a');
}

void set_lbl_lower(ByteTable& table)
{
    set_own_index(table, 0, 127);
    // The space gets weight 1 here and is skipped, so word breaks do not count. The digits keep 48
    // to 57, which already lie below the letters at 65 to 90.
    set_runs(table, {{31, {64, 1, 1, 1}},
                     {39, {1, 1, 1}},
                     {44, {63, 1, 1, 1}},
                     {60, {1}},
                     {62, {1}},
                     {91, {1, 1, 1, 1}},
                     {96, {1}},
                     {123, {1, 1, 1, 1}}});
    set_ramp(table, 'a', 'z', 'A');
}

void set_first_letter_lower(ByteTable& table)
{
    set_own_index(table, 0, 127);
    set_runs(table, {{35, {91}}, {42, {91}}, {63, {91, 65}}});
    set_ramp(table, 'a', 'z', 'A');
}

// Upper halves for code page 437.

void set_wbw_upper_437(ByteTable& table)
{
    // Covers the whole upper half, so the result never depends on what the table held there;
    // follow_page needs that for its comparison.
    set_own_index(table, 128, 255);
    set_runs(table, {{128, {99,  117, 101, 97,  97,  97,  97,  99,  101, 101, 101, 105, 105, 105,
                            97,  97,  101, 97,  97,  111, 111, 111, 117, 117, 121, 111, 117}},
                     {160, {97, 105, 111, 117, 110, 110, 97, 111}},
                     {174, {1, 1}},
                     {196, {63}},
                     {198, {97, 97}},
                     {224, {97, 98, 103, 112, 115, 115, 109, 116, 102, 116, 119, 100}},
                     {237, {102, 101, 110}}});
}

void set_lbl_upper_437(ByteTable& table)
{
    set_own_index(table, 128, 255);
    set_runs(table, {{128, {67, 85, 69, 65, 65, 65, 65, 67, 69, 69, 69, 73, 73, 73,
                            65, 65, 69, 69, 69, 79, 79, 79, 85, 85, 89, 79, 85, 67}},
                     {160, {65, 73, 79, 85, 78, 78, 65, 79, 1}},
                     {173, {1, 1, 1}},
                     {181, {65, 65, 65}},
                     {189, {99}},
                     {196, {1}},
                     {198, {65, 65}},
                     {208, {68, 68, 69, 69, 69}},
                     {224, {65, 66, 71, 80, 83, 83, 77, 84, 70, 70, 79, 68, 90, 84, 69, 78}}});
}

void set_first_letter_upper_437(ByteTable& table)
{
    set_own_index(table, 128, 255);
    set_runs(table, {{128, {67, 85, 69, 65, 65, 65, 65, 67, 69, 69, 69, 73, 73, 73,
                            65, 65, 69, 65, 65, 79, 79, 79, 85, 85, 89, 79, 85}},
                     {160, {65, 73, 79, 85, 78, 78, 65, 79}},
                     {224, {65, 66, 71, 80, 83, 83, 77, 84, 70, 84, 79, 68}},
                     {237, {70, 69, 78}}});
}

// Upper halves for code page 850.

void set_wbw_upper_850(ByteTable& table)
{
    // Also clears what the other page had set: byte 196 weighs 63 under 437 and goes back to 196
    // here.
    set_own_index(table, 128, 255);
    set_runs(table, {{128, {99,  117, 101, 97,  97,  97,  97,  99,  101, 101, 101, 105, 105, 105,
                            97,  97,  101, 101, 101, 111, 111, 111, 117, 117, 121, 111, 117, 111}},
                     {157, {111}},
                     {160, {97, 105, 111, 117, 110, 110, 97, 111}},
                     {174, {1, 1}},
                     {181, {97, 97, 97}},
                     {189, {99}},
                     {198, {97, 97}},
                     {208, {100, 100, 101, 101, 101, 105, 105, 105, 105}},
                     // I grave weighs as i; 73 would weigh it as the digit 8.
                     {222, {105}},
                     {224, {111, 98, 111, 111, 111, 111, 109, 122, 122, 117, 117, 117, 121, 121}}});
}

void set_lbl_upper_850(ByteTable& table)
{
    set_own_index(table, 128, 255);
    set_runs(table, {{128, {67, 85, 69, 65, 65, 65, 65, 67, 69, 69, 69, 73, 73, 73,
                            65, 65, 69, 69, 69, 79, 79, 79, 85, 85, 89, 79, 85, 79}},
                     {157, {79}},
                     {160, {65, 73, 79, 85, 78, 78, 65, 79, 1}},
                     {173, {1, 1, 1}},
                     {181, {65, 65, 65}},
                     {189, {67}},
                     {198, {65, 65}},
                     {208, {68, 68, 69, 69, 69, 73, 73, 73, 73}},
                     {222, {73}},
                     // Capital O acute weighs as O; 111 would put it after every letter.
                     {224, {79, 66, 79, 79, 79, 79, 77, 90, 90, 85, 85, 85, 89, 89}}});
}

void set_first_letter_upper_850(ByteTable& table)
{
    set_own_index(table, 128, 255);
    // Sharp s (225) keeps its own value: no word begins with it.
    set_runs(table, {{128, {67, 85, 69, 65, 65, 65, 65, 67, 69, 69, 69, 73, 73, 73,
                            65, 65, 69, 65, 65, 79, 79, 79, 85, 85, 89, 79, 85, 79}},
                     {157, {79}},
                     {160, {65, 73, 79, 85, 78, 78, 65, 79}},
                     {181, {65, 65, 65}},
                     {189, {67}},
                     {198, {65, 65}},
                     {208, {68, 68, 69, 69, 69, 73, 73, 73, 73}},
                     {222, {73}},
                     {224, {79}},
                     // Micro sign files under M; 109 is no capital, so it would file nowhere.
                     {226, {79, 79, 79, 79, 77, 90, 90, 85, 85, 85, 89, 89}}});
}

}  // namespace

// Works from constants alone and reads no global, so it can run while globals are still being
// initialized, in whatever order that happens.
ByteTable initial_wbw_table()
{
    ByteTable table{};
    set_wbw_lower(table);
    set_wbw_upper_437(table);
    return table;
}

ByteTable initial_lbl_table()
{
    ByteTable table{};
    set_lbl_lower(table);
    set_lbl_upper_437(table);
    return table;
}

ByteTable initial_first_letter_table()
{
    ByteTable table{};
    set_first_letter_lower(table);
    set_first_letter_upper_437(table);
    return table;
}

// The case table is not touched here, although tables_follow_code_page switches it along with
// these three.
void reset_collation_tables()
{
    WBW_TABLE = initial_wbw_table();
    LBL_TABLE = initial_lbl_table();
    FIRST_LETTER_TABLE = initial_first_letter_table();
}

namespace {

constexpr int CODE_PAGE_437 = 437;
constexpr int CODE_PAGE_850 = 850;

using SetUpperHalf = void (*)(ByteTable&);

// Gives `table` the upper half of `page` when it has the upper half of either page; one edited
// otherwise stays as it is.
void follow_page(ByteTable& table, SetUpperHalf set_437, SetUpperHalf set_850, int page)
{
    // Both forms start as copies of the table, so their lower halves match it and the comparison
    // turns on the upper half alone. An edit to entry 'a' therefore does not stop a switch, while
    // a single changed entry at 224 does.
    ByteTable form_437 = table;
    set_437(form_437);
    ByteTable form_850 = table;
    set_850(form_850);
    if (table == form_437 || table == form_850)
        table = page == CODE_PAGE_437 ? form_437 : form_850;
}

}  // namespace

void tables_follow_code_page(int page)
{
    // Must come before any table is touched: follow_page takes every page other than 437 to mean
    // 850.
    if (page != CODE_PAGE_437 && page != CODE_PAGE_850)
        return;
    follow_page(WBW_TABLE, set_wbw_upper_437, set_wbw_upper_850, page);
    follow_page(LBL_TABLE, set_lbl_upper_437, set_lbl_upper_850, page);
    follow_page(FIRST_LETTER_TABLE, set_first_letter_upper_437, set_first_letter_upper_850, page);
    // Called even when follow_page has left all three tables as they were.
    case_table_follows_code_page(page);
}

bool repair_collation_tables()
{
    bool repaired = false;
    // The loop goes on after the first repair, so one call puts both tables right. The
    // first-letter table is left out because its entries are letters to file under, not weights
    // that end a key.
    for (ByteTable* table : {&WBW_TABLE, &LBL_TABLE}) {
        if ((*table)[0] != 0) {
            (*table)[0] = 0;
            repaired = true;
        }
    }
    return repaired;
}

}  // namespace veldor
