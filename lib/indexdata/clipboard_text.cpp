/*
 * Copies program text to the clipboard, converting it to Windows characters first when the option
 * asks.
 */
#include "indexdata/clipboard_text.h"

#include "indexdata/file_primitives.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_codes.h"
#include "platform/clipboard.h"

#include <string>

namespace veldor {

int set_clipboard_text(std::string_view text)
{
    plat::clip::copy_text(std::string(text));
    return 0;
}

int copy_text_to_clipboard(std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(ENTRY_BUFFER_SIZE)) {
        set_clipboard_text(text);
        return -1;
    }
    if (TRANSLATE_TO_ANSI_FOR_CLIPBOARD) {
        // The conversion fills a string of its own, so when it fails the untouched original is
        // still there to copy.
        std::string ansi;
        if (codes_to_ansi(ansi, text) >= 0)
            return set_clipboard_text(ansi);
    }
    return set_clipboard_text(text);
}

}  // namespace veldor
