#include "indexdata/keyword_list.h"

namespace veldor {

// The keyword list itself comes with the word lists; until then there is no page to write.
int keyword_list_html(std::string_view /*path*/) { return -1; }

}  // namespace veldor
