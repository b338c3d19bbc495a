#pragma once
// Where a merged record goes in a batch kept in the order the sort gave it. A merged record
// sorts where the entries it came from sorted as long as its order is theirs; a record whose
// heading the merge writes in another form (a lone see-also reference gains its comma:
// "X ^see also^ Y" becomes "X, ^see also^ Y") can sort elsewhere, among records already
// written. Such a record is set aside and put in its sorted place by a pass after
// (merge_passes.h).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace veldor {

// A record kept out of the batch until its place is found.
struct SetAsideRecord {
    std::string text;
    // Its order (entry_order.h).
    std::string order;
    // Records written before it: among records of equal order it keeps its place.
    std::int32_t after = 0;
};

// `order`: the text's order, or empty when it is still to be made.
SetAsideRecord set_aside_record(std::string_view text, std::int32_t after, std::string order = {});

// Where the records a group gave go: each between `last` (the record written before it; empty
// for none) and `next` (the entry read after its group; empty at the batch's end), before `last`
// or after `next`. A record with the order of the group's first entry, read as `origin`, stands
// where that entry stood.
enum class RecordPlace { kept, before_last, after_next };
class RecordPlacer {
public:
    RecordPlacer(std::string_view origin, std::string_view next) : origin_(origin), next_(next)
    {
    }
    // `order`: the record's order, made here when empty.
    RecordPlace place(std::string_view record, std::string& order, std::string_view last);

private:
    std::string_view origin_;
    std::string_view next_;
    // Built when first needed, once for the group.
    std::string origin_order_;
    std::string next_order_;
    // The record last kept with the order made for it: the `last` of the record after it.
    std::string kept_;
    std::string kept_order_;
};

using RecordReader = std::function<std::string(std::int32_t number)>;

// The number, from `first` to `last` + 1, of the first of the sorted records `first` to `last`
// (read through `read`) that `record` goes before: after those of lower or equal order written
// before it was set aside, before the others. Looked for in steps that double from where it was
// set aside, then halved, so that a record that moved a little way takes a few orders.
std::int32_t sorted_place(const SetAsideRecord& record, std::int32_t first, std::int32_t last,
                          const RecordReader& read);

}  // namespace veldor
