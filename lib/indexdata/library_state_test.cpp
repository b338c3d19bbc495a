// No reset can drift from the start values: every variable an option table points at and every
// hook the library holds is changed, reset_library_state runs, and each must be back at the
// value it had when the program started. (Each test runs in a fresh process, so the values seen
// first are the start values.)

#include "indexdata/library_state.h"

#include "console/help_pages.h"
#include "console/program_exit.h"
#include "console/program_hooks.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "indexdata/sort_letter.h"
#include "platform/process.h"
#include "sortmerge/merge_definition.h"
#include "sortmerge/page_ref_append.h"
#include "sortmerge/sort_definition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace veldor {
namespace {

// What a row's variable holds, in a form that compares.
struct Held {
    // The row's mnemonic. Both snapshots of a row carry the same one, so it never decides a
    // comparison; it tells which option a failed check is about.
    std::string key;
    std::int64_t number = 0;
    std::string text;
    std::vector<std::uint16_t> wide;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> list;
    bool operator==(const Held&) const = default;
};

// GoogleTest calls this to print a value in a failure message. The array and list members are left
// out, so a difference in one of those prints two equal texts.
void PrintTo(const Held& h, std::ostream* out)
{
    *out << h.key << " = " << h.number << " \"" << h.text << "\"";
}

// Copies the content behind the row's pointer, so that the snapshot keeps its value when the
// variable changes later. A positive type means a std::string target; the two array types and the
// plain numbers are told apart by their own codes. std::get throws if a row's type and its target
// disagree.
Held held(const OptionDef& row)
{
    Held h;
    h.key = row.mnemonic;
    if (row.type > 0) {
        h.text = *std::get<std::string*>(row.target);
    } else if (row.type == OPTION_WIDE_STRING) {
        const std::uint16_t* first = std::get<std::uint16_t*>(row.target);
        // For the array types `maximum` is taken as the number of elements, so the whole array is
        // compared and not only the element that `change` alters.
        h.wide.assign(first, first + row.maximum);
    } else if (row.type == OPTION_HEX_ARRAY) {
        const std::uint8_t* first = std::get<std::uint8_t*>(row.target);
        h.bytes.assign(first, first + row.maximum);
    } else {
        h.number = option_number(row);
    }
    if (row.list_items)
        h.list = *row.list_items;
    return h;
}

// Follows the same branches as `held`, so that whatever is altered here shows up there. Flipping
// the lowest bit gives a different number from any start value, and a switch stays within its two
// values: 0 becomes 1 and 1 becomes 0.
void change(const OptionDef& row)
{
    if (row.type > 0)
        *std::get<std::string*>(row.target) += "~";
    else if (row.type == OPTION_WIDE_STRING)
        std::get<std::uint16_t*>(row.target)[0] ^= 1;
    else if (row.type == OPTION_HEX_ARRAY)
        std::get<std::uint8_t*>(row.target)[0] ^= 1;
    else
        set_option_number(row, option_number(row) ^ 1);
    if (row.list_items)
        row.list_items->push_back("~");
}

// Every row with a variable, each variable once (some tables share one).
std::vector<const OptionDef*> option_rows()
{
    std::vector<const OptionDef*> rows;
    // Addresses already taken. Without this a variable shared by two tables would be flipped
    // twice, 0 to 1 and back to 0, and the test would find it unchanged.
    std::set<const void*> seen;
    for (OptionTable table : {mega_options(), index_definition_options(), sort_options(),
                              merge_definition_options()})
        for (const OptionDef& row : table) {
            // The target is a variant: a pointer alternative gives its address, whatever its type,
            // and one that is no pointer gives null, which drops the row below.
            const void* target =
                std::visit([](auto p) -> const void* {
                    if constexpr (std::is_pointer_v<decltype(p)>)
                        return p;
                    else
                        return nullptr;
                }, row.target);
            if (target && seen.insert(target).second)
                rows.push_back(&row);
        }
    return rows;
}

// The hooks as comparable addresses.
std::vector<const void*> hooks()
{
    // The cast needs plain function pointers; a hook of a class type such as std::function would
    // not compile here. A hook added to this list needs a stub in `change_hooks` too, or the test
    // stops at the check that each one changed.
    const auto address = [](auto hook) { return reinterpret_cast<const void*>(hook); };
    return {address(idle_autosave),
            address(index_definition_text_reader),
            address(old_index_definition_reader),
            address(record_cross_references),
            address(run_cross_reference_check),
            address(release_memory_pool),
            address(plat::proc::before_child_hook),
            address(plat::proc::after_child_hook),
            address(help_spawner),
            address(help_terminal_runner),
            address(help_program_finder),
            address(help_environment)};
}

// The stubs capture nothing, which is what lets a lambda convert to a function pointer. They are
// only compared by address here and not called.
void change_hooks()
{
    idle_autosave = [] {};
    index_definition_text_reader = [](std::string_view) { return 0; };
    old_index_definition_reader = [](std::string_view) { return 0; };
    record_cross_references = [](std::string_view, std::span<const PageRef>, int,
                                 std::int32_t) { return std::int32_t{0}; };
    run_cross_reference_check = [] {};
    release_memory_pool = [] {};
    plat::proc::before_child_hook = [] {};
    plat::proc::after_child_hook = [] {};
    help_spawner = [](const std::string&, const std::vector<std::string>&) { return false; };
    help_terminal_runner = [](const std::string&, const std::vector<std::string>&) { return 0; };
    help_program_finder = [](const std::string&) { return std::string(); };
    help_environment = [](const char*) { return std::string(); };
}

TEST(LibraryStateTest, TheResetGivesEverySettingAndHookItsStartValue)
{
    const std::vector<const OptionDef*> rows = option_rows();
    // Guards against a table or the filter coming out nearly empty, in which case the loops below
    // would pass with little checked.
    ASSERT_GT(rows.size(), 150u);
    // Taken before anything is changed; start[i] belongs to rows[i] in both comparisons below.
    std::vector<Held> start;
    for (const OptionDef* row : rows)
        start.push_back(held(*row));
    const std::vector<const void*> start_hooks = hooks();

    for (const OptionDef* row : rows)
        change(*row);
    change_hooks();
    // Shows that every change took effect; otherwise a reset that does nothing could pass. It runs
    // after all the changes, so one row undoing another's would be noticed too.
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_NE(held(*rows[i]), start[i]);
    for (std::size_t i = 0; i < start_hooks.size(); ++i)
        ASSERT_NE(hooks()[i], start_hooks[i]) << "hook " << i;

    reset_library_state();
    // EXPECT and not ASSERT, so that one run names every variable the reset missed.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(held(*rows[i]), start[i]);
    EXPECT_EQ(hooks(), start_hooks);
}

// Two switches the programs set at start, read by the entry scans.
TEST(LibraryStateTest, TheResetClearsTheSwitchesOfTheEntryScans)
{
    // Set to true first, so that the checks can pass only if the reset wrote both.
    loading_authority_table = true;
    lone_query_has_batch = true;
    reset_library_state();
    EXPECT_FALSE(loading_authority_table);
    EXPECT_FALSE(lone_query_has_batch);
}

}  // namespace
}  // namespace veldor
