// Editing listed entries against a model: random runs of new entries and queries, edits that
// keep an entry in its batch or move it to another (or into or out of the final batch), and
// deletions, with automatic sort on and off, are mirrored in a plain list of each batch's
// entries. Under automatic sort the pool is small, so that it soon runs nearly full and some
// additions and edits are refused; a refused edit must leave the old entry. After every step,
// and after the index is saved and opened again, every batch is compared with the list.

#include "entries/store_entry.h"

#include "edit_session_fixture.h"

#include "console/key_codes.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/index_save.h"
#include "indexdata/listed_entries.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
using testing::Texts;

constexpr int STEPS = 150;
// The row the edited entry is listed on.
constexpr int ENTRY_ROW = 5;
// A text area of some 800 bytes, which twenty-odd entries fill.
constexpr std::size_t POOL_BYTES = page_ref_capacity * PAGE_REF_RECORD_BYTES + 1000;

// First letters of batches 1, 2, 3, 7, 9 and 10.
constexpr std::string_view first_letters = "abcmsz";

const std::string query_deleted(QUERY_DELETED_MARKER);
const std::string query_moved(QUERY_MOVED_MARKER);

// What each batch must hold: its records in order, markers included; under automatic sort,
// batches 1 to 10 in any order (the pool keeps them sorted, which is checked on its own).
class Model {
public:
    explicit Model(bool sorted) : sorted_(sorted) {}

    Texts& batch(int b) { return batches_[static_cast<std::size_t>(b)]; }

    void add(const std::string& text) { batch(store_batch(text)).push_back(text); }

    // Entry `text` of batch `b` at `record` (1 on) replaced by `replacement` (empty: deleted).
    void change(int b, std::int32_t record, const std::string& text,
                const std::string& replacement)
    {
        Texts& records = batch(b);
        if (sorted_ && b != final_batch) {
            records.erase(std::find(records.begin(), records.end(), text));
            if (!replacement.empty())
                add(replacement);
            return;
        }
        const auto at = records.begin() + record - 1;
        if (replacement.empty()) {
            *at = b == final_batch ? query_deleted : std::string(DELETED_MARKER);
            if (b == final_batch)
                tidy_final_batch();
            return;
        }
        if (store_batch(replacement) == b) {
            *at = replacement;
            return;
        }
        *at = b == final_batch ? query_moved : std::string(MOVED_MARKER);
        add(replacement);
    }

    std::int32_t entries() const
    {
        std::int32_t count = 0;
        for (const Texts& records : batches_)
            count += static_cast<std::int32_t>(records.size());
        return count;
    }

private:
    // A deleted query compacts the final batch at once.
    void tidy_final_batch()
    {
        Texts& records = batch(final_batch);
        std::erase_if(records, [](const std::string& text) {
            return text == query_deleted || text == query_moved;
        });
    }

    bool sorted_;
    std::array<Texts, 12> batches_;
};

class StoreEntryModelTest : public testing::EditSessionTest,
                            public ::testing::WithParamInterface<std::tuple<bool, unsigned>> {
protected:
    StoreEntryModelTest() : model(std::get<0>(GetParam())), random(std::get<1>(GetParam()))
    {
        FILE_FLAG = 0;
        INSTAMERGE = 0;
        CHANGE_IDENTICAL_HEADINGS = 0;
        INSTASORT = sorted();
        allocate_memory_pool(POOL_BYTES);
        layout_memory_pool();
        dev.key(VK_ESCAPE);
        escape_items = dev.script_items();
        dev.drop_script_items(escape_items);
    }
    ~StoreEntryModelTest() override { reset_store_entry_state(); }

    bool sorted() const { return std::get<0>(GetParam()); }

    int pick(int last) { return std::uniform_int_distribution<>(0, last)(random); }

    // A word of 3 to 25 letters.
    std::string word()
    {
        std::string letters(1, static_cast<char>('a' + pick(25)));
        letters += "ab";
        return letters + std::string(static_cast<std::size_t>(pick(22)),
                                     static_cast<char>('d' + pick(20)));
    }

    // An entry of one or two headings and a page, or now and then a query.
    std::string new_text()
    {
        std::string text = pick(6) == 0 ? "?" : "";
        text += first_letters[static_cast<std::size_t>(
            pick(static_cast<int>(first_letters.size()) - 1))];
        text += word();
        if (pick(1) == 0)
            text += ", " + word();
        return text + ", " + std::to_string(1 + pick(998));
    }

    // The box of a refused store waits for a key: the Esc scripted last. Whether a box read
    // it; what is left of it is dropped.
    bool box_was_shown()
    {
        const bool shown = dev.script_items() < escape_items;
        dev.drop_script_items(dev.script_items());
        return shown;
    }

    void add_entry()
    {
        const std::string text = new_text();
        dev.key(VK_ESCAPE);
        const int added = add_entry_to_batch(store_batch(text), text, entry_count);
        EXPECT_EQ(box_was_shown(), added != 0) << text;
        if (added == 0)
            model.add(text);
        else
            ++refused;
    }

    // An entry that is not a marker, or 0 when there is none.
    std::int32_t entry_to_edit()
    {
        std::vector<std::int32_t> entries;
        for (std::int32_t entry = 1; entry < entry_count; ++entry)
            if (!is_marker_record(get_entry_text(entry)))
                entries.push_back(entry);
        return entries.empty() ? 0 : entries[static_cast<std::size_t>(
                                         pick(static_cast<int>(entries.size()) - 1))];
    }

    // The entry edited on its row: its text replaced by `replacement` (empty: deleted).
    void edit_entry(std::int32_t entry, const std::string& replacement)
    {
        const std::string old(get_entry_text(entry));
        std::int32_t record = 0;
        const int b = entry_to_batch_record(entry, record);
        listed_entries = {{ENTRY_ROW, entry}, ListedEntry{}};
        std::int32_t first_listed = entry;
        std::int32_t listing_end = entry + 1;
        dev.ctrl('Y').type(replacement + "\r").key(VK_ESCAPE);
        std::optional<int> key;
        run([&] {
            key = store_entry(0, entry, entry_count, first_listed, listing_end, 0);
        });
        ASSERT_EQ(key, KEY_ENTER) << old << " -> " << replacement;
        if (box_was_shown()) {
            ++refused_edits;
            return;
        }
        model.change(b, record, old, replacement);
        ++(replacement.empty() ? deletions
                               : store_batch(replacement) == b ? edits_in_batch
                                                                : edits_across);
    }

    void edit_or_delete(bool deleting)
    {
        const std::int32_t entry = entry_to_edit();
        if (entry == 0)
            return;
        std::string replacement;
        if (!deleting) {
            const std::string old(get_entry_text(entry));
            // Now and then with the same first letter: an edit within its batch.
            replacement = pick(2) == 0
                              ? old.substr(0, 1) + word() + ", " + std::to_string(1 + pick(998))
                              : new_text();
            if (replacement == old)
                return;
        }
        edit_entry(entry, replacement);
    }

    // Batches 1 to 10 as the pool holds them, or as the files do.
    void expect_model(const char* when)
    {
        SCOPED_TRACE(when);
        for (int b = 1; b <= final_batch; ++b) {
            SCOPED_TRACE(b);
            Texts want = model.batch(b);
            if (sorted() && b != final_batch && INSTASORT) {
                Texts held = memory_batch(b);
                std::sort(held.begin(), held.end());
                std::sort(want.begin(), want.end());
                EXPECT_EQ(held, want);
            } else {
                Texts held = disk_batch(b);
                if (sorted() && b != final_batch) {
                    std::sort(held.begin(), held.end());
                    std::sort(want.begin(), want.end());
                }
                EXPECT_EQ(held, want);
            }
        }
        if (sorted() && INSTASORT)
            expect_sorted_batches();
        EXPECT_EQ(entry_count, model.entries() + 1);
    }

    void save_and_reopen()
    {
        if (sorted()) {
            ASSERT_EQ(save_index(0), 0);
        }
        reset_batch_files();
        entry_count = open_batches(index) + 1;
        // The files as they are, before automatic sort loads them again.
        INSTASORT = 0;
        expect_model("saved and opened again");
        INSTASORT = sorted();
        layout_memory_pool();
        expect_model("loaded again");
    }

    Model model;
    std::mt19937 random;
    // The script items of one Esc.
    std::size_t escape_items = 0;
    int refused = 0;
    int refused_edits = 0;
    int edits_in_batch = 0;
    int edits_across = 0;
    int deletions = 0;
};

INSTANTIATE_TEST_SUITE_P(SortSeed, StoreEntryModelTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1u, 2u, 3u)));

TEST_P(StoreEntryModelTest, EveryBatchHoldsWhatTheModelSays)
{
    // Twenty entries of some 36 bytes on average leave the pool nearly full.
    while (model.entries() < 20)
        add_entry();
    for (int step = 0; step < STEPS && !HasFatalFailure(); ++step) {
        SCOPED_TRACE(step);
        // Saves now and then: each one syncs eleven files.
        const int choice = pick(39);
        if (choice < 19)
            add_entry();
        else if (choice < 33)
            edit_or_delete(false);
        else if (choice < 39)
            edit_or_delete(true);
        else
            save_and_reopen();
        expect_model("after the step");
    }
    save_and_reopen();
    EXPECT_GT(edits_in_batch, 0);
    EXPECT_GT(edits_across, 0);
    EXPECT_GT(deletions, 0);
    if (sorted()) {
        EXPECT_GT(refused, 0);
        EXPECT_GT(refused_edits, 0);
    }
}

}  // namespace
}  // namespace veldor
