#pragma once
// Sending a whole index to the recycle bin: its batch files and definition together without
// asking (after one question for the whole index), each group of numbered output files as the user
// chooses, and each companion file on its own question.

#include <string>

namespace veldor {

// The whole recycle dialogue, from choosing the index to "Recycling complete"; returns when
// done or abandoned. What was sent stays sent.
void recycle_index();

// 0 when the file `path`, one of the index `index_path`, went to the recycle bin, -1 otherwise
// (the file stays). The move is journalled as the index's own files are, so that a program
// killed meanwhile leaves no record in the recycle bin without its file: the next start ends
// the move.
int send_to_recycle_bin(const std::string& index_path, const std::string& path);

// Offers each companion "<index_path>.<extension>" (the extension in any case) that exists and
// can be written: "Delete ...?", and when it was sent its line on `row`. The row for the next
// line (`row` again when nothing was written). Lines that reach the screen's second-last row
// start again at `first_row`.
int recycle_companion_file(const std::string& index_path, const std::string& extension, int row,
                           int first_row);

}  // namespace veldor
