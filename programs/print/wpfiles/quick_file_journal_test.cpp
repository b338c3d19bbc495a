// The journal a killed quick file leaves: taken when it names the quick file's own files beside
// the index; any other journal is dropped without a file it names being touched, so that it
// cannot stand in the way of the next quick file.

#include "wpfiles/quick_file_journal.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veldor {
namespace {

TEST(QuickFileJournalTest, AJournalOfTheIndexsOwnFilesIsTakenAndAnyOtherIsDroppedAlone)
{
    const testing::TempFolder folder;
    const testing::TempFolder elsewhere;
    const std::string index = folder / "book";
    struct Case {
        std::string journal;
        bool taken;
    };
    const std::string own = folder / "book.000.";
    const std::string moved = elsewhere / "book.000.";
    const Case cases[] = {
        {own + "vpt\n" + own + "vwp\n" + own + "lay\n" + own + "RTF\nkept\n", true},
        {own + "vpt\n" + own + "vwp\n" + own + "lay\n\n", true},
        {moved + "vpt\n" + moved + "vwp\n" + moved + "lay\n" + moved + "RTF\nkept\n", false},
        {own + "vpt\n" + own + "vwp\n" + own + "lay\n" + own + "doc\nkept\n", false},
        {own + "vpt\n" + own + "vw", false},
    };
    for (const Case& c : cases) {
        for (const char* extension : {"vpt", "vwp", "lay"})
            elsewhere.write(std::string("book.000.") + extension, "kept settings");
        folder.write("book.quick", c.journal);
        QuickFileJournal journal;
        EXPECT_EQ(journal.take_left(index), c.taken) << c.journal;
        journal.finish();
        EXPECT_FALSE(std::filesystem::exists(folder / "book.quick")) << c.journal;
        for (const char* extension : {"vpt", "vwp", "lay"})
            EXPECT_EQ(elsewhere.read(std::string("book.000.") + extension), "kept settings");
        QuickFileJournal next;
        EXPECT_TRUE(next.begin(index, {own + "vpt", own + "vwp", own + "lay", own + "RTF"}))
            << c.journal;
    }
}

}  // namespace
}  // namespace veldor
