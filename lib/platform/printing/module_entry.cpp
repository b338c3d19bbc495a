// The printing module's one exported symbol: the table through which the platform library
// reaches cairo, fontconfig and CUPS.

#include "platform/print_backend.h"
#include "platform/printing/cups_queues.h"
#include "platform/printing/font_faces.h"
#include "platform/printing/pdf_writer.h"

namespace veldor::plat::print::backend {
namespace {

std::unique_ptr<PageDevice> make_pdf_device(const std::string& queue, const Paper& paper,
                                            int oem_code_page, const KeptPdfNames& kept_names)
{
    return std::make_unique<PdfWriter>(queue, paper, oem_code_page, kept_names);
}

const PrintBackend table = {
    .version = PRINT_BACKEND_VERSION,
    .printer_queues = &printer_queues,
    .default_queue = &default_queue,
    .queue_paper = &queue_paper,
    .spool_pdf = &spool_pdf,
    .fixed_pitch_families = &fixed_pitch_families,
    .matched_file = &matched_file,
    .make_pdf_device = &make_pdf_device,
};

}  // namespace
}  // namespace veldor::plat::print::backend

extern "C" __attribute__((visibility("default"))) const veldor::plat::print::PrintBackend*
veldor_print_backend()
{
    return &veldor::plat::print::backend::table;
}
