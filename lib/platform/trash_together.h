#pragma once
// Sending several files to the trash as one: all of them, each with its record, or none. The
// places in the trash are chosen first and written, with the files, into a journal beside
// them (whole: written under another name, synced and renamed into place); then the records
// are written and the files moved; then the journal goes. A process killed on the way leaves
// the journal, and `finish_sending_together` ends the move: the files still in place follow
// the others, or, when one cannot, those sent come back; a record whose file is not in the
// trash goes.
//
// The journal, as text with LF line ends, each field percent-encoded like a record's path:
//   VELDOR trash move
//   <file> <trash folder> <name in the trash> <path the record holds> <1 when copied across>
//   end

#include "platform/trash.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::plat::trash {

std::string together_journal_text(const std::vector<TrashPlace>& places);
// Nothing when the text is not a whole journal of absolute paths and plain names.
std::optional<std::vector<TrashPlace>> parse_together_journal(std::string_view text);

// Sends the files `paths` (name code page) with the journal `journal`; false, with errno set,
// when they stay where they are.
bool send_together(const std::vector<std::string>& paths, std::string_view journal);

// Ends the move a killed `send_together` left with the journal `journal`, if any.
void finish_sending_together(std::string_view journal);

}  // namespace veldor::plat::trash
