// vd9main's Add only screen, run headless: entries typed on a new index, the screen left with
// F1 and the index with Exit and Save. The batch files and the list file then equal checked-in
// copies byte for byte, with automatic sort on (the entries sorted into their batches) and off
// (appended in the order typed). Headless runs keep time on a fake clock in UTC, so the list
// file's times come out the same each run.

#include "edit_program_fixture.h"
#include "expected_files.h"
#include "text_contains.h"

#include "indexdata/library_state.h"
#include "sortmerge/merge_definition.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

class EditAddOnlyTest : public testing::EditProgramTest {
protected:
    // Batches 1 to 11, one after another.
    std::string batches() const
    {
        std::string all;
        for (int batch = 1; batch <= 11; ++batch)
            all += folder.read("book" + std::to_string(batch) + ".IND");
        return folder_named(all, 300);
    }

    // Runs Add only on the index made before, with `script` typed on its screen, then leaves
    // with F1 and Exit and Save.
    void add_only(const std::string& script, std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), "-N" + index());
        ASSERT_EQ(run("wait 100\nA\n" + script + "snapshot added\nF1\nsnapshot menu\nQ\nEnter\n",
                      arguments),
                  1)
            << folder.read("dump.txt");
    }
};

// Four entries and a query (the query counts in no letter batch), typed after the query that
// recorded the index's creation.
const std::string five_entries =
    "type banana, 5\nEnter\ntype axe, 9\nEnter\ntype ?check this, 2\nEnter\n"
    "type apple, 7\nEnter\ntype cherry, 12\nEnter\n";

TEST_F(EditAddOnlyTest, EntriesSortedInAtTheEndOfTheScreenAreSavedInOrder)
{
    make_index();
    add_only(five_entries);
    const std::string added = screen("added");
    EXPECT_TRUE(contains(added, "Enter ? for help, ?? more help.")) << added;
    EXPECT_TRUE(contains(added, "Disk space available = ")) << added;
    EXPECT_TRUE(contains(screen("menu"), "Total entries/Maximum 4/")) << screen("menu");
    testing::expect_fixture(batches(), "add_only_sorted.batches");
    testing::expect_fixture(folder_named(folder.read("book.LST")), "add_only_sorted.LST");
}

TEST_F(EditAddOnlyTest, WithoutAutomaticSortEntriesAreAppendedInTheOrderTyped)
{
    make_index();
    add_only(five_entries, {"-A"});
    EXPECT_TRUE(contains(screen("added"), "Disk space available = ")) << screen("added");
    testing::expect_fixture(batches(), "add_only_appended.batches");
    testing::expect_fixture(folder_named(folder.read("book.LST")), "add_only_appended.LST");
}

// The terminal hangs up on the screen: the program saves as Exit and Save does, the batches
// byte for byte as after F1 and Exit and Save, with automatic sort on and off.
TEST_F(EditAddOnlyTest, AHangUpSavesTheEntriesAsExitAndSaveDoes)
{
    const struct {
        std::vector<std::string> arguments;
        const char* batches;
    } cases[] = {
        {{}, "add_only_sorted.batches"},
        {{"-A"}, "add_only_appended.batches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batches);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), "-N" + index());
        ASSERT_EQ(run("wait 100\nA\n" + five_entries + "hangup\n", arguments), 1)
            << folder.read("dump.txt");
        testing::expect_fixture(batches(), c.batches);
    }
}

// A terminal shrunk below 80 x 25 on the screen, which cannot grow again: Ctrl+C, F1 or Ctrl+Q
// at the wait for a larger window leave as a hang-up does, the batches byte for byte as after F1
// and Exit and Save, and the entry typed after the key is never read.
TEST_F(EditAddOnlyTest, LeavingTheWaitForALargerWindowSavesTheEntriesAsAHangUpDoes)
{
    const struct {
        std::vector<std::string> arguments;
        const char* key;
        const char* batches;
    } cases[] = {
        {{}, "Ctrl+C", "add_only_sorted.batches"},
        {{"-A"}, "F1", "add_only_appended.batches"},
        {{}, "Ctrl+Q", "add_only_sorted.batches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        make_index();
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), "-N" + index());
        ASSERT_EQ(run("wait 100\nA\n" + five_entries + "resize 70 20\nwait 100\nsnapshot small\n" +
                          c.key + "\ntype fig, 8\nEnter\n",
                      arguments),
                  1)
            << folder.read("dump.txt");
        const std::string small = screen("small");
        EXPECT_TRUE(contains(small, "\nor press Ctrl+C to leave, keeping your work\n")) << small;
        testing::expect_fixture(batches(), c.batches);
    }
}

// A character the code page lacks is typed and shown as itself, stored as its replacement code,
// and comes back as itself when the entry is edited again. The table of authorities, generated
// from the entries as they are stored, is written beside the index when it is left.
TEST_F(EditAddOnlyTest, WideCharactersAreStoredAsTheirCodesAndTheTableIsSavedOnLeaving)
{
    make_index();
    add_only("type šok, Žena, 5\nEnter\ntype 2\nEnter\nsnapshot edited\nEnter\n"
             "type sun, 7\nEnter\n");
    EXPECT_TRUE(contains(screen("edited"), "\n2 šok, Žena, 5")) << screen("edited");
    const std::string batch = folder.read("book9.IND");
    EXPECT_TRUE(contains(batch, std::string("s{[v]}ok, Z{[V]}ena, 5\0", 23))) << batch;
    testing::expect_fixture(folder.read("book.toa"), "add_only_wide.toa");
}

// A veldor.ini that asks for Windows 1252 leaves the editor in code page 850: what is typed is
// kept as 850's bytes, shown as the characters typed and filed under their letters.
TEST_F(EditAddOnlyTest, Windows1252InVeldorIniLeavesTheEditorIn850)
{
    make_index();
    folder.write("veldor.ini", "   80\n   25\n 1252\n    0\n\n; end of ini file\n");
    add_only("type café noir, 5\nEnter\ntype Äpfel, 7\nEnter\ntype Østergaard, 57\nEnter\n");
    const std::string added = screen("added");
    EXPECT_FALSE(contains(added, "First letter not recognized")) << added;
    const std::string all = batches();
    const struct {
        const char* shown;
        std::string stored;
    } entries[] = {
        {"café noir, 5", std::string("caf\x82 noir, 5\0", 13)},
        {"Äpfel, 7", std::string("\x8E" "pfel, 7\0", 8)},
        {"Østergaard, 57", std::string("\x9D" "stergaard, 57\0", 15)},
    };
    for (const auto& entry : entries) {
        EXPECT_TRUE(contains(added, entry.shown)) << entry.shown << "\n" << added;
        EXPECT_TRUE(contains(all, entry.stored)) << entry.shown;
    }
}

// A heading that begins with a character the code page lacks is stored with its named code
// ("[alpha]"), which the first-letter table would file with the queries: it is filed under the
// letter of the character it stands for instead, alpha under A (as code page 437 files its
// alpha) and omega, which 437 lacks, under the O of its name.
TEST_F(EditAddOnlyTest, AHeadingBeginningWithANamedCodeIsFiledUnderItsCharactersLetter)
{
    make_index();
    add_only("type \u03b1-amylase, 59\nEnter\ntype \u03c9-3 oils, 12\nEnter\n");
    const std::string amylase("[alpha]-amylase, 59\0", 20);
    const std::string oils("[omega]-3 oils, 12\0", 19);
    EXPECT_TRUE(contains(folder.read("book1.IND"), amylase)) << folder.read("book1.IND");
    EXPECT_TRUE(contains(folder.read("book7.IND"), oils)) << folder.read("book7.IND");
    EXPECT_FALSE(contains(folder.read("book11.IND"), "amylase"));
    EXPECT_FALSE(contains(folder.read("book11.IND"), "oils"));
    EXPECT_TRUE(contains(screen("menu"), "Total entries/Maximum 2/")) << screen("menu");
}

// The entry line's answers, one step after another in one session: what each step typed, and
// what the screen then shows (the listing, the entry line with its number, the status line).
TEST_F(EditAddOnlyTest, TheEntryLineChecksEntriesAndReachesTheListedOnes)
{
    const struct {
        const char* label;
        const char* keys;
        std::vector<std::string> shown;
    } steps[] = {
        // Nothing is listed yet (the index's first query is no entry of this screen): an empty
        // line stays empty.
        {"nothing-yet", "Enter\n", {"2"}},
        // A line beginning with 0 is an entry, not the number of one.
        {"zero", "type 0 apple, 5\nEnter\n", {"2 0 apple, 5", " First letter not recognized"}},
        {"mended", "Home Del Del\nEnter\n", {"2   apple, 5", "3", "Disk space available = "}},
        // An empty line brings the previous entry back, to be stored as a new one.
        {"previous", "Enter\n", {"2   apple, 5", "3 apple, 5"}},
        {"again", "Backspace\ntype 6\nEnter\n", {"2   apple, 5", "3      6", "4"}},
        // The number of a listed entry edits it in its place.
        {"edited", "type 2\nEnter\nBackspace\ntype 4\nEnter\n", {"2   apple, 4", "4"}},
        // Esc on the empty line picks a listed entry; Enter edits it, F1 leaves it as it was.
        {"pick", "Esc\n", {"Use arrow keys to highlight entry, <ENTER> to edit, F1 to quit"}},
        {"picked", "Enter\n", {"3 apple, 6"}},
        {"left", "F1\n", {"3      6", "4"}},
        {"no-page", "type cherry\nEnter\n", {"4 cherry", " Add page number or press <RETURN>"}},
        {"no-page-again", "Enter\n", {"4   cherry", "5", "Disk space available = "}},
        {"keyword", "type #note\nEnter\nEnter\n", {"6", "Disk space available = "}},
        {"query", "type ?why, 3\nEnter\n", {"7", "Disk space available = "}},
        // A line that holds more than a number is an entry: refused for the digit it begins
        // with, which no batch files, it stays on the line with the reason, also when its
        // number is that of a listed entry.
        {"digit", "type 1930s slump, 52\nEnter\n",
         {"7 1930s slump, 52", " First letter not recognized"}},
        {"listed-digit", "End Backspace*15\ntype 2 bus route, 12\nEnter\n",
         {"7 2 bus route, 12", " First letter not recognized"}},
    };
    std::string script;
    for (const auto& step : steps)
        script += std::string(step.keys) + "snapshot " + step.label + "\n";
    make_index();
    add_only(script);
    for (const auto& step : steps) {
        const std::string shown = screen(step.label);
        for (const std::string& text : step.shown)
            EXPECT_TRUE(contains(shown, "\n" + text)) << step.label << ": " << text << "\n" << shown;
    }
    // Sorted in at the end, the second apple merges into the first; the query and the keyword
    // go to the final batch, which no letter counts.
    EXPECT_TRUE(contains(screen("menu"), "Total entries/Maximum 2/")) << screen("menu");
    EXPECT_TRUE(contains(folder.read("book1.IND"), std::string("apple, 4, 6\0", 12)));
    const std::string final_batch = folder.read("book11.IND");
    EXPECT_TRUE(contains(final_batch, "#note") && contains(final_batch, "?why, 3"));
    const std::string list = folder.read("book.LST");
    EXPECT_TRUE(contains(list, "\r\n2 apple, 5\r\n3 apple, 6\r\n")) << list;
    EXPECT_TRUE(contains(list, "\r\n4 cherry\r\n5 #note\r\n6 ?why, 3\r\n")) << list;
}

// A see-also list typed with a target that ends in a number before another: the automatic merge
// orders the targets and writes the page blocker behind the number it puts last, so a page
// reference of the heading typed next joins it without a question about a number the indexer
// never typed as a page.
TEST_F(EditAddOnlyTest, AnOrderedTargetThatEndsInANumberIsNoPageReference)
{
    make_index();
    add_only("type Jets ^see also^ Boeing 747; Airbus\nEnter\ntype Jets, 12\nEnter\n");
    for (const char* shown : {"added", "menu"})
        EXPECT_FALSE(contains(screen(shown), "Page no. cannot be entered")) << screen(shown);
    const std::string batch = folder.read("book6.IND");
    EXPECT_TRUE(contains(batch, std::string("Jets, ^see also^ Airbus; Boeing 747~!~") + '\0'))
        << batch;
    EXPECT_TRUE(contains(batch, std::string("Jets, 12") + '\0')) << batch;
    EXPECT_FALSE(contains(batch, "747,")) << batch;
}

// Numbers beside a cross-reference that the merge would read otherwise than typed: each entry
// stays on the line with the reason and the way to type it, on Add only and on Add on Edit,
// with automatic merge on and off, whether cross-references are placed apart or at the end;
// typed with the blocker, the target is stored as typed.
TEST_F(EditAddOnlyTest, NumbersBesideACrossReferenceThatWouldBeMisreadAreRefused)
{
    const struct {
        const char* typed;
        const char* reason;
    } refused[] = {
        {"Jets, 7, 9 ^see^ Airbus",
         " Pages before an x-ref: type two entries; a heading's number takes ~!~ (F7)"},
        {"streets ^see^ Route 6",
         " The number ending the x-ref reads as a page: type ~!~ after it (F7)"},
        {"Jets ^see^ Airbus, 12",
         " Pages after an x-ref: type two entries; a target's number takes ~!~ (F7)"},
    };
    const struct {
        const char* name;
        const char* keys;   // from the main menu to the entry line
        const char* leave;  // from the entry line to the main menu
    } screens[] = {{"Add only", "A\n", "F1\n"}, {"Add on Edit", "I\nF4\n", "F1\nF1\n"}};
    for (const std::int16_t see_type : {0, 2})
        for (const bool automerge : {true, false})
            for (const auto& on : screens) {
                SCOPED_TRACE(::testing::Message() << on.name << ", SEE_TYPE " << see_type
                                                  << (automerge ? "" : ", automatic merge off"));
                for (const auto& file : std::filesystem::directory_iterator(folder.path()))
                    std::filesystem::remove_all(file.path());
                reset_library_state();
                SEE_TYPE = see_type;
                ASSERT_EQ(save_merge_definition(folder / "default9.mr9"), 0);
                reset_library_state();
                make_index();
                std::string script = std::string("wait 100\n") +
                                     (automerge ? "" : "O\nK\nN\nEnter\n") + on.keys;
                for (std::size_t i = 0; i < std::size(refused); ++i)
                    script += "type " + std::string(refused[i].typed) + "\nEnter\nsnapshot r" +
                              std::to_string(i) + "\nEnd\nBackspace*40\n";
                script += "type streets ^see^ Route 6~!~\nEnter\n" + std::string(on.leave) +
                          "Q\nEnter\n";
                ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
                for (std::size_t i = 0; i < std::size(refused); ++i) {
                    const std::string shown = screen("r" + std::to_string(i));
                    EXPECT_TRUE(contains(shown, refused[i].typed)) << shown;
                    EXPECT_TRUE(contains(shown, "\n" + std::string(refused[i].reason)))
                        << shown;
                }
                const std::string s_batch = folder.read("book9.IND");
                EXPECT_TRUE(contains(s_batch, std::string("streets ^see^ Route 6~!~") + '\0'))
                    << s_batch;
                for (const std::string& misread : {std::string("Route 6") + '\0', std::string("streets 6")})
                    EXPECT_FALSE(contains(s_batch, misread)) << s_batch;
                const std::string j_batch = folder.read("book6.IND");
                EXPECT_FALSE(contains(j_batch, "Jets")) << j_batch;
            }
}

// A re-merge under the Separate placement reads the number of "Route 66 ^see also^ Zulu" as a
// page of "Route", which the automatic merge cannot keep on the see also's line. Every screen
// that takes a typed entry says so alike and offers the blocker: a key other than Esc leaves the
// entry on its line to be edited, Esc adds "~!~" after the number once, and the entry is stored
// with it, one record under the heading "Route 66".
TEST_F(EditAddOnlyTest, PagesOnASeeAlsosLineAreOfferedTheBlockerOnEveryScreen)
{
    const struct {
        const char* name;
        const char* keys;   // from the main menu, "Zulu, 4" stored, to an empty entry line
        const char* leave;  // from the screen, the entry stored, to the main menu
    } screens[] = {
        {"Add only", "A\n", "F1\n"},
        {"Add on Edit", "I\nF4\n", "F1\nF1\n"},
        {"Inspect, an entry edited", "I\nwait 100\ntype 1\nEnter\nwait 100\nEnd\nBackspace*20\n",
         "F1\n"},
    };
    for (const auto& on : screens) {
        SCOPED_TRACE(on.name);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        reset_library_state();
        RE_MERGE = 1;
        ASSERT_EQ(save_merge_definition(folder / "default9.mr9"), 0);
        reset_library_state();
        make_index();
        ASSERT_EQ(run(std::string("wait 100\nA\ntype Zulu, 4\nEnter\nF1\nwait 100\n") + on.keys +
                          "type Route 66 ^see also^ Zulu\nEnter\nwait 100\nsnapshot offered\n"
                          "End\nwait 100\nsnapshot declined\nEnter\nwait 100\nsnapshot again\n"
                          "Esc\nwait 100\nsnapshot stored\n" +
                          on.leave + "Q\nEnter\n",
                      {"-N" + index()}),
                  1)
            << folder.read("dump.txt");
        const std::string refusal = " Page no. cannot be entered on same line as x-ref";
        const std::string offer = refusal + ". Press <ESCAPE> to add ~!~";
        // The entry stays on its line, the bottom row saying why.
        for (const auto& [label, said] :
             {std::pair{"offered", offer}, {"declined", refusal}, {"again", offer}}) {
            const std::string shown = screen(label);
            EXPECT_TRUE(contains(shown, " Route 66 ^see also^ Zulu\n")) << shown;
            EXPECT_TRUE(shown.ends_with("\n" + said)) << shown;
        }
        EXPECT_FALSE(contains(screen("stored"), "Page no. cannot")) << screen("stored");
        EXPECT_EQ(batch_entries(8), std::vector<std::string>{"Route 66~!~, ^see also^ Zulu"});
    }
}

// Typed one after the other, the entries are merged as the merge would: a target equal to a
// page stays a target, a target typed again is written once, and the heading keeps the form of
// the first entry unless that form would read otherwise before its page references (with roman
// numbers recognised, "cake mix, 12" would read as "cake" and the pages "mix, 12"). A new entry
// joins the entry sorted before it: page references sort before a see of their heading, so
// "Cake Mix, 12" stands apart from the see, which keeps its form until the next merge.
TEST_F(EditAddOnlyTest, TypedEntriesAreMergedIntoEntriesThatReadBackAsTyped)
{
    struct Case {
        const char* what;
        std::vector<std::string> typed;
        bool roman;
        int batch;
        std::vector<std::string> stored;
        // A form the merge must not write, beside those no case may show.
        std::string misread;
    };
    const std::vector<Case> cases = {
        {"a target equal to a page", {"Tancer, 885", "Tancer ^see also^ 885~!~"}, false, 10,
         {"Tancer, 885", "Tancer, ^see also^ 885~!~"}, "885, 885"},
        {"a target typed again",
         {"Aircraft ^see also^ Jumbo 747; Airliners",
          "Aircraft ^see also^ Jumbo 747; Jumbo 767; Zeppelin"},
         false, 1, {"Aircraft, ^see also^ Airliners; Jumbo 747; Jumbo 767; Zeppelin"},
         "747; Jumbo 747"},
        {"a heading first typed with its cross-reference",
         {"cake mix ^see^ Baking", "Cake Mix, 12"}, true, 3, {"Cake Mix, 12"}, "mix, 12"},
        {"a heading first typed with its cross-reference, roman numbers off",
         {"cake mix ^see^ Baking", "Cake Mix, 12"}, false, 3,
         {"Cake Mix, 12", "cake mix ^see^ Baking"}, "mix, 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(file.path());
        folder.write("default9.op9", "MEGA_DEF \"7.00 option definition no macros\" 0 0 ;\n"
                                     "NO_ROMAN " + std::string(c.roman ? "0" : "1") + " 0 1 ;\n");
        make_index();
        std::string script;
        for (const std::string& entry : c.typed)
            script += "type " + entry + "\nEnter\n";
        add_only(script);
        const std::string batch = folder.read("book" + std::to_string(c.batch) + ".IND");
        for (const std::string& entry : c.stored)
            EXPECT_TRUE(contains(batch, '\0' + entry + '\0')) << entry << "\n" << batch;
        for (const std::string& misread : {std::string("mix 12"), c.misread})
            EXPECT_FALSE(contains(batch, misread)) << batch;
    }
}

// Alt+1 saves what the screen holds; the entries stay listed in the order typed, under their
// numbers in the store, and Esc or a number still reaches them. Without automatic sort they were
// appended to their batches, under it they took their sorted places: either way an edit after
// the save changes the stored entry (here into another batch), and the next entry is listed
// below them.
struct SavedListing {
    std::vector<std::string> arguments;
    std::vector<std::string> saved;   // the listing after the save
    std::string bus;                  // the picked entry, bus, with its number in the store
    std::vector<std::string> edited;  // the listing after bus became ant and one more entry
    std::string batches;              // the batches after Exit and Save
};

class EditAddOnlySaveTest : public EditAddOnlyTest {
protected:
    void save_then_edit(const SavedListing& c)
    {
        make_index();
        // The save looks for F1 between the records it writes and keeps any other key for
        // after it: one key a line.
        add_only("type bus, 5\nEnter\ntype apple, 7\nEnter\ntype bat, 2\nEnter\n"
                 "type cherry, 12\nEnter\nAlt+1\nsnapshot saved\n"
                 "Esc\nUp\nUp\nUp\nUp\nEnter\nsnapshot picked\n"
                 "Home\nDel*3\ntype ant\nEnter\ntype date, 3\nEnter\nsnapshot edited\n",
                 c.arguments);
        for (const auto& [label, shown] : {std::pair{"saved", c.saved}, {"edited", c.edited}})
            for (const std::string& text : shown)
                EXPECT_TRUE(contains(screen(label), "\n" + text))
                    << label << ": " << text << "\n" << screen(label);
        EXPECT_TRUE(contains(screen("picked"), "\n" + c.bus)) << screen("picked");
        testing::expect_fixture(batches(), c.batches);
    }
};

TEST_F(EditAddOnlySaveTest, WithoutAutomaticSortTheAppendedEntriesStayListed)
{
    // bus and bat in the order typed; ant goes to the end of its batch and bus leaves its
    // marker behind.
    save_then_edit({{"-A"},
                    {"2   bus, 5", "1   apple, 7", "3   bat, 2", "4   cherry, 12"},
                    "2 bus, 5",
                    {"2   ant, 5", "1   apple, 7", "4   bat, 2", "5   cherry, 12", "7   date, 3",
                     "8\n"},
                    "add_only_saved_appended.batches"});
}

TEST_F(EditAddOnlySaveTest, UnderAutomaticSortTheSortedEntriesStayListed)
{
    // bat before bus; ant takes its sorted place before apple.
    save_then_edit({{},
                    {"3   bus, 5", "1   apple, 7", "2   bat, 2", "4   cherry, 12"},
                    "3 bus, 5",
                    {"1   ant, 5", "2   apple, 7", "3   bat, 2", "4   cherry, 12", "6   date, 3",
                     "7\n"},
                    "add_only_saved_sorted.batches"});
    EXPECT_TRUE(contains(screen("menu"), "Total entries/Maximum 5/")) << screen("menu");
}

}  // namespace
}  // namespace veldor
