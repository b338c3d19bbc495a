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

TEST_F(CodepageMenuTest, OffersThePagesTheProgramsRunTheConsoleIn)
{
    // The list starts on 850, the page in force, with 437 above it. The console would take
    // Windows 1252 too, but an index's bytes are not its characters: it is not offered.
    dev.key(VK_UP);
    EXPECT_THROW(codepage_menu(), ScriptExhausted);
    EXPECT_EQ(cells(44, 1, 3), "437");
    EXPECT_EQ(cells(44, 2, 3), "850");
    EXPECT_EQ(dev.row_text(3).find("1252"), std::string::npos) << dev.row_text(3);
    EXPECT_EQ(dev.output_code_page(), 437);  // the highlighted page is shown
    // The character window shows the highlighted page's characters: 0x9D is the yen in 437.
    EXPECT_EQ(cells(28, 10, 1), "\xc2\xa5");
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
