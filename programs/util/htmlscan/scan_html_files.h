#pragma once
// The H command of the utilities menu: entries for HTML pages and their targets, each ending
// in a link, written to "<index>html.vbk" and loaded into the index as a hypertext index.

#include <string>
#include <unordered_set>

namespace veldor {

// The link targets the index's entries already hold, in lower case.
using LinkTargets = std::unordered_set<std::string>;
LinkTargets collect_index_links();

// The whole command. Once it has loaded the entries it ends the program (exit 0).
void scan_html_files();

}  // namespace veldor
