#pragma once
// Entries the output cannot place: the first-letter table of the code page in force files their
// first character under no letter, or under a letter whose batch is not the one they are kept
// in (as when the code page was switched after they were typed). Every other entry is written;
// these are named to the user once the output is done, so that no file is taken for whole.

#include "console/named_records.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

class LeftOutEntries {
public:
    void add(std::string_view record) { entries_.add(record); }
    bool empty() const { return entries_.empty(); }

    // The message naming them: a line on why, the entries (each cut to `width`, at most
    // `listed` of them, with a count of the rest), in the code page's bytes as kept.
    std::string report(int page, int width, std::size_t listed) const;

    // Shows the report in a message box, waiting for a key; nothing when none was left out.
    void show() const;

private:
    std::string caption(int page) const;

    NamedRecords entries_;
};

}  // namespace veldor
