// The replace text with the flag text standing for the found text: a byte for the record length,
// then the flag text, the replace text and the found text, separated by NULs.
// Properties: a replacement is never longer than the record length; it equals a plain
// left-to-right replacement of every flag text; none is given only when that would be too long.

#include "find/replace_entries.h"
#include "fuzz_support.h"

#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/program_options.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace veldor;

std::string_view next_part(std::string_view& rest)
{
    const std::size_t split = std::min(rest.find('\0'), rest.size());
    const std::string_view part = rest.substr(0, split);
    rest.remove_prefix(std::min(split + 1, rest.size()));
    return part;
}

std::string plain_replacement(std::string_view text, std::string_view flag, std::string_view found)
{
    if (flag.empty())
        return std::string(text);
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at).starts_with(flag)) {
            out += found;
            at += flag.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string flag(next_part(rest).substr(0, 10));
    const std::string replace_text(next_part(rest).substr(0, 3004));
    const std::string found(next_part(rest).substr(0, 3004));
    reset_library_state();
    RECSIZE = static_cast<std::uint16_t>(30 + data[0] * 11);
    FLAG_TEXT = flag;
    const std::optional<std::string> replacement = expand_replacement(replace_text, found);
    const std::string plain = plain_replacement(replace_text, flag, found);
    if (replacement) {
        fuzz::expect(replacement->size() <= RECSIZE);
        fuzz::expect(*replacement == plain);
    } else {
        fuzz::expect(plain.size() > RECSIZE);
    }
    reset_library_state();
    return 0;
}
