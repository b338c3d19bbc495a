// Stand-in until the settings files are built: nothing is read or written.
#include "settings_files.h"

namespace veldor {

int save_markup_file(std::string_view) { return 0; }
int load_markup_file(plat::fs::File& file) { return file.close() ? 0 : -1; }
int save_macros_file(std::string_view) { return 0; }
int load_macros_file(plat::fs::File& file) { return file.close() ? 0 : -1; }
int save_authority_options(std::string_view) { return 0; }
int load_authority_options(plat::fs::Stream&) { return 0; }

}  // namespace veldor
