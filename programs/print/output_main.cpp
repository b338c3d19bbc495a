// Placeholder body; the output program's start-up replaces it.
#include "output_main.h"

#include "console/program_exit.h"

namespace veldor {

void output_main(std::span<const std::string_view>) { throw ProgramExit{0}; }

}  // namespace veldor
