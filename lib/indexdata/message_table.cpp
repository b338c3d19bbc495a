/*
 * Looks up the text and help page that belong to a numeric message code. error_message sorts a
 * code into one of three separate ranges: a system cause, an added message, or a row of the main
 * table, whose usable length and one wording depend on library_variant. Each range has its own
 * array, and the code's distance from the start of its range gives the subscript, so the order of
 * rows is part of the data. The rows handed out are never freed while the program runs normally,
 * so callers get plain pointers and own nothing. is_completion_message works apart from this, on a
 * short list of codes.
 */
#include "indexdata/message_table.h"

#include "indexdata/library_variant.h"
#include "platform/error_text.h"

#include <algorithm>
#include <string>

namespace veldor {

namespace {

// Stands in every row that has no help topic of its own, the system causes included, so a reader
// of help_page finds a page name there too and needs no special case.
constexpr const char* not_ready_page = "help_page_not_ready.htm";
// Shared by code -74 and all the added messages, which all refuse an entry over its page numbers.
// The part after # must match an anchor in the help page letter for letter; the tests compare this
// whole string for -74.
constexpr const char* entry_structure_page =
    "entry_structure_help.htm#If_the_last_part_of_the_entry_contains_a_number";
// Used by code -7 alone, whose text tells the user to put a leading number in braces; the tests
// hold this string too.
constexpr const char* number_first_page =
    "entry_structure_help.htm#A_heading_that_begins_with_a_number";

// The tools' build words this one row differently.
constexpr ErrorMessage tools_unicode_unsupported{
    "Unicode character not currently supported by VELDOR\nPlease contact us to have it added ",
    not_ready_page};

// The array takes its size from this list, so a code is added by writing it here and nowhere else
// in this file. The order is free because the list is searched from end to end. The tests count
// eleven completion codes among those of the table, so a change here must be matched there.
constexpr std::array completion_codes{
    MSG_SAVING_COMPLETE,     MSG_MERGE_COMPLETED,     MSG_SORT_COMPLETED,
    MSG_SORT_MERGE_COMPLETED, MSG_PAGINATION_COMPLETED, MSG_PRINTING_COMPLETED,
    MSG_INDEX_WRITTEN,       MSG_XREF_CHECK_COMPLETE, MSG_UTILITY_COMPLETED,
    MSG_PAGE_SORT_COMPLETED, MSG_PAGE_SORT_REMOVED};

// The rows of the system's causes, their texts taken once; row n holds cause n.
struct SystemErrorRows {
    // Owns the characters that the message pointers in `rows` point to. A text must not be changed
    // once its row is filled, or the pointer in that row may be left dangling.
    std::array<std::string, SYSTEM_ERROR_CAUSES> texts;
    // Holds pointers into `texts` of this same object. A copy of the whole struct would still
    // point into the object it was copied from, so the one instance is built in place and used by
    // address.
    std::array<ErrorMessage, SYSTEM_ERROR_CAUSES> rows;
    // Fills all the causes in one go, so that a later lookup is only a subscript and two messages
    // can be held at the same time without one overwriting the other.
    SystemErrorRows()
    {
        // Cause 0 is left out: its row is not filled, and no code leads to it, since
        // is_system_error_code accepts codes strictly below MSG_SYSTEM_ERROR_BASE. The last cause
        // filled is 255, which belongs to the lowest code accepted.
        for (int cause = 1; cause < SYSTEM_ERROR_CAUSES; ++cause) {
            const auto n = static_cast<std::size_t>(cause);
            // A blank at its end, as the table's own messages have before what follows them.
            texts[n] = plat::error_text(cause) + " ";
            // The pointer is taken only after the text has its final value, because the assignment
            // above may move the characters to other storage.
            rows[n] = {texts[n].c_str(), not_ready_page};
        }
    }
};

// Expects a code that is_system_error_code has accepted; the subscript is not checked again here.
// error_message makes that check before it calls.
const ErrorMessage* system_error_row(int code)
{
    // Built at the first call that needs it and kept until the program ends, so a run without such
    // a failure never asks for the texts, and a returned row stays valid however many calls
    // follow.
    static const SystemErrorRows system_rows;
    // Undoes system_error_code: for code -1005 the subscript is -1000 + 1005 = 5, the row of cause
    // 5.
    return &system_rows.rows[static_cast<std::size_t>(MSG_SYSTEM_ERROR_BASE - code)];
}

// The texts of the added messages: row n holds code MSG_ADDED_BASE - 1 - n.
constexpr std::array<ErrorMessage, ADDED_MESSAGE_COUNT> added_messages{{
    {"Pages before an x-ref: type two entries; a heading's number takes ~!~ (F7)",
     entry_structure_page},
    {"The number ending the x-ref reads as a page: type ~!~ after it (F7)", entry_structure_page},
    {"Pages after an x-ref: type two entries; a target's number takes ~!~ (F7)",
     entry_structure_page},
}};

}  // namespace

// Code -32 has no message of its own.
const std::array<ErrorMessage, ERROR_MESSAGE_COUNT> error_messages{{
    {"Unmatched \x02" "{ ", not_ready_page},  // -1
    {"Unmatched } ", not_ready_page},  // -2
    {"^ not matched in each heading and page reference", not_ready_page},  // -3
    {"\\ not matched in each heading and page reference", not_ready_page},  // -4
    {"~ not matched in each heading and page reference", not_ready_page},  // -5
    {"Entry exceeds maximum length\n\nTo change the record length go to the\nUtilities menu and select\n\nC - Change maximum length of entries\n", not_ready_page},  // -6
    {"First letter not recognized: type a leading number in braces, {1930s} slump ",
     number_first_page},  // -7
    {"Memory full\n\nYou may be able to allocate more\nmemory to VELDOR by using the -M\noption on the command line.\n\nSee documentation for details.\n\n", not_ready_page},  // -8
    {"Entry too long if keywords are replaced\n\nTo change the record length go to the\n\nUtilities menu and select\n\nC - Change maximum length of entries\n", not_ready_page},  // -9
    {"No previous entry ", not_ready_page},  // -10
    {"Entry too long if duplicated\n\nTo change the record length go to the\nUtilities menu and select\n\nC - Change maximum length of entries\n", not_ready_page},  // -11
    {"Not enough headings ", not_ready_page},  // -12
    {"Can't merge temporary page numbers ", not_ready_page},  // -13
    {"Add page number or press <RETURN> ", not_ready_page},  // -14
    {"Can't use this file name ", not_ready_page},  // -15
    {"Disk full ", not_ready_page},  // -16
    {"Can't find program file ", not_ready_page},  // -17
    {"Saving complete ", not_ready_page},  // -18
    {"Directory full ", not_ready_page},  // -19
    {"Too many keywords ", not_ready_page},  // -20
    {"Disk or directory full ", not_ready_page},  // -21
    {"No extensions to file name allowed ", not_ready_page},  // -22
    {"Can't find file ", not_ready_page},  // -23
    {"Memory was full - now written to disk\n\nYou may be able to allocate more\nmemory to VELDOR by using the -M\noption on the command line.\n\nSee documentation for details.\n\n", not_ready_page},  // -24
    {"Merge completed ", not_ready_page},  // -25
    {"Not enough memory to load keywords\n\nYou may be able to allocate more\nmemory to VELDOR by using the -M\noption on the command line.\n\nSee documentation for details.\n\n", not_ready_page},  // -26
    {"Sort completed ", not_ready_page},  // -27
    {"Sort/merge completed ", not_ready_page},  // -28
    {"Pagination completed ", not_ready_page},  // -29
    {"Printing completed ", not_ready_page},  // -30
    {"Unflippable entry ", not_ready_page},  // -31
    {"", not_ready_page},  // -32
    {"Maximum length for index name is 250 characters ", not_ready_page},  // -33
    {"Can't find requested disk drive ", not_ready_page},  // -34
    {"Can't yank - entry would be too long ", not_ready_page},  // -35
    {"Disk containing list file is full ", not_ready_page},  // -36
    {"Printer not ready ", not_ready_page},  // -37
    {"Reading backup file interrupted ", not_ready_page},  // -38
    {"Writing backup file interrupted ", not_ready_page},  // -39
    {"Entry would be too long if replaced\n\nTo change the record length go to the\nUtilities menu and select\n\nC - Change maximum length of entries\n", not_ready_page},  // -40
    {"Replacements cancelled - entry would be unacceptable ", not_ready_page},  // -41
    {"Can't find subdirectory path ", not_ready_page},  // -42
    {"Don't use digits for the last character of the index name ", not_ready_page},  // -43
    {"Roman numeral found as page reference ", not_ready_page},  // -44
    {"Invalid roman numeral not counted as part of page reference ", not_ready_page},  // -45
    {"Disk full; unable to save index; write a backup file ", not_ready_page},  // -46
    {"Index written to disk ", not_ready_page},  // -47
    {"Invalid use of {} in page numbers ", not_ready_page},  // -48
    {"Not enough memory for automatic merge\n\nYou may be able to allocate more\nmemory to VELDOR by using the -M\noption on the command line.\n\nSee documentation for details.\n\n", not_ready_page},  // -49
    {"Can't merge - entry would be too long ", not_ready_page},  // -50
    {"Warning - No checks made on entry ", not_ready_page},  // -51
    {"Index too big for autosort\n\nYou may be able to allocate more\nmemory to VELDOR by using the -M\noption on the command line.\n\nSee documentation for details.\n\n", not_ready_page},  // -52
    {"Index prepared with wrong version of VELDOR", not_ready_page},  // -53
    {"Can't open cross-reference file", not_ready_page},  // -54
    {"Not enough memory to load cross-reference file\n\nYou may be able to allocate more\nmemory to VELDOR by using the -M\noption on the command line.\n\nSee documentation for details.\n\n", not_ready_page},  // -55
    {"Press F1 or ^Q to interrupt ", not_ready_page},  // -56
    {"Cross-reference check complete", not_ready_page},  // -57
    {"Can't create separate \"see also\" reference", not_ready_page},  // -58
    {"Nested {} not allowed", not_ready_page},  // -59
    {"\"VELDOR\" environment variable not defined or incorrect", not_ready_page},  // -60
    {"Loading for automatic sort interrupted", not_ready_page},  // -61
    {"Insufficient memory to run VELDOR\n\nYou may be able to allocate more\nmemory to VELDOR by using the -M\noption on the command line.\n\nSee documentation for details.\n\n", not_ready_page},  // -62
    {"Veldor sort error - too many temporary files", not_ready_page},  // -63
    {"Insufficient FILES allocated in CONFIG.SYS", not_ready_page},  // -64
    {"No more characters allowed", not_ready_page},  // -65
    {"Utility program completed", not_ready_page},  // -66
    {"Page sort completed", not_ready_page},  // -67
    {"Page sort removed", not_ready_page},  // -68
    {"Unmatched ^ within curly brackets", not_ready_page},  // -69
    {"Unmatched \\ within curly brackets", not_ready_page},  // -70
    {"Unrecognized command.\n\nPress ?? at Ready prompt for help\n", not_ready_page},  // -71
    {"Some entries were not acceptable and have not been loaded", not_ready_page},  // -72
    {"Can't create page order file", not_ready_page},  // -73
    {"Page numbers must be separated by a comma\nor a blocker (~!~) inserted ", entry_structure_page},  // -74
    {"Entries on a page order index must begin with \"a, \"", not_ready_page},  // -75
    {"Can't use \"..\" in page numbers", not_ready_page},  // -76
    {"Can't use \".<SPACE>\" in page numbers", not_ready_page},  // -77
    {"Can't use \"--\" in page numbers", not_ready_page},  // -78
    {"Reference contains only page numbers", not_ready_page},  // -79
    {"Some references were too long to tag at all", not_ready_page},  // -80
    {"Some refs tagged not showing the missing heading", not_ready_page},  // -81
    {"Can't use \".,\" in page numbers", not_ready_page},  // -82
    {"Wrong number of fields", not_ready_page},  // -83
    {"Can't save scroll buffer.  Disk may be full", not_ready_page},  // -84
    {"Drive not ready", not_ready_page},  // -85
    {"Page no. cannot be entered on same line as x-ref", not_ready_page},  // -86
    {"Disk full - unable to complete backup file", not_ready_page},  // -87
    {"Can't use ^vv.pp^ for volume/page numbers: use ^vv^.^pp^", not_ready_page},  // -88
    {"Can't use \\vv.pp\\ for volume/page numbers: use \\vv\\.\\pp\\", not_ready_page},  // -89
    {"Starting page of range is greater or equal to ending page", not_ready_page},  // -90
    {"Mismatched ()", not_ready_page},  // -91
    {"Mismatched <>", not_ready_page},  // -92
    {"Mismatched []", not_ready_page},  // -93
    {"Mismatched \xAE" "\xAF", not_ready_page},  // -94
    {"Mismatched \"\"", not_ready_page},  // -95
    {"Record length too short for hypertext xrefs", not_ready_page},  // -96
    {"Unmatched ~ within curly brackets", not_ready_page},  // -97
    {"Can't save table of authorities - disk full?", not_ready_page},  // -98
    {"No table of authorities in use", not_ready_page},  // -99
    {"Error reading file", not_ready_page},  // -100
    {"Mismatched code pairs", not_ready_page},  // -101
    {"Can't open list file", not_ready_page},  // -102
    {"Directory Error", not_ready_page},  // -103
    {"Please note:", not_ready_page},  // -104
    {"Permission denied - index already open?", not_ready_page},  // -105
    {"Can't use Version 5 or 6 page checks with autocomplete", not_ready_page},  // -106
    {"Can't use autocomplete with Version 5 or 6 page checks", not_ready_page},  // -107
    {"WARNING:\nDo not use autocomplete with Version 5 or 6 page checks on.\nTo convert your index to Version 8 compatible page references\nmake a .VBK file and re-load it into a new index.", not_ready_page},  // -108
    {"Can't save file ", not_ready_page},  // -109
    {"Can't load file ", not_ready_page},  // -110
    {"Please Change the screen size from the startup menu ", not_ready_page},  // -111
    {"Can't delete temporary file (.tmp)\nDelete by hand or use a different index name ", not_ready_page},  // -112
    {"Index appears to be in use - can't delete ", not_ready_page},  // -113
    {"Sorry! This option is not yet ready ", not_ready_page},  // -114
    {"Can't create directory - name exists ", not_ready_page},  // -115
    {"Can't create directory - path not found ", not_ready_page},  // -116
    {"Page range errors found in the last entry ", not_ready_page},  // -117
    {"Load hierarchical .toa file as a\nnon-hierarchical list? ", not_ready_page},  // -118
    {"Authority table not loaded ", not_ready_page},  // -119
    {"Line(s) in the backup file are too long to load into the index", not_ready_page},  // -120
    {"Can't load keywords ", not_ready_page},  // -121
    {"Can't load pair list ", not_ready_page},  // -122
    {"Keyword already exists ", not_ready_page},  // -123
    {"New keyword clashes with existing keyword ", not_ready_page},  // -124
    {"Can't open initialization file ", not_ready_page},  // -125
    {"Unicode character not currently supported by VELDOR\nYou can add it from the Add/Edit Screen ", not_ready_page},  // -126
    {"Unicode character not supported\nTry using codepage equivalent ", not_ready_page},  // -127
    {"Can't delete redirect.htm ", not_ready_page},  // -128
    {"No html files found ", not_ready_page},  // -129
    {"Not enough memory to scan files\nTry closing other programs and rebooting ", not_ready_page},  // -130
    {"Menu box error ", not_ready_page},  // -131
    {"Too many files to display ", not_ready_page},  // -132
    {"Internal error - string too long ", not_ready_page},  // -133
    {"Entry too long to store - please shorten and try again ", not_ready_page},  // -134
    {"Can't generate Unicode table ", not_ready_page},  // -135
    {"Sorry! VELDOR requires cross-reference text ", not_ready_page},  // -136
    {"Can't work out the hypertext link ", not_ready_page},  // -137
    {"Volume number inserted by mistake? ", not_ready_page},  // -138
    {"Entry too long to contain hypertext link - please shorten ", not_ready_page},  // -139
    {"Replacement code already in use ", not_ready_page},  // -140
    {"Replacement code contains a keyword ", not_ready_page},  // -141
    {"Replacement code must only include standard and non-accented characters ", not_ready_page},  // -142
    {"Replacement code must not include \\, ^, _ ", not_ready_page},  // -143
    {"Uncode Character not added ", not_ready_page},  // -144
    {"Replacement code in use in default9.vwp in index folder ", not_ready_page},  // -145
    {"Replacement code in use in default9.vwp in VELDOR default folder ", not_ready_page},  // -146
    {"Replacement code in use in rtfdefault.vwp in index folder ", not_ready_page},  // -147
    {"Replacement code in use in rtfdefault.vwp in VELDOR default folder ", not_ready_page},  // -148
    {"Replacement code in use in txtdefault.vwp in index folder ", not_ready_page},  // -149
    {"Replacement code in use in txtdefault.vwp in VELDOR default folder ", not_ready_page},  // -150
    {"Entry would be too long if character codes replaced ", not_ready_page},  // -151
}};

// The three ranges do not overlap: -1 to -151 for the table, -501 to -503 for the added messages
// and -1001 to -1255 for system causes. What lies between them ends as nullptr, so a caller with a
// code it has not checked must test the result. A new group of messages needs a range clear of
// these and a test of its own ahead of the table's limit check.
const ErrorMessage* error_message(int code)
{
    // The system and added codes lie far below the table, so both must be dealt with before the
    // limit check further down, which would turn them away as undefined. Neither depends on
    // library_variant.
    if (is_system_error_code(code))
        return system_error_row(code);
    // Takes codes -501 to -503. The base -500 itself is no message and falls through to nullptr.
    // For code -502 the subscript is -500 - 1 + 502 = 1, the second row; the test of both ends
    // keeps the subscript within the array.
    if (code < MSG_ADDED_BASE && code >= MSG_ADDED_BASE - ADDED_MESSAGE_COUNT)
        return &added_messages[static_cast<std::size_t>(MSG_ADDED_BASE - 1 - code)];
    // Read afresh at each call, so a change of library_variant shows at the next lookup. Rows
    // fetched earlier keep the wording they had.
    const bool tools = library_variant == LibraryVariant::tools;
    // The tools use the same array but stop earlier: codes -139 to -151 have rows in it and are
    // still undefined for the tools.
    const int count = tools ? TOOLS_ERROR_MESSAGE_COUNT : ERROR_MESSAGE_COUNT;
    // Must come before the subscript below, where a code of 0 or above would turn into a huge
    // unsigned number. It also turns away the lowest int, whose negation would overflow.
    if (code >= 0 || code < -count)
        return nullptr;
    // The only row that differs is swapped here, after the limit check, so that the table need not
    // exist twice. The standard build goes on to the wording in the table.
    if (tools && code == MSG_UNICODE_NOT_SUPPORTED)
        return &tools_unicode_unsupported;
    // Code -1 gives row 0 and code -74 row 73. A row inserted in the middle of the table would
    // shift the meaning of every code after it, so new ones can only go at the end, with
    // ERROR_MESSAGE_COUNT raised to match.
    return &error_messages[static_cast<std::size_t>(-code - 1)];
}

// Looks at the code alone: neither the table nor library_variant is consulted, and a code that has
// no row simply gives false.
bool is_completion_message(int code)
{
    // std::find returns the end of the list when nothing matches, so any other position means the
    // code is listed.
    return std::find(completion_codes.begin(), completion_codes.end(), code) !=
           completion_codes.end();
}

}  // namespace veldor
