#include "indexdata/legacy_options.h"

namespace veldor {

int load_version7_options(plat::fs::File& file, int /*all_values*/)
{
    return file.close() ? 0 : -1;
}

}  // namespace veldor
