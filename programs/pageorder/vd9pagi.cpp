/*
 * Runs the pagination program: passes the command-line arguments, without the program name, to
 * pagination_main under program_main.
 */
#include "console/program_frame.h"
#include "pagination_menu/pagination_main.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return veldor::program_main({.run = [&] { veldor::pagination_main(arguments); }});
}
