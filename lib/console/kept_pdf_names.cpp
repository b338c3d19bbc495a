#include "console/kept_pdf_names.h"

#include "console/nt_printer.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/subprogram_routines.h"
#include "platform/files.h"
#include "platform/print_open.h"

#include <cstdlib>
#include <optional>

namespace veldor {

namespace {

// Stands for the index's name while none is open.
constexpr const char* NO_INDEX_NAME = "veldor";

// VELDOR_PDF_DIR in the programs' code page, like every name inside them; empty when unset.
std::string pdf_folder_override()
{
    const char* dir = std::getenv("VELDOR_PDF_DIR");
    if (!dir || !*dir)
        return {};
    std::string folder;
    return plat::fs::from_native(dir, folder) ? folder : dir;
}

}  // namespace

std::string next_kept_pdf_name()
{
    std::string base = index_path.empty() ? default_dir + "/" + NO_INDEX_NAME : index_path;
    if (const std::string folder = pdf_folder_override(); !folder.empty())
        base = folder + "/" + base.substr(base.rfind('/') + 1);
    const std::optional<std::string> name = make_unique_file_name(base, "pdf", '.');
    return name ? plat::fs::to_native(*name) : std::string();
}

std::unique_ptr<plat::print::PageDevice> open_print_device(const std::string& destination)
{
    return plat::print::open_device(destination, printer_oem_code_page(), next_kept_pdf_name);
}

}  // namespace veldor
