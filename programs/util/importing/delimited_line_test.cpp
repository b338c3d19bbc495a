/*
 * Checks the conversion of database lines into entries by comparing whole strings. The
 * parameterised cases run without code translation and cover quoting, bare fields, tabs and page
 * text; the separate tests cover the translated codes and the two length limits, including that
 * refused input is left unchanged.
 */
#include "importing/delimited_line.h"

#include "choosers/file_type_choice.h"
#include "indexdata/library_state.h"
#include "indexdata/message_codes.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

struct DelimitedCase {
    std::string line;
    std::string entry;
};

class DelimitedLineTest : public ::testing::TestWithParam<DelimitedCase> {
protected:
    // The conversion asks the index library where page references begin, so each case starts from
    // the same library state.
    void SetUp() override { reset_library_state(); }
};

TEST_P(DelimitedLineTest, BecomesTheEntry)
{
    std::string line = GetParam().line;
    // The file type follows from the line itself: one with a tab is read as tab delimited, so a
    // comma/quote case must not contain a tab.
    const DelimitedLineForm form{
        line.find('\t') != std::string::npos ? FILE_TYPE_TAB : FILE_TYPE_COMMA_QUOTE, false, 100};
    ASSERT_EQ(delimited_line_to_entry(line, form), 0);
    EXPECT_EQ(line, GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DelimitedLineTest,
    ::testing::Values(
        DelimitedCase{R"("cows","calves","22")", "cows, calves, 22"},
        DelimitedCase{R"("cows","calves","22, 25")", "cows, calves, 22{, }25"},
        DelimitedCase{R"("cows","12-15")", "cows, 12{-}15"},
        DelimitedCase{R"("cows","12:5")", "cows, 12.5"},
        DelimitedCase{R"("cows","A12")", "cows, {A}12"},
        DelimitedCase{R"("cows","1914","22")", "cows, 1914~!~, 22"},
        DelimitedCase{R"("cows, brown","22")", "cows{,} brown, 22"},
        DelimitedCase{R"("cows","see calves, young")", "cows, see calves{,} young"},
        DelimitedCase{R"("cows {, }and","22")", "cows {, }and, 22"},
        DelimitedCase{R"("cows","22"   )", "cows, 22"},
        // Without a closing quote the line is kept whole, marked for the user to mend.
        DelimitedCase{R"("cows","calves)", R"(+"cows","calves)"},
        DelimitedCase{R"(")", R"(+")"},
        // What spreadsheets write: bare fields, and quotes only where needed, doubled inside.
        DelimitedCase{R"(cows,"calves, ""young""",22)", R"(cows, calves{,} "young", 22)"},
        DelimitedCase{"cows,,22", "cows, , 22"},
        DelimitedCase{"cows\tcalves, young\t22, 25", "cows, calves{,} young, 22{, }25"},
        DelimitedCase{"cows\t\t7", "cows, , 7"}));

TEST(DelimitedLine, CindexCodesBecomeMarkup)
{
    // This line uses the codes i, b, l and u, and the string after it d, a, g and h, each on and
    // off, so together they cover every row of CODE_STEPS.
    std::string line = "\\icows\\I <sub> {old}\t\\bcalves\\B \\ltall\\L \\uup\\U\t22";
    ASSERT_EQ(delimited_line_to_entry(line, {FILE_TYPE_TAB, true, 100}), 0);
    EXPECT_EQ(line, "^cows^ {sub} ~old~, \\calves\\ {[UL]}tall{[ul]} {[S]}up{[s]}, 22");
    std::string others = "\\dlow\\D \\aA\\A \\gG\\G \\hH\\H";
    translate_cindex_codes(others, 100);
    EXPECT_EQ(others, "{[U]}low{[u]} {A}A{a} {G}G{g} {H}H{h}");
}

TEST(DelimitedLine, ACindexTranslationPastTheRecordLengthLeavesTheFieldAsItWas)
{
    // The field is exactly 12 characters long, so marking the first code makes it 13 and the
    // translation stops. The angle brackets, already changed by then, must come back too.
    std::string field = "\\lcows\\L <x>";
    translate_cindex_codes(field, 12);
    EXPECT_EQ(field, "\\lcows\\L <x>");
}

TEST(DelimitedLine, AnEntryPastTheLongestIsRefusedWithTheLineKept)
{
    // The first heading and its separator take 3002 characters, which still fits; the pages become
    // "1{, }2{, }3", 11 more, and 3013 is past 3004.
    const std::string fields(3000, 'a');
    std::string line = "\"" + fields + "\",\"" + "1, 2, 3" + "\"";
    const std::string before = line;
    EXPECT_EQ(delimited_line_to_entry(line, {FILE_TYPE_COMMA_QUOTE, false, 100}),
              MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH);
    EXPECT_EQ(line, before);
    // Each empty field adds only ", ", so the limit is passed at field 1503, with 3006 characters.
    std::string commas(1600, ',');
    EXPECT_EQ(delimited_line_to_entry(commas, {FILE_TYPE_COMMA_QUOTE, false, 100}),
              MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH);
}

}  // namespace
}  // namespace veldor
