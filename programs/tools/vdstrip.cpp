#include "console/program_frame.h"
#include "strip_program.h"

int main()
{
    // A terminal that goes away ends the run unfinished: 0, as after F1.
    return veldor::program_main({.run = veldor::strip_main, .ended_code = 0});
}
