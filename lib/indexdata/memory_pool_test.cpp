#include "indexdata/memory_pool.h"

#include "console/program_exit.h"
#include "console/scoped_value.h"
#include "console_fixture.h"
#include "indexdata/disk_space.h"
#include "indexdata/index_definition.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using Texts = std::vector<std::string>;

constexpr std::uint32_t PAGE_REF_AREA = page_ref_capacity * PAGE_REF_RECORD_BYTES;

class MemoryPoolTest : public testing::ConsoleTest {
protected:
    // A pool whose text area and table share `free` bytes after the page references.
    void lay_out(std::uint32_t free, std::int16_t average, std::uint16_t recsize)
    {
        AV_LENGTH = average;
        RECSIZE = recsize;
        allocate_memory_pool(PAGE_REF_AREA + free);
        layout_memory_pool();
        count = 1;
    }

    void add(const Texts& texts)
    {
        for (const std::string& text : texts)
            ASSERT_EQ(add_entry_text(text, count, false), 0) << text;
    }

    // Slots 1 to count - 1 hold `expected`, each text whole and apart from the others, inside
    // the used text; the end slot holds the end of the used text; the table lies between the
    // page references and the text area.
    void expect_pool_holds(const Texts& expected)
    {
        ASSERT_EQ(count, static_cast<std::int32_t>(expected.size()) + 1);
        EXPECT_EQ(pool_text_start,
                  PAGE_REF_AREA + (static_cast<std::uint32_t>(entry_capacity) + 2) * 4);
        EXPECT_EQ(entry_pointers.size(), static_cast<std::size_t>(entry_capacity) + 2);
        EXPECT_LT(count, entry_capacity + 2);
        EXPECT_EQ(entry_pointers[static_cast<std::size_t>(count)], pool_text_end);
        EXPECT_LE(pool_text_end, pool_end);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
        for (std::int32_t slot = 1; slot < count; ++slot) {
            const std::string& text = expected[static_cast<std::size_t>(slot - 1)];
            EXPECT_EQ(pool_entry_text(slot), text) << "slot " << slot;
            const std::uint32_t at = entry_pointers[static_cast<std::size_t>(slot)];
            spans.emplace_back(at, at + static_cast<std::uint32_t>(text.size()) + 1);
        }
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_GE(spans[i].first, pool_text_start);
            EXPECT_LE(spans[i].second, i + 1 < spans.size() ? spans[i + 1].first : pool_text_end);
        }
    }

    std::int32_t count = 1;
};

TEST_F(MemoryPoolTest, TheTableIsBudgetedForTheAverageEntry)
{
    struct Case {
        std::int16_t average;
        std::uint16_t recsize;
        std::int32_t budget;  // bytes per entry: the average (at least 10) and a slot
    };
    const Case cases[] = {
        {0, 24, 14},     // a third of 24 is 8, raised to 10
        {0, 300, 104},   // a third of the record length
        {50, 300, 54},   // the index's own average
        {3, 300, 14},    // raised to 10 as well
    };
    for (const Case& c : cases) {
        lay_out(70000, c.average, c.recsize);
        EXPECT_EQ(entry_capacity, 70000 / c.budget) << c.average << " " << c.recsize;
        expect_pool_holds({});
    }
}

TEST_F(MemoryPoolTest, APoolWithoutRoomForFiveHundredBytesOfTextEndsTheProgram)
{
    // 520 bytes: 5 slots and 2 more take 28, leaving 492; 530 leaves 502.
    lay_out(530, 0, 300);
    EXPECT_EQ(pool_end - pool_text_start, 502u);
    // The box waits for a key: with none to come, the screen shows it.
    EXPECT_THROW(lay_out(520, 0, 300), std::runtime_error);
    EXPECT_TRUE(screen_shows("Insufficient memory to run VELDOR"));
    dev.key(plat::con::VK_ESCAPE).key(plat::con::VK_ESCAPE);  // the box, then the last wait
    try {
        lay_out(520, 0, 300);
        ADD_FAILURE() << "laid out";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
    }
}

// The sort moves the table to the very start of the block, keeps a few bytes at the end, and
// grows and shrinks the table from there; a block without room for the table is refused.
TEST_F(MemoryPoolTest, SortLayoutPutsTheTableAtTheStart)
{
    lay_out(20000, 996, 24);  // 20 slots
    const std::uint32_t end = pool_end;
    EXPECT_EQ(layout_pool_for_sort(5), std::int64_t{end} - 5 - 22 * 4);
    EXPECT_EQ(pool_end, end - 5);
    EXPECT_EQ(pool_text_start, 22u * 4);
    EXPECT_EQ(entry_pointers.data(), memory_pool.words(0, 1).data());
    Texts texts;
    for (int i = 0; i < 25; ++i)
        texts.push_back("entry " + std::to_string(i));
    add(texts);
    EXPECT_EQ(entry_capacity, 270);
    for (std::int32_t slot = 1; slot < count; ++slot)
        EXPECT_EQ(pool_entry_text(slot), texts[static_cast<std::size_t>(slot - 1)]);

    allocate_memory_pool(0, 10);
    EXPECT_EQ(layout_pool_for_sort(5), -1);
    EXPECT_EQ(pool_end, 12u * 4);
    EXPECT_EQ(layout_pool_for_sort(0), 0);
}

TEST_F(MemoryPoolTest, AFullTableGrowsByTwoHundredAndFiftySlots)
{
    lay_out(20000, 996, 24);  // 20 slots
    ASSERT_EQ(entry_capacity, 20);
    const std::uint32_t start = pool_text_start;
    Texts texts;
    for (int i = 0; i < 25; ++i)
        texts.push_back("entry " + std::to_string(i));
    add(texts);
    EXPECT_EQ(entry_capacity, 270);
    EXPECT_EQ(pool_text_start, start + 1000);
    expect_pool_holds(texts);
}

TEST_F(MemoryPoolTest, AFullTextAreaTakesTheTablesSpareSlots)
{
    lay_out(20000, 10, 24);  // 1428 slots, 14280 bytes of text
    ASSERT_EQ(entry_capacity, 1428);
    const std::string text(24, 'x');
    Texts texts;
    int result = 0;
    while ((result = add_entry_text(text, count, false)) == 0)
        texts.push_back(text);
    // The table gave up 250 slots at a time until its last slot was reached, and the text left
    // is too little to take 250 slots back.
    EXPECT_EQ(result, -24);
    EXPECT_LT(entry_capacity, 1428);
    EXPECT_EQ((1428 - entry_capacity) % 250, 0);
    EXPECT_EQ(count, entry_capacity);
    EXPECT_LT(pool_end - pool_text_end, RECSIZE + 1000u);
    EXPECT_GT(texts.size(), 14280u / 25);
    expect_pool_holds(texts);
}

TEST_F(MemoryPoolTest, ATableThatCannotGrowRefusesTheText)
{
    struct Case {
        std::int16_t instasort;
        int result;
    };
    for (const Case c : {Case{0, -24}, Case{1, -52}}) {
        lay_out(20000, 996, 3000);  // 20 slots; growing needs 4000 bytes of text to spare
        INSTASORT = c.instasort;
        const Texts texts(19, std::string(999, 'y'));
        add(texts);
        const std::uint32_t end = pool_text_end;
        EXPECT_EQ(add_entry_text("z", count, false), c.result);
        EXPECT_EQ(pool_text_end, end);
        EXPECT_EQ(entry_capacity, 20);
        expect_pool_holds(texts);
    }
}

TEST_F(MemoryPoolTest, ASortingPoolKeepsItsTable)
{
    allocate_memory_pool(1 << 16, 3);
    EXPECT_EQ(add_entry_text("a", count, false), 0);
    EXPECT_EQ(add_entry_text("b", count, false), 0);
    EXPECT_EQ(add_entry_text("c", count, false), -24);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(entry_capacity, 3);
}

TEST_F(MemoryPoolTest, TheDiskMarginIsCheckedBeforeTheTextIsStored)
{
    struct Case {
        std::int64_t free;
        int result;
        std::int64_t free_after;
    };
    // RECSIZE 24: a text is taken while a record and the 2204-byte margin stay free after it.
    const Case cases[] = {
        {2204 + 48, 0, 2204 + 24},
        {2204 + 47, -16, 2204 + 47},
        {100, -16, 100},
    };
    for (const Case& c : cases) {
        lay_out(20000, 0, 24);
        add({"first"});
        free_disk_bytes = c.free;
        pool_modified = false;
        EXPECT_EQ(add_entry_text("second", count, true), c.result) << c.free;
        EXPECT_EQ(free_disk_bytes, c.free_after);
        EXPECT_EQ(pool_modified, c.result == 0);
        expect_pool_holds(c.result == 0 ? Texts{"first", "second"} : Texts{"first"});
        // Without accounting the count is left alone.
        EXPECT_EQ(add_entry_text("third", count, false), 0);
        EXPECT_EQ(free_disk_bytes, c.free_after);
    }
}

TEST_F(MemoryPoolTest, AlternatingLongAndShortReplacementsKeepEveryText)
{
    lay_out(20000, 0, 300);
    Texts texts = {"alpha", "bravo", "charlie", "delta", "echo"};
    add(texts);
    const std::string long_text(120, 'L');
    for (int round = 0; round < 12; ++round) {
        const std::int32_t slot = 1 + round % 5;
        const std::string text = round % 2 == 0 ? long_text + std::to_string(round)
                                                : "s" + std::to_string(round);
        ASSERT_EQ(replace_entry_text(slot, count, text), 0);
        texts[static_cast<std::size_t>(slot - 1)] = text;
        expect_pool_holds(texts);
    }
}

TEST_F(MemoryPoolTest, AShorterTextIsWrittenInPlaceAndALongerOneMovesTheRest)
{
    lay_out(20000, 0, 300);
    add({"one", "three", "five"});
    const std::uint32_t end = pool_text_end;
    const std::uint32_t third = entry_pointers[3];
    ASSERT_EQ(replace_entry_text(2, count, "two"), 0);
    EXPECT_EQ(pool_text_end, end);
    EXPECT_EQ(entry_pointers[3], third);
    ASSERT_EQ(replace_entry_text(2, count, "twenty"), 0);
    // "two" and its two zeros stay as the entry's room: it grows by three.
    EXPECT_EQ(pool_text_end, end + 3);
    EXPECT_EQ(entry_pointers[3], third + 3);
    expect_pool_holds({"one", "twenty", "five"});
}

TEST_F(MemoryPoolTest, AnEmptyTextRemovesTheSlotAndItsText)
{
    lay_out(20000, 0, 300);
    add({"first", "second", "third", "fourth"});
    const std::uint32_t end = pool_text_end;
    ASSERT_EQ(replace_entry_text(2, count, ""), 0);
    EXPECT_EQ(pool_text_end, end - 7);
    expect_pool_holds({"first", "third", "fourth"});
    ASSERT_EQ(replace_entry_text(3, count, ""), 0);
    expect_pool_holds({"first", "third"});
    ASSERT_EQ(replace_entry_text(1, count, ""), 0);
    ASSERT_EQ(replace_entry_text(1, count, ""), 0);
    expect_pool_holds({});
    EXPECT_EQ(pool_text_end, pool_text_start);
}

TEST_F(MemoryPoolTest, ALongerTextThatDoesNotFitChangesNothing)
{
    lay_out(20000, 996, 300);  // 20 slots, 19912 bytes of text
    const Texts texts = {std::string(19900, 'a'), "b"};
    add(texts);
    const std::uint32_t end = pool_text_end;
    EXPECT_EQ(replace_entry_text(2, count, std::string(20, 'c')), -8);
    EXPECT_EQ(pool_text_end, end);
    expect_pool_holds(texts);
}

// In a run of replacements a longer text goes to the end of the used text, moving no other;
// packing then gives back the room the old texts left.
TEST_F(MemoryPoolTest, LooseReplacementsMoveNoOtherTextUntilPacked)
{
    lay_out(20000, 0, 300);
    Texts texts = {"one", "three", "five", "seven"};
    add(texts);
    {
        const ScopedValue loose{pool_text_loose, true};
        const std::uint32_t end = pool_text_end;
        const std::uint32_t third = entry_pointers[3];
        ASSERT_EQ(replace_entry_text(2, count, "thirteen"), 0);
        EXPECT_EQ(entry_pointers[2], end);
        EXPECT_EQ(entry_pointers[3], third);
        texts[1] = "thirteen";
        for (int round = 0; round < 12; ++round) {
            const std::int32_t slot = 1 + round % 4;
            const std::string text = round % 2 == 0 ? std::string(100, 'L') + std::to_string(round)
                                                    : "s" + std::to_string(round);
            ASSERT_EQ(replace_entry_text(slot, count, text), 0);
            texts[static_cast<std::size_t>(slot - 1)] = text;
            expect_pool_holds(texts);
        }
        ASSERT_EQ(replace_entry_text(4, count, ""), 0);
        texts.pop_back();
        expect_pool_holds(texts);
    }
    pack_pool_text(count);
    expect_pool_holds(texts);
    std::uint32_t packed = pool_text_start;
    for (const std::string& text : texts)
        packed += static_cast<std::uint32_t>(text.size()) + 1;
    EXPECT_EQ(pool_text_end, packed);
}

// The room an entry's shorter texts left is found again, when the text area is full, by
// packing it before a longer text is refused.
TEST_F(MemoryPoolTest, LooseReplacementsPackAFullTextAreaFirst)
{
    lay_out(20000, 996, 300);  // 20 slots, 19912 bytes of text
    add({std::string(40, 'b'), std::string(19860, 'a')});
    ASSERT_EQ(replace_entry_text(1, count, "x"), 0);
    const ScopedValue loose{pool_text_loose, true};
    ASSERT_EQ(replace_entry_text(1, count, std::string(45, 'c')), 0);
    expect_pool_holds({std::string(45, 'c'), std::string(19860, 'a')});
}

TEST_F(MemoryPoolTest, TheExitReleasesThePool)
{
    lay_out(20000, 0, 300);
    ASSERT_TRUE(memory_pool.allocated());
    ASSERT_NE(release_memory_pool, nullptr);
    release_memory_pool();
    EXPECT_FALSE(memory_pool.allocated());
    EXPECT_EQ(pool_end, 0u);
    EXPECT_TRUE(entry_pointers.empty());
}

}  // namespace
}  // namespace veldor
