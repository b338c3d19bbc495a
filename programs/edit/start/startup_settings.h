#pragma once
// The default settings files start-up reads: the console's (veldor.ini), the unicode table,
// colours, program options and markup before the index is chosen; macros before it opens; the
// program options again, markup, authority options, sort and merge definitions once it is open;
// and the code page the tables are of.

#include "start/startup_state.h"

namespace veldor {

// veldor.ini's font and code page, "default9.uni", "default9.co9", "default9.op9" (its
// autosave interval kept in `state`) and "default9.htx" of the default folder.
void load_start_defaults(StartupState& state);
// "default9.macros" of the index's folder, else of the default folder.
void load_default_macros();
// After the index opened: "default9.op9" again (the index's own PAGE_INCREMENT, INSTAMERGE and
// FORMATTED_LIST kept), the -C country code, unless resumed "default9.htx" and "default9.au9",
// what becomes of the table of authorities, and "default9.sr9" and "default9.mr9".
void load_index_defaults(StartupState& state);
// The sort and case code pages become the console's: the tables follow the console's page as it
// is set and as definitions are read (the case table is the same in 437 and 850).
void note_tables_code_page();

}  // namespace veldor
