#pragma once
// vd9print's optional printing features on the in-memory console: a small code store with the
// four fixed rows present, codes added directly, and a temporary folder for code and
// definition files. Every test starts from the start values and leaves them behind.

#include "state/entry_buffer.h"
#include "codes/replacement_codes.h"

#include "code_table_fixture.h"
#include "console_fixture.h"
#include "pause_snapshots.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor::testing {

class FeaturesMenuTest : public ConsoleTest {
protected:
    static constexpr std::int64_t STORE_SIZE = 20'000;
    // Long enough for the idle hook to take a snapshot.
    static constexpr int PAUSE_MS = 2000;

    explicit FeaturesMenuTest(plat::con::Size size = {80, 25}) : ConsoleTest(size)
    {
        reset_replacement_codes();
        output_entry_buffer.block.reset(new char[STORE_SIZE]);
        output_entry_buffer.size = STORE_SIZE;
        start_fixed_codes();
    }
    ~FeaturesMenuTest() override
    {
        reset_replacement_codes();
        reset_entry_buffer();
    }

    // Appends a code; its index.
    static int add_code(std::string_view text, std::string_view printer, std::string_view wp,
                        std::int16_t printed_length)
    {
        return append_code(text, printer, wp, printed_length);
    }

    static const ReplacementCode& row(int index)
    {
        return replacement_codes[static_cast<std::size_t>(index)];
    }

    // The end row points at the free position.
    static bool end_row_at_free()
    {
        return row(replacement_code_count).text == code_store_free();
    }

    // Row `r` of the screen without its trailing blanks.
    static std::string trimmed(const std::vector<std::string>& rows, int r)
    {
        std::string text = rows[static_cast<std::size_t>(r)];
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    const std::vector<std::vector<std::string>>& shots() const { return PauseSnapshots::shots(); }

    TempFolder folder;
};

}  // namespace veldor::testing
