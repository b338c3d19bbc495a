/*
 * Forwards font questions to the table of the printing module. When print_backend() gives null
 * both functions answer with an empty value, so callers need no check of their own.
 */
#include "platform/print_fonts.h"

#include "platform/print_backend.h"

namespace veldor::plat::print {

std::vector<std::string> fixed_pitch_families()
{
    const PrintBackend* backend = print_backend();
    return backend ? backend->fixed_pitch_families() : std::vector<std::string>{};
}

std::string matched_file(const std::string& family, int weight, bool italic)
{
    const PrintBackend* backend = print_backend();
    return backend ? backend->matched_file(family, weight, italic) : std::string();
}

}  // namespace veldor::plat::print
