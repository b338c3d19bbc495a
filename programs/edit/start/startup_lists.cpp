/*
 * Sets up the global lists in two steps: create_session_lists makes them empty, and
 * load_default_word_lists later adds the default files' contents. The first must run before the
 * second, and start-up opens the index between them.
 */
#include "start/startup_lists.h"

#include "indexdata/code_pairs.h"
#include "indexdata/program_options.h"
#include "indexdata/recent_list.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_lists.h"
#include "sortmerge/default_word_lists.h"

namespace veldor {

void create_session_lists()
{
    recent_list_init(entry_buffer, 17, 3, 25, 50, 100'000);
    recent_list_init(command_history, 14, 9, 9, 22, 100);
    code_pairs_create(pair_table);
    keyword_list_create(keyword_table, KEYWORD_LIST_KEYWORDS);
    keyword_list_create(changed_words, KEYWORD_LIST_CHANGED_WORDS);
    ignored_words_create(ignored_words);
}

void load_default_word_lists()
{
    if (plat::fs::Stream keywords = open_config_text("default9.kwd"))
        keyword_list_read(keyword_table, keywords);
    // Changed and ignored words fall back on built-in lists when their file can't be opened;
    // keywords and pairs have no such fallback and simply stay as they are.
    if (plat::fs::Stream changed = open_config_text("default9.rpl"))
        keyword_list_read(changed_words, changed);
    else
        use_default_changed_words();
    if (plat::fs::Stream ignored = open_config_text("default9.ign"))
        ignored_words_read(ignored_words, ignored);
    else
        use_default_ignored_words();
    if (plat::fs::Stream pairs = open_config_text("default9.pairs"))
        code_pairs_read(pair_table, pairs);
}

}  // namespace veldor
