#pragma once
// The one table of messages: failures and warnings (code -n selects row n) and the completion
// messages shown when a long operation ends. Texts are in the console code page and may hold
// line feeds and the formatted output's control characters; trailing blanks belong to them.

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

// Completion messages.
inline constexpr int MSG_SAVING_COMPLETE = -18;
inline constexpr int MSG_MERGE_COMPLETED = -25;
inline constexpr int MSG_SORT_COMPLETED = -27;
inline constexpr int MSG_SORT_MERGE_COMPLETED = -28;
inline constexpr int MSG_PAGINATION_COMPLETED = -29;
inline constexpr int MSG_PRINTING_COMPLETED = -30;
inline constexpr int MSG_INDEX_WRITTEN = -47;
inline constexpr int MSG_XREF_CHECK_COMPLETE = -57;
inline constexpr int MSG_UTILITY_COMPLETED = -66;
inline constexpr int MSG_PAGE_SORT_COMPLETED = -67;
inline constexpr int MSG_PAGE_SORT_REMOVED = -68;

// The row of `code` in the table of the running build (see library_variant), or nullptr for
// an undefined code (0, positive, or beyond the table).
const ErrorMessage* error_message(int code);

// True for the codes that report a completed operation rather than a failure.
bool is_completion_message(int code);

}  // namespace veldor
