// vd9print's word-processor files run headless over the fixture index: the W command, the quick
// RTF and text files of F and T and of the launcher's -R and -T, a viewer started on the file,
// a missing prepared file and a file that cannot be written whole. The definitions and quick
// setup files they use are small ones the test writes with the program's own savers.
//
// Between entries the output takes any waiting key as a possible interrupt, so a key meant for
// a later prompt follows a pause in the scripts ("wait"), as a user's would.

#include "expected_files.h"
#include "failing_reads.h"
#include "print_program_fixture.h"
#include "quick_file_entries.h"
#include "word_processor.h"
#include "wp_definition_file.h"

#include "codes/definition_files.h"
#include "state/entry_buffer.h"
#include "options/layout_file.h"
#include "options/layout_options.h"
#include "codes/replacement_codes.h"

#include "indexdata/entry_batches.h"
#include "sortmerge/merge_settings.h"
#include "indexdata/launcher_codes.h"
#include "platform/code_pages.h"
#include "platform/process.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using Definition = testing::WpDefinition;

// F, and the key the finished window waits for.
constexpr const char* F_SCRIPT = "F\nwait 100\nEnter\n";
// W with the proposed name and heading, and the key after the file is made.
constexpr const char* W_SCRIPT = "W\nEnter\nEnter\nwait 100\nEnter\n";
// S with the proposed name ("book.LAY") and description.
constexpr const char* SAVE_LAYOUT = "S\nEnter\nEnter\n";

class PrintWpFilesTest : public testing::PrintProgramTest {
protected:
    void write_definition(const std::string& file, const Definition& definition)
    {
        testing::write_wp_definition(folder, file, definition);
    }

    // The user's own definition, which vd9print loads at start.
    void write_user_definition(Definition definition)
    {
        definition.name = "Mine";
        write_definition("default9.vwp", definition);
    }

    // The prepared files of both quick files: a tiny RTF and a plain text definition, each with
    // a quick setup file that leaves the lines unwrapped.
    void write_prepared_files()
    {
        write_definition("RTFDEFAULT.VWP", {"Quick RTF", "rtf", WP_TYPE_USER_DEFINED, 0,
                                            "no-such-viewer", "{\\rtf1 "});
        write_definition("TXTDEFAULT.VWP", {"Quick text", "txt"});
        for (const char* kind : {"RTF", "TXT"})
            folder.write(std::string(kind) + "DEFAULT.QSU",
                         std::string("; Quick ") + kind + "\r\nRIGHT_MARGIN 250\r\n");
    }

    // The index of the quick-file entries, with copies of the prepared files the build puts in
    // the program folder beside it, where the program looks first (it opens them unshared).
    void make_quick_file_index(
        const std::vector<std::string>& entries = testing::quick_file_entries())
    {
        std::map<int, std::vector<std::string>> batches;
        for (const std::string& entry : entries)
            batches[entry_batch(entry)].push_back(entry);
        make_index(7, batches);
        for (const char* name : {"RTFDEFAULT.VWP", "TXTDEFAULT.VWP", "RTFDEFAULT.QSU",
                                 "TXTDEFAULT.QSU", "rtfv9init.txt"})
            fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name,
                          fs::copy_options::overwrite_existing);
    }

    // A file made of the quick-file index as the expected files hold it: the heading's index
    // path as "@INDEX@", and the date day first (the fixture's country writes the month first).
    std::string with_marks(std::string made) const
    {
        const std::string path = path_in_heading();
        if (const auto at = made.find(path); at != std::string::npos)
            made.replace(at, path.size(), "@INDEX@");
        const std::string month_first = "@INDEX@ 11-14-2023";
        if (const auto at = made.find(month_first); at != std::string::npos)
            made.replace(at, month_first.size(), "@INDEX@ 14-11-2023");
        return made;
    }

    // The expected quick file of `kind` ("RTF" or "TXT") of the quick-file index.
    static std::string expected_quick_file(const std::string& kind)
    {
        return testing::read_whole_file(std::string(VELDOR_PREPARED_EXPECTED) + "/fruit." +
                                        kind);
    }

    // A shell script in the folder that writes its arguments, one a line, to "viewer.log".
    std::string recording_viewer()
    {
        const std::string part = folder / "viewer.part";
        folder.write("viewer", "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done"
                               " > \"" + part + "\"\nmv \"" + part + "\" \"" +
                                   folder / "viewer.log" + "\"\n");
        fs::permissions(folder / "viewer", fs::perms::owner_all);
        return folder / "viewer";
    }

    // The viewer's log once it is there (the viewer runs on its own), or empty after `ms`.
    std::string viewer_log(int ms) const
    {
        for (int waited = 0; waited < ms && !fs::exists(folder / "viewer.log"); waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return folder.read("viewer.log");
    }

    std::string quick_text_file() const { return folder.read("book.000.TXT"); }
    std::string quick_rtf_file() const { return folder.read("book.000.RTF"); }
    // The one PDF file printed, as text.
    std::string printed_text() const
    {
        std::string text;
        for (const auto& entry : fs::directory_iterator(folder / "pdf"))
            EXPECT_EQ(plat::proc::run_filter({"pdftotext", entry.path().string(), "-"}, {}, &text,
                                             20000),
                      0);
        return text;
    }
    std::string viewed_text() const { return screen("view"); }

    // The names in the folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // The names the program added to `before` (its screen dump and script position aside).
    std::vector<std::string> added_since(const std::vector<std::string>& before) const
    {
        std::vector<std::string> added;
        for (const std::string& name : names())
            if (std::find(before.begin(), before.end(), name) == before.end() &&
                name != "dump.txt" && name != "script.txt.pos")
                added.push_back(name);
        return added;
    }
};

using testing::contains;

TEST_F(PrintWpFilesTest, EachQuickFileTakesTheNextNumberAndTheUsersDefinitionComesBack)
{
    make_index(7);
    write_prepared_files();
    write_user_definition({"", "rtf"});
    folder.write("script.txt", "");
    const std::vector<std::string> before = names();
    ASSERT_EQ(run_on_index(std::string(F_SCRIPT) + F_SCRIPT + "snapshot menu\nM\n"), 0)
        << folder.read("dump.txt");
    const std::vector<std::string> made = {"book.000.RTF", "book.001.RTF", "book.HED"};
    EXPECT_EQ(added_since(before), made);
    const std::string rtf = folder.read("book.000.RTF");
    EXPECT_TRUE(rtf.starts_with("{\\rtf1 ")) << rtf;
    EXPECT_TRUE(contains(rtf, "\r\ncherries  22\r\n")) << rtf;
    EXPECT_EQ(folder.read("book.001.RTF"), rtf);
    EXPECT_TRUE(contains(screen("menu"), "Current word processor: Mine")) << screen("menu");
}

TEST_F(PrintWpFilesTest, TheLaunchersSwitchesMakeTheQuickFileAndGoBack)
{
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        const char* missing;  // a prepared file taken away
        std::vector<std::string> made;
        std::int16_t status;  // written back
    };
    const std::vector<Case> cases = {
        {"-R", {"-R"}, nullptr, {"book.000.RTF", "book.HED"}, EXIT_PRINT},
        {"-T", {"-T"}, nullptr, {"book.000.TXT", "book.HED"}, EXIT_PRINT},
        {"-R wins over -T", {"-T", "-R"}, nullptr, {"book.000.RTF", "book.HED"}, EXIT_PRINT},
        {"no file made: the status read", {"-R"}, "RTFDEFAULT.QSU", {}, EXIT_QUICK_RTF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : names())
            fs::remove(folder / name);
        const std::string written_back = make_index(c.status);
        make_index(EXIT_QUICK_RTF);
        write_prepared_files();
        if (c.missing)
            fs::remove(folder / c.missing);
        folder.write("script.txt", "");
        const std::vector<std::string> before = names();
        // The key closes the finished window or the message; the menu would want another.
        ASSERT_EQ(run_on_index(c.missing ? "Enter\n" : "wait 100\nEnter\n", c.switches), 0)
            << folder.read("dump.txt");
        EXPECT_EQ(added_since(before), c.made);
        EXPECT_TRUE(handover() == written_back);
    }
}

TEST_F(PrintWpFilesTest, AQuickFileWaitsInItsWindowWithoutTheMenu)
{
    make_index(EXIT_QUICK_RTF);
    write_prepared_files();
    EXPECT_NE(run_on_index("", {"-R"}), 0);
    const std::string waiting = screen("exit");
    EXPECT_TRUE(contains(waiting, "Making File: " + folder / "book.000.RTF")) << waiting;
    EXPECT_TRUE(contains(waiting, "File created, Press any key ==> ")) << waiting;
    EXPECT_FALSE(contains(folder.read("dump.txt"), "O U T P U T"));
}

// Any key the user presses closes the finished window, one the code page lacks too (the euro
// sign, an emoji, a CJK character): the run ends there instead of waiting on for a key past the
// script's end.
TEST_F(PrintWpFilesTest, AnyKeyClosesTheFinishedWindow)
{
    for (const char* key : {"Enter", "type \u20ac", "type \U0001F600", "type \u4e2d"}) {
        SCOPED_TRACE(key);
        make_index(EXIT_QUICK_RTF);
        write_prepared_files();
        folder.write("script.txt", "");
        EXPECT_EQ(run_on_index("wait 100\n" + std::string(key) + "\n", {"-R"}), 0)
            << folder.read("dump.txt");
    }
}

TEST_F(PrintWpFilesTest, AMissingPreparedFileLeavesTheUsersSettingsAndNoFiles)
{
    // The user's layout, different from the defaults and from what the quick setup file sets.
    reset_layout_options();
    RIGHT_MARGIN = 50;
    LAY_DESC = "My layout";
    ASSERT_TRUE(write_layout_file(folder / "default9.lay"));
    reset_layout_options();
    std::string script = std::string(SAVE_LAYOUT) + "F\nsnapshot missing\nEnter\nsnapshot menu\nS\n";
    script += "Backspace*8\ntype after.LAY\nEnter\nEnter\nM\n";
    for (const char* missing : {"RTFDEFAULT.QSU", "RTFDEFAULT.VWP"}) {
        SCOPED_TRACE(missing);
        make_index(7);
        write_prepared_files();
        write_user_definition({"", "rtf"});
        fs::remove(folder / missing);
        fs::remove(folder / "book.LAY");
        fs::remove(folder / "after.LAY");
        folder.write("script.txt", "");
        const std::vector<std::string> before = names();
        ASSERT_EQ(run_on_index(script), 0) << folder.read("dump.txt");
        EXPECT_TRUE(contains(screen("missing"), "Can't load file")) << screen("missing");
        EXPECT_TRUE(contains(screen("missing"), missing)) << screen("missing");
        EXPECT_TRUE(contains(screen("menu"), "Current word processor: Mine")) << screen("menu");
        EXPECT_TRUE(contains(screen("menu"), "Current Layout: My layout")) << screen("menu");
        const std::vector<std::string> made = {"after.LAY", "book.LAY"};
        EXPECT_EQ(added_since(before), made);
        EXPECT_FALSE(folder.read("book.LAY").empty());
        EXPECT_TRUE(folder.read("after.LAY") == folder.read("book.LAY"));
    }
}

TEST_F(PrintWpFilesTest, WordPerfectFilesEndTheirLinesInALineFeed)
{
    make_index(7);
    write_user_definition({"", "wpf", 5});
    ASSERT_EQ(run_on_index(std::string(W_SCRIPT) + SAVE_LAYOUT + "M\n"), 0)
        << folder.read("dump.txt");
    const std::string file = folder.read("book.wpf");
    EXPECT_TRUE(contains(file, "\napples  3\napricots")) << file;
    EXPECT_FALSE(contains(file, "\r")) << file;
    EXPECT_TRUE(file.ends_with("melons  40\n")) << file;
    // The line end stays for the rest of the run: the layout saved afterwards holds it.
    load_layout_bytes(folder.read("book.LAY"));
    EXPECT_EQ(WPLNFD, "\n");
    reset_layout_options();
    // A new file gets the permissions new files get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(folder / "book.wpf").permissions(),
              static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(PrintWpFilesTest, TheViewerIsStartedOnTheFileWhenTheDefinitionAsks)
{
    for (const std::int16_t auto_open : {1, 0}) {
        SCOPED_TRACE(auto_open);
        make_index(7);
        fs::remove(folder / "viewer.log");
        fs::remove(folder / "book.rtf");
        const std::string viewer = recording_viewer();
        write_user_definition({"", "rtf", WP_TYPE_USER_DEFINED, auto_open, viewer});
        ASSERT_EQ(run_on_index(std::string(W_SCRIPT) + "M\n"), 0) << folder.read("dump.txt");
        EXPECT_TRUE(fs::exists(folder / "book.rtf"));
        EXPECT_EQ(viewer_log(auto_open == 1 ? 5000 : 300),
                  auto_open == 1 ? viewer + "\n" + folder / "book.rtf" + "\n" : "");
    }
}

TEST_F(PrintWpFilesTest, AFileThatCannotBeWrittenWholeLeavesTheOldOne)
{
    std::vector<std::string> entries;
    for (int i = 1000; i < 3000; ++i)
        entries.push_back("apples " + std::to_string(i) + ", " + std::to_string(i));
    make_index(7, {{1, entries}});
    write_user_definition({"", "rtf", WP_TYPE_USER_DEFINED, 1, recording_viewer()});
    const std::string old_file = "the file that was there\r\n";
    folder.write("book.rtf", old_file);
    // The program under a limit of its file sizes that the new file passes, its screens and
    // small files do not.
    folder.write("limited", "#!/bin/sh\nexec prlimit --fsize=16384 \"" + program() +
                                "\" \"$@\"\n");
    fs::permissions(folder / "limited", fs::perms::owner_all);
    // The message waits for Esc, once the file has been tried.
    ASSERT_EQ(run_in_folder(folder / "limited",
                            "W\nEnter\ntype y\nEnter\nwait 100\nsnapshot message\nEsc\n"
                            "wait 100\nEnter\nM\n",
                            {"-N" + index()}),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("message"), "Can't use this file name")) << screen("message");
    EXPECT_EQ(folder.read("book.rtf"), old_file);
    for (const std::string& name : names())
        EXPECT_FALSE(name.starts_with("book.rtf.")) << name;
    EXPECT_EQ(viewer_log(300), "");
}

// A read of a batch that gives part of its block and then fails, a fault of the disk that
// passes, ends the output with "Can't read file" and nothing made: read on, the records after
// the part would begin inside a record, and entries would be missing from a file, printed pages
// or a screen said to be complete.
TEST_F(PrintWpFilesTest, AReadThatGivesPartOfItsBlockAndFailsEndsTheOutputWithItsMessage)
{
    // Records long enough that a read-ahead block holds a few: the read of a later block,
    // after the first pages, fails inside an entry's text, where the rest of the part read
    // would begin.
    record_size = 3000;
    std::vector<std::string> entries;
    for (int i = 100; i < 300; ++i)
        entries.push_back("apples " + std::to_string(i) + ", " + std::to_string(i));
    const testing::ScopedEnvironment printer("VELDOR_PRINTER", "pdf");
    const testing::ScopedEnvironment pdf_folder("VELDOR_PDF_DIR", folder / "pdf");
    std::string pages;
    for (int page = 0; page < 12; ++page)
        pages += "wait 100\nEnter\n";
    struct Case {
        const char* what;
        std::vector<std::string> switches;
        std::string script;
    };
    const std::vector<Case> cases = {
        {"quick text", {"-T"}, "wait 100\nEnter\n"},
        {"quick RTF", {"-R"}, "wait 100\nEnter\n"},
        {"print", {}, "P\nEnter\nEnter\nEnter\nwait 100\nEnter\n"},
        {"view", {}, "V\n" + pages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "pdf");
        fs::create_directory(folder / "pdf");
        make_index(7, {{1, entries}});
        write_prepared_files();
        folder.write("script.txt", "");
        const std::vector<std::string> before = names();
        const std::string handed_over = handover();
        int status = 0;
        {
            const testing::ScopedFailingReads failing({.ending = "/book1.IND",
                                                       .at = std::to_string(3000 * 100 + 3),
                                                       .times = "2",
                                                       .as = "part"});
            status = run_on_index(c.script, c.switches);
        }
        EXPECT_EQ(status, 1) << folder.read("dump.txt");
        EXPECT_TRUE(contains(screen("exit"), "Can't read file")) << screen("exit");
        for (const std::string& name : added_since(before))
            EXPECT_EQ(name, "book.HED");
        EXPECT_TRUE(fs::is_empty(folder / "pdf"));
        EXPECT_TRUE(handover() == handed_over);
    }
}

// Entries typed under code page 850 with a letter code page 437 lacks (the O with a stroke is
// kept as 0x9D, which 437 shows as a yen sign) have no first letter once 437 is chosen: each
// output writes every other entry, after them too, and names them in a message. The first of
// them ended the output, pears and wassailing were missing, and the file was said to be made.
// Others 437 files under a letter of another batch: O with a grave accent (0xE3) under P, as
// pi, O with an acute accent (0xE0) under A, as alpha, o with a tilde (0xE4) under S, as
// sigma. Taken for the next letter, each ended its own, and the rest of its batch was lost
// (olives, oranges, owls) or named as filed out of place (pears).
TEST_F(PrintWpFilesTest, EntriesTheCodePageFilesUnderNoLetterAreNamedAndTheRestWritten)
{
    folder.write("veldor.ini", "   80\t; console screen width\r\n"
                               "   25\t; console screen height\r\n"
                               "  437\t; active code page\r\n"
                               "    0\t; font size\r\n");
    const testing::ScopedEnvironment printer("VELDOR_PRINTER", "pdf");
    const testing::ScopedEnvironment pdf_folder("VELDOR_PDF_DIR", folder / "pdf");
    struct Case {
        const char* what;
        std::vector<std::string> switches;
        std::string script;
        // What the output wrote, as text.
        std::function<std::string()> written;
    };
    const std::vector<Case> cases = {
        {"quick text", {"-T"}, "wait 100\nsnapshot left\nEnter\nwait 100\nEnter\n",
         [this] { return quick_text_file(); }},
        {"quick RTF", {"-R"}, "wait 100\nsnapshot left\nEnter\nwait 100\nEnter\n",
         [this] { return quick_rtf_file(); }},
        {"print", {}, "P\nEnter\nEnter\nEnter\nwait 100\nsnapshot left\nEnter\nwait 100\nEnter\nM\n",
         [this] { return printed_text(); }},
        {"view", {}, "V\nwait 100\nsnapshot view\nEnter\nwait 100\nsnapshot left\nEnter\nM\n",
         [this] { return viewed_text(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "pdf");
        fs::create_directory(folder / "pdf");
        make_index(7, {{1, {"apples, 1"}},
                       {7, {"\xE3lafur, 6", "olives, 2", "oranges, 4", "\x9Drsted, 140",
                            "\xE0scar, 5", "\x9Dstergaard, 57", "\xE4tzi, 8", "owls, 7"}},
                       {8, {"pears, 3"}},
                       {10, {"wassailing, 9"}}});
        write_prepared_files();
        ASSERT_EQ(run_on_index(c.script, c.switches), 0) << folder.read("dump.txt");
        const std::string written = c.written();
        for (const char* entry : {"apples", "olives", "oranges", "owls", "pears", "wassailing"})
            EXPECT_TRUE(contains(written, entry)) << entry << "\n" << written;
        for (const char* entry : {"rsted", "lafur", "scar", "tzi"})
            EXPECT_FALSE(contains(written, entry)) << entry << "\n" << written;
        const std::string left = screen("left");
        for (const char* named :
             {"5 entries left out: code page 437", "\u00A5rsted, 140", "\u00A5stergaard, 57",
              "\u03C0lafur, 6", "\u03B1scar, 5", "\u03A3tzi, 8"})
            EXPECT_TRUE(contains(left, named)) << named << "\n" << left;
    }
}

// Entries typed and sorted under code page 437, then printed under 850: theta (0xE9) reads as U
// with an acute accent, tau (0xE7) as a thorn, filed under U and Z, both in the batch they are
// kept in but before "tea". Each is written under its own letter and every other entry under
// its own; nothing is left out. The first letter found was taken for the batch's first one, and
// the entries of the letters before it were named as left out and dropped.
TEST_F(PrintWpFilesTest, AnEntryOutOfItsLettersOrderWithinItsBatchIsWrittenUnderItsLetter)
{
    folder.write("veldor.ini", "   80\t; console screen width\r\n"
                               "   25\t; console screen height\r\n"
                               "  850\t; active code page\r\n"
                               "    0\t; font size\r\n");
    struct Case {
        std::vector<std::string> stored;
        // The letters and entries written, in order, as the quick text file holds them.
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {{"\xE9 notation, 3", "tea, 1", "Ulm, 8", "Zebra, 10"},
         {"T", "tea  1", "U", "\xE9 notation  3", "Ulm  8", "Z", "Zebra  10"}},
        {{"\xE7 lepton, 2", "tea, 1", "tree, 4", "Ulm, 8", "veal, 6", "Zebra, 10"},
         {"T", "tea  1", "tree  4", "U", "Ulm  8", "V", "veal  6", "Z", "\xE7 lepton  2",
          "Zebra  10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.front());
        fs::remove(folder / "book.000.TXT");
        make_index(7, {{10, c.stored}});
        write_prepared_files();
        folder.write("TXTDEFAULT.QSU", "; Quick TXT\r\nRIGHT_MARGIN 250\r\nHEAD_LETTER 1\r\n");
        ASSERT_EQ(run_on_index("wait 100\nsnapshot left\nEnter\nwait 100\nEnter\n", {"-T"}), 0)
            << folder.read("dump.txt");
        std::vector<std::string> written;
        for (const std::string& line : testing::lines_of(testing::without(quick_text_file(), "\r")))
            if (!line.empty() && !contains(line, "book"))
                written.push_back(line);
        EXPECT_EQ(written, c.written) << quick_text_file();
        EXPECT_FALSE(contains(screen("left"), "left out")) << screen("left");
        ASSERT_EQ(run_on_index("V\nwait 100\nsnapshot view\nEnter\nwait 100\nsnapshot left\n"
                               "Enter\nM\n"),
                  0)
            << folder.read("dump.txt");
        // View's layout has no letter headings: its entries, in the same order.
        const std::string view = screen("view");
        std::size_t at = 0;
        for (const std::string& line : c.written) {
            if (line.size() == 1)
                continue;
            const std::string shown = plat::cp::to_utf8(850, line);
            const std::size_t found = view.find(shown, at);
            EXPECT_NE(found, std::string::npos) << shown << "\n" << view;
            at = found == std::string::npos ? at : found + shown.size();
        }
        EXPECT_FALSE(contains(screen("left"), "left out")) << screen("left");
    }
}

// Two-column pages keep each left column in the page file until its right column is written
// beside it (View shows one column): a read of that file that fails, or that meets the file's
// end before the bytes written, ends the output with its reason and nothing made. Taken for the
// column's end, it lost the left column of a file or of printed pages said to be made.
TEST_F(PrintWpFilesTest, AFailedReadOfTheTwoColumnPageFileEndsTheOutputWithItsReason)
{
    std::vector<std::string> entries;
    for (int i = 10; i < 70; ++i)
        entries.push_back("salt" + std::to_string(i) + ", " + std::to_string(i));
    const std::string two_columns = "TWO_COLUMN 1\r\nPAGE_LENGTH 20\r\nRIGHT_MARGIN 30\r\n";
    const testing::ScopedEnvironment printer("VELDOR_PRINTER", "pdf");
    const testing::ScopedEnvironment pdf_folder("VELDOR_PDF_DIR", folder / "pdf");
    struct Case {
        const char* what;
        std::vector<std::string> switches;
        std::string script;
    };
    const std::vector<Case> cases = {
        {"quick text", {"-T"}, "wait 100\nEnter\n"},
        {"quick RTF", {"-R"}, "wait 100\nEnter\n"},
        {"print", {}, "P\nEnter\nEnter\nEnter\nwait 100\nEnter\n"},
    };
    // An error, the file's end met at once, or a line and a half read before an error.
    const std::vector<testing::FailingReads> reads = {
        {.ending = "/VELTEMP.$$$"},
        {.ending = "/VELTEMP.$$$", .as = "end"},
        {.ending = "/VELTEMP.$$$", .at = "12", .as = "part"},
    };
    for (const Case& c : cases)
    for (const testing::FailingReads& read : reads) {
        SCOPED_TRACE(c.what + (" " + read.as + read.at));
        fs::remove_all(folder / "pdf");
        fs::create_directory(folder / "pdf");
        fs::remove(folder / "book.HED");
        make_index(7, {{9, entries}});
        write_prepared_files();
        for (const char* kind : {"RTF", "TXT"})
            folder.write(std::string(kind) + "DEFAULT.QSU", "; Two columns\r\n" + two_columns);
        folder.write("columns.qsu", "; Two columns\r\n" + two_columns);
        folder.write("script.txt", "");
        const std::vector<std::string> before = names();
        int status = 0;
        {
            const testing::ScopedFailingReads failing(read);
            status = run_on_index(c.switches.empty() ? "Q\nB\ntype columns.qsu\nEnter\nEnter\n" +
                                                           c.script
                                                     : c.script,
                                  c.switches);
        }
        EXPECT_EQ(status, 1) << folder.read("dump.txt");
        EXPECT_TRUE(contains(screen("exit"), "Can't read the two-column page file " +
                                                 folder / "VELTEMP.$$$"))
            << screen("exit");
        for (const std::string& name : added_since(before))
            EXPECT_EQ(name, "book.HED");
        EXPECT_TRUE(fs::is_empty(folder / "pdf"));
    }
}

// The quick files of the launcher's switches, made with the prepared files the build puts in
// the program folder, are the files the prepared settings are checked against; the heading's
// index path stands as "@INDEX@" there.
TEST_F(PrintWpFilesTest, TheLaunchersQuickFilesAreTheExpectedFiles)
{
    make_quick_file_index();
    for (const auto& [option, kind] : {std::pair<std::string, std::string>{"-R", "RTF"},
                                       {"-T", "TXT"}}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(run_on_index("wait 100\nEnter\n", {option}), 0);
        EXPECT_EQ(with_marks(folder.read("book.000." + kind)), expected_quick_file(kind));
    }
}

// With no word-processor definition loaded, the program's own settings would write the RTF
// header and then plain lines, which no word processor reads as meant: W makes the file as RTF
// with the quick RTF file's definition and setup, in the pages of the user's own layout (two
// columns here, which the quick RTF file's setup set back to one), says what it used, and
// gives the user's settings back. The file reads in a word processor as the quick text file
// made in the same layout.
TEST_F(PrintWpFilesTest, WithoutADefinitionWMakesAnRtfFileInTheUsersLayout)
{
    const testing::WordProcessor soffice(folder);
    if (!soffice.present()) {
        if (testing::WordProcessor::required())
            FAIL() << "soffice is missing (scripts/install_packages.sh test installs it)";
        GTEST_SKIP() << "soffice is missing";
    }
    const std::string layout = "TWO_COLUMN 1\r\nPAGE_LENGTH 20\r\nRIGHT_MARGIN 30\r\n";
    reset_layout_options();
    TWO_COLUMN = 1;
    PAGE_LENGTH = 20;
    RIGHT_MARGIN = 30;
    LAY_DESC = "Two columns";
    ASSERT_TRUE(write_layout_file(folder / "default9.lay"));
    reset_layout_options();
    std::vector<std::string> entries;
    for (int i = 10; i < 40; ++i)
        entries.push_back("salt" + std::to_string(i) + ", " + std::to_string(i));
    make_quick_file_index(entries);

    ASSERT_EQ(run_on_index("W\nEnter\nEnter\nwait 100\nsnapshot made\nEnter\nsnapshot menu\nM\n"),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("made"), "No word processor definition loaded: made as RTF with "
                                         "RTFDEFAULT.VWP\nin your layout: Two columns"))
        << screen("made");
    EXPECT_TRUE(contains(screen("menu"), "Current word processor: unknown")) << screen("menu");
    EXPECT_TRUE(contains(screen("menu"), "Current Layout: Two columns")) << screen("menu");
    const std::string rtf = folder.read("book.rtf");
    EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf;

    folder.write("TXTDEFAULT.QSU",
                 testing::read_whole_file(std::string(VELDOR_BIN_DIR) + "/TXTDEFAULT.QSU") + layout);
    ASSERT_EQ(run_on_index("wait 100\nEnter\n", {"-T"}), 0) << folder.read("dump.txt");
    const std::vector<std::string> expected = testing::lines_of(quick_text_file());
    // Two columns side by side.
    EXPECT_TRUE(std::ranges::any_of(expected, [](const std::string& line) {
        return line.starts_with("salt10  10 ") && line.ends_with("salt29  29");
    })) << quick_text_file();
    const std::string text = soffice.convert("book.rtf", "txt:Text");
    EXPECT_EQ(testing::lines_of(testing::as_plain_text(text)), expected);
}

// The quick RTF file written in each code page the index may be kept in reads back in a word
// processor as the index's own words: a character of the code page and one written as a
// replacement code, whichever of the two each code page has. A veldor.ini that names Windows
// 1252 leaves the programs in 850, and the index is kept in 850.
TEST_F(PrintWpFilesTest, AQuickRtfFileReadsBackAsTheIndexsWordsInEachCodePage)
{
    const testing::WordProcessor soffice(folder);
    if (!soffice.present()) {
        if (testing::WordProcessor::required())
            FAIL() << "soffice is missing (scripts/install_packages.sh test installs it)";
        GTEST_SKIP() << "soffice is missing";
    }
    struct Case {
        int code_page;         // in veldor.ini
        std::string alpha;     // the Greek small alpha
        std::string o_stroke;  // the capital O with a stroke
    };
    const Case cases[] = {
        {437, "\xE0", "O{[/]}"},
        {850, "[alpha]", "\x9D"},
        {1252, "[alpha]", "\x9D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code_page);
        fs::remove(folder / "book.000.RTF");
        make_quick_file_index(
            {"enzyme " + c.alpha + "-amylase, 3", "Hans " + c.o_stroke + "stergaard, 8"});
        folder.write("veldor.ini", "   80\t; console screen width\r\n"
                                   "   25\t; console screen height\r\n"
                                   "  " + std::to_string(c.code_page) +
                                       "\t; active code page\r\n"
                                       "    0\t; font size\r\n");
        ASSERT_EQ(run_on_index("wait 100\nEnter\n", {"-R"}), 0) << folder.read("dump.txt");
        const std::string text =
            testing::as_plain_text(soffice.convert("book.000.RTF", "txt:Text"));
        EXPECT_TRUE(contains(text, "\nenzyme \u03B1-amylase  3\n")) << text;
        EXPECT_TRUE(contains(text, "\nHans \u00D8stergaard  8\n")) << text;
    }
}

// The settings of the editing program's merge a test hands over with the index.
class PrintMergeSettingsTest : public PrintWpFilesTest {
protected:
    void handover_settings() override { merge_settings(); }
    std::function<void()> merge_settings = [] {};
};

// An entry written with its page references before its see also, under "To end" or left so
// for a re-merge to move its see also to the start: the output takes the page references where
// the merge reads them, the entry's heading alone its heading, under every placement.
TEST_F(PrintMergeSettingsTest, PageReferencesBeforeASeeAlsoAreTheEntrysUnderARemerge)
{
    const std::vector<std::string> entries = {"Whales, 2, 5, ^see also^ Dolphins",
                                              "Whales, blue, 7"};
    std::map<std::string, std::string> made;
    for (const auto& [what, settings] :
         std::vector<std::pair<std::string, std::function<void()>>>{
             {"to end", [] { SEE_TYPE = 2; }},
             {"re-merge to beginning", [] { SEE_TYPE = 1; RE_MERGE = 1; }},
             {"re-merge separate", [] { SEE_TYPE = 0; RE_MERGE = 1; }}}) {
        SCOPED_TRACE(what);
        merge_settings = settings;
        make_quick_file_index(entries);
        fs::remove(folder / "book.000.TXT");
        ASSERT_EQ(run_on_index("wait 100\nEnter\n", {"-T"}), 0);
        made[what] = quick_text_file();
        EXPECT_TRUE(contains(made[what], "\nWhales  2, 5, see also Dolphins\n   blue  7\n"))
            << made[what];
    }
    EXPECT_EQ(made["re-merge to beginning"], made["to end"]);
    EXPECT_EQ(made["re-merge separate"], made["to end"]);
}

}  // namespace
}  // namespace veldor
