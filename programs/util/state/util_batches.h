#pragma once
// What the utilities that read the batch files one after another share: opening a batch with
// its header, and F1 between records asking whether to stop.

#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

struct UtilBatch {
    plat::fs::File file;
    std::string name;
    std::int32_t record_count = 1;  // the header's, the header record included
};

// Opens batch `batch` of the index for reading and reads its header. A batch that cannot be
// opened ("Can't find %s"), whose header is short ("Can't read file first record of file %s")
// or counts records the file does not hold whole ("Can't read file %s") ends the program with 1.
UtilBatch open_util_batch(int batch);

// When F1 is waiting, asks `question` on `row` (Y, N, Enter or F1; N the default) and clears
// the row again: true when the user answered Y. Any other key waiting is dropped.
bool interrupt_confirmed(int row, std::string_view question);

}  // namespace veldor
