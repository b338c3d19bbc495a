/*
 * Checks the markup file through save_markup_file and load_markup_file, using a Markup value as a
 * snapshot of the twelve global settings. set_markup and current_markup move such a snapshot into
 * and out of the globals, and markup_fields turns it into the bytes expected for each field.
 * Keeping the fields as separate parts lets a test join them into a whole file or stop at a chosen
 * place. The loading tests then compare the globals with the snapshot or with the cut and clamped
 * values.
 */
#include "files/markup_file.h"

#include "binary_bytes.h"
#include "files/settings_files_fixture.h"
#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::BinaryBytes;

// The eleven settings and the description, in file order.
struct Markup {
    std::string description;
    std::int16_t add_markings;
    std::array<std::string, 4> page_texts;
    std::int16_t field_width;
    std::array<std::string, 5> xref_texts;

    // Compares every member, so a setting added to the struct is covered by the tests without
    // further code.
    bool operator==(const Markup&) const = default;
};

// The strings are copied, so a snapshot taken before a load does not follow the globals when they
// change.
Markup current_markup()
{
    return {markup_description,
            ADD_HYPERTEXT_MARKINGS,
            {HTEXT_BEFORE, HTEXT_AFTER, CLIP_HTEXT_BEFORE, CLIP_HTEXT_AFTER},
            NUMERICAL_FIELD_WIDTH,
            {xref_link_before, xref_link_after, xref_text_after, xref_target_before,
             xref_target_after}};
}

void set_markup(const Markup& m)
{
    markup_description = m.description;
    ADD_HYPERTEXT_MARKINGS = m.add_markings;
    HTEXT_BEFORE = m.page_texts[0];
    HTEXT_AFTER = m.page_texts[1];
    CLIP_HTEXT_BEFORE = m.page_texts[2];
    CLIP_HTEXT_AFTER = m.page_texts[3];
    NUMERICAL_FIELD_WIDTH = m.field_width;
    xref_link_before = m.xref_texts[0];
    xref_link_after = m.xref_texts[1];
    xref_text_after = m.xref_texts[2];
    xref_target_before = m.xref_texts[3];
    xref_target_after = m.xref_texts[4];
}

// Each text is different, so two fields written or read in swapped order would show. The numbers 1
// and 7 lie within their ranges and pass through the clamping unchanged.
const Markup changed = {"Book links", 1, {"<b1>", "<b2>", "<c1>", "<c2>"}, 7,
                        {"<x1>", "<x2>", "<x3>", "<x4>", "<x5>"}};

// The file's fields as `m` holds them, one part per field; the version first.
std::vector<std::string> markup_fields(const Markup& m, std::string_view version)
{
    // The result has 13 parts: version, description, flag, four page texts, width and five
    // cross-reference texts.
    std::vector<std::string> parts = {BinaryBytes().text(version).str(),
                                      BinaryBytes().text(m.description).str(),
                                      BinaryBytes().i16(m.add_markings).str()};
    for (const std::string& text : m.page_texts)
        parts.push_back(BinaryBytes().text(text).str());
    parts.push_back(BinaryBytes().i16(m.field_width).str());
    for (const std::string& text : m.xref_texts)
        parts.push_back(BinaryBytes().text(text).str());
    return parts;
}

// Joins the first `count` parts; a count above the number of parts gives them all.
std::string joined(const std::vector<std::string>& parts, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count && i < parts.size(); ++i)
        out += parts[i];
    return out;
}

class MarkupFileTest : public testing::SettingsFilesTest {
protected:
    // Goes through a real file, so the loader's closing of it is checked on each use too.
    void load(const std::string& bytes)
    {
        folder.write("in.htx", bytes);
        plat::fs::File file = open_file("in.htx");
        ASSERT_TRUE(file);
        EXPECT_EQ(load_markup_file(file), 0);
        EXPECT_FALSE(file.is_open());
    }
};

TEST_F(MarkupFileTest, SavingWritesTheFieldsInOrder)
{
    set_markup(changed);
    ASSERT_EQ(save_markup_file(folder / "book.htx"), 0);
    const auto parts = markup_fields(changed, "7.00 markup definition");
    EXPECT_EQ(folder.read("book.htx"), joined(parts, parts.size()));
}

TEST_F(MarkupFileTest, LoadingASavedFileRestoresEverySettingAndTheDescription)
{
    const Markup start = current_markup();
    // If the start values equalled the changed ones, the comparison at the end would pass even
    // when nothing was loaded.
    ASSERT_NE(start, changed);
    set_markup(changed);
    ASSERT_EQ(save_markup_file(folder / "book.htx"), 0);
    // Puts the start values back after the save, so that the changed ones can return only by way
    // of the file.
    set_markup(start);
    plat::fs::File file = open_file("book.htx");
    EXPECT_EQ(load_markup_file(file), 0);
    EXPECT_EQ(current_markup(), changed);
}

TEST_F(MarkupFileTest, TheVersionTextIsNotChecked)
{
    // Only the version differs from a normal file, and every setting must still arrive.
    const auto parts = markup_fields(changed, "6.00 something else");
    load(joined(parts, parts.size()));
    EXPECT_EQ(current_markup(), changed);
}

// A file that ends early, at a field's end or inside a field, sets the fields it holds whole
// and leaves the rest as they were.
TEST_F(MarkupFileTest, AShortFileLeavesTheRestUnchanged)
{
    const Markup start = current_markup();
    const auto parts = markup_fields(changed, "7.00 markup definition");
    // `whole` runs from 0 to 12, so the complete file is never loaded; with 0 or 1 byte of the
    // next field added this makes 26 files. One byte is never a whole field, since each begins
    // with a 16-bit count or is a 16-bit number.
    for (std::size_t whole = 0; whole < parts.size(); ++whole) {
        for (const std::size_t partial : {std::size_t{0}, std::size_t{1}}) {
            SCOPED_TRACE(::testing::Message() << whole << " fields and " << partial << " byte");
            // Each round changes the globals, so the start values are needed again before the next
            // load.
            set_markup(start);
            load(joined(parts, whole) + parts[whole].substr(0, partial));
            // Field 0 is the version; setting i is field i + 1.
            const std::size_t set = whole == 0 ? 0 : whole - 1;
            // With three whole parts the file holds version, description and flag, so `set` is 2
            // and parts 1 and 2 come from `changed`. Both sides are given the same version text,
            // because no variable keeps the version that was read.
            std::vector<std::string> expected = markup_fields(start, "");
            for (std::size_t i = 1; i <= set; ++i)
                expected[i] = markup_fields(changed, "")[i];
            EXPECT_EQ(markup_fields(current_markup(), ""), expected);
        }
    }
}

TEST_F(MarkupFileTest, TextsAreCutToTheirVariables)
{
    struct Case {
        std::string stored;
        std::string kept;
    };
    // 99 characters just fit and 150 are cut to 99. The third text has the explicit length 5,
    // which keeps the zero byte and "cd" in the file; the kept text ends before the zero.
    const std::vector<Case> cases = {
        {std::string(99, 'a'), std::string(99, 'a')},
        {std::string(150, 'b'), std::string(99, 'b')},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases) {
        Markup m = changed;
        m.description = c.stored;
        // The same text is tried in the first and the last text field after the version.
        m.xref_texts[4] = c.stored;
        const auto parts = markup_fields(m, "7.00 markup definition");
        load(joined(parts, parts.size()));
        EXPECT_EQ(markup_description, c.kept);
        EXPECT_EQ(xref_target_after, c.kept);
        // This field comes after the long description, so its right value shows that the surplus
        // characters were read past and not taken for the next field.
        EXPECT_EQ(CLIP_HTEXT_AFTER, "<c2>");
    }
}

TEST_F(MarkupFileTest, NumbersAreClampedToTheMenusRanges)
{
    struct Case {
        std::int16_t stored_flag, stored_width;
        std::int16_t flag, width;
    };
    // The pairs cover both ends of each range, values just above and below, and the largest 16-bit
    // number: width 21 gives 20, flag -1 gives 0.
    const std::vector<Case> cases = {
        {1, 20, 1, 20}, {0, 0, 0, 0}, {5, 21, 1, 20}, {-1, -4, 0, 0}, {32767, 32767, 1, 20},
    };
    for (const Case& c : cases) {
        Markup m = changed;
        m.add_markings = c.stored_flag;
        m.field_width = c.stored_width;
        const auto parts = markup_fields(m, "7.00 markup definition");
        load(joined(parts, parts.size()));
        EXPECT_EQ(ADD_HYPERTEXT_MARKINGS, c.flag) << c.stored_flag;
        EXPECT_EQ(NUMERICAL_FIELD_WIDTH, c.width) << c.stored_width;
        // The last field still arrives, so a clamped number does not end the reading.
        EXPECT_EQ(xref_target_after, "<x5>");
    }
}

}  // namespace
}  // namespace veldor
