#pragma once
// The entries too long for a shorter record length, shown one by one for the user to shorten
// or split into several copies that fit; each copy passes the checks of an edited entry and
// stays in the entry's batch.

#include <functional>
#include <string_view>

namespace veldor {

// How the editing works, from 12 rows above the bottom; with `wait`, until a key is pressed.
void show_overlength_editing_help(bool wait);

enum class OverlengthOutcome {
    finished,  // the entry's copies (perhaps none) are written
    abandon,   // the user abandons the change of length
};

// Edits the entry `text` of `batch` (record `record`, shown as the progress) until the user
// finishes it or abandons the change. Each copy that passes, fits `new_length` and stays in
// the batch goes to `write_copy`; the original itself is not written.
OverlengthOutcome edit_overlength_entry(std::string_view text, int batch, int record,
                                        int new_length,
                                        const std::function<void(std::string_view)>& write_copy);

}  // namespace veldor
