/*
 * Puts a device in front of the printing module that can be used even when the module is not
 * there. Calls go on to writer_ once it exists; otherwise running_ and drawn_ note whether a
 * document had content, and end_document turns that into a failure.
 */
#include "platform/print_pdf.h"

#include "platform/print_backend.h"
#include "platform/print_open.h"

namespace veldor::plat::print {

PdfDevice::PdfDevice(std::string queue, Paper paper, int oem_code_page, KeptPdfNames kept_names)
    : queue_(std::move(queue)),
      paper_(paper),
      oem_code_page_(oem_code_page),
      kept_names_(std::move(kept_names))
{
}

PdfDevice::~PdfDevice() = default;

std::string PdfDevice::destination() const
{
    return queue_.empty() ? PDF_DESTINATION : queue_;
}

void PdfDevice::start_document(std::string_view name)
{
    // One writer serves all documents of the device; while there is none, each start tries again.
    if (!writer_)
        if (const PrintBackend* backend = print_backend())
            writer_ = backend->make_pdf_device(queue_, paper_, oem_code_page_, kept_names_);
    running_ = true;
    drawn_ = false;
    if (writer_)
        writer_->start_document(name);
}

void PdfDevice::start_page()
{
    if (writer_)
        writer_->start_page();
}

void PdfDevice::draw(const CellDraw& cell)
{
    if (writer_)
        writer_->draw(cell);
    else if (running_)
        drawn_ = true;
}

void PdfDevice::end_page()
{
    if (writer_)
        writer_->end_page();
}

DocumentOutcome PdfDevice::end_document()
{
    if (writer_)
        return writer_->end_document();
    DocumentOutcome outcome;
    // An empty document loses nothing without the module, so it gets the default outcome.
    if (running_ && drawn_) {
        outcome.kind = DocumentOutcome::Kind::failed;
        outcome.message = print_backend_error();
    }
    running_ = drawn_ = false;
    return outcome;
}

}  // namespace veldor::plat::print
