#include "indexdata/memory_pool.h"

#include <cstring>

namespace veldor {

namespace {

constexpr int MSG_MEMORY_FULL = -8;
constexpr int MSG_MEMORY_WAS_FULL = -24;
constexpr int MSG_TOO_BIG_FOR_AUTOSORT = -52;

}  // namespace

void allocate_memory_pool(std::size_t bytes, std::int32_t capacity)
{
    memory_pool.assign(bytes, '\0');
    entry_pointers.assign(static_cast<std::size_t>(capacity) + 2, 0);
    entry_capacity = capacity;
    pool_text_start = 0;
    pool_end = static_cast<std::uint32_t>(bytes);
    empty_pool_text();
}

void empty_pool_text()
{
    pool_text_end = pool_text_start;
    if (entry_pointers.size() > 1)
        entry_pointers[1] = pool_text_start;
}

int add_entry_text(std::string_view text, std::int32_t& count, bool /*count_disk_space*/)
{
    if (count < 1 || count >= entry_capacity)
        return INSTASORT ? MSG_TOO_BIG_FOR_AUTOSORT : MSG_MEMORY_WAS_FULL;
    if (text.size() + 1 > pool_end - pool_text_end)
        return MSG_MEMORY_FULL;
    entry_pointers[static_cast<std::size_t>(count)] = pool_text_end;
    std::memcpy(memory_pool.data() + pool_text_end, text.data(), text.size());
    memory_pool[pool_text_end + text.size()] = '\0';
    pool_text_end += static_cast<std::uint32_t>(text.size() + 1);
    ++count;
    entry_pointers[static_cast<std::size_t>(count)] = pool_text_end;
    pool_modified = true;
    return 0;
}

std::string_view pool_entry_text(std::int32_t slot)
{
    return memory_pool.data() + entry_pointers[static_cast<std::size_t>(slot)];
}

void reset_memory_pool()
{
    memory_pool = {};
    entry_pointers = {};
    entry_capacity = 0;
    pool_text_start = pool_text_end = pool_end = 0;
    pool_modified = false;
    INSTASORT = 0;
}

}  // namespace veldor
