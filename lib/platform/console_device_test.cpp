/*
 * Covers the parts of the console layer that do not depend on a back-end: the installed-device
 * pointer, and `write_bytes`, which converts 8-bit text and passes the cells to an in-memory
 * device.
 */
#include "platform/console_device.h"

#include "platform/memory_device.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace veldor::plat::con {
namespace {

TEST(ConsoleDevice, DeviceMustBeInstalled)
{
    set_device(nullptr);
    EXPECT_THROW(device(), std::logic_error);
    MemoryDevice dev;
    set_device(&dev);
    EXPECT_EQ(&device(), &dev);
    // The pointer does not own `dev`, so it is cleared before the local goes away.
    set_device(nullptr);
    EXPECT_THROW(device(), std::logic_error);
}

TEST(ConsoleDevice, ByteWritesGoThroughTheOutputCodePage)
{
    struct Case {
        int code_page;
        std::string bytes;
        std::string text;
        char16_t first;
    };
    const Case cases[] = {
        {437, "\xC9\xCD\xBB \x82", "╔═╗ é", u'\u2554'},
        {850, "\xC9\xCD\xBB \x82", "╔═╗ é", u'\u2554'},
        {1252, "\xC9\xCD\xBB \x82", "ÉÍ» ‚", u'\u00C9'},
        {437, "\x01\x7F", "☺⌂", u'\u263A'},
        {1252, "\x01\x7F", "☺⌂", u'\u263A'},
    };
    for (const auto& c : cases) {
        MemoryDevice dev({8, 2});
        ASSERT_TRUE(dev.set_output_code_page(c.code_page));
        dev.write_bytes(3, 1, c.bytes, 0x1E);
        EXPECT_EQ(dev.row_text(1), "   " + c.text) << c.code_page;
        EXPECT_EQ(dev.cell_at(3, 1), (Cell{c.first, 0x1E})) << c.code_page;
        // Column 2 is just left of the write and must keep the default attribute.
        EXPECT_EQ(dev.attr_at(2, 1), 0x07) << c.code_page;
    }
}

TEST(ConsoleDevice, ByteWritesAreClippedLikeCellWrites)
{
    MemoryDevice dev({4, 1});
    // Only columns 2 and 3 remain in the row, so four characters are cut.
    dev.write_bytes(2, 0, "abcdef", 0x07);
    EXPECT_EQ(dev.row_text(0), "  ab");
}

}  // namespace
}  // namespace veldor::plat::con
