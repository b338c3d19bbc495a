#pragma once
// The one table of messages: failures and warnings (code -n selects row n) and the completion
// messages shown when a long operation ends; message_codes.h names each row. Texts are in the
// console code page and may hold line feeds and the formatted output's control characters;
// trailing blanks belong to them.

#include "indexdata/message_codes.h"

#include <array>

namespace veldor {

struct ErrorMessage {
    const char* message;
    const char* help_page;  // an HTML page of the help folder, optionally with "#anchor"
};

inline constexpr int ERROR_MESSAGE_COUNT = 151;
// The tools' older table stops here.
inline constexpr int TOOLS_ERROR_MESSAGE_COUNT = 138;

// Row n - 1 holds code -n.
extern const std::array<ErrorMessage, ERROR_MESSAGE_COUNT> error_messages;

// The row of `code` in the table of the running build (see library_variant), or nullptr for
// an undefined code (0, positive, or beyond the table).
const ErrorMessage* error_message(int code);

// True for the codes that report a completed operation rather than a failure.
bool is_completion_message(int code);

}  // namespace veldor
