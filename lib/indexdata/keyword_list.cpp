#include "indexdata/keyword_list.h"

#include "indexdata/unicode_codes.h"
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
    // The page says it is in Windows 1252, so the texts are turned into it from the code page.
    std::string key;
    std::string expansion;
    for (int n = 1; n <= keyword_list_count(list); ++n) {
        codes_to_ansi(key, *keyword_list_key(list, n), std::string::npos);
        codes_to_ansi(expansion, *keyword_list_expansion(list, n), std::string::npos);
        page.append(key).append("\t\t").append(expansion).append("\n");
    }
    page.append("</pre>\n</body>\n</html>");
    return stream.write(page) && stream.close() ? 0 : -1;
}

}  // namespace veldor
