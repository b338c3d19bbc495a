/*
 * Checks the scan from page bytes to finished entries with small made-up pages: finding targets,
 * building entries, encoding text and names, and reading a link back.
 */
#include "htmlscan/anchor_scan.h"

#include "indexdata/library_state.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

// The same values that reset_scan_settings gives as defaults, in the field order of ScanPatterns.
const ScanPatterns patterns{"<a: *name: *=: *\"", "\">", "</a>", "<a href=\"",
                            "<a *href *=?*</a>"};

class AnchorScanTest : public ::testing::Test {
protected:
    void SetUp() override { reset_library_state(); }
};

TEST_F(AnchorScanTest, TargetsAreFoundOnALowerCaseCopyAndTakenAsThePageHasThem)
{
    // Apart from two good targets the page holds a link without a name, a target with an empty
    // name and one that is never closed; none of these three may appear in the result.
    const std::string page = page_text(
        "<p><A NAME=\"Calves\">Young <b>Calves</b></A>\r\n<a href=\"x.htm\">link</a>"
        "<a  name = \"Bulls\" id=\"b\">Bulls</a><a name=\"\">none</a><a name=\"open\">no end");
    EXPECT_EQ(find_anchors(page, patterns),
              (std::vector<PageAnchor>{{"Calves", "Young <b>Calves</b>"},
                                       {"Bulls", "Bulls"}}));
}

TEST_F(AnchorScanTest, EntriesEndInALinkToThePageOrTarget)
{
    const std::string title = page_title("cows_and_pigs.htm");
    EXPECT_EQ(title, "cows and pigs, ");
    EXPECT_EQ(page_entry(title, "cows_and_pigs.htm", patterns, "\">[*]</a>"),
              "cows and pigs, <a href=\"cows_and_pigs.htm\">[*]</a>");
    EXPECT_EQ(anchor_entry(title, {"calves", "Calves"}, "cows_and_pigs.htm", patterns,
                           "\">[*]</a>"),
              "cows and pigs, Calves, <a href=\"cows_and_pigs.htm#calves\">[*]</a>");
}

TEST_F(AnchorScanTest, MarkupCharactersOfTheTextBecomeCodesAndNamesArePercentEncoded)
{
    // The two blanks before the tag shrink to one, and the unknown entity "&bogus;" stays as
    // written.
    EXPECT_EQ(entry_text("a^b\\c~d{e}  <i>f</i>&amp;g&#x41;&#66;&bogus;"),
              "a{[^^]}b{[\\\\]}c{[!!]}d{[(]}e{[)]} f&gAB&bogus;");
    EXPECT_EQ(link_encode("x&quot;&gt;y z^{~}%\xc3\xa9"), "x%22%3Ey%20z%5E%7B%7E%7D%25%C3%A9");
    EXPECT_EQ(percent_encode("sub dir/p\"q.htm"), "sub%20dir/p%22q.htm");
    EXPECT_EQ(page_title("Page_one.HTML"), "Page one, ");
}

TEST_F(AnchorScanTest, UTF8TextIsInTheConsoleCodePageAndOtherBytesAsWindowsText)
{
    // Byte 82 is the e with acute accent in DOS code pages 437 and 850; the UTF-8 pair and the
    // single Windows byte must both lead to it.
    EXPECT_EQ(entry_text("caf\xc3\xa9"), "caf\x82");
    EXPECT_EQ(entry_text("caf\xe9"), "caf\x82");
}

TEST_F(AnchorScanTest, TheLinkTargetIsBetweenTheQuotesInLowerCase)
{
    EXPECT_EQ(link_target("Cows, <a href=\"Cows.HTM#Calves\">[*]</a>", patterns.href),
              "cows.htm#calves");
    EXPECT_EQ(link_target("cows, 22", patterns.href), std::nullopt);
    // This link has no quotes, so there is nothing to take a target from.
    EXPECT_EQ(link_target("cows <a href=x></a>", patterns.href), std::nullopt);
}

}  // namespace
}  // namespace veldor
