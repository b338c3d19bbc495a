/*
 * Checks both halves of a paste's way: the record that pasted_input() builds around a text, and
 * the order in which PasteQueue gives the texts back once their records are delivered.
 */
#include "platform/paste_queue.h"

#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace veldor::plat::con {
namespace {

TEST(PastedInput, IsACtrlVDownCarryingTheText)
{
    const QueuedInput q = pasted_input("caf\xc3\xa9", STATE_NUM_LOCK, 1252);
    // The two bytes of the UTF-8 "é" stay as they are, although the code page given is 1252.
    EXPECT_EQ(q.paste, "caf\xc3\xa9");
    ASSERT_EQ(q.record.kind, InputRecord::Kind::key);
    EXPECT_TRUE(q.record.key.down);
    EXPECT_EQ(q.record.key.vk, 'V');
    // Ctrl+V as a control character: 'V' is 0x56, less 0x40 gives 0x16.
    EXPECT_EQ(q.record.key.unicode, 0x16);
    EXPECT_EQ(q.record.key.state, STATE_LEFT_CTRL | STATE_NUM_LOCK);
}

// Texts wait only once their records are read, and leave in the order they came.
TEST(PasteQueue, TextsWaitFromTheirRecordsOnInOrder)
{
    PasteQueue pastes;
    const QueuedInput first = pasted_input("one", 0, 850);
    InputRecord plain;
    plain.kind = InputRecord::Kind::resize;
    plain.resize = {90, 28};

    EXPECT_EQ(pastes.take(), std::nullopt);
    EXPECT_EQ(pastes.deliver(first), first.record);
    // A record without a paste passes through and adds no text, so "one" is followed directly by
    // the empty paste below.
    EXPECT_EQ(pastes.deliver({plain, std::nullopt}), plain);
    EXPECT_EQ(pastes.deliver(pasted_input("", 0, 850)).key.vk, 'V');
    EXPECT_EQ(pastes.deliver(pasted_input("three", 0, 850)).key.vk, 'V');
    EXPECT_EQ(pastes.take(), "one");
    EXPECT_EQ(pastes.take(), "");  // an empty paste is still a paste
    EXPECT_EQ(pastes.take(), "three");
    EXPECT_EQ(pastes.take(), std::nullopt);
}

}  // namespace
}  // namespace veldor::plat::con
