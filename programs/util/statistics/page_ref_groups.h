#pragma once
// Counting an entry's page references and cross-references, and taking records that follow
// each other with the same heading (whatever its case) as one entry.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// The most page references a row of the table stands for; more count in its last row.
inline constexpr int MOST_COUNTED_REFS = 1000;

struct RefCounts {
    std::int64_t pages = 0;
    std::int64_t cross_references = 0;
};

// The page references and cross-reference targets of `entry`; an entry whose references cannot
// be read counts as having none.
RefCounts count_page_refs(std::string_view entry);

// The heading an entry is grouped by: the text before its page references, in capitals.
std::string group_heading(std::string_view entry);

// One or more records with the same heading, as one entry.
struct RefGroup {
    RefCounts counts;
    std::string last_text;  // the text of its last record
    std::int32_t last_record = 0;
};

class RefGroups {
public:
    // Adds a record; the group it ends when its heading differs from the one before.
    std::optional<RefGroup> add(std::int32_t record, std::string_view text);
    // The group still open (at the end of a batch), which is then closed.
    std::optional<RefGroup> finish();

private:
    std::optional<RefGroup> open_;
    std::string heading_;
};

// The number of entries with each number of page references (0 to MOST_COUNTED_REFS) and the
// length of the longest of them.
struct RefCountRow {
    std::int64_t entries = 0;
    std::int64_t cross_references = 0;
    std::size_t longest = 0;
};

struct RefCountTable {
    void add(const RefGroup& group);
    // The row a number of page references counts in.
    static int row_of(std::int64_t pages);

    std::array<RefCountRow, MOST_COUNTED_REFS + 1> rows{};
    int largest = 0;  // the highest row with entries
};

}  // namespace veldor
