#include "console/program_frame.h"
#include "launcher_main.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // A terminal that goes away ends the launcher as its End does: 0.
    return veldor::program_main({.install_hooks = veldor::install_launcher_hooks,
                                 .run = [&] { veldor::launcher_main(arguments); },
                                 .ended_code = 0});
}
