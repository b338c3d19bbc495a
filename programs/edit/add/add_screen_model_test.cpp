// The Add only screen against a model: random runs of new entries, edits of listed entries (their
// number typed, the text replaced) and deletions (the text emptied), with automatic sort and
// automatic merge on and off, are mirrored in a plain list of the entries expected. The screen is
// left, the index saved and opened again, and every batch compared entry for entry with what the
// list says it must hold.
//
// The keys are typed as the screen asks for them: the key reader's idle hook plays the user,
// choosing each next step from what the screen lists at that moment.

#include "add/add_screen.h"

#include "add/add_screen_state.h"
#include "edit_session_fixture.h"

#include "console/program_hooks.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/index_save.h"
#include "indexdata/listed_entries.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
using testing::Texts;

// Single-word headings, so that entries of one heading sort next to each other, by their page.
const std::array<std::string, 6> headings = {"apple", "axe", "banana", "bee", "cherry", "date"};
// Enough for the newest entries to fill the screen, so that the oldest scroll off (and are
// placed, under automatic sort) while the user goes on typing.
constexpr int SCREEN_STEPS = 60;

struct Entry {
    std::string heading;
    int page = 0;
    std::string text() const { return heading + ", " + std::to_string(page); }
};

// The user: each time the screen waits on its entry line, one step is typed whole.
class User {
public:
    User(MemoryDevice& dev, unsigned seed) : dev_(dev), random_(seed), first_entry_(entry_count) {}

    void next_step()
    {
        const AddScreen* screen = active_add_screen;
        if (done_ || !screen || !screen->on_entry_line) {
            ADD_FAILURE() << "the screen waits where no step is typed";
            throw ScriptExhausted("no step to type");
        }
        scrolled_off = std::max(scrolled_off, screen->first_listed - first_entry_);
        if (steps_++ == SCREEN_STEPS) {
            dev_.key(VK_F1);
            done_ = true;
            return;
        }
        const std::vector<std::int32_t> listed = listed_new_entries();
        const int choice = std::uniform_int_distribution<>(0, 9)(random_);
        if (listed.empty() || choice < 6)
            add();
        else
            change(listed[std::uniform_int_distribution<std::size_t>(0, listed.size() - 1)(
                       random_)],
                   choice < 8);
    }

    // The new entries in entry order, as the screen holds them.
    std::vector<Entry> entries;
    int edits = 0;
    int deletions = 0;
    // The most new entries that had scrolled off the listing at once.
    std::int32_t scrolled_off = 0;

private:
    // The entries listed above the entry line (the last pair is the line itself).
    static std::vector<std::int32_t> listed_new_entries()
    {
        std::vector<std::int32_t> listed;
        for (const ListedEntry& pair : listed_entries)
            if (pair.position >= 0 && pair.entry < entry_count &&
                pair.entry >= active_add_screen->first_listed)
                listed.push_back(pair.entry);
        return listed;
    }

    std::string heading()
    {
        return headings[std::uniform_int_distribution<std::size_t>(0, headings.size() - 1)(
            random_)];
    }

    void add()
    {
        // Pages rise with every entry typed, so that an entry sorts after those of its heading
        // already placed.
        entries.push_back({heading(), page_ += 10});
        dev_.type(entries.back().text() + "\r");
    }

    // The newest entries are the last ones of the list, whatever was placed before them.
    void change(std::int32_t entry, bool edit)
    {
        Entry& changed = entries[entries.size() - static_cast<std::size_t>(entry_count - entry)];
        dev_.type(std::to_string(entry) + "\r");
        for (std::size_t i = 0; i < changed.text().size(); ++i)
            dev_.key(VK_BACK);
        if (edit) {
            changed.heading = heading();
            dev_.type(changed.text() + "\r");
            ++edits;
        } else {
            dev_.key(VK_RETURN);
            entries.erase(entries.begin() + (&changed - entries.data()));
            ++deletions;
        }
    }

    MemoryDevice& dev_;
    std::mt19937 random_;
    int steps_ = 0;
    int page_ = 100;
    bool done_ = false;
    std::int32_t first_entry_;
};

User* playing = nullptr;
void play() { playing->next_step(); }

// What the index must hold, batch by batch: without automatic sort the new entries follow the old
// ones in the order typed; with it they are placed in that order, each merged (under automatic
// merge) into the entry before it when that has the same heading, which page order makes the
// entry of that heading already there.
std::map<int, Texts> expected_batches(const std::vector<Entry>& typed, bool merge)
{
    std::vector<Entry> index = {{"apple", 10}, {"cherry", 20}};
    index.insert(index.end(), typed.begin(), typed.end());
    std::map<int, Texts> batches;
    if (!merge) {
        for (const Entry& entry : index)
            batches[store_batch(entry.text())].push_back(entry.text());
        return batches;
    }
    std::map<std::string, std::string> merged;
    for (const Entry& entry : index)
        merged[entry.heading] += ", " + std::to_string(entry.page);
    for (const auto& [heading, pages] : merged)
        batches[store_batch(heading)].push_back(heading + pages);
    return batches;
}

class AddScreenModelTest : public testing::EditSessionTest,
                           public ::testing::WithParamInterface<std::tuple<bool, bool, unsigned>> {
};

INSTANTIATE_TEST_SUITE_P(SortMergeSeed, AddScreenModelTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(),
                                            ::testing::Values(1u, 2u, 3u)));

TEST_P(AddScreenModelTest, SavedAndReopenedTheIndexHoldsWhatTheModelSays)
{
    const auto [sort, merge, seed] = GetParam();
    add("apple, 10");
    add("cherry, 20");
    INSTASORT = sort;
    INSTAMERGE = merge;
    layout_memory_pool();
    // No list file: what the edits log is no concern here.
    FILE_FLAG = 0;
    // A short screen (the top rows of the device), on which the oldest new entries soon
    // scroll off.
    const ScopedValue short_screen{screen_rows, 20};

    User user(dev, seed);
    playing = &user;
    SAVE_INTERVAL = 1;
    const ScopedValue hook{idle_autosave, play};
    EXPECT_EQ(run([] { add_entries_screen(); }), std::nullopt);
    if (sort) {
        ASSERT_EQ(save_index(0), 0);
    }
    reset_batch_files();
    open_batches(index);

    // Automatic merge acts only on entries sorted in.
    const std::map<int, Texts> expected = expected_batches(user.entries, sort && merge);
    for (int batch = 1; batch <= final_batch; ++batch) {
        SCOPED_TRACE(batch);
        Texts held = disk_batch(batch);
        const auto wanted = expected.find(batch);
        Texts want = wanted == expected.end() ? Texts{} : wanted->second;
        if (sort) {
            for (std::size_t i = 1; i < held.size(); ++i)
                EXPECT_LE(compare_entry_order(held[i - 1], held[i]), 0) << held[i];
            std::sort(held.begin(), held.end());
            std::sort(want.begin(), want.end());
        }
        EXPECT_EQ(held, want);
    }
    EXPECT_GT(user.edits, 0);
    EXPECT_GT(user.deletions, 0);
    EXPECT_GT(user.scrolled_off, 0);
}

}  // namespace
}  // namespace veldor
