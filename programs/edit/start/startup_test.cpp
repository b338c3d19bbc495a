#include "start/startup.h"

#include "entry_line/entry_keys.h"
#include "start/startup_keys.h"

#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/report_lines.h"
#include "indexdata/authority_settings.h"
#include "indexdata/batch_file.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "platform/key_layout.h"

#include "console_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

class StartupTest : public testing::ConsoleTest {
protected:
    std::string index() const { return folder / "book"; }

    // Start-up on `arguments` after the default folder's; whether the table of authorities
    // waits for the first pass.
    bool start(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "-D" + folder.path().string());
        const std::vector<std::string_view> views(arguments.begin(), arguments.end());
        return start_index_session(views);
    }

    // An index of record length 300, then everything back at its start.
    void make_index(std::int16_t allow_sort = 1)
    {
        dev.type("\r\r");
        start({"-N" + index()});
        ALLOW_SORT = allow_sort;
        OLD_INSTAMERGE = 0;
        write_index_definition(index() + ".vd9");
        reset_library_state();
        console_init();
    }

    testing::TempFolder folder;
};

// The keys that type the new index's first query come first, then the command line's keys in
// order.
TEST_F(StartupTest, ANewIndexQueuesTheCommandLinesKeysInOrder)
{
    folder.write("in.vbk", "cows, 1\r\n");
    dev.type("\r\r");
    EXPECT_FALSE(start({"-N" + index(), "-Bxy", "-K" + (folder / "in.vbk"), "-S", "-Eabc"}));
    std::string stamp;
    date_time_stamp(stamp);
    // The query, the -B keys, the -E keys last while the queue is short.
    EXPECT_EQ(key_buffer, new_index_keys(index(), stamp) + u"xy" + read_backup_keys() +
                              general_options_keys() + u"abc");
    ASSERT_LT(key_buffer.size(), END_KEYS_QUEUE_LIMIT);
    EXPECT_EQ(RECSIZE, 300);
    EXPECT_EQ(dev.title(), "Veldor Version 9.10R046: " + index());
    EXPECT_EQ(start_mode, 1);
    EXPECT_EQ(entry_count, 1);
    EXPECT_TRUE(memory_pool.allocated());
}

TEST_F(StartupTest, AnOpenIndexGetsTheEndKeysUpTo100)
{
    make_index();
    EXPECT_FALSE(start({"-N" + index(), "-B" + std::string(98, 'b'), "-Ewxyz"}));
    EXPECT_EQ(key_buffer, std::u16string(98, u'b') + u"wx");
}

TEST_F(StartupTest, AnIndexConvertedBackToAlphabeticalOrderIsSortedFirst)
{
    for (const std::int16_t state : {2, 3}) {
        SCOPED_TRACE(state);
        make_index(state);
        // The table of authorities waits for the sort.
        EXPECT_TRUE(start({"-N" + index(), "-Bk"}));
        EXPECT_EQ(key_buffer, conversion_back_keys(false) + u"k");
        EXPECT_EQ(ALLOW_SORT, 1);
        EXPECT_EQ(INSTAMERGE, 0);
        reset_library_state();
        console_init();
    }
}

TEST_F(StartupTest, SessionSettingsAfterStart)
{
    COUNTRY_CODE = 0;
    SAVE_INTERVAL = 600;
    ASSERT_EQ(save_program_options(folder / "default9.op9"), 0);
    make_index();
    // Without generating it, the table of authorities is read from the index's file, whose
    // absence is noted (any key).
    REGENERATE_AUTHORITY_TABLE = 0;
    EXPECT_THROW(start({"-N" + index()}), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows(index() + ".toa")) << dev.text()[10];
    reset_library_state();
    console_init();
    REGENERATE_AUTHORITY_TABLE = 0;
    reset_entry_keys();
    dev.type("x");
    start({"-N" + index(), "-C5", "-A", "-L"});
    EXPECT_EQ(intelligent_flip_limit, 9);
    EXPECT_EQ(COUNTRY_CODE, 5);  // -C wins over the option file
    EXPECT_EQ(SAVE_INTERVAL, 600);
    EXPECT_EQ(INSTASORT, 0);  // -A
    EXPECT_EQ(AUTOCOMPLETE_ON, 0);
    EXPECT_EQ(option_l_flag, 0);
    EXPECT_EQ(macro_table[9][19], KEY_ABANDON);
    EXPECT_EQ(macro_table[0][0], u' ');
    EXPECT_EQ(AUTOCOMPLETE_BOX_X, 40);
    EXPECT_EQ(AUTOCOMPLETE_BOX_H, 8);
}

}  // namespace
}  // namespace veldor
