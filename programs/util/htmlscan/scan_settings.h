#pragma once
// The settings of the HTML scan: the patterns that mark a target and a link, kept for the run
// and in scan definition files (".scan"), and the menu that edits them.

#include "htmlscan/anchor_scan.h"

#include "console/key_codes.h"
#include "indexdata/option_def.h"
#include "platform/files.h"

#include <string>
#include <string_view>

namespace veldor {

inline std::string SCAN_DESCRIPTION = "Veldor Version 9 Scan Definition for HTML";
inline std::string START_PATTERN = "<a: *name: *=: *\"";
inline std::string MID_PATTERN = "\">";
inline std::string END_PATTERN = "</a>";
inline std::string SCAN_HTEXT_BEFORE = "<a href=\"";
inline std::string HREF_START_PATTERN = "<a *href *=?*</a>";

void reset_scan_settings();
OptionTable scan_options();
// The settings as the scan uses them.
ScanPatterns scan_patterns();

// Reads a scan definition open for binary reading (and closes it). 0.
int scan_definition_read(plat::fs::Stream& stream);
// Writes the settings to `file_name`; a file that cannot be written ends the program with 1
// after a message naming it.
int scan_definition_write(std::string_view file_name);

// The SCAN HYPERTEXT SETTINGS MENU until Enter (KEY_ENTER: go on) or F1 (KEY_ABANDON).
KeyCode scan_html_options();

}  // namespace veldor
