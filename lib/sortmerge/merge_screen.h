#pragma once
// What merging one batch shows, asks and hands to the editing program, in the order it
// happens. The driver's own batches show it at once; a batch merged on a worker thread keeps it
// in a log that the driver plays when it comes to that batch, so that the screen, the keys read
// and batch 12's cross-references are those of a merge of one batch after another.

#include "indexdata/page_ref_record.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

class MergeScreen {
public:
    virtual ~MergeScreen() = default;
    // One record written to the new batch (the progress line counts them).
    virtual void record_written() = 0;
    // The record holds an odd number of `c`.
    virtual void unmatched_marker(std::string_view record, char c) = 0;
    // A report under "Index - <path>": the non-empty texts and the message.
    virtual void report(std::string_view text1, std::string_view text2,
                        std::string_view message) = 0;
    // Between two groups: true when the user abandons the merge there.
    virtual bool group_end() = 0;
    // The user is stopped until a key.
    virtual void wait_for_key() = 0;
    // An error message box.
    virtual void error(int code) = 0;
    // The cross-references of a merged heading, for batch 12.
    virtual void cross_references(std::string_view heading, std::span<const PageRef> list,
                                  int n) = 0;
};

// Shows everything at once, as the merge goes.
class LiveMergeScreen final : public MergeScreen {
public:
    explicit LiveMergeScreen(std::string_view index_path) : index_path_(index_path) {}
    void record_written() override;
    void unmatched_marker(std::string_view record, char c) override;
    void report(std::string_view text1, std::string_view text2,
                std::string_view message) override;
    bool group_end() override;
    void wait_for_key() override;
    void error(int code) override;
    void cross_references(std::string_view heading, std::span<const PageRef> list,
                          int n) override;

private:
    std::string_view index_path_;
    std::int32_t written_ = 0;
};

// Keeps everything for later; never abandons unless the merge is given up under it.
class RecordedMergeScreen final : public MergeScreen {
public:
    explicit RecordedMergeScreen(const std::atomic<bool>& cancelled) : cancelled_(&cancelled) {}
    void record_written() override;
    void unmatched_marker(std::string_view record, char c) override;
    void report(std::string_view text1, std::string_view text2,
                std::string_view message) override;
    bool group_end() override;
    void wait_for_key() override;
    void error(int code) override;
    void cross_references(std::string_view heading, std::span<const PageRef> list,
                          int n) override;

    // Shows it all on `screen`, in order: false when the user abandoned the merge.
    bool play(MergeScreen& screen) const;

private:
    enum class Step : std::uint32_t {
        written, unmatched, report, group_end, wait_for_key, error, cross_references,
        // A merged heading without cross-references: the hook is still called, with none.
        no_cross_references
    };
    // What an event with texts carries.
    struct Detail {
        // The marker, the error code, or the number of cross-references.
        std::int32_t value = 0;
        // The texts; for cross-references the heading, then each target.
        std::vector<std::string> texts = {};
        // Each cross-reference's kind, in the targets' order.
        std::vector<std::uint8_t> kinds = {};
    };

    void add(Step step, std::uint32_t value)
    {
        steps_.push_back(static_cast<std::uint32_t>(step) | value << KIND_BITS);
    }
    void add(Step step, Detail detail);

    static constexpr std::uint32_t KIND_BITS = 3;
    const std::atomic<bool>* cancelled_;
    // One word a step: its kind, and the records written in a row or the detail's index. A
    // merge makes one step or two for each heading, so they are kept small.
    std::vector<std::uint32_t> steps_;
    std::vector<Detail> details_;
};

}  // namespace veldor
