// The files vd9main writes, compared byte for byte with checked-in copies: a new index's
// definition and word lists at Exit and Save, and the hand-over file that Quick RTF leaves for
// the printing program. Headless runs keep time on a fake clock in UTC, so dates and times come
// out the same each run; only the test's folder, which is in paths, differs from run to run.

#include "indexdata/launcher_codes.h"

#include "binary_bytes.h"
#include "edit_program_fixture.h"
#include "expected_files.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace veldor {
namespace {

const std::string folder_name = "{folder}";

using testing::contains;

// A text file with the test's folder named "{folder}". The blanks that pad a line's columns
// follow the length of the path, so a line that named the folder keeps one blank of each run.
std::string text_with_folder_named(const std::string& text, const std::string& folder)
{
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        if (contains(line, folder)) {
            line.replace(line.find(folder), folder.size(), folder_name);
            std::string squeezed;
            for (const char c : line)
                if (c != ' ' || squeezed.empty() || squeezed.back() != ' ')
                    squeezed += c;
            line = squeezed;
        }
        out += line + (lines.eof() ? "" : "\n");
    }
    return out;
}

// A binary file whose counted strings (a 16-bit length, then the bytes) that begin with the
// test's folder have it named "{folder}", their lengths mended to match.
std::string counted_with_folder_named(std::string bytes, const std::string& folder)
{
    for (auto at = bytes.find(folder); at != std::string::npos; at = bytes.find(folder, at)) {
        const std::size_t length = at < 2 ? 0
                                          : static_cast<unsigned char>(bytes[at - 2]) |
                                                static_cast<unsigned char>(bytes[at - 1]) << 8;
        if (length < folder.size()) {
            at += folder.size();
            continue;
        }
        const std::string renamed = testing::BinaryBytes()
                                        .i16(static_cast<std::int64_t>(length - folder.size() +
                                                                       folder_name.size()))
                                        .raw(folder_name)
                                        .str();
        bytes.replace(at - 2, 2 + folder.size(), renamed);
        at += renamed.size() - 2;
    }
    return bytes;
}

using testing::expect_fixture;

using EditFilesTest = testing::EditProgramTest;

TEST_F(EditFilesTest, ExitAndSaveWritesTheDefinitionAndWordListsOfANewIndex)
{
    make_index();
    const std::string folder_path = folder.path().string();
    expect_fixture(text_with_folder_named(folder.read("book.vd9"), folder_path), "new_index.vd9");
    for (const char* list : {".kwd", ".rpl", ".ign", ".pairs", ".strings"}) {
        SCOPED_TRACE(list);
        expect_fixture(folder.read(std::string("book") + list), std::string("new_index") + list);
    }
    // At 80 x 25 "Saving index!" stands higher than on a taller screen, so that the time summary
    // under it ends just above the last prompt.
    const std::string exit = screen("exit");
    EXPECT_TRUE(contains(exit, "Saving index!\n\nTime spent using VELDOR was 0 hr, 0 min, 0 "
                               "seconds\n\nTotal time"))
        << exit;
    EXPECT_TRUE(contains(exit, "\n\n\nFinishing current index ..\nVELDOR finished:")) << exit;
}

TEST_F(EditFilesTest, QuickRtfHandsTheIndexToThePrintingProgram)
{
    make_index();
    EXPECT_EQ(run("F\n", {"-N" + index()}), EXIT_QUICK_RTF);
    EXPECT_TRUE(contains(screen("exit"), "Loading printing subprogram")) << screen("exit");
    expect_fixture(counted_with_folder_named(folder.read("book.tmp"), folder.path().string()),
                   "quick_rtf.tmp");
}

}  // namespace
}  // namespace veldor
