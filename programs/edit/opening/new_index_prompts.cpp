/*
 * Settles the description and the record length of a new index and leaves them in
 * INDEX_DESCRIPTION and RECSIZE. The length comes from a prompt, repeated until the answer is in
 * range, or from the longest line of a backup file. The arithmetic and the parsing stand in
 * functions of their own that touch neither screen nor settings.
 */
#include "opening/new_index_prompts.h"

#include "leave/leave_index.h"

#include "console/formatted_output.h"
#include "console/line_editor.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/ini_file.h"
#include "indexdata/launcher_codes.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace veldor {

namespace {

// The description keeps this much of its first text ("Created ") before the date.
constexpr std::size_t DESCRIPTION_LEAD = 8;
// With the open marker in front, a description must fit the definition's 252 characters.
constexpr std::size_t DESCRIPTION_ROOM = 252;
constexpr int DESCRIPTION_PROMPT_ROW = 8;
constexpr int DESCRIPTION_ROW = 10;
constexpr int RECORD_LENGTH_DIGITS = 4;

}  // namespace

int record_length_for_longest_line(int longest)
{
    // The division drops the fraction: 251 gives 251 + 50 = 301, while 249 gives 249 + 49 = 298
    // and is raised to 300.
    const int length = static_cast<std::int16_t>(longest + longest / 5);
    return std::clamp(length, RECORD_LENGTH_DEFAULT, RECORD_LENGTH_MAX);
}

int record_length_answer(std::string_view answer)
{
    // Only leading digits count, so "45x" is 45, and "abc" or an empty answer is 0, which the
    // range check refuses. The cap of one above the maximum stops a long run of digits from
    // overflowing and still leaves it out of range.
    int number = 0;
    for (std::size_t i = 0; i < answer.size() && std::isdigit(static_cast<unsigned char>(answer[i]));
         ++i)
        number = std::min(number * 10 + (answer[i] - '0'), RECORD_LENGTH_MAX + 1);
    return number;
}

bool record_length_accepted(int length)
{
    return length >= RECORD_LENGTH_MIN && length <= RECORD_LENGTH_MAX;
}

void ask_index_description()
{
    cprintf("\f%h%nEdit this description of the index if required, then press <ENTER>",
            DESCRIPTION_PROMPT_ROW << 8, colour_question);
    std::string stamp;
    INDEX_DESCRIPTION = INDEX_DESCRIPTION.substr(0, DESCRIPTION_LEAD) + date_time_stamp(stamp);
    // The inner min keeps this unsigned subtraction from wrapping round if the marker is longer
    // than the room.
    const std::size_t room = DESCRIPTION_ROOM - std::min(DESCRIPTION_ROOM, CURRENTLY_OPEN_STRING.size());
    INDEX_DESCRIPTION.resize(std::min(INDEX_DESCRIPTION.size(), room));
    edit_line("==>", INDEX_DESCRIPTION,
              {.row = DESCRIPTION_ROW, .maximum = static_cast<int>(room), .mode = -1});
}

void ask_record_length()
{
    std::string prompt;
    format_to_buffer(prompt, 80, "Enter the maximum length of entries (%d-%d) ==> ",
                     RECORD_LENGTH_MIN, RECORD_LENGTH_MAX);
    int length = 0;
    do {
        // Set afresh in each round, so a refused answer is not offered again.
        std::string answer = std::to_string(RECORD_LENGTH_DEFAULT);
        edit_line(prompt, answer,
                  {.row = screen_rows / 2, .maximum = RECORD_LENGTH_DIGITS, .mode = -1});
        length = record_length_answer(answer);
    } while (!record_length_accepted(length));
    RECSIZE = static_cast<std::uint16_t>(length);
}

void record_length_from_backup(std::string_view backup_file)
{
    const int longest = longest_file_line(backup_file);
    if (longest < 0) {
        leave_index(EXIT_NEW_INDEX, 0, index_path);
        // Reached when leave_index returns, so that RECSIZE is set on this path too.
        RECSIZE = RECORD_LENGTH_DEFAULT;
        return;
    }
    RECSIZE = static_cast<std::uint16_t>(record_length_for_longest_line(longest));
}

}  // namespace veldor
