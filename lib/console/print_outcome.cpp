/*
 * Turns the outcome of a printed document into a short note and shows it in a message box until a
 * key is pressed. print_outcome_text joins the pieces, which append_cut breaks by character count,
 * not between words. show_print_outcome takes the width from the screen and opens no box for an
 * empty note.
 */
#include "console/print_outcome.h"

#include "console/message_box.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "platform/files.h"

#include <algorithm>

namespace veldor {

namespace {

using Kind = plat::print::DocumentOutcome::Kind;

// A path as the console shows it: in the console's code page where it can be.
std::string shown_path(const std::string& native)
{
    std::string name;
    return plat::fs::from_native(native, name) ? name : native;
}

// Appends `text` as lines of at most `width` characters.
void append_cut(std::string& note, const std::string& text, int width)
{
    // A width of zero or less counts as 1, since a step of 0 would never end the loop.
    const std::size_t step = static_cast<std::size_t>(std::max(width, 1));
    for (std::size_t at = 0; at < text.size(); at += step) {
        if (!note.empty())
            note += '\n';
        note += text.substr(at, step);
    }
}

}  // namespace

std::string print_outcome_text(const plat::print::DocumentOutcome& outcome, int width)
{
    std::string note;
    switch (outcome.kind) {
    case Kind::none:
    // Returning here skips the closing prompt, so the note stays empty and the caller knows there
    // is nothing to show.
    case Kind::spooled: return note;
    case Kind::kept:
        append_cut(note, "Printed to the PDF file", width);
        append_cut(note, shown_path(outcome.path), width);
        break;
    case Kind::failed:
        // An empty message adds no line, because the loop in append_cut never runs for it.
        append_cut(note, outcome.message, width);
        if (!outcome.path.empty()) {
            append_cut(note, "The PDF file is kept as", width);
            append_cut(note, shown_path(outcome.path), width);
        }
        break;
    }
    append_cut(note, "Press any key", width);
    return note;
}

bool show_print_outcome(const plat::print::DocumentOutcome& outcome, int top_row)
{
    const std::string note = print_outcome_text(outcome, screen_cols - 4);
    if (note.empty())
        return false;
    MessageBox box;
    message_box_create(box, note, colour_information_box, -1, top_row);
    message_box_wait(box);
    message_box_destroy(box);
    return true;
}

}  // namespace veldor
