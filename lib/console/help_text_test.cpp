/*
 * Checks how help_page_text lays out an HTML page as lines of UTF-16 text within a given width,
 * and what it hands back beside them. The first test runs a table of small pages and compares only
 * the lines. The others use the title, anchor line and link spans; the last two are positions in
 * those lines, so a change in wrapping or in the blank lines between blocks moves the expected
 * numbers too.
 */
#include "console/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using Lines = std::vector<std::u16string>;

TEST(HelpPageText, MarkupBecomesParagraphsHeadingsAndItems)
{
    struct Case {
        const char* what;
        std::string html;
        int width;
        Lines lines;
    };
    // The width includes the list marker and the hanging indent. At 16, "- F1 leaves the" takes 15
    // columns, so "screen" moves down, and "screen at once" behind its two blanks fills all 16. At
    // 10, the 16-letter word is cut after ten, and its last six letters share a line with "qr".
    const Case cases[] = {
        {"paragraphs apart, spacing collapsed",
         "<html><head><title>T</title><style>p {x}</style></head><body>"
         "<p>One  two\n three.</p><p>Four</p></body></html>",
         40,
         {u"One two three.", u"", u"Four"}},
        {"a heading, then a list with hanging lines",
         "<h1>Keys</h1><ul><li>F1 leaves the screen at once</li><li>Esc too</li></ul>", 16,
         {u"Keys", u"", u"- F1 leaves the", u"  screen at once", u"", u"- Esc too"}},
        {"a line break stays inside the paragraph",
         "<p>first<br>second</p><!-- <p>hidden</p> --><p>third</p>", 40,
         {u"first", u"second", u"", u"third"}},
        {"entities, numeric and named; an unknown one stays as typed",
         "<p>a &amp; b &lt;c&gt; &#233;&#x e9; &copy; &bogus; &#xe9; &middot;</p>", 40,
         {u"a & b <c> \u00e9&#x e9; \u00a9 &bogus; \u00e9 \u00b7"}},
        {"a word wider than the window is cut", "<p>abcdefghijklmnop qr</p>", 10,
         {u"abcdefghij", u"klmnop qr"}},
        {"table cells side by side", "<table><tr><td>F2</td><td>Save</td></tr></table>", 40,
         {u"F2  Save"}},
        {"UTF-8 letters count as one column each", "<p>caf\xc3\xa9 cr\xc3\xa8mes</p>", 10,
         {u"caf\u00e9", u"cr\u00e8mes"}},
        {"preformatted lines stay lines, in one block",
         "<p>Type:</p><pre>roses, 12\nroses ^see also^ flowers</pre><p>Enter.</p>", 40,
         {u"Type:", u"", u"roses, 12", u"roses ^see also^ flowers", u"", u"Enter."}},
        {"a tag left open at the end takes nothing", "<p>text</p><a href=\"x", 40, {u"text"}},
        {"a '<' that begins no tag is text; control characters show as blanks",
         "<p>a < b &#27;x\x0b</p>", 40, {u"a < b x"}},
    };
    for (const Case& c : cases) {
        // All rows share one expectation, so the trace tells which row failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(help_page_text(c.html, {}, c.width).lines, c.lines);
    }
}

TEST(HelpPageText, TheTitleIsKeptApartAndTheAnchorNamesItsLine)
{
    const std::string page = "<title> Main  menu &amp; keys </title>"
                             "<h1>Main menu</h1><p>Intro text.</p>"
                             "<h2 id=\"Changing_the_screen_size_\">Screen size</h2><p>Drag.</p>"
                             "<p><a name='old'></a>Old style anchor.</p>";
    const HelpText text = help_page_text(page, "Changing_the_screen_size_", 40);
    EXPECT_EQ(text.title, u"Main menu & keys");
    ASSERT_EQ(text.lines.size(), 9u);
    EXPECT_EQ(text.lines[static_cast<std::size_t>(text.anchor_line)], u"Screen size");
    const HelpText old = help_page_text(page, "old", 40);
    EXPECT_EQ(old.lines[static_cast<std::size_t>(old.anchor_line)], u"Old style anchor.");
    // An unknown anchor gives 0, as one on the first line would, so a viewer that scrolls to
    // anchor_line opens the page at its top.
    EXPECT_EQ(help_page_text(page, "not_there", 40).anchor_line, 0);
    // An anchored heading after a paragraph left open starts its own line.
    const HelpText open = help_page_text("<p>Intro<h2 id=\"x\">Heading</h2>", "x", 40);
    EXPECT_EQ(open.lines[static_cast<std::size_t>(open.anchor_line)], u"Heading");
}

// Each link to a page of the folder is kept with the place of its words on every line it
// wraps over; links elsewhere are plain words.
TEST(HelpPageText, LinksAreKeptWithWhereTheirWordsLanded)
{
    const HelpText text = help_page_text(
        "<p>See <a href=\"keys.htm\">the keys</a> and <a href='x.htm#two'>the long link "
        "text</a>.</p><ul><li><a href=\"#top\">Top</a> <a href=\"https://a.b\">site</a></li></ul>"
        "<p><a href=\"\">empty</a></p>",
        "", 20);
    EXPECT_EQ(text.lines, (Lines{u"See the keys and the", u"long link text.", u"", u"- Top site", u"",
                                 u"empty"}));
    EXPECT_EQ(text.links, (std::vector<std::string>{"keys.htm", "x.htm#two", "#top"}));
    // A span holds link index, line, column and length. The first line fills all 20 columns, so
    // link 1 is split: "the" at column 17, then the 14 columns of "long link text" on the next
    // line.
    EXPECT_EQ(text.link_spans, (std::vector<HelpLinkSpan>{
                                   {0, 0, 4, 8}, {1, 0, 17, 3}, {1, 1, 0, 14}, {2, 3, 2, 3}}));
}

// A link that would leave the help folder is plain words, like a link to another site.
TEST(HelpPageText, LinksOutOfTheFolderArePlainWords)
{
    const HelpText text = help_page_text(
        "<p><a href=\"../notes.htm\">up</a> <a href=\"/etc/passwd\">root</a> "
        "<a href=\"sub/..x.htm\">odd</a> <a href=\"keys.htm\">keys</a></p>",
        "", 40);
    EXPECT_EQ(text.lines, (Lines{u"up root odd keys"}));
    // Refused links take no index: keys.htm comes fourth on the page but is link 0.
    EXPECT_EQ(text.links, (std::vector<std::string>{"keys.htm"}));
}

}  // namespace
}  // namespace veldor
