#include "heads_program.h"
#include "platform/console_open.h"
#include "tool_startup.h"

int main()
{
    // A terminal that goes away ends the run unfinished: 0, as after F1.
    return veldor::plat::con::console_main([] { return veldor::run_tool(veldor::heads_main); }, 0);
}
