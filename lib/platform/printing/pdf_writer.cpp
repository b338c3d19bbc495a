/*
 * Draws a document through cairo into a PDF file, then keeps the file or hands it to a print
 * queue. start_document creates the file and a surface whose output PdfStream::write puts on fd_;
 * draw and end_page work on the context cr_; end_document closes everything and decides the file's
 * fate. Failures on the way are noted in write_failed_ and open_errno_ and reported only there. A
 * document must be ended before the next starts, since start_document overwrites fd_, surface_ and
 * cr_.
 */
#include "platform/printing/pdf_writer.h"

#include "platform/code_pages.h"
#include "platform/print_charsets.h"
#include "platform/print_folders.h"
#include "platform/print_open.h"
#include "platform/print_pdf.h"
#include "platform/printing/cups_queues.h"
#include "platform/printing/font_faces.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace veldor::plat::print::backend {

namespace {

// A name taken between the program's look-up and the creation is passed over this many times.
constexpr int KEPT_NAME_ATTEMPTS = 8;

// Creates `folder`/`stem`-N.pdf for the first N not taken; the name lands in `path`.
int create_spooled(const std::string& folder, const std::string& stem, std::string& path)
{
    // O_EXCL makes the check for a free name and the creation one step, so two programs can't
    // claim the same file. With number 1 taken the second pass tries 2; an error other than EEXIST
    // ends the search, as another number would not help.
    for (int n = 1; n < 100000; ++n) {
        path = folder + "/" + stem + "-" + std::to_string(n) + ".pdf";
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Creates the first name of `kept_names` not taken, for the user to keep; the name lands in
// `path` (empty when none was given).
int create_kept(const KeptPdfNames& kept_names, std::string& path)
{
    for (int attempt = 0; attempt < KEPT_NAME_ATTEMPTS; ++attempt) {
        path = kept_names ? kept_names() : std::string();
        if (path.empty())
            break;
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // Also reached when no name was given, where errno would hold something unrelated;
    // end_document knows that case by the empty path.
    errno = EEXIST;
    return -1;
}

// Moves the file at `from` to the first free name of `kept_names`; the new path, or empty.
std::string keep_as(const std::string& from, const KeptPdfNames& kept_names)
{
    std::string to;
    // The empty file made here holds the name until rename replaces it in one step. If rename
    // fails, as it does between file systems, the placeholder is removed and `from` stays where it
    // was.
    const int fd = create_kept(kept_names, to);
    if (fd < 0)
        return {};
    ::close(fd);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        ::unlink(to.c_str());
        return {};
    }
    return to;
}

}  // namespace

// cairo's writer: every byte reaches the file, or the document is marked failed.
struct PdfStream {
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* device = static_cast<PdfWriter*>(closure);
        // write may take only part of the data: with 1000 of 4096 bytes accepted, the loop goes
        // round again for the other 3096.
        while (length > 0) {
            const ssize_t n = ::write(device->fd_, data, length);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                device->write_failed_ = true;
                return CAIRO_STATUS_WRITE_ERROR;
            }
            data += n;
            length -= static_cast<unsigned int>(n);
        }
        return CAIRO_STATUS_SUCCESS;
    }
};

PdfWriter::PdfWriter(std::string queue, Paper paper, int oem_code_page, KeptPdfNames kept_names)
    : queue_(std::move(queue)),
      paper_(paper),
      oem_code_page_(oem_code_page),
      kept_names_(std::move(kept_names))
{
}

PdfWriter::~PdfWriter()
{
    // A document still open here was abandoned: its unfinished file goes.
    const bool unfinished = fd_ >= 0;
    close_document();
    if (unfinished)
        ::unlink(path_.c_str());
    for (auto& [key, metrics] : faces_)
        cairo_font_face_destroy(metrics.face);
}

PageGeometry PdfWriter::geometry() const { return pdf_page_geometry(paper_); }

std::string PdfWriter::destination() const { return queue_.empty() ? PDF_DESTINATION : queue_; }

void PdfWriter::start_document(std::string_view name)
{
    title_ = name.empty() ? std::string("NTPrinter") : std::string(name);
    running_ = true;
    drawn_ = false;
    write_failed_ = false;
    // A document for a queue is only on its way; one kept for the user gets the usual mode.
    fd_ = queue_.empty() ? create_kept(kept_names_, path_)
                         : create_spooled(spool_folder(), title_, path_);
    if (fd_ < 0) {
        // Saved at once, because later calls may change errno before end_document words its
        // message. The document runs on with cr_ null, so draw can still note that there was
        // content.
        open_errno_ = errno;
        write_failed_ = true;
        return;
    }
    surface_ = cairo_pdf_surface_create_for_stream(&PdfStream::write, this, paper_.width,
                                                   paper_.height);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title_.c_str());
    cr_ = cairo_create(surface_);
}

const PdfWriter::FaceMetrics& PdfWriter::face_for(const CellFont& font)
{
    const auto key = std::make_tuple(font.face, font.weight, font.italic);
    auto found = faces_.find(key);
    if (found != faces_.end())
        return found->second;
    FaceMetrics metrics;
    // A null face is stored as well, so a font that was not found isn't looked up again for each
    // cell. cr_ must be set here; draw returns earlier when it is null.
    metrics.face = match_face(font.face, font.weight, font.italic);
    if (metrics.face) {
        // Measured at a size of one unit, so that the cell's size scales them directly.
        cairo_save(cr_);
        cairo_set_font_face(cr_, metrics.face);
        cairo_set_font_size(cr_, 1.0);
        cairo_font_extents_t fe;
        cairo_font_extents(cr_, &fe);
        cairo_text_extents_t te;
        cairo_text_extents(cr_, "M", &te);
        cairo_restore(cr_);
        if (fe.ascent + fe.descent > 0 && te.x_advance > 0)
            metrics = {metrics.face, fe.ascent, fe.descent, te.x_advance};
    }
    return faces_.emplace(key, metrics).first->second;
}

void PdfWriter::draw(const CellDraw& cell)
{
    if (!running_ || cell.chars_per_inch <= 0 || cell.lines_per_inch <= 0)
        return;
    // Set before the test of cr_, so that a document whose file could not be created still fails
    // if it had content. Blanks count as content too.
    drawn_ = true;
    if (!cr_)
        return;
    // At 10 characters an inch a cell is 7.2 points wide, so with a left margin of 18 column 3
    // starts at 39.6.
    const double width = 72.0 / cell.chars_per_inch;
    const double height = 72.0 / cell.lines_per_inch;
    const double x = paper_.left + cell.column * width;
    const double y = paper_.top + cell.row * height;
    // Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    cairo_set_source_rgb(cr_, (cell.colour & 0xFF) / 255.0, ((cell.colour >> 8) & 0xFF) / 255.0,
                         ((cell.colour >> 16) & 0xFF) / 255.0);
    const FaceMetrics& metrics = face_for(cell.font);
    // The face's full height is made to fill the line: ascent 0.9 and descent 0.3 in a 12-point
    // line give a scale of 10 and a baseline 9 points below the cell's top.
    const double y_scale = height / (metrics.ascent + metrics.descent);
    const double baseline = y + metrics.ascent * y_scale;
    const char32_t ch = cell.character != 0
                            ? cell.character
                            : charset_char(cell.font.charset, cell.byte, oem_code_page_);
    if (metrics.face && ch != 0 && ch != ' ') {
        std::string text;
        cp::append_utf8(text, ch);
        cairo_set_font_face(cr_, metrics.face);
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, width / metrics.advance, y_scale);
        cairo_set_font_matrix(cr_, &matrix);
        cairo_move_to(cr_, x, baseline);
        cairo_show_text(cr_, text.c_str());
    }
    // Kept apart from the glyph, so underlined blanks get their line as well. A 12-point cell
    // gives a thickness of 0.75 points; below 8 points the minimum of 0.5 holds.
    if (cell.font.underline) {
        const double thickness = std::max(height / 16.0, 0.5);
        cairo_rectangle(cr_, x, baseline + metrics.descent * y_scale * 0.4, width, thickness);
        cairo_fill(cr_);
    }
}

void PdfWriter::end_page()
{
    if (cr_)
        cairo_show_page(cr_);
}

// The order matters: finishing the surface sends the rest of the PDF through PdfStream::write,
// which needs fd_ open, and only then does the status tell whether all was written. A second call
// does nothing, since each handle is cleared.
void PdfWriter::close_document()
{
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    if (surface_) {
        cairo_surface_finish(surface_);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
            write_failed_ = true;
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    if (fd_ >= 0) {
        if (::close(fd_) != 0)
            write_failed_ = true;
        fd_ = -1;
    }
}

DocumentOutcome PdfWriter::end_document()
{
    // Both values are read before the lines below reset fd_ and running_.
    const bool opened = fd_ >= 0;
    const bool drawn = running_ && drawn_;
    running_ = false;
    close_document();
    DocumentOutcome outcome;
    // With no file and nothing drawn nothing was lost, so the failed creation goes unreported.
    if (!opened && !drawn)
        return outcome;
    if (!opened) {
        outcome.kind = DocumentOutcome::Kind::failed;
        const std::string reason = std::strerror(open_errno_);
        if (!queue_.empty())
            outcome.message = "Can't create a PDF file in " + spool_folder() + ": " + reason;
        else if (path_.empty())
            outcome.message = "Can't find a free name for the PDF file";
        else
            outcome.message = "Can't create the PDF file " + path_ + ": " + reason;
        return outcome;
    }
    if (!drawn || write_failed_) {
        ::unlink(path_.c_str());
        if (write_failed_) {
            outcome.kind = DocumentOutcome::Kind::failed;
            outcome.message = "Can't write the PDF file " + path_;
        }
        return outcome;
    }
    if (queue_.empty()) {
        outcome.kind = DocumentOutcome::Kind::kept;
        outcome.path = path_;
        return outcome;
    }
    const std::string reason = spool_pdf(queue_, path_, title_);
    if (reason.empty()) {
        ::unlink(path_.c_str());
        outcome.kind = DocumentOutcome::Kind::spooled;
        return outcome;
    }
    // The printed pages are not lost: the file is kept where the user will find it.
    outcome.kind = DocumentOutcome::Kind::failed;
    outcome.message = "Printing on " + queue_ + " failed: " + reason;
    std::string kept = keep_as(path_, kept_names_);
    // When no kept name could be used, the file stays in the spool folder and that path is
    // reported.
    outcome.path = kept.empty() ? path_ : kept;
    return outcome;
}

}  // namespace veldor::plat::print::backend
