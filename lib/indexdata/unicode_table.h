#pragma once
// The unicode table: the replacement codes in force, which the user can extend and keep in
// table files (".uni", "default9.uni"). The index editing program hands its table to the other
// programs in "unicode.ini" in the default folder.
//
// Table file (text, CR LF): "; " and the description, then one record a line, "0x%x\t\t%s"
// (the value in lower-case hexadecimal, two TABs, the code), the end record {0, "end"} last.
// On reading, lines beginning ";" after the first are skipped, and so are lines without a
// hexadecimal value, with a value beyond 16 bits, without a code or with a NUL in the code. A
// code is cut to what its record's line can carry when saved, so a saved table reads back the
// same.

#include "indexdata/message_codes.h"
#include "indexdata/unicode_codes.h"
#include "platform/files.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct UnicodeTable {
    // The records, the end record included; their code texts point into `texts`.
    std::vector<UnicodeCode> records;
    std::deque<std::string> texts;

    std::int32_t count() const { return static_cast<std::int32_t>(records.size()); }

    // A copy's records would point into the original's texts; moving keeps them in place.
    UnicodeTable() = default;
    UnicodeTable(const UnicodeTable&) = delete;
    UnicodeTable& operator=(const UnicodeTable&) = delete;
    UnicodeTable(UnicodeTable&&) = default;
    UnicodeTable& operator=(UnicodeTable&&) = default;
};

// The one table of the program, from start-up to exit.
inline UnicodeTable unicode_table;

// The description the table files carry: at most 255 characters.
inline constexpr std::size_t UNICODE_DESCRIPTION_MAX = 255;
inline constexpr const char* DEFAULT_UNICODE_DESCRIPTION = "Default Unicode Table";
inline std::string unicode_table_description = DEFAULT_UNICODE_DESCRIPTION;

// Table file lines are read with this many bytes, terminator included.
inline constexpr std::size_t UNICODE_LINE_LIMIT = 3003;

// The table files of the default folder.
inline constexpr const char* DEFAULT_UNICODE_FILE = "default9.uni";
inline constexpr const char* SHARED_UNICODE_FILE = "unicode.ini";

// Empty table: no records.
void unicode_table_init(UnicodeTable& table);

// Copies `codes` through their first value-0 record (an end record {"end", 0} is added when
// they have none). 0, or MSG_CANT_GENERATE_UNICODE_TABLE when memory runs out, with the records
// copied so far kept; the caller shows it.
int unicode_table_build(UnicodeTable& table, std::span<const UnicodeCode> codes);
// Inserts a record before the end record. The records, or an empty span (table unchanged)
// when memory runs out.
std::span<const UnicodeCode> unicode_table_add(UnicodeTable& table, std::string_view code,
                                               std::uint16_t value);
// 1 when some record, the end record included, has exactly this code, else 0.
int unicode_table_has_code(const UnicodeTable& table, std::string_view code);
// Replaces the records by those of a table file and its description; closes the stream.
std::span<const UnicodeCode> unicode_table_load(UnicodeTable& table, plat::fs::Stream& stream);
// Writes the table file. 0, or -1 when the table is empty or the file cannot be written.
int unicode_table_save(const UnicodeTable& table, std::string_view path);
// Writes the list of codes as an HTML page. 0, or -1 when it cannot be written.
int unicode_table_html(const UnicodeTable& table, std::string_view path);
void unicode_table_free(UnicodeTable& table);
void unicode_table_destroy(UnicodeTable& table);

// Points unicode_codes at unicode_table's records, or back at the built-in table.
void use_unicode_table_codes();
void use_default_unicode_codes();

// Loads a table file into unicode_table and puts it in use. 0, or -1 (nothing changed) when
// the file cannot be opened.
int load_unicode_table_file(std::string_view path);

// `name` in the folder `folder`.
std::string unicode_file_path(std::string_view folder, std::string_view name);

// The index editing program's start: the table from the built-in codes, then from
// "default9.uni" in the default folder when that opens; the table is in use either way.
void start_unicode_table(std::string_view default_dir);
// The other programs' start: an empty table, loaded from "unicode.ini" in the default folder
// and put in use when that opens; otherwise the built-in codes stay in use.
void start_shared_unicode_table(std::string_view default_dir);
// Leaving the index: the table written to "unicode.ini" for the other programs, an empty one
// too (its description alone), so that they keep no codes the table has lost. 0, or -1 when
// the file cannot be written.
int save_shared_unicode_table(std::string_view default_dir);

// Back to the start: no table, the built-in codes in use, the first description.
void reset_unicode_codes();

}  // namespace veldor
