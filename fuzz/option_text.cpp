// Option text files from outside: any input is read without a crash, and afterwards every
// variable lies within its row's size and range (a number outside it holds the row's default).
// What was read then writes and reads back to the same values.

#include "fuzz_support.h"
#include "indexdata/library_state.h"
#include "indexdata/option_text_file.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using namespace veldor;

namespace {

// The initial values are legal for their rows but mostly differ from the row defaults (byte starts
// at 7, its default is 5), so a setting left alone can be told from one put at its default.
struct Variables {
    std::string version = "1.00 fuzz";
    std::string text = "text";
    std::string tiny = "ab";
    std::uint8_t byte = 7;
    std::int16_t flag = 1;
    std::uint16_t length = 300;
    std::int32_t count = 10;
    std::int64_t pages = 5;
    std::array<std::uint8_t, 32> table{};
    std::array<std::uint16_t, 6> keys{};
    std::int16_t list_count = 2;
    std::vector<std::string> list{"a", "b", "c"};

    // Compares whole arrays, so units of `keys` after the terminator count too; the round trip has
    // to even those out first.
    bool operator==(const Variables&) const = default;
};

// The rows hold pointers into this one object, so a reset assigns to it in place and the pointers
// stay good.
Variables v;

// A positive type is a text's size with its terminator: 10 for TINY leaves 9 characters.
const std::array<OptionDef, 12> rows = {{
    {"FUZZ_DEF", 0, "version", 20, &v.version},
    {"TEXT", 0, "text", 256, &v.text},
    {"TINY", 0, "tiny", 10, &v.tiny},
    {"BYTE", 5, "byte", OPTION_BYTE, &v.byte, 3, 200},
    {"FLAG", 1, "flag", OPTION_SHORT, &v.flag, 0, 1},
    {"LENGTH", 300, "length", OPTION_SHORT, &v.length, 17, 3005},
    {"COUNT", 4, "count", OPTION_LONG, &v.count, 1, 200},
    {"PAGES", 0, "pages", OPTION_INT64, &v.pages, 0, std::numeric_limits<std::int64_t>::max()},
    {"TABLE", 0, "table", OPTION_HEX_ARRAY, v.table.data(), 0, 32},
    {"KEYS", 0, "keys", OPTION_WIDE_STRING, v.keys.data(), 0, 6},
    {"LIST", 0, "list", OPTION_STRING_LIST, &v.list_count, 0, 3, &v.list},
    {"OTHER", 0, "other", -9, &v.flag, 0, 1},
}};

// For BYTE, 3 to 200 passes and 201 fails.
bool within(std::int64_t value, const OptionDef& row)
{
    return (value >= row.minimum && value <= row.maximum) || value == row.default_value;
}

bool terminated(const std::array<std::uint16_t, 6>& keys)
{
    for (const std::uint16_t key : keys)
        if (key == 0)
            return true;
    return false;
}

// Stops at the first zero, so {65, 0, 9, 0, 0, 0} and {65, 0, 0, 0, 0, 0} both give "A".
std::u16string wide_text(const std::array<std::uint16_t, 6>& keys)
{
    std::u16string out;
    for (std::size_t i = 0; i < keys.size() && keys[i] != 0; ++i)
        out += static_cast<char16_t>(keys[i]);
    return out;
}

void check_sizes(const std::string& description)
{
    // One less than the 255 that `read_file` passes; the limits below are likewise the row sizes
    // less one.
    fuzz::expect(description.size() <= 254);
    fuzz::expect(v.version.size() <= 19 && v.text.size() <= 255 && v.tiny.size() <= 9);
    for (const OptionDef& row : rows)
        if (row.type >= OPTION_INT64 && row.type <= OPTION_BYTE)
            fuzz::expect(within(option_number(row), row));
    fuzz::expect(terminated(v.keys));
    // No input may change the list's count or its number of strings.
    fuzz::expect(v.list_count == 2 && v.list.size() == 3);
}

// Reads `name` as an option file; false when the keys for its messages ran out.
bool read_file(const std::string& name, std::string& description)
{
    return fuzz::read_with_keys(name, [&](plat::fs::Stream& stream) {
        option_def_read(stream, rows, description, 255);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("in.op9", std::string_view(reinterpret_cast<const char*>(data), size));
    reset_library_state();
    v = Variables{};
    std::string description = "initial";
    const bool finished = read_file(folder / "in.op9", description);
    // Comes before the early return, so a read that stopped halfway must keep the limits as well.
    check_sizes(description);
    if (!finished)
        return 0;

    const Variables read = v;
    fuzz::expect(option_def_write(folder / "out.op9", rows, description) == 0);
    // Back to the initial values, so that a setting missing from the written file shows up as a
    // difference.
    v = Variables{};
    std::string again;
    fuzz::expect(read_file(folder / "out.op9", again));
    fuzz::expect(again == description);
    fuzz::expect(wide_text(v.keys) == wide_text(read.keys));
    // The texts are equal by now; copying the array keeps leftovers behind the terminator out of
    // the comparison of the whole struct.
    v.keys = read.keys;
    fuzz::expect(v == read);
    return 0;
}
