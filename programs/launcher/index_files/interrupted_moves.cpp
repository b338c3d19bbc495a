/*
 * Looks through a folder for rename and recycle journals and hands the index path of each to the
 * matching recovery call.
 */
#include "index_files/interrupted_moves.h"

#include "index_files/index_family.h"

#include "indexdata/index_recycle.h"
#include "indexdata/index_rename.h"

namespace veldor {

void finish_interrupted_index_moves(const std::string& folder)
{
    // An empty folder stays empty, as a lone "/" would search the root.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (std::string name : files_beginning_with(prefix, "")) {
        // A journal still being written ends in '0'.
        if (name.ends_with('0'))
            name.pop_back();
        const std::string index_path = prefix + name.substr(0, name.rfind('.'));
        if (name.ends_with(INDEX_RENAME_JOURNAL_EXTENSION))
            recover_index_rename(index_path);
        else if (name.ends_with(INDEX_RECYCLE_JOURNAL_EXTENSION))
            recover_index_recycle(index_path);
    }
}

}  // namespace veldor
