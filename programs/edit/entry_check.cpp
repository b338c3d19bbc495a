// Placeholder bodies; the entry check replaces them.
#include "entry_check.h"

namespace veldor {

int expand_ditto(std::string&, std::int32_t) { return 1; }
int check_and_correct_entry(std::string&, std::int32_t, int&, int&, BracketCheck*) { return 1; }
int check_entry(std::string& text, std::int32_t entry, int& start, int& ask_page,
                BracketCheck* brackets)
{
    return check_and_correct_entry(text, entry, start, ask_page, brackets);
}

}  // namespace veldor
