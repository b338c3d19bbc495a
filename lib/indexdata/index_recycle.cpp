/*
 * Sends an index's files to the recycle bin together and finishes an interrupted sending, both
 * through one journal name derived from the index path.
 */
#include "indexdata/index_recycle.h"

#include "platform/trash_together.h"

namespace veldor {

std::string index_recycle_journal_name(std::string_view index_path)
{
    return std::string(index_path) + std::string(INDEX_RECYCLE_JOURNAL_EXTENSION);
}

bool recycle_index_files(std::string_view index_path, const std::vector<std::string>& files)
{
    return plat::trash::send_together(files, index_recycle_journal_name(index_path));
}

void recover_index_recycle(std::string_view index_path)
{
    // An empty path would name a bare ".rcy".
    if (!index_path.empty())
        plat::trash::finish_sending_together(index_recycle_journal_name(index_path));
}

}  // namespace veldor
