// vd9main's Combined sort and merge, headless, on entries read from a backup file with "Read,
// no checks" and automatic sort off: the merged index is in the order automatic sort keeps, so
// that a second Combined sort and merge changes no byte of it and a replace-all under automatic
// sort changes each entry once.

#include "edit_program_fixture.h"
#include "failing_reads.h"
#include "file_size_limit.h"
#include "harsh_index_lines.h"
#include "shared_key_headings.h"
#include "text_contains.h"

#include "indexdata/batch_file.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/program_options.h"
#include "sortmerge/merge_definition.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

// Lone see-also references under headings with subheadings: written with their comma, they
// sort before the subheadings, next to the references of their heading.
const std::vector<std::string> see_also_lines = {
    "thast ^see also^ Agriculture of Trockfeack; Symend tykeawack",
    "Thast, 663",
    "^Thast^ ^see also^ Travels of Latnan; Breadi",
    "thast, 2172",
    "Thast toungvul, cegri, 2241, 37, 8677",
};

// See-also references of one heading in its cases and in italics, their list longer than a
// record: merged records set aside from among each other's pieces join the pieces they meet.
const std::vector<std::string> split_list_lines = {
    "thast ^see also^ apple; golf thast; zulu",
    "Thast ^see also^ sierra; apple; papa",
    "thast ^see also^ thast apple; tango; Mike cherry",
    "Thast ^see also^ kilo Thast; lima; zulu Mike",
    "Thast ^see also^ lima; Cherry kilo",
    "thast ^see also^ zulu; cherry; banana",
    "Thast ^see also^ golf; cherry Mike",
    "thast ^see also^ papa romeo; sierra; Apple",
    "Thast ^see also^ oscar thast; romeo; thast",
    "^Thast^ ^see also^ Apple echo; apple; oscar",
    "Thast ^see also^ Cherry Mike; oscar echo",
    "Thast ^see also^ kilo echo; apple; Apple lima",
    "thast ^see also^ zulu; golf; papa",
    "Thast ^see also^ hotel apple; golf delta; echo thast",
    "Thast ^see also^ banana; romeo; hotel",
    "^Thast^ ^see also^ tango oscar; Apple apple",
    "Thast ^see also^ Thast; echo; cherry apple",
    "^thast^ ^see also^ papa; Apple",
    "thast cherry ^see also^ zulu",
};

// Entries of an index's shape, the same every time: headings that repeat in either case, with
// markup now and then, subheadings, page references, and see and see-also references.
std::vector<std::string> generated_lines(int count)
{
    static const char* const words[] = {"apple", "Apple", "banana", "cherry", "Cherry", "delta",
                                        "echo",  "golf",  "hotel",  "kilo",   "lima",   "Mike",
                                        "oscar", "papa",  "romeo",  "sierra", "tango",  "thast",
                                        "Thast", "zulu"};
    std::mt19937 random(20261216);
    const auto word = [&random] {
        return std::string(words[std::uniform_int_distribution<std::size_t>(0, 19)(random)]);
    };
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
    };
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line = word();
        if (chance(40))
            line += " " + word();
        if (chance(5))
            line = "^" + line + "^";
        if (chance(6)) {
            lines.push_back(line + " ^see^ " + word() + " " + word());
            continue;
        }
        if (chance(10)) {
            lines.push_back(line + " ^see also^ " + word());
            continue;
        }
        for (int sub = std::uniform_int_distribution<int>(0, 2)(random); sub > 0; --sub)
            line += ", " + word();
        for (int page = std::uniform_int_distribution<int>(1, 3)(random); page > 0; --page)
            line += ", " + std::to_string(std::uniform_int_distribution<int>(1, 900)(random));
        lines.push_back(line);
    }
    return lines;
}

// The text of the main menu's bottom line (the screen's last row that shows anything).
std::string bottom_line(const std::string& screen)
{
    std::string last;
    std::istringstream rows(screen);
    for (std::string row; std::getline(rows, row);)
        if (const auto text = row.find_first_not_of(' '); text != std::string::npos)
            last = row.substr(text);
    return last;
}

// One heading's page, a see-also reference, and 5,000 subheadings: one batch of about
// 1,500,000 bytes.
std::vector<std::string> ant_lines()
{
    std::vector<std::string> lines = {"Ant 1", "Ant ^see also^ Zeta; Bees"};
    for (int i = 0; i < 5000; ++i)
        lines.push_back("Ant, a" + std::to_string(10000 + i) + ", 5");
    return lines;
}

class EditSortMergeTest : public testing::EditProgramTest {
protected:
    // The sort options' "See also" references at the beginning of the subheadings, saved in the
    // index's folder.
    void see_also_first()
    {
        ASSERT_EQ(run("wait 100\nEsc\nS\nwait 100\nC\nwait 100\nN\nwait 100\nN\nwait 100\n"
                      "snapshot options\nEsc\nwait 100\ni\nwait 100\nEnter\nwait 100\nM\n"
                      "wait 100\nQ\nEnter\n",
                      {"-N" + index(), "-A"}),
                  1);
        EXPECT_NE(screen("options").find("\"See also\" references at end of list? No"),
                  std::string::npos)
            << screen("options");
    }

    // `lines` read and sorted with the see-also references at the end of the subheadings, then
    // the option set to put them at the beginning: a merge alone, before any sort, finds the
    // see also after the subheadings, and its merged record goes back before them all.
    void sorted_before_the_see_also_moves(const std::vector<std::string>& lines)
    {
        std::filesystem::remove(folder.path() / "default9.sr9");
        read_backup(lines);
        ASSERT_EQ(run("wait 100\nEsc\nS\nwait 100\nS\nwait 500\nsnapshot sorted\nEsc\nwait 100\n"
                      "Q\nEnter\n",
                      {"-N" + index(), "-A"}),
                  1);
        EXPECT_NE(screen("sorted").find("Sort completed"), std::string::npos) << screen("sorted");
        see_also_first();
    }

    // The number at byte `at` of batch `batch`'s header.
    std::int32_t header_word(int batch, std::size_t at) const
    {
        const std::string bytes = folder.read("book" + std::to_string(batch) + ".IND");
        EXPECT_GE(bytes.size(), at + 4) << "batch " << batch;
        return bytes.size() >= at + 4 ? load_le<std::int32_t>(bytes.data() + at) : 0;
    }

    // Every batch's header counts all its entries as sorted.
    void expect_every_batch_sorted() const
    {
        for (int batch = 1; batch <= 11; ++batch) {
            const std::int32_t count = header_word(batch, 4);
            if (count > 2) {
                EXPECT_EQ(header_word(batch, 8), count - 2) << "batch " << batch;
            }
        }
    }

    // Every batch's header carries the index's next entry number: its entries plus one.
    void expect_every_header_counts_the_entries() const
    {
        std::array<std::int32_t, 11> next{};
        std::int32_t entries = 0;
        for (int batch = 1; batch <= 11; ++batch) {
            next.at(static_cast<std::size_t>(batch) - 1) = header_word(batch, 0);
            entries += header_word(batch, 4) - 1;
        }
        for (std::size_t batch = 0; batch < next.size(); ++batch)
            EXPECT_EQ(next[batch], entries + 1) << "batch " << batch + 1;
    }

    // A new index holding `lines`, read with "Read, no checks" and automatic sort off.
    void read_backup(const std::vector<std::string>& lines, std::size_t length = 300)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with("book"))
                std::filesystem::remove(entry.path());
        record_length = length;
        make_index(static_cast<int>(length));
        std::string backup;
        for (const std::string& line : lines)
            backup += line + "\r\n";
        folder.write("book.VBK", backup);
        ASSERT_EQ(run("wait 100\nDown*4\nEnter\nwait 100\nEnter\nwait 100\nEnter\nwait 100\n"
                      "snapshot read\nQ\nEnter\n",
                      {"-N" + index(), "-A"}),
                  1);
        EXPECT_NE(screen("read").find("M A I N    M E N U"), std::string::npos)
            << screen("read");
    }

    // Combined sort and merge with automatic sort off. The merge waits at its end when it
    // showed messages, which Esc answers; else it is back at the main menu, where Esc closes
    // the menu that stayed open.
    void sort_and_merge()
    {
        ASSERT_EQ(run("wait 100\nEsc\nC\nwait 500\nsnapshot merged\nEsc\nwait 100\nQ\nEnter\n",
                      {"-N" + index(), "-A"}),
                  1);
        const std::string merged = screen("merged");
        EXPECT_TRUE(merged.find("Merging complete") != std::string::npos ||
                    merged.find("Sort/merge completed") != std::string::npos)
            << merged;
    }

    // `lines` read, sorted and merged leave every batch in order; sorted and
    // merged again, no byte of the batches changes (the sort sorts every batch again, so that a
    // batch out of order would change). The entries of batches 1 to 10 after the merge.
    std::size_t expect_a_second_merge_changes_nothing(const std::vector<std::string>& lines,
                                                      bool see_also_at_beginning = false,
                                                      std::size_t length = 300)
    {
        read_backup(lines, length);
        if (see_also_at_beginning)
            see_also_first();
        sort_and_merge();
        expect_every_batch_sorted();
        expect_every_header_counts_the_entries();
        const std::map<std::string, std::string> merged = batch_files();
        std::size_t entries = 0;
        for (int batch = 1; batch <= 10; ++batch)
            entries += batch_records(batch).size();
        sort_and_merge();
        for (const auto& [name, bytes] : batch_files())
            EXPECT_TRUE(bytes == merged.at(name)) << name;
        return entries;
    }

    std::map<std::string, std::string> batch_files() const
    {
        std::map<std::string, std::string> batches;
        for (int batch = 1; batch <= 11; ++batch) {
            const std::string name = "book" + std::to_string(batch) + ".IND";
            batches[name] = folder.read(name);
        }
        return batches;
    }

    // The entries of a batch as its file holds them.
    std::vector<std::string> batch_records(int batch) const
    {
        const std::string bytes = folder.read("book" + std::to_string(batch) + ".IND");
        const auto byte = [&bytes](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at)));
        };
        const std::uint32_t count = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
        std::vector<std::string> records;
        // A record may fill the record length, without a NUL after it.
        for (std::size_t record = 1; record < count; ++record) {
            const char* text = bytes.c_str() + record * record_length;
            records.emplace_back(text, std::find(text, text + record_length, '\0'));
        }
        return records;
    }

    using FailingReads = testing::FailingReads;

    // vd9main on `script` with its reads failing as `reads` says; its exit status.
    int run_with_failing_reads(const std::string& script, const std::vector<std::string>& arguments,
                               const FailingReads& reads)
    {
        const testing::ScopedFailingReads failing(reads);
        return run(script, arguments);
    }

    // A failed read in a Combined sort and merge.
    struct SortFailure {
        const char* what;
        FailingReads reads;
    };

    // `lines` read, sorted and merged; then, for each case `failures` gives for a read of the
    // largest batch (late in it, among the sort's reads of many records at once), a second
    // Combined sort and merge (vd9main started with `memory` when given) whose reads fail so:
    // the sort names that batch and the cause, ends with the cause, and changes no byte of the
    // index; no merge follows and the main menu gives the cause. A sort and merge afterwards
    // changes nothing either.
    template <typename Failures>
    void expect_failed_sorts_leave_the_index(const std::vector<std::string>& lines,
                                             const std::string& memory, Failures failures)
    {
        read_backup(lines);
        sort_and_merge();
        const std::map<std::string, std::string> merged = batch_files();
        const auto largest = std::max_element(merged.begin(), merged.end(),
                                              [](const auto& a, const auto& b) {
                                                  return a.second.size() < b.second.size();
                                              });
        // "bookN.IND"
        const std::string number = largest->first.substr(4, largest->first.size() - 8);
        // Past what a pool too small for the batch takes in before the sort turns to the disk;
        // the sort's reads of many records at once, not the editor's of one entry as it opens
        // the index (its table of authorities reads them all).
        const FailingReads batch_read{"/" + largest->first, "",
                                      std::to_string(largest->second.size() * 3 / 4), "1", "",
                                      "1024"};
        for (const SortFailure& c : failures(batch_read)) {
            SCOPED_TRACE(c.what);
            std::vector<std::string> arguments = {"-N" + index(), "-A"};
            if (!memory.empty())
                arguments.push_back(memory);
            ASSERT_EQ(run_with_failing_reads("wait 100\nEsc\nC\nwait 500\nsnapshot sorted\n"
                                             "Esc\nwait 100\nsnapshot menu\nQ\nEnter\n",
                                             arguments, c.reads),
                      1);
            const std::string sorted = screen("sorted");
            EXPECT_NE(sorted.find("Error reading file therefore batch " + number + " left unsorted"),
                      std::string::npos)
                << sorted;
            EXPECT_NE(sorted.find("Error reading file -- Press any key ==>"), std::string::npos)
                << sorted;
            for (const char* done : {"Sorting complete", "Merging"})
                EXPECT_EQ(sorted.find(done), std::string::npos) << sorted;
            EXPECT_EQ(bottom_line(screen("menu")), "Error reading file") << screen("menu");
            for (const auto& [name, bytes] : batch_files())
                EXPECT_TRUE(bytes == merged.at(name)) << name;
        }
        sort_and_merge();
        for (const auto& [name, bytes] : batch_files())
            EXPECT_TRUE(bytes == merged.at(name)) << name;
    }

    std::size_t record_length = 300;
};


TEST_F(EditSortMergeTest, ASecondSortAndMergeChangesNothing)
{
    std::vector<std::string> lines = generated_lines(3000);
    lines.insert(lines.end(), see_also_lines.begin(), see_also_lines.end());
    const std::size_t entries = expect_a_second_merge_changes_nothing(lines);
    EXPECT_GT(entries, 100u);
    EXPECT_LT(entries, lines.size());
}

TEST_F(EditSortMergeTest, ASplitListIsMergedOnce)
{
    expect_a_second_merge_changes_nothing(split_list_lines);
}

// Entries typed in Add only with automatic sort off, two of them under one heading: the merge
// joins those, and every batch's header then counts one entry fewer, so that a second merge
// changes no byte.
TEST_F(EditSortMergeTest, HeadersCountTheEntriesLeftAfterTheMergeJoinedSome)
{
    make_index();
    ASSERT_EQ(run("wait 100\nA\ntype apple, 5\nEnter\ntype axe, 9\nEnter\ntype apple, 7\nEnter\n"
                  "type cherry, 12\nEnter\nF1\nQ\nEnter\n",
                  {"-N" + index(), "-A"}),
              1);
    // The query that recorded the index's creation and four entries.
    expect_every_header_counts_the_entries();
    EXPECT_EQ(batch_records(1).size(), 3u);
    sort_and_merge();
    EXPECT_EQ(batch_records(1), (std::vector<std::string>{"apple, 5, 7", "axe, 9"}));
    expect_every_header_counts_the_entries();
    const std::map<std::string, std::string> merged = batch_files();
    sort_and_merge();
    for (const auto& [name, bytes] : batch_files())
        EXPECT_TRUE(bytes == merged.at(name)) << name;
}

// A heading in its several forms (markup, braces, ignored words in any case), with see and
// see-also references among its page references and lists longer than a record: the merged
// index is in order and merged once, with "see also" at the end of the subheadings or at
// their beginning.
TEST_F(EditSortMergeTest, AHeadingsFormsAreMergedInOrderOnce)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::size_t record_length = 300;
    };
    std::vector<Case> cases = {
        // A merged see reference sorts before a page reference of the heading's italic form.
        {"see references of a heading's forms",
         {"^Ant^, 5", "^Ant^ ^see^ Stan; Bee", "Ant ^see^ Sun; Bee", "Ant ^see^ Rat",
          "{The }Ant ^see^ Lot; Gnu; Bee"}},
        // The ignored word "and" in three cases: the keys leave it out in each, as the merge
        // takes the headings for one.
        {"an ignored word's cases",
         {"Bread And Butter ^see also^ Food", "Bread and butter ^see^ Toast",
          "Bread and butter, 5", "ANT AND BEE ^see also^ Wasps", "ant and bee ^see^ Insects",
          "ant and bee, 5"}},
        {"one heading's long lists", testing::harsh_index_lines(6000, 1, 3, 1)},
        {"a generated index", testing::harsh_index_lines(3000, 11)},
    };
    // Headings that share a sort key though the merge keeps them apart, near the record length.
    for (testing::SharedKeyEntries& shared : testing::shared_key_headings())
        cases.push_back({shared.what, std::move(shared.lines), shared.record_length});
    for (const Case& c : cases)
        for (const bool see_also_at_beginning : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << c.what << (see_also_at_beginning ? ", see also first" : ""));
            expect_a_second_merge_changes_nothing(c.lines, see_also_at_beginning, c.record_length);
            EXPECT_EQ(screen("merged").find("could not"), std::string::npos) << screen("merged");
        }
}

// Cross-reference targets that end in a number, put last by the merge's ordering of the
// targets: the merge writes the page blocker behind the one that would otherwise read as a
// page reference, so that every target stays whole and a second merge changes nothing, with
// "see also" at the end of the subheadings or at their beginning.
TEST_F(EditSortMergeTest, ATargetThatEndsInANumberStaysATarget)
{
    const std::vector<std::string> lines = {"Aircraft ^see also^ Boeing 747; Airbus",
                                            "Aircraft, 12", "Jets ^see^ Boeing 747; Airbus",
                                            "Zebra, 5"};
    for (const bool see_also_at_beginning : {false, true}) {
        SCOPED_TRACE(see_also_at_beginning ? "see also first" : "see also last");
        expect_a_second_merge_changes_nothing(lines, see_also_at_beginning);
        const std::vector<std::string> a = batch_records(1);
        EXPECT_NE(std::find(a.begin(), a.end(), "Aircraft, ^see also^ Airbus; Boeing 747~!~"),
                  a.end());
        EXPECT_NE(std::find(a.begin(), a.end(), "Aircraft, 12"), a.end());
        const std::vector<std::string> j = batch_records(6);
        EXPECT_EQ(j, std::vector<std::string>{"Jets ^see^ Airbus; Boeing 747~!~"});
    }
}

// The merge's settings for the cases below: the placement of cross-references and the re-merge
// in the merge definition, and roman page numbers recognised or not, in the editor's options.
void write_settings(testing::TempFolder& folder, std::int16_t see_type, bool roman,
                    std::int16_t re_merge)
{
    reset_library_state();
    SEE_TYPE = see_type;
    RE_MERGE = re_merge;
    ASSERT_EQ(save_merge_definition((folder.path() / "default9.mr9").string()), 0);
    reset_library_state();
    folder.write("default9.op9", "MEGA_DEF \"7.00 option definition no macros\" 0 0 ;\nNO_ROMAN " +
                                     std::string(roman ? "0" : "1") + " 0 1 ;\n");
}

// What the merge writes reads back as the entries it came from, and a second merge changes no
// byte: a target is never taken for a repeat of a page reference, a target and its blocked
// twin are written once in the place of their text, a see is written apart from page
// references and what stands before it stays its heading, also where it ends in a number, and a
// heading is written in the form of the group's first entry unless that form would read
// otherwise before page references (with roman numbers recognised, "cake mix" would read as
// "cake" and "mix, 12").
TEST_F(EditSortMergeTest, WhatTheMergeWritesReadsBackUnderEveryPlacement)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::int16_t see_type;
        bool roman;
        int batch;
        std::vector<std::string> expected;
        // The heading of each record expected, as the record reads back.
        std::vector<std::string> headings;
        std::int16_t re_merge = 0;
    };
    // One heading in several cases, with and without the comma before its page references, an
    // ignored word among its words, a see and a see also, and another heading that sorts
    // between its forms were their ignored words left in.
    const std::vector<std::string> lord = {"Lord of war 771", "Lord of war, 255",
                                           "Lord of war ^see^ Arms",
                                           "LORD OF WAR, ^see also^ Films",
                                           "LORD OF THE RINGS, 40", "Zebra, 5"};
    const std::vector<std::string> route = {"Route 66 ^see also^ Zulu", "Route, 5",
                                            "Route 66 ^see^ Mother road", "Zebra, 5"};
    const std::vector<Case> cases = {
        {"a target equal to a page",
         {"Psalms, 23", "Psalms ^see also^ Bible; 23~!~", "Zebra, 5"}, 0, false, 8,
         {"Psalms, 23", "Psalms, ^see also^ 23; Bible"}, {"Psalms", "Psalms"}},
        {"a target equal to a page, to end",
         {"Psalms, 23", "Psalms ^see also^ Bible; 23~!~", "Zebra, 5"}, 2, false, 8,
         {"Psalms, 23, ^see also^ 23; Bible"}, {"Psalms"}},
        {"a target beside its blocked twin",
         {"Lanes ^see also^ Route 6~!~; Airliners", "Lanes ^see also^ Route 6; Route 66; Zulu",
          "Lanes, 12", "Zebra, 5"},
         0, false, 6, {"Lanes, 12", "Lanes, ^see also^ Airliners; Route 6; Route 66; Zulu"},
         {"Lanes", "Lanes"}},
        {"a see after page references", {"Jets, 7", "Jets, 9", "Jets ^see^ Airliners", "Zebra, 5"},
         2, false, 6, {"Jets, 7, 9", "Jets ^see^ Airliners"}, {"Jets", "Jets"}},
        {"a heading that ends in a number before a see",
         {"Route 66 ^see^ Zulu", "Route, 5", "Zebra, 5"}, 2, false, 8,
         {"Route 66 ^see^ Zulu", "Route, 5"}, {"Route 66", "Route"}},
        {"a heading in the form of its first entry",
         {"Cake Mix ^see^ Baking", "cake mix, 12", "Zebra, 5"}, 0, false, 3,
         {"cake mix, 12", "cake mix ^see^ Baking"}, {"cake mix", "cake mix"}},
        {"a first entry's form that would read otherwise",
         {"Cake Mix, 12", "cake mix ^see^ Baking", "Zebra, 5"}, 0, true, 3,
         {"Cake Mix, 12", "Cake Mix ^see^ Baking"}, {"Cake Mix", "Cake Mix"}},
        {"a heading's cases around a see", lord, 0, false, 6,
         {"LORD OF THE RINGS, 40", "Lord of war 255, 771", "Lord of war ^see^ Arms",
          "Lord of war, ^see also^ Films"},
         {"LORD OF THE RINGS", "Lord of war", "Lord of war", "Lord of war"}},
        {"a heading's cases around a see, to end", lord, 2, false, 6,
         {"LORD OF THE RINGS, 40", "Lord of war 255, 771, ^see also^ Films",
          "Lord of war ^see^ Arms"},
         {"LORD OF THE RINGS", "Lord of war", "Lord of war"}},
        {"pages before a see also, re-merged", route, 0, false, 8,
         {"Route 66 ^see^ Mother road", "Route 5, 66", "Route, ^see also^ Zulu"},
         {"Route 66", "Route", "Route"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* settings : {"default9.mr9", "default9.op9"})
            std::filesystem::remove(folder.path() / settings);
        write_settings(folder, c.see_type, c.roman, c.re_merge);
        expect_a_second_merge_changes_nothing(c.lines);
        const std::vector<std::string> records = batch_records(c.batch);
        EXPECT_EQ(records, c.expected);
        // Read back as every program reads an entry, under the same settings: each record is
        // of the heading it was merged under.
        SEE_TYPE = c.see_type;
        RE_MERGE = c.re_merge;
        NO_ROMAN = c.roman ? 0 : 1;
        std::vector<std::string> headings;
        for (const std::string& record : records)
            headings.push_back(split_entry_parts(record).heading);
        EXPECT_EQ(headings, c.headings);
        reset_library_state();
    }
    for (const char* settings : {"default9.mr9", "default9.op9"})
        std::filesystem::remove(folder.path() / settings);
}

// A merge that cannot read back the batch's new file, or the batch itself, leaves the batch as
// it was and says so: no entry lost, none written twice, and no word of the merge completed;
// the main menu gives the cause met. Merged again once the file can be read, the batch merges.
TEST_F(EditSortMergeTest, AFailedReadLeavesTheBatchAsItWas)
{
    // A see-also reference that the merge finds after its heading's subheadings and whose merged
    // record goes before them, more than the merge holds back (the option that places it changed
    // since the sort): a pass over the batch's new file puts it in its place, and passes on the
    // subheadings after it as they stand, copying them from file to file.
    const std::vector<std::string> lines = ant_lines();
    std::vector<std::string> entries = lines;
    std::sort(entries.begin(), entries.end());
    // Far into each file, where only the merge reads: the batch's and its new file's records,
    // 300 bytes each, are about 1,500,000 bytes.
    const std::string far_in = "1200000";
    const struct {
        const char* what;
        // Reads of the batch fail only while the merge's new file, made as it begins, exists.
        FailingReads reads;
    } cases[] = {
        {"the merge's new file", {"/book.$$$"}},
        {"the batch", {"/book1.IND", "book.$$$"}},
        {"the batch's end met early", {"/book1.IND", "book.$$$", far_in, "1", "end"}},
        {"a copy from the merge's new file", {"/book.$$$", "", far_in}},
        {"a copy meeting the new file's end early", {"/book.$$$", "", far_in, "", "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sorted_before_the_see_also_moves(lines);
        ASSERT_EQ(run_with_failing_reads("wait 100\nEsc\nM\nwait 100\nS\nwait 500\n"
                                         "snapshot merged\nEsc\nwait 100\nsnapshot menu\nQ\n"
                                         "Enter\n",
                                         {"-N" + index(), "-A"}, c.reads),
                  1);
        const std::string merged = screen("merged");
        EXPECT_NE(merged.find("Error reading file therefore batch 1 left unmerged"),
                  std::string::npos)
            << merged;
        EXPECT_EQ(merged.find("Merging complete"), std::string::npos) << merged;
        EXPECT_EQ(bottom_line(screen("menu")), "Error reading file") << screen("menu");
        std::vector<std::string> records = batch_records(1);
        std::sort(records.begin(), records.end());
        EXPECT_TRUE(records == entries);
        sort_and_merge();
        records = batch_records(1);
        EXPECT_EQ(records.size(), lines.size());
        EXPECT_NE(std::find(records.begin(), records.end(), "Ant, ^see also^ Bees; Zeta"),
                  records.end());
    }
}

// A sort that cannot read a batch, or a run file made of it, leaves the batch byte for byte as
// it was: its line names the batch and the cause, the sort ends with the cause and waits
// rather than say it is complete, no merge follows, and the main menu says why. Each case
// fails one read only. A sort and merge afterwards finds the index as the first one left it.
TEST_F(EditSortMergeTest, ASortThatCannotReadABatchLeavesItAsItWas)
{
    // The batches sorted in memory, by the sort's workers or by itself.
    expect_failed_sorts_leave_the_index(testing::harsh_index_lines(5000, 83), "",
                                        [](const FailingReads& batch_read) {
                                            FailingReads early_end = batch_read;
                                            early_end.as = "end";
                                            return std::vector<SortFailure>{
                                                {"a read of the batch", batch_read},
                                                {"the batch's end met early", early_end},
                                            };
                                        });
}

// The same for a batch too large for the pool of 200,000 bytes, sorted on disk through run
// files.
TEST_F(EditSortMergeTest, ADiskSortThatCannotReadABatchOrARunLeavesTheBatchAsItWas)
{
    expect_failed_sorts_leave_the_index(
        ant_lines(), "-M200", [](const FailingReads& batch_read) {
            FailingReads early_end = batch_read;
            early_end.as = "end";
            // Run 1 of the batch, far enough in to be read after its first kilobytes.
            const FailingReads run_read{"/book1.$$$", "", "2000", "1"};
            FailingReads run_end = run_read;
            run_end.as = "end";
            return std::vector<SortFailure>{
                {"a read of the batch", batch_read},
                {"the batch's end met early", early_end},
                {"a read of a run file", run_read},
                {"a run file's end met early", run_end},
            };
        });
}

// A batch file cut inside its last record is refused as the index opens, under automatic sort
// as without it: its last entry is neither loaded cut, merged and written back padded as if
// whole, nor read later in the middle of work. The file stays as it was.
TEST_F(EditSortMergeTest, ABatchCutInsideItsLastRecordIsRefusedAsTheIndexOpens)
{
    read_backup({"Apples, 3", "Apricots, 4", "Azure, a long heading with text, 5", "Bananas, 7"});
    const std::string name = "book1.IND";
    const std::string whole = folder.read(name);
    const std::string cut = whole.substr(0, whole.size() - record_length + 12);
    for (const auto& [what, arguments] :
         {std::pair<std::string, std::vector<std::string>>{"automatic sort", {"-N" + index()}},
          {"without automatic sort", {"-N" + index(), "-A"}}}) {
        SCOPED_TRACE(what);
        folder.write(name, cut);
        EXPECT_EQ(run("wait 100\nEsc\nC\nwait 500\nsnapshot merged\nEsc\nwait 100\nQ\nEnter\n",
                      arguments),
                  1);
        EXPECT_TRUE(testing::contains(screen("exit"), "Can't read file " + folder / name))
            << screen("exit");
        EXPECT_TRUE(folder.read(name) == cut);
    }
}

// A record that cannot be read as the index opens (the table of authorities reads every
// entry) ends the program with its message on the row above the ending prompt, where it stays
// until the key: not at the cursor, where the prompt or the table's progress count would take
// its row. The record read second and the one after the count has shown 10.
TEST_F(EditSortMergeTest, ARecordThatCannotBeReadIsNamedAboveTheEndingPrompt)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= 12; ++n)
        lines.push_back("apples " + std::to_string(n) + ", " + std::to_string(n));
    read_backup(lines);
    for (const int record : {2, 11}) {
        SCOPED_TRACE(record);
        int status = 0;
        {
            const testing::ScopedFailingReads failing(
                {.ending = "/book1.IND", .at = std::to_string(record * record_length + 5)});
            status = run("wait 100\n", {"-N" + index(), "-A"});
        }
        EXPECT_EQ(status, 1);
        const std::string exit = screen("exit");
        EXPECT_TRUE(testing::contains(exit, "Can't read record " + std::to_string(record) +
                                                ", batch 1\nVELDOR finished:  -- Press any key"))
            << exit;
    }
}

// A merge that leaves a batch for a full disk ends with "Disk full ", the batch it left (whose
// report the last heading's, its references taking more than one record, replaced) and the
// prompt, each on a row of its own: the report the merge wrote there before does not show on
// behind the prompt. The main menu then says "Disk full".
TEST_F(EditSortMergeTest, AFailedMergesLastLineSharesItsRowWithNoReport)
{
    std::vector<std::string> lines = testing::harsh_index_lines(5000, 83);
    // The last heading of the last batch, with more references than a record holds.
    for (int page = 1; page <= 200; ++page)
        lines.push_back("Zymurgy, " + std::to_string(page * 3));
    read_backup(lines);
    sort_and_merge();
    {
        // The new files of the largest batches cannot be written whole.
        const testing::FileSizeLimit full(200000);
        ASSERT_EQ(run("wait 100\nEsc\nM\nwait 100\nS\nwait 500\nsnapshot merged\nEsc\n"
                      "wait 100\nsnapshot menu\nQ\nEnter\n",
                      {"-N" + index(), "-A"}),
                  1);
    }
    const std::string merged = screen("merged");
    std::istringstream rows(merged);
    std::string last;
    for (std::string row; std::getline(rows, row);)
        if (row.find("-- Press any key ==>") != std::string::npos)
            last = row;
    EXPECT_NE(merged.find("Disk full therefore batch "), std::string::npos) << merged;
    EXPECT_NE(merged.find("Disk full\n\nDisk full therefore batch 7 left unmerged\n\n"),
              std::string::npos)
        << merged;
    EXPECT_EQ(last, " -- Press any key ==>") << merged;
    EXPECT_EQ(bottom_line(screen("menu")), "Disk full") << screen("menu");
}

// A batch left unmerged stays named on the merge's last screen when a later batch's report
// (two headings the same except for case) takes the last report's place: under the closing
// line, over the report that replaced its own.
TEST_F(EditSortMergeTest, ABatchLeftStaysNamedWhenALaterReportTakesItsPlace)
{
    std::vector<std::string> lines = ant_lines();
    lines.insert(lines.end(), {"zebra, 18", "Zebra, 19"});
    read_backup(lines);
    // Sorted, not merged: the merge below meets both.
    ASSERT_EQ(run("wait 100\nEsc\nS\nwait 100\nS\nwait 500\nsnapshot sorted\nEsc\nwait 100\nQ\n"
                  "Enter\n",
                  {"-N" + index(), "-A"}),
              1);
    EXPECT_NE(screen("sorted").find("Sort completed"), std::string::npos) << screen("sorted");
    {
        // Batch 1's new file cannot be written whole; batch 10's, small, can.
        const testing::FileSizeLimit full(200000);
        ASSERT_EQ(run("wait 100\nEsc\nM\nwait 100\nS\nwait 500\nsnapshot merged\nEsc\n"
                      "wait 100\nQ\nEnter\n",
                      {"-N" + index(), "-A"}),
                  1);
    }
    const std::string merged = screen("merged");
    std::vector<std::string> rows;
    for (int row = 0; row < 25; ++row)
        rows.push_back(testing::dumped_screen_row(merged, row));
    const std::vector<std::string> last_rows = {
        "Disk full",
        "",
        "Disk full therefore batch 1 left unmerged",
        "",
        " -- Press any key ==>",
        "",
        "Index - " + index(),
        "zebra",
        "Zebra",
        "These entries are the same except for case"};
    EXPECT_EQ(std::vector<std::string>(rows.end() - 10, rows.end()), last_rows) << merged;
}

// A merge whose new file of a batch cannot be made, or put in the batch's place, leaves the
// batch as it was and says why as the system told it: a folder it may not write in, or one
// with no room for another name, on the batch's line, as its last line and on the main menu's
// bottom line. The first cases need a pass over the batch's new file (a see also merged goes
// back before more subheadings than the merge holds back, its place changed since the sort),
// whose own new file is refused; the others a batch merged in one pass, whose new file cannot be
// renamed, or a disk that fails as the new file is written, synced or renamed: named in the
// system's words, never a full disk.
TEST_F(EditSortMergeTest, AMergeThatCannotWriteItsFilesSaysWhy)
{
    const std::string permission = "Permission denied - index already open?";
    const std::string folder_full = "Disk or directory full";
    const std::string failing_disk = "Input/output error";
    const std::vector<std::string> one_pass = {"Ant, 5", "Ant, 7", "Apple, 9", "Apple ^see^ Pear"};
    // Only while the merge's first new file of the batch exists.
    const std::string merging = "book.$$$";
    const struct {
        const char* what;
        std::vector<std::string> lines;
        FailingReads files;
        std::string cause;
    } cases[] = {
        {"a pass's new file in a folder it may not write in", ant_lines(),
         {"", merging, "", "", "", "", "book1.IND.veldor-part-", "", "EACCES"}, permission},
        {"a pass's new file in a full folder", ant_lines(),
         {"", merging, "", "", "", "", "book1.IND.veldor-part-", "", "ENOSPC"}, folder_full},
        {"the rename on a read-only disk", one_pass,
         {"", merging, "", "", "", "", "", "/book1.IND", "EROFS"}, permission},
        {"the rename into a full folder", one_pass,
         {"", merging, "", "", "", "", "", "/book1.IND", "EDQUOT"}, folder_full},
        {"the rename on a failing disk", one_pass,
         {"", merging, "", "", "", "", "", "/book1.IND", "EIO"}, failing_disk},
        {"the new file's writes on a failing disk", one_pass,
         {"", merging, "", "", "", "", "", "", "EIO", "book.$$$"}, failing_disk},
        {"a pass's new file's writes on a failing disk", ant_lines(),
         {"", merging, "", "", "", "", "", "", "EIO", "book1.IND.veldor-part-"}, failing_disk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sorted_before_the_see_also_moves(c.lines);
        FailingReads files = c.files;
        files.whilst = (folder.path() / c.files.whilst).string();
        ASSERT_EQ(run_with_failing_reads("wait 100\nEsc\nM\nwait 100\nS\nwait 500\n"
                                         "snapshot merged\nEsc\nwait 100\nsnapshot menu\nQ\n"
                                         "Enter\n",
                                         {"-N" + index(), "-A"}, files),
                  1);
        const std::string merged = screen("merged");
        EXPECT_NE(merged.find(c.cause + " therefore batch 1 left unmerged"), std::string::npos)
            << merged;
        // The closing line is the message as the table writes it, a space at its end or not.
        const std::string closing = c.cause == permission ? c.cause : c.cause + " ";
        EXPECT_NE(merged.find(closing + " -- Press any key ==>"), std::string::npos) << merged;
        for (const char* not_met : {"Disk full", "Merging complete"})
            EXPECT_EQ(merged.find(not_met), std::string::npos) << merged;
        EXPECT_EQ(bottom_line(screen("menu")), c.cause) << screen("menu");
        // The sort before the merge put the batch in order; the merge changed nothing.
        std::vector<std::string> entries = c.lines;
        std::vector<std::string> records = batch_records(1);
        std::sort(entries.begin(), entries.end());
        std::sort(records.begin(), records.end());
        EXPECT_TRUE(records == entries);
    }
}

// A sort whose new file of a batch cannot be made in the index's folder, or written on a disk
// that fails, ends with the cause the system gave, not with a full disk, and leaves the batch
// as it was.
TEST_F(EditSortMergeTest, ASortThatCannotMakeItsFileSaysWhy)
{
    const std::vector<std::string> lines = {"Bee, 9", "Ant, 5", "Ant, 7"};
    // The batch's new file refused by the folder, or written on a disk that fails.
    FailingReads refused{""};
    refused.creates = "book1.IND.veldor-part-";
    refused.error = "EACCES";
    FailingReads failing_disk{""};
    failing_disk.writes = "book1.IND.veldor-part-";
    failing_disk.error = "EIO";
    const std::pair<FailingReads, std::string> cases[] = {
        {refused, "Permission denied - index already open?"},
        {failing_disk, "Input/output error"},
    };
    for (const auto& [files, cause] : cases) {
        SCOPED_TRACE(cause);
        read_backup(lines);
        const std::string batch = folder.read("book1.IND");
        ASSERT_EQ(run_with_failing_reads("wait 100\nEsc\nC\nwait 500\nsnapshot box\nEsc\n"
                                         "wait 100\nsnapshot finished\nEnter\n",
                                         {"-N" + index(), "-A"}, files),
                  1);
        const std::string box = screen("box");
        EXPECT_NE(box.find(cause), std::string::npos) << box;
        EXPECT_EQ(box.find("Disk"), std::string::npos) << box;
        EXPECT_NE(screen("finished").find("VELDOR finished"), std::string::npos)
            << screen("finished");
        EXPECT_TRUE(folder.read("book1.IND") == batch);
    }
}

// The keys of a merge with options: the check of cross-references on (Present), no tagging.
const std::string merge_checking_cross_references = "Esc\nM\nC\n1\nP\n2\nN\nEnter\nS\n";

// A merge whose new batch 12 (the cross-references it hands to the check) cannot be put in
// place says why as the system told it, in a box over its closing lines; the terminal shrunk
// while the box waits, the closing lines and the last report stay whole under it.
TEST_F(EditSortMergeTest, AMergeThatCannotPutItsCrossReferencesInPlaceSaysWhy)
{
    // Entries out of order: the merge leaves them and says so, and waits under its report.
    read_backup({"Bee ^see^ Wasp", "Bat, 5"});
    FailingReads files{""};
    files.renames = "/book12.IND";
    files.error = "EACCES";
    ASSERT_EQ(run_with_failing_reads("size 100 30\nwait 100\n" + merge_checking_cross_references +
                                         "wait 1000\nEsc\nwait 1000\nresize 80 25\nwait 100\n"
                                         "snapshot box\nEsc\nwait 1000\nEsc\nwait 100\nQ\nEnter\n",
                                     {"-N" + index(), "-A"}, files),
              1);
    const std::string box = screen("box");
    EXPECT_NE(box.find("Permission denied - index already open?"), std::string::npos) << box;
    EXPECT_EQ(box.find("Disk full"), std::string::npos) << box;
    std::vector<std::string> rows;
    for (int row = 0; row < 25; ++row)
        rows.push_back(testing::dumped_screen_row(box, row));
    EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end() - 2),
              (std::vector<std::string>{
                  "Index - " + index(),
                  "Merging batch 2: Number of entries 2 -- Not sorted so can't merge"}))
        << box;
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
        return row.rfind("Merging complete", 0) == 0;
    })) << box;
}

// The cross-reference check's report that cannot be made in the index's folder says why as
// the system told it, not that the disk is full; the old report stays.
TEST_F(EditSortMergeTest, ACrossReferenceReportThatCannotBeMadeSaysWhy)
{
    read_backup({"Bat, 5", "Bee ^see^ Bat", "Cow ^see^ Wasp"});
    sort_and_merge();
    folder.write("book.XRF", "an old report\r\n");
    FailingReads files{""};
    files.creates = "book.XRF";
    files.error = "EACCES";
    // Any key after the check opens its menu, and E leaves it.
    ASSERT_EQ(run_with_failing_reads("wait 100\n" + merge_checking_cross_references +
                                         "wait 1000\nsnapshot box\nEsc\nwait 1000\nx\nwait 100\nE\n"
                                         "wait 1000\nEsc\nQ\nEnter\n",
                                     {"-N" + index(), "-A"}, files),
              1);
    const std::string box = screen("box");
    EXPECT_NE(box.find("Wasp                      - Cow                      .. Not found"),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("Permission denied - index already open?"), std::string::npos) << box;
    EXPECT_EQ(box.find("Disk full"), std::string::npos) << box;
    EXPECT_EQ(folder.read("book.XRF"), "an old report\r\n");
}

// An index an earlier version sorted keeps headers that count its records as sorted, in an order
// this version no longer gives ("Route, 5" before "Route 66 ^see^ Zulu"). Opened, the index is
// said to need sorting again, once, and nothing takes its old order for sorted: Merge alone
// leaves the batch as it is; Combined sort and merge puts it in this version's order.
TEST_F(EditSortMergeTest, AnIndexSortedByAnEarlierVersionIsSortedAgain)
{
    read_backup({"Route 66 ^see^ Zulu", "Route, 5", "Zebra, 5"});
    std::string earlier(2 * record_length + record_length, '\0');
    const std::array<std::int32_t, 5> header = {header_word(8, 0), 3, 1, 0, 0};
    for (std::size_t i = 0; i < header.size(); ++i)
        store_le(earlier.data() + 4 * i, header[i]);
    const std::string first = "Route, 5";
    const std::string second = "Route 66 ^see^ Zulu";
    std::copy(first.begin(), first.end(), earlier.begin() + static_cast<std::ptrdiff_t>(record_length));
    std::copy(second.begin(), second.end(),
              earlier.begin() + static_cast<std::ptrdiff_t>(2 * record_length));
    folder.write("book8.IND", earlier);

    ASSERT_EQ(run("wait 100\nsnapshot opened\nEsc\nwait 100\nEsc\nM\nwait 100\nS\nwait 500\n"
                  "snapshot merged\nEsc\nwait 100\nQ\nEnter\n",
                  {"-N" + index(), "-A"}),
              1);
    EXPECT_TRUE(testing::contains(screen("opened"), "This index was sorted by an earlier version of VELDOR"))
        << screen("opened");
    EXPECT_TRUE(testing::contains(screen("merged"), "Not sorted so can't merge")) << screen("merged");
    EXPECT_EQ(batch_records(8), (std::vector<std::string>{first, second}));
    EXPECT_EQ(header_word(8, 8), 0);
    EXPECT_EQ(header_word(8, 16), SORT_ORDER_VERSION);

    // Said once: the headers now count nothing as sorted in this version's order.
    ASSERT_EQ(run("wait 100\nsnapshot again\nQ\nEnter\n", {"-N" + index(), "-A"}), 1);
    EXPECT_FALSE(testing::contains(screen("again"), "earlier version")) << screen("again");
    sort_and_merge();
    EXPECT_EQ(batch_records(8), (std::vector<std::string>{second, first}));
    expect_every_batch_sorted();
}

TEST_F(EditSortMergeTest, AReplaceAllAfterTheMergeChangesEachEntryOnce)
{
    read_backup(see_also_lines);
    sort_and_merge();
    EXPECT_EQ(batch_records(10),
              (std::vector<std::string>{
                  "Thast, 663, 2172",
                  "Thast, ^see also^ Agriculture of Trockfeack; Symend tykeawack",
                  "^Thast^, ^see also^ Breadi; Travels of Latnan",
                  "Thast toungvul, cegri, 37, 2241, 8677"}));
    // Automatic sort on: Inspect, Ctrl-A "ag" by "zag" forward, A for all.
    ASSERT_EQ(run("wait 100\nI\nwait 100\nCtrl+A\nwait 100\ntype ag\nEnter\nwait 100\n"
                  "type zag\nEnter\nwait 100\n+\nwait 100\na\nwait 100\nF1\nwait 100\nQ\nEnter\n",
                  {"-N" + index()}),
              1);
    // The record changed stays among its heading's records.
    EXPECT_EQ(batch_records(10),
              (std::vector<std::string>{
                  "Thast, 663, 2172",
                  "Thast, ^see also^ zagriculture of Trockfeack; Symend tykeawack",
                  "^Thast^, ^see also^ Breadi; Travels of Latnan",
                  "Thast toungvul, cegri, 37, 2241, 8677"}));
}

}  // namespace
}  // namespace veldor
