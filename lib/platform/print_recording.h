#pragma once
// A page device that keeps a record of every call instead of printing, for tests.

#include "platform/print_device.h"

#include <string>
#include <vector>

namespace veldor::plat::print {

class RecordingDevice : public PageDevice {
public:
    struct Event {
        enum class Kind { start_document, start_page, draw, end_page, end_document };
        Kind kind = Kind::draw;
        CellDraw cell;      // for draw
        std::string name;   // for start_document
    };

    // A printable area of 8 by 10.5 inches at 600 pixels an inch unless given.
    explicit RecordingDevice(PageGeometry geometry = {4800, 6300, 600, 600})
        : geometry_(geometry)
    {
    }

    PageGeometry geometry() const override { return geometry_; }
    void start_document(std::string_view name) override;
    void start_page() override;
    void draw(const CellDraw& cell) override;
    void end_page() override;
    DocumentOutcome end_document() override;
    std::string destination() const override { return "Recording"; }

    std::vector<Event> events;

    // Counts of the calls so far.
    int documents_started() const;
    int documents_ended() const;
    int pages_started() const;
    // The cells drawn, in order.
    std::vector<CellDraw> drawn() const;
    // The characters drawn on `row` of page `page` (1-based pages of all documents counted
    // together), placed at their columns with blanks between; trailing blanks left out.
    std::string row_text(int page, int row) const;

private:
    int count(Event::Kind kind) const;
    PageGeometry geometry_;
};

}  // namespace veldor::plat::print
