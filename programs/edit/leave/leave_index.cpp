#include "leave/leave_index.h"

#include "leave/leave_finish.h"
#include "leave/leave_jobs.h"
#include "leave/leave_screen.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/program_exit.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/key_reader.h"
#include "console/yes_no.h"
#include "indexdata/backup_writer.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/index_save.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "platform/clock.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veldor {

namespace {

struct Announcement {
    int code;
    const char* text;
};

constexpr std::array<Announcement, 10> announcements = {{
    {LEAVE_MERGE, "Loading merge subprogram"},
    {LEAVE_SORT, "Loading sort subprogram"},
    {LEAVE_SORT_MERGE, "Loading sort subprogram"},
    {LEAVE_PAGINATION, "Loading pagination subprogram"},
    {EXIT_PRINT, "Loading printing subprogram"},
    {LEAVE_WRITE_TO_DISK, "Saving index\n"},
    {EXIT_UTILITIES, "Loading utility subprogram"},
    {EXIT_READ_BACKUP, "Loading utility subprogram for reading"},
    {EXIT_QUICK_RTF, "Loading printing subprogram"},
    {EXIT_QUICK_TEXT, "Loading printing subprogram"},
}};

void announce(int code)
{
    for (const Announcement& a : announcements)
        if (a.code == code)
            cprintf("%s", a.text);
}

// The idle autosave stays off while the index is being left; whichever way leave_index
// returns, the interval comes back and the time of the last save is now.
class AutosaveHeld {
public:
    AutosaveHeld() : interval_(SAVE_INTERVAL) { SAVE_INTERVAL = 0; }
    ~AutosaveHeld() { release(); }
    // Back to the session's interval now: before the hand-over file records it, since the
    // program then ends without returning.
    void release()
    {
        SAVE_INTERVAL = interval_;
        last_save_time = plat::clock().now_seconds();
    }
    AutosaveHeld(const AutosaveHeld&) = delete;
    AutosaveHeld& operator=(const AutosaveHeld&) = delete;

private:
    std::int32_t interval_;
};

// The session's time as it stood before a time summary counted it: a leave that does not
// happen must not count the session's time yet.
struct SessionTime {
    std::int64_t start = session_start_time;
    std::int64_t so_far = TIME_SO_FAR;
    bool not_counted = session_time_not_counted;

    void restore() const
    {
        session_start_time = start;
        TIME_SO_FAR = so_far;
        session_time_not_counted = not_counted;
    }
};

// The row of "Saving index!".
constexpr int SAVING_ROW = 19;
constexpr std::string_view SAVING_TEXT = "Saving index!";

// Where "Saving index!" stands when the time summary goes under it: on a screen too short to
// hold the summary there above the exit's prompt on the bottom row, higher, so that the two
// are read in their order.
int saving_row_above_summary()
{
    return std::max(std::min(SAVING_ROW, screen_rows - 2 - ELAPSED_TIME_LAST_ROW), 0);
}

// The time summary, counted once and drawn so at each drawing of the screen: where the steps
// before leave the cursor, or, `under_saving`, after "Saving index!".
void show_time_summary(LeaveScreen& screen, bool under_saving = false)
{
    screen.show([time = count_elapsed_time(), under_saving] {
        if (under_saving)
            set_cursor(static_cast<int>(SAVING_TEXT.size()), saving_row_above_summary());
        show_elapsed_time(time);
    });
}

void time_summary_and_key(LeaveScreen& screen)
{
    show_time_summary(screen);
    screen.show([] { set_cursor(0, 19); });
    const ShownWhileWaiting shown = screen.shown();
    press_any_key("");
}

// New Index: abandon, save or continue. The code the procedure goes on with: LEAVE_FORGET,
// EXIT_END_SESSION, or 0 to continue with the index.
int ask_new_index(LeaveScreen& screen, const std::string& index_path)
{
    screen.show([&index_path] {
        cprintf("%n\x02" "A\x01" "bandon, \x02S\x01" "ave or \x02" "C\x01" "ontinue current "
                "index (%s) ",
                colour_question, index_path);
    });
    switch (screen.answer("ASC\r\x11", 'C', HELP_PAGE_NOT_READY)) {
    case 'A': return LEAVE_FORGET;
    case 'S': time_summary_and_key(screen); return EXIT_END_SESSION;
    default: return 0;
    }
}

bool typed_exit(LeaveScreen& screen)
{
    std::string typed;
    const KeyCode key = edit_line("Type EXIT to abandon the current index ==>", typed,
                                  {.row = 4, .maximum = 254, .right_column = screen_cols});
    screen.keep_screen();
    return key == KEY_ENTER && typed == "EXIT";
}

// Forget and Quit: true when the user confirmed; `ask_first` puts the yes/no question first.
bool confirm_abandon(LeaveScreen& screen, bool ask_first)
{
    if (ask_first) {
        screen.show([] {
            cprintf("%nDo you want to abandon changes made during this session\n",
                    colour_question);
            cprintf("and revert to the previous version of the index (Y or N)? ");
        });
        if (screen.answer("YN\r", 'N') == 'N')
            return false;
    }
    if (!typed_exit(screen))
        return false;
    time_summary_and_key(screen);
    return true;
}

void announce_saving(LeaveScreen& screen, int no_save, const std::string& index_path)
{
    if (!BACKUP_ON_EXIT || no_save != 0) {
        if (!BACKUP_ON_EXIT)
            show_time_summary(screen);
        screen.show([] { cprintf("%h%n%s", SAVING_ROW << 8, colour_emphasis, SAVING_TEXT); });
        return;
    }
    screen.show([] {
        cprintf("%h%n%s", saving_row_above_summary() << 8, colour_emphasis, SAVING_TEXT);
    });
    // The backup's notice on the bottom row leaves the cursor there, where the summary would
    // overwrite itself on one row: it goes on under "Saving index!" instead.
    write_backup_file(index_path, entry_count, BACKUP_AUTOMATIC);
    show_time_summary(screen, true);
}

int exit_code_for(int first_code, int code)
{
    if (first_code == EXIT_NEW_INDEX)
        return EXIT_NEW_INDEX;
    return code == LEAVE_FORGET ? EXIT_END_SESSION : code;
}

}  // namespace

int leave_index(int command_code, int no_save, const std::string& index_path)
{
    AutosaveHeld held;
    const SessionTime session;
    LeaveScreen screen;
    clear_screen();
    set_colour(colour_information);
    screen.show([command_code] { announce(command_code); });

    int code = command_code;
    if (code == EXIT_NEW_INDEX && (code = ask_new_index(screen, index_path)) == 0)
        return 0;
    if (code == LEAVE_FORGET && !confirm_abandon(screen, command_code == LEAVE_FORGET))
        return 0;
    // The session ends: what leaving shows stays in view up to the last key.
    std::optional<ShownWhileWaiting> ending;
    if (code == EXIT_END_SESSION || code == LEAVE_FORGET)
        ending.emplace([&screen] { screen.draw(); });
    // Start-up may ask before the index is open (a backup to load that cannot be read): there
    // is nothing to save, and a definition or lists written now would stand for an index with
    // no batches.
    if (!batch_table[1].file)
        program_exit(exit_code_for(command_code, code));
    if (code == EXIT_END_SESSION)
        announce_saving(screen, no_save, index_path);

    if (INSTASORT && code != LEAVE_FORGET && no_save == 0) {
        const int saved = save_index(code);
        if (saved != 0) {
            session.restore();
            // An interrupted save has no message of its own; the save's box said it stopped.
            return saved < 0 ? MSG_DISK_FULL_WRITE_BACKUP : 1;
        }
    }
    if (no_save == 0)
        close_batches();

    switch (code) {
    case EXIT_END_SESSION:
    case LEAVE_FORGET: finish_session(index_path, exit_code_for(command_code, code));
    case LEAVE_MERGE:
    case LEAVE_SORT:
    case LEAVE_SORT_MERGE:
    case LEAVE_WRITE_TO_DISK: return run_in_process_job(code, index_path);
    default: break;
    }
    // Without its hand-over file the next program cannot take the index over: the session
    // ends here instead, saved.
    held.release();
    const int handed_over = write_handover_file(index_path, handover_status_on_leaving(code));
    finish_session(index_path, handed_over == 0 ? code : EXIT_END_SESSION);
}

}  // namespace veldor
