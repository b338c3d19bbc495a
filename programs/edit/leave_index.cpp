// Stand-in until leaving the index is built: the program ends with the code.
#include "leave_index.h"

#include "console/program_exit.h"

namespace veldor {

int leave_index(int command_code, int, const std::string&)
{
    throw ProgramExit{command_code};
}

void autosave_when_idle() {}

}  // namespace veldor
