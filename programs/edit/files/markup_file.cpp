/*
 * Writes and reads the hypertext markup settings as a version text followed by twelve fields. One
 * list, fields(), points at the global variables in file order, and writing and reading both walk
 * it, so the two cannot disagree on the order. Each value goes into its variable as soon as it is
 * read, so a failure part way leaves the earlier fields changed.
 */
#include "files/markup_file.h"

#include "console/start_values.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <array>
#include <variant>

namespace veldor {

namespace {

// One field after the version: a text, or a number kept within its range.
struct Field {
    std::variant<std::string*, std::int16_t*> target;
    std::int16_t minimum = 0;
    std::int16_t maximum = 0;
};

// The order is the file format: moving or inserting an entry would send the values of existing
// files to the wrong variables.
std::array<Field, 12> fields()
{
    return {{
        {&markup_description},
        {&ADD_HYPERTEXT_MARKINGS, 0, 1},
        {&HTEXT_BEFORE},
        {&HTEXT_AFTER},
        {&CLIP_HTEXT_BEFORE},
        {&CLIP_HTEXT_AFTER},
        {&NUMERICAL_FIELD_WIDTH, 0, MAX_NUMERICAL_FIELD_WIDTH},
        {&xref_link_before},
        {&xref_link_after},
        {&xref_text_after},
        {&xref_target_before},
        {&xref_target_after},
    }};
}

// Cuts the text to 99 characters, which leaves room for a terminator in the 100 that reading
// allows.
bool write_text(plat::fs::File& file, std::string_view text)
{
    return write_counted_string(file, text.substr(0, MARKUP_TEXT_SIZE - 1)) >= 0;
}

bool write_field(plat::fs::File& file, const Field& field)
{
    if (auto* text = std::get_if<std::string*>(&field.target))
        return write_text(file, **text);
    return write_i16(file, *std::get<std::int16_t*>(field.target));
}

// A number out of range is not a failure: a stored width of 21 becomes 20, and -4 becomes 0.
bool read_field(plat::fs::File& file, const Field& field)
{
    if (auto* text = std::get_if<std::string*>(&field.target))
        return read_counted_string_to(file, **text, MARKUP_TEXT_SIZE);
    const auto number = read_i16(file);
    if (!number)
        return false;
    *std::get<std::int16_t*>(field.target) = std::clamp(*number, field.minimum, field.maximum);
    return true;
}

}  // namespace

// Covers three of the twelve fields; resetting leaves the other nine as they are.
const StartValues markup_settings_start_values{markup_description, xref_target_before,
                                               xref_target_after};

void reset_markup_settings()
{
    markup_settings_start_values.restore();
}

bool write_markup_fields(plat::fs::File& file)
{
    if (!write_text(file, markup_version))
        return false;
    for (const Field& field : fields())
        if (!write_field(file, field))
            return false;
    return true;
}

void read_markup_fields(plat::fs::File& file)
{
    std::string version;
    if (read_counted_string(file, version, ENTRY_BUFFER_SIZE) < 0)
        return;
    for (const Field& field : fields())
        if (!read_field(file, field))
            return;
}

}  // namespace veldor
