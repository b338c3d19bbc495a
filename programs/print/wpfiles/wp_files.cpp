#include "wpfiles/wp_files.h"

#include "output/progress_box.h"
#include "codes/definition_files.h"
#include "state/definition_names.h"
#include "options/layout_file.h"
#include "options/layout_options.h"
#include "state/output_state.h"
#include "wpfiles/quick_file_journal.h"
#include "options/quick_setup_file.h"
#include "codes/replacement_codes.h"

#include "console/drive_chooser.h"
#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/resolve_path.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/string_helpers.h"
#include "console/text_window.h"
#include "indexdata/case_tables.h"
#include "indexdata/clipboard_text.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/subprogram_routines.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace veldor {
namespace {

constexpr std::int16_t WP_TYPE_WORD_PERFECT = 5;
constexpr char BELL = 7;
constexpr std::string_view WP_HELP = "help_page_not_ready.htm";
constexpr int READY_ROW = 2;
constexpr int NAME_ERROR_ROWS_UP = 2;
constexpr int DISK_FULL_ROWS_UP = 5;
constexpr int PREPARED_NOTE_ROWS_UP = 3;
// Two columns of a file share a line of this many characters when its lines never break.
constexpr int TWO_COLUMN_FILE_LINE = 80;
// The right margin leaves at least this many columns after the left one.
constexpr int MIN_LINE_WIDTH = 15;
constexpr int CREATED_ROW = 6;

void start_viewer(const std::string& name)
{
    const std::string& configured =
        compare_nocase(wp_file_extension, "txt") == 0 ? txt_opener : rtf_opener;
    const std::string viewer = choose_wp_viewer(configured);
    // Whether the viewer started is not reported: the user sees it or not.
    if (!viewer.empty())
        wp_viewer_starter(viewer, {viewer, plat::fs::to_native(name)});
}

void report_disk_full()
{
    put_char_here(BELL, text_colour);
    cprintf("%h%nDisk is full - word processor file is probably incomplete\nPress any key ==> ",
            (screen_rows - DISK_FULL_ROWS_UP) << 8, colour_error);
    await_key(0, 1);
}

// Writes the new file `name` exclusively with `write` giving its bytes, on the disk when done.
// False when it could not be written; a file of that name made meanwhile is removed.
bool write_kept_file(const std::string& name, bool (*write)(plat::fs::File&))
{
    plat::fs::File file = plat::fs::create_temporary(name);
    if (!file.is_open())
        return false;
    const bool written = write(file) && file.sync();
    if (file.close() && written)
        return true;
    plat::fs::remove_exact(name);
    return false;
}

// Reads a settings file back with `load` and deletes it; nothing when it is not there.
void load_back(const std::string& name, int (*load)(plat::fs::Stream&))
{
    plat::fs::Stream stream = plat::fs::fopen(name, "rb");
    if (!stream.is_open())
        return;
    load(stream);
    stream.close();
    plat::fs::remove_exact(name);
}

// Reads the user's settings kept aside in `names` back in place of those loaded since,
// deleting their files.
void load_back_settings(const QuickFileNames& names)
{
    clear_code_definitions();
    load_back(names.printer, load_printer_definition);
    load_back(names.wp, load_wp_definition);
    load_back(names.layout, load_layout_file);
}

// The user's definitions and layout while a quick file is made, in temporary files beside the
// index, named with the quick file in its journal before they are made. Files not read back by
// the end (the program ending in between) are deleted; a program killed in between leaves the
// journal for its next start.
class KeptSettings {
public:
    KeptSettings() = default;
    KeptSettings(const KeptSettings&) = delete;
    KeptSettings& operator=(const KeptSettings&) = delete;
    ~KeptSettings()
    {
        for (const std::string* name : {&names_.printer, &names_.wp, &names_.layout})
            if (!name->empty())
                plat::fs::remove_exact(*name);
    }

    // The three files written, with the name of the quick file of `quick_kind` (when there is
    // one) chosen beside them; false (with the message shown) when a name or a file could not
    // be made.
    bool keep(std::optional<std::string_view> quick_kind)
    {
        const std::optional<std::string> printer = make_unique_file_name(index_path, "vpt", '.');
        const std::optional<std::string> wp = make_unique_file_name(index_path, "vwp", '.');
        const std::optional<std::string> layout = make_unique_file_name(index_path, "lay", '.');
        const std::optional<std::string> quick =
            quick_kind ? make_unique_file_name(index_path, *quick_kind, '.') : std::string();
        if (!printer || !wp || !layout || !quick ||
            !journal_.begin(index_path, {*printer, *wp, *layout, *quick}))
            return refuse();
        const struct {
            const std::string& name;
            bool (*write)(plat::fs::File&);
            std::string& kept;
        } files[] = {
            {*printer, write_printer_definition, names_.printer},
            {*wp, write_wp_definition, names_.wp},
            {*layout, write_layout, names_.layout},
        };
        for (const auto& file : files) {
            if (!write_kept_file(file.name, file.write))
                return refuse();
            file.kept = file.name;
        }
        names_.quick = *quick;
        return journal_.mark_settings_kept() || refuse();
    }

    const std::string& quick_file_name() const { return names_.quick; }

    // Reads the user's settings back in place of those loaded since, deleting the files.
    void restore()
    {
        load_back_settings(names_);
        names_ = {};
        journal_.finish();
    }

private:
    static bool write_layout(plat::fs::File& file)
    {
        const std::string bytes = layout_file_bytes();
        return file.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    }

    static bool refuse()
    {
        show_error(MSG_CANT_SAVE_FILE, ERROR_HELP_BOX);
        return false;
    }

    // Declared first, so that it goes last, once the files it names are gone.
    QuickFileJournal journal_;
    QuickFileNames names_;
};

// The name of the prepared word-processor definition of `kind`.
std::string prepared_definition(std::string_view kind) { return std::string(kind) + "DEFAULT.VWP"; }

// Loads the prepared file `name` (the index's or the default folder) with `load`; false with
// the message shown when it is missing.
bool load_prepared(const std::string& name, int (*load)(plat::fs::Stream&))
{
    plat::fs::Stream stream = open_config_binary(name);
    if (!stream.is_open()) {
        show_error(MSG_CANT_LOAD_FILE, ERROR_FILE_BOX, name);
        return false;
    }
    load(stream);
    return true;
}

// The prepared definition and quick setup file of `kind` in place of the user's; the user's
// choice of copying the name to the clipboard holds for the quick file too.
bool load_prepared_settings(std::string_view kind)
{
    const std::int16_t clipboard = copy_name_to_clipboard;
    clear_code_definitions();
    if (!load_prepared(prepared_definition(kind), load_wp_definition))
        return false;
    copy_name_to_clipboard = clipboard;
    return load_prepared(std::string(kind) + "DEFAULT.QSU", load_qsu_file);
}

// Runs `make` with the prepared definition and quick setup file of `kind` in place of the
// user's, whose definitions and layout are read back afterwards. `make` is given the name
// chosen for the quick file of `kind` when `quick_file` (a file W makes is named by the user,
// so it gets none). What `make` returns; false when the prepared settings could not be put in
// place (the message shown, `make` not run).
bool with_prepared_settings(std::string_view kind, bool quick_file,
                            const std::function<bool(const std::string&)>& make)
{
    KeptSettings kept;
    if (!kept.keep(quick_file ? std::optional<std::string_view>(kind) : std::nullopt))
        return false;
    const bool made = load_prepared_settings(kind) && make(kept.quick_file_name());
    kept.restore();
    return made;
}

// The options of the user's layout that shape its pages. The quick RTF file's setup names them
// too, for a file of one unbroken column; W borrows the rest of that setup, which makes the
// index an RTF file, and keeps these as the user set them.
class PageShape {
public:
    PageShape()
    {
        for (std::size_t i = 0; i < values_.size(); ++i)
            values_[i] = *options()[i];
    }
    void put_back() const
    {
        for (std::size_t i = 0; i < values_.size(); ++i)
            *options()[i] = values_[i];
    }

private:
    static std::array<std::int16_t*, 7> options()
    {
        return {&LEFT_MARGIN, &RIGHT_MARGIN, &LINE_SPACE,  &PAGE_NUMBER,
                &WS_PAGE,     &TWO_COLUMN,   &RIGHT_JUSTIFY_PAGES};
    }
    std::array<std::int16_t, 7> values_{};
};

// Asks for the name of the word-processor file and writes it with the settings in force;
// `prepared_note` says on the screen that the file was made with the quick RTF file's definition
// in the user's layout. Whether it was made.
bool make_named_wp_file(bool prepared_note)
{
    const std::string mask = "*." + wp_file_extension;
    bool name_refused = false;
    for (;;) {
        clear_screen();
        if (name_refused) {
            const int row = screen_rows - NAME_ERROR_ROWS_UP;
            put_cell(0, row, BELL, -1);
            cprintf("%h%nCan't use this file name", (row << 8) | 1, colour_error);
        }
        // There is one drive, so choosing it never abandons the command.
        const char drive = static_cast<char>(
            choose_drive("Select drive for the word processor file ==> ", WP_HELP, 0, 0));
        std::string name;
        if (ask_file_name(name, wp_file_extension, "Name the word processor file to make ==>",
                          mask, drive, 0, 0) != 0)
            return false;
        if (resolve_path(name) < 0) {
            name_refused = true;
            continue;
        }
        cprintf("%hReady to make disk file %s", READY_ROW << 8, name);
        bool made = false;
        {
            const ScopedValue line_feed{LNFD, LNFD};
            made = write_wp_file(name, false);
        }
        // Said once the output's screens are gone, beside the last key.
        if (prepared_note) {
            constexpr std::string_view layout = "in your layout: ";
            cprintf("%h%nNo word processor definition loaded: made as RTF with %s\n%s%s",
                    (screen_rows - PREPARED_NOTE_ROWS_UP) << 8, colour_information,
                    prepared_definition(QUICK_RTF), layout,
                    LAY_DESC.substr(0, static_cast<std::size_t>(screen_cols - 1) -
                                           layout.size()));
        }
        set_cursor(0, screen_rows - 1);
        cprintf("Press any key ==> ");
        await_key(0, 1);
        return made;
    }
}

}  // namespace

void restore_killed_quick_file()
{
    QuickFileJournal journal;
    if (!journal.take_left(index_path))
        return;
    const QuickFileNames& names = journal.names();
    if (journal.settings_kept())
        load_back_settings(names);
    // Settings files cut short are no one's settings.
    for (const std::string* name : {&names.printer, &names.wp, &names.layout})
        plat::fs::remove_exact(*name);
    if (!names.quick.empty())
        plat::fs::remove_replacement_leftovers(names.quick);
    journal.finish();
}

void reset_wp_file_hooks()
{
    wp_viewer_starter = plat::proc::spawn_detached;
    wp_file_output = output_index;
}

std::string choose_wp_viewer(const std::string& configured)
{
    if (!configured.empty() && !plat::proc::find_program(configured).empty())
        return configured;
    if (!plat::proc::find_program("xdg-open").empty())
        return "xdg-open";
    // $BROWSER may list several programs, separated by colons; the first is the preferred one.
    const std::string browser = environment_value("BROWSER");
    return browser.substr(0, browser.find(':'));
}

void make_wp_file()
{
    // The program's own settings write no file a word processor opens: without a definition
    // of the user's, the file is made as RTF with the quick RTF file's definition and setup, in
    // the pages of the user's layout.
    if (wp_definition_loaded()) {
        make_named_wp_file(false);
        return;
    }
    const PageShape users;
    with_prepared_settings(QUICK_RTF, false, [&users](const std::string&) {
        users.put_back();
        return make_named_wp_file(true);
    });
}

// `margin` as a column's margin in a file: a margin past the line two columns share (the quick
// files' lines never break) gives its column half of that line, and never less than `least`.
std::int16_t column_margin(std::int16_t margin, int least)
{
    if (TWO_COLUMN != 1 || margin <= TWO_COLUMN_FILE_LINE)
        return margin;
    return static_cast<std::int16_t>(std::max(TWO_COLUMN_FILE_LINE / 2, least));
}

// The left margin lowered so that each line keeps room for its text before the right margin, as
// the printer's setup lowers it: a file is made without anyone to place a hyphen on every line.
std::int16_t margin_with_room_for_text(std::int16_t left, int right)
{
    return static_cast<std::int16_t>(std::min<int>(left, std::max(right - MIN_LINE_WIDTH, 0)));
}

bool write_wp_file(const std::string& name, bool quiet)
{
    if (wp_type == WP_TYPE_WORD_PERFECT)
        WPLNFD.assign(1, '\n');
    bool written = false;
    {
        const ScopedValue device{DEVICE, name};
        const ScopedValue to_file{output_state.to_wp_file, true};
        // A file takes no sheets of paper: no page of it waits for one, the quick files' no
        // more than W's.
        const ScopedValue no_pause{PAPER_PAUSE, 0};
        // The right column begins where the left one's margin ends; the page number margins
        // stay past the right margin.
        const ScopedValue right_margin{RIGHT_MARGIN, column_margin(RIGHT_MARGIN, 0)};
        const ScopedValue left_margin{LEFT_MARGIN,
                                      margin_with_room_for_text(LEFT_MARGIN, RIGHT_MARGIN)};
        const ScopedValue page_number_margin{RMPN, column_margin(RMPN, RIGHT_MARGIN)};
        const ScopedValue largest_page_number_margin{RMPNMAX, column_margin(RMPNMAX, RMPN)};
        written = wp_file_output(index_path, quiet);
    }
    // A file that could not be written whole is neither shown nor named: what the user would
    // get is the old file or none.
    if (!written)
        return false;
    if (plat::fs::free_bytes(name) == 0)
        report_disk_full();
    if (auto_open_files == 1)
        start_viewer(name);
    if (copy_name_to_clipboard == 1)
        copy_text_to_clipboard(name);
    return true;
}

bool make_quick_file(std::string_view kind)
{
    OutputState& state = output_state;
    const bool made = with_prepared_settings(kind, true, [](const std::string& name) {
        reset_output_run_state();
        open_progress_box();
        // A long path gives up its beginning rather than its file's name.
        constexpr std::string_view making = "Making File: ";
        progress_box_line(0, std::string(making) +
                                 path_in_room(name, PROGRESS_BOX_TEXT_WIDTH -
                                                        static_cast<int>(making.size())));
        return write_wp_file(name, true);
    });
    if (state.progress_window) {
        if (made) {
            progress_box_line(CREATED_ROW, "File created, Press any key ==> ");
            await_key(0, 1);
        }
        window_close(*state.progress_window);
        state.progress_window.reset();
    }
    return made;
}

}  // namespace veldor
