/*
 * Runs the dialogue that sends a chosen index and its companions to the recycle bin. After one
 * confirmation the batches and definition go in a single call; only when that succeeds are the
 * numbered output files offered group by group, and then the other companions one at a time. Each
 * move goes through recycle_index_files, and the lines reporting it share a running screen row
 * that wraps near the bottom.
 */
#include "index_files/recycle_index.h"

#include "index_files/index_choice.h"
#include "index_files/index_family.h"
#include "index_files/text_box_menu.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_recycle.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"

#include <cerrno>
#include <vector>

namespace veldor {

namespace {

constexpr int FIRST_OUTPUT_ROW = 6;
constexpr int OUTPUT_COLUMN = 8;
// The batches recycling stops at when one cannot go; batch 12 and the "EO" file are only
// recycled when they can be.
constexpr int CHECKED_BATCHES = 11;
constexpr int LAST_BATCH = 12;

// Callers go ahead only on 1; whatever else comes back counts as a refusal.
int ask(const std::string& question)
{
    return ask_yes_no(0, question, colour_popup, colour_menu_selected, colour_menu_hot_letter,
                      HELP_PAGE_NOT_READY);
}

// The row for the line after `row`: back at `wrap_row` once the second-last row is reached.
int next_row(int row, int wrap_row)
{
    // On a 25-row screen, row 21 leads to 22, and 22 leads back to `wrap_row`, since 23 is the
    // second-last row.
    return row + 1 >= screen_rows - 2 ? wrap_row : row + 1;
}

// A line of the dialogue's output on `row`, the row cleared first (a wrapped line may write
// over an earlier one).
template <typename... Args>
void print_at(int row, const char* format, Args... args)
{
    clear_rect(0, row, screen_cols - 1, row);
    // The position holds the row in the high byte and the column in the low one: row 6, column 8
    // is 6 * 256 + 8 = 1544.
    cprintf(format, (row << 8) + OUTPUT_COLUMN, args...);
}

void print_sent(int row, const std::string& path)
{
    print_at(row, "%h%n%s%n sent to recycle bin", colour_emphasis, path, colour_information);
}

// The four answers for a group of numbered output files, in menu order.
enum GroupChoice { RECYCLE_ALL = 0, RECYCLE_NONE = 1, RECYCLE_ALL_BUT_LAST = 2, CONFIRM_EACH = 3 };
// The menu's answer is compared with GroupChoice directly, so a new item needs its value at the
// same place there, and the range check in recycle_group must still end at the last one.
const std::vector<std::string> GROUP_ITEMS = {"Recycle \rall", "Recycle \rnone",
                                              "Recycle all except the \rmost recent",
                                              "\rConfirm for each"};

// Keeps only a reference to the chosen index, which must outlive the dialogue. `row_` is the next
// row to write on and carries over from one step to the next.
class RecycleDialogue {
public:
    explicit RecycleDialogue(const ChosenIndex& index)
        : index_(index), parts_(split_index_path(index.path))
    {
    }

    void run()
    {
        if (ask("Are you sure you want to send this index to the recycle bin?") != 1)
            return;
        if (!recycle_index_itself())
            return;
        // Listed once, after the index's own files have gone. The prefix has no dot, so "smithson"
        // files are in the list too; is_numbered_output drops them.
        const std::vector<std::string> files = files_beginning_with(parts_.folder, parts_.name);
        for (const std::string_view extension : NUMBERED_OUTPUT_EXTENSIONS)
            if (!recycle_group(files, extension))
                return;
        // Companion lines wrap to this row instead of row 6: if it is 10, rows 0 to 9 keep what
        // they show.
        const int first_companion_row = row_;
        for (const std::string_view extension : RECYCLE_COMPANION_EXTENSIONS)
            row_ = recycle_companion_file(index_.path, std::string(extension), row_,
                                          first_companion_row);
        // The closing line starts at column 5, the others at 8.
        clear_rect(0, row_, screen_cols - 1, row_);
        cprintf("%h%nRecycling complete: %nPress any key ==> ", (row_ << 8) + 5,
                colour_information, colour_question);
        show_cursor();
        await_key(0, 1);
    }

private:
    void advance() { row_ = next_row(row_, FIRST_OUTPUT_ROW); }

    // The index's own files, its batches and definition, go together or not at all; false when
    // they stay (after -105, or "Disk full" when that was the cause). A batch of 1 to 11 that
    // is not there is said to be missing; batch 12 and the end file go when they can.
    bool recycle_index_itself()
    {
        // What to report for a file. The lines are held back until the move has succeeded, so
        // nothing is said to be sent before it is.
        struct Line {
            std::string path;
            bool found;
        };
        std::vector<Line> lines;
        std::vector<std::string> files;
        // Every check comes before the move, so one batch that can't be written ends the dialogue
        // with all files still in place.
        for (int batch = 1; batch <= CHECKED_BATCHES; ++batch) {
            const std::string path = batch_file_name(index_.path, batch);
            const bool found = plat::fs::exists_exact(path);
            if (found && !can_write_file(path)) {
                show_error(MSG_PERMISSION_DENIED, ERROR_BOX);
                return false;
            }
            lines.push_back({path, found});
            if (found)
                files.push_back(path);
        }
        // can_write_file is false for a missing file too, so one of these that is absent or held
        // is passed over without a message.
        for (const std::string& path : {batch_file_name(index_.path, LAST_BATCH),
                                        index_.path + "EO.IND"})
            if (can_write_file(path)) {
                lines.push_back({path, true});
                files.push_back(path);
            }
        const std::string& definition = index_.definition;
        if (!plat::fs::exists_exact(definition)) {
            print_at(row_, "%h%nCan't find %s", colour_information, definition);
            return false;
        }
        if (!can_write_file(definition)) {
            show_error(MSG_PERMISSION_DENIED, ERROR_BOX);
            return false;
        }
        lines.push_back({definition, true});
        files.push_back(definition);
        if (!recycle_index_files(index_.path, files)) {
            // errno is read straight after the failed call, before another call can change it.
            show_error(file_failure_message(errno, FileStep::write), ERROR_BOX);
            return false;
        }
        for (const Line& line : lines) {
            if (line.found)
                print_sent(row_, line.path);
            else
                print_at(row_, "%h%nCan't find %s", colour_information, line.path);
            advance();
        }
        return true;
    }

    // One group of numbered output files; false when the user left with Esc.
    bool recycle_group(const std::vector<std::string>& files, std::string_view extension)
    {
        std::vector<std::string> group;
        for (const std::string& name : files)
            if (is_numbered_output(name, parts_.name, extension))
                group.push_back(name);
        if (group.empty())
            return true;
        const std::string form = index_.path + ".???." + std::string(extension);
        std::string message = (group.size() == 1 ? std::string("There is 1 file")
                                                  : "There are " + std::to_string(group.size()) +
                                                        " files") +
                              " in the form " + form + "\nPlease choose recycle options";
        // "smith.vbk" has no three characters in the middle, so it is never in the group, and
        // "vbk" is not among the companions offered later.
        if (extension == "vbk")
            message += "\n" + index_.path +
                       ".vbk - if present - will not be recycled;\nbackup files you have named "
                       "yourself will not be sent to recycle bin";
        const int choice = text_box_menu(0, message, GROUP_ITEMS, palette_menu_colours(),
                                         colour_information_box);
        // An answer outside the four items ends the whole dialogue; files sent by then stay sent.
        if (choice < RECYCLE_ALL || choice > CONFIRM_EACH)
            return false;
        const std::string dotted = "." + std::string(extension);
        if (choice == RECYCLE_NONE) {
            print_at(row_, "%h%nNo %n%s%n files sent to recycle bin", colour_information,
                     colour_emphasis, dotted, colour_information);
            advance();
            return true;
        }
        // The group is in name order and not empty, so taking one off leaves out the last name: of
        // 001, 002 and 003, the 003 file stays. A group of one sends nothing and reports 0/1.
        std::size_t to_send = group.size();
        if (choice == RECYCLE_ALL_BUT_LAST)
            --to_send;
        int sent = 0;
        for (std::size_t i = 0; i < to_send; ++i) {
            const std::string path = parts_.folder + group[i];
            if (choice == CONFIRM_EACH && ask("Delete: " + path + "?") != 1)
                continue;
            // A file that fails to go is not counted, so the line may read 2/3 even after "all";
            // the loop carries on with the next.
            if (send_to_recycle_bin(index_.path, path) == 0)
                ++sent;
        }
        print_at(row_, "%h%n%d/%d %s%n files sent to recycle bin", colour_emphasis, sent,
                 static_cast<int>(group.size()), dotted, colour_information);
        advance();
        return true;
    }

    const ChosenIndex& index_;
    const IndexPathParts parts_;
    int row_ = FIRST_OUTPUT_ROW;
};

}  // namespace

// A list of one, so each companion succeeds or fails by itself.
int send_to_recycle_bin(const std::string& index_path, const std::string& path)
{
    return recycle_index_files(index_path, {path}) ? 0 : -1;
}

int recycle_companion_file(const std::string& index_path, const std::string& extension, int row,
                           int first_row)
{
    // There can be several paths for one extension, such as "smith.lst" and "smith.LST" where the
    // file system keeps both.
    for (const std::string& path : companion_files(index_path, extension)) {
        // The write check comes first, so the user is not asked about a file that can't go. Only a
        // file that was sent prints a line and uses up a row.
        if (!can_write_file(path) || ask("Delete " + path + "?") != 1 ||
            send_to_recycle_bin(index_path, path) != 0)
            continue;
        print_sent(row, path);
        row = next_row(row, first_row);
    }
    return row;
}

void recycle_index()
{
    // The optional lives until the end of the `if`, which covers the dialogue's reference to it.
    // Without a choice nothing happens.
    if (const std::optional<ChosenIndex> index = choose_index_for(IndexDialogue::recycle))
        RecycleDialogue(*index).run();
}

}  // namespace veldor
