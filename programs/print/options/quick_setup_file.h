#pragma once
// Quick setup files (".QSU"): the layout as an editable text file, one option a line by its
// mnemonic, tables one row a line. Loading one changes only the options and rows it names.

#include "platform/files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// The description of the quick setup file last saved or loaded.
inline std::string qsu_description = "unknown description";
inline constexpr std::size_t QSU_DESCRIPTION_ROOM = 255;

// The file's text with LF line ends (written to disk as CR LF).
std::string quick_setup_text();

// Writes the file, replacing an old one only once the new one is written whole. 0, or -1 when
// it could not be created or written.
int save_qsu_file(std::string_view name);

// Reads a quick setup file from `stream` and closes it. Lines that do not fit their option are
// passed over one by one; numbers end within their menu limits. Always 0.
int load_qsu_file(plat::fs::Stream& stream);

// The decimal number at the start of `text`, which then moves past the digits and the
// character behind them. Nothing when `text` does not begin with a digit.
std::optional<std::int32_t> parse_number(std::string_view& text);

}  // namespace veldor
