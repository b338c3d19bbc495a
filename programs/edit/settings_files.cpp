#include "settings_files.h"

#include "authority_options.h"
#include "indexdata/option_text_file.h"

namespace veldor {

// Stand-ins until the markup and macros files are built: nothing is read or written.
int save_markup_file(std::string_view) { return 0; }
int load_markup_file(plat::fs::File& file) { return file.close() ? 0 : -1; }
int save_macros_file(std::string_view) { return 0; }
int load_macros_file(plat::fs::File& file) { return file.close() ? 0 : -1; }

int save_authority_options(std::string_view file_name)
{
    return option_def_write(file_name, authority_options(), AUTHORITY_DESCRIPTION);
}

int load_authority_options(plat::fs::Stream& stream)
{
    return option_def_read(stream, authority_options(), AUTHORITY_DESCRIPTION,
                           AUTHORITY_DESCRIPTION_SIZE);
}

void reset_settings_files()
{
    reset_authority_options();
}

}  // namespace veldor
