// vd9main run headless on an index of record length 99 whose definition file is damaged or
// missing, and on an index another program holds: the index opens with its batches' own record
// length and its entries, the user is told, and no definition is written over with defaults.

#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "platform/files.h"

#include "batch_file_bytes.h"
#include "edit_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

constexpr std::size_t RECORD_LENGTH = 99;

using testing::contains;

class EditDamagedDefinitionTest : public testing::EditProgramTest {
protected:
    // Two entries in batch 1 and one in batch 2; every other batch empty.
    void write_batches()
    {
        for (int batch = 1; batch <= final_batch; ++batch) {
            std::vector<std::string> records;
            if (batch == 1)
                records = {"apple, 1", "avocado, 2"};
            if (batch == 2)
                records = {"banana, 3"};
            folder.write("book" + std::to_string(batch) + ".IND",
                         testing::batch_file_bytes(records, 4, RECORD_LENGTH));
        }
    }

    // The definition the index had before it was damaged.
    std::string sound_definition()
    {
        reset_library_state();
        RECSIZE = RECORD_LENGTH;
        INDEX_DESCRIPTION = "My book";
        LIST_NAME = index() + ".LST";
        write_index_definition(folder / "book.vd9");
        const std::string bytes = folder.read("book.vd9");
        reset_library_state();
        return bytes;
    }

    // The text of a record of a batch file as it stands.
    std::string record(int batch, std::size_t number)
    {
        const std::string bytes = folder.read("book" + std::to_string(batch) + ".IND");
        const std::string text = bytes.substr(number * RECORD_LENGTH, RECORD_LENGTH);
        return text.substr(0, text.find('\0'));
    }
};

std::string with_record_length(std::string definition, const std::string& value)
{
    const std::size_t at = definition.find("RECSIZE ");
    const std::size_t end = definition.find('\n', at);
    return definition.replace(at, end + 1 - at,
                              "RECSIZE " + value + " 20 3005 ;record length for the index\r\n");
}

TEST_F(EditDamagedDefinitionTest, ADamagedDefinitionOpensWithTheBatchesRecordLength)
{
    const std::string sound = sound_definition();
    std::string random(900, '\0');
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 256);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"random bytes", random},
        {"empty", ""},
        {"cut short before the record length", sound.substr(0, sound.find("RECSIZE") + 4)},
        {"cut short after the record length", sound.substr(0, sound.size() * 2 / 3)},
        {"record length 5", with_record_length(sound, "5")},
        {"record length 17", with_record_length(sound, "17")},
        {"record length 99999999", with_record_length(sound, "99999999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_batches();
        folder.write("book.vd9", c.bytes);
        // Stopped at the note: nothing has been written over the definition.
        run("snapshot note\n", {"-N" + index()});
        const std::string note = screen("note");
        EXPECT_TRUE(contains(note, "is damaged: it is kept as it is until you leave the index."))
            << note;
        EXPECT_TRUE(contains(note, "The record length (99) is taken from the batch files."))
            << note;
        EXPECT_EQ(folder.read("book.vd9"), c.bytes);

        // Read on and left with Exit and Save: the entries are there at their record length,
        // and the definition now says so.
        // (The wait lets the loading for automatic sort pass without taking Q as its interrupt.)
        EXPECT_EQ(run("Enter\nwait 100\nQ\n", {"-N" + index()}), 1);
        EXPECT_FALSE(contains(folder.read("dump.txt"), "Can't read file"));
        EXPECT_EQ(definition_row("RECSIZE"), "99");
        EXPECT_EQ(std::filesystem::file_size(folder / "book1.IND"), 3 * RECORD_LENGTH);
        EXPECT_EQ(record(1, 1), "apple, 1");
        EXPECT_EQ(record(1, 2), "avocado, 2");
        EXPECT_EQ(record(2, 1), "banana, 3");
    }
}

TEST_F(EditDamagedDefinitionTest, AMissingDefinitionBesideBatchesIsMadeWithTheirRecordLength)
{
    write_batches();
    // No new-index questions: the note comes first.
    EXPECT_EQ(run("snapshot note\nEnter\nwait 100\nQ\n", {"-N" + index()}), 1);
    const std::string note = screen("note");
    EXPECT_TRUE(contains(note, "is missing: a new one is written.")) << note;
    EXPECT_TRUE(contains(note, "The record length (99) is taken from the batch files.")) << note;
    EXPECT_EQ(definition_row("RECSIZE"), "99");
    EXPECT_EQ(record(1, 2), "avocado, 2");
}

// The batches are held by another program: the second opener is refused before it has read or
// written the definition.
TEST_F(EditDamagedDefinitionTest, ASecondOpenerLeavesTheDefinitionAlone)
{
    write_batches();
    // As a user's editor might leave it: a rewrite would set out every row.
    const std::string definition = "; My book\r\nRECSIZE 99\r\nINSTASORT 0\r\n";
    folder.write("book.vd9", definition);
    std::vector<plat::fs::File> held;
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read_write;
    flags.share = plat::fs::Share::deny_all;
    for (int batch = 1; batch <= final_batch; ++batch) {
        held.push_back(plat::fs::open(batch_file_name(index(), batch), flags));
        ASSERT_TRUE(held.back()) << batch;
    }
    EXPECT_EQ(run("snapshot refused\nEsc\n", {"-N" + index()}), 1);
    EXPECT_TRUE(contains(screen("refused"), "Permission denied - index already open?"))
        << screen("refused");
    EXPECT_EQ(folder.read("book.vd9"), definition);
}

}  // namespace
}  // namespace veldor
