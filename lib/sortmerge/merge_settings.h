#pragma once
// The settings of the merge definition that say how cross-references are written, with the
// values the programs start with before a merge definition file is read.

#include <cstdint>
#include <string>

namespace veldor {

// The text that begins a see-also reference.
inline std::string SEE_TEXT = " ^see also^ ";
// Where see-also references stand: 0 a subheading of their own, 1 before the page references,
// 2 after them.
inline std::int16_t SEE_TYPE = 0;
// See-also references are being moved from after the page references to before them, so page
// references that stand before a see-also reference are taken as the entry's.
inline std::int16_t RE_MERGE = 0;
// The text written in front of a see-also reference.
inline std::string BEFORE_SEE_ALSO = ",";
// The text that begins a see reference.
inline std::string SEE = " ^see^ ";
// The text between the targets of one cross-reference.
inline std::string SEE_SEPARATOR = "; ";
// Where roman page numbers go among an entry's references: 0 float before, 1 to the start,
// 2 to the end, 3 float after.
inline std::int16_t ROMAN_POS = 1;
// 1: range ends are shortened by the house style, 0: kept as typed.
inline std::int16_t SQUASH = 1;

inline void reset_merge_settings()
{
    SEE_TEXT = " ^see also^ ";
    SEE_TYPE = 0;
    RE_MERGE = 0;
    BEFORE_SEE_ALSO = ",";
    SEE = " ^see^ ";
    SEE_SEPARATOR = "; ";
    ROMAN_POS = 1;
    SQUASH = 1;
}

}  // namespace veldor
