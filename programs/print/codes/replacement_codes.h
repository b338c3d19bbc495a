#pragma once
// The table of replacement codes that the printer and word-processor definitions share, the
// settings that travel with the two definitions, and the code store at the front of the entry
// buffer where every text and code string of the table lives.
//
// Rows 0 to 3 are the fixed codes the output uses by index (0/1: alternative typeface on/off,
// 2/3: underline or italics on/off); rows from 4 on replace their text in the output. The row
// at index replacement_code_count is the end row: only its text means anything, the free
// position of the store. Strings are offsets into the store; space of replaced strings is kept
// until the program ends.

#include "state/definition_names.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

struct ReplacementCode {
    std::int32_t text = 0;  // offset of its NUL-terminated text
    std::int32_t printer_codes = 0;
    std::int16_t printer_length = 0;
    // Character widths the printer codes take on the printed line.
    std::int16_t printed_length = 0;
    std::int32_t wp_codes = 0;
    std::int16_t wp_length = 0;

    bool operator==(const ReplacementCode&) const = default;
};

// Room for the codes and the end row.
inline constexpr int REPLACEMENT_CODE_ROWS = 10'000;
inline constexpr int MAX_REPLACEMENT_CODES = REPLACEMENT_CODE_ROWS - 1;
inline constexpr int FIXED_CODE_ROWS = 4;
// The longest text a definition file may give a code.
inline constexpr int MAX_LOADED_CODE_TEXT = 3003;

inline std::array<ReplacementCode, REPLACEMENT_CODE_ROWS> replacement_codes{};
inline std::int16_t replacement_code_count = 0;
// The printer side holds the printer initializer, the word-processor side the bytes that begin
// a word-processor file; its text means nothing.
inline ReplacementCode initializer_record{};

// Sizes of the settings' buffers, terminator included.
inline constexpr std::size_t DEFINITION_TEXT_SIZE = 256;
inline constexpr std::size_t PAGE_BREAK_CODE_SIZE = 80;
inline constexpr std::size_t WP_FILE_EXTENSION_SIZE = 20;

// The settings besides the two names (definition_names.h).
inline std::int16_t wp_type = 1;
inline std::string page_break_code = "\n.pa\n";
inline std::string wp_file_extension = "rtf";
inline std::string rtf_opener = "explorer.exe";
inline std::string txt_opener = "notepad.exe";
inline std::int16_t copy_name_to_clipboard = 0;
inline std::int16_t auto_open_files = 1;
inline std::string wp_init_file = "rtfv9init.txt";
inline std::string printer_init_file;
inline std::int16_t normal_text_weight = 400;
inline std::int16_t bold_text_weight = 700;
inline std::int16_t printer_charset = 255;
inline std::int16_t caret_italic = 0;

// The settings at their start values, an empty table (no rows) and an empty store.
void reset_replacement_codes();
// The four fixed rows present with empty texts and no codes, taking one byte of the store.
void start_fixed_codes();

// Bytes of the store still free, and the free position.
std::int64_t code_store_room();
std::int32_t code_store_free();
// Appends bytes at the free position, which the caller has checked there is room for; their
// offset.
std::int32_t store_code_bytes(std::string_view bytes);
// Moves the free position (the end row's text follows it).
void set_code_store_free(std::int32_t offset);

// A row's text (up to its terminator) and code strings; the initializers.
std::string_view code_text(const ReplacementCode& row);
std::string_view printer_codes_of(const ReplacementCode& row);
std::string_view wp_codes_of(const ReplacementCode& row);

// Both names, page_break_code and printer_init_file empty; four rows whose code lengths are 0
// (texts and printed lengths kept); no initializers. The store keeps its bytes: the free
// position goes back to where row 4's text began, so the next code takes that place.
void clear_code_definitions();

// The first row i with 4 <= i < count whose text equals `text` exactly; -1 when none.
int find_replacement_code(int count, std::string_view text);

// "Sorry - too many codes ..." at row 16, then a key.
void report_too_many_codes();
// "Not enough memory to load printer replacement codes"; ends the program with exit code 1.
[[noreturn]] void report_code_memory_exhausted();

// The word-processor types: what a word-processor file gets where the caret pair (underline
// or italics) and the backslash pair (alternative typeface) begin and end.
struct WpType {
    char letter;
    std::int16_t type;
    std::string_view name;
    std::string_view caret_on;
    std::string_view caret_off;
    std::string_view backslash_on;
    std::string_view backslash_off;
};
inline constexpr std::int16_t WP_TYPE_USER_DEFINED = 4;
inline constexpr std::int16_t WP_TYPE_COUNT = 10;
// Types 1 to 10, in order. The user-defined type's codes are those of rows 0 to 3.
extern const std::array<WpType, WP_TYPE_COUNT> wp_types;
// The type's entry; nullptr outside 1 to 10.
const WpType* find_wp_type(int type);
// The four codes of the current type: caret on/off, backslash on/off.
struct WpPairCodes {
    std::string_view caret_on, caret_off, backslash_on, backslash_off;
};
WpPairCodes wp_pair_codes(int type);

}  // namespace veldor
