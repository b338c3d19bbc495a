/*
 * Checks the record order that sort_file_list leaves, the line it puts on the screen, and what the
 * list's accessors give inside and outside the list. The sorting tests fill the fixture's fresh
 * list through add, sort it, and compare the names that order() joins into one string.
 */
#include "console/file_list_sort.h"

#include "console_fixture.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

class FileListSortTest : public testing::ConsoleTest {
protected:
    void add(const std::string& name, bool folder, std::int64_t size, std::int64_t time)
    {
        // A failed assertion here ends only this helper, and the test that called it goes on
        // without the record.
        plat::fs::FoundFile f;
        f.name = name;
        f.attributes = folder ? plat::fs::ATTR_DIRECTORY : plat::fs::ATTR_ARCHIVE;
        f.size = size;
        f.write_time = time;
        ASSERT_EQ(file_list_add(*list, f, "/x"), 0);
    }
    std::string order() const
    {
        // A space follows each name, the last one too, so expected strings end in a space.
        std::string out;
        for (const auto& r : list->files)
            out += r.find.name + " ";
        return out;
    }
    std::unique_ptr<FileList> list = file_list_create(0);
};

TEST_F(FileListSortTest, OrdersWithFoldersAtEitherEnd)
{
    add("beta", false, 30, 300);
    add("Zeta", true, 0, 100);
    add("alpha", false, 10, 200);
    add("Gamma", false, 20, 100);
    add("delta", true, 0, 400);
    struct Case {
        int key, descending, folder_order;
        const char* want;
    };
    // The cases sort the same list one after another. No two records tie under these keys, so the
    // order left by the case before cannot show through. Descending reverses the folders' end as
    // well: folder order 0 puts them last ascending but first descending.
    const Case cases[] = {
        {SORT_BY_NAME, 0, 0, "alpha beta Gamma delta Zeta "},
        {SORT_BY_NAME, 1, 0, "Zeta delta Gamma beta alpha "},
        {SORT_BY_NAME, 0, 1, "delta Zeta alpha beta Gamma "},
        {SORT_BY_NAME, 1, 1, "Gamma beta alpha Zeta delta "},
        {SORT_BY_DATE, 0, 0, "Gamma alpha beta Zeta delta "},
        {SORT_BY_SIZE, 0, 0, "alpha Gamma beta delta Zeta "},  // folders by name
        {SORT_BY_SIZE, 1, 1, "beta Gamma alpha Zeta delta "},
    };
    for (const auto& c : cases) {
        file_list_set_folder_order(*list, c.folder_order);
        sort_file_list(*list, c.key, c.descending);
        EXPECT_EQ(order(), c.want) << c.key << " " << c.descending << " " << c.folder_order;
    }
}

TEST_F(FileListSortTest, EqualNamesKeepTheirOrderBothWays)
{
    // The two names differ only in case and so compare equal. A descending sort made by turning
    // the ascending result round would swap them.
    add("same", false, 1, 1);
    add("SAME", false, 2, 2);
    sort_file_list(*list, SORT_BY_NAME, 1);
    EXPECT_EQ(order(), "same SAME ");
    sort_file_list(*list, SORT_BY_NAME, 0);
    EXPECT_EQ(order(), "same SAME ");
}

TEST_F(FileListSortTest, TheSortLineSaysWhatTheListShows)
{
    add("a", false, 1, 1);
    sort_file_list(*list, SORT_BY_DATE, 1);
    EXPECT_EQ(dev.text()[SORT_LINE_ROW],
              std::string(SORT_LINE_COLUMN, ' ') +
                  ". Display shows: Date/time sort,    descending order");
}

TEST_F(FileListSortTest, AccessorsGiveNothingOutsideTheList)
{
    // The size is 2^32 + 5, and the accessor returns its low 32 bits, 5.
    add("a.vd9", false, 0x1'0000'0005, 1);
    EXPECT_STREQ(file_list_name(*list, 0), "a.vd9");
    EXPECT_EQ(file_list_size(*list, 0), 5u);
    EXPECT_EQ(file_list_name(*list, 1), nullptr);
    EXPECT_EQ(file_list_folder(*list, -1), nullptr);
    EXPECT_EQ(file_list_entries(*list, 3), 0);
    EXPECT_EQ(file_list_filter(*list, "*.VD9"), 1);
    EXPECT_STREQ(file_list_match_name(*list, 0), "a.vd9");
    EXPECT_EQ(file_list_match_name(*list, 1), nullptr);
    EXPECT_EQ(file_list_filter(*list, "*.txt"), 0);
    EXPECT_EQ(file_name_length("/books/index.vd9"), 9);
}

TEST_F(FileListSortTest, DateTextIsLocalDayMonthYearAndTime)
{
    // Time 0 falls in January 1970 or December 1969 depending on the local zone, so the expected
    // year and month come from local_time.
    plat::fs::FoundFile f;
    f.write_time = 0;
    const auto t = plat::local_time(0);
    const FileRecord r = make_file_record(f);
    ASSERT_EQ(r.date_text.size(), 18u);
    EXPECT_EQ(r.date_text.substr(7, 4), std::to_string(t.year));
    EXPECT_EQ(r.date_text.substr(3, 3), t.month == 1 ? "Jan" : "Dec");
}

}  // namespace
}  // namespace veldor
