#pragma once
// The settings of the merge definition that say how cross-references are written, with the
// values the programs start with before a merge definition file is read.

#include "console/start_values.h"

#include <cstdint>
#include <string>

namespace veldor {

inline constexpr const char* MERGE_VERSION_TEXT = "8.00 Merge definition";
// The merge definition's version text and the user's description of it (its file's first line).
inline std::string MERGE_DEF = MERGE_VERSION_TEXT;
inline std::string MERGE_DESCRIPTION = "default";
// Each batch is merged into a new file that then takes the batch's place.
inline std::int16_t NEW_FILE = 1;
// Headings that differ only in case stay apart.
inline std::int16_t RESPECT_CASE = 0;
// Batches that are not wholly sorted are merged too.
inline std::int16_t MERGE_UNSORTED = 0;
// Entries whose cross-references were found bad are tagged after a merge: 0 not, 1 with
// XREF_TAG and the term not found, 2 with XREF_TAG alone.
inline std::int16_t TAG_XREF = 0;
// Merged entries with page or volume numbers outside the acceptable ranges are tagged.
inline std::int16_t TAG_PAGES_OUT_OF_RANGE = 0;
// The code page the capitals table was made for; kept in merge definitions for older versions.
inline std::int16_t CAPS_CODE_PAGE = 850;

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
// The text between two targets of one cross-reference.
inline std::string SEE_SEPARATOR = "; ";

// Placement of page references of one volume, each 0 float before, 1 to the start, 2 to the
// end, 3 float after: roman pages, annotated ones (a brace group), bold and underlined ones.
inline std::int16_t ROMAN_POS = 1;
inline std::int16_t ANNOTATE = 3;
inline std::int16_t BOLD_POS = 3;
inline std::int16_t UNL_POS = 3;
// References of equal page order by the text of their brace groups.
inline std::int16_t SORT_WIGGLE = 1;
// A page written "{-}5" counts as -5.
inline std::int16_t ACCOUNT_FOR_MINUS = 0;
// Consecutive pages become a range; references inside a range are swallowed by it.
inline std::int16_t COMPRESS = 0;
inline std::int16_t CONSUME = 0;
// Range ends are shortened in the house style SQUASH_TYPE (0 to 6); off, they stay as typed.
inline std::int16_t SQUASH = 1;
inline std::int16_t SQUASH_TYPE = 3;
// The volume is repeated at the end of a range.
inline std::int16_t PRESERVE_VOLUME = 0;
// Volume numbers: 0 left alone, 1 inserted where missing, 2 removed, 3 inserted before the
// annotation. NEW_VOLUME_TEXT is the volume inserted.
inline std::int16_t INSERT_VOLUME_NUMBER = 0;
inline std::string NEW_VOLUME_TEXT;
// Markup that an old index wrote around volume and page together ("^10.10^") is completed
// around each ("^10^.^10^"). Not kept in any file; one merge only.
inline std::int16_t insert_missing_volume_markup = 0;
// The merge menu's name for the same switch.
inline std::int16_t& fix_old_volume_markup = insert_missing_volume_markup;
// Page renumbering (0 none, 1 arabic, 2 roman, 3 both) of the pages FROM to TO of volume
// VOLUME_TO_RENUMBER (0: pages without volume), by BY.
inline std::int16_t RENUM = 0;
inline std::int64_t FROM = 0;
inline std::int64_t TO = 0;
inline std::int64_t BY = 0;
inline std::int64_t VOLUME_TO_RENUMBER = 0;
// Volume renumbering, as RENUM, of the volumes VOL_FROM to VOL_TO by VOLBY.
inline std::int16_t VOL_RENUM = 0;
inline std::int64_t VOL_FROM = 0;
inline std::int64_t VOL_TO = 0;
inline std::int64_t VOLBY = 0;
// Ranges that run backwards are tagged with XREF_TAG in a merge.
inline std::int16_t TAG_BAD_PAGE_RANGES = 0;
inline std::string XREF_TAG = "{!!}";
// Cross-references are checked after a merge: 0 none, 1 present, 2 matched.
inline std::int16_t CROSS_REFERENCE = 0;
// Cross-reference targets are written as hypertext links. One merge only.
inline std::int16_t insert_xref_links = 0;
// The editing program's name for the same switch.
inline std::int16_t& xref_hypertext_tags = insert_xref_links;
// The texts a cross-reference target is wrapped in as a hypertext link (the hypertext markup
// definition's "Text before xref link ", "Text after xref link " and "Text after xref text ").
inline std::string xref_link_before = "{<a href=\"#";
inline std::string xref_link_after = "\">}";
inline std::string xref_text_after = "{</a>}";
// Merge messages also go to the printer.
inline std::int16_t PRINT_MESSAGE = 0;

inline const StartValues merge_settings_start_values{MERGE_DEF, MERGE_DESCRIPTION, NEW_FILE,
    RESPECT_CASE, MERGE_UNSORTED, TAG_XREF, TAG_PAGES_OUT_OF_RANGE, CAPS_CODE_PAGE, SEE_TEXT,
    SEE_TYPE, RE_MERGE, BEFORE_SEE_ALSO, SEE, SEE_SEPARATOR, ROMAN_POS, ANNOTATE, BOLD_POS, UNL_POS,
    SORT_WIGGLE, ACCOUNT_FOR_MINUS, COMPRESS, CONSUME, SQUASH, SQUASH_TYPE, PRESERVE_VOLUME,
    INSERT_VOLUME_NUMBER, NEW_VOLUME_TEXT, insert_missing_volume_markup, RENUM, FROM, TO, BY,
    VOLUME_TO_RENUMBER, VOL_RENUM, VOL_FROM, VOL_TO, VOLBY, TAG_BAD_PAGE_RANGES, XREF_TAG,
    CROSS_REFERENCE, insert_xref_links, xref_link_before, xref_link_after, xref_text_after,
    PRINT_MESSAGE};

inline void reset_merge_settings()
{
    merge_settings_start_values.restore();
}

}  // namespace veldor
