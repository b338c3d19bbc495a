// The file of new entries the index could not take; see the header.
#include "add/unsaved_entries.h"

#include "indexdata/index_definition.h"
#include "platform/files.h"

namespace veldor {

std::string unsaved_entries_name() { return index_path + "_unsaved.VBK"; }

bool keep_unsaved_entries(std::span<const std::string> texts)
{
    plat::fs::Stream file = plat::fs::fopen(unsaved_entries_name(), "a");
    if (!file)
        return false;
    bool written = true;
    for (const std::string& text : texts)
        written = written && file.write(text) && file.put('\n');
    return file.close() && written;
}

std::string unsaved_entries_note(bool kept)
{
    return (kept ? "New entries kept in " : "New entries could not be kept in ") +
           unsaved_entries_name();
}

}  // namespace veldor
