#pragma once
// The page a printer draws on: a printable area of so many pixels at so many pixels an inch,
// documents of pages, and one character drawn at a time into a cell of a grid whose pitch the
// caller gives with every character (the pitch changes inside a page for small type).

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor::plat::print {

struct PageGeometry {
    int printable_width = 0;  // pixels
    int printable_height = 0;
    int pixels_per_inch_x = 0;
    int pixels_per_inch_y = 0;
};

// The typeface of a character. A weight of 0 means the normal weight (400).
struct CellFont {
    std::string face;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    int charset = 0;
};

// One byte drawn in the cell at (column, row) of a grid of `chars_per_inch` by
// `lines_per_inch` cells, counted from the printable area's top left corner. A character that
// no byte of the font's character set shows (one the text holds as a replacement code) is
// drawn as `character` instead, `byte` then being what a device that draws bytes only shows.
struct CellDraw {
    std::uint8_t byte = 0;
    char32_t character = 0;
    int column = 0;
    int row = 0;
    int chars_per_inch = 10;
    int lines_per_inch = 6;
    CellFont font;
    std::uint32_t colour = 0;  // 0x00BBGGRR
};

// What became of a finished document.
struct DocumentOutcome {
    enum class Kind {
        none,     // nothing was drawn, so nothing was printed or kept
        spooled,  // handed to the printer
        kept,     // kept as a PDF file at `path`
        failed,   // not printed; `message` says why, `path` names the PDF when it was kept
    };
    Kind kind = Kind::none;
    std::string path;
    std::string message;
};

class PageDevice {
public:
    virtual ~PageDevice() = default;
    virtual PageGeometry geometry() const = 0;
    // A running document is ended by the caller first; devices may assume none runs.
    virtual void start_document(std::string_view name) = 0;
    virtual void start_page() = 0;
    virtual void draw(const CellDraw& cell) = 0;
    virtual void end_page() = 0;
    virtual DocumentOutcome end_document() = 0;
    // What the device prints to, for the user: a printer's name or "PDF file".
    virtual std::string destination() const = 0;
};

}  // namespace veldor::plat::print
