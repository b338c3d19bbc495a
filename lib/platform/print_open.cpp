/*
 * Settles on a destination name and turns such a name into a device. default_destination and
 * destinations ask pdf_forced first, so a forced PDF never leads to a queue look-up; open_device
 * ignores the variable and goes by the name it is given.
 */
#include "platform/print_open.h"

#include "platform/print_cups.h"
#include "platform/print_pdf.h"

#include <cstdlib>
#include <string_view>

namespace veldor::plat::print {

namespace {

bool pdf_forced()
{
    const char* value = std::getenv("VELDOR_PRINTER");
    return value && std::string_view(value) == "pdf";
}

}  // namespace

std::string default_destination()
{
    if (pdf_forced())
        return PDF_DESTINATION;
    return default_queue().value_or(PDF_DESTINATION);
}

std::vector<std::string> destinations()
{
    std::vector<std::string> names;
    if (!pdf_forced())
        names = printer_queues();
    names.emplace_back(PDF_DESTINATION);
    return names;
}

std::unique_ptr<PageDevice> open_device(const std::string& destination, int oem_code_page,
                                        const KeptPdfNames& kept_names)
{
    // The PDF entry becomes an empty queue name, by which PdfDevice tells kept documents from
    // spooled ones.
    if (destination == PDF_DESTINATION)
        return std::make_unique<PdfDevice>(std::string(), KEPT_PDF_PAPER, oem_code_page,
                                           kept_names);
    return std::make_unique<PdfDevice>(destination, queue_paper(destination), oem_code_page,
                                       kept_names);
}

}  // namespace veldor::plat::print
