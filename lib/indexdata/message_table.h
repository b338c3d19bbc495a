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

// A failure whose cause (an errno) the table has no row for, such as a disk that fails as it is
// written (EIO), is shown with the system's own text for the cause: the code below carries the
// cause, beyond every row of the table (error_message gives its text).
inline constexpr int MSG_SYSTEM_ERROR_BASE = -1000;
// The causes such a code can carry: 1 to SYSTEM_ERROR_CAUSES - 1.
inline constexpr int SYSTEM_ERROR_CAUSES = 256;
constexpr int system_error_code(int cause) { return MSG_SYSTEM_ERROR_BASE - cause; }
constexpr bool is_system_error_code(int code)
{
    return code < MSG_SYSTEM_ERROR_BASE && code > MSG_SYSTEM_ERROR_BASE - SYSTEM_ERROR_CAUSES;
}

// The messages this system adds, codes MSG_ADDED_BASE - 1 downwards (message_codes.h names
// them); each fits the bottom screen row.
inline constexpr int MSG_ADDED_BASE = -500;
inline constexpr int ADDED_MESSAGE_COUNT = 3;

// Row n - 1 holds code -n.
extern const std::array<ErrorMessage, ERROR_MESSAGE_COUNT> error_messages;

// The row of `code` in the table of the running build (see library_variant), or nullptr for
// an undefined code (0, positive, or beyond the table). A code that carries a system's cause
// (system_error_code) gives a row with the system's text for that cause.
const ErrorMessage* error_message(int code);

// True for the codes that report a completed operation rather than a failure.
bool is_completion_message(int code);

}  // namespace veldor
