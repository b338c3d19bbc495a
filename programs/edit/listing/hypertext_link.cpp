// Opening the page an entry's hypertext link names; see entry_list.h.
#include "listing/entry_list.h"

#include "console/error_display.h"
#include "console/help_pages.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/pattern_matcher.h"

#include <optional>

namespace veldor {

void open_hypertext_link(std::string_view text)
{
    std::optional<std::size_t> start;
    const std::size_t length = pattern_find(text, "<a href=\"", start);
    const std::size_t from = start ? *start + length : text.size();
    const std::size_t end = length == 0 ? std::string_view::npos : text.find('"', from);
    if (end == std::string_view::npos || end == from) {
        show_error(MSG_CANT_WORK_OUT_LINK, ERROR_HELP_BOX);
        return;
    }
    // An index without a folder for its pages keeps them beside itself, in the default folder.
    show_help(text.substr(from, end - from), HTML_FOLDER.empty() ? default_dir : HTML_FOLDER);
}

}  // namespace veldor
