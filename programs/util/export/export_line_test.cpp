#include "export/export_line.h"

#include "choosers/file_type_choice.h"

#include "console/scoped_value.h"
#include "console_fixture.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

// The code tables of the console code page are those of a program's start-up.
class ExportLineTest : public testing::ConsoleTest {};

struct LineCase {
    std::string entry;
    ExportSettings settings;
    std::string want;
};

constexpr ExportSettings variable{.file_type = FILE_TYPE_COMMA_QUOTE};
constexpr ExportSettings fixed_four{
    .file_type = FILE_TYPE_COMMA_QUOTE, .fixed_fields = true, .field_count = 4};
constexpr ExportSettings stripped{.file_type = FILE_TYPE_COMMA_QUOTE, .strip_codes = true};
constexpr ExportSettings cindex{.file_type = EXPORT_CINDEX};

TEST_F(ExportLineTest, EntriesAsLines)
{
    const LineCase cases[] = {
        {"cows, calves, 12", {.file_type = FILE_TYPE_TEXT}, "cows, calves, 12\r\n"},
        {"cows, calves, 12", variable, "\"cows\",\"calves\",\"12\"\r\n"},
        {"cows, 12-14, 22", variable, "\"cows\",\"12-14, 22\"\r\n"},
        // No page references: the last field is still there, empty.
        {"cows, calves", variable, "\"cows\",\"calves\",\"\"\r\n"},
        // Surplus headings go together into the last heading field; missing ones are blank.
        {"a, b, c, d, e, f, 9", fixed_four, "\"a\",\"b\",\"c, d, e, f\",\"9\"\r\n"},
        {"a, b, c, 9", fixed_four, "\"a\",\"b\",\"c\",\"9\"\r\n"},
        {"a, 9", fixed_four, "\"a\",\"\",\"\",\"9\"\r\n"},
        {"a, b", fixed_four, "\"a\",\"b\",\"\",\"\"\r\n"},
        // The page blocker after a heading of numbers, and commas kept in a heading.
        {"1914~!~, 22", variable, "\"1914\",\"22\"\r\n"},
        {"cows{,} sheep, 3", variable, "\"cows, sheep\",\"3\"\r\n"},
        // No heading field keeps the blocker that ends it: a field is text anyway.
        {"1914~!~, war, 22", variable, "\"1914\",\"war\",\"22\"\r\n"},
        // A cross-reference goes into the last field, whole; the blockers that end its targets
        // are left out wherever the targets stand, as the printed index leaves them out.
        {"Planes ^see^ Jumbo 747~!~; Zeppelin", variable,
         "\"Planes\",\"^see^ Jumbo 747; Zeppelin\"\r\n"},
        {"Planes, ^see also^ Jumbo 747~!~; Superjumbo 380~!~", variable,
         "\"Planes\",\"^see also^ Jumbo 747; Superjumbo 380\"\r\n"},
        {"Planes ^see^ Aircraft, Jumbo 747~!~; Zeppelin", variable,
         "\"Planes\",\"^see^ Aircraft, Jumbo 747; Zeppelin\"\r\n"},
        {"Planes ^see^ Jumbo 747~!~; Zeppelin", cindex,
         "\"Planes\",\"\\lsee\\L Jumbo 747; Zeppelin\"\r\n"},
        {"cows ~note~\\word\\, ^5^", stripped, "\"cows word\",\"5\"\r\n"},
        {"cows ~note left open, 5", stripped, "\"cows \",\"5\"\r\n"},
        {"{S}cows{s} {note} \\big\\ ^it^ ~x~, 5", cindex,
         "\"\\ucows\\U <note> \\bbig\\B \\lit\\L {x}\",\"5\"\r\n"},
        {"{I}a{i}{U}b{u}{A}c{a}{G}d{g}{H}e{h}, 5", cindex,
         "\"\\ia\\I\\db\\D\\ac\\A\\gd\\G\\he\\H\",\"5\"\r\n"},
        // The fixed form is for database files only.
        {"a, 9", {.file_type = EXPORT_CINDEX, .fixed_fields = true, .field_count = 4},
         "\"a\",\"9\"\r\n"},
        // A code at the end of a heading (a character the code page lacks) is the heading's.
        {"Wok {[x4e2d]}, 5", variable, "\"Wok {[x4e2d]}\",\"5\"\r\n"},
        // Double quotes inside a field are doubled, as delimited-file readers expect.
        {"the \"cow\", 4", variable, "\"the \"\"cow\"\"\",\"4\"\r\n"},
        // ANSI turns the DOS bytes into Windows ones; the DOS encodings keep them.
        {"caf\x82, 3", {.file_type = FILE_TYPE_TEXT, .encoding = ENCODING_ANSI}, "caf\xe9, 3\r\n"},
        {"caf\x82, 3", {.file_type = FILE_TYPE_TEXT, .encoding = ENCODING_CP437},
         "caf\x82, 3\r\n"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(export_line(c.entry, c.settings), c.want) << c.entry;
}

// The heading fields come from the heading part of the entry as every program reads it, and
// the last field holds its page references and its cross-reference in the order they stand,
// wherever the settings place the cross-reference.
TEST_F(ExportLineTest, CrossReferencesUnderEveryPlacement)
{
    const struct {
        std::int16_t see_type;
        std::int16_t re_merge;
        std::string entry;
        ExportSettings settings;
        std::string want;
    } cases[] = {
        {2, 0, "Whales, 12, 30-35, ^see also^ Dolphins", variable,
         "\"Whales\",\"12, 30-35, ^see also^ Dolphins\"\r\n"},
        {2, 0, "Whales, blue, 8, ^see also^ Porpoises, harbour", fixed_four,
         "\"Whales\",\"blue\",\"\",\"8, ^see also^ Porpoises, harbour\"\r\n"},
        {2, 0, "Whales, ^see also^ Porpoises, harbour; Seals", variable,
         "\"Whales\",\"^see also^ Porpoises, harbour; Seals\"\r\n"},
        {2, 0, "Act clutou 713~!~, 5, ^see also^ Route 66~!~", variable,
         "\"Act clutou 713\",\"5, ^see also^ Route 66\"\r\n"},
        {2, 0, "Whales, 12, ^see also^ Porpoises{,} harbour", cindex,
         "\"Whales\",\"12, \\lsee also\\L Porpoises, harbour\"\r\n"},
        {2, 0, "Whales, ^12^, ^see also^ Dolphins", stripped,
         "\"Whales\",\"12, see also Dolphins\"\r\n"},
        {0, 1, "Whales, 12, ^see also^ Dolphins", variable,
         "\"Whales\",\"12, ^see also^ Dolphins\"\r\n"},
        // Page references after the targets stay after them.
        {0, 0, "Whales ^see also^ Dolphins, 12", variable,
         "\"Whales\",\"^see also^ Dolphins, 12\"\r\n"},
    };
    for (const auto& c : cases) {
        const ScopedValue placement{SEE_TYPE, c.see_type};
        const ScopedValue re_merge{RE_MERGE, c.re_merge};
        EXPECT_EQ(export_line(c.entry, c.settings), c.want) << c.entry;
    }
}

TEST_F(ExportLineTest, StrippingDropsMarksAndTildeStretches)
{
    const std::pair<std::string, std::string> cases[] = {
        {"cows ~note~\\word\\", "cows word"},
        {"{[S]}x{[s]} ^2^", "[S]x[s] 2"},
        {"a~b", "a"},
        {"~~plain", "plain"},
        {"", ""},
    };
    for (const auto& [text, want] : cases) {
        std::string stripped_text = text;
        strip_control_codes(stripped_text);
        EXPECT_EQ(stripped_text, want) << text;
    }
}

}  // namespace
}  // namespace veldor
