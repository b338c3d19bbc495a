#include "indexdata/keyboard_chars.h"

#include "platform/code_pages.h"

namespace veldor {

namespace {

constexpr int unicode_editing = 2000;
int keyboard_code_page = 850;

}  // namespace

int keyboard_char(char32_t ch)
{
    if (keyboard_code_page == unicode_editing)
        return static_cast<int>(ch);
    if (ch > 0xFFFF)
        return 0;
    const auto byte = plat::cp::from_unicode(keyboard_code_page, static_cast<char16_t>(ch));
    return byte ? *byte : 0;
}

void set_codepage_tables(int code_page) { keyboard_code_page = code_page; }

}  // namespace veldor
