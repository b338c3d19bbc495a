/*
 * Runs the HTML scan from the settings menu to the loaded index. It first gathers the links the
 * index already holds, then lets the user choose pages, writes entries for links not yet known to
 * a file beside the index, and passes that file to the import menu. The set of known links travels
 * through the whole run and grows with each link written, so it also stops repeats among the
 * scanned pages. HTML_FOLDER must be set from the first page before entries are written, as links
 * are made relative to it.
 */
#include "htmlscan/scan_html_files.h"

#include "htmlscan/anchor_scan.h"
#include "htmlscan/scan_settings.h"
#include "importing/import_menu.h"
#include "state/definition_record_length.h"
#include "state/util_state.h"

#include "console/directory_scan.h"
#include "console/error_display.h"
#include "console/file_list.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/index_descriptions.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/popup_menu.h"
#include "console/resolve_path.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/load_correction.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <new>
#include <vector>

namespace veldor {

namespace {

// Screen rows, shifted left by 8 where they are used because cprintf's %h position holds the row
// above the low byte.
constexpr int FOUND_ROW = 16;
constexpr int BATCH_ROW = 5;

// Keeps the final slash, so a name can be added directly: "a/b.htm" gives "a/". A path without a
// slash gives an empty string.
std::string folder_of(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string{} : std::string(path.substr(0, slash + 1));
}

std::string name_of(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool interrupt_asked()
{
    // get_key is called only when a key is waiting, so the scan does not stop for input. A waiting
    // key other than KEY_ABANDON is read and lost.
    if (!key_waiting() || get_key(0, 0) != KEY_ABANDON)
        return false;
    cprintf("%h%nInterrupt (Y or N)? \x06", (screen_rows - 3) << 8, colour_question);
    // Only 'Y' stops the search; any other answer lets it go on.
    const bool stop = wait_option_key("YN\r\x11", 'N') == 'Y';
    cprintf("%h\x06", (screen_rows - 3) << 8);
    return stop;
}

// The first page chosen in the selector; none when the user gave up.
std::optional<std::string> select_first_page(const std::string& proposal)
{
    const std::string pattern = folder_of(proposal) + "*.htm*";
    for (;;) {
        // Each round starts from the proposal again, not from the name that was just refused.
        std::string name = proposal;
        if (select_file(pattern, name, "Select the first html file to scan ==>", LIST_DATES, 0) !=
            KEY_ENTER)
            return std::nullopt;
        // A name without a slash is refused without being resolved. A result of 1 means the path
        // can be used; any other result is the number of the message to show.
        const int resolved = name.find('/') == std::string::npos ? MSG_CANT_USE_FILE_NAME
                                                                  : resolve_path(name);
        if (resolved == 1)
            return name;
        show_error(resolved, ERROR_BOX, name);
    }
}

// The order is that of the menu rows in choose_extent, whose result is cast to this type: row 2 is
// subfolders. A change to one needs the same change to the other.
enum class Extent { this_file, folder, subfolders, other_type };

std::optional<Extent> choose_extent()
{
    PopupMenu menu;
    PopupMenuGuard guard{menu};
    popup_menu_create(menu,
                      {"\rScan this file only", "Scan all \rmatching files in the same folder",
                       "Scan all matching files in this folder and sub\rfolders",
                       "Scan a \rdifferent file type"},
                      {.column = 10, .row = 10, .help_page = "scan_html.htm"});
    const int chosen = popup_menu_run(menu, 0, true, false);
    if (chosen < 0 || chosen > 3)
        return std::nullopt;
    return static_cast<Extent>(chosen);
}

// The pages to scan, as paths; empty when none was found.
std::vector<std::string> pages_of(const std::string& first, Extent extent)
{
    // One page needs no directory scan, so its name need not match the "*.htm*" pattern either.
    if (extent == Extent::this_file)
        return {first};
    std::unique_ptr<FileList> list = file_list_create(0);
    scan_directory(folder_of(first) + "*.htm*", *list, 0, 0, extent == Extent::subfolders ? 1 : 0);
    std::vector<std::string> pages;
    // A record without a folder of its own lies in the first page's folder, so that folder is put
    // before its name; the other records bring their folder without a final slash.
    for (const FileRecord& record : list->files)
        if (!record.is_folder())
            pages.push_back((record.folder.empty() ? folder_of(first) : record.folder + "/") +
                            record.find.name);
    file_list_delete(list);
    // In the order of their paths, whatever order the folders list them in.
    std::sort(pages.begin(), pages.end());
    return pages;
}

// A page's bytes; an error shown and nothing when it cannot be opened or held.
std::optional<std::string> read_page(const std::string& path)
{
    plat::fs::File file = plat::fs::open(path, plat::fs::OpenFlags{});
    if (!file) {
        show_error(MSG_CANT_FIND_FILE, ERROR_BOX, path);
        return std::nullopt;
    }
    const std::int64_t size = file.size();
    std::string bytes;
    try {
        // A negative size counts as 0 and gives an empty page.
        bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    } catch (const std::bad_alloc&) {
        show_error(MSG_NOT_ENOUGH_MEMORY_TO_SCAN, ERROR_BOX);
        // Thrown on after the message so that scan_html_files ends the whole scan; returning
        // nothing would only skip this page.
        throw;
    }
    std::size_t got = 0;
    // A read may return fewer bytes than asked for, so it is repeated until the buffer is full or
    // a read brings nothing.
    while (got < bytes.size()) {
        const long n = file.read(bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got < bytes.size()) {
        show_error(MSG_ERROR_READING_FILE, ERROR_BOX, path);
        // After a short read the bytes that did arrive are kept and still scanned, with the unused
        // end of the buffer cut off.
        bytes.resize(got);
    }
    return bytes;
}

// Writes the entries of one page that the index does not hold yet.
bool write_page_entries(plat::fs::File& out, const std::string& path, const std::string& bytes,
                        LinkTargets& known)
{
    const ScanPatterns patterns = scan_patterns();
    // With HTML_FOLDER "/web/", the page "/web/sub/a.htm" gets the link "sub/a.htm"; a page
    // outside that folder is linked by its bare name.
    const std::string relative =
        path.starts_with(HTML_FOLDER) ? path.substr(HTML_FOLDER.size()) : name_of(path);
    const std::string title = page_title(name_of(path));
    const std::string link = percent_encode(relative);
    bool written = true;
    // A page's own entry is only worth its link; a target's entry keeps its text without one.
    enum class Needs { link, text };
    const auto write = [&](const std::optional<std::string>& entry, Needs needs) {
        // An entry too long to build is passed over and does not count as a failed write.
        if (!entry)
            return;
        const std::optional<std::string> target = link_target(*entry, patterns.href);
        // insert both tests and records the link, so a target met twice is written once. Links are
        // compared in lower case, so "A.htm#X" and "a.htm#x" count as the same.
        if (target ? !known.insert(*target).second : needs == Needs::link)
            return;
        const std::string line = *entry + "\n";
        // After one failed write nothing more is written, and the failure is kept to the end of
        // the page.
        written = written && out.write(line.data(), line.size()) == static_cast<long>(line.size());
    };
    // The page's own entry goes out before those of its targets, and stands even if the page has
    // none.
    write(page_entry(title, link, patterns, HTEXT_AFTER), Needs::link);
    for (const PageAnchor& anchor : find_anchors(page_text(bytes), patterns))
        write(anchor_entry(title, anchor, link, patterns, HTEXT_AFTER), Needs::text);
    return written;
}

}  // namespace

// Reads every entry of every batch unless the user interrupts; the links found up to then are
// still returned, so entries for links in the unread part may be written a second time.
LinkTargets collect_index_links()
{
    RECSIZE = definition_record_length();
    clear_screen();
    open_batches(index_path);
    clear_screen();
    cprintf("%h%nSearching index %s\nDescription: %s\nbuilding list of hypertext links\n", 0,
            colour_information, index_path, INDEX_DESCRIPTION);
    LinkTargets targets;
    const std::string href = HREF_START_PATTERN;
    for (int batch = 1; batch <= final_batch; ++batch) {
        const std::int32_t count = batch_table[batch].header.record_count;
        cprintf("%h%nChecking batch %d: Number of entries %d\x06", BATCH_ROW << 8,
                colour_information, batch, count - 1);
        bool stopped = false;
        // Record 0 is not read as an entry: a record_count of 5 means entries 1 to 4, which is why
        // count - 1 is shown above.
        for (std::int32_t record = 1; record < count && !stopped; ++record) {
            stopped = interrupt_asked();
            if (const std::optional<std::string> target =
                    link_target(read_batch_record(batch, record), href))
                targets.insert(*target);
        }
        if (stopped)
            break;
    }
    close_batches();
    cprintf("%h%n%d hypertext references found in existing index\n\nPress any key ==> ",
            FOUND_ROW << 8, colour_question, static_cast<int>(targets.size()));
    await_key();
    return targets;
}

void scan_html_files()
{
    if (scan_html_options() != KEY_ENTER)
        return;
    const std::string proposal = index_path + ".htm";
    LinkTargets known = collect_index_links();
    std::vector<std::string> pages;
    // Repeats until there is something to scan: both an empty result and the choice of another
    // file type lead back to the selector, while giving up at either prompt ends the command.
    while (pages.empty()) {
        const std::optional<std::string> first = select_first_page(proposal);
        if (!first)
            return;
        clear_screen();
        cprintf("%h%nFirst file to scan:\n%s\n", 0, colour_information, *first);
        // Set before write_page_entries runs, which cuts this folder off the front of each path.
        HTML_FOLDER = folder_of(*first);
        const std::optional<Extent> extent = choose_extent();
        if (!extent)
            return;
        if (*extent == Extent::other_type)
            continue;
        pages = pages_of(*first, *extent);
        if (pages.empty())
            show_error(MSG_NO_HTML_FILES, ERROR_BOX);
    }
    clear_screen();
    cprintf("%h%n%d htm files found\n\nPress any key => ", 0, colour_question,
            static_cast<int>(pages.size()));
    await_key();

    const std::string entries_file = index_path + "html.vbk";
    plat::fs::Replacement replacement(entries_file);
    if (!replacement.file()) {
        show_error(MSG_CANT_SAVE_FILE, ERROR_FILE_BOX, entries_file);
        return;
    }
    clear_screen();
    bool written = true;
    try {
        for (const std::string& page : pages) {
            cprintf("%h%nScanning file %s\x06", 0, colour_information, page);
            // A page that cannot be opened is left out, and the scan goes on with the next.
            if (const std::optional<std::string> bytes = read_page(page))
                written = written && write_page_entries(replacement.file(), page, *bytes, known);
        }
    } catch (const std::bad_alloc&) {
        // read_page has shown its message before throwing on, so nothing is added here, and the
        // return comes before commit().
        return;
    }
    // commit() is reached only when every write succeeded, so a partly written file is never
    // committed.
    if (!written || !replacement.commit()) {
        show_error(MSG_CANT_SAVE_FILE, ERROR_FILE_BOX, entries_file);
        return;
    }
    // Set before the import and before the definition is written further down, so both run with
    // the index marked as an HTML one.
    HTML_INDEX = 1;
    import_menu(LOAD_MODE_HTML, entries_file);
    key_buffer.clear();
    write_handover_file(index_path, static_cast<std::int16_t>(EXIT_UTILITIES));
    handover_status_written = true;
    write_index_definition(index_path + ".vd9");
    util_exit(UTILITY_EXIT_TO_INDEX);
}

}  // namespace veldor
