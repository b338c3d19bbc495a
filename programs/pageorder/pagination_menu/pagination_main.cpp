/*
 * Runs the pagination menu around one session that lasts from start-up to exit. E fills the
 * session's first pages, S hands them with the user's choices to paginate_batches, and M or a pass
 * that leaves no record behind goes to save_first_pages, which ends the program. Start-up must
 * read the hand-over file before the menu, since the index path used by the screens, the pass and
 * the saved file comes from there. Failures leave through the pagination_exit functions, which do
 * not return.
 */
#include "pagination_menu/pagination_main.h"

#include "pagination/first_pages.h"
#include "pagination/pagination_exit.h"
#include "pagination/pagination_pass.h"
#include "pagination_menu/first_pages_grid.h"

#include "console/component_switches.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/message_printer.h"
#include "console/nt_printer.h"
#include "console/option_keys.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/default_folder_hold.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/ini_file.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/program_options.h"
#include "indexdata/program_title.h"
#include "platform/console_device.h"
#include "platform/files.h"

#include <cerrno>
#include <string>
#include <vector>

namespace veldor {

namespace {

constexpr std::string_view PAGINATION_BUILD_STAMP = "10-3-2016, 10:44:02";
constexpr int MESSAGE_ROW = 19;

// What the menu's options share. The first pages survive from one E or S to the next, and
// `choices` holds the last answers, which are offered again as the defaults of the next pass.
struct PaginationSession {
    FirstPages pages;
    PaginationChoices choices;
    bool pass_completed = false;
};

PaginationSession session;

// The first pages kept beside the index for the next run, then the way out with 0.
[[noreturn]] void save_first_pages()
{
    // An empty name or a count of 0 skips the saving, and the program still ends with 0.
    const std::string name = first_pages_file_name(index_path);
    if (session.pages.count > 0 && !name.empty()) {
        cprintf("%h", (screen_rows - 2) << 8);
        plat::fs::Replacement file(name);
        const std::string bytes = first_pages_bytes(session.pages);
        // Headed by the file's name whatever the cause, as a batch's failure is.
        if (!file.file())
            pagination_write_failure("Disk full %s", "Can't create %s", name, FileStep::create,
                                     errno);
        // Cleared so that a short write that sets no error is not reported with the code of some
        // earlier call.
        errno = 0;
        if (file.file().write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
            pagination_write_failure("Disk full %s", "Can't write %s", name, FileStep::write, errno);
        // Reached only when every byte was written, as the failures above do not return; a file
        // written in part is therefore never committed.
        if (!file.commit())
            pagination_write_failure("Disk full %s", "Can't write %s", name, FileStep::replace,
                                     errno);
    }
    pagination_exit(0);
}

void draw_menu()
{
    clear_screen();
    if (session.pass_completed)
        cprintf("%h%nPagination complete", MESSAGE_ROW << 8, colour_information);
    else
        cprintf("%h%nImportant message:\nPagination is irreversible. If you get any of the "
                "chapter numbers wrong\nyou may permanently lose the page numbers of your "
                "entries. You are\nadvised to back up the index before paginating if you have "
                "not already\ndone so.",
                MESSAGE_ROW << 8, colour_information);
    // The completion line is shown for one drawing only; the next menu carries the warning again.
    session.pass_completed = false;
    // The text at MESSAGE_ROW was drawn first, so the cursor goes back to the top for the centred
    // lines, which follow one another from there.
    set_cursor(0, 0);
    centred_line(colour_menu_inverted, " VELDOR PAGINATION SUBPROGRAM ", 1);
    centred_line(colour_menu_inverted, program_title, 1);
    centred_line(colour_information, PAGINATION_BUILD_STAMP, 2);
    centred_line(colour_information, index_path, 2);
    for (const std::string_view line :
         {"E - Enter first pages of chapters", "S - Start paginating index",
          "I - Information about pagination", "M - Main Menu"})
        centred_line(colour_option_setting, line, 2);
    centred_line(colour_question, "", 0);
}

void pagination_information()
{
    clear_screen();
    // The example in the text counts the first page as page 1 of its chapter: 126 + 6 - 1 = 131.
    cprintf("%h%n\x02Pagination lets you type temporary page numbers while a book is written, in\n"
            "the form chapter|page, and turn them into book pages once the first page of\n"
            "each chapter is known. Page 6 of chapter 5 is typed \"5|6\"; when chapter 5\n"
            "starts at page 126 it becomes 131. The page may be bold, underlined or\n"
            "annotated, as in \"5|^6^{ figure}\".\n\n"
            "E asks for the first page of each chapter. Check the numbers before N moves to\n"
            "the next screen; E can be used as often as wanted.\n\n"
            "The first pages are saved in \"paginate.dat\" whenever the program is left, and\n"
            "the next E asks whether to load them, which helps when the same index is\n"
            "paginated more than once.\x01\n\nPress any key to return to menu ==>",
            1 << 8, colour_information);
    await_key();
}

// A question answered Y or N, Enter keeping `current`; nothing for F1.
std::optional<bool> ask_choice(std::string_view question, bool current)
{
    cprintf("%n%s(%s) ", colour_question, question, current ? "Yes" : "No");
    // Enter comes back as itself rather than as Y or N, so that it can stand for `current`. \x11
    // is F1, which arrives as KEY_ABANDON.
    const KeyCode key = wait_option_key("YN\x11\r", KEY_ENTER);
    cprintf("\n");
    // Kept apart from false, since the caller must tell giving up from the answer No.
    if (key == KEY_ABANDON)
        return std::nullopt;
    return key == KEY_ENTER ? current : key == 'Y';
}

// Sets up the printer, asks the two choices, runs the pass and names the records it could not
// finish. The printer is made before anything can be cancelled, so each early return resets it,
// and a new return must do the same.
void start_paginating()
{
    message_printer = ntprinter_create_with_font(make_pitch(12, 6), 3, 0, "Courier New");
    clear_screen();
    // Without first pages no chapter|page number could be turned into a book page, so the pass is
    // not started.
    if (session.pages.count == 0) {
        plat::con::device().beep();
        cprintf("%h%nCannot paginate - no first page numbers have been entered", (screen_rows / 3) << 8,
                colour_error);
        cprintf("%h%nPress any key to return to menu ==>", (screen_rows * 2 / 3) << 8,
                colour_question);
        await_key();
        message_printer.reset();
        return;
    }
    const std::optional<bool> printer =
        ask_choice("Messages on printer (Y or N)? ", session.choices.printer_messages);
    if (!printer) {
        message_printer.reset();
        return;
    }
    // Stored before the second question, so this answer is kept as the next default even if F1
    // then cancels the pass.
    session.choices.printer_messages = *printer;
    const std::optional<bool> period = ask_choice(
        "Use period (.) instead of french colon (|) (Y or N)? ", session.choices.period_mode);
    if (!period) {
        message_printer.reset();
        return;
    }
    session.choices.period_mode = *period;
    cprintf("\n\n");
    // The records that keep chapter|page numbers are named together before the menu comes
    // back: the lines of the pass may have scrolled away.
    const NamedRecords kept = paginate_batches(session.pages, session.choices);
    kept.show(kept_records_caption(kept.count()), "Press any key to return to menu ==>");
    // Seen only when records were kept and the menu comes back; otherwise the program ends just
    // below.
    session.pass_completed = true;
    message_printer.reset();
    // With nothing left to correct the program ends here. If records were kept, the menu returns
    // with the first pages still in the session, and another pass can follow at once.
    if (kept.empty())
        save_first_pages();
}

void load_default_colours()
{
    // When the file cannot be opened the colours stay as they are.
    if (plat::fs::Stream stream = open_config_text("default9.co9"))
        load_colours(stream);
}

}  // namespace

void pagination_main(std::span<const std::string_view> arguments)
{
    // Clears what an earlier run in the same process may have left. The flag must be false until
    // the hand-over file is read, because pagination_exit decides by it whether to write the index
    // definition.
    session = {};
    pagination_settings_read = false;
    ComponentSwitches line;
    // Switches passed to this callback are ignored, as its body is empty.
    read_component_switches({arguments.begin(), arguments.end()}, line,
                            [](char, std::string_view) {});
    apply_component_folders(line);
    console_init();
    set_console_title(program_title);
    apply_console_font(console_font_name);
    set_codepage_tables(code_page);
    load_default_colours();
    read_handover_file(index_path);
    // Set only after the read has returned, so a failure during the read still leaves the
    // definition alone.
    pagination_settings_read = true;
    // The path is known only now, so the title set earlier is replaced by one that names the
    // index.
    set_console_title(std::string(program_title) + ": " + index_path);
    for (;;) {
        draw_menu();
        switch (wait_option_key("IESM\r", 'M')) {
        case 'E':
            enter_first_pages(session.pages);
            break;
        case 'S':
            start_paginating();
            break;
        case 'I':
            pagination_information();
            break;
        // M ends here, as does Enter, for which M is the default. No break is needed, since
        // save_first_pages does not return.
        default:
            save_first_pages();
        }
    }
}

}  // namespace veldor
