/*
 * Appends one event per printing call to `events` and answers the questions of tests by walking
 * that list. Nothing is reset between documents, so counts and page numbers run on over the
 * device's whole life.
 */
#include "platform/print_recording.h"

#include <algorithm>

namespace veldor::plat::print {

void RecordingDevice::start_document(std::string_view name)
{
    events.push_back({Event::Kind::start_document, {}, std::string(name)});
}

void RecordingDevice::start_page() { events.push_back({Event::Kind::start_page, {}, {}}); }

void RecordingDevice::draw(const CellDraw& cell) { events.push_back({Event::Kind::draw, cell, {}}); }

void RecordingDevice::end_page() { events.push_back({Event::Kind::end_page, {}, {}}); }

DocumentOutcome RecordingDevice::end_document()
{
    events.push_back({Event::Kind::end_document, {}, {}});
    return {};
}

int RecordingDevice::count(Event::Kind kind) const
{
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [kind](const Event& e) { return e.kind == kind; }));
}

int RecordingDevice::documents_started() const { return count(Event::Kind::start_document); }
int RecordingDevice::documents_ended() const { return count(Event::Kind::end_document); }
int RecordingDevice::pages_started() const { return count(Event::Kind::start_page); }

std::vector<CellDraw> RecordingDevice::drawn() const
{
    std::vector<CellDraw> cells;
    for (const Event& e : events)
        if (e.kind == Event::Kind::draw)
            cells.push_back(e.cell);
    return cells;
}

std::string RecordingDevice::row_text(int page, int row) const
{
    std::string text;
    // Pages are numbered by counting start_page events; a cell drawn before the first one is on
    // page 0.
    int current = 0;
    for (const Event& e : events) {
        if (e.kind == Event::Kind::start_page)
            ++current;
        if (e.kind != Event::Kind::draw || current != page || e.cell.row != row ||
            e.cell.column < 0)
            continue;
        const auto column = static_cast<std::size_t>(e.cell.column);
        // The text grows only as far as the furthest column drawn: an A in column 0 and a B in
        // column 3 give four characters, the middle two blank.
        if (text.size() <= column)
            text.resize(column + 1, ' ');
        // A later cell at the same place replaces the earlier one.
        text[column] = static_cast<char>(e.cell.byte);
    }
    return text;
}

}  // namespace veldor::plat::print
