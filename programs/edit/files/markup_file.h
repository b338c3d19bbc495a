#pragma once
// The hypertext markup file (".htx"): the texts put around page numbers and cross-references
// when an index becomes linked HTML. Binary, no framing but the fields themselves, in order:
//
//   counted string  version ("7.00 markup definition"; read and not checked)
//   counted string  markup_description
//   i16             ADD_HYPERTEXT_MARKINGS
//   counted strings HTEXT_BEFORE, HTEXT_AFTER, CLIP_HTEXT_BEFORE, CLIP_HTEXT_AFTER
//   i16             NUMERICAL_FIELD_WIDTH
//   counted strings xref_link_before, xref_link_after, xref_text_after, xref_target_before,
//                   xref_target_after
//
// Counted strings are a 16-bit length and the bytes; numbers 16-bit little-endian. Every text
// holds at most MARKUP_TEXT_SIZE - 1 characters. The page-number texts belong to the index
// definition and the xref link texts to the merge settings; the rest are here.

#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::string_view markup_version = "7.00 markup definition";
inline constexpr std::size_t MARKUP_TEXT_SIZE = 100;
// The widest page number the markings pad with leading zeros.
inline constexpr std::int16_t MAX_NUMERICAL_FIELD_WIDTH = 20;

inline std::string markup_description = "Default HTML";
// The texts a cross-reference's target is wrapped in as a hypertext anchor.
inline std::string xref_target_before = "{<a NAME=\"#";
inline std::string xref_target_after = "\"></a>}";

void reset_markup_settings();

// Writes every field; false when one was not written whole.
bool write_markup_fields(plat::fs::File& file);
// Reads the fields in order into their variables: texts cut to fit, the flag to 0 or 1, the
// field width to 0..MAX_NUMERICAL_FIELD_WIDTH. The first field the file does not hold whole
// ends the reading; it and the fields after it keep their values.
void read_markup_fields(plat::fs::File& file);

}  // namespace veldor
