/*
 * Writes the unicode table or, for any other kind, the keywords to an HTML page beside the index
 * and hands its path to the help browser.
 */
#include "indexdata/list_in_browser.h"

#include "console/help_pages.h"
#include "indexdata/index_definition.h"
#include "indexdata/keyword_list.h"
#include "indexdata/word_lists.h"
#include "indexdata/unicode_table.h"

#include <string>

namespace veldor {

void show_list_in_browser(int kind)
{
    const bool unicode = kind == LIST_UNICODE_TABLE;
    const std::string path = index_path + (unicode ? "_uni.htm" : "_kwd.htm");
    const int written = unicode ? unicode_table_html(unicode_table, path)
                                : keyword_list_write_html(keyword_table, path);
    // Nothing is opened after a failed write.
    if (written < 0)
        return;
    open_in_help_browser(path);
}

}  // namespace veldor
