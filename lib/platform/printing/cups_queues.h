#pragma once
// The print queues of the CUPS scheduler: which there are, which is the default, the paper
// each takes, and handing a finished PDF file to one.

#include "platform/print_cups.h"

#include <optional>
#include <string>
#include <vector>

namespace veldor::plat::print::backend {

// The queues the scheduler offers (none when no scheduler runs).
std::vector<std::string> printer_queues();
// The user's default queue, or none.
std::optional<std::string> default_queue();
// The default paper of `queue` and its margins; Letter without margins when unknown.
Paper queue_paper(const std::string& queue);
// Spools the PDF file at `path` to `queue` as a job named `title`. Empty on success, else
// the scheduler's reason.
std::string spool_pdf(const std::string& queue, const std::string& path, const std::string& title);

}  // namespace veldor::plat::print::backend
