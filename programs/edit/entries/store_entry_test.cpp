/*
 * Drives store_entry with scripted keys against an index of three entries and checks what reaches
 * the batches, the list file, the counts and the globals. The fixture adds and lists the entries;
 * a test queues its keys first and then calls edit, which plays them to the editor inside run. The
 * listing bounds are fixture members because store_entry changes them when entries vanish. Later
 * tests work in the memory pool instead of the disk batches: entries the add screen holds, edits
 * merged at once, and heading changes carried to other entries. Settings are globals, so
 * destructors set them back.
 */
#include "entries/store_entry.h"

#include "edit_session_fixture.h"

#include "console/key_codes.h"
#include "console/key_reader.h"
#include "entries/entry_check.h"
#include "files/authority_options.h"
#include "indexdata/authority_settings.h"
#include "indexdata/entry_batches.h"
#include "indexdata/list_file.h"
#include "indexdata/listed_entries.h"
#include "indexdata/recent_list.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
using testing::Texts;

// The rows the three entries are listed on.
constexpr int FIRST_ROW = 5;

// The three entries begin with different letters, so an edit of entry 2 can stay in its batch or
// move to another. entry_count is one past the last entry number: 4 for these three.
class StoreEntryTest : public testing::EditSessionTest {
protected:
    StoreEntryTest()
    {
        for (const char* text : {"Apple, 3", "Banana, 4", "Cherry, 5"})
            add(text);
        list_entries(1, 3);
        EXPECT_EQ(open_list_file(list_name()), 0);
        // Read after the list file is opened, so that logged() can cut off whatever the file
        // already held and return only what the edits wrote.
        logged_before = folder.read("BOOK.LST");
    }
    ~StoreEntryTest() override
    {
        reset_store_entry_state();
        reset_authority_options();
        // These globals outlive the fixture. The add screen test switches them to pool addressing,
        // which would otherwise still be in force once it has ended.
        batch_addressing = true;
        first_new_entry = 0;
        entry_number_offset = 0;
    }

    std::string list_name() const { return index + ".LST"; }

    // Entries `first` to `last` listed one a row from FIRST_ROW.
    void list_entries(std::int32_t first, std::int32_t last)
    {
        listed_entries.clear();
        for (std::int32_t entry = first; entry <= last; ++entry)
            listed_entries.push_back({FIRST_ROW + entry - first, entry});
        // An empty ListedEntry closes the list. A list holding nothing else stands for a screen
        // that shows no entry.
        listed_entries.push_back(ListedEntry{});
        first_listed = first;
        // The end is exclusive: entries 1 to 3 take rows 5, 6 and 7 and give a listing_end of 4.
        listing_end = last + 1;
    }

    // Edits `entry` with the keys the script holds: nothing when the keys ran out.
    std::optional<int> edit(std::int32_t entry, int click_mode = 0)
    {
        // Assigned only when store_entry returns. If the script runs out while the editor waits
        // for a key, the call is broken off and this stays empty, which tells a test that the edit
        // had not ended.
        std::optional<int> key;
        run([&] {
            key = store_entry(FALLBACK, entry, entry_count, first_listed, listing_end,
                              click_mode);
        });
        return key;
    }

    // What the list file got since the test began.
    std::string logged() const { return folder.read("BOOK.LST").substr(logged_before.size()); }

    // Handed to store_entry as the result for an entry that lies inside the listing but has no row
    // on the screen.
    static constexpr int FALLBACK = 99;
    std::int32_t first_listed = 0;
    std::int32_t listing_end = 0;
    std::string logged_before;
};

// Replaces the line's text and ends with Enter.
void retype(MemoryDevice& dev, std::string_view text)
{
    // Ctrl-Y empties the line; without it the typed text would join the old text instead of
    // replacing it.
    dev.ctrl('Y');
    dev.type(std::string(text) + "\n");
}

// One edit of entry 2 with all it should leave behind. Batches 1 and 2 take the entries in A and
// B, batch 11 those that start with a sign such as ? or #. The batches are compared whole, so a
// stray copy or a lost neighbour fails the case as well.
struct EditCase {
    const char* name;
    std::function<void(MemoryDevice&)> keys;
    int key;  // the key that ended the edit
    Texts batch_2;
    Texts batch_1;
    Texts batch_11;
    std::string logged;
    std::int32_t count = 4;  // a moved entry leaves its marker and counts again
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditedEntryTest : public StoreEntryTest, public ::testing::WithParamInterface<EditCase> {};

// An edit that changes the batch shows why the count is part of the case: "Avocado, 6" leaves the
// marker in batch 2 and is added to batch 1, so entry_count goes from 4 to 5. The listing end
// stays 4 in each case, as no number drops out of the listing.
TEST_P(EditedEntryTest, StoresWhatTheEditLeft)
{
    const EditCase& c = GetParam();
    c.keys(dev);
    EXPECT_EQ(edit(2), c.key);
    EXPECT_EQ(disk_batch(2), c.batch_2);
    EXPECT_EQ(disk_batch(1), c.batch_1);
    EXPECT_EQ(disk_batch(11), c.batch_11);
    EXPECT_EQ(logged(), c.logged);
    EXPECT_EQ(entry_count, c.count);
    EXPECT_EQ(listing_end, 4);
}

const std::string moved(MOVED_MARKER);

INSTANTIATE_TEST_SUITE_P(
    Keys, EditedEntryTest,
    ::testing::Values(
        EditCase{"same batch", [](MemoryDevice& d) { retype(d, "Blueberry, 6"); }, KEY_ENTER,
                 {"Blueberry, 6"}, {"Apple, 3"}, {}, "2 EDIT:-  Blueberry, 6\r\n"},
        EditCase{"other batch", [](MemoryDevice& d) { retype(d, "Avocado, 6"); }, KEY_ENTER,
                 {moved}, {"Apple, 3", "Avocado, 6"}, {}, "2 EDIT:-  Avocado, 6\r\n", 5},
        EditCase{"ended by Esc",
                 [](MemoryDevice& d) { d.ctrl('Y').type("Blueberry, 6").key(VK_ESCAPE); },
                 KEY_ESCAPE, {"Blueberry, 6"}, {"Apple, 3"}, {}, "2 EDIT:-  Blueberry, 6\r\n"},
        EditCase{"emptied", [](MemoryDevice& d) { retype(d, ""); }, KEY_ENTER,
                 {std::string(DELETED_MARKER)}, {"Apple, 3"}, {},
                 "2 DELETED:-  Banana, 4\r\n"},
        EditCase{"unchanged", [](MemoryDevice& d) { d.type("\n"); }, KEY_ENTER, {"Banana, 4"},
                 {"Apple, 3"}, {}, ""},
        EditCase{"query", [](MemoryDevice& d) { retype(d, "? Banana"); }, KEY_ENTER, {moved},
                 {"Apple, 3"}, {"? Banana"}, "2 EDIT:-  ? Banana\r\n", 5},
        EditCase{"note", [](MemoryDevice& d) { retype(d, "# no page"); }, KEY_ENTER, {moved},
                 {"Apple, 3"}, {"# no page"}, "2 EDIT:-  # no page\r\n", 5},
        EditCase{"recent entry",
                 [](MemoryDevice& d) {
                     // The keys function runs in the test body, after the fixture is built, so a
                     // case can also prepare state here.
                     recent_list_add(entry_buffer, "Blueberry, 6", "");
                     // Nothing is typed as text: F12 and the two Enters bring the recent entry
                     // onto the line and store it.
                     d.key(VK_F12).type("\n\n");
                 },
                 KEY_ENTER, {"Blueberry, 6"}, {"Apple, 3"}, {}, "2 EDIT:-  Blueberry, 6\r\n"},
        EditCase{"F1", [](MemoryDevice& d) { d.ctrl('Y').type("Blueberry, 6").key(VK_F1); },
                 KEY_ABANDON, {"Banana, 4"}, {"Apple, 3"}, {}, ""}),
    [](const ::testing::TestParamInfo<EditCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "same
        // batch" becomes "same_batch". Only spaces are replaced: a case named with other
        // punctuation would need more here, and two names must not become equal.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// The look-up that follows an edit takes the cross-references of the entry the edit checked:
// an edit that checks nothing leaves none, never those of the entry checked before.
TEST_F(StoreEntryTest, AnEditWithoutCheckLeavesNoCrossReferencesToLookUp)
{
    const struct {
        const char* what;
        std::function<void(MemoryDevice&)> keys;
        std::int32_t entry;
    } cases[] = {
        {"F1", [](MemoryDevice& d) { d.ctrl('Y').type("Blueberry, 6").key(VK_F1); }, 2},
        {"stored unchecked", [](MemoryDevice& d) { retype(d, "? Banana ^see^ Fruit"); }, 2},
        {"not listed", [](MemoryDevice&) {}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A reference that belongs to none of the entries is planted before each edit, so an edit
        // that forgets to clear the list is caught.
        last_entry_cross_references = {{REF_SEE, "Ghost"}};
        c.keys(dev);
        edit(c.entry);
        EXPECT_TRUE(last_entry_cross_references.empty());
    }
    // The opposite case: an entry that is checked does leave its reference, so the empty lists
    // above are not empty merely because nothing fills them.
    retype(dev, "Banana ^see^ Fruit");
    edit(2);
    ASSERT_EQ(last_entry_cross_references.size(), 1u);
    EXPECT_EQ(last_entry_cross_references[0].target, "Fruit");
    // The list is a global, so it is emptied before the next test.
    last_entry_cross_references.clear();
}

TEST_F(StoreEntryTest, EditedEntryBecomesTheNewestRecentEntry)
{
    retype(dev, "Blueberry, 6");
    EXPECT_EQ(edit(2), KEY_ENTER);
    // An assertion that ends the test, because front() on an empty list is undefined.
    ASSERT_FALSE(entry_buffer.items.empty());
    EXPECT_EQ(entry_buffer.items.front(), "Blueberry, 6");
    EXPECT_EQ(edit_old_text, "Banana, 4");
}

TEST_F(StoreEntryTest, RefusedEntryStaysOnItsLineWithItsMessage)
{
    retype(dev, "Banana} 6");
    // The refusal keeps the editor open for another key. The script has none left, so edit returns
    // no key at all.
    EXPECT_EQ(edit(2), std::nullopt);
    EXPECT_EQ(bottom_row(), " Unmatched }");
    EXPECT_EQ(dev.row_text(FIRST_ROW + 1), "2 Banana} 6");
    EXPECT_EQ(disk_batch(2), (Texts{"Banana, 4"}));
    EXPECT_EQ(logged(), "");
}

TEST_F(StoreEntryTest, NumbersOutsideTheListingAreNotEdited)
{
    list_entries(2, 2);
    // With only entry 2 listed the bounds are 2 and 3, so 1 lies below the first number and 3 is
    // already the exclusive end. Both give 0 and need no keys.
    EXPECT_EQ(edit(1), 0);
    EXPECT_EQ(edit(3), 0);
    // Within the listing but not on the screen.
    listed_entries = {ListedEntry{}};
    EXPECT_EQ(edit(2), FALLBACK);
    EXPECT_EQ(disk_batch(2), (Texts{"Banana, 4"}));
}

// The autocomplete switches as the help page found them.
std::vector<int> switches_seen;

TEST_F(StoreEntryTest, AutocompleteIsOffWhileEditingUnlessAskedFor)
{
    // Stands in for the help page and takes down the switches at the moment it is called, in the
    // middle of the edit. After the edit they are restored and would show nothing.
    help_spawner = [](const std::string&, const std::vector<std::string>&) {
        switches_seen = {USE_AUTHORITY_TABLE, REGENERATE_AUTHORITY_TABLE,
                         LINK_CURRENT_TABLE_OF_AUTHORITIES};
        return true;
    };
    for (const int on_edit : {0, 1}) {
        USE_AUTOCOMPLETE_ON_EDIT = on_edit;
        // Help is queued before the Enter, so it is handled while the line is still open.
        ASSERT_TRUE(queue_keys(std::u16string{static_cast<char16_t>(KEY_HELP)}));
        dev.type("\n");
        EXPECT_EQ(edit(2), KEY_ENTER);
        // All three switches follow the option: 0 gives {0, 0, 0} and 1 gives {1, 1, 1}.
        EXPECT_EQ(switches_seen, std::vector<int>(3, on_edit));
    }
}

TEST_F(StoreEntryTest, AutocompleteSwitchesComeBackHoweverTheEditEnds)
{
    USE_AUTOCOMPLETE_ON_EDIT = 0;
    // Three ways out: F1 abandons, Enter accepts, and the empty function gives no key, so the edit
    // is broken off while it waits. The switches must be back to 1 in that last case too, where
    // store_entry does not return normally.
    for (const std::function<void()>& keys :
         std::vector<std::function<void()>>{[&] { dev.key(VK_F1); }, [&] { dev.type("\n"); },
                                            [] {}}) {
        keys();
        edit(2);
        EXPECT_EQ(USE_AUTHORITY_TABLE, 1);
        EXPECT_EQ(REGENERATE_AUTHORITY_TABLE, 1);
        EXPECT_EQ(LINK_CURRENT_TABLE_OF_AUTHORITIES, 1);
    }
}

TEST_F(StoreEntryTest, ClickPutsTheCursorOnTheClickedCharacter)
{
    // `start` is the code the editor is opened with. A negative number is the cursor's offset in
    // the text; offset 0 has no negative, so KEY_HOME stands for it.
    struct Case {
        std::int32_t entry;
        int column;
        int row;
        std::size_t length;
        int start;
    };
    // The offset is the column less the width of the number's field, plus 80 for each row below
    // the first. Entry 5 has a field of 4: column 7 gives 3, column 12 gives 8, just behind the
    // last character, and column 13 is past the text. On the second row column 0 gives 80 - 4 =
    // 76. The number 12345 needs a field of 6, so column 8 gives 2.
    const std::vector<Case> cases = {
        {5, 4, 10, 8, KEY_HOME},   // the first character, after "5   "
        {5, 7, 10, 8, -3},         {5, 3, 10, 8, KEY_UP},   // on the number's field
        {5, 13, 10, 8, KEY_DOWN},  // past the text
        {5, 12, 10, 8, -8},        {5, 0, 11, 100, -76},   // on the entry's second row
        {42, 6, 10, 8, -2},        {12345, 8, 10, 8, -2},
    };
    for (const Case& c : cases) {
        mouse_col = static_cast<std::int16_t>(c.column);
        mouse_row = static_cast<std::int16_t>(c.row);
        EXPECT_EQ(click_start_code(10, c.entry, c.length, {}), c.start)
            << c.entry << " at " << c.column << "," << c.row;
    }
}

TEST_F(StoreEntryTest, ClickedEntryIsEditedFromTheClickedCharacter)
{
    // "2   Banana, 4": the click falls on the "n" after "Ba".
    mouse_col = 6;
    mouse_row = FIRST_ROW + 1;
    // Column 6 less the field of 4 is offset 2, so the x goes in after "Ba". The line is not
    // emptied first, as the rest of the text must survive.
    dev.type("x\n");
    EXPECT_EQ(edit(2, -1), KEY_ENTER);
    EXPECT_EQ(disk_batch(2), (Texts{"Baxnana, 4"}));
}

TEST_F(StoreEntryTest, EntryHeldByTheAddScreenChangesInThePool)
{
    // The add screen holds entry 4 (and 5) in pool slots 1 and 2.
    std::int32_t slots = 1;
    ASSERT_EQ(add_entry_text("Damson, 7", slots, false), 0);
    ASSERT_EQ(add_entry_text("Elder, 8", slots, false), 0);
    batch_addressing = false;
    first_new_entry = 4;
    // An entry's pool slot is its number less this offset: 4 - 3 = 1 and 5 - 3 = 2, the slots
    // filled above.
    entry_number_offset = 3;
    entry_count = 6;
    list_entries(4, 5);

    retype(dev, "Date, 7");
    EXPECT_EQ(edit(4), KEY_ENTER);
    EXPECT_EQ(pool_entry_text(1), "Date, 7");
    EXPECT_EQ(screen_entry_text(4), "Date, 7");

    // Deleting here leaves no marker. The pool closes up, entry 5 takes number 4, and both the
    // count and the listing end fall from 6 to 5.
    retype(dev, "");
    EXPECT_EQ(edit(4), KEY_ENTER);
    EXPECT_EQ(entry_count, 5);
    EXPECT_EQ(listing_end, 5);
    EXPECT_EQ(screen_entry_text(4), "Elder, 8");
    // The deleted text's bytes behind the pool's last entry are no entry.
    EXPECT_EQ(screen_entry_text(5), "");
    // The entry was never written to its letter's batch, yet both changes are logged. The deletion
    // names the text as last edited, not the one first added.
    EXPECT_EQ(disk_batch(4), Texts{});
    EXPECT_EQ(logged(), "4 EDIT:-  Date, 7\r\n4 DELETED:-  Date, 7\r\n");
}

class AutoMergedEditTest : public StoreEntryTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoMergedEditTest, EditedEntryMergesWithItsNewNeighbourUnlessCaseCounts)
{
    // Set before the pool is laid out, so that the layout is made with automatic sorting already
    // on.
    INSTASORT = 1;
    layout_memory_pool();
    RESPECT_CASE = static_cast<std::int16_t>(GetParam());
    retype(dev, "apple, 5");
    EXPECT_EQ(edit(2), KEY_ENTER);
    // "apple, 5" leaves B for A, where it meets "Apple, 3". With case ignored the headings are the
    // same and the pages are joined; otherwise both entries stand.
    const Texts expected =
        RESPECT_CASE ? Texts{"Apple, 3", "apple, 5"} : Texts{"Apple, 3, 5"};
    EXPECT_EQ(memory_batch(1), expected);
    EXPECT_EQ(memory_batch(2), Texts{});
    // The 2 is Cherry and the step past the last number. Merged, that is 1 + 2 = 3; with both
    // entries kept, 2 + 2 = 4.
    EXPECT_EQ(entry_count, static_cast<std::int32_t>(expected.size()) + 2);
    // A merge takes an entry away, so a listing end left at its old value could point past the
    // entries that remain.
    EXPECT_LE(listing_end, entry_count);
    expect_sorted_batches();
}

INSTANTIATE_TEST_SUITE_P(RespectCase, AutoMergedEditTest, ::testing::Values(0, 1));

// An edit of a heading carried to the entries that share it, through the questions as the
// listing's editor asks them: every entry takes exactly the levels the user changed.
struct CarriedEditCase {
    const char* name;
    // The keys that answer the questions. They are queued behind the Enter that ends the edit, so
    // the editor does not read them as text.
    std::function<void(MemoryDevice&)> answers;
    Texts batch_1;
};

void PrintTo(const CarriedEditCase& c, std::ostream* out) { *out << c.name; }

class CarriedEditTest : public StoreEntryTest,
                        public ::testing::WithParamInterface<CarriedEditCase> {
protected:
    // Runs before the base fixture's destructor and sets both options to fixed values, so that no
    // case hands its choice to the next.
    ~CarriedEditTest() override
    {
        INSTASORT = 0;
        CHANGE_IDENTICAL_HEADINGS = 2;
    }
};

TEST_P(CarriedEditTest, EachChoiceActsAsLabelled)
{
    const CarriedEditCase& c = GetParam();
    INSTASORT = 1;
    layout_memory_pool();
    for (const char* text : {"apple, cooking, pies, 5", "apple, baking, 3",
                             "apple, cooking, tarts, 9", "apple, red, sour, 5"})
        add(text);
    // Apple, 3 stands first, then the apple entries in their order.
    ASSERT_EQ(screen_entry_text(3), "apple, cooking, pies, 5");
    // The five entries in A fill the listing. Banana and Cherry follow as 6 and 7, outside it.
    list_entries(1, 5);
    retype(dev, "apples, cooking, pies, 5");
    c.answers(dev);
    // KEY_ENTER is expected even when the questions are cancelled: the result tells how the line
    // was ended, not whether anything was stored.
    EXPECT_EQ(edit(3), KEY_ENTER);
    EXPECT_EQ(memory_batch(1), c.batch_1);
    expect_sorted_batches();
}

// The first answer is for the edited entry: Return changes it, d keeps the original beside the new
// one, a cancels. The second is for the three others under "apple": c or d for all, e to be asked
// for each, n for none. With e, one letter answers for each entry in sorted order, so "nyy" leaves
// "baking" alone and changes "tarts" and "red".
INSTANTIATE_TEST_SUITE_P(
    Choices, CarriedEditTest,
    ::testing::Values(
        CarriedEditCase{"change_all",
                        [](MemoryDevice& dev) { dev.key(VK_RETURN).type("c"); },
                        {"Apple, 3", "apples, baking, 3", "apples, cooking, pies, 5",
                         "apples, cooking, tarts, 9", "apples, red, sour, 5"}},
        CarriedEditCase{"ask_for_each",
                        [](MemoryDevice& dev) { dev.key(VK_RETURN).type("e").type("nyy"); },
                        {"Apple, 3", "apple, baking, 3", "apples, cooking, pies, 5",
                         "apples, cooking, tarts, 9", "apples, red, sour, 5"}},
        CarriedEditCase{"do_not_change_others",
                        [](MemoryDevice& dev) { dev.key(VK_RETURN).type("n"); },
                        {"Apple, 3", "apple, baking, 3", "apple, cooking, tarts, 9",
                         "apple, red, sour, 5", "apples, cooking, pies, 5"}},
        CarriedEditCase{"cancel_keeps_the_entry_as_it_was",
                        [](MemoryDevice& dev) { dev.type("a"); },
                        {"Apple, 3", "apple, baking, 3", "apple, cooking, pies, 5",
                         "apple, cooking, tarts, 9", "apple, red, sour, 5"}},
        // Keeping the original keeps the edited entry's, however many others take the edit.
        CarriedEditCase{"duplicate_all",
                        [](MemoryDevice& dev) { dev.type("dd"); },
                        {"Apple, 3", "apple, baking, 3", "apple, cooking, pies, 5",
                         "apple, cooking, tarts, 9", "apple, red, sour, 5", "apples, baking, 3",
                         "apples, cooking, pies, 5", "apples, cooking, tarts, 9",
                         "apples, red, sour, 5"}},
        CarriedEditCase{"duplicate_some_asked_for_each",
                        [](MemoryDevice& dev) { dev.type("de").type("nyn"); },
                        {"Apple, 3", "apple, baking, 3", "apple, cooking, pies, 5",
                         "apple, cooking, tarts, 9", "apple, red, sour, 5",
                         "apples, cooking, pies, 5", "apples, cooking, tarts, 9"}},
        CarriedEditCase{"duplicate_none_asked_for_each",
                        [](MemoryDevice& dev) { dev.type("de").type("nnn"); },
                        {"Apple, 3", "apple, baking, 3", "apple, cooking, pies, 5",
                         "apple, cooking, tarts, 9", "apple, red, sour, 5",
                         "apples, cooking, pies, 5"}},
        CarriedEditCase{"do_not_duplicate_others",
                        [](MemoryDevice& dev) { dev.type("dn"); },
                        {"Apple, 3", "apple, baking, 3", "apple, cooking, pies, 5",
                         "apple, cooking, tarts, 9", "apple, red, sour, 5",
                         "apples, cooking, pies, 5"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veldor
