// Stand-in until the main menu is built: the session ends at once.
#include "main_menu.h"

#include "leave_index.h"

#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"

namespace veldor {

void main_menu_loop(bool)
{
    leave_index(EXIT_END_SESSION, 0, index_path);
    for (;;) {
    }
}

}  // namespace veldor
