#pragma once
// vd9print's replacement-code table on a small code store, with the four fixed rows present,
// for tests of what the output makes of the codes. Every test starts from the start values and
// leaves them behind.

#include "state/entry_buffer.h"
#include "options/layout_options.h"
#include "state/output_state.h"
#include "codes/replacement_codes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor::testing {

// Appends a user code to the table, its strings in the code store; its index.
inline int append_code(std::string_view text, std::string_view printer, std::string_view wp,
                       std::int16_t printed_length)
{
    ReplacementCode code;
    code.text = store_code_bytes(std::string(text) + '\0');
    code.printer_codes = store_code_bytes(printer);
    code.printer_length = static_cast<std::int16_t>(printer.size());
    code.printed_length = printed_length;
    code.wp_codes = store_code_bytes(wp);
    code.wp_length = static_cast<std::int16_t>(wp.size());
    const int index = replacement_code_count;
    replacement_codes[static_cast<std::size_t>(index)] = code;
    ++replacement_code_count;
    set_code_store_free(code_store_free());
    return index;
}

class CodeTableTest : public ::testing::Test {
protected:
    static constexpr std::int64_t STORE_SIZE = 20'000;

    CodeTableTest()
    {
        reset_all();
        output_entry_buffer.block.reset(new char[STORE_SIZE]);
        output_entry_buffer.size = STORE_SIZE;
        start_fixed_codes();
    }
    ~CodeTableTest() override { reset_all(); }

    // Gives fixed row `row` (0 to 3) its word-processor codes.
    static void set_fixed_wp_codes(int row, std::string_view wp)
    {
        ReplacementCode& code = replacement_codes[static_cast<std::size_t>(row)];
        code.wp_codes = store_code_bytes(wp);
        code.wp_length = static_cast<std::int16_t>(wp.size());
        set_code_store_free(code_store_free());
    }

    // Appends a user code, printed as wide as its printer codes; its index.
    static int add_code(std::string_view text, std::string_view printer, std::string_view wp)
    {
        return append_code(text, printer, wp, static_cast<std::int16_t>(printer.size()));
    }

private:
    static void reset_all()
    {
        reset_output_state();
        reset_replacement_codes();
        reset_entry_buffer();
        reset_layout_options();
    }
};

}  // namespace veldor::testing
