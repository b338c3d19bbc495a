#include "console/program_frame.h"
#include "fix_program.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // A terminal that goes away ends the run unfinished: 0, as after F1.
    return veldor::program_main({.run = [&] { veldor::tomefix_main(arguments); }, .ended_code = 0});
}
