#pragma once
// Where a printed document is kept when it is not printed on a queue (no CUPS printer, "PDF
// file" chosen, or the queue refused it): beside the index, as "<index>.<nnn>.pdf", numbered as
// the quick RTF and text files are, never in whatever folder the program was started from.

#include "platform/print_device.h"

#include <memory>
#include <string>

namespace veldor {

// The name a document printed now would be kept under: the first free "<index>.<nnn>.pdf"
// beside the index, or in VELDOR_PDF_DIR when that is set; "veldor" stands for the index's name
// in the default folder while no index is open. Empty when every number is taken.
std::string next_kept_pdf_name();

// A device printing on `destination` (a queue or "PDF file") that keeps its PDF files so.
std::unique_ptr<plat::print::PageDevice> open_print_device(const std::string& destination);

}  // namespace veldor
