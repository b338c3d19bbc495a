#pragma once
// The failing-reads library preloaded into a program a test starts, with the settings that say
// which of its reads, creations and renames fail, for as long as a ScopedFailingReads lives.

#include "preload_after_sanitizers.h"
#include "scoped_environment.h"

#include <string>

#ifndef VELDOR_FAILING_READS
#error "VELDOR_FAILING_READS names the library that makes a program's reads of a file fail"
#endif

namespace veldor::testing {

// How the library fails the program's reads: those of a file whose path ends with `ending`;
// only while the file `whilst` exists, only the read that takes in byte `at`, only `times`
// reads, only reads of more than `longer_than` bytes (each when given); with an error, meeting
// the end of the file when `as` is "end", or giving the bytes before `at` first when `as` is
// "part". It fails the creation of a file whose path holds `creates`, a rename to a path that
// ends with `renames`, and the writes and flushes of a file whose path holds `writes`, with the
// cause `error`.
// A setting left empty is not given.
struct FailingReads {
    std::string ending;
    std::string whilst = "";
    std::string at = "";
    std::string times = "";
    std::string as = "";
    std::string longer_than = "";
    std::string creates = "";
    std::string renames = "";
    std::string error = "";
    std::string writes = "";
};

// The library preloaded and failing as `reads` says for the programs started while this lives;
// the environment as it was afterwards.
class ScopedFailingReads {
public:
    explicit ScopedFailingReads(const FailingReads& reads)
        : failing_("VELDOR_TEST_FAILING_READS", reads.ending),
          whilst_("VELDOR_TEST_FAILING_READS_WHILE", reads.whilst),
          at_("VELDOR_TEST_FAILING_READS_AT", reads.at),
          times_("VELDOR_TEST_FAILING_READS_TIMES", reads.times),
          as_("VELDOR_TEST_FAILING_READS_AS", reads.as),
          longer_than_("VELDOR_TEST_FAILING_READS_LONGER_THAN", reads.longer_than),
          creates_("VELDOR_TEST_FAILING_CREATES", reads.creates),
          renames_("VELDOR_TEST_FAILING_RENAMES", reads.renames),
          error_("VELDOR_TEST_FAILING_ERROR", reads.error),
          writes_("VELDOR_TEST_FAILING_WRITES", reads.writes)
    {
    }

private:
    ScopedEnvironment preload_{"LD_PRELOAD", VELDOR_FAILING_READS};
#ifdef VELDOR_SANITIZED_BUILD
    ScopedEnvironment asan_{"ASAN_OPTIONS", asan_options_allowing_preload()};
#endif
    ScopedEnvironment failing_;
    ScopedEnvironment whilst_;
    ScopedEnvironment at_;
    ScopedEnvironment times_;
    ScopedEnvironment as_;
    ScopedEnvironment longer_than_;
    ScopedEnvironment creates_;
    ScopedEnvironment renames_;
    ScopedEnvironment error_;
    ScopedEnvironment writes_;
};

}  // namespace veldor::testing
