#include "fix_program.h"
#include "platform/console_open.h"
#include "tool_startup.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // A terminal that goes away ends the run unfinished: 0, as after F1.
    return veldor::plat::con::console_main(
        [&] { return veldor::run_tool([&] { veldor::tomefix_main(arguments); }); }, 0);
}
