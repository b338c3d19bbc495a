// The previous version's binary sort definition (".SRT"), read only.

#include "console/screen.h"
#include "indexdata/case_tables.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_lists.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_settings.h"

#include <optional>

namespace veldor {

namespace {

constexpr std::string_view FULL_LAYOUT_VERSION = "5.00 sort definition";
// A counted string of the file is read through a buffer of an entry's size.
constexpr std::int16_t LONGEST_TEXT = ENTRY_BUFFER_SIZE - 2;
// Changed words and their replacements may be as long as an entry; ignored words as long as
// the ignored-word file keeps them.
constexpr std::size_t CHANGED_WORD_SIZE = ENTRY_BUFFER_SIZE;
constexpr std::size_t IGNORED_WORD_SIZE = IGNORED_WORD_LINE_CHARS + 1;

// Reads the fields one after another; once one cannot be read whole the file counts as ended
// there, and every later field reads as missing.
class FieldReader {
public:
    explicit FieldReader(plat::fs::Stream& stream) : stream_(stream) {}

    bool ended() const { return ended_; }

    std::optional<std::int16_t> i16()
    {
        char bytes[2];
        if (!read(bytes, sizeof bytes))
            return std::nullopt;
        return load_le<std::int16_t>(bytes);
    }

    std::optional<std::uint8_t> u8()
    {
        char byte;
        if (!read(&byte, 1))
            return std::nullopt;
        return static_cast<std::uint8_t>(byte);
    }

    // A counted string cut to `size` - 1 characters. A length beyond what the reader's buffer
    // takes is passed over with its text, giving nothing, so that the next field reads right.
    std::optional<std::string> text(std::size_t size)
    {
        const std::optional<std::int16_t> length = i16();
        if (!length || *length < 0) {
            ended_ = true;
            return std::nullopt;
        }
        std::string bytes(static_cast<std::size_t>(*length), '\0');
        if (!read(bytes.data(), bytes.size()) || *length > LONGEST_TEXT)
            return std::nullopt;
        bytes.resize(std::min(bytes.size(), size - 1));
        return bytes;
    }

    // A table of 256 bytes, taken only when read whole.
    void table(ByteTable& out)
    {
        ByteTable bytes;
        if (read(bytes.data(), bytes.size()))
            out = bytes;
    }

    bool restart()
    {
        ended_ = !stream_.seek(0, plat::fs::Origin::begin);
        return !ended_;
    }

private:
    bool read(void* buffer, std::size_t count)
    {
        if (!ended_ && stream_.read(buffer, count) != count)
            ended_ = true;
        return !ended_;
    }

    plat::fs::Stream& stream_;
    bool ended_ = false;
};

// A number of the file takes the place of its setting as the ".sr9" reader would take it: one
// outside the row's limits gives the row's default.
void set_number(std::string_view key, std::optional<std::int64_t> value)
{
    const OptionTable table = sort_options();
    const int index = find_option(key, table);
    if (!value || index < 0)
        return;
    const OptionDef& row = table[static_cast<std::size_t>(index)];
    set_option_number(row, *value);
    const std::int64_t stored = option_number(row);
    if (stored < row.minimum || stored > row.maximum)
        set_option_number(row, row.default_value);
}

void set_text(std::string& variable, std::optional<std::string> value)
{
    if (value)
        variable = std::move(*value);
}

void read_changed_words(FieldReader& in, int strings)
{
    for (int i = 0; i + 1 < strings && !in.ended(); i += 2) {
        const std::optional<std::string> word = in.text(CHANGED_WORD_SIZE);
        const std::optional<std::string> replacement = in.text(CHANGED_WORD_SIZE);
        if (word && replacement)
            keyword_list_add(changed_words, *word, *replacement);
    }
    // A last word without its replacement is read and dropped.
    if (strings % 2 == 1 && !in.ended())
        in.text(CHANGED_WORD_SIZE);
}

void read_ignored_words(FieldReader& in, int words)
{
    for (int i = 0; i < words && !in.ended(); ++i)
        if (const std::optional<std::string> word = in.text(IGNORED_WORD_SIZE))
            ignored_words_add(ignored_words, *word);
}

void read_fields(FieldReader& in, bool full_layout)
{
    if (full_layout)
        set_text(SORT_DESCRIPTION, in.text(SORT_DESCRIPTION_SIZE));
    set_number("SEE_POS", in.i16());
    set_number("LAST", in.i16());
    set_number("DRIVE", in.u8());
    set_number("CHAIN_FLAG", in.i16());
    set_number("PREP_FLAG", in.i16());
    set_number("WIGGLY_MOVE", in.i16());
    set_number("SORT_FLAG", in.i16());
    set_number("SORT_NUMBERS", in.i16());
    set_number("NUM_LENGTH", in.i16());
    set_number("RE_SORT", in.i16());
    in.table(WBW_TABLE);
    in.table(LBL_TABLE);
    const std::optional<std::int16_t> ignored = in.i16();
    const std::optional<std::int16_t> changed = in.i16();
    if (ignored && changed) {
        read_changed_words(in, *changed + 1);
        read_ignored_words(in, *ignored + 1);
    }
    set_number("FIRST", in.i16());
    set_number("SORT_ROMAN", in.i16());
    if (!full_layout)
        set_text(SORT_DESCRIPTION, in.text(SORT_DESCRIPTION_SIZE));
    in.table(FIRST_LETTER_TABLE);
    set_number("SORT_CODE_PAGE", in.i16());
    set_number("REPLACE_SOFT_COMMAS", in.i16());
    set_text(SOFT_COMMA_REPLACEMENT_TEXT, in.text(SORT_TEXT_SIZE));
    set_text(SEE_ALSO_REPLACEMENT_TEXT, in.text(SORT_TEXT_SIZE));
    set_number("HYPHEN_FIX", in.i16());
}

}  // namespace

int load_v8_sort_definition(plat::fs::Stream& stream)
{
    FieldReader in(stream);
    const std::optional<std::string> version = in.text(ENTRY_BUFFER_SIZE);
    const bool full_layout = version && *version == FULL_LAYOUT_VERSION;
    if (full_layout || in.restart())
        read_fields(in, full_layout);
    stream.close();
    repair_collation_tables();
    tables_follow_code_page(code_page);
    if (check_drive(static_cast<char>(DRIVE)) != 1 && !index_path.empty())
        DRIVE = to_upper(static_cast<std::uint8_t>(index_path[0]));
    return 0;
}

}  // namespace veldor
