/*
 * Words the message about left-out entries, in singular or plural by their count, and passes it to
 * the kept records, which add the list; report() is told the code page, show() takes the current
 * one.
 */
#include "output/left_out_entries.h"

#include "console/screen.h"

namespace veldor {

std::string LeftOutEntries::caption(int page) const
{
    const bool one = entries_.count() == 1;
    return std::to_string(entries_.count()) + (one ? " entry" : " entries") +
           " left out: code page " + std::to_string(page) + " files " + (one ? "it" : "them") +
           " under\nno letter, or under a letter of another batch";
}

std::string LeftOutEntries::report(int page, int width, std::size_t listed) const
{
    return entries_.report(caption(page), width, listed);
}

void LeftOutEntries::show() const { entries_.show(caption(code_page), "Press any key"); }

}  // namespace veldor
