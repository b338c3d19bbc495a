#include "platform/print_folders.h"

#include <unistd.h>

#include <cstdlib>

namespace veldor::plat::print {

std::string pdf_folder()
{
    if (const char* dir = std::getenv("VELDOR_PDF_DIR"); dir && *dir)
        return dir;
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? buffer : ".";
}

std::string spool_folder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

}  // namespace veldor::plat::print
