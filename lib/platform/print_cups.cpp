/*
 * Forwards each queue function to the table of the printing module, with a fallback when
 * print_backend() returns null. The module is loaded by whichever call comes first.
 */
#include "platform/print_cups.h"

#include "platform/print_backend.h"

namespace veldor::plat::print {

// Without the printing module there is no scheduler to ask: no queues, no default, Letter.

std::vector<std::string> printer_queues()
{
    const PrintBackend* backend = print_backend();
    return backend ? backend->printer_queues() : std::vector<std::string>{};
}

std::optional<std::string> default_queue()
{
    const PrintBackend* backend = print_backend();
    return backend ? backend->default_queue() : std::nullopt;
}

Paper queue_paper(const std::string& queue)
{
    const PrintBackend* backend = print_backend();
    return backend ? backend->queue_paper(queue) : Paper{};
}

std::string spool_pdf(const std::string& queue, const std::string& path, const std::string& title)
{
    const PrintBackend* backend = print_backend();
    // An empty string would mean success, so the fallback has to be the load error, which is not
    // empty when no module loaded.
    return backend ? backend->spool_pdf(queue, path, title) : print_backend_error();
}

}  // namespace veldor::plat::print
