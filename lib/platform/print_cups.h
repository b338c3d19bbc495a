#pragma once
// The print queues of the CUPS scheduler: which there are, which is the default, the paper
// each takes, and handing a finished PDF file to one.

#include <optional>
#include <string>
#include <vector>

namespace veldor::plat::print {

// A sheet and its unprintable margins, in points (1/72 inch).
struct Paper {
    double width = 612;  // US Letter unless a queue says otherwise
    double height = 792;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The unprintable margin of a common office printer, a quarter inch: a document kept as a PDF
// file is laid out inside it, where a printer would put it.
inline constexpr double KEPT_PDF_MARGIN = 18;
// The sheet of a document kept as a PDF file: Letter with that margin all round.
inline constexpr Paper KEPT_PDF_PAPER = {612, 792, KEPT_PDF_MARGIN, KEPT_PDF_MARGIN,
                                         KEPT_PDF_MARGIN, KEPT_PDF_MARGIN};

// The queues the scheduler offers (none when no scheduler runs).
std::vector<std::string> printer_queues();
// The user's default queue, or none.
std::optional<std::string> default_queue();
// The default paper of `queue` and its margins; Letter without margins when unknown.
Paper queue_paper(const std::string& queue);
// Spools the PDF file at `path` to `queue` as a job named `title`. Empty on success, else
// the scheduler's reason.
std::string spool_pdf(const std::string& queue, const std::string& path, const std::string& title);

}  // namespace veldor::plat::print
