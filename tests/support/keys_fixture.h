#pragma once
// A console in code page 850, for tests that read keys from a script.

#include "console/key_reader.h"
#include "console_fixture.h"
#include "indexdata/keyboard_chars.h"
#include "key_states.h"

#include <vector>

namespace veldor::testing {

class KeysTest : public ConsoleTest {
protected:
    KeysTest() { set_codepage_tables(850); }
    ~KeysTest() override { set_codepage_tables(850); }

    // Every key the script gives, until it is used up.
    std::vector<KeyCode> keys(int wide = 0, int plain = 0)
    {
        std::vector<KeyCode> out;
        try {
            for (;;)
                out.push_back(get_key(wide, plain));
        } catch (const plat::con::ScriptExhausted&) {
        }
        return out;
    }
};

}  // namespace veldor::testing
