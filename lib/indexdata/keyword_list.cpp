#include "indexdata/keyword_list.h"

#include "platform/files.h"

#include <string>

namespace veldor {

int keyword_list_write_html(const KeywordList& list, std::string_view path)
{
    plat::fs::Stream stream = plat::fs::fopen_replacing(path, true);
    if (!stream)
        return -1;
    std::string page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=windows-1252\">\n<title>Keywords</title></head><body><pre>"
        "Keyword\t\tExpanded\n\n";
    for (int n = 1; n <= keyword_list_count(list); ++n)
        page.append(*keyword_list_key(list, n))
            .append("\t\t")
            .append(*keyword_list_expansion(list, n))
            .append("\n");
    page.append("</pre>\n</body>\n</html>");
    return stream.write(page) && stream.close() ? 0 : -1;
}

}  // namespace veldor
