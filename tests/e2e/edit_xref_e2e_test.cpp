// vd9main's cross-reference check, run headless: entries with see and see-also references typed
// on Add only, then Merge with options with the check on. The report ".XRF" and the table of
// missing references ".XRC" equal checked-in copies byte for byte (the fake clock in UTC dates
// the report the same each run); the listing printed to a kept PDF reads back through
// pdftotext; the tagging after the merge marks the referring entries. With the check on, Add
// only reports a new entry's missing target at once.

#include "edit_program_fixture.h"
#include "expected_files.h"
#include "platform/process.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

// After the query that recorded the index's creation (entry 1): two headings with page
// references, three references to them, one to a heading without page references and one to a
// heading the index lacks.
const std::string typed_entries =
    "type apple, 5\nEnter\ntype fruit, 3\nEnter\ntype pear ^see also^ fruit\nEnter\n"
    "type banana ^see^ fruit\nEnter\ntype cherry ^see^ plum\nEnter\n"
    "type grape ^see also^ apple; pear\nEnter\n";

// The main menu's Merge with options, its options menu with the check (P Present, M Matched)
// and the tagging (N, F or T) chosen, then the merge started. The merge looks at the keyboard
// between its groups: the keys for the check's end come after a pause.
std::string merge_with(char check, char tagging)
{
    return std::string("M\nC\n1\n") + check + "\n2\n" + tagging + "\nEnter\nS\nwait 1000\n";
}

class EditCrossReferenceTest : public testing::EditProgramTest {
protected:
    // Types the entries on a new index, then runs `session` from the main menu and leaves with
    // Exit and Save (after a pause: the program takes the index up again first).
    void session(const std::string& keys)
    {
        make_index();
        ASSERT_EQ(run("wait 100\nA\n" + typed_entries + "F1\n" + keys +
                          "wait 1000\nEsc\nQ\nEnter\n",
                      {"-N" + index()}),
                  1)
            << folder.read("dump.txt");
    }

    // The records of batch `batch`, each up to its end.
    std::vector<std::string> batch(int number) const
    {
        const std::string bytes = folder.read("book" + std::to_string(number) + ".IND");
        std::vector<std::string> records;
        for (std::size_t at = 300; at + 300 <= bytes.size(); at += 300) {
            const std::string record = bytes.substr(at, 300);
            if (record.front() != '\0')
                records.push_back(record.substr(0, record.find('\0')));
        }
        return records;
    }
};

TEST_F(EditCrossReferenceTest, TheCheckWritesItsReportAndTheTableOfMissingReferences)
{
    // Any key opens the menu; B writes the table under the name proposed; E leaves.
    session(merge_with('P', 'N') + "snapshot checked\nx\nsnapshot menu\nB\nEnter\nE\n");
    const std::string checked = screen("checked");
    EXPECT_TRUE(contains(checked, "Checking 5 cross-references..")) << checked;
    EXPECT_TRUE(contains(checked, "plum                      - cherry                   .. Not found"))
        << checked;
    EXPECT_TRUE(contains(checked, "Cross-reference check complete")) << checked;
    const std::string menu = screen("menu");
    EXPECT_TRUE(contains(menu, "D - Bad cross-reference tagging then Main Menu None")) << menu;
    EXPECT_TRUE(contains(menu, "Note that a complete listing is contained in the file ")) << menu;
    testing::expect_fixture(folder_named(folder.read("book.XRF")), "xref_present.XRF");
    // The table's first line pads the index path to 60 characters, which the folder's name
    // changes: compared without the padding.
    std::string table = folder_named(folder.read("book.XRC"));
    const std::size_t first_end = table.find('\n');
    const std::size_t padding = table.find_last_not_of(' ', first_end - 1) + 1;
    table.erase(padding, first_end - padding);
    testing::expect_fixture(table, "xref_present.XRC");
    // Batch 12 goes when the program takes the index up again.
    EXPECT_FALSE(std::filesystem::exists(folder / "book12.IND"));
}

TEST_F(EditCrossReferenceTest, TheStrictCheckWantsTheWholeHeading)
{
    make_index();
    ASSERT_EQ(run("wait 100\nA\ntype apple pie, 5\nEnter\ntype dessert ^see^ apple\nEnter\n"
                  "type dish ^see^ dessert\nEnter\nF1\n" +
                      merge_with('M', 'N') + "x\nE\nwait 1000\nEsc\nQ\nEnter\n",
                  {"-N" + index()}),
              1)
        << folder.read("dump.txt");
    const std::string report = folder.read("book.XRF");
    EXPECT_TRUE(contains(report, "apple pie, 5                     -dessert                    "
                                 "Incomplete match  \n"))
        << report;
    EXPECT_TRUE(contains(report, "dessert ^see^ apple              -dish                       "
                                 "Found no page ref \n"))
        << report;
}

TEST_F(EditCrossReferenceTest, TheListingIsPrinted)
{
    plat::proc::SavedEnvironment env;
    env.set("VELDOR_PRINTER", "pdf");
    session(merge_with('P', 'N') + "x\nC\nEnter\nE\n");
    env.restore();
    std::vector<std::string> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path().string());
    ASSERT_EQ(pdfs.size(), 1u);
    std::string text;
    ASSERT_EQ(plat::proc::run_filter({"pdftotext", "-layout", pdfs[0], "-"}, {}, &text, 20000), 0);
    EXPECT_TRUE(contains(text, "(+ indicates a \"see also\" reference, - indicates a \"see\" reference)"))
        << text;
    EXPECT_TRUE(contains(text, "Target entry")) << text;
    EXPECT_TRUE(contains(text, "plum")) << text;
    EXPECT_TRUE(contains(text, "Not found")) << text;
    EXPECT_TRUE(contains(text, "Found no page ref")) << text;
}

TEST_F(EditCrossReferenceTest, TaggingMarksTheReferringEntries)
{
    const struct {
        char tagging;
        std::string cherry;
        std::string grape;
    } cases[] = {
        {'F', "cherry ^see^ plum{!!}plum", "grape, ^see also^ apple; pear{!!}pear"},
        {'T', "cherry ^see^ plum{!!}", "grape, ^see also^ apple; pear{!!}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tagging);
        session(merge_with('P', c.tagging));
        EXPECT_EQ(batch(3), (std::vector<std::string>{c.cherry}));
        EXPECT_EQ(batch(5), (std::vector<std::string>{c.grape}));
        EXPECT_EQ(batch(8), (std::vector<std::string>{"pear, ^see also^ fruit"}));
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
    }
}

TEST_F(EditCrossReferenceTest, TaggingChosenFromTheMenuTagsOnce)
{
    // D then T: Tag only, this once; the second merge checks again without tagging.
    session(merge_with('P', 'N') + "x\nD\nT\nwait 1000\nEsc\nM\nS\nwait 1000\nx\nE\n");
    EXPECT_EQ(batch(3), (std::vector<std::string>{"cherry ^see^ plum{!!}"}));
    EXPECT_EQ(batch(5), (std::vector<std::string>{"grape, ^see also^ apple; pear{!!}"}));
}

// See references placed at the beginning of the page references, the check on and tagging
// chosen, merged once, then merged again twice with C from the main menu: the tag goes behind
// its target, before the page references, and the later merges change no byte of any batch.
TEST_F(EditCrossReferenceTest, LaterMergesLeaveTheTaggedEntriesAsTheyAre)
{
    const std::string typed = "type cars ^see also^ lorries; wagons\nEnter\ntype wagons, 4\nEnter\n"
                              "type ships ^see^ liner\nEnter\ntype ships, 5\nEnter\n";
    // The batches after `merges` merges, by name.
    const auto merged = [&](char tagging, int merges) {
        make_index();
        std::string keys = "wait 100\nA\n" + typed + "F1\nM\nC\nQ\nB\n1\nP\n2\n" + tagging +
                           "\nEnter\nS\nwait 1000\n";
        for (int i = 1; i < merges; ++i)
            keys += "C\nwait 1000\n";
        EXPECT_EQ(run(keys + "Esc\nQ\nEnter\n", {"-N" + index()}), 1) << folder.read("dump.txt");
        std::map<std::string, std::string> batches = folder_files();
        std::erase_if(batches, [](const auto& file) { return !file.first.ends_with(".IND"); });
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
        return batches;
    };
    const struct {
        char tagging;
        std::string cars;
        std::string ships;
    } cases[] = {
        {'F', "cars, ^see also^ lorries{!!}lorries; wagons", "ships ^see^ liner{!!}liner, 5"},
        {'T', "cars, ^see also^ lorries{!!}; wagons", "ships ^see^ liner{!!}, 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tagging);
        const auto once = merged(c.tagging, 1);
        ASSERT_EQ(once.count("book3.IND"), 1u);
        EXPECT_TRUE(contains(once.at("book3.IND"), c.cars + '\0')) << once.at("book3.IND");
        EXPECT_TRUE(contains(once.at("book9.IND"), c.ships + '\0')) << once.at("book9.IND");
        const auto thrice = merged(c.tagging, 3);
        for (const auto& [name, bytes] : once) {
            ASSERT_EQ(thrice.count(name), 1u) << name;
            EXPECT_TRUE(thrice.at(name) == bytes) << name << "\n" << thrice.at(name);
        }
    }
}

TEST_F(EditCrossReferenceTest, AddOnlyReportsAMissingTargetAtOnce)
{
    // The check is switched on in the merge options, left by the merge menu's M.
    session("M\nC\n1\nP\nEnter\nM\nwait 1000\nEsc\nA\ntype kiwi ^see^ mango\nEnter\nsnapshot missing\nEsc\n"
            "type lime ^see^ apple\nEnter\nsnapshot found\n"
            "type plum ^see^ apple{!!}apple\nEnter\nsnapshot tagged\nF1\n");
    const std::string missing = screen("missing");
    EXPECT_TRUE(contains(missing, "Can't find a cross-reference to mango. Press <ESCAPE> ==>"))
        << missing;
    const std::string found = screen("found");
    EXPECT_FALSE(contains(found, "Can't find a cross-reference")) << found;
    EXPECT_TRUE(contains(found, "lime see apple")) << found;
    // A target that carries its tag from a Full tagging is looked up as the target it names.
    const std::string tagged = screen("tagged");
    EXPECT_FALSE(contains(tagged, "Can't find a cross-reference")) << tagged;
    EXPECT_TRUE(contains(tagged, "plum see apple!!apple")) << tagged;
}

// A target that names a subheading is found among the sorted records of its main heading, where
// those of a main heading keyed alike stand in turn and the subheadings' keys need not rise.
TEST_F(EditCrossReferenceTest, AddOnlyFindsASubheadingBesideAMainHeadingKeyedAlike)
{
    session("A\ntype bread, history, 3\nEnter\ntype ^bread^, art, 4\nEnter\nF1\n");
    ASSERT_EQ(run("wait 100\nM\nC\n1\nP\nEnter\nM\nwait 1000\nEsc\nA\n"
                  "type toast ^see^ bread, art\nEnter\nsnapshot typed\nF1\nwait 1000\nEsc\nQ\n"
                  "Enter\n",
                  {"-N" + index()}),
              1);
    const std::string typed = screen("typed");
    EXPECT_FALSE(contains(typed, "Can't find a cross-reference")) << typed;
    EXPECT_TRUE(contains(typed, "toast see bread, art")) << typed;
}

// The report comes once the entry is stored: a key typed on closes it and begins what is typed
// next (an entry on the add screens, a command after an entry edited in Inspect), so that
// nothing typed on is lost; Esc still only closes it.
TEST_F(EditCrossReferenceTest, AKeyTypedAtTheReportBeginsWhatIsTypedNext)
{
    const std::string check_on = "M\nC\n1\nP\nEnter\nM\nwait 1000\nEsc\n";
    const std::string typed_on = "type kiwi ^see^ mango\nEnter\nsnapshot report\ntype zulu, 5\n"
                                 "Enter\ntype lime ^see^ melon\nEnter\nEsc\ntype yew, 7\nEnter\n";
    const struct {
        const char* name;
        std::string keys;
        std::vector<std::string> stored;
        std::string report;  // the target reported
        std::string typed;   // on the screen after the report
    } screens[] = {
        {"Add only", "A\n" + typed_on + "F1\n",
         {"kiwi ^see^ mango", "zulu, 5", "lime ^see^ melon", "yew, 7"}, "mango", ""},
        {"Add on Edit", "I\nF4\n" + typed_on + "F1\nF1\n",
         {"kiwi ^see^ mango", "zulu, 5", "lime ^see^ melon", "yew, 7"}, "mango", ""},
        // Entry 3 is "cherry ^see^ plum"; the command line takes what is typed on.
        {"Inspect's edit",
         "I\ntype 3\nEnter\nEnd\nBackspace*4\ntype lemon\nEnter\nsnapshot report\n"
         "type zulu\nsnapshot typed\nEnd\nBackspace*4\nF1\n",
         {"cherry ^see^ lemon"}, "lemon", "Ready ==> zulu"},
    };
    for (const auto& on : screens) {
        SCOPED_TRACE(on.name);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        session(check_on + on.keys);
        const std::string report = screen("report");
        EXPECT_TRUE(contains(report, "Can't find a cross-reference to " + on.report)) << report;
        if (!on.typed.empty()) {
            EXPECT_TRUE(contains(screen("typed"), on.typed)) << screen("typed");
        }
        std::string stored;
        for (int number = 1; number <= 10; ++number)
            for (const std::string& record : batch(number))
                stored += record + "\n";
        for (const std::string& entry : on.stored)
            EXPECT_TRUE(contains(stored, entry + "\n")) << entry << "\n" << stored;
    }
}

}  // namespace
}  // namespace veldor
