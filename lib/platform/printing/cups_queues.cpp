/*
 * Asks the CUPS scheduler about its queues and hands files to it, with a new request for each
 * call. Lists, options and names from the library are freed before returning, so strings are
 * copied out first. A failed look-up ends in an empty list, no value or a default Paper.
 */
#include "platform/printing/cups_queues.h"

#include <cups/cups.h>

namespace veldor::plat::print::backend {

namespace {

// Hundredths of a millimetre to points.
double points(int hundredths_mm) { return hundredths_mm / 2540.0 * 72.0; }

}  // namespace

std::vector<std::string> printer_queues()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<std::string> names;
    // An instance is a saved set of options for a queue, listed under the same name; skipping it
    // keeps the queue to one entry.
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            names.emplace_back(dests[i].name);
    cupsFreeDests(count, dests);
    return names;
}

std::optional<std::string> default_queue()
{
    // A null name asks for the default destination.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return std::nullopt;
    std::string name = dest->name;
    cupsFreeDests(1, dest);
    return name;
}

Paper queue_paper(const std::string& queue)
{
    Paper paper;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest)
        return paper;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        cups_size_t size{};
        // Sizes come in hundredths of a millimetre: a Letter width of 21590 becomes 612 points. A
        // size of zero leaves the default paper in place.
        if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) && size.width > 0 &&
            size.length > 0)
            paper = {points(size.width), points(size.length), points(size.left),
                     points(size.top),   points(size.right),  points(size.bottom)};
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return paper;
}

std::string spool_pdf(const std::string& queue, const std::string& path, const std::string& title)
{
    cups_option_t* options = nullptr;
    int count = cupsAddOption("document-format", "application/pdf", 0, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), path.c_str(), title.c_str(),
                                   count, options);
    cupsFreeOptions(count, options);
    if (job > 0)
        return {};
    // An empty result would mean success, so a failure without a reason gets a text of its own.
    const char* reason = cupsLastErrorString();
    return reason && *reason ? reason : "the print job was refused";
}

}  // namespace veldor::plat::print::backend
