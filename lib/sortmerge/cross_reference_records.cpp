// Batch 12's records as their sort reads them; see the header.
#include "sortmerge/cross_reference_records.h"

namespace veldor {

std::size_t find_xref_code(std::string_view record)
{
    for (char code = 1; code <= XREF_LAST_CODE; ++code)
        if (const std::size_t at = record.find(code); at != std::string_view::npos)
            return at;
    return std::string_view::npos;
}

std::string_view xref_record_target(std::string_view record)
{
    return record.substr(0, find_xref_code(record));
}

}  // namespace veldor
