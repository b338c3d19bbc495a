/*
 * Reads the codes out of a .VWP definition in three layers: parsing alone, parsing with a message
 * and closing, and a search for one code. The returned count is the one stored in the file, so it
 * can differ from the number of codes appended to the list.
 */
#include "indexdata/vwp_codes.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"

#include <string>

namespace veldor {

namespace {

// A "Defined codes" definition counts the four fixed rows it does not hold.
constexpr std::string_view DEFINED_CODES_NAME = "Defined codes";
constexpr int DEFINED_CODES_SKIPPED = 4;

}  // namespace

int parse_vwp_codes(plat::fs::File& file, StringList& list)
{
    std::string header;
    // The result needs no check: a header that was cut short fails the comparison below.
    read_counted_string(file, header, ENTRY_BUFFER_SIZE);
    if (header != VWP_HEADER)
        return VWP_INCOMPATIBLE;
    std::string name;
    if (read_counted_string(file, name, ENTRY_BUFFER_SIZE) < 0)
        return 0;
    const auto type = read_i16(file);
    const auto count = read_i16(file);
    if (!type || !count || *count < 0)
        return 0;
    // With a count of 10 the loop runs from 4 to 9 and reads six records.
    const int first = name.starts_with(DEFINED_CODES_NAME) ? DEFINED_CODES_SKIPPED : 0;
    std::string code;
    for (int index = first; index < *count; ++index) {
        if (read_counted_string(file, code, ENTRY_BUFFER_SIZE) < 0)
            break;
        // Appended before its length is read, so a code whose trailing bytes are missing still
        // gets into the list.
        string_list_append(list, code);
        const auto length = read_i16(file);
        if (!length || !skip(file, *length))
            break;
    }
    return *count;
}

int read_vwp_codes(plat::fs::File& file, StringList& list)
{
    const int count = parse_vwp_codes(file, list);
    if (count == VWP_INCOMPATIBLE) {
        cprintf("%n\nIncompatible format for .VWP file\x06\n%nPress any key ==>\x06", colour_error,
                colour_question);
        await_key();
    }
    file.close();
    return count == VWP_INCOMPATIBLE ? 0 : count;
}

int code_in_vwp_file(std::string_view code, plat::fs::File& file)
{
    StringList list;
    read_vwp_codes(file, list);
    return string_list_find(list, code) > 0 ? 1 : 0;
}

}  // namespace veldor
