/*
 * Exercises the hand-over between programs from both ends: a table of statuses checked against
 * their messages, and a round trip through a real file in a temporary folder. The settings
 * involved are globals, so the round trip sets them, writes the file, clears them and then
 * resumes.
 */
#include "start/session_resume.h"

#include "console/key_reader.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"

#include "console_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(HandoverStatus, CompletedJobsGiveTheirMessageAndOthersNothing)
{
    // The statuses that give 1 surround the reporting ones: 13 to 15 lie just past 12, and zero, a
    // negative and the largest 16-bit value must give it as well.
    const std::pair<std::int16_t, std::int32_t> cases[] = {
        {7, MSG_PRINTING_COMPLETED}, {10, MSG_UTILITY_COMPLETED}, {11, MSG_PAGE_SORT_COMPLETED},
        {12, MSG_PAGE_SORT_REMOVED}, {14, 1}, {15, 1}, {13, 1}, {0, 1}, {-5, 1}, {32767, 1},
    };
    for (const auto& [status, message] : cases)
        EXPECT_EQ(handover_status_message(status), message) << status;
    EXPECT_EQ(MSG_PRINTING_COMPLETED, -30);
    EXPECT_EQ(MSG_PAGE_SORT_REMOVED, -68);
}

class SessionResume : public testing::ConsoleTest {
protected:
    testing::TempFolder folder;
};

TEST_F(SessionResume, TakesTheSessionOverAndDeletesTheFile)
{
    index_path = folder / "book";
    SAVE_INTERVAL = 600;
    session_start_time = 1234;
    key_buffer = u"abc";
    ASSERT_EQ(write_handover_file(index_path, 7), 0);
    // Cleared so that the values checked below can only have come from the file.
    SAVE_INTERVAL = 0;
    session_start_time = 0;
    key_buffer.clear();

    StartupState state;
    ASSERT_TRUE(resume_session(state));
    EXPECT_EQ(state.resumed_message, MSG_PRINTING_COMPLETED);
    EXPECT_EQ(state.save_interval, 600);
    EXPECT_EQ(SAVE_INTERVAL, 0);  // held off until start-up ends
    EXPECT_EQ(session_start_time, 1234);
    EXPECT_EQ(key_buffer, u"abc");
    EXPECT_EQ(start_mode, START_FROM_HANDOVER);
    EXPECT_FALSE(plat::fs::exists(index_path + ".tmp"));
}

TEST_F(SessionResume, WithoutAFileOrAnIndexNothingResumes)
{
    // The first call has no index path yet, the second has a path but no file for it. The 300
    // checked afterwards is the initial value of StartupState, which a refused resume must leave
    // alone.
    StartupState state;
    EXPECT_FALSE(resume_session(state));
    index_path = folder / "book";
    EXPECT_FALSE(resume_session(state));
    EXPECT_FALSE(state.resumed_message);
    EXPECT_EQ(state.save_interval, 300);
    EXPECT_NE(start_mode, START_FROM_HANDOVER);
}

}  // namespace
}  // namespace veldor
