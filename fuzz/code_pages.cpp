// Code-page conversions: bytes to UTF-8 and back must give the same characters in every code
// page; arbitrary input read as UTF-8 must convert or be refused, never overrun.

#include "platform/code_pages.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor::plat;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int code_page : {437, 850, 1252}) {
        // Some glyphs stand for two bytes (0x14 and 0xF4 are both a pilcrow in 850), so the
        // round trip keeps the characters, not always the bytes.
        const std::string text = cp::to_utf8(code_page, input);
        const auto bytes = cp::from_utf8(code_page, text);
        if (!bytes || bytes->size() != input.size() || cp::to_utf8(code_page, *bytes) != text)
            std::abort();
        cp::from_utf8(code_page, input);
    }
    std::string_view rest = input;
    while (!rest.empty())
        cp::take_utf8(rest);
    return 0;
}
