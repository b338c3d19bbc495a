#include "indexdata/vwp_codes.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"

#include <array>
#include <string>

namespace veldor {

namespace {

// A "Defined codes" definition counts the four fixed rows it does not hold.
constexpr std::string_view DEFINED_CODES_NAME = "Defined codes";
constexpr int DEFINED_CODES_SKIPPED = 4;

bool read_exact_i16(plat::fs::File& file, int& value)
{
    std::array<unsigned char, 2> field;
    if (file.read(field.data(), field.size()) != 2)
        return false;
    value = static_cast<std::int16_t>(field[0] | (field[1] << 8));
    return true;
}

bool skip_bytes(plat::fs::File& file, int count)
{
    if (count < 0)
        return false;
    std::string bytes(static_cast<std::size_t>(count), '\0');
    return file.read(bytes.data(), bytes.size()) == count;
}

}  // namespace

int read_vwp_codes(plat::fs::File& file, StringList& list)
{
    std::string header;
    read_counted_string(file, header, ENTRY_BUFFER_SIZE);
    if (header != VWP_HEADER) {
        cprintf("%n\nIncompatible format for .VWP file\x06\n%nPress any key ==>\x06", colour_error,
                colour_question);
        get_key(0, 0);
        file.close();
        return 0;
    }
    std::string name;
    int type = 0;
    int count = 0;
    if (read_counted_string(file, name, ENTRY_BUFFER_SIZE) < 0 || !read_exact_i16(file, type) ||
        !read_exact_i16(file, count) || count < 0) {
        file.close();
        return 0;
    }
    const int first = name.starts_with(DEFINED_CODES_NAME) ? DEFINED_CODES_SKIPPED : 0;
    std::string code;
    int length = 0;
    for (int index = first; index < count; ++index) {
        if (read_counted_string(file, code, ENTRY_BUFFER_SIZE) < 0)
            break;
        string_list_append(list, code);
        if (!read_exact_i16(file, length) || !skip_bytes(file, length))
            break;
    }
    file.close();
    return count;
}

int code_in_vwp_file(std::string_view code, plat::fs::File& file)
{
    StringList list;
    read_vwp_codes(file, list);
    return string_list_find(list, code) > 0 ? 1 : 0;
}

}  // namespace veldor
