/*
 * Text helpers that keep to fixed capacities, together with a few questions about drives and
 * folders. The sized functions work out the new length first and return -1 with the target
 * unchanged when it does not fit; a capacity includes one place for a terminator. Those on strings
 * build their result apart and move it in at the end, while the span version of replace_all works
 * inside the caller's buffer.
 */
#include "console/string_helpers.h"

#include "indexdata/index_definition.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace veldor {

namespace {

// Both prepends: build the result before touching the text, so a prefix taken from the text
// itself stays valid.
template <typename String, typename View>
int prepend_sized(String& text, View prefix, std::size_t capacity)
{
    // A text of 3 and a prefix of 2 need a capacity of 6, the terminator included; 5 is refused.
    if (text.size() + prefix.size() + 1 > capacity)
        return -1;
    String result;
    result.reserve(text.size() + prefix.size());
    result.append(prefix);
    result.append(text);
    text = std::move(result);
    return 0;
}

template <typename String, typename View>
int copy_sized(String& destination, View source, std::size_t capacity)
{
    if (source.size() + 1 > capacity)
        return -1;
    // The copy is made first, so a source that is a view of the destination stays valid.
    String copy(source);
    destination = std::move(copy);
    return 0;
}

// Changes A to Z only, whatever the locale. Going through unsigned char keeps bytes from 0x80 up
// positive, so they sort after the letters.
unsigned char lower_letter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

int compare_ignoring_case(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = lower_letter(a[i]) - lower_letter(b[i]);
        if (d != 0)
            return d;
    }
    // With equal beginnings the shorter text comes first: "ab" before "ABC".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

int find_text(std::string_view text, std::string_view part)
{
    const std::size_t at = text.find(part);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Works from left to right and does not search the replacement again, so putting "aa" for "a"
// ends. The text is replaced only once the whole result is known to fit in RECSIZE.
int replace_all(std::string& text, std::string_view find, std::string_view replacement)
{
    // An empty search text would match everywhere without moving on.
    if (find.empty())
        return 0;
    std::size_t at = text.find(find);
    if (at == std::string::npos)
        return 0;
    const std::size_t limit = RECSIZE;
    std::string work;
    std::size_t from = 0;
    while (at != std::string::npos) {
        // `work` only grows, so once it passes the limit no later match could bring it back under.
        if (work.size() + (at - from) + replacement.size() > limit)
            return -1;
        work.append(text, from, at - from);
        work.append(replacement);
        from = at + find.size();
        at = text.find(find, from);
    }
    if (work.size() + (text.size() - from) > limit)
        return -1;
    work.append(text, from, std::string::npos);
    text = std::move(work);
    return 0;
}

// Counts the matches first, so the final length is known before a byte moves. `find` and
// `replacement` must lie outside the buffer, which is shifted and overwritten while they are still
// in use.
int replace_all(std::span<char> buffer, std::size_t& length, std::string_view find,
                std::string_view replacement)
{
    if (find.empty())
        return 0;
    const std::string_view text(buffer.data(), length);
    std::size_t count = 0;
    for (std::size_t at = text.find(find); at != std::string_view::npos;
         at = text.find(find, at + find.size()))
        ++count;
    if (count == 0)
        return 0;
    // The matches are taken off before the replacements are added, so the unsigned sum cannot go
    // below zero. "a,b,c" with "--" for "," gives 5 - 2 + 4 = 7.
    const std::size_t new_length = length - count * find.size() + count * replacement.size();
    // The extra place is for the NUL written at the end.
    if (new_length > RECSIZE || new_length + 1 > buffer.size())
        return -1;
    // A growing text is first moved to the end of its new length; the copy from the front then
    // never overtakes text it has still to read.
    const std::size_t source = new_length > length ? new_length - length : 0;
    // In the example the text moves up by 7 - 5 = 2. Each replacement uses up one byte of that
    // gap, so `write` meets `read` only after the last match. A text that does not grow stays at
    // 0.
    std::memmove(buffer.data() + source, buffer.data(), length);
    std::size_t read = source;
    std::size_t write = 0;
    const std::size_t end = source + length;
    while (read < end) {
        // Searching on from the end of the last match finds the same matches as the count did.
        const std::size_t at = std::string_view(buffer.data() + read, end - read).find(find);
        const std::size_t plain = at == std::string_view::npos ? end - read : at;
        std::memmove(buffer.data() + write, buffer.data() + read, plain);
        write += plain;
        read += plain;
        if (at == std::string_view::npos)
            break;
        if (!replacement.empty())
            std::memcpy(buffer.data() + write, replacement.data(), replacement.size());
        write += replacement.size();
        read += find.size();
    }
    buffer[new_length] = '\0';
    length = new_length;
    return 0;
}

int str_prepend(std::string& text, std::string_view prefix, std::size_t capacity)
{
    return prepend_sized(text, prefix, capacity);
}

int wstr_prepend(std::u16string& text, std::u16string_view prefix, std::size_t capacity)
{
    return prepend_sized(text, prefix, capacity);
}

int str_copy_sized(std::string& destination, std::string_view source, std::size_t capacity)
{
    return copy_sized(destination, source, capacity);
}

int wstr_copy_sized(std::u16string& destination, std::u16string_view source,
                    std::size_t capacity)
{
    return copy_sized(destination, source, capacity);
}

std::u16string& widen_text(std::u16string& destination, std::string_view source)
{
    std::u16string wide(source.size(), u'\0');
    // Each byte becomes the code unit of the same value, with no code page involved. Without the
    // unsigned cast a signed char 0xE9 would widen to 0xFFE9 and not to 0x00E9.
    for (std::size_t i = 0; i < source.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(source[i]));
    destination = std::move(wide);
    return destination;
}

// "/home/books/index.vd9" in a room of 15 leaves 12 places after the dots, the tail
// "ks/index.vd9". It is cut to its first separator, giving ".../index.vd9", so no folder name
// appears in part. A tail without a separator is kept whole.
std::string path_in_room(std::string_view path, int room)
{
    if (static_cast<int>(path.size()) <= room)
        return std::string(path);
    constexpr std::string_view cut = "...";
    const auto kept = static_cast<std::size_t>(std::max(room - static_cast<int>(cut.size()), 0));
    std::string_view tail = path.substr(path.size() - std::min(kept, path.size()));
    const auto separator = std::find_if(tail.begin(), tail.end(), plat::fs::is_path_separator);
    if (separator != tail.end())
        tail.remove_prefix(static_cast<std::size_t>(separator - tail.begin()));
    return std::string(cut) + std::string(tail);
}

void sort_string_pointers(std::span<std::string> texts)
{
    // A bubble sort that stops after a pass without an exchange: the lists are short and often
    // already in order.
    for (std::size_t end = texts.size(); end > 1; --end) {
        bool exchanged = false;
        for (std::size_t i = 0; i + 1 < end; ++i) {
            if (compare_ignoring_case(texts[i], texts[i + 1]) > 0) {
                std::swap(texts[i], texts[i + 1]);
                exchanged = true;
            }
        }
        if (!exchanged)
            break;
    }
}

std::int64_t drive_free_space(int drive_number)
{
    // A network drive gets a fixed figure without asking the file system.
    if (drive_number == NETWORK_DRIVE_NUMBER)
        return 1'000'000'000;
    const std::int64_t bytes = plat::fs::free_bytes();
    // A negative answer is reported as no free space.
    return bytes < 0 ? 0 : bytes;
}

int drive_current_dir(int /*drive_number*/, std::string& output)
{
    constexpr std::size_t room = 256;
    const std::string folder = plat::fs::current_folder();
    if (folder.empty() || !plat::fs::is_path_separator(folder.front()))
        return -1;
    // The leading separator is left out: "/home/x" gives "home/x", and the root gives an empty
    // text with a result of 0. On -1 `output` is not touched.
    const std::string_view rest = std::string_view(folder).substr(1);
    if (rest.size() >= room)
        return -1;
    output.assign(rest);
    return 0;
}

}  // namespace veldor
