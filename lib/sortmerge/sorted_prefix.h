#pragma once
// A batch header keeps a sorted-prefix word for each order; SORT_FLAG says which is current.

#include "indexdata/batch_file.h"
#include "sortmerge/sort_settings.h"

#include <cstdint>

namespace veldor {

inline std::int32_t& current_sorted_prefix(BatchHeader& header)
{
    return SORT_FLAG == 1 ? header.sorted_letter_by_letter : header.sorted_word_by_word;
}

inline std::int32_t current_sorted_prefix(const BatchHeader& header)
{
    return SORT_FLAG == 1 ? header.sorted_letter_by_letter : header.sorted_word_by_word;
}

inline std::int32_t& other_sorted_prefix(BatchHeader& header)
{
    return SORT_FLAG == 1 ? header.sorted_word_by_word : header.sorted_letter_by_letter;
}

// After a sort: the current order's word is `s`, the other order's 0.
inline void set_sorted_prefix_words(BatchHeader& header, std::int32_t s)
{
    current_sorted_prefix(header) = s;
    other_sorted_prefix(header) = 0;
}

}  // namespace veldor
