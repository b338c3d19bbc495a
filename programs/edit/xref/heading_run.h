#pragma once
// The keys of one main heading's run of records in a sorted letter batch, read once. The
// records of main headings keyed alike stand in turn in the run, each with its subheadings in
// order, so the keys below the main heading do not rise through the whole run: the check looks
// each target that names a subheading up here rather than walking the run again for it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

class HeadingRun {
public:
    // Whether the run held is that of `run_key` in `batch`, beginning at record `first`.
    bool holds(int batch, std::int32_t first, std::string_view run_key) const;
    // Reads the keys of the records of `batch` from `first` on, below `count`, while they begin
    // with `run_key`.
    void read(int batch, std::int32_t first, std::int32_t count, std::string_view run_key);
    // The records whose keys begin with `target_key`, in turn.
    std::vector<std::int32_t> records_named(std::string_view target_key) const;
    // Reads the keys of `records` of the run again after they were written; where one changed,
    // the run is forgotten, to be read again when next needed. Records outside it are passed.
    void reread(std::span<const std::int32_t> records);
    void forget();

    std::int32_t first() const { return first_; }

private:
    struct KeyedRecord {
        std::string key;
        std::int32_t record;
    };

    int batch_ = 0;
    std::int32_t first_ = 0;
    std::string run_key_;
    // By key, records keyed alike in turn.
    std::vector<KeyedRecord> by_key_;
    // The place in by_key_ of each record, from the first on.
    std::vector<std::size_t> place_of_;
};

}  // namespace veldor
