#pragma once
// Terminal pastes, as every console device delivers them: the pasted text travels with one
// Ctrl+V key-down record, and only once the program has read that record does the text wait
// for take_paste(), so pasted bytes never act as keys and a paste flushed unread goes with its
// record. The devices keep their own input queues of QueuedInput and hand each record they
// read to a PasteQueue.

#include "platform/console_device.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace veldor::plat::con {

// A record waiting in a device's input queue, with the text of the paste it brings, if any.
struct QueuedInput {
    InputRecord record;
    std::optional<std::string> paste;
};

// The Ctrl+V key-down that brings `text`, with `locks` (STATE_ lock bits) in its state and its
// character in `code_page`.
QueuedInput pasted_input(std::string text, std::uint32_t locks, int code_page);

class PasteQueue {
public:
    // The program reads `item`: its text, if any, now waits behind earlier ones.
    InputRecord deliver(QueuedInput item);
    // The oldest text not yet taken.
    std::optional<std::string> take();

private:
    std::deque<std::string> texts_;
};

}  // namespace veldor::plat::con
