// Placeholder bodies; the entry key actions replace them.
#include "entry_keys.h"

namespace veldor {

int entry_key_action(std::string&, std::int32_t, KeyCode, int) { return 1; }
int tracking_warning() { return 1; }
int append_page_text(std::string& line, std::string_view text)
{
    line.append(" ").append(text);
    return 1;
}
int normalise_entry(std::string&) { return KEY_HOME; }
void drop_field_at_cursor(std::u16string&, int&) {}

}  // namespace veldor
