#pragma once
// The page device that writes each document as a PDF file with cairo: every character is
// drawn in a fontconfig face of fixed pitch, stretched to fill its cell. A document for a
// print queue is written to a temporary file and spooled; one for no queue is kept under the
// first free name the program gives.

#include "platform/print_cups.h"
#include "platform/print_device.h"
#include "platform/print_folders.h"

#include <map>
#include <string>
#include <tuple>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace veldor::plat::print::backend {

class PdfWriter : public PageDevice {
public:
    PdfWriter(std::string queue, Paper paper, int oem_code_page, KeptPdfNames kept_names);
    ~PdfWriter() override;
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    PageGeometry geometry() const override;
    void start_document(std::string_view name) override;
    void start_page() override {}
    void draw(const CellDraw& cell) override;
    void end_page() override;
    DocumentOutcome end_document() override;
    std::string destination() const override;

private:
    struct FaceMetrics {
        cairo_font_face_t* face = nullptr;
        double ascent = 0.8;  // per unit of font size
        double descent = 0.2;
        double advance = 0.6;
    };
    const FaceMetrics& face_for(const CellFont& font);
    void close_document();

    std::string queue_;
    Paper paper_;
    int oem_code_page_;
    KeptPdfNames kept_names_;
    int fd_ = -1;
    int open_errno_ = 0;
    bool write_failed_ = false;
    bool running_ = false;
    bool drawn_ = false;
    std::string path_;
    std::string title_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::map<std::tuple<std::string, int, bool>, FaceMetrics> faces_;

    friend struct PdfStream;
};

}  // namespace veldor::plat::print::backend
