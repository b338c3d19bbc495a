/*
 * These tests check that the merge settings survive being saved as text and read back, and that
 * the three binary forms are read field by field into the same settings. The settings are globals,
 * so a test assigns or loads them and then compares them directly. MrgValues holds the contents of
 * a binary definition, mrg_bytes lays them out in the chosen form, and load_mrg passes the bytes
 * through a real file to the loader. Where a test loads more than once, it resets or overwrites
 * the settings in between, so that a value left from before cannot pass for one read.
 */
#include "sortmerge/merge_definition.h"

#include "console_fixture.h"
#include "indexdata/case_tables.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_settings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace veldor {
namespace {

// Little-endian pieces of a binary definition built by the tests.
template <typename T>
std::string le(T value)
{
    // Widening to 64 bits extends the sign before the shifts, so negative numbers keep their two's
    // complement bytes: -5 as i16 gives FB FF, and 10 as i64 gives 0A and seven zeros.
    std::string out;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff);
    return out;
}
// The count is two bytes and no terminator follows the text: "IV" becomes 02 00 49 56.
std::string cs(std::string_view text) { return le<std::int16_t>(static_cast<std::int16_t>(text.size())) + std::string(text); }
std::string i16(int v) { return le<std::int16_t>(static_cast<std::int16_t>(v)); }

// Several values differ on purpose from the defaults the other tests expect, such as FIRST 66
// against 65 and SQUASH_TYPE 5 against 3, so a field that was not read shows up. The 3 in renum
// must never reach RENUM, which the loader clears.
struct MrgValues {
    std::string version = "8.00 Merge definition";
    std::string description = "from mrg";
    std::string see_also = " ^also^ ";
    int see_type = 2;
    std::string before = ";";
    std::string separator = " & ";
    int roman_pos = 2, first = 66, last = 88, print = 1, new_file = 0, compress = 1, squash = 0,
        renum = 3;
    std::int64_t from = 10, to = 20, by = -5;
    int squash_type = 5, preserve = 1, consume = 1, annotate = 0, respect = 1, re_merge = 1,
        unsorted = 1, bold = 2, unl = 1, wiggle = 0;
    std::string see = " ^look^ ";
    int cross = 2, tag_xref = 1;
    std::string xref_tag = "{??}";
    int insert_volume = 3;
    std::string new_volume = "IV";
    int caps_code_page = 437;
    std::optional<ByteTable> caps;  // bytes 255 down to 0 unless given
    int account_minus = 1, tag_bad = 1, tag_out = 1;
    std::int64_t volume_to_renumber = 7;
};

// The file as the previous version wrote it: `form` 8 or 5 with a version text, 0 the oldest.
std::string mrg_bytes(const MrgValues& m, int form)
{
    // The order of the appends is the file format itself. Nothing in the file names a field, so
    // one value too many or of the wrong width shifts all that follow it.
    std::string out;
    if (form != 0)
        out += cs(form == 5 ? "5.00 Merge definition" : m.version) + cs(m.description);
    out += cs(m.see_also) + i16(m.see_type) + cs(m.before) + cs(m.separator);
    for (int v : {m.roman_pos, m.first, m.last, m.print, m.new_file, m.compress, m.squash, m.renum})
        out += i16(v);
    // Form 5 narrows these three to four bytes, so its values must fit 32 bits.
    for (std::int64_t v : {m.from, m.to, m.by})
        out += form == 5 ? le<std::int32_t>(static_cast<std::int32_t>(v)) : le<std::int64_t>(v);
    for (int v : {m.squash_type, m.preserve, m.consume, m.annotate, m.respect, m.re_merge,
                  m.unsorted, m.bold, m.unl, m.wiggle})
        out += i16(v);
    out += cs(m.see);
    if (form == 0)
        out += cs(m.description);
    out += i16(m.cross) + i16(m.tag_xref) + cs(m.xref_tag) + i16(m.insert_volume) +
           cs(m.new_volume) + i16(m.caps_code_page);
    for (int i = 0; i < 256; ++i)
        out += static_cast<char>(m.caps ? (*m.caps)[static_cast<std::size_t>(i)] : 255 - i);
    // The volume takes the last eight bytes in all three forms; the test that cuts four bytes off
    // the end relies on this.
    out += i16(m.account_minus) + i16(m.tag_bad) + i16(m.tag_out) + le<std::int64_t>(m.volume_to_renumber);
    return out;
}

class MergeDefinitionTest : public testing::ConsoleTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after
    // the call still run and fail as well.
    void load_mrg(const std::string& bytes)
    {
        folder.write("old.MRG", bytes);
        auto file = plat::fs::fopen(folder / "old.MRG", "rb");
        ASSERT_TRUE(file);
        load_v8_merge_definition(file);
        EXPECT_FALSE(file.is_open());
    }
    void load_mr9(const std::string& name)
    {
        auto stream = plat::fs::fopen(folder / name, "rb");
        ASSERT_TRUE(stream);
        load_merge_definition(stream);
    }
    // The test framework builds a new fixture for each test, so tests can use the same file names
    // without meeting each other's files.
    testing::TempFolder folder;
};

TEST_F(MergeDefinitionTest, TableHasItsRowsInFileOrder)
{
    const OptionTable table = merge_definition_options();
    ASSERT_EQ(table.size(), 43u);
    // A sample of rows from the start, middle and end: a row added, dropped or moved shifts the
    // ones after it, and row 42 is the last of the 43.
    const struct {
        std::size_t row;
        const char* mnemonic;
    } cases[] = {{0, "MERGE_DEF"},         {7, "FIRST"},        {17, "SQUASH_TYPE"},
                 {27, "SEE"},              {32, "NEW_VOLUME_TEXT"}, {37, "CAPS_CODE_PAGE"},
                 {38, "CAPS_TABLE"},       {42, "VOLBY"}};
    for (const auto& c : cases)
        EXPECT_STREQ(table[c.row].mnemonic, c.mnemonic) << c.row;
}

TEST_F(MergeDefinitionTest, SavedDefinitionReadsBackAndWritesTheSameBytes)
{
    TAG_XREF = 2;
    RENUM = 3;
    VOL_RENUM = 2;
    FIRST = '[';
    LAST = ']';
    // The largest 64-bit value, which would not survive a narrower number on the way out or back.
    BY = 9223372036854775807LL;
    VOLBY = 42;
    // Quotes inside the text and blanks at both ends must come back unchanged.
    SEE_TEXT = " ^\"also\"^ ";
    NEW_VOLUME_TEXT = "xii";
    MERGE_DESCRIPTION = "house style";
    caps_table[200] = 'Q';
    ASSERT_EQ(save_merge_definition(folder / "a.mr9"), 0);

    reset_library_state();
    load_mr9("a.mr9");
    EXPECT_EQ(TAG_XREF, 2);
    EXPECT_EQ(RENUM, 3);
    EXPECT_EQ(VOL_RENUM, 2);
    EXPECT_EQ(FIRST, '[');
    EXPECT_EQ(LAST, ']');
    EXPECT_EQ(BY, 9223372036854775807LL);
    EXPECT_EQ(VOLBY, 42);
    EXPECT_EQ(SEE_TEXT, " ^\"also\"^ ");
    EXPECT_EQ(NEW_VOLUME_TEXT, "xii");
    EXPECT_EQ(MERGE_DESCRIPTION, "house style");
    EXPECT_EQ(caps_table[200], 'Q');

    // Saving again after the load also covers the rows not compared above: one that was read back
    // differently would normally change the bytes.
    ASSERT_EQ(save_merge_definition(folder / "b.mr9"), 0);
    const std::string first = folder.read("a.mr9");
    EXPECT_EQ(first, folder.read("b.mr9"));
    // Fifteen characters are the whole first line: two for "; ", eleven for the description and
    // two for the line end.
    EXPECT_EQ(first.substr(0, 15), "; house style\r\n");
}

TEST_F(MergeDefinitionTest, ValuesOutsideTheirRangeTakeTheRowDefault)
{
    ASSERT_EQ(save_merge_definition(folder / "a.mr9"), 0);
    std::string text = folder.read("a.mr9");
    // The key is looked for after a line break and before a blank, so it matches only a whole key
    // at the start of a line. The new value starts 36 characters into the line: SQUASH_TYPE, with
    // 11 letters, gets 25 blanks.
    const auto replace_value = [&](const std::string& key, const std::string& value) {
        const auto at = text.find("\n" + key + " ");
        ASSERT_NE(at, std::string::npos) << key;
        text.replace(at + 1, key.size() + 36, key + std::string(36 - key.size(), ' ') + value);
    };
    replace_value("SQUASH_TYPE", "9                                  ");
    replace_value("FIRST", "64                                 ");
    folder.write("a.mr9", text);
    // Both are set to something other than the default, so the 3 and 65 expected below cannot be
    // old values left standing. 64 is just under 'A', which is 65.
    SQUASH_TYPE = 1;
    FIRST = 'C';
    load_mr9("a.mr9");
    EXPECT_EQ(SQUASH_TYPE, 3);
    EXPECT_EQ(FIRST, 65);
}

TEST_F(MergeDefinitionTest, VersionEightBinaryDefinitionSetsEveryField)
{
    const MrgValues m;
    load_mrg(mrg_bytes(m, 8));
    EXPECT_EQ(MERGE_DESCRIPTION, "from mrg");
    EXPECT_EQ(SEE_TEXT, " ^also^ ");
    EXPECT_EQ(SEE_TYPE, 2);
    EXPECT_EQ(BEFORE_SEE_ALSO, ";");
    EXPECT_EQ(SEE_SEPARATOR, " & ");
    EXPECT_EQ(ROMAN_POS, 2);
    EXPECT_EQ(FIRST, 66);
    EXPECT_EQ(LAST, 88);
    EXPECT_EQ(PRINT_MESSAGE, 1);
    EXPECT_EQ(NEW_FILE, 0);
    EXPECT_EQ(COMPRESS, 1);
    EXPECT_EQ(SQUASH, 0);
    EXPECT_EQ(RENUM, 0) << "renumbering is never taken from an old definition";
    EXPECT_EQ(FROM, 10);
    EXPECT_EQ(TO, 20);
    EXPECT_EQ(BY, -5);
    EXPECT_EQ(SQUASH_TYPE, 5);
    EXPECT_EQ(PRESERVE_VOLUME, 1);
    EXPECT_EQ(CONSUME, 1);
    EXPECT_EQ(ANNOTATE, 0);
    EXPECT_EQ(RESPECT_CASE, 1);
    EXPECT_EQ(RE_MERGE, 1);
    EXPECT_EQ(MERGE_UNSORTED, 1);
    EXPECT_EQ(BOLD_POS, 2);
    EXPECT_EQ(UNL_POS, 1);
    EXPECT_EQ(SORT_WIGGLE, 0);
    EXPECT_EQ(SEE, " ^look^ ");
    EXPECT_EQ(CROSS_REFERENCE, 2);
    EXPECT_EQ(TAG_XREF, 1);
    EXPECT_EQ(XREF_TAG, "{??}");
    EXPECT_EQ(INSERT_VOLUME_NUMBER, 3);
    EXPECT_EQ(NEW_VOLUME_TEXT, "IV");
    EXPECT_EQ(CAPS_CODE_PAGE, 437);
    EXPECT_EQ(caps_table[0], 255);
    EXPECT_EQ(caps_table[255], 0);
    EXPECT_EQ(ACCOUNT_FOR_MINUS, 1);
    EXPECT_EQ(TAG_BAD_PAGE_RANGES, 1);
    EXPECT_EQ(TAG_PAGES_OUT_OF_RANGE, 1);
    EXPECT_EQ(VOLUME_TO_RENUMBER, 7);
}

TEST_F(MergeDefinitionTest, VersionFiveAndTheOldestForm)
{
    MrgValues m;
    // In form 5 this is FB FF FF FF; read without its sign it would become 4294967291.
    m.by = -5;
    load_mrg(mrg_bytes(m, 5));
    EXPECT_EQ(FROM, 10);
    EXPECT_EQ(TO, 20);
    EXPECT_EQ(BY, -5) << "32-bit numbers are sign-extended";
    EXPECT_EQ(VOLUME_TO_RENUMBER, 7);
    EXPECT_EQ(MERGE_DESCRIPTION, "from mrg");

    reset_library_state();
    // A new text, so that the description of the first load cannot pass for this one, which stands
    // after SEE instead of at the front.
    m.description = "oldest";
    load_mrg(mrg_bytes(m, 0));
    EXPECT_EQ(SEE_TEXT, " ^also^ ") << "the first string is the see-also text";
    EXPECT_EQ(MERGE_DESCRIPTION, "oldest");
    EXPECT_EQ(BY, -5);
    EXPECT_EQ(XREF_TAG, "{??}");
    EXPECT_EQ(VOLUME_TO_RENUMBER, 7);
}

// The volume within which pages are renumbered is a 64-bit number in every form, also in
// version 5, whose page numbers are 32-bit; the text form keeps it whole too.
TEST_F(MergeDefinitionTest, VolumeToRenumberIsSixtyFourBitsInEveryForm)
{
    constexpr std::int64_t wide = 4294967303LL;  // 7 in its low 32 bits
    MrgValues m;
    m.volume_to_renumber = wide;
    for (const int form : {8, 5, 0}) {
        SCOPED_TRACE(form);
        reset_library_state();
        load_mrg(mrg_bytes(m, form));
        EXPECT_EQ(VOLUME_TO_RENUMBER, wide);
        // This field stands right before the volume, so it shows that the reader was still in step
        // when it got there.
        EXPECT_EQ(TAG_PAGES_OUT_OF_RANGE, 1);
    }

    // Four of its eight bytes are not a number: the setting keeps its value.
    const std::string whole = mrg_bytes(m, 5);
    reset_library_state();
    VOLUME_TO_RENUMBER = 3;
    load_mrg(whole.substr(0, whole.size() - 4));
    EXPECT_EQ(VOLUME_TO_RENUMBER, 3);
    EXPECT_EQ(TAG_PAGES_OUT_OF_RANGE, 1);

    VOLUME_TO_RENUMBER = wide;
    ASSERT_EQ(save_merge_definition(folder / "wide.mr9"), 0);
    reset_library_state();
    load_mr9("wide.mr9");
    EXPECT_EQ(VOLUME_TO_RENUMBER, wide);
}

TEST_F(MergeDefinitionTest, ShortFileLeavesTheRestAlone)
{
    const std::string whole = mrg_bytes(MrgValues{}, 8);
    // Cut inside FROM: every setting from FROM on keeps its value.
    const std::size_t cut = whole.find(le<std::int64_t>(10)) + 3;
    // RENUM is set beforehand to show that renumbering is switched off even when the file ends
    // early. The cut leaves three of the eight bytes of FROM, and a partial number must not be
    // stored.
    RENUM = 2;
    const ByteTable caps = caps_table;
    load_mrg(whole.substr(0, cut));
    EXPECT_EQ(SQUASH, 0);
    EXPECT_EQ(FROM, 0);
    EXPECT_EQ(SQUASH_TYPE, 3);
    EXPECT_EQ(XREF_TAG, "{!!}");
    EXPECT_EQ(caps_table, caps);
    EXPECT_EQ(RENUM, 0);
}

// A definition saved under the other of 437 and 850 brings the case table of its page: read, the
// table pairs the letters of the page in force. One with an edited upper half is read as saved.
TEST_F(MergeDefinitionTest, ACaseTableMadeUnderTheOtherPageTakesThePairsOfThePageInForce)
{
    const ByteTable table_437 = initial_caps_table();
    const ByteTable table_850 = caps_table_with_pairs_of(table_437, 850);
    // One changed letter in the upper half is enough to make the table the user's own, which must
    // then be kept under either page.
    ByteTable edited = table_437;
    edited[0x98] = 'Y';
    const struct {
        const char* what;
        const ByteTable& saved;
        int page;
        const ByteTable& read;
    } cases[] = {{"437's under 850", table_437, 850, table_850},
                 {"850's under 437", table_850, 437, table_437},
                 {"an edited one under 850", edited, 850, edited}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_output_code_page(c.page);
        caps_table = c.saved;
        ASSERT_EQ(save_merge_definition(folder / "saved.mr9"), 0);
        // The table is emptied so that the one compared must come from the file.
        caps_table = {};
        load_mr9("saved.mr9");
        EXPECT_EQ(caps_table, c.read);

        // The same three cases through the binary form. Its CAPS_CODE_PAGE stays 437 throughout,
        // even with the table of 850, so the expected results cannot follow from that number
        // alone.
        MrgValues m;
        m.caps = c.saved;
        caps_table = {};
        load_mrg(mrg_bytes(m, 8));
        EXPECT_EQ(caps_table, c.read);
    }
}

TEST_F(MergeDefinitionTest, LongTextsAreCutAndBadNumbersRefused)
{
    MrgValues m;
    // The counts in the file stay 400 and 300 while the settings hold 254 and 79, so the reader
    // must also pass over the 146 and 221 bytes it drops. SEE, which comes after the description
    // here, shows that it did so for the first.
    m.description = std::string(400, 'd');
    m.xref_tag = std::string(300, 't');
    m.squash_type = 40;
    m.first = 1000;
    m.from = -3;
    load_mrg(mrg_bytes(m, 8));
    EXPECT_EQ(MERGE_DESCRIPTION, std::string(254, 'd'));
    EXPECT_EQ(XREF_TAG, std::string(79, 't'));
    EXPECT_EQ(SQUASH_TYPE, 3);
    EXPECT_EQ(FIRST, 65);
    EXPECT_EQ(FROM, 0);
    EXPECT_EQ(SEE, " ^look^ ") << "fields after the long ones still read right";
}

}  // namespace
}  // namespace veldor
