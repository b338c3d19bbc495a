// The hand-over file that vd9main leaves for vd9print, for an index made by sort_index_bench:
// the settings a new index has, the record length, the default folder (where vd9print looks for
// the prepared quick-file settings the index's folder lacks) and the quick RTF command.
//
//   print_index_bench <index path> <record length> <default folder>

#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/library_state.h"
#include "sortmerge/sort_comparison.h"

#include <cstdio>
#include <cstdlib>

using namespace veldor;

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <index path> <record length> <default folder>\n",
                     argv[0]);
        return 2;
    }
    reset_library_state();
    RECSIZE = static_cast<std::uint16_t>(std::atoi(argv[2]));
    default_dir = argv[3];
    set_sort_comparison();
    return write_handover_file(argv[1], EXIT_QUICK_RTF) == 0 ? 0 : 1;
}
