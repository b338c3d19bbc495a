#include "layout/output_target.h"

#include "options/layout_options.h"
#include "layout/line_output.h"
#include "layout/page_pause.h"
#include "state/output_state.h"
#include "codes/printer_codes.h"

#include "console/screen.h"
#include "platform/code_pages.h"

namespace veldor {
namespace {

// An indentation as long as an entry's longest text is never meant.
constexpr std::size_t INDENT_LIMIT = 3004;

}  // namespace

void reset_output_target() { last_indent_level = 0; }

void put_output_char(int c, plat::fs::Stream* stream)
{
    if (output_state.to_screen)
        put_screen_char(static_cast<char>(c), text_colour);
    else
        output_char(c, stream);
}

void put_screen_char(char c, std::uint16_t colour)
{
    // Line ends move the cursor; the rest of the lower half is shown as the console shows it.
    const auto byte = static_cast<std::uint8_t>(c);
    if (!screen_takes(byte))
        return;
    if (byte < 0x80)
        put_char_coloured(c, colour);
    else
        put_char_wide_coloured(plat::cp::text_to_unicode(get_output_code_page(), byte), colour);
}

void put_screen_character(char16_t c, std::uint16_t colour)
{
    if (screen_takes(c))
        put_char_wide_coloured(c, colour);
}

void indent_level(int level, plat::fs::Stream* out, int cur, int wrap)
{
    if (level < 0)
        return;
    if (IND_CODE == 1) {
        if (static_cast<std::size_t>(level) >= HEADING_LEVELS)
            return;
        // The line written out here still ends with the row of its own indentation.
        emit_text(IND_TABLE[static_cast<std::size_t>(level)], out, cur, wrap);
        last_indent_level = static_cast<std::int16_t>(level);
        return;
    }
    const std::size_t count = static_cast<std::size_t>(HEAD_INDENT < 0 ? 0 : HEAD_INDENT) *
                              static_cast<std::size_t>(level);
    if (count * space_text.size() >= INDENT_LIMIT) {
        emit_text({}, out, cur, wrap);
        return;
    }
    emit_text(make_indent(static_cast<int>(count)), out, cur, wrap);
}

}  // namespace veldor
