#include "files/macros_file.h"

#include "console/keyboard_macros.h"
#include "console/start_values.h"
#include "indexdata/file_primitives.h"
#include "indexdata/old_key_codes.h"

namespace veldor {

namespace {

// A slot's keys up to its terminator; a slot that lost its terminator gives its first 99.
std::u16string slot_keys(const MacroSlot& slot)
{
    std::u16string keys;
    for (std::size_t i = 0; i + 1 < slot.size() && slot[i] != 0; ++i)
        keys += static_cast<char16_t>(slot[i]);
    return keys;
}

}  // namespace

const StartValues macros_settings_start_values{macros_description};

void reset_macros_settings()
{
    macros_settings_start_values.restore();
}

bool write_macros_fields(plat::fs::File& file)
{
    const std::string_view description =
        std::string_view(macros_description).substr(0, MACROS_DESCRIPTION_SIZE - 1);
    if (write_counted_string(file, macros_version) < 0 ||
        write_counted_string(file, description) < 0)
        return false;
    for (const MacroSlot& slot : macro_table)
        if (write_counted_wstring(file, slot_keys(slot)) < 0)
            return false;
    return true;
}

void read_macros_fields(plat::fs::File& file)
{
    // The version is only compared: the variable keeps today's, so that saving what was read
    // writes today's codes under today's version.
    std::string version;
    if (read_counted_string(file, version, ENTRY_BUFFER_SIZE) < 0 ||
        !read_counted_string_to(file, macros_description, MACROS_DESCRIPTION_SIZE))
        return;
    const bool earlier_version = version != macros_version;
    for (MacroSlot& slot : macro_table) {
        MacroSlot keys{};
        if (!read_counted_wstring_to(file, keys.data(), keys.size()))
            return;
        if (earlier_version)
            translate_old_keys(keys);
        slot = keys;
    }
}

}  // namespace veldor
