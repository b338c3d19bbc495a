/*
 * Asks the user what to do with headings identical to one just edited, and turns the answers into
 * a decision for one candidate at a time. decide_identical_heading is the entry point; while
 * heading_mode is 1 it first calls ask_how_to_change, which settles the mode for the candidates
 * after it. The caller holds the three modes and must pass the same variables for each candidate,
 * because 1 means not yet asked. The last yes or no answers and the choice between changing and
 * duplicating are shared state that later questions start from.
 */
#include "headings/identical_heading_questions.h"

#include "headings/identical_headings.h"

#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "console/yes_no.h"
#include "indexdata/backup_writer.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The item chosen, or -1 when the menu was abandoned. A menu under a `box` moves with it when
// the screen changes size.
int choose(const std::vector<std::string>& items, int first, int column, int row,
           const TextWindow* box = nullptr)
{
    PopupMenu menu;
    const PopupMenuGuard guard{menu};
    popup_menu_create(menu, items,
                      {.column = column, .row = row, .help_page = HELP_PAGE_NOT_READY});
    // Tied to the box before the menu runs, so that a change of size while it is open moves both.
    if (box && menu.window)
        keep_with_box(*menu.window, *box);
    const int chosen = popup_menu_run(menu, first, true, false);
    return chosen >= 0 ? chosen : -1;
}

// The candidate's text as a question shows it: cut to the screen width less 10.
std::string shown_text(std::string_view candidate)
{
    // The floor of 0 matters: on a screen under 10 columns the negative width would turn into a
    // huge unsigned number and nothing would be cut. At 80 columns, 70 characters are shown.
    const auto room = static_cast<std::size_t>(std::max(screen_cols - 10, 0));
    return std::string(candidate.substr(0, room));
}

// Yes (1), No (0) or abandoned (-1) to `question` with the candidate under it.
int ask(std::string_view question, std::string_view candidate, int default_answer)
{
    const std::string text = std::string(question) + "\n" + shown_text(candidate);
    return ask_yes_no_nohelp(default_answer, text, colour_popup, colour_menu_selected,
                             colour_menu_hot_letter);
}

// The box that says which reference was found, for the candidate as shown at the screen's
// width now.
BoxRect reference_box(std::string_view candidate)
{
    // The width follows the cut text: 70 characters on an 80-column screen give 70 + 8 = 78.
    return {5, 5, static_cast<int>(shown_text(candidate).size()) + 8, 8};
}

// The see (or see-also) mode chosen for the first reference of its kind: 3 all, 2 ask, 0 none.
int ask_reference_mode(std::string_view found, std::string_view kind, std::string_view candidate)
{
    const BoxRect place = reference_box(candidate);
    TextWindow box;
    const WindowGuard box_guard{window_open(box, place.left, place.top, place.right,
                                            place.bottom, colour_popup, BORDER_SINGLE)};
    // Holds views, not copies, and draws again whenever the box is laid out, so both texts must
    // last until this function returns.
    const auto draw = [found, candidate](const TextWindow& laid_out) {
        window_title(laid_out, found, 1);
        window_title(laid_out, shown_text(candidate), 2);
    };
    draw(box);
    // At a new size the candidate is cut to the new width again, and the box with it.
    keep_box_whole(box);
    lay_out_box(box, {[candidate]() -> std::optional<BoxRect> { return reference_box(candidate); },
                      draw});
    // Only the wording depends on this; the modes returned are the same for changing and
    // duplicating.
    const bool duplicating = duplicate_identical_headings == 1;
    const std::string verb = duplicating ? "Duplicate" : "Change";
    const std::string no_verb = duplicating ? "duplicate" : "change";
    const int chosen = choose({"\r" + verb + " all " + std::string(kind) + " references",
                               "\rAsk for each " + std::string(kind) + " reference",
                               "Do \rnot " + no_verb + " any " + std::string(kind) + " references"},
                              2, 6, 9, &box);
    // The third item and an abandoned menu both give 0, so giving up leaves references of this
    // kind alone.
    return chosen == 0 ? 3 : chosen == 1 ? 2 : 0;
}

// Yes or No to a reference question; Esc gives the last answer, which the answer then becomes.
HeadingDecision ask_reference(std::string_view question, std::string_view candidate, int& last)
{
    const int answer = ask(question, candidate, last);
    // An abandoned question (-1) is not stored, so `last` stays 0 or 1 and can serve as the next
    // default. Unlike the plain "Change?" question, giving up here does not stop the run.
    if (answer >= 0)
        last = answer;
    return last == 1 ? HeadingDecision::change : HeadingDecision::decline;
}

bool holds(std::string_view candidate, std::string_view reference)
{
    // An empty reference text is ruled out first, because find would report it in any candidate.
    return !reference.empty() && candidate.find(reference) != std::string_view::npos;
}

}  // namespace

// Two menus in turn: change or duplicate, then how far to go. heading_mode is written only when
// others_too is returned, as 0 for all or 2 for asking each time.
HowToChange ask_how_to_change(int& heading_mode, std::int32_t count)
{
    int column = 0;
    int row = 0;
    read_console_cursor(column, row);
    column += 10;
    // The menu goes below the cursor if there is room, otherwise above it. With 25 rows, row 10
    // gives 12, but row 20 is not below 18 and gives 16. The next line keeps it from rising above
    // row 4.
    row = row < screen_rows - 7 ? row + 2 : row - 4;
    row = std::max(row, 4);
    const int kind = choose({"\rChange identical headings only",
                             "Change and keep original (\rduplicate)", "C\rancel"},
                            duplicate_identical_headings, column, row);
    // Cancelling returns before the setting below is stored, so the earlier choice stays as the
    // default.
    if (kind < 0 || kind == 2)
        return HowToChange::cancel;
    duplicate_identical_headings = kind;
    const bool duplicating = kind == 1;
    // Both lists keep the same order because the answer is read by position. The menu is opened
    // with item 3, which leaves the other headings alone.
    const int how = choose(
        duplicating ? std::vector<std::string>{"\rDuplicate all headings identical to this one",
                                               "Automatic \rbackup then duplicate all",
                                               "Ask for \reach heading",
                                               "Do \rnot duplicate additional headings"}
                    : std::vector<std::string>{"\rChange all headings identical to this one",
                                               "Automatic \rbackup then change all",
                                               "Ask for \reach heading",
                                               "Do \rnot change additional headings"},
        3, column, row + 3);
    // The backup is written before others_too is returned, so before the caller gets leave to go
    // on to the other headings.
    if (how == 1)
        write_backup_file(index_path, count, -1);
    if (how == 0 || how == 1)
        heading_mode = 0;
    else if (how == 2)
        heading_mode = 2;
    else
        return HowToChange::edited_only;
    return HowToChange::others_too;
}

// The checks run from the widest setting to the narrowest: the program option, the mode for all
// headings, then the reference modes. stop ends the questions for good, while decline passes over
// this candidate only.
HeadingDecision decide_identical_heading(std::string_view candidate, std::int32_t count,
                                         int& heading_mode, int& see_mode, int& see_also_mode)
{
    // This option skips all questions, those about references included.
    if (CHANGE_IDENTICAL_HEADINGS == 1)
        return HeadingDecision::change;
    // Cancel and edited_only both end in stop. When the call succeeds, heading_mode is 0 or 2, so
    // the menus are not shown again for later candidates.
    if (heading_mode == 1 && ask_how_to_change(heading_mode, count) != HowToChange::others_too)
        return HeadingDecision::stop;
    // When each heading is asked about, this one answer settles it and the reference modes are not
    // consulted.
    if (heading_mode == 2) {
        const int answer = ask("Change?", candidate, last_change_answer);
        if (answer < 0)
            return HeadingDecision::stop;
        last_change_answer = answer;
        return answer == 1 ? HeadingDecision::change : HeadingDecision::decline;
    }
    const bool has_see = holds(candidate, SEE);
    const bool has_see_also = holds(candidate, SEE_TEXT);
    // The menu returns 3, 2 or 0 and never 1, so it appears once for each kind, at the first
    // candidate that holds such a reference.
    if (see_mode == 1 && has_see)
        see_mode = ask_reference_mode("See reference found:", "See", candidate);
    if (see_also_mode == 1 && has_see_also)
        see_also_mode = ask_reference_mode("See also reference found:", "See also", candidate);
    // See is settled before see also. With see_mode 2, a candidate holding both gets only the See
    // question; the see-also mode counts when see_mode is 3 or no See text is present.
    if (see_mode != 3 && has_see) {
        if (see_mode == 0)
            return HeadingDecision::decline;
        return ask_reference("Change See reference?", candidate, last_see_change_answer);
    }
    if (see_also_mode != 3 && has_see_also) {
        if (see_also_mode == 0)
            return HeadingDecision::decline;
        return ask_reference("Change See also reference?", candidate,
                             last_see_also_change_answer);
    }
    // Reached when the candidate holds neither reference, or when the mode for each kind it holds
    // is 3.
    return HeadingDecision::change;
}

}  // namespace veldor
