#pragma once
#include "component_arguments.h"
namespace veldor {
void startup_options_menu(ComponentArguments& arguments);
}
