/*
 * Builds, recognises and rotates the numbered file names of backups. Building and recognising both
 * cut the chosen name with numbered_base, so they agree on where the stem ends. A caller takes a
 * free name from unique_backup_name, writes the file, then passes the returned number to
 * rotate_cumulative_backups.
 */
#include "indexdata/backup_names.h"

#include "platform/files.h"

#include <algorithm>

namespace veldor {

namespace {

std::string numbered_base(std::string_view name)
{
    // Only a dot after the last separator counts as the start of an extension. In
    // "/books.old/BOOK" the last dot is at 6 and start is 11, so a dot is appended instead of the
    // folder name being cut.
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (plat::fs::is_path_separator(name[i]))
            start = i + 1;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < start)
        return std::string(name) + '.';
    return std::string(name.substr(0, dot + 1));
}

}  // namespace

std::string base36_digits(int number)
{
    constexpr std::string_view digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text(3, '0');
    // Digits are filled from the right: 36 leaves 0 in the last place, then 1 in the middle one,
    // giving 010. Places not reached keep their '0'.
    for (int place = 2; place >= 0 && number > 0; --place, number /= 36)
        text[static_cast<std::size_t>(place)] = digits[static_cast<std::size_t>(number % 36)];
    return text;
}

std::string with_extension(std::string_view name, std::string_view extension)
{
    return numbered_base(name) + std::string(extension);
}

std::string numbered_backup_name(std::string_view name, int number, std::string_view extension)
{
    return numbered_base(name) + base36_digits(number) + std::string(extension);
}

bool is_numbered_backup_name(std::string_view file_name, std::string_view name,
                             std::string_view extension)
{
    std::string_view last = name;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (plat::fs::is_path_separator(name[i]))
            last = name.substr(i + 1);
    const std::string base = numbered_base(last);
    constexpr std::size_t digits = 3;
    // The exact length comes first: it keeps base, digits and extension from overlapping and makes
    // the iterator range below valid.
    if (file_name.size() != base.size() + digits + extension.size() ||
        !file_name.starts_with(base) || !file_name.ends_with(extension))
        return false;
    return std::all_of(file_name.begin() + static_cast<std::ptrdiff_t>(base.size()),
                       file_name.begin() + static_cast<std::ptrdiff_t>(base.size() + digits),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

int unique_backup_name(std::string& name, std::string_view extension)
{
    for (int number = 0; number < BACKUP_NUMBERS; ++number) {
        std::string candidate = numbered_backup_name(name, number, extension);
        if (!plat::fs::exists(candidate)) {
            name = std::move(candidate);
            return number;
        }
    }
    return -1;
}

std::string rotate_cumulative_backups(std::string_view name, int number,
                                      std::string_view extension, int kept)
{
    // With kept 5, number 4 stays as it is and number 5 starts the shift. The minimum of 1 also
    // ensures that number - 1 is not negative below.
    if (number < std::max(kept, 1))
        return numbered_backup_name(name, number, extension);
    plat::fs::remove(numbered_backup_name(name, 0, extension));
    // The order must be upward: removing 000 frees the name for 001, and each rename frees the
    // name that the next one needs.
    for (int older = 1; older <= number; ++older)
        plat::fs::rename(numbered_backup_name(name, older, extension),
                         numbered_backup_name(name, older - 1, extension));
    return numbered_backup_name(name, number - 1, extension);
}

}  // namespace veldor
