#include "component_cycle.h"

#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "indexdata/folders.h"
#include "indexdata/launcher_codes.h"
#include "platform/process.h"

#include <cerrno>
#include <string_view>

namespace veldor {

namespace {

// Why a component could not be started, by the error the process start left; none for others.
const char* start_failure_reason(int error)
{
    switch (error) {
    case ENOENT:
        return "File or path is not found\n";
    case E2BIG:
        return "Argument list exceeds 1024 bytes\n";
    case ENOEXEC:
    case EACCES:  // a file without the right to run it is no program either
        return "Specified file is not executable or has invalid executable-file format\n";
    case ENOMEM:
        return "Not enough memory is available to execute new process\n";
    case EINVAL:
        return "mode argument is invalid\n";
    default:
        return "";
    }
}

constexpr const char* COMPONENT_MISSING = "Can't find VELDOR program component\n";

class ComponentCycle {
public:
    ComponentCycle(LauncherState& state, ComponentStarter start) : state_(state), start_(start) {}

    CycleEnd run()
    {
        for (;;) {
            const std::string_view extra = std::exchange(start_flag_pending_, false) ? "-S" : "";
            const int code = run_component(EDIT_COMPONENT, extra);
            if (const std::optional<CycleEnd> end = after_edit(code))
                return *end;
        }
    }

private:
    // Said when a component did not end its own way (killed, or crashed), whichever it was,
    // and when the editing program ends with a code that asks for nothing.
    void report_crash()
    {
        state_.component_failed = true;
        cprintf("\n%nAn error occurred while running VELDOR", 15);
    }

    // A component that could not be found or started: said, and the launcher ends.
    CycleEnd end_on_missing_component(const std::string& said)
    {
        state_.component_failed = true;
        cprintf("%s", said);
        return CycleEnd::end_launcher;
    }

    std::string path_of(const char* component) const { return program_dir + "/" + component; }

    int run_component(const char* component, std::string_view extra = {})
    {
        const std::string path = path_of(component);
        const Receiver receiver = std::string_view(component) == EDIT_COMPONENT
                                      ? Receiver::editing_program
                                      : Receiver::other_component;
        return start_(path, state_.arguments.for_start(path, receiver, extra));
    }

    // A component whose exit code is not looked at (a job started with a switch, the font
    // program): its own failures say so and the editing program takes the index back, so a
    // crash, which says nothing, is reported and waits for a key before the editor covers it.
    void report_unlooked_crash(int code)
    {
        if (!plat::proc::ended_by_signal(code))
            return;
        report_crash();
        press_any_key("");
    }

    void run_job(const char* component, std::string_view extra)
    {
        report_unlooked_crash(run_component(component, extra));
    }

    // The font program gets the default folder after the whole list, and the second face's
    // switch last; what it ends with is looked at only for a crash.
    void run_font_program(bool second_face)
    {
        const std::string path = path_of(FONT_COMPONENT);
        std::vector<std::string> arguments =
            state_.arguments.for_start(path, Receiver::other_component);
        arguments.push_back(plat::proc::quote_argument("-D" + default_dir));
        if (second_face)
            arguments.emplace_back("-C1");
        report_unlooked_crash(start_(path, arguments));
    }

    // A program run from the menus ends the session on its own failures (code 1, after its
    // message): one that crashed ends it as well, said as the editing program's crash is, and
    // nothing its code would otherwise ask for is run.
    std::optional<CycleEnd> end_after_crash(int code)
    {
        if (!plat::proc::ended_by_signal(code))
            return std::nullopt;
        report_crash();
        return CycleEnd::end_launcher;
    }

    // The printing program as it runs from its menu: its code 1 ends the session.
    std::optional<CycleEnd> run_print()
    {
        const int code = run_component(PRINT_COMPONENT);
        if (code == EXIT_END_SESSION)
            return CycleEnd::end_launcher;
        return end_after_crash(code);
    }

    // The page-order or pagination program started by the utility program.
    std::optional<CycleEnd> run_after_utility(const char* component)
    {
        const int code = run_component(component);
        switch (code) {
        case -1:
            return end_on_missing_component("Can't find " + path_of(component) + "\n");
        case EXIT_END_SESSION:
            return CycleEnd::end_launcher;
        case EXIT_COMPONENT_MISSING:
            return end_on_missing_component(COMPONENT_MISSING);
        default:
            return end_after_crash(code);
        }
    }

    std::optional<CycleEnd> run_utility_menu()
    {
        const int code = run_component(UTILITY_COMPONENT);
        switch (code) {
        case -1:
            return end_on_missing_component("Can't find " + path_of(UTILITY_COMPONENT) + "\n");
        case UTILITY_EXIT_TO_INDEX:
            return std::nullopt;
        case UTILITY_EXIT_END_SESSION:
            return CycleEnd::end_launcher;
        case UTILITY_EXIT_PAGE_ORDER:
            return run_after_utility(PAGE_ORDER_COMPONENT);
        case UTILITY_EXIT_PAGINATION:
            return run_after_utility(PAGINATION_COMPONENT);
        case EXIT_COMPONENT_MISSING:
            return end_on_missing_component(COMPONENT_MISSING);
        default:
            // A code the utility program never leaves with asks for the output; a crash
            // asks for nothing.
            if (const std::optional<CycleEnd> end = end_after_crash(code))
                return end;
            return run_print();
        }
    }

    // The job that reads a backup. One that crashed while it loaded a new index's backup left
    // the index holding part of it: the backup's entry can neither be dropped, as if it were
    // all in, nor kept, for every later import of the session would load it again, so the
    // session ends as after a crash of a program run from the menus. Read into an index that
    // was there already, a crash is as any other job's.
    std::optional<CycleEnd> read_backup()
    {
        const int code = run_component(UTILITY_COMPONENT, "-R");
        if (!state_.loading_backup) {
            report_unlooked_crash(code);
            return std::nullopt;
        }
        if (const std::optional<CycleEnd> end = end_after_crash(code))
            return end;
        // The index exists now: the next start must not load the backup again.
        state_.arguments.remove_last("-K" + state_.backup_file);
        state_.loading_backup = false;
        return std::nullopt;
    }

    void font_then_edit(bool second_face, bool with_start_flag)
    {
        run_font_program(second_face);
        start_flag_pending_ = with_start_flag;
    }

    // What follows the editing program's exit `code`; nothing when it runs again.
    std::optional<CycleEnd> after_edit(int code)
    {
        switch (code) {
        case -1: {
            const int error = errno;
            cprintf("Can't find %s exit code %d\n", path_of(EDIT_COMPONENT), code);
            return end_on_missing_component(start_failure_reason(error));
        }
        case EXIT_END_SESSION:
            return CycleEnd::end_launcher;
        case EXIT_NEW_INDEX:
            return CycleEnd::close_index;
        case EXIT_PRINT:
            return run_print();
        case EXIT_UTILITIES:
            return run_utility_menu();
        case EXIT_TO_PAGE_ORDER:
            run_job(PAGE_ORDER_COMPONENT, "-B");
            return std::nullopt;
        case EXIT_READ_BACKUP:
            return read_backup();
        case EXIT_QUICK_RTF:
            run_job(PRINT_COMPONENT, "-R");
            return std::nullopt;
        case EXIT_QUICK_TEXT:
            run_job(PRINT_COMPONENT, "-T");
            return std::nullopt;
        case EXIT_DATABASE_OUTPUT:
            run_job(UTILITY_COMPONENT, "-E");
            return std::nullopt;
        case EXIT_IMPORT:
            run_job(UTILITY_COMPONENT, "-I");
            return std::nullopt;
        case EXIT_DELETE_INDEX:
            return CycleEnd::recycle_index;
        case EXIT_TO_ALPHABETICAL:
            run_job(UTILITY_COMPONENT, "-A");
            return std::nullopt;
        case EXIT_EXPORT_PAGE_ORDER:
            run_job(PAGE_ORDER_COMPONENT, "-T");
            return std::nullopt;
        case EXIT_RENAME_INDEX:
            return CycleEnd::rename_index;
        case EXIT_FONT_AT_START:
            font_then_edit(false, true);
            return std::nullopt;
        case EXIT_FONT_AT_START_SECOND_FACE:
            font_then_edit(true, true);
            return std::nullopt;
        case EXIT_FONT:
            font_then_edit(false, false);
            return std::nullopt;
        case EXIT_FONT_SECOND_FACE:
            font_then_edit(true, false);
            return std::nullopt;
        case EXIT_COMPONENT_MISSING:
            return end_on_missing_component(COMPONENT_MISSING);
        default:
            report_crash();
            // Killed, it did not leave the index its own way: the next session is warned
            // that it "already seems to be open".
            return plat::proc::ended_by_signal(code) ? CycleEnd::left_open
                                                     : CycleEnd::end_launcher;
        }
    }

    LauncherState& state_;
    ComponentStarter start_;
    // The next start of the editing program carries "-S" (after a font change at its start).
    bool start_flag_pending_ = false;
};

}  // namespace

CycleEnd run_component_cycle(LauncherState& state, ComponentStarter start)
{
    state.index_open = true;
    return ComponentCycle(state, start).run();
}

}  // namespace veldor
