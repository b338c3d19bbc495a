// Locators as typed, formatted under random layout settings: the output and the caller's line
// stay within their limits, and nothing is read outside the locator or the tables.

#include "fuzz_support.h"
#include "options/layout_options.h"
#include "locators/locator_format.h"
#include "state/output_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

// The texts a setting may take: empty, markup, the usual separators and the longest allowed.
const std::array<std::string, 10> texts = {
    "",  ".", ", ", "-", "\\", "^", "; ", "\\.\\", std::string(79, 'x'), ":",
};
const std::array<std::string, 5> date_styles = {
    "0987654321", "1203456789", "9876543210", "x0-1?", "",
};

// Settings come from the first bytes of the input; the rest is the locator.
void random_settings(fuzz::SettingBytes& bytes)
{
    VOL_ROMAN = static_cast<std::int16_t>(bytes.next(36) - 2);
    NO_SPLITS = static_cast<std::int16_t>(bytes.next(12) - 1);
    for (std::size_t k = 0; k < VOLUME_SPLITS; ++k) {
        SPLIT_SIZE[k] = static_cast<std::int16_t>(bytes.next(14) - 2);
        TRAN_SPLIT[k] = static_cast<std::int16_t>(bytes.next(36) - 2);
    }
    const int flags = bytes.next(256);
    SUPRESS_VOLUME = flags & 1;
    REP_VOL_NUM = (flags >> 1) & 1;
    HARD_HYPHEN = (flags >> 2) & 1;
    AUTO_BOLD_VOLUME = (flags >> 3) & 1;
    AUTO_ITALIC_VOLUME = (flags >> 4) & 1;
    output_state.to_screen = (flags >> 5) & 1;
    VOLUME_SEPARATOR = bytes.text();
    PAGE_SEPARATOR = bytes.text();
    PAGE_CONCATENATOR = bytes.text();
    END_OF_VOLUMES = bytes.text();
    TBV = bytes.text();
    TAV = bytes.text();
    TBP = bytes.text();
    TAP = bytes.text();
    SPLIT_TABLE[0] = bytes.text();
    SPLIT_TABLE[9] = bytes.text();
    DATE_STYLE = date_styles[static_cast<std::size_t>(bytes.next(date_styles.size()))];
    // One user table and one mapping with a few entries; the others stay empty.
    custom_counts[0] = static_cast<std::int16_t>(bytes.next(4) * 400);
    CUSTOM[0][1] = bytes.text();
    MAPPING[0].count = static_cast<std::int16_t>(bytes.next(3) * 600 - 1);
    MAPPING[0].numbers[0] = bytes.next(256);
    MAPPING[0].texts[0] = bytes.text();
    output_state.line_buffer = std::string(static_cast<std::size_t>(bytes.next(4)), ',');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The locator is copied so that reading past its end is caught.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    reset_layout_options();
    reset_output_state();
    reset_format_locator_state();
    fuzz::SettingBytes bytes(input, texts);
    random_settings(bytes);
    const std::string locator(input);
    fuzz::run_with_keys([&] {
        // The first half, then the rest as its continuation on the same line.
        const std::size_t half = locator.size() / 2;
        format_locator(std::string_view(locator).substr(0, half), false);
        fuzz::expect(format_locator_state.output.text.size() < LOCATOR_OUTPUT_SIZE);
        output_state.line_buffer += format_locator_state.output.text;
        output_state.line_buffer += PAGE_SEPARATOR;
        format_locator(std::string_view(locator).substr(half), true);
        fuzz::expect(format_locator_state.output.text.size() < LOCATOR_OUTPUT_SIZE);
        fuzz::expect(output_state.line_buffer.size() < LINE_BUFFER_SIZE);
    });
    reset_layout_options();
    return 0;
}
