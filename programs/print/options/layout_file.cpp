/*
 * Turns the global layout variables into a binary file image and reads such an image back. One
 * field list, transfer_fields, runs with either LayoutWriter or LayoutReader, so both directions
 * share the same order and the same text limits. Loading resets the layout, takes the form from
 * the first string, transfers the fields, and only then does the steps that need loaded values:
 * copying flagged punctuation, translating old texts and clamping numbers. Saving builds the whole
 * image in memory before a replacement file is opened.
 */
#include "options/layout_file.h"

#include "options/layout_options.h"

#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace veldor {

namespace {

// The forms differ in what transfer_fields expects: header-less files have shorter tables and keep
// LAY_DESC further back, 4.5 and header-less files hold level flags, and 9.0 alone has the entry
// page block. 8.0 and 5.0 have the same fields and differ only in the translation of texts after
// loading.
enum class LayoutForm { v9, v8, v5, v4_5, headerless };

// The first string of a layout file gives its form; anything unknown is an old header-less file.
LayoutForm form_of(std::string_view first)
{
    if (first == "VELDOR 9.0 Layout File")
        return LayoutForm::v9;
    if (first == "VELDOR 8.0 Layout File")
        return LayoutForm::v8;
    if (first == "VELDOR 5.0 Layout File")
        return LayoutForm::v5;
    if (first == "VELDOR 4.5 Layout File")
        return LayoutForm::v4_5;
    return LayoutForm::headerless;
}

using LevelFlags = std::array<std::int16_t, HEADING_LEVELS>;

constexpr std::size_t HEADERLESS_LEVELS = 10;
constexpr std::size_t FIELD_72_BYTES = 40;
// The longest first string a reader takes.
constexpr std::size_t FIRST_STRING_MAX = 3003;

// Writes the fields of the 9.0 form.
class LayoutWriter {
public:
    static constexpr LayoutForm form = LayoutForm::v9;

    // `room` counts a closing NUL that is not stored, so at most room - 1 bytes go out behind
    // their 16-bit length: 300 characters with room 256 become the length 255 and 255 bytes.
    void text(const std::string& value, std::size_t room)
    {
        const std::size_t length = std::min(value.size(), room - 1);
        number(static_cast<std::int16_t>(length));
        bytes_.append(value, 0, length);
    }
    void number(const std::int16_t& value) { append_le(value); }
    void number32(const std::int32_t& value) { append_le(value); }
    void byte(const std::uint8_t& value) { bytes_.push_back(static_cast<char>(value)); }
    void zeros(std::size_t count) { bytes_.append(count, '\0'); }
    // Each row fills a slot of LEVEL_TABLE_ROOM bytes without a length. Cutting at one byte less
    // leaves at least one zero in the slot, which is where the reader finds the end of the text.
    void level_table(const LevelTable& rows)
    {
        for (const std::string& row : rows) {
            const std::size_t length = std::min(row.size(), LEVEL_TABLE_ROOM - 1);
            bytes_.append(row, 0, length);
            zeros(LEVEL_TABLE_ROOM - length);
        }
    }
    bool count(const std::int16_t& value)
    {
        number(value);
        return true;
    }
    // transfer_fields takes another branch for the 9.0 form, so this is not run from there, but
    // the template needs it to compile for the writer.
    void flags(const LevelFlags&, std::size_t) { zeros(FIELD_72_BYTES); }

    std::string take() { return std::move(bytes_); }

private:
    template <typename T>
    void append_le(T value)
    {
        char little[sizeof(T)];
        store_le(little, value);
        bytes_.append(little, sizeof(T));
    }
    std::string bytes_;
};

// Reads the fields of a given form. The first field that cannot be read whole, and any damaged
// length or count, ends the reading: every later field keeps its value.
class LayoutReader {
public:
    // The reader keeps views into `bytes`, not a copy, so the buffer must outlive it.
    LayoutReader(std::string_view bytes, LayoutForm form) : form(form), rest_(bytes) {}

    const LayoutForm form;

    void text(std::string& value, std::size_t room)
    {
        std::string_view stored;
        if (!counted(stored))
            return;
        // The stored length has been consumed in full by now, so cutting at a NUL or at `room`
        // shortens the value without shifting the fields behind it.
        stored = stored.substr(0, stored.find('\0'));
        value.assign(stored.substr(0, room - 1));
    }
    void number(std::int16_t& value)
    {
        if (const auto bytes = take(sizeof value))
            value = load_le<std::int16_t>(bytes->data());
    }
    void number32(std::int32_t& value)
    {
        if (const auto bytes = take(sizeof value))
            value = load_le<std::int32_t>(bytes->data());
    }
    void byte(std::uint8_t& value)
    {
        if (const auto bytes = take(1))
            value = static_cast<std::uint8_t>((*bytes)[0]);
    }
    void zeros(std::size_t count) { take(count); }
    // Header-less files hold rows 0-9 and their wrap-over rows, stored as rows 10-19.
    void level_table(LevelTable& rows)
    {
        const std::size_t stored =
            form == LayoutForm::headerless ? 2 * HEADERLESS_LEVELS : LEVEL_TABLE_ROWS;
        // The table is taken in one piece, so a file that ends inside it changes none of the rows.
        const auto bytes = take(stored * LEVEL_TABLE_ROOM);
        if (!bytes)
            return;
        for (std::size_t row = 0; row < stored; ++row) {
            std::string_view text = bytes->substr(row * LEVEL_TABLE_ROOM, LEVEL_TABLE_ROOM - 1);
            text = text.substr(0, text.find('\0'));
            // With 20 heading levels, stored row 12 of a header-less file goes to 12 - 10 + 20 =
            // 22. Rows 10-19 and 30-39 get nothing from such a file and keep their reset values.
            const std::size_t target = form == LayoutForm::headerless && row >= HEADERLESS_LEVELS
                                           ? row - HEADERLESS_LEVELS + HEADING_LEVELS
                                           : row;
            rows[target].assign(text);
        }
    }
    // A table's item count; one outside 0-1000 is damage and ends the reading.
    bool count(std::int16_t& value)
    {
        // Starts out as damage, so a count that cannot be read is refused just like a negative
        // one, and `value` stays as it was.
        std::int16_t stored = -1;
        number(stored);
        if (stored < 0 || stored > static_cast<std::int16_t>(CUSTOM_ITEMS)) {
            rest_ = {};
            return false;
        }
        value = stored;
        return true;
    }
    void flags(LevelFlags& levels, std::size_t count)
    {
        // A header-less file fills the first ten entries; the others stay at the zero the caller
        // gave them.
        for (std::size_t level = 0; level < count; ++level)
            number(levels[level]);
    }

    bool read_first_string()
    {
        std::string_view stored;
        if (!counted(stored))
            return false;
        first_ = stored.substr(0, FIRST_STRING_MAX);
        return true;
    }
    std::string_view first_string() const { return first_; }

private:
    std::optional<std::string_view> take(std::size_t count)
    {
        if (rest_.size() < count) {
            // Dropping the leftover bytes makes the failure last. With one byte left, a 16-bit
            // number fails, and without this a later one-byte field would still take that byte as
            // its own.
            rest_ = {};
            return std::nullopt;
        }
        const std::string_view bytes = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return bytes;
    }
    bool counted(std::string_view& stored)
    {
        std::int16_t length = -1;
        number(length);
        // A 16-bit length above 32767 reads as negative and counts as damage.
        if (length < 0) {
            rest_ = {};
            return false;
        }
        const auto bytes = take(static_cast<std::size_t>(length));
        if (!bytes)
            return false;
        stored = *bytes;
        return true;
    }

    std::string_view rest_;
    std::string_view first_;
};

bool has_header(LayoutForm form) { return form != LayoutForm::headerless; }

template <typename Io>
void transfer_custom_table(Io& io, std::size_t table)
{
    // Works on a copy of the count, so a refused one leaves the table and its count alone. When
    // writing, custom_counts sets the loop's limit and must stay within the table's items.
    std::int16_t count = custom_counts[table];
    if (!io.count(count))
        return;
    for (std::size_t item = 0; item < static_cast<std::size_t>(count); ++item)
        io.text(CUSTOM[table][item], CUSTOM_ITEM_ROOM);
    custom_counts[table] = count;
}

template <typename Io>
void transfer_mapping(Io& io, VolumeMapping& mapping)
{
    std::int16_t count = mapping.count;
    if (!io.count(count))
        return;
    for (std::size_t item = 0; item < static_cast<std::size_t>(count); ++item) {
        io.number32(mapping.numbers[item]);
        io.text(mapping.texts[item], MAPPING_TEXT_ROOM);
    }
    mapping.count = count;
}

// Fields 2 to 125, in file order, for the writer and the reader alike.
template <typename Io>
void transfer_fields(Io& io, LevelFlags& level_flags)
{
    // Nothing in the file names a field, so position is all that identifies it: moving, adding or
    // resizing an entry here shifts the later fields of files already saved. The orders inside the
    // pointer lists are part of the format too.
    const LayoutForm form = io.form;
    if (has_header(form))
        io.text(LAY_DESC, 255);
    io.text(HEAD_PUNCT[0], PUNCT_TABLE_ROOM);
    io.text(DEVICE, 256);
    io.text(RUNSEP, 10);
    io.text(CONTINUED_TEXT, 100);
    io.text(NEW_LETTER_PUNCT, NEW_LETTER_PUNCT_ROOM);
    io.text(CANCEL_NEW_LETTER, 256);
    io.text(VOLUME_SEPARATOR, 10);
    io.text(PAGE_SEPARATOR, 10);
    io.text(PAGE_CONCATENATOR, 10);
    for (std::int16_t* value :
         {&first_print_letter, &last_print_letter, &PAGE_LENGTH, &TOP_MARGIN, &BOTTOM_MARGIN,
          &NO_HEAD, &HEAD_INDENT, &PAGE_GAP, &HEAD_LETTER, &RUNON, &LINE_GAP, &LEFT_MARGIN,
          &RIGHT_MARGIN, &WRAP_INDENT, &LINE_SPACE, &PAGE_NUMBER, &ROMAN, &FIRST_PAGE_NUMBER,
          &PN_GAP, &NON_REPEATED, &WS_PAGE, &RIGHT_JUSTIFY_PAGES, &PGNO_SORT, &MIN_SORT_LEVEL,
          &TWO_COLUMN, &HEAD_RUN_ON})
        io.number(*value);
    io.zeros(2);
    for (std::int16_t* value : {&PAPER_PAUSE, &FORM_FEED, &CONTINUED_FLAG})
        io.number(*value);
    io.byte(FILLER);
    io.number(RUNON_LEVEL);
    io.level_table(IND_TABLE);
    io.number(IND_CODE);
    io.number(BL_BEFORE_HEADING);
    io.text(END_TEXT, 256);
    io.text(LNFD, 20);
    for (std::string* text : {&LM_TEXT, &TBV, &TAV, &TBP, &TAP})
        io.text(*text, 256);
    for (std::int16_t* value : {&NO_SPLITS, &VOL_ROMAN, &SUPRESS_VOLUME})
        io.number(*value);
    for (std::size_t split = 0; split < VOLUME_SPLITS; ++split) {
        io.text(SPLIT_TABLE[split], LEVEL_TABLE_ROOM);
        io.text(SPLIT_TABLE[split + VOLUME_SPLITS], LEVEL_TABLE_ROOM);
        io.number(SPLIT_SIZE[split]);
        io.number(TRAN_SPLIT[split]);
    }
    io.text(DATE_STYLE, 12);
    for (std::int16_t* value : {&FIRST_SUB_RUN, &RMPN, &FRPN, &RMPNMAX})
        io.number(*value);
    io.text(END_PUNCT, 80);
    io.number(HARD_HYPHEN);
    io.text(TEXT_ENTRY_SEE, 20);
    io.number(SEE_P_SUB);
    io.number(REP_VOL_NUM);
    io.level_table(END_TABLE);
    transfer_custom_table(io, 0);
    io.text(LINE_BREAK, 10);
    const std::size_t punct_rows = has_header(form) ? PUNCT_TABLE_ROWS : HEADERLESS_LEVELS;
    for (std::size_t row = 1; row < punct_rows; ++row)
        io.text(HEAD_PUNCT[row], PUNCT_TABLE_ROOM);
    // The flags are only gathered here. INS_HEAD_PUNCT itself comes further down the file and
    // would overwrite a copy made at this point, so load_layout_bytes applies them after the last
    // field.
    if (form == LayoutForm::headerless) {
        io.flags(level_flags, HEADERLESS_LEVELS);
        io.text(LAY_DESC, 255);
    } else if (form == LayoutForm::v4_5) {
        io.flags(level_flags, HEADING_LEVELS);
    } else {
        io.zeros(FIELD_72_BYTES);
    }
    io.number(REVERSE_ORDER);
    io.text(BEGIN_TEXT, 256);
    io.text(NEW_PAGE, 256);
    io.text(END_OF_PRINT, 256);
    for (std::size_t table = 1; table < CUSTOM_TABLES; ++table)
        transfer_custom_table(io, table);
    io.text(SFIRST_LETTER, 80);
    io.text(SLAST_LETTER, 80);
    for (std::int16_t* value :
         {&CASE_SENSITIVE, &SWAP_QUOTES, &SWAP_APOSTROPHE, &SWAP_CARAT, &SWAP_BACKSLASH})
        io.number(*value);
    io.text(END_OF_SEE_ALSO, 10);
    io.text(END_OF_VOLUMES, 10);
    for (std::string& row : INS_HEAD_PUNCT)
        io.text(row, PUNCT_TABLE_ROOM);
    for (VolumeMapping& mapping : MAPPING)
        transfer_mapping(io, mapping);
    io.text(WPLNFD, 20);
    io.number(MERGE_PAGE_NUMBERS);
    io.text(SEE_ALSO_TO_RUN_ON, 10);
    io.number(page_refs_before_last_subheading);
    io.text(space_text, SPACE_TEXT_ROOM);
    for (std::int16_t* value : {&HTML_CODES, &DATABASE_STYLE, &OMIT_FIRST_HEADING,
                                &TRANSLATE_PRE_V8, &FILL_OUT_FIELDS, &NUMBER_OF_FIELDS})
        io.number(*value);
    io.text(LOCATOR_END_PUNCT, 256);
    for (std::string* text : {&TITLE_LINEFEED, &HEADING_LINEFEED, &LETTER_LINEFEED})
        io.text(*text, 80);
    io.text(XREF_END_PUNCT, 256);
    io.number(AUTO_BOLD_VOLUME);
    io.number(AUTO_ITALIC_VOLUME);
    io.text(TEXT_AFTER_SEE_ALSO, 80);
    io.number(AUTOMATIC_UNICODE);
    io.text(UNICODE_BEFORE_TEXT, 80);
    io.text(UNICODE_AFTER_TEXT, 80);
    io.number(UNICODE_HEX);
    io.number(REPLACE_TILDES);
    io.text(TEXT_FOR_OPENING_TILDE, 80);
    io.text(TEXT_FOR_CLOSING_TILDE, 80);
    io.number(REPLACE_CURLY_BRACKETS);
    for (std::string* text : {&TEXT_FOR_OPENING_CURLY, &TEXT_FOR_CLOSING_CURLY,
                              &TEXT_BEFORE_SEE_ALSO, &TEXT_AFTER_SEE})
        io.text(*text, 80);
    io.number(INSERT_LETTER_LINEFEED);
    io.number(UNICODE_PRECEDENCE);
    // This block sits in front of the last text, so in older forms that text follows
    // UNICODE_PRECEDENCE directly. Looking for the block in an 8.0 file would run out of bytes and
    // lose the text as well.
    if (form == LayoutForm::v9) {
        io.level_table(ENTRY_PAGE_TABLE);
        io.number(USE_ENTRY_PAGE_TABLE);
        io.number(saved_page_gap);
    }
    io.text(BETWEEN_HEADER_LETTERS_TEXT, 256);
}

// Files before version 8 wrote "%" where later ones use the byte 254.
void translate_pre_v8_texts()
{
    // Texts missing from this list, such as LNFD, WPLNFD and NEW_PAGE, keep a per cent sign as
    // read.
    for (std::string* text :
         {&RUNSEP, &CONTINUED_TEXT, &NEW_LETTER_PUNCT, &CANCEL_NEW_LETTER, &VOLUME_SEPARATOR,
          &PAGE_SEPARATOR, &PAGE_CONCATENATOR, &END_TEXT, &LM_TEXT, &TBV, &TAV, &TBP, &TAP,
          &END_PUNCT, &TEXT_ENTRY_SEE, &BEGIN_TEXT, &END_OF_PRINT, &SFIRST_LETTER,
          &SLAST_LETTER, &END_OF_SEE_ALSO, &END_OF_VOLUMES, &SEE_ALSO_TO_RUN_ON, &space_text})
        translate_pre_v8_text(*text);
    for (std::string& row : SPLIT_TABLE)
        translate_pre_v8_text(row);
    for (std::size_t table = 0; table < CUSTOM_TABLES; ++table)
        for (std::int16_t item = 0; item < custom_counts[table]; ++item)
            translate_pre_v8_text(CUSTOM[table][static_cast<std::size_t>(item)]);
    for (PunctTable* rows : {&HEAD_PUNCT, &INS_HEAD_PUNCT})
        for (std::string& row : *rows)
            translate_pre_v8_text(row);
    for (VolumeMapping& mapping : MAPPING)
        for (std::int16_t item = 0; item < mapping.count; ++item)
            translate_pre_v8_text(mapping.texts[static_cast<std::size_t>(item)]);
    for (LevelTable* rows : {&IND_TABLE, &END_TABLE})
        for (std::string& row : *rows)
            translate_pre_v8_text(row);
}

void clamp_number(std::int16_t& value, NumberRange range)
{
    // std::clamp needs minimum <= maximum, and the cast back to 16 bits keeps the value as long as
    // both limits fit in them. A run-on level of 40 with the limit 9 becomes 9.
    value =
        static_cast<std::int16_t>(std::clamp<std::int32_t>(value, range.minimum, range.maximum));
}

}  // namespace

std::string layout_file_bytes()
{
    LayoutWriter writer;
    writer.text(std::string(LAYOUT_FILE_HEADER), FIRST_STRING_MAX + 1);
    LevelFlags no_flags{};
    transfer_fields(writer, no_flags);
    return writer.take();
}

bool write_layout_file(std::string_view name)
{
    const std::string bytes = layout_file_bytes();
    plat::fs::Replacement replacement(name);
    plat::fs::File& file = replacement.file();
    if (!file)
        return false;
    // A short write counts as failure and returns ahead of commit(), the step that puts the new
    // file in place.
    if (file.write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        return false;
    return replacement.commit();
}

int save_layout_file(std::string_view name)
{
    if (!write_layout_file(name)) {
        end_on_failure("Can't save layout - ? disk full", colour_error);
    }
    return 0;
}

void load_layout_bytes(std::string_view bytes)
{
    // Comes first so that an early end, even of an empty input, leaves reset values instead of
    // those of the layout loaded before.
    reset_layout();
    LayoutReader header(bytes, LayoutForm::v9);
    if (!header.read_first_string())
        return;
    const LayoutForm form = form_of(header.first_string());
    // read_first_string has shown that the length is there, not negative and followed by that many
    // bytes, so it can be loaded again here. The 22 characters of the 9.0 header give 2 + 22 = 24.
    // A header-less file's first string is stepped over too.
    const std::size_t first_size = sizeof(std::int16_t) +
                                   (static_cast<std::size_t>(load_le<std::int16_t>(bytes.data())));
    LayoutReader reader(bytes.substr(first_size), form);
    LevelFlags level_flags{};
    transfer_fields(reader, level_flags);
    // Levels whose flag is set use their heading punctuation for INS_HEAD_PUNCT as well, replacing
    // the row read from the file. Flags a short file did not reach are still zero and copy
    // nothing.
    if (form == LayoutForm::v4_5 || form == LayoutForm::headerless) {
        for (std::size_t level = 0; level < HEADING_LEVELS; ++level)
            if (level_flags[level] != 0)
                INS_HEAD_PUNCT[level] = HEAD_PUNCT[level];
    }
    // TRANSLATE_PRE_V8 is itself one of the fields, so it is known only after the transfer.
    if (form != LayoutForm::v9 && form != LayoutForm::v8 && TRANSLATE_PRE_V8 != 0)
        translate_pre_v8_texts();
    clamp_layout_numbers();
}

int load_layout_file(plat::fs::Stream& stream)
{
    std::string bytes;
    char block[4096];
    for (std::size_t got; (got = stream.read(block, sizeof block)) > 0;)
        bytes.append(block, got);
    stream.close();
    load_layout_bytes(bytes);
    return 0;
}

void clamp_layout_numbers()
{
    for (const LayoutOption& row : layout_options()) {
        const NumberRange range = file_number_limits(row);
        // A row's storage points at one number or at a run of them; a row of another kind matches
        // neither test and is passed over.
        if (auto* value = std::get_if<std::int16_t*>(&row.storage))
            clamp_number(**value, range);
        if (auto* items = std::get_if<std::span<std::int16_t>>(&row.storage))
            for (std::int16_t& item : *items)
                clamp_number(item, range);
    }
}

}  // namespace veldor
