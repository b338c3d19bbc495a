#include "startup_options.h"
namespace veldor {
void startup_options_menu(ComponentArguments&) {}
}
