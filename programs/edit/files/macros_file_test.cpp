/*
 * Checks saving and loading of the keyboard macros through save_macros_file and load_macros_file,
 * which work on the shared macro_table and macros_description. Expected and input files are built
 * field by field with BinaryBytes, so the layout is tested apart from the code that writes it. The
 * loading tests start from known globals, load a file from the temporary folder and compare the
 * globals afterwards. The last test interrupts saves and looks only at the file left behind.
 */
#include "files/macros_file.h"

#include "binary_bytes.h"
#include "console/keyboard_macros.h"
#include "files/settings_files_fixture.h"
#include "kill_at_random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::BinaryBytes;

// A wide counted string: the byte count with the terminator, the codes, the terminator.
BinaryBytes& wide(BinaryBytes& b, const std::vector<std::uint16_t>& codes)
{
    // The count is in bytes: two codes give (2 + 1) * 2 = 6, and an empty macro gives 2 for its
    // terminator alone.
    b.i16(static_cast<std::int64_t>(codes.size() + 1) * 2);
    for (const std::uint16_t code : codes)
        b.i16(code);
    return b.i16(0);
}

// The codes after the copied ones stay zero, so whole slots can be compared with ==; the reader
// also starts from a zeroed slot. `codes` must fit in the slot, as std::copy does not check the
// length.
MacroSlot slot_of(const std::vector<std::uint16_t>& codes)
{
    MacroSlot slot{};
    std::copy(codes.begin(), codes.end(), slot.begin());
    return slot;
}

// Every slot different: slot i holds i + 1 codes, high codes among them.
void fill_macro_table()
{
    for (int i = 0; i < MACRO_SLOTS; ++i) {
        std::vector<std::uint16_t> codes;
        // Slot 0 holds just 64990, slot 1 holds 64990 and 'b'. Letters repeat after 26 slots, but
        // slots 1 and 27 still differ in length.
        for (int k = 0; k <= i; ++k)
            codes.push_back(static_cast<std::uint16_t>(k % 2 ? 'a' + i % 26 : 64990 + k));
        macro_table[i] = slot_of(codes);
    }
}

class MacrosFileTest : public testing::SettingsFilesTest {
protected:
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it. The closing check
    // belongs here because loading takes over the closing of the file.
    void load(const std::string& bytes)
    {
        folder.write("in.macros", bytes);
        plat::fs::File file = open_file("in.macros");
        ASSERT_TRUE(file);
        EXPECT_EQ(load_macros_file(file), 0);
        EXPECT_FALSE(file.is_open());
    }
};

TEST_F(MacrosFileTest, SavingWritesVersionDescriptionAndEverySlot)
{
    macros_description = "Mine";
    macro_table[0] = slot_of({'a', 64998});
    ASSERT_EQ(save_macros_file(folder / "keys.macros"), 0);
    BinaryBytes expected;
    expected.text("8.1022 Wide Macros").text("Mine");
    wide(expected, {'a', 64998});
    // An unused slot still takes its place in the file, as the count 2 and a terminator, because
    // slots are told apart only by their order.
    for (int i = 1; i < MACRO_SLOTS; ++i)
        wide(expected, {});
    EXPECT_EQ(folder.read("keys.macros"), expected.str());
}

TEST_F(MacrosFileTest, LoadingASavedFileRestoresAllFortyEightSlots)
{
    fill_macro_table();
    macros_description = "Forty-eight";
    const auto saved = macro_table;
    ASSERT_EQ(save_macros_file(folder / "keys.macros"), 0);
    // Both globals are overwritten after the save, so the values compared below can come only from
    // the file.
    macro_table = {};
    macros_description = "other";
    plat::fs::File file = open_file("keys.macros");
    EXPECT_EQ(load_macros_file(file), 0);
    EXPECT_EQ(macro_table, saved);
    EXPECT_EQ(macros_description, "Forty-eight");
}

// Files of earlier versions hold the key codes of their day; today's version is taken as is.
TEST_F(MacrosFileTest, AnEarlierVersionHasItsKeyCodesTranslated)
{
    struct Case {
        std::string version;
        std::vector<std::uint16_t> loaded;
    };
    // Under today's version 1013 stays 1013; under any other version text it becomes 64998, while
    // 'a' is the same in both.
    const std::vector<Case> cases = {
        {"8.1022 Wide Macros", {1013, 'a', 1013}},
        {"7.00 Macros", {64998, 'a', 64998}},
        {"", {64998, 'a', 64998}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        BinaryBytes b;
        b.text(c.version).text("old");
        // Two macros are enough here: each slot is translated and stored before the next is read,
        // so the early end does not undo them.
        wide(b, {'x'});
        wide(b, {1013, 'a', 1013});
        load(b.str());
        EXPECT_EQ(macro_table[0], slot_of({'x'}));
        EXPECT_EQ(macro_table[1], slot_of(c.loaded));
    }
}

TEST_F(MacrosFileTest, AShortFileLeavesTheRemainingSlotsUnchanged)
{
    fill_macro_table();
    const auto before = macro_table;
    BinaryBytes b;
    b.text("8.1022 Wide Macros").text("short");
    wide(b, {'p'});
    // This macro is not whole in the file, so slot 1 must keep its old keys. The reader fills a
    // local copy and assigns it only after a whole read.
    wide(b, {'q', 'r'}).cut(1);
    load(b.str());
    EXPECT_EQ(macros_description, "short");
    EXPECT_EQ(macro_table[0], slot_of({'p'}));
    for (int i = 1; i < MACRO_SLOTS; ++i)
        EXPECT_EQ(macro_table[i], before[i]) << i;
}

TEST_F(MacrosFileTest, AnEmptyFileChangesNothing)
{
    fill_macro_table();
    const auto before = macro_table;
    // Reading stops at the version, before the description or a slot is touched. The load still
    // gives 0, because its result is that of closing the file.
    load("");
    EXPECT_EQ(macro_table, before);
    EXPECT_EQ(macros_description, "Default macros");
}

TEST_F(MacrosFileTest, AMacroLongerThanASlotIsCutTo99Keys)
{
    const std::vector<std::uint16_t> long_macro(150, 'k');
    BinaryBytes b;
    b.text("8.1022 Wide Macros").text("long");
    wide(b, long_macro);
    // The macro after the long one shows that the reader passes over all 150 codes and not just
    // the 99 it keeps.
    wide(b, {'n'});
    load(b.str());
    EXPECT_EQ(macro_table[0], slot_of(std::vector<std::uint16_t>(99, 'k')));
    EXPECT_EQ(macro_table[0][99], 0);
    EXPECT_EQ(macro_table[1], slot_of({'n'}));
}

// A save killed at any moment leaves the old file or the new one.
TEST_F(MacrosFileTest, AKilledSaveLeavesTheOldFileOrTheNew)
{
    // The old file is saved before the table is filled, so that its contents differ from those of
    // the later saves.
    ASSERT_EQ(save_macros_file(folder / "keys.macros"), 0);
    const std::string old = folder.read("keys.macros");
    fill_macro_table();
    std::string fresh;
    testing::kill_at_random_moments(
        {.work = [&] { return save_macros_file(folder / "keys.macros") == 0; },
         .whole_done = [&] { fresh = folder.read("keys.macros"); },
         .restore = [&] { folder.write("keys.macros", old); },
         .check =
             [&] {
                 // A file with only some of its fields would match neither text.
                 const std::string now = folder.read("keys.macros");
                 EXPECT_TRUE(now == old || now == fresh);
             }},
        20);
    // With equal contents the check above could not tell the old file from the new.
    EXPECT_NE(fresh, old);
}

}  // namespace
}  // namespace veldor
