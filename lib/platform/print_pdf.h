#pragma once
// A page device that writes each document as a PDF file: every character is drawn in a
// fontconfig face of fixed pitch, stretched to fill its cell. A document for a print queue is
// written to a temporary file and spooled; one for no queue is kept under the first free name
// the program gives. The drawing is done by the printing module, loaded when the first document
// starts; without it a document on which something was drawn fails with the reason.

#include "platform/print_cups.h"
#include "platform/print_device.h"
#include "platform/print_folders.h"

#include <memory>
#include <string>

namespace veldor::plat::print {

// The resolution the printable area is measured in; cells are placed in points regardless.
inline constexpr int PDF_PIXELS_PER_INCH = 600;

// The printable area of `paper` at PDF_PIXELS_PER_INCH.
inline PageGeometry pdf_page_geometry(const Paper& paper)
{
    const auto pixels = [](double pt) { return static_cast<int>(pt / 72.0 * PDF_PIXELS_PER_INCH); };
    return {pixels(paper.width - paper.left - paper.right),
            pixels(paper.height - paper.top - paper.bottom), PDF_PIXELS_PER_INCH,
            PDF_PIXELS_PER_INCH};
}

class PdfDevice : public PageDevice {
public:
    // `queue` empty: documents are kept as PDF files under the first free name of
    // `kept_names` (as is a document the queue refuses). Characters in the OEM set are read in
    // `oem_code_page`.
    PdfDevice(std::string queue, Paper paper, int oem_code_page, KeptPdfNames kept_names);
    ~PdfDevice() override;
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    PageGeometry geometry() const override { return pdf_page_geometry(paper_); }
    void start_document(std::string_view name) override;
    void start_page() override;
    void draw(const CellDraw& cell) override;
    void end_page() override;
    DocumentOutcome end_document() override;
    std::string destination() const override;

private:
    std::string queue_;
    Paper paper_;
    int oem_code_page_;
    KeptPdfNames kept_names_;
    // The module's device, made when the first document starts; null without the module.
    std::unique_ptr<PageDevice> writer_;
    // Without the module: whether a document runs and something was drawn on it.
    bool running_ = false;
    bool drawn_ = false;
};

}  // namespace veldor::plat::print
