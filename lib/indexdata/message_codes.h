#pragma once
// The codes of the message table's rows, one name each, named from the message's own words
// (code -n selects row n, see message_table.h). Every failure, warning and completion message a
// part of the system reports is one of these; a result that is not a row of the table gets a
// name of its own from its owner, never one of these. The text follows where the name alone
// does not say it.

namespace veldor {

inline constexpr int MSG_UNMATCHED_OPEN_BRACE = -1;  // "Unmatched {"
inline constexpr int MSG_UNMATCHED_CLOSE_BRACE = -2;  // "Unmatched }"
// "^ not matched in each heading and page reference"
inline constexpr int MSG_CARET_NOT_MATCHED = -3;
inline constexpr int MSG_BACKSLASH_NOT_MATCHED = -4;  // "\ not matched in ..."
inline constexpr int MSG_TILDE_NOT_MATCHED = -5;  // "~ not matched in ..."
inline constexpr int MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH = -6;
inline constexpr int MSG_FIRST_LETTER_NOT_RECOGNIZED = -7;
inline constexpr int MSG_MEMORY_FULL = -8;
// "Entry too long if keywords are replaced"
inline constexpr int MSG_TOO_LONG_IF_KEYWORDS_REPLACED = -9;
inline constexpr int MSG_NO_PREVIOUS_ENTRY = -10;
inline constexpr int MSG_TOO_LONG_IF_DUPLICATED = -11;  // "Entry too long if duplicated"
inline constexpr int MSG_NOT_ENOUGH_HEADINGS = -12;
inline constexpr int MSG_CANT_MERGE_TEMPORARY_PAGE_NUMBERS = -13;
inline constexpr int MSG_ADD_PAGE_NUMBER_OR_RETURN = -14;  // "Add page number or press <RETURN> "
inline constexpr int MSG_CANT_USE_FILE_NAME = -15;  // "Can't use this file name "
inline constexpr int MSG_DISK_FULL = -16;
inline constexpr int MSG_CANT_FIND_PROGRAM_FILE = -17;
inline constexpr int MSG_SAVING_COMPLETE = -18;
inline constexpr int MSG_DIRECTORY_FULL = -19;
inline constexpr int MSG_TOO_MANY_KEYWORDS = -20;
inline constexpr int MSG_DISK_OR_DIRECTORY_FULL = -21;
inline constexpr int MSG_NO_EXTENSIONS_ALLOWED = -22;  // "No extensions to file name allowed "
inline constexpr int MSG_CANT_FIND_FILE = -23;
inline constexpr int MSG_MEMORY_WAS_FULL = -24;  // "Memory was full - now written to disk"
inline constexpr int MSG_MERGE_COMPLETED = -25;
inline constexpr int MSG_NOT_ENOUGH_MEMORY_FOR_KEYWORDS = -26;  // "... to load keywords"
inline constexpr int MSG_SORT_COMPLETED = -27;
inline constexpr int MSG_SORT_MERGE_COMPLETED = -28;  // "Sort/merge completed "
inline constexpr int MSG_PAGINATION_COMPLETED = -29;
inline constexpr int MSG_PRINTING_COMPLETED = -30;
inline constexpr int MSG_UNFLIPPABLE_ENTRY = -31;
inline constexpr int MSG_EMPTY = -32;  // the row without a text
// "Maximum length for index name is 250 characters "
inline constexpr int MSG_INDEX_NAME_TOO_LONG = -33;
inline constexpr int MSG_CANT_FIND_DISK_DRIVE = -34;  // "Can't find requested disk drive "
inline constexpr int MSG_CANT_YANK_TOO_LONG = -35;  // "Can't yank - entry would be too long "
inline constexpr int MSG_LIST_FILE_DISK_FULL = -36;  // "Disk containing list file is full "
inline constexpr int MSG_PRINTER_NOT_READY = -37;
inline constexpr int MSG_READING_BACKUP_INTERRUPTED = -38;  // "Reading backup file interrupted "
inline constexpr int MSG_WRITING_BACKUP_INTERRUPTED = -39;  // "Writing backup file interrupted "
inline constexpr int MSG_TOO_LONG_IF_REPLACED = -40;  // "Entry would be too long if replaced"
inline constexpr int MSG_REPLACEMENTS_CANCELLED = -41;  // "... - entry would be unacceptable "
inline constexpr int MSG_CANT_FIND_SUBDIRECTORY_PATH = -42;
// "Don't use digits for the last character of the index name "
inline constexpr int MSG_DIGIT_LAST_IN_INDEX_NAME = -43;
inline constexpr int MSG_ROMAN_NUMERAL_FOUND = -44;  // "Roman numeral found as page reference "
// "... not counted as part of page reference "
inline constexpr int MSG_INVALID_ROMAN_NUMERAL = -45;
// "Disk full; unable to save index; write a backup file "
inline constexpr int MSG_DISK_FULL_WRITE_BACKUP = -46;
inline constexpr int MSG_INDEX_WRITTEN = -47;  // "Index written to disk "
// "Invalid use of {} in page numbers "
inline constexpr int MSG_INVALID_BRACES_IN_PAGE_NUMBERS = -48;
inline constexpr int MSG_NOT_ENOUGH_MEMORY_FOR_MERGE = -49;  // "... for automatic merge"
inline constexpr int MSG_CANT_MERGE_TOO_LONG = -50;  // "Can't merge - entry would be too long "
inline constexpr int MSG_NO_CHECKS_MADE = -51;  // "Warning - No checks made on entry "
inline constexpr int MSG_TOO_BIG_FOR_AUTOSORT = -52;  // "Index too big for autosort"
inline constexpr int MSG_WRONG_VERSION = -53;  // "Index prepared with wrong version of VELDOR"
inline constexpr int MSG_CANT_OPEN_XREF_FILE = -54;  // "Can't open cross-reference file"
inline constexpr int MSG_NOT_ENOUGH_MEMORY_FOR_XREFS = -55;  // "... to load cross-reference file"
inline constexpr int MSG_PRESS_F1_TO_INTERRUPT = -56;  // "Press F1 or ^Q to interrupt "
inline constexpr int MSG_XREF_CHECK_COMPLETE = -57;  // "Cross-reference check complete"
inline constexpr int MSG_CANT_CREATE_SEPARATE_SEE_ALSO = -58;  // "... "see also" reference"
inline constexpr int MSG_NESTED_BRACES = -59;  // "Nested {} not allowed"
// ""VELDOR" environment variable not defined or incorrect"
inline constexpr int MSG_VELDOR_VARIABLE_NOT_DEFINED = -60;
// "Loading for automatic sort interrupted"
inline constexpr int MSG_AUTOSORT_LOADING_INTERRUPTED = -61;
inline constexpr int MSG_INSUFFICIENT_MEMORY = -62;  // "Insufficient memory to run VELDOR"
// "Veldor sort error - too many temporary files"
inline constexpr int MSG_TOO_MANY_TEMPORARY_FILES = -63;
inline constexpr int MSG_INSUFFICIENT_FILES = -64;  // "Insufficient FILES allocated in CONFIG.SYS"
inline constexpr int MSG_NO_MORE_CHARACTERS = -65;  // "No more characters allowed"
inline constexpr int MSG_UTILITY_COMPLETED = -66;  // "Utility program completed"
inline constexpr int MSG_PAGE_SORT_COMPLETED = -67;
inline constexpr int MSG_PAGE_SORT_REMOVED = -68;
inline constexpr int MSG_UNMATCHED_CARET_IN_BRACES = -69;  // "Unmatched ^ within curly brackets"
// "Unmatched \ within curly brackets"
inline constexpr int MSG_UNMATCHED_BACKSLASH_IN_BRACES = -70;
inline constexpr int MSG_UNRECOGNIZED_COMMAND = -71;
// "Some entries were not acceptable and have not been loaded"
inline constexpr int MSG_ENTRIES_NOT_LOADED = -72;
inline constexpr int MSG_CANT_CREATE_PAGE_ORDER_FILE = -73;
// "... by a comma\nor a blocker (~!~) inserted "
inline constexpr int MSG_PAGE_NUMBERS_NOT_SEPARATED = -74;
// "Entries on a page order index must begin with "a, ""
inline constexpr int MSG_PAGE_ORDER_ENTRY_PREFIX = -75;
inline constexpr int MSG_TWO_FULL_STOPS_IN_PAGE_NUMBERS = -76;  // "Can't use ".." in page numbers"
// "Can't use ".<SPACE>" in page numbers"
inline constexpr int MSG_FULL_STOP_SPACE_IN_PAGE_NUMBERS = -77;
inline constexpr int MSG_TWO_HYPHENS_IN_PAGE_NUMBERS = -78;  // "Can't use "--" in page numbers"
inline constexpr int MSG_ONLY_PAGE_NUMBERS = -79;  // "Reference contains only page numbers"
// "Some references were too long to tag at all"
inline constexpr int MSG_REFERENCES_TOO_LONG_TO_TAG = -80;
// "Some refs tagged not showing the missing heading"
inline constexpr int MSG_REFS_TAGGED_WITHOUT_HEADING = -81;
inline constexpr int MSG_FULL_STOP_COMMA_IN_PAGE_NUMBERS = -82;  // "Can't use ".," in page numbers"
inline constexpr int MSG_WRONG_NUMBER_OF_FIELDS = -83;
inline constexpr int MSG_CANT_SAVE_SCROLL_BUFFER = -84;  // "...  Disk may be full"
inline constexpr int MSG_DRIVE_NOT_READY = -85;
// "Page no. cannot be entered on same line as x-ref"
inline constexpr int MSG_PAGE_ON_XREF_LINE = -86;
inline constexpr int MSG_BACKUP_DISK_FULL = -87;  // "Disk full - unable to complete backup file"
// "Can't use ^vv.pp^ for volume/page numbers: use ^vv^.^pp^"
inline constexpr int MSG_CARET_VOLUME_PAGE = -88;
inline constexpr int MSG_BACKSLASH_VOLUME_PAGE = -89;  // "Can't use \vv.pp\ ...: use \vv\.\pp\"
// "Starting page of range is greater or equal to ending page"
inline constexpr int MSG_RANGE_START_NOT_BELOW_END = -90;
inline constexpr int MSG_MISMATCHED_PARENTHESES = -91;  // "Mismatched ()"
inline constexpr int MSG_MISMATCHED_ANGLE_BRACKETS = -92;  // "Mismatched <>"
inline constexpr int MSG_MISMATCHED_SQUARE_BRACKETS = -93;  // "Mismatched []"
inline constexpr int MSG_MISMATCHED_GUILLEMETS = -94;
inline constexpr int MSG_MISMATCHED_QUOTES = -95;  // "Mismatched """
inline constexpr int MSG_RECORD_TOO_SHORT_FOR_HYPERTEXT = -96;  // "... for hypertext xrefs"
inline constexpr int MSG_UNMATCHED_TILDE_IN_BRACES = -97;  // "Unmatched ~ within curly brackets"
// "Can't save table of authorities - disk full?"
inline constexpr int MSG_CANT_SAVE_AUTHORITY_TABLE = -98;
inline constexpr int MSG_NO_AUTHORITY_TABLE = -99;  // "No table of authorities in use"
inline constexpr int MSG_ERROR_READING_FILE = -100;
inline constexpr int MSG_MISMATCHED_CODE_PAIRS = -101;
inline constexpr int MSG_CANT_OPEN_LIST_FILE = -102;
inline constexpr int MSG_DIRECTORY_ERROR = -103;
inline constexpr int MSG_PLEASE_NOTE = -104;
inline constexpr int MSG_PERMISSION_DENIED = -105;  // "Permission denied - index already open?"
// "Can't use Version 5 or 6 page checks with autocomplete"
inline constexpr int MSG_CANT_USE_OLD_CHECKS_WITH_AUTOCOMPLETE = -106;
// "Can't use autocomplete with Version 5 or 6 page checks"
inline constexpr int MSG_CANT_USE_AUTOCOMPLETE_WITH_OLD_CHECKS = -107;
// "WARNING:\nDo not use autocomplete with Version 5 or 6 page checks on. ..."
inline constexpr int MSG_AUTOCOMPLETE_WARNING = -108;
inline constexpr int MSG_CANT_SAVE_FILE = -109;
inline constexpr int MSG_CANT_LOAD_FILE = -110;
// "Please Change the screen size from the startup menu "
inline constexpr int MSG_CHANGE_SCREEN_SIZE = -111;
// "... (.tmp)\nDelete by hand or use a different index name "
inline constexpr int MSG_CANT_DELETE_TEMPORARY_FILE = -112;
inline constexpr int MSG_INDEX_IN_USE = -113;  // "Index appears to be in use - can't delete "
inline constexpr int MSG_OPTION_NOT_READY = -114;  // "Sorry! This option is not yet ready "
inline constexpr int MSG_DIRECTORY_NAME_EXISTS = -115;  // "Can't create directory - name exists "
// "Can't create directory - path not found "
inline constexpr int MSG_DIRECTORY_PATH_NOT_FOUND = -116;
inline constexpr int MSG_PAGE_RANGE_ERRORS = -117;  // "Page range errors found in the last entry "
// "Load hierarchical .toa file as a\nnon-hierarchical list? "
inline constexpr int MSG_LOAD_TOA_AS_NON_HIERARCHICAL = -118;
inline constexpr int MSG_AUTHORITY_TABLE_NOT_LOADED = -119;
// "Line(s) in the backup file are too long to load into the index"
inline constexpr int MSG_BACKUP_LINES_TOO_LONG = -120;
inline constexpr int MSG_CANT_LOAD_KEYWORDS = -121;
inline constexpr int MSG_CANT_LOAD_PAIR_LIST = -122;
inline constexpr int MSG_KEYWORD_ALREADY_EXISTS = -123;
inline constexpr int MSG_KEYWORD_CLASHES = -124;  // "New keyword clashes with existing keyword "
inline constexpr int MSG_CANT_OPEN_INITIALIZATION_FILE = -125;
// "... not currently supported by VELDOR\nYou can add it from the Add/Edit Screen "
inline constexpr int MSG_UNICODE_NOT_SUPPORTED = -126;
// "Unicode character not supported\nTry using codepage equivalent "
inline constexpr int MSG_UNICODE_TRY_CODE_PAGE = -127;
inline constexpr int MSG_CANT_DELETE_REDIRECT = -128;  // "Can't delete redirect.htm "
inline constexpr int MSG_NO_HTML_FILES = -129;  // "No html files found "
// "... files\nTry closing other programs and rebooting "
inline constexpr int MSG_NOT_ENOUGH_MEMORY_TO_SCAN = -130;
inline constexpr int MSG_MENU_BOX_ERROR = -131;
inline constexpr int MSG_TOO_MANY_FILES_TO_DISPLAY = -132;
inline constexpr int MSG_STRING_TOO_LONG = -133;  // "Internal error - string too long "
// "Entry too long to store - please shorten and try again "
inline constexpr int MSG_TOO_LONG_TO_STORE = -134;
inline constexpr int MSG_CANT_GENERATE_UNICODE_TABLE = -135;
// "Sorry! VELDOR requires cross-reference text "
inline constexpr int MSG_XREF_TEXT_REQUIRED = -136;
inline constexpr int MSG_CANT_WORK_OUT_LINK = -137;  // "Can't work out the hypertext link "
inline constexpr int MSG_VOLUME_NUMBER_BY_MISTAKE = -138;  // "Volume number inserted by mistake? "
// "Entry too long to contain hypertext link - please shorten "
inline constexpr int MSG_TOO_LONG_FOR_HYPERTEXT_LINK = -139;
inline constexpr int MSG_REPLACEMENT_CODE_IN_USE = -140;  // "Replacement code already in use "
// "Replacement code contains a keyword "
inline constexpr int MSG_REPLACEMENT_CODE_HAS_KEYWORD = -141;
// "... must only include standard and non-accented characters "
inline constexpr int MSG_REPLACEMENT_CODE_NOT_STANDARD = -142;
// "Replacement code must not include \, ^, _ "
inline constexpr int MSG_REPLACEMENT_CODE_HAS_MARKUP = -143;
inline constexpr int MSG_UNICODE_CHARACTER_NOT_ADDED = -144;  // "Uncode Character not added "
// "Replacement code in use in <file> in index folder " / "... in VELDOR default folder "
inline constexpr int MSG_CODE_IN_INDEX_DEFAULT9 = -145;
inline constexpr int MSG_CODE_IN_VELDOR_DEFAULT9 = -146;
inline constexpr int MSG_CODE_IN_INDEX_RTFDEFAULT = -147;
inline constexpr int MSG_CODE_IN_VELDOR_RTFDEFAULT = -148;
inline constexpr int MSG_CODE_IN_INDEX_TXTDEFAULT = -149;
inline constexpr int MSG_CODE_IN_VELDOR_TXTDEFAULT = -150;
// "Entry would be too long if character codes replaced "
inline constexpr int MSG_TOO_LONG_IF_CODES_REPLACED = -151;

// Messages the table has no row for, which this system adds beyond its rows (message_table.h
// gives their texts): the entry checks' refusals of cross-references the programs would read
// otherwise than typed.
// "Pages before an x-ref: ..." (a see after page references would read them as its heading)
inline constexpr int MSG_PAGES_BEFORE_XREF = -501;
// "The number ending the x-ref reads as a page: ..."
inline constexpr int MSG_XREF_ENDS_IN_NUMBER = -502;
// "Pages after an x-ref: ..." (where no merge writes page references after the targets)
inline constexpr int MSG_PAGES_AFTER_XREF = -503;

}  // namespace veldor
