/*
 * Names the disk sort's temporary files and clears them away. Cleaning up after a sort goes by the
 * shared slots in run_files and deletes only what is still open there, while clearing leftovers
 * has no open files to go by and works from names alone.
 */
#include "sortmerge/run_files.h"

#include "indexdata/batch_file.h"
#include "sortmerge/sort_settings.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace veldor {

// The run must be 1 to max_temp_files, as the index is not checked: run 1 gives slot 0, run 12
// slot 11.
RunFile& run_file(int run) { return run_files[static_cast<std::size_t>(run - 1)]; }

std::string run_file_name(std::string_view index_path, int run)
{
    std::string name(1, static_cast<char>(DRIVE));
    // substr(1) would throw on an empty path.
    if (!index_path.empty())
        name.append(index_path.substr(1));
    name += std::to_string(run);
    name += ".$$$";
    return name;
}

std::string merged_file_name(std::string_view index_path)
{
    return std::string(index_path) + ".!!!";
}

void remove_stale_sort_files(std::string_view index_path)
{
    for (int run = 1; run <= max_runs; ++run)
        plat::fs::remove_exact(run_file_name(index_path, run));
    plat::fs::remove_exact(merged_file_name(index_path));
    // The new batch files an in-memory sort was writing beside its batches.
    for (int batch = 1; batch <= cross_reference_batch; ++batch)
        plat::fs::remove_replacement_leftovers(batch_file_name(index_path, batch));
}

void remove_run_files(std::string_view index_path)
{
    for (int run = 1; run <= max_temp_files; ++run) {
        RunFile& slot = run_file(run);
        if (!slot.file.is_open())
            continue;
        slot.file.close();
        // The exact name: never another file that differs only in case.
        std::error_code ignored;
        // With the error code a failed delete does not throw, so the later slots are still closed
        // and removed.
        std::filesystem::remove(plat::fs::to_native(run_file_name(index_path, run)), ignored);
    }
    sort_run_count = -1;
}

void reset_run_files()
{
    for (RunFile& slot : run_files)
        slot.file.close();
    sort_run_count = -1;
}

}  // namespace veldor
