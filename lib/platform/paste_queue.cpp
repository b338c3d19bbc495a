/*
 * Wraps a pasted text in a queue item with a Ctrl+V record, and keeps the texts of delivered items
 * first in, first out.
 */
#include "platform/paste_queue.h"

#include "platform/key_layout.h"

#include <utility>

namespace veldor::plat::con {

QueuedInput pasted_input(std::string text, std::uint32_t locks, int code_page)
{
    QueuedInput q;
    q.record.kind = InputRecord::Kind::key;
    q.record.key = key_event_for(*key_by_vk('V'), STATE_LEFT_CTRL | locks, code_page);
    q.paste = std::move(text);
    return q;
}

InputRecord PasteQueue::deliver(QueuedInput item)
{
    // Tests whether there is a text, not whether it has characters, so an empty paste is queued
    // too.
    if (item.paste)
        texts_.push_back(std::move(*item.paste));
    return item.record;
}

std::optional<std::string> PasteQueue::take()
{
    if (texts_.empty())
        return std::nullopt;
    std::string text = std::move(texts_.front());
    texts_.pop_front();
    return text;
}

}  // namespace veldor::plat::con
