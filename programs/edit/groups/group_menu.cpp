// The group menu; see the header.
#include "groups/group_menu.h"

#include "groups/group_tests.h"
#include "search/search_functions.h"

#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/number_prompt.h"
#include "console/popup_menu.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/open_index.h"
#include "indexdata/search_mode.h"

#include <optional>
#include <string>
#include <vector>

namespace veldor {

namespace {

// Marks a kind not yet settled and is also what group_menu returns on giving up. GROUP_TEXT is -1
// too, but no branch of the menu produces that kind, so the two cannot be confused here.
constexpr int ABANDONED = -1;
constexpr int TEXT_HISTORY = 1;
constexpr int PROMPT_WIDTH = 76;

enum MainItem { BOOLEAN, PAGE, PAGE_RANGE, REFERENCE_COUNT, VOLUME_OPTIONS };
// These are positions in the list boolean_group shows, and apart from NUMBER they equal the GROUP_
// constants: AND_NOT is 3, as GROUP_AND_NOT is. NUMBER takes the 2 those constants skip.
// Reordering the list or this enum alone would store the wrong kind.
enum BooleanItem { AND, OR, NUMBER, AND_NOT, OR_NOT, NOT_AND_NOT, NOT_OR_NOT };
enum VolumeItem { RESTRICT, CANCEL_RESTRICTION, BY_VOLUME, BY_VOLUME_RANGE };

// The result is the position of the chosen item in `items`, so the lists passed in must keep the
// order of the enums above. Callers take any negative result as giving up.
int choose(const std::vector<std::string>& items, int column, int row, int first = 0)
{
    PopupMenu menu;
    popup_menu_create(menu, items, {.column = column, .row = row});
    const PopupMenuGuard guard{menu};
    return popup_menu_run(menu, first, true, false);
}

// A number between the limits; an abandoned prompt gives 0.
std::int64_t ask_number(std::string_view question, std::int64_t minimum, std::int64_t maximum)
{
    NumberPrompt prompt;
    number_prompt_create(prompt, question,
                         {.value = minimum, .minimum = minimum, .maximum = maximum,
                          .colours = {colour_question, colour_edit_text, colour_question,
                                      colour_error}});
    int status = 0;
    const std::int64_t value = number_prompt_run(prompt, &status);
    number_prompt_destroy(prompt);
    return status == 0 ? value : 0;
}

std::int64_t ask_page(std::string_view question, std::int64_t minimum = LOWEST_ACCEPTABLE_PAGE)
{
    return ask_number(question, minimum, HIGHEST_ACCEPTABLE_PAGE);
}

std::int64_t ask_volume(std::string_view question)
{
    return ask_number(question, LOWEST_ACCEPTABLE_VOLUME, HIGHEST_ACCEPTABLE_VOLUME);
}

// What the menu builds before it is kept.
struct Group {
    // Kept as SELECT_PATTERN, except for the Number item, where it is the bare number from which
    // set_number_group builds both patterns.
    std::string text;
    std::string second;
    // Still ABANDONED after the menu loop when a sub-menu or text prompt was given up, which is
    // how group_menu knows to keep nothing.
    int kind = ABANDONED;
    bool number = false;  // the Number item, whose patterns are made when the group is kept
};

// A page group restricted to a volume is described with that volume in front.
std::string restriction_text(bool restricted, std::int64_t volume)
{
    // With volume 3 restricting, page 12 is described as "V 3 P 12"; without a restriction it is
    // just "P 12".
    return restricted ? "V " + std::to_string(volume) + " " : std::string();
}

// Fills the texts of `group` and returns the kind, or ABANDONED as soon as a prompt or the menu is
// given up. The globals are not assigned here, so a half-finished answer costs nothing.
int boolean_group(Group& group)
{
    if (prompt_with_history(group.text, "Enter first search string", index_histories,
                            TEXT_HISTORY, PROMPT_WIDTH, colour_popup, 2, 6) != PROMPT_ENTER)
        return ABANDONED;
    const int item = choose({"\rAND", "\rOR", "\rNumber", "AND \rNOT", "OR N\rOT",
                             "NOT \rAND NOT", "NOT OR NO\rT"},
                            2, 8);
    if (item < 0)
        return ABANDONED;
    if (item == NUMBER) {
        group.number = true;
        // One number becomes two patterns, one for the middle of an entry and one for its end, and
        // finding either is enough, hence OR. No second text is asked for.
        return GROUP_OR;
    }
    if (prompt_with_history(group.second, "Enter second search string", index_histories,
                            TEXT_HISTORY, PROMPT_WIDTH, colour_popup, 2, 14) != PROMPT_ENTER)
        return ABANDONED;
    // The menu position is already the GROUP_ value, so it needs no translation.
    return item;
}

int reference_count_group(Group& group)
{
    const int item = choose({"\r0", "\r1", "\r2", "\r3", "\r4", "\r5", "\r6", "\rMore than six"},
                            5, 8, 1);
    if (item < 0)
        return ABANDONED;
    group.text += item == 7 ? std::string(">6 page references")
                            : std::to_string(item) + " page references";
    // The count kinds run downwards from -7: item 3 gives -7 - 3 = -10, exactly three references,
    // and item 7 gives -14, which is GROUP_MORE_THAN_SIX.
    return GROUP_NO_REFERENCES - item;
}

}  // namespace

// Everything is gathered in locals, and the group settings are written only after the last point
// where the user can give up or a text can be refused. The loop goes round again only when the
// volume restriction was set or cancelled; any other choice ends it.
int group_menu()
{
    Group group;
    // The restriction holds from one visit to the next until the volume options change it.
    bool restricted = group_volume_restricted;
    // group_volume_from serves both as the restricting volume and as the volume of a volume group.
    // After a volume group the restriction is off, so the number read here is then not used until
    // a new one is entered.
    std::int64_t restricting_volume = group_volume_from;
    std::int64_t page_from = 0;
    std::int64_t page_to = 0;
    std::int64_t volume_from = 0;
    std::int64_t volume_to = 0;
    int first = BOOLEAN;
    for (;;) {
        // Made anew on each round so that it shows the restriction as just changed.
        MessageBox note;
        message_box_create(note,
                           restricted ? "Page search restricted to volume number " +
                                            std::to_string(restricting_volume)
                                      : std::string("Page search not restricted to a "
                                                    "particular volume"),
                           colour_information, 1, 9);
        const int item = choose({"\rboolean combination", "\rpage number", "page \rrange",
                                 "\rnumber of page references", "\rVolume number options"},
                                2, 3, first);
        message_box_destroy(note);
        if (item < 0)
            return ABANDONED;
        if (item == BOOLEAN) {
            group.kind = boolean_group(group);
        } else if (item == PAGE) {
            page_from = ask_page("Enter the page number to group: ");
            group.text = restriction_text(restricted, restricting_volume) + "P " +
                         std::to_string(page_from);
            group.kind = GROUP_PAGE;
        } else if (item == PAGE_RANGE) {
            page_from = ask_page("Enter the FIRST page of the range to group: ");
            // The first page is the lower limit for the last, so the range cannot run backwards.
            page_to = ask_page("Enter the LAST page of the range to group: ", page_from);
            group.text = restriction_text(restricted, restricting_volume) + "P " +
                         std::to_string(page_from) + " - " + std::to_string(page_to);
            group.kind = GROUP_PAGE_RANGE;
        } else if (item == REFERENCE_COUNT) {
            group.kind = reference_count_group(group);
        } else {
            // Opening the volume options drops the restriction, and only the Restrict item puts it
            // back. That is why Cancel needs no branch of its own and why a volume group is never
            // combined with a restriction.
            restricted = false;
            const int volume = choose({"\rRestrict page search to one volume",
                                       "\rCancel restriction by volume",
                                       "\rGroup by volume number", "Group by volume \rrange"},
                                      5, 8);
            if (volume < 0)
                return ABANDONED;
            if (volume == RESTRICT || volume == CANCEL_RESTRICTION) {
                if (volume == RESTRICT) {
                    restricting_volume =
                        ask_volume("Enter the volume in which to group pages: ");
                    restricted = true;
                }
                // Back to the main menu, to choose what to group under the new setting. Giving up
                // there loses the change, since the globals are not yet written.
                first = VOLUME_OPTIONS;
                continue;
            }
            volume_from = ask_volume(volume == BY_VOLUME
                                         ? "Enter the volume number to group: "
                                         : "Enter the FIRST volume of the range to group: ");
            group.text += "V " + std::to_string(volume_from);
            group.kind = GROUP_VOLUME;
            if (volume == BY_VOLUME_RANGE) {
                volume_to = ask_volume("Enter the LAST volume of the range to group: ");
                group.text += " - " + std::to_string(volume_to);
                group.kind = GROUP_VOLUME_RANGE;
            }
        }
        break;
    }
    if (group.kind == ABANDONED)
        return ABANDONED;
    if (group.number) {
        // On success this sets SELECT_PATTERN, group_second_text and the search mode itself. It
        // has to come before the assignments below, so that a refusal leaves the old group whole.
        if (!set_number_group(group.text)) {
            // Its patterns would not fit the group texts.
            MessageBox refused;
            message_box_create(refused, "The number is too long to group by\n\nPress any key ==>",
                               colour_error, 5, 5);
            await_key();
            message_box_destroy(refused);
            return ABANDONED;
        }
    } else {
        // Both texts are measured before either is stored, so one that is too long cannot leave a
        // mixed pair behind.
        if (group.text.size() > GROUP_TEXT_LIMIT || group.second.size() > GROUP_TEXT_LIMIT)
            return ABANDONED;
        SELECT_PATTERN = group.text;
        // Empty for the page, volume and count kinds, which clears the second text of an earlier
        // boolean group.
        group_second_text = group.second;
    }
    group_kind = group.kind;
    group_volume_restricted = restricted;
    // A volume group stores its own volume here. Other kinds store the restricting volume, which
    // the next visit reads back.
    group_volume_from = group.kind == GROUP_VOLUME || group.kind == GROUP_VOLUME_RANGE
                            ? volume_from
                            : restricting_volume;
    group_volume_to = volume_to;
    group_page_from = page_from;
    group_page_to = page_to;
    // Page, volume and count kinds are negative as well, so a caller must compare with -1 and not
    // test for less than 0.
    return group_kind;
}

}  // namespace veldor
