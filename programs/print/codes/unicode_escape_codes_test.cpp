/*
 * Checks how the unicode table's characters become temporary rows of the global replacement code
 * table, one add and one remove for each line to be written. A test puts user codes into the
 * table, builds a unicode table, calls add_unicode_codes, looks at the rows, free position and
 * buffer bytes, and hands the returned count to remove_unicode_codes. The longest test compares a
 * line coded after earlier ones with the same line coded after a reset, since a result kept from
 * the last line must never show in the output. The code table, entry buffer, text pool and
 * settings are globals, so tests save and restore them by hand.
 */
#include "codes/unicode_escape_codes.h"

#include "state/entry_buffer.h"
#include "options/layout_options.h"
#include "state/output_state.h"

#include "code_table_fixture.h"
#include "indexdata/unicode_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace veldor {
namespace {

// A row as one comparable value. It holds the positions as well as the lengths, so two rows with
// equal texts at different places in the buffer do not compare equal.
auto fields(const ReplacementCode& row)
{
    return std::tuple(row.text, row.printer_codes, row.printer_length, row.printed_length,
                      row.wp_codes, row.wp_length);
}

class UnicodeEscapeCodesTest : public testing::CodeTableTest {
protected:
    // One-character texts keep the escapes short and easy to count: 946 becomes <946>, five bytes,
    // a length the buffer tests below rely on.
    UnicodeEscapeCodesTest()
    {
        UNICODE_BEFORE_TEXT = "<";
        UNICODE_AFTER_TEXT = ">";
    }
    // The settings and kept codes outlive a test, so without these resets the next test could be
    // given codes made from this one's table.
    ~UnicodeEscapeCodesTest() override
    {
        reset_unicode_escape_codes();
        reset_unicode_codes();
    }

    // A failed ASSERT here leaves only this helper, not the test that called it; the codes of the
    // new table are then not taken into use.
    static void use_unicode_rows(const std::vector<UnicodeCode>& rows)
    {
        ASSERT_EQ(unicode_table_build(unicode_table, rows), 0);
        use_unicode_table_codes();
    }

    // Text, printer length, printed length and word-processor codes of rows 4 to end - 1.
    static std::vector<std::string> rows_from_4(int end)
    {
        // `end` is a row count and not always replacement_code_count: with the count from
        // add_unicode_codes the temporary rows are read too.
        std::vector<std::string> rows;
        for (int i = FIXED_CODE_ROWS; i < end; ++i) {
            const ReplacementCode& row = replacement_codes[static_cast<std::size_t>(i)];
            rows.push_back(std::string(code_text(row)) + " " +
                           std::to_string(row.printer_length) + " " +
                           std::to_string(row.printed_length) + " " +
                           std::string(wp_codes_of(row)));
        }
        return rows;
    }
};

TEST_F(UnicodeEscapeCodesTest, TheEscapeCarriesTheValueInDecimalOrHexadecimal)
{
    struct Case {
        int hex;
        std::uint16_t value;
        std::string_view before;
        std::string_view after;
        std::string_view escape;
    };
    // 946 is 3 * 256 + 11 * 16 + 2, hence 3b2 in hexadecimal. 65535 is the largest value the
    // 16-bit parameter can carry, and 1 shows that no leading zeros are written.
    const Case cases[] = {
        {1, 946, "{\\f2 \\u", "\\'20}", "{\\f2 \\u3b2\\'20}"},
        {0, 946, "{\\f2 \\u", "\\'20}", "{\\f2 \\u946\\'20}"},
        {1, 65535, "", "", "ffff"},
        {0, 65535, "\\u", "?", "\\u65535?"},
        {0, 1, "", "", "1"},
    };
    for (const Case& c : cases) {
        UNICODE_HEX = static_cast<std::int16_t>(c.hex);
        UNICODE_BEFORE_TEXT = c.before;
        UNICODE_AFTER_TEXT = c.after;
        EXPECT_EQ(unicode_escape(c.value), c.escape) << c.value << " hex " << c.hex;
    }
}

TEST_F(UnicodeEscapeCodesTest, TemporaryCodesComeBehindTheUsersInOrderOfTextLength)
{
    // The user's {mine} is also in the unicode table, so it gets no second row. The count is 4
    // fixed rows + 2 user codes + {beta}, {a} and {longer-one} = 9; {after-end} stands behind the
    // end record and is not added.
    add_code("{mine}", "PI!", "<pi>");
    add_code("xy", "X", "x");
    use_unicode_rows({{"{beta}", 946}, {"{a}", 945}, {"{longer-one}", 8212}, {"{mine}", 960},
                      {"end", 0}, {"{after-end}", 1}});

    struct Case {
        int precedence;
        std::string_view mine;
    };
    // The second round starts from what the first round's remove left, so it would also fail if
    // {mine} had kept the borrowed escape <960>.
    for (const Case c : {Case{1, "{mine} 3 3 <960>"}, Case{0, "{mine} 3 3 <pi>"}}) {
        UNICODE_PRECEDENCE = static_cast<std::int16_t>(c.precedence);
        const int end = add_unicode_codes();
        EXPECT_EQ(end, 9);
        // Text lengths 12, 6, 6, 3 and 2. {mine} and {beta} are equally long, and the user's code
        // stays ahead of the temporary one.
        const std::vector<std::string> expected = {
            "{longer-one} -1 1 <8212>", std::string(c.mine), "{beta} -1 1 <946>",
            "{a} -1 1 <945>", "xy 1 1 x"};
        EXPECT_EQ(rows_from_4(end), expected) << "precedence " << c.precedence;
        remove_unicode_codes(end);
        EXPECT_EQ(rows_from_4(replacement_code_count),
                  (std::vector<std::string>{"{mine} 3 3 <pi>", "xy 1 1 x"}));
    }
}

TEST_F(UnicodeEscapeCodesTest, AddingThenRemovingLeavesTheTableAndStoreAsBefore)
{
    // Printer lengths 1 and 0 are already in the order that remove_unicode_codes sorts by, largest
    // first. In another order the rows would come back rearranged and the comparison below would
    // fail.
    add_code("{alpha}", "a", "\\'e1");
    add_code("{b}", "", "");
    use_unicode_rows({{"{beta}", 946}, {"{alpha}", 945}, {"{ss}", 223}, {"end", 0}});
    UNICODE_PRECEDENCE = 1;
    const auto rows_before = replacement_codes;
    const std::int64_t free_before = output_entry_buffer.free;
    const std::string store_before(output_entry_buffer.start(),
                                   static_cast<std::size_t>(free_before));

    const int end = add_unicode_codes();
    // {beta} and {ss} are new; {alpha} is the user's own and, with precedence 1, only borrows the
    // escape <945> until the remove.
    EXPECT_EQ(end, replacement_code_count + 2);
    EXPECT_GT(output_entry_buffer.free, free_before);
    remove_unicode_codes(end);

    // Goes over the whole array and not just up to the count, so the places behind the end row
    // that held temporary rows are compared as well.
    for (std::size_t i = 0; i < rows_before.size(); ++i)
        ASSERT_EQ(fields(replacement_codes[i]), fields(rows_before[i])) << "row " << i;
    EXPECT_EQ(output_entry_buffer.free, free_before);
    EXPECT_EQ(std::string_view(output_entry_buffer.start(), static_cast<std::size_t>(free_before)),
              store_before);
    // Taking them away twice changes nothing more.
    remove_unicode_codes(end);
    EXPECT_EQ(output_entry_buffer.free, free_before);
}

TEST_F(UnicodeEscapeCodesTest, TheTemporaryCodesLeaveThePoolsTextsAlone)
{
    add_code("{u}", "u", "u");
    TextPool& pool = output_state.text_pool;
    // The pool shares the entry buffer with the code store and starts right at the store's free
    // position. Its 100 bytes of E stand for entries waiting to be printed, so temporary texts put
    // at the free position would overwrite them.
    pool.block = {output_entry_buffer.start(), static_cast<std::size_t>(output_entry_buffer.size)};
    pool.base = static_cast<std::size_t>(output_entry_buffer.free);
    pool.next_free = pool.base + 100;
    std::memset(output_entry_buffer.start() + pool.base, 'E', 100);
    use_unicode_rows({{"{beta}", 946}, {"end", 0}});

    const int end = add_unicode_codes();
    ASSERT_EQ(end, replacement_code_count + 1);
    EXPECT_EQ(std::string_view(output_entry_buffer.start() + pool.base, 100),
              std::string(100, 'E'));
    // {beta} is longer than the user's {u}, so the temporary code is row 4; its text has to lie at
    // or behind the pool's end.
    EXPECT_GE(static_cast<std::size_t>(replacement_codes[4].text), pool.next_free);
    EXPECT_EQ(code_text(replacement_codes[4]), "{beta}");
    remove_unicode_codes(end);
}

TEST_F(UnicodeEscapeCodesTest, AddingStopsWhenTheTableOrTheBufferIsFull)
{
    use_unicode_rows({{"{beta}", 946}, {"{a}", 945}, {"{g}", 947}, {"end", 0}});

    // Room for exactly the first code's text and escape.
    const std::int64_t size = output_entry_buffer.size;
    // Six characters of {beta} and one byte more make 7, and <946> takes 5. Nothing is left for
    // {a}, so the adding ends after one code.
    output_entry_buffer.size = output_entry_buffer.free + 7 + 5;
    int end = add_unicode_codes();
    EXPECT_EQ(rows_from_4(end), std::vector<std::string>{"{beta} -1 1 <946>"});
    remove_unicode_codes(end);
    output_entry_buffer.size = size;

    // Room in the table for two more codes.
    const int last = add_code("zz", "z", "z");
    // Copies of the zz row fill the table up to two rows below its limit. They share one text in
    // the buffer, so the table runs full while the buffer still has room.
    std::fill(replacement_codes.begin() + last + 1,
              replacement_codes.begin() + MAX_REPLACEMENT_CODES - 2, replacement_codes[last]);
    replacement_code_count = MAX_REPLACEMENT_CODES - 2;
    set_code_store_free(code_store_free());
    end = add_unicode_codes();
    // {beta} and {a} take the last two rows and {g} is left out. Both are longer than zz, so they
    // sort to the front and a zz moves to the last row.
    EXPECT_EQ(end, MAX_REPLACEMENT_CODES);
    EXPECT_EQ(code_text(replacement_codes[4]), "{beta}");
    EXPECT_EQ(code_text(replacement_codes[5]), "{a}");
    EXPECT_EQ(code_text(replacement_codes[MAX_REPLACEMENT_CODES - 1]), "zz");
    remove_unicode_codes(end);
    EXPECT_EQ(code_text(replacement_codes[MAX_REPLACEMENT_CODES - 3]), "zz");
}

// What a line's add and remove leave: the rows and texts the line is coded with, the store's
// bytes and free position, then the rows and free position after the remove.
struct LineCodes {
    // The count add_unicode_codes returned, temporary codes included.
    int end = 0;
    std::vector<std::string> added;
    std::vector<std::string> code_texts;
    // Taken while the temporary codes exist, so it reaches past the user's texts to the temporary
    // texts and escapes.
    std::string store;
    std::int64_t free = 0;
    // Read up to the same `end` as `added`, and so also covers the rows behind the end row that
    // the temporary codes had used.
    std::vector<std::string> removed;
    std::int64_t free_after = 0;
    // Compares all fields, so a field added later becomes part of the test without further change.
    bool operator==(const LineCodes&) const = default;
};

TEST_F(UnicodeEscapeCodesTest, ALinesCodesAreThoseOfAFreshStartWhateverChangedSinceTheLastLine)
{
    // Printer lengths 2, 3 and 1 are deliberately out of order: the first remove turns the rows
    // into {b}, {alpha}, {cc}. The cases below that touch rows 4 and 6 meet them in that order.
    add_code("{alpha}", "aa", "A");
    add_code("{b}", "bbb", "B");
    add_code("{cc}", "c", "C");
    const std::vector<UnicodeCode> table = {
        {"{beta}", 946}, {"{alpha}", 945}, {"{ss}", 223}, {"{b}", 98}, {"end", 0}};
    use_unicode_rows(table);
    TextPool& pool = output_state.text_pool;
    pool.block = {output_entry_buffer.start(), static_cast<std::size_t>(output_entry_buffer.size)};
    // The gap of 50 bytes lets a case add a user code or move the free position without running
    // into the pool. It also leaves the pool's end 30 bytes above the store when a case moves it
    // back by 20.
    pool.base = static_cast<std::size_t>(output_entry_buffer.free) + 50;
    pool.next_free = pool.base;
    const auto rows = replacement_codes;
    const std::int16_t count = replacement_code_count;
    const std::string buffer(output_entry_buffer.start(),
                             static_cast<std::size_t>(output_entry_buffer.size));
    const std::int64_t free = output_entry_buffer.free;
    // Rows hold positions in the buffer, so rows, count, bytes and free position go back together.
    // The pool and the settings are not covered.
    const auto restore = [&](const auto& saved_rows, std::int16_t saved_count,
                             const std::string& saved_buffer, std::int64_t saved_free) {
        replacement_codes = saved_rows;
        replacement_code_count = saved_count;
        std::memcpy(output_entry_buffer.start(), saved_buffer.data(), saved_buffer.size());
        output_entry_buffer.free = saved_free;
    };
    // Writes one line's codes and takes them away. The code texts are copied before the remove,
    // because unicode_code_texts gives nullptr once the temporary codes are gone.
    const auto line = [] {
        LineCodes codes;
        codes.end = add_unicode_codes();
        codes.added = rows_from_4(codes.end);
        if (const CodeTexts* texts = unicode_code_texts())
            codes.code_texts.assign(texts->texts().begin(), texts->texts().end());
        codes.free = output_entry_buffer.free;
        codes.store.assign(output_entry_buffer.start(), static_cast<std::size_t>(codes.free));
        remove_unicode_codes(codes.end);
        codes.removed = rows_from_4(codes.end);
        codes.free_after = output_entry_buffer.free;
        return codes;
    };

    // Taking the first line's codes away orders the user's codes by printer length, so a line
    // on the table as it first was is never written without them.
    reset_unicode_escape_codes();
    line();
    restore(rows, count, buffer, free);
    EXPECT_TRUE(unicode_codes_needed("plain"));

    struct Case {
        const char* name;
        std::function<void()> change;
        bool same_codes = false;  // the last line's codes would come again
        // Runs ahead of the reset and the first lines, so that the kept result is made in the
        // state it sets up, such as a buffer with room for one code only.
        std::function<void()> before = [] {};  // before the first lines
    };
    // Room behind the pool for the first code's text and escape only.
    const auto pool_near_the_end = [&] {
        pool.next_free = static_cast<std::size_t>(output_entry_buffer.size) - 7 - 5;
    };
    // Each case changes one input between two lines. Overwriting the bytes from the free position
    // on still counts as the same codes, since the store ends there; the next line must
    // nevertheless get its texts and escapes whole. Writing over a user's text leaves the row's
    // position and lengths as they were, so a comparison of rows alone would not notice it.
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"a user's text in its place", [] { std::memcpy(output_entry_buffer.start() + replacement_codes[4].text, "{ss}", 4); }},
        {"a user's printer codes", [] { replacement_codes[6].printer_length = 9; }},
        {"a new user code", [] { add_code("{beta}", "", "b"); }},
        {"the free position", [] { set_code_store_free(code_store_free() + 3); }},
        {"the pool's end", [&] { pool.next_free += 40; }},
        {"the pool's end back", [&] { pool.next_free -= 20; }},
        {"the pool's end to where one code fits", pool_near_the_end},
        {"the pool's end back from where one code fit", [&] { pool.next_free = pool.base; },
         false, pool_near_the_end},
        {"the temporary bytes overwritten", [] {
             std::memset(output_entry_buffer.start() + output_entry_buffer.free, 'x', 200); },
         true},
        {"the text before", [] { UNICODE_BEFORE_TEXT = std::string(1, '['); }},
        {"the text after", [] { UNICODE_AFTER_TEXT = std::string(1, ']'); }},
        {"hexadecimal", [] { UNICODE_HEX = 1; }},
        {"precedence", [] { UNICODE_PRECEDENCE = 0; }},
        {"another table", [] {
             use_unicode_rows({{"{beta}", 946}, {"{gamma}", 947}, {"end", 0}}); }},
        {"the table built again with one value changed", [&] {
             std::vector<UnicodeCode> other = table;
             other[3].value = 99;
             use_unicode_rows(other); }},
        {"a code added to the table", [] { unicode_table_add(unicode_table, "{x}", 120); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before may have changed, the unicode table included, as one case
        // adds a record to it. `before` comes after this or its pool position would be lost.
        restore(rows, count, buffer, free);
        use_unicode_rows(table);
        UNICODE_BEFORE_TEXT = "<";
        UNICODE_AFTER_TEXT = ">";
        UNICODE_HEX = 0;
        UNICODE_PRECEDENCE = 1;
        pool.next_free = pool.base;
        c.before();
        // Of the three lines that follow, the third is the first to find its input unchanged and
        // so to be given a kept result.
        reset_unicode_escape_codes();
        // The first line's remove reorders the user's codes, so the second line starts anew.
        for (int i = 0; i < 3; ++i)
            line();
        c.change();
        // A line no code text can begin in, nor a code stand in, is written without them.
        EXPECT_EQ(unicode_codes_needed("plain [beta] (alpha) {x}"), !c.same_codes);
        // These need the codes even when nothing has changed: {b} is a user's text, {ss} is in the
        // unicode table only, and the last line holds no code text but two control bytes.
        for (const std::string_view line : {"a {b} c", "{ss}", "\x1b\x04"})
            EXPECT_TRUE(unicode_codes_needed(line)) << line;
        // Saved after the change, so that both runs below start from the same rows and bytes and
        // differ only in whether a result was kept from earlier lines.
        const auto changed_rows = replacement_codes;
        const std::int16_t changed_count = replacement_code_count;
        const std::string changed_buffer(output_entry_buffer.start(),
                                         static_cast<std::size_t>(output_entry_buffer.size));
        const std::int64_t changed_free = output_entry_buffer.free;
        const LineCodes next = line();
        restore(changed_rows, changed_count, changed_buffer, changed_free);
        reset_unicode_escape_codes();
        const LineCodes fresh = line();
        // The separate comparisons show which part differs; the whole one adds the count, the
        // store's bytes and both free positions.
        EXPECT_EQ(next.added, fresh.added);
        EXPECT_EQ(next.code_texts, fresh.code_texts);
        EXPECT_EQ(next.removed, fresh.removed);
        EXPECT_TRUE(next == fresh);
        // Two empty lists would compare equal as well, so this makes sure that there were codes to
        // compare.
        EXPECT_FALSE(next.code_texts.empty());
    }
}

TEST_F(UnicodeEscapeCodesTest, EmptyTextsAndATableWithoutItsFixedRowsGetNoCodes)
{
    // A record with an empty text is passed over but does not end the table: {a} behind it still
    // gets its code.
    use_unicode_rows({{"", 946}, {"{a}", 945}, {"end", 0}});
    int end = add_unicode_codes();
    EXPECT_EQ(rows_from_4(end), std::vector<std::string>{"{a} -1 1 <945>"});
    remove_unicode_codes(end);

    // Without the four fixed rows nothing is added, although the unicode table still holds {a} and
    // the last call had added it. The remove with 0 must then leave the count at 0.
    reset_replacement_codes();
    end = add_unicode_codes();
    EXPECT_EQ(end, 0);
    EXPECT_EQ(output_entry_buffer.free, 0);
    remove_unicode_codes(end);
    EXPECT_EQ(replacement_code_count, 0);
}

}  // namespace
}  // namespace veldor
