/*
 * Treats an empty TMPDIR like a missing one, so the result is never empty.
 */
#include "platform/print_folders.h"

#include <cstdlib>

namespace veldor::plat::print {

std::string spool_folder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

}  // namespace veldor::plat::print
