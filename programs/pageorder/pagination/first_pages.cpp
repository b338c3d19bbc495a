/*
 * Turns the bytes of the chapter file into first pages and back, without opening a file itself.
 * Both directions use the same layout: chapter c's eight bytes start at 2 + 8 * (c - 1).
 */
#include "pagination/first_pages.h"

#include "indexdata/file_primitives.h"

namespace veldor {

bool parse_first_pages(std::string_view bytes, FirstPages& pages)
{
    if (bytes.size() < 2)
        return false;
    const auto count = load_le<std::int16_t>(bytes.data());
    // The count's range is tested first, so a negative one never reaches the unsigned size; three
    // chapters need exactly 26 bytes.
    if (count < 1 || count > MOST_CHAPTERS ||
        bytes.size() != 2 + 8 * static_cast<std::size_t>(count))
        return false;
    // Filled aside, so a negative page midway leaves `pages` untouched.
    FirstPages read;
    read.count = count;
    for (int c = 1; c <= count; ++c) {
        const auto first =
            load_le<std::int64_t>(bytes.data() + 2 + 8 * static_cast<std::size_t>(c - 1));
        // No chapter begins before the book: such a page comes from a damaged file.
        if (first < 0)
            return false;
        read.first[static_cast<std::size_t>(c)] = first;
    }
    pages = read;
    return true;
}

std::string first_pages_bytes(const FirstPages& pages)
{
    std::string out(2 + 8 * static_cast<std::size_t>(pages.count), '\0');
    store_le(out.data(), pages.count);
    for (int c = 1; c <= pages.count; ++c)
        store_le(out.data() + 2 + 8 * static_cast<std::size_t>(c - 1),
                 pages.first[static_cast<std::size_t>(c)]);
    return out;
}

}  // namespace veldor
