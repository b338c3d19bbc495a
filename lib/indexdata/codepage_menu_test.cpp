#include "indexdata/codepage_menu.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "keys_fixture.h"
#include "indexdata/keyboard_chars.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using namespace plat::con;

class CodepageMenuTest : public testing::KeysTest {};

TEST_F(CodepageMenuTest, OffersTheCodePagesTheConsoleAccepts)
{
    // The list starts on 850, the page in force; 437 is above it, 1252 below.
    dev.key(VK_DOWN);
    EXPECT_THROW(codepage_menu(), ScriptExhausted);
    EXPECT_EQ(cells(44, 1, 3), "437");
    EXPECT_EQ(cells(44, 2, 3), "850");
    EXPECT_EQ(cells(44, 3, 4), "1252");
    EXPECT_EQ(dev.output_code_page(), 1252);  // the highlighted page is shown
    // The character window shows the highlighted page's characters: 0x80 is the euro in 1252.
    EXPECT_EQ(cells(2, 9, 1), "\xe2\x82\xac");
    // The hint's box stands under the characters' box, each border whole.
    EXPECT_EQ(cells(1, 17, 1), "\xe2\x94\x94");
    EXPECT_EQ(cells(1, 18, 1), "\xe2\x94\x8c");
    EXPECT_EQ(cells(1, 24, 1), "\xe2\x94\x94");
}

TEST_F(CodepageMenuTest, ConfirmingAChange)
{
    dev.key(VK_UP).key(VK_ESCAPE).type("y");
    EXPECT_EQ(codepage_menu(), 437);
    EXPECT_EQ(dev.output_code_page(), 437);
}

TEST_F(CodepageMenuTest, EscAndNoKeepThePageInForce)
{
    fill_screen();
    const auto before = dev.text();
    dev.key(VK_DOWN).key(VK_ESCAPE).key(VK_ESCAPE);
    EXPECT_EQ(codepage_menu(), 850);
    EXPECT_EQ(dev.output_code_page(), 850);
    EXPECT_EQ(dev.text(), before);
}

}  // namespace
}  // namespace veldor
