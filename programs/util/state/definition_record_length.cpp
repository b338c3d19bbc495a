/*
 * Reads one setting, RECSIZE, from the index definition into a local variable, leaving the
 * settings in memory untouched.
 */
#include "state/definition_record_length.h"

#include "indexdata/index_definition.h"
#include "indexdata/option_text_file.h"

namespace veldor {

std::uint16_t definition_record_length()
{
    std::uint16_t length = RECSIZE;
    plat::fs::Stream stream =
        plat::fs::fopen(index_path + ".vd9", "rb", plat::fs::Share::deny_all);
    if (!stream)
        return length;
    const OptionTable rows = index_definition_options();
    // A copy of the row is pointed at the local length; the shared option table keeps its own
    // target.
    OptionDef row = rows[static_cast<std::size_t>(find_option("RECSIZE", rows))];
    row.target = &length;
    // Receives the description so that INDEX_DESCRIPTION is not overwritten.
    std::string description;
    option_def_read(stream, OptionTable(&row, 1), description, 1);
    return length;
}

}  // namespace veldor
