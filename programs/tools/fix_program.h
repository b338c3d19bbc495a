#pragma once
// tomefix: corrects a backup file prepared in a text editor before it is loaded: keywords
// replaced from "AMEND.DAT", subheadings given as "_" filled in from the entry before, each
// entry tidied and its page references checked, missing volume numbers inserted. Entries that
// fail a check are edited on the screen.

#include "fix_keywords.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct FixSettings {
    std::vector<KeywordPair> pairs;
    // A number of exactly four digits before a '.' is a year, not a volume.
    bool four_digits_are_years = false;
    // Shown and edited on the option screen and raised by F4; no check compares with it.
    int maximum_entry_length = 300;
};

// One entry's corrections and checks: keywords, tidying, the sort letter, volume insertion and
// the page references' markup. 0 when the entry passes (changed in place), else the message
// code of the first failure.
int correct_entry(std::string& entry, const FixSettings& settings);

// The program with its command-line arguments (the program's name left out), from start-up to
// its end (ProgramExit with the exit code).
void tomefix_main(std::span<const std::string_view> arguments);

}  // namespace veldor
