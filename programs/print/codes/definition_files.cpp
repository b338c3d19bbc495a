/*
 * Reads and writes the table of replacement codes, with the settings beside it, in three binary
 * formats: one for the printer side, one for the word-processor side, and the .PRC form that holds
 * both. A one-sided file is merged into the table by code text, while a .PRC file overwrites the
 * rows from 0 on. Strings go straight into the shared entry buffer and rows refer to them by
 * offset, so room has to be checked before bytes are read. The readers hand back a DefinitionRead,
 * which the load functions turn into a message. Writers and readers share one field order, so a
 * change in either needs the same change in the other.
 */
#include "codes/definition_files.h"

#include "state/definition_names.h"
#include "state/entry_buffer.h"
#include "codes/replacement_codes.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"
#include "indexdata/program_options.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace veldor {

namespace {

using plat::fs::File;
using plat::fs::Stream;

// The half of a row that a one-sided file carries. The other half is left alone in rows that
// already exist and is filled with the code's own text in new ones.
enum class Side { printer, wp };

// Store room a new row needs from where its text was read, and room beyond a code string.
constexpr std::int64_t NEW_ROW_ROOM = 160;
// Asked for on top of the length of a code string in read_codes: a string of 20 bytes needs 100
// free.
constexpr std::int64_t CODE_ROOM = 80;
// The .PRC row header: pointer words that carry nothing around the three lengths.
constexpr std::size_t PRC_ROW_HEADER = 20;
// Byte offsets in the header. The lengths are 16-bit, so the two printer ones fill bytes 8 to 11
// and the word-processor one bytes 16 and 17; the rest is ignored on reading and written as zeros.
constexpr std::size_t PRC_PRINTER_LENGTH = 8;
constexpr std::size_t PRC_PRINTED_LENGTH = 10;
constexpr std::size_t PRC_WP_LENGTH = 16;

// Two bytes, the low one first: 0A 00 gives 10. An empty result means that the file ended, which
// callers must tell apart from a stored zero.
std::optional<std::int16_t> take_i16(Stream& stream)
{
    std::array<unsigned char, 2> bytes{};
    if (stream.read(bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    return load_le<std::int16_t>(bytes.data());
}

// A counted string for a buffer of `size` bytes: cut to size - 1 characters and at its first
// NUL. False when its length or its bytes could not be read.
bool take_text(Stream& stream, std::string& text, std::size_t size)
{
    const auto length = take_i16(stream);
    if (!length || *length < 0)
        return false;
    // The counted bytes are consumed in full even when the string is cut below, so that the next
    // field is read from its right place.
    std::string bytes(static_cast<std::size_t>(*length), '\0');
    if (stream.read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    // Without a NUL, find gives npos, the largest value, and the minimum ignores it. With a size
    // of 10, twelve bytes without a NUL keep 9, and "abc", a NUL and "de" keep 3.
    bytes.resize(std::min({bytes.find('\0'), bytes.size(), size - 1}));
    text = std::move(bytes);
    return true;
}

// `length` bytes of the stream appended to the store, which has room for them; their offset,
// or nothing (the store unchanged) when the file ended first.
std::optional<std::int32_t> read_into_store(Stream& stream, std::int16_t length)
{
    // Room is not checked here: the caller compares code_store_room() with the length first, since
    // the read writes directly behind the used part.
    const std::int32_t offset = code_store_free();
    const auto count = static_cast<std::size_t>(length);
    if (stream.read(output_entry_buffer.start() + offset, count) != count)
        return std::nullopt;
    // Moved only after a full read, so the bytes of a short one stay in the free part, where the
    // next string overwrites them.
    output_entry_buffer.free += length;
    return offset;
}

ReplacementCode& row_at(int index) { return replacement_codes[static_cast<std::size_t>(index)]; }

// The row's text as its codes on `side`. False when the store has no room.
bool text_as_codes(ReplacementCode& row, Side side)
{
    const std::string_view text = code_text(row);
    if (code_store_room() < static_cast<std::int64_t>(text.size()))
        return false;
    const std::int32_t copy = store_code_bytes(text);
    const auto length = static_cast<std::int16_t>(text.size());
    if (side == Side::printer) {
        row.printer_codes = copy;
        // A text that stands for itself is as wide as it is long, so 3 bytes print 3 wide. The
        // word-processor side leaves the printed length alone, as that belongs to the printer
        // codes.
        row.printer_length = row.printed_length = length;
    } else {
        row.wp_codes = copy;
        row.wp_length = length;
    }
    return true;
}

// The part of a path after its last separator.
std::string name_part(std::string_view path)
{
    // Walks back from the end to the nearest separator. A path that ends in one gives an empty
    // name.
    for (std::size_t i = path.size(); i > 0; --i)
        if (plat::fs::is_path_separator(path[i - 1]))
            return std::string(path.substr(i));
    return std::string(path);
}

// One load of a one-sided file. The old row count is taken when the object is made, so each load
// needs a new object: rows below that count were there before, rows from it on came from the file.
class DefinitionMerge {
public:
    explicit DefinitionMerge(Side side) : side_(side), seen_(REPLACEMENT_CODE_ROWS, false) {}

    DefinitionRead run(Stream& stream)
    {
        // All fields up to the count go into locals first, so a file refused as incompatible
        // leaves the table, the names and the settings as they were.
        std::string header;
        if (!take_text(stream, header, ENTRY_BUFFER_SIZE) || header != DEFINITION_HEADER)
            return DefinitionRead::incompatible;
        std::string name;
        if (!read_name(stream, name))
            return DefinitionRead::incompatible;
        std::optional<std::int16_t> type;
        if (side_ == Side::wp && !(type = take_i16(stream)))
            return DefinitionRead::incompatible;
        const auto count = take_i16(stream);
        if (!count || *count < 0)
            return DefinitionRead::incompatible;

        std::string& name_in_force = side_ == Side::printer ? printer_definition_name
                                                            : wp_definition_name;
        // Must be a copy made at this point: name_in_force refers to the global name, which the
        // next step overwrites.
        const std::string old_name = name_in_force;
        name_in_force = name;
        if (type)
            wp_type = *type;
        const bool partial = name.starts_with(side_ == Side::printer ? PARTIAL_PRINTER_DEFINITION
                                                                     : PARTIAL_WP_DEFINITION);
        const DefinitionRead result = read_rest(stream, *count, partial);
        // A partial definition adds to the one in force without taking its place, so the earlier
        // name comes back once the load is done.
        if (partial && result == DefinitionRead::loaded)
            name_in_force = old_name;
        set_code_store_free(code_store_free());
        return result;
    }

private:
    static bool read_name(Stream& stream, std::string& name)
    {
        // Unlike take_text, this refuses a name that is too long instead of cutting it.
        const auto length = take_i16(stream);
        if (!length || *length < 0 || static_cast<std::size_t>(*length) >= DEFINITION_TEXT_SIZE)
            return false;
        name.assign(static_cast<std::size_t>(*length), '\0');
        if (stream.read(name.data(), name.size()) != name.size())
            return false;
        name.resize(std::min(name.find('\0'), name.size()));
        return true;
    }

    DefinitionRead read_rest(Stream& stream, int count, bool partial)
    {
        // The count is that of the whole table even in a partial file, whose records begin with
        // row 4: a count of 10 then means six records, 4 to 9.
        for (int i = partial ? FIXED_CODE_ROWS : 0; i < count; ++i)
            if (!read_record(stream, i))
                return DefinitionRead::stopped;
        // Rows that a partial file does not name keep their codes, and the initializer and
        // settings behind its records are not read.
        if (partial)
            return DefinitionRead::loaded;
        // A full definition replaces this side of the table: an old row that the file did not name
        // falls back to its own text instead of keeping codes of the former definition. The fixed
        // rows are left out of this.
        for (int row = FIXED_CODE_ROWS; row < old_count_; ++row)
            if (!seen_[static_cast<std::size_t>(row)] && !text_as_codes(row_at(row), side_))
                return DefinitionRead::stopped;
        if (!read_initializer(stream))
            return DefinitionRead::stopped;
        if (side_ == Side::printer)
            read_printer_settings(stream);
        else
            read_wp_settings(stream);
        return DefinitionRead::loaded;
    }

    // False ends the whole load, but the rows merged before it stay in the table.
    bool read_record(Stream& stream, int index)
    {
        const auto length = take_i16(stream);
        if (!length || *length < 0 || *length > MAX_LOADED_CODE_TEXT ||
            code_store_room() < *length + 1)
            return false;
        const auto text_at = read_into_store(stream, *length);
        if (!text_at)
            return false;
        // The row is given only the offset of its text, so this NUL marks where the text ends; the
        // check above asks for one byte more on its account.
        store_code_bytes(std::string_view("", 1));
        const std::string_view text = code_text(ReplacementCode{.text = *text_at});

        int row = -1;
        // Fixed rows are matched by position, not by text. In an empty table they are appended
        // instead: index 0 makes row 0, index 1 row 1, until four rows exist.
        if (index < FIXED_CODE_ROWS)
            row = replacement_code_count >= FIXED_CODE_ROWS ? index : -1;
        else
            row = find_replacement_code(old_count_, text);
        if (row < 0) {
            row = replacement_code_count;
            // Room is measured from the start of the text, so the text just stored counts towards
            // it: with 200 bytes from there to the end of the buffer the row is accepted, however
            // many of them the text took.
            if (row >= MAX_REPLACEMENT_CODES ||
                output_entry_buffer.size - *text_at < NEW_ROW_ROOM) {
                output_entry_buffer.free = *text_at;
                return false;
            }
            row_at(row) = ReplacementCode{.text = *text_at};
            // The file has codes for one side only, so a new row stands for its own text on the
            // other.
            if (!text_as_codes(row_at(row), side_ == Side::printer ? Side::wp : Side::printer)) {
                output_entry_buffer.free = *text_at;
                return false;
            }
            // Counted only now, so that a row which could not be completed stays outside the
            // table.
            ++replacement_code_count;
        } else {
            // The row has its text already, so this copy is given up and the codes read next
            // overwrite it; `text` must not be used from here on. A 3-byte text at offset 500 had
            // moved the mark to 504, and it returns to 500.
            output_entry_buffer.free = *text_at;
        }
        seen_[static_cast<std::size_t>(row)] = true;
        return read_codes(stream, row_at(row));
    }

    bool read_codes(Stream& stream, ReplacementCode& row)
    {
        // In a printer record both lengths stand before the code bytes, so both are taken before
        // either is checked. A word-processor record has the one length only.
        const auto length = take_i16(stream);
        std::optional<std::int16_t> printed;
        if (side_ == Side::printer)
            printed = take_i16(stream);
        if (!length || *length < 0 || (side_ == Side::printer && (!printed || *printed < 0)) ||
            code_store_room() < *length + CODE_ROOM)
            return false;
        const auto codes = read_into_store(stream, *length);
        if (!codes)
            return false;
        // The row changes only once its codes are in the store, so a file that ends within them
        // leaves the row's offsets and lengths as they were.
        if (side_ == Side::printer) {
            row.printer_codes = *codes;
            row.printer_length = *length;
            row.printed_length = *printed;
        } else {
            row.wp_codes = *codes;
            row.wp_length = *length;
        }
        return true;
    }

    // False when the length is negative or the store has no room; a file that ends here
    // keeps the old initializer.
    bool read_initializer(Stream& stream)
    {
        const auto length = take_i16(stream);
        if (!length)
            return true;
        // A length equal to the room left is refused too, so at least one byte stays free.
        if (*length < 0 || code_store_room() <= *length)
            return false;
        const auto bytes = read_into_store(stream, *length);
        if (!bytes)
            return true;
        if (side_ == Side::printer) {
            initializer_record.printer_codes = *bytes;
            initializer_record.printer_length = *length;
        } else {
            initializer_record.wp_codes = *bytes;
            initializer_record.wp_length = *length;
        }
        return true;
    }

    // When the file has ended, the value stays as it was, so a file without the last settings
    // keeps those in force.
    static void take_number(Stream& stream, std::int16_t& value)
    {
        if (const auto number = take_i16(stream))
            value = *number;
    }

    static void read_printer_settings(Stream& stream)
    {
        // Cleared first, so that a file without this field leaves no name from the former
        // definition behind.
        printer_init_file.clear();
        take_text(stream, printer_init_file, DEFINITION_TEXT_SIZE);
        take_number(stream, normal_text_weight);
        take_number(stream, bold_text_weight);
        take_number(stream, printer_charset);
        take_number(stream, caret_italic);
    }

    static void read_wp_settings(Stream& stream)
    {
        // A string that cannot be read leaves its setting unchanged, as take_text assigns only on
        // success.
        take_text(stream, page_break_code, PAGE_BREAK_CODE_SIZE);
        take_text(stream, wp_file_extension, WP_FILE_EXTENSION_SIZE);
        take_text(stream, rtf_opener, DEFINITION_TEXT_SIZE);
        take_text(stream, txt_opener, DEFINITION_TEXT_SIZE);
        take_number(stream, copy_name_to_clipboard);
        take_number(stream, auto_open_files);
        std::string path;
        if (take_text(stream, path, ENTRY_BUFFER_SIZE)) {
            // Directories stored with the name are dropped, and only then is the name cut to its
            // own limit, so a long path does not cost it characters.
            wp_init_file = name_part(path);
            wp_init_file.resize(std::min(wp_init_file.size(), DEFINITION_TEXT_SIZE - 1));
        }
    }

    Side side_;
    // New rows raise replacement_code_count but not this.
    int old_count_ = replacement_code_count;
    // By row number: the rows the file has named, which read_rest must not reset to their own
    // text.
    std::vector<bool> seen_;
};

// A .PRC row block (or the initializer header) into `row`: false when it ends or a length is
// negative. nullopt-like out-of-memory is reported through `out_of_memory`.
enum class BlockRead { read, ended, out_of_memory };

// Fills in the lengths only; the offsets follow in read_prc_codes. The initializer has the same
// header and is read through this as well.
BlockRead read_prc_lengths(Stream& stream, ReplacementCode& row)
{
    std::array<unsigned char, PRC_ROW_HEADER> header{};
    if (stream.read(header.data(), header.size()) != header.size())
        return BlockRead::ended;
    row.printer_length = load_le<std::int16_t>(header.data() + PRC_PRINTER_LENGTH);
    row.printed_length = load_le<std::int16_t>(header.data() + PRC_PRINTED_LENGTH);
    row.wp_length = load_le<std::int16_t>(header.data() + PRC_WP_LENGTH);
    return row.printer_length < 0 || row.wp_length < 0 ? BlockRead::ended : BlockRead::read;
}

// Both code strings of `row` into the store.
BlockRead read_prc_codes(Stream& stream, ReplacementCode& row)
{
    // Checked for both strings together, with a byte to spare: lengths of 10 and 5 need 16 free.
    if (code_store_room() <= row.printer_length + row.wp_length)
        return BlockRead::out_of_memory;
    const auto printer = read_into_store(stream, row.printer_length);
    if (!printer)
        return BlockRead::ended;
    const auto wp = read_into_store(stream, row.wp_length);
    if (!wp)
        return BlockRead::ended;
    row.printer_codes = *printer;
    row.wp_codes = *wp;
    return BlockRead::read;
}

BlockRead read_prc_row(Stream& stream, ReplacementCode& row)
{
    if (const BlockRead header = read_prc_lengths(stream, row); header != BlockRead::read)
        return header;
    row.text = code_store_free();
    // The text has no length in front and ends at a NUL, so it is read byte by byte, the NUL
    // stored with it. At most MAX_LOADED_CODE_TEXT bytes may come before the NUL; a longer text
    // ends the load.
    for (int length = 0;; ++length) {
        unsigned char byte = 0;
        if (length > MAX_LOADED_CODE_TEXT || stream.read(&byte, 1) != 1)
            return BlockRead::ended;
        if (code_store_room() <= 1)
            return BlockRead::out_of_memory;
        store_code_bytes(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        if (byte == 0)
            break;
    }
    return read_prc_codes(stream, row);
}

DefinitionRead read_prc_table(Stream& stream, int count)
{
    // One row more than the count, because the file closes its table with an empty row: a count of
    // 10 reads rows 0 to 10, and row 10 lies behind the last one in force.
    for (int index = 0; index <= count; ++index) {
        ReplacementCode row;
        const BlockRead read = read_prc_row(stream, row);
        if (read != BlockRead::read) {
            // Earlier rows have been overwritten by now, so the count is set to those read whole:
            // a failure at index 3 leaves rows 0 to 2.
            replacement_code_count = static_cast<std::int16_t>(std::min(index, count));
            return read == BlockRead::out_of_memory ? DefinitionRead::out_of_memory
                                                    : DefinitionRead::stopped;
        }
        row_at(index) = row;
    }
    replacement_code_count = static_cast<std::int16_t>(count);
    ReplacementCode lengths;
    // A file that ends after its rows still counts as loaded and keeps the initializer and the
    // names in force.
    if (read_prc_lengths(stream, lengths) != BlockRead::read)
        return DefinitionRead::loaded;
    switch (read_prc_codes(stream, lengths)) {
    case BlockRead::out_of_memory:
        return DefinitionRead::out_of_memory;
    case BlockRead::ended:
        return DefinitionRead::stopped;
    case BlockRead::read:
        break;
    }
    // Replaced as a whole, and only after both of its strings are in the store.
    initializer_record = lengths;
    take_text(stream, page_break_code, PAGE_BREAK_CODE_SIZE);
    take_text(stream, printer_definition_name, DEFINITION_TEXT_SIZE);
    // Cleared first, so a file that ends before this name leaves it empty, while the two fields
    // above keep their values when missing.
    wp_definition_name.clear();
    take_text(stream, wp_definition_name, DEFINITION_TEXT_SIZE);
    return DefinitionRead::loaded;
}

// Every write checked; `ok` stays false after the first that failed.
struct DefinitionWriter {
    File& file;
    bool ok = true;

    // The write stands before `&& ok`, so it is attempted even after a failure, yet ok cannot
    // become true again.
    void number(int value) { ok = write_i16(file, static_cast<std::int16_t>(value)) && ok; }
    void bytes(std::string_view data)
    {
        // An empty string adds no bytes, so in a counted field only its zero length reaches the
        // file.
        if (!data.empty())
            ok = file.write(data.data(), data.size()) == static_cast<long>(data.size()) && ok;
    }
    void text(std::string_view data)
    {
        number(static_cast<int>(data.size()));
        bytes(data);
    }
    // A .PRC row header: zeros where the pointers were, the three lengths.
    void prc_lengths(int printer_length, int printed_length, int wp_length)
    {
        std::array<unsigned char, PRC_ROW_HEADER> header{};
        store_le(header.data() + PRC_PRINTER_LENGTH, static_cast<std::int16_t>(printer_length));
        store_le(header.data() + PRC_PRINTED_LENGTH, static_cast<std::int16_t>(printed_length));
        store_le(header.data() + PRC_WP_LENGTH, static_cast<std::int16_t>(wp_length));
        bytes({reinterpret_cast<const char*>(header.data()), header.size()});
    }
};

// A partial definition's records are those of rows 4 and up, so that it reads back.
int first_saved_row(std::string_view name, std::string_view partial)
{
    return name.starts_with(partial) ? FIXED_CODE_ROWS : 0;
}

void show_incompatible(std::string_view extension)
{
    cprintf("%n\nIncompatible format for %s file\x06\n%nPress any key ==>\x06", colour_error,
            extension, colour_question);
    await_key();
}

// Tells the user about a failed load and closes the stream. The value is 0 for each result, so
// callers cannot learn from it whether the definition was loaded.
int finish_load(Stream& stream, DefinitionRead result, std::string_view extension)
{
    switch (result) {
    case DefinitionRead::loaded:
        break;
    case DefinitionRead::incompatible:
        show_incompatible(extension);
        break;
    case DefinitionRead::stopped:
        report_too_many_codes();
        break;
    case DefinitionRead::out_of_memory:
        // Closed ahead of the report here, where the other results close it afterwards.
        stream.close();
        report_code_memory_exhausted();
    }
    stream.close();
    return 0;
}

int save_definition(std::string_view path, bool (*write)(File&))
{
    plat::fs::Replacement replacement(path);
    if (!replacement.file().is_open()) {
        end_on_failure("Can't save", colour_error);
    }
    // The order matters: commit is reached only when the writer reports that all its writes
    // succeeded, so a half-written definition is not committed.
    if (!write(replacement.file()) || !replacement.commit()) {
        end_on_failure("Disk full", colour_error);
    }
    return 0;
}

}  // namespace

DefinitionRead read_printer_definition(Stream& stream)
{
    // A fresh object for the call, so that the old row count and the marks of named rows belong to
    // this load alone.
    return DefinitionMerge(Side::printer).run(stream);
}

DefinitionRead read_wp_definition(Stream& stream) { return DefinitionMerge(Side::wp).run(stream); }

DefinitionRead read_prc_definition(Stream& stream)
{
    const auto type = take_i16(stream);
    const auto count = take_i16(stream);
    // Checked before wp_type or a row is touched, so a refused file changes nothing.
    if (!type || !count || *count < 0 || *count > MAX_REPLACEMENT_CODES)
        return DefinitionRead::incompatible;
    wp_type = *type;
    const DefinitionRead result = read_prc_table(stream, *count);
    set_code_store_free(code_store_free());
    return result;
}

bool write_printer_definition(File& file)
{
    DefinitionWriter out{file};
    out.text(DEFINITION_HEADER);
    out.text(printer_definition_name);
    // The full row count, though a partial definition leaves out the first four records; read_rest
    // starts at row 4 to match.
    out.number(replacement_code_count);
    for (int index = first_saved_row(printer_definition_name, PARTIAL_PRINTER_DEFINITION);
         index < replacement_code_count; ++index) {
        const ReplacementCode& row = row_at(index);
        out.text(code_text(row));
        out.number(row.printer_length);
        out.number(row.printed_length);
        // Written without a length in front, as that already stands ahead of the printed length; a
        // word-processor record has nothing in between and uses a plain counted string.
        out.bytes(printer_codes_of(row));
    }
    out.text(printer_codes_of(initializer_record));
    out.text(printer_init_file);
    out.number(normal_text_weight);
    out.number(bold_text_weight);
    out.number(printer_charset);
    out.number(caret_italic);
    return out.ok;
}

bool write_wp_definition(File& file)
{
    DefinitionWriter out{file};
    out.text(DEFINITION_HEADER);
    out.text(wp_definition_name);
    out.number(wp_type);
    out.number(replacement_code_count);
    for (int index = first_saved_row(wp_definition_name, PARTIAL_WP_DEFINITION);
         index < replacement_code_count; ++index) {
        const ReplacementCode& row = row_at(index);
        out.text(code_text(row));
        out.text(wp_codes_of(row));
    }
    out.text(wp_codes_of(initializer_record));
    out.text(page_break_code);
    out.text(wp_file_extension);
    out.text(rtf_opener);
    out.text(txt_opener);
    out.number(copy_name_to_clipboard);
    out.number(auto_open_files);
    out.text(wp_init_file);
    return out.ok;
}

// Saves both sides of all rows from 0 on; a partial definition name does not shorten this format.
bool write_prc_definition(File& file)
{
    DefinitionWriter out{file};
    out.number(wp_type);
    out.number(replacement_code_count);
    for (int index = 0; index < replacement_code_count; ++index) {
        const ReplacementCode& row = row_at(index);
        const std::string_view printer = printer_codes_of(row);
        const std::string_view wp = wp_codes_of(row);
        // The lengths are taken from the same views that are written below, so the header and the
        // bytes behind it agree.
        out.prc_lengths(static_cast<int>(printer.size()), row.printed_length,
                        static_cast<int>(wp.size()));
        out.bytes(code_text(row));
        // The length of 1 is given outright: a view made from "" alone would be empty, and the NUL
        // that ends the text would not be written.
        out.bytes(std::string_view("", 1));
        out.bytes(printer);
        out.bytes(wp);
    }
    // The closing row that read_prc_table reads beyond the count: a header of zeros and an empty
    // text.
    out.prc_lengths(0, 0, 0);
    out.bytes(std::string_view("", 1));
    const std::string_view printer_init = printer_codes_of(initializer_record);
    const std::string_view wp_init = wp_codes_of(initializer_record);
    // The initializer is laid out like a row without a text, which is why it is read back by
    // read_prc_lengths and read_prc_codes and not by read_prc_row.
    out.prc_lengths(static_cast<int>(printer_init.size()), 0, static_cast<int>(wp_init.size()));
    out.bytes(printer_init);
    out.bytes(wp_init);
    out.text(page_break_code);
    out.text(printer_definition_name);
    out.text(wp_definition_name);
    return out.ok;
}

int load_printer_definition(Stream& stream)
{
    return finish_load(stream, read_printer_definition(stream), ".VPT");
}

int load_wp_definition(Stream& stream)
{
    return finish_load(stream, read_wp_definition(stream), ".VWP");
}

int load_prc_definition(Stream& stream)
{
    return finish_load(stream, read_prc_definition(stream), ".PRC");
}

int save_printer_definition(std::string_view path)
{
    return save_definition(path, write_printer_definition);
}

int save_wp_definition(std::string_view path) { return save_definition(path, write_wp_definition); }

int save_prc_definition(std::string_view path)
{
    cprintf("\nSaving %s ...", path);
    return save_definition(path, write_prc_definition);
}

// Gives -1 when either file could not be opened, though the other is still loaded. A file that
// opens but fails to load does not show in the result.
int load_default_definitions()
{
    int result = 0;
    if (Stream stream = open_config_binary("default9.vwp"))
        load_wp_definition(stream);
    else
        result = -1;
    // Merged into the rows the first file left: a code named by both files ends up with codes for
    // both sides.
    if (Stream stream = open_config_binary("default9.vpt"))
        load_printer_definition(stream);
    else
        result = -1;
    return result;
}

}  // namespace veldor
