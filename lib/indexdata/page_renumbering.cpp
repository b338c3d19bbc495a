#include "indexdata/page_renumbering.h"

#include "console/message_box.h"
#include "indexdata/colours.h"
#include "indexdata/library_variant.h"
#include "indexdata/page_refs.h"
#include "sortmerge/merge_settings.h"

namespace veldor {

namespace {

enum class Numeral { neither, arabic, roman };

// Which kind of number a page or volume text is, by the value it sorts by.
Numeral numeral_kind(std::string_view text, std::int64_t& value)
{
    value = arabic_value(text);
    if (value > 0)
        return Numeral::arabic;
    value = roman_to_value(text);
    return value > 0 ? Numeral::roman : Numeral::neither;
}

// Renumbers one text by the switch `which` (1 arabic only, 2 roman only, else both).
void renumber_text(std::string& text, std::int16_t which, std::int64_t from, std::int64_t to,
                   std::int64_t by)
{
    std::int64_t value = 0;
    const Numeral kind = numeral_kind(text, value);
    if (kind == Numeral::neither || (which == 1 && kind != Numeral::arabic) ||
        (which == 2 && kind != Numeral::roman))
        return;
    // Anything outside the range keeps its text exactly as typed: letters after the number,
    // leading zeros and the case of a numeral are the user's, not ours to normalise.
    if (value < from || value > to)
        return;
    if (__builtin_add_overflow(value, by, &value)) {
        ++unrenumbered_page_count;
        return;
    }
    std::string written = kind == Numeral::roman ? value_to_roman(value)
                          : value >= 0           ? std::to_string(value)
                                                 : std::string();
    if (written.empty()) {
        ++unrenumbered_page_count;
        return;
    }
    text = std::move(written);
}

}  // namespace

void renumber_page_refs(std::string& page, std::string& volume)
{
    const bool tools = library_variant == LibraryVariant::tools;
    if (!tools && VOL_RENUM != 0 && RENUM != 0) {
        MessageBox box;
        message_box_create(box,
                           "Can't renumber volumes at the same time as pages\nVolume and page "
                           "renumbering have both been turned off\nPress any key ==>",
                           colour_error, 5, 5);
        message_box_wait(box);
        message_box_destroy(box);
        VOL_RENUM = 0;
        RENUM = 0;
        return;
    }
    if (RENUM > 0 && !page.empty() && page_value(volume) == VOLUME_TO_RENUMBER)
        renumber_text(page, RENUM, FROM, TO, BY);
    if (!tools && VOL_RENUM > 0 && !volume.empty())
        renumber_text(volume, VOL_RENUM, VOL_FROM, VOL_TO, VOLBY);
}

void reset_page_renumbering() { unrenumbered_page_count = 0; }

}  // namespace veldor
