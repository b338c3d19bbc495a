#pragma once
// Choosing where printing goes: the CUPS default queue, a queue the user picks, or PDF files
// kept under names the program gives (with no queue at all, or when VELDOR_PRINTER is "pdf").

#include "platform/print_device.h"
#include "platform/print_folders.h"

#include <memory>
#include <string>
#include <vector>

namespace veldor::plat::print {

// The name of the destination that keeps PDF files, as the printer set-up lists it.
inline constexpr const char* PDF_DESTINATION = "PDF file";

// The destination printing goes to unless the user picks another: a queue name or
// PDF_DESTINATION.
std::string default_destination();
// Every destination the user may pick: the scheduler's queues, then PDF_DESTINATION.
std::vector<std::string> destinations();
// A device printing on `destination`; the OEM set is read in `oem_code_page`. A document kept
// as a PDF file takes the first free name of `kept_names`; on PDF_DESTINATION its page is
// KEPT_PDF_PAPER.
std::unique_ptr<PageDevice> open_device(const std::string& destination, int oem_code_page,
                                        const KeptPdfNames& kept_names);

}  // namespace veldor::plat::print
