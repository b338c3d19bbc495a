/*
 * Words the report on a batch left alone, dropping the table text's trailing blanks so that single
 * spaces join the parts.
 */
#include "sortmerge/batch_left.h"

#include "indexdata/message_table.h"

namespace veldor {

std::string batch_left_line(int message, int batch, std::string_view left)
{
    std::string cause = error_message(message)->message;
    while (!cause.empty() && cause.back() == ' ')
        cause.pop_back();
    return cause + " therefore batch " + std::to_string(batch) + " left " + std::string(left);
}

}  // namespace veldor
