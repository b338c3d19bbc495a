#pragma once
// The text files a user translation table or a mapping table is loaded from. A translation
// file holds one term per line (at most 14 characters), the first line term 0. A mapping file
// holds one entry per line, quoted ("12","Twelve") or plain (12, Twelve): a signed number and
// a text of at most 19 characters. Either file holds at most 1000 lines; reading stops at the
// first line that cannot be taken, and the entries read before it stay.

#include "options/layout_options.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::size_t TRANSLATION_TERM_MAX = CUSTOM_ITEM_ROOM - 1;
inline constexpr std::size_t MAPPING_TEXT_MAX = MAPPING_TEXT_ROOM - 1;

// Why reading a table file stopped before its end, with the line, text or count to show.
struct TableFileStop {
    enum class Reason { none, line_too_long, too_many, cannot_interpret };
    Reason reason = Reason::none;
    std::string detail;
};

// One line of a mapping file: its number and text, or nothing when it is in neither form (a
// quoted line too short to hold its closing quote is in neither). The text is as long as the
// line gives it; the caller checks it against its room.
struct MappingLine {
    std::int32_t value = 0;
    std::string text;
};
bool parse_mapping_line(std::string_view line, MappingLine& entry);

// Reads the file into the table (its count first set to 0).
TableFileStop read_translation_file(CustomTable& terms, std::int16_t& count,
                                    plat::fs::Stream& stream);
TableFileStop read_mapping_file(VolumeMapping& mapping, plat::fs::Stream& stream);

// The same into CUSTOM or MAPPING table `table`, with the reason for a stop shown on the last
// row until a key.
void load_translation_file(int table, plat::fs::Stream& stream);
void load_mapping_file(int table, plat::fs::Stream& stream);

}  // namespace veldor
