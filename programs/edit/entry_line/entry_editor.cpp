// The entry line's editor over the 8-bit line editor; see the header.
#include "entry_line/entry_editor.h"

#include "console/edit_state.h"
#include "console/line_editor.h"

namespace veldor {

KeyCode edit_entry_text(std::string_view prompt, std::string& text, int row, int start,
                        int maximum, int mode)
{
    LineEditOptions options;
    options.row = row;
    options.start = start;
    options.maximum = maximum;
    options.mode = mode;
    const KeyCode key = edit_line(prompt, text, options);
    yank_offset = edit_offset;
    return key;
}

}  // namespace veldor
