/*
 * Runs the option screens shown before a backup is written or read. Both public menus describe
 * their yes/no settings as an array of FlagLine and leave drawing, key handling and changes to
 * letter_range_menu. Settings are changed in the caller's own variables as the user answers, so a
 * cancelled menu does not undo them.
 */
#include "indexdata/backup_options.h"

#include "console/formatted_output.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "sortmerge/collation_tables.h"

#include <span>
#include <string>

namespace veldor {

namespace {

struct FlagLine {
    std::string_view label;
    std::string_view question;
    // Points at the caller's setting, which must outlive the menu.
    bool* value;
};

KeyCode letter_range_menu(LetterRange& range, std::span<const FlagLine> flags,
                          std::string_view file, std::string_view verb)
{
    // The verb is compared exactly: any text other than "back up" gives the wording for loading.
    const std::string purpose = std::string(verb) == "back up" ? "backed up" : "loaded";
    // A and B are the two range lines, and each flag adds the next option letter, so one flag
    // makes C valid and two make C and D valid.
    std::string allowed = "AB";
    for (std::size_t i = 0; i < flags.size(); ++i)
        allowed += option_letters[2 + i];
    allowed += "\r\x11";
    // Each change goes round again, and the whole screen is redrawn with the new values.
    for (;;) {
        cprintf("\x0c%n%s\n", colour_information, file);
        int line = option_line(0, "First letter ");
        show_option_key(range.first);
        line = option_line(line, "Last letter ");
        show_option_key(range.last);
        for (const FlagLine& flag : flags) {
            line = option_line(line, flag.label);
            show_yes_no(*flag.value ? 1 : 0);
        }
        cprintf("%h%nChange options as needed then press <RETURN> ==> ", 21 * 256,
                colour_question);
        const KeyCode key = option_menu_keys(allowed, KEY_ENTER);
        if (key == KEY_ABANDON)
            return KEY_ABANDON;
        if (key == KEY_ENTER) {
            // The letters are mapped only on acceptance. After a cancel the range holds them as
            // they were last entered.
            range.first = FIRST_LETTER_TABLE[range.first];
            range.last = FIRST_LETTER_TABLE[range.last];
            return KEY_ENTER;
        }
        if (key == 'A')
            range.first = static_cast<unsigned char>(
                ask_letter(static_cast<char>(range.first), "first", purpose, '['));
        else if (key == 'B')
            range.last = static_cast<unsigned char>(
                ask_letter(static_cast<char>(range.last), "last", purpose, '['));
        else {
            // Flag letters begin after A and B, so C is index 0 and D is index 1. This relies on
            // allowed admitting no letter beyond the flags given. An answer other than 1 stores
            // false.
            const FlagLine& flag = flags[static_cast<std::size_t>(key - 'C')];
            *flag.value = ask_yes_no(*flag.value ? 1 : 0, flag.question, colour_question,
                                     colour_menu_selected, colour_menu_hot_letter,
                                     HELP_PAGE_NOT_READY) == 1;
        }
    }
}

}  // namespace

KeyCode backup_options_menu(LetterRange& range, bool& cumulative, std::string_view file,
                            std::string_view verb)
{
    // The array lives until the menu returns, which is as long as the span over it is used.
    const FlagLine flags[] = {
        {"Cumulative backup? ",
         "Do you want file names modified to\nprevent overwriting previous backup files?",
         &cumulative}};
    return letter_range_menu(range, flags, file, verb);
}

KeyCode restore_options_menu(LetterRange& range, bool& keywords, bool& printer,
                             std::string_view file, std::string_view verb)
{
    const FlagLine flags[] = {
        {"Load/save Keywords? ", "Do you want keywords saved?", &keywords},
        {"Messages on printer? ", "Do you want messages on the printer?", &printer}};
    return letter_range_menu(range, flags, file, verb);
}

}  // namespace veldor
