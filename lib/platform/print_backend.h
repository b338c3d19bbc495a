#pragma once
// The printing back end (cairo, fontconfig and CUPS) lives in a module of its own,
// libveldor_printing.so, loaded at the first call that needs it: a program that never prints
// never maps those libraries. The module's one entry, PRINT_BACKEND_ENTRY, returns the table
// below; the functions of print_cups.h, print_fonts.h and print_pdf.h call through it.

#include "platform/print_cups.h"
#include "platform/print_device.h"
#include "platform/print_folders.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veldor::plat::print {

// Raised whenever the table changes, so that a stale module is refused rather than called.
inline constexpr int PRINT_BACKEND_VERSION = 2;
inline constexpr const char* PRINT_BACKEND_ENTRY = "veldor_print_backend";
inline constexpr const char* PRINT_MODULE_NAME = "libveldor_printing.so";

struct PrintBackend {
    int version = PRINT_BACKEND_VERSION;
    std::vector<std::string> (*printer_queues)() = nullptr;
    std::optional<std::string> (*default_queue)() = nullptr;
    Paper (*queue_paper)(const std::string& queue) = nullptr;
    std::string (*spool_pdf)(const std::string& queue, const std::string& path,
                             const std::string& title) = nullptr;
    std::vector<std::string> (*fixed_pitch_families)() = nullptr;
    std::string (*matched_file)(const std::string& family, int weight, bool italic) = nullptr;
    // A device writing PDF documents for `queue` (empty: kept under the first free name of
    // `kept_names`, which also names a document the queue refused).
    std::unique_ptr<PageDevice> (*make_pdf_device)(const std::string& queue, const Paper& paper,
                                                   int oem_code_page,
                                                   const KeptPdfNames& kept_names) = nullptr;
};

using PrintBackendEntry = const PrintBackend* (*)();

// The files the module is looked for in, in order: VELDOR_PRINT_MODULE alone when it is set,
// else the module beside the running program, then the one in the build tree.
std::vector<std::string> print_module_candidates();

// The back end, loaded at the first call; null when no candidate loads.
const PrintBackend* print_backend();
// Why the back end could not be loaded, for the user; empty when it was.
std::string print_backend_error();
// Forgets the outcome of the last load, so that the next call looks again (for tests that
// point VELDOR_PRINT_MODULE elsewhere). A loaded module stays mapped.
void reset_print_backend();

}  // namespace veldor::plat::print
