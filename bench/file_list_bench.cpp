// Lists a folder the way the file selector does: scans it with its folders, sorts it by name,
// draws the first page, then pages down to the end and back up again on an in-memory console
// of the usual size. Prints the milliseconds of the scan and sort, and of all the paging.
//
//   file_list_bench <folder> [pattern]

#include "console/directory_scan.h"
#include "console/file_list_sort.h"
#include "console/file_list_view.h"
#include "console/index_descriptions.h"
#include "console/screen.h"
#include "indexdata/library_state.h"
#include "platform/memory_device.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace veldor;

namespace {

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [pattern]\n", argv[0]);
        return 2;
    }
    plat::con::MemoryDevice device({80, 25});
    plat::con::set_device(&device);
    reset_library_state();
    console_init();
    const std::string path = std::string(argv[1]) + "/" + (argc > 2 ? argv[2] : "*");

    auto start = std::chrono::steady_clock::now();
    auto list = file_list_create(0);
    if (scan_directory(path, *list, SORT_BY_NAME, 1, 0) < 0)
        return 1;
    scan_index_files(*list, LIST_DATES);
    show_file_list_header(*list, 0, LIST_HEADING_ROW, LIST_DATES);
    const double scan_ms = since(start);

    start = std::chrono::steady_clock::now();
    int pages = 0;
    while (list->end < file_list_count(*list)) {
        show_file_list_header(*list, list->end, LIST_HEADING_ROW, LIST_DATES);
        ++pages;
    }
    while (list->first > 0) {
        show_file_list_header(*list, list->first - list_visible_lines(), LIST_HEADING_ROW,
                              LIST_DATES);
        ++pages;
    }
    const double paging_ms = since(start);
    plat::con::set_device(nullptr);
    std::printf("%d %.1f %d %.3f\n", file_list_count(*list), scan_ms, pages,
                pages ? paging_ms / pages : 0.0);
    return 0;
}
