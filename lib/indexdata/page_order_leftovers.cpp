/*
 * Builds the exact names of temporary files that page sorting and pagination can leave beside an
 * index, and deletes them.
 */
#include "indexdata/page_order_leftovers.h"

#include "platform/files.h"

namespace veldor {

std::string page_run_file_name(std::string_view index_path, int run)
{
    return std::string(index_path) + "PGNO" + std::to_string(run) + ".$$$";
}

std::string first_pages_file_name(std::string_view index_path)
{
    // The slash is kept, so "books/atlas" gives "books/paginate.dat".
    const std::size_t slash = index_path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::string(index_path.substr(0, slash + 1)) + "paginate.dat";
}

void remove_stale_page_runs(std::string_view index_path)
{
    // Run numbers start at 1 and include PAGE_RUNS_MOST.
    for (int run = 1; run <= PAGE_RUNS_MOST; ++run)
        plat::fs::remove_exact(page_run_file_name(index_path, run));
}

void remove_page_order_leftovers(std::string_view index_path)
{
    remove_stale_page_runs(index_path);
    const std::string first_pages = first_pages_file_name(index_path);
    // An index path without a folder gives an empty name, so there is nothing to remove.
    if (!first_pages.empty())
        plat::fs::remove_replacement_leftovers(first_pages);
}

}  // namespace veldor
