/*
 * Resets the shared output state, either the part that must be fresh for each menu display or all
 * of it, and selects the case folding.
 */
#include "state/output_state.h"

#include "indexdata/case_tables.h"
#include "options/layout_options.h"

namespace veldor {
namespace {

// Lets case_fold be called without a null test when case matters.
void leave_case(std::string&) {}

}  // namespace

void reset_output_run_state()
{
    OutputState& state = output_state;
    state.line_buffer.clear();
    state.to_wp_file = false;
    state.left_column_next = true;
    state.hold_back = READING_HOLD_BACK;
    state.page_open = false;
    state.bold_on = 0;
    state.underline_on = 0;
    state.restore_attributes = 0;
    state.line_started = 0;
    // Back to the base, not to 0, since the loaded codes lie before it.
    state.text_pool.next_free = state.text_pool.base;
    state.page_sort_count = 0;
}

void choose_case_fold()
{
    output_state.case_fold = CASE_SENSITIVE == 0 ? str_to_upper : leave_case;
}

void reset_output_state() { output_state = OutputState{}; }

}  // namespace veldor
