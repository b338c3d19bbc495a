/*
 * Runs the font program on the arguments after the program's name. A code other than 0 is handed
 * to program_main by throwing ProgramExit.
 */
#include "console/program_exit.h"
#include "console/program_frame.h"
#include "font/font_program.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    // With an argc of 0 nothing is skipped and the list is empty.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return veldor::program_main({.run = [&] {
        if (const int code = veldor::font_main(arguments); code != 0)
            throw veldor::ProgramExit{code};
    }});
}
