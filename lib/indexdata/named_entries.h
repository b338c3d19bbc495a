#pragma once
// Entries a job passed over and names to the user once it is done, in one box: why, then the
// entries as stored, as many as the screen lists, and a count of the rest.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

class NamedEntries {
public:
    void add(std::string_view record);
    bool empty() const { return count_ == 0; }
    std::size_t count() const { return count_; }

    // A line each for the entries, each cut to `width`, at most `listed` of them, with a count
    // of the rest; in the code page's bytes as kept. Each line begins with a line feed.
    std::string lines(int width, std::size_t listed) const;

    // Shows `heading` (lines separated by LF) over as many entries as the screen lists in a
    // message box, waiting for a key; nothing when none was added.
    void show(std::string_view heading) const;

private:
    // The most entries kept to be named; the others are counted.
    static constexpr std::size_t KEPT = 100;

    std::size_t count_ = 0;
    std::vector<std::string> entries_;
};

}  // namespace veldor
