#pragma once
// Renumbering the pages of one volume, or the volumes, of the references a merge reads.

#include <cstdint>
#include <string>

namespace veldor {

// Pages and volumes that renumbering left alone because their new number cannot be written: a
// roman page whose new value has no numeral (0 or less, above 3000), an arabic one that would
// fall below 0 (its minus sign would read as a range), a sum beyond 64 bits. Counted so that
// the merge can report them; the caller sets it to 0 before a run.
inline std::int32_t unrenumbered_page_count = 0;

// Renumbers a reference's page (as RENUM, FROM, TO, BY within VOLUME_TO_RENUMBER) and its
// volume (as VOL_RENUM, VOL_FROM, VOL_TO, VOLBY), both in place. Only a page or volume of the
// kind selected whose value lies in the range changes: it is written back from its new value,
// roman in lower case. Every other text stays byte for byte. Both switched on at once: a box
// says so, both are turned off and nothing changes. The tools' build renumbers pages only and
// never shows the box.
void renumber_page_refs(std::string& page, std::string& volume);

void reset_page_renumbering();

}  // namespace veldor
