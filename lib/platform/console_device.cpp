#include "platform/console_device.h"

#include "platform/code_pages.h"

#include <stdexcept>
#include <vector>

namespace veldor::plat::con {

void Device::write_bytes(int col, int row, std::string_view bytes, std::uint16_t attr)
{
    const int code_page = output_code_page();
    std::vector<Cell> cells;
    cells.reserve(bytes.size());
    for (char b : bytes)
        cells.push_back({cp::to_unicode(code_page, static_cast<std::uint8_t>(b)), attr});
    write_cells(col, row, cells);
}

namespace {
Device* current_device = nullptr;
}  // namespace

Device& device()
{
    // Reaching the console before start-up chose a back-end is a programming error, not a
    // condition to recover from.
    if (!current_device)
        throw std::logic_error("no console device installed");
    return *current_device;
}

void set_device(Device* d) { current_device = d; }

Device* installed_device() { return current_device; }

}  // namespace veldor::plat::con
