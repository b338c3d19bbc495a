#pragma once
// Choosing where a search through a folder tree starts.

#include <string>

namespace veldor {

// Offers the search path's folder, its parents, the root and the default data folder as the
// start of a tree search. 1 with the search path changed to the chosen folder and its
// pattern; 0 with it unchanged when the search is cancelled.
int folder_browser(std::string& search_path);

}  // namespace veldor
