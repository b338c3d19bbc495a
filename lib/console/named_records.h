#pragma once
// Records a job did not treat as the others (left out, kept as they were, or moved), named to
// the user once the job is done so that none is passed over in silence: a caption saying what
// became of them and why, then each record as stored, with a note under it where the reason
// differs from record to record, as many as the screen holds, and a count of the rest.

#include "console/message_box.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor {

class NamedRecords {
public:
    // A record to name, with the line said of it (none when the caption says all).
    void add(std::string_view record, std::string_view note = {});
    bool empty() const { return count_ == 0; }
    std::size_t count() const { return count_; }

    // `caption`, then the records in at most `rows` rows (a record with a note takes two), each
    // line cut to `width`, in the bytes they were given, with a count of those not listed.
    std::string report(std::string_view caption, int width, std::size_t rows) const;

    // The report in a message box as large as the screen allows, `prompt` as its last line,
    // waiting for a key as `wait` says; nothing when no record was left.
    void show(std::string_view caption, std::string_view prompt,
              BoxWait wait = BoxWait::any_key) const;

private:
    // The most records kept to be named; the others are counted.
    static constexpr std::size_t KEPT = 100;

    std::size_t count_ = 0;
    std::vector<std::pair<std::string, std::string>> records_;
};

}  // namespace veldor
