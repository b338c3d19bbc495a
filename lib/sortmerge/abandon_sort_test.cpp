#include "sortmerge/abandon_sort.h"

#include "console/key_reader.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class AbandonCheckTest : public testing::ConsoleTest {
protected:
    int keys_left()
    {
        int left = 0;
        for (; key_waiting(); ++left)
            get_key(0, 0);
        return left;
    }
};

// A loop over 600 records looks at the keyboard at the first record and then once in every
// so many; each look takes one key typed meanwhile.
TEST_F(AbandonCheckTest, ALoopOverRecordsLooksAtTheKeyboardOnceInSoMany)
{
    struct Case {
        std::uint32_t every;
        int looks;
    };
    for (const Case c : {Case{1, 600}, Case{256, 3}, Case{300, 2}, Case{1000, 1}}) {
        SCOPED_TRACE(c.every);
        abandon_check_every = c.every;
        dev.type(std::string(700, 'x'));
        AbandonCheck check("BOOK");
        for (int record = 0; record < 600; ++record)
            check();
        EXPECT_EQ(keys_left(), 700 - c.looks);
    }
}

}  // namespace
}  // namespace veldor
