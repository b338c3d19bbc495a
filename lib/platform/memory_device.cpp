/*
 * Implements a console held in memory and driven by a script of input records and idle times. The
 * builder methods append items to script_, and wait_input and read_input consume them from the
 * front, passing idle items by advancing the device's own clock. That clock is installed for the
 * device's lifetime and the previous one is put back at the end, so nested devices must be
 * destroyed in reverse order. Locks and code page are applied when an item is built, so they must
 * be set before the keys they should affect.
 */
#include "platform/memory_device.h"

#include "platform/code_pages.h"

namespace veldor::plat::con {

namespace {

std::string to_text(std::u16string_view chars)
{
    std::string out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t ch = chars[i];
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < chars.size() && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            // For 0xD83D 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without
            // its partner skips this step and is passed on as it is.
            ch = 0x10000 + ((ch - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        }
        cp::append_utf8(out, ch);
    }
    return out;
}

// Used in the constructor's initializer list, so a bad size throws before the screen is built and
// before the clock is replaced.
Size checked_size(Size size)
{
    if (size.cols < 1 || size.rows < 1 || size.cols > ScreenBuffer::max_extent ||
        size.rows > ScreenBuffer::max_extent)
        throw std::invalid_argument("console size out of range");
    return size;
}

}  // namespace

MemoryDevice::MemoryDevice(Size size)
    : screen_(checked_size(size)), previous_clock_(&plat::clock())
{
    // previous_clock_ was filled in the initializer list; taken after this call, it would point to
    // the device's own clock and the destructor would restore that.
    set_clock(&clock_);
}

MemoryDevice::~MemoryDevice() { set_clock(previous_clock_); }

// --- Code page ---

bool MemoryDevice::set_output_code_page(int code_page)
{
    if (!cp::is_supported(code_page))
        return false;
    code_page_ = code_page;
    return true;
}

// --- Input ---

bool MemoryDevice::wait_input(int timeout_ms)
{
    if (hung_up_) {
        // As on a terminal that hung up: a look finds nothing, a wait has nobody to wait for.
        if (timeout_ms == 0)
            return false;
        throw TerminalGone("the terminal hung up");
    }
    const bool blocking = timeout_ms < 0;
    int left = timeout_ms;
    for (;;) {
        // Runs each time the script is found empty, also after an idle item was used up, and may
        // leave it empty.
        if (script_.empty() && refill_)
            refill_();
        if (script_.empty()) {
            if (blocking) {
                ended_ = true;
                throw ScriptExhausted("waited for input past the end of the script");
            }
            clock_.advance_ms(left);
            return false;
        }
        ScriptItem& front = script_.front();
        if (front.idle_ms == 0)
            return true;
        // With a timeout of 20 ms and 30 ms of idle time, 10 ms stay in the script for the next
        // wait. Idle time equal to the timeout is used up instead, so a record due exactly at the
        // deadline is still found.
        if (!blocking && front.idle_ms > left) {
            front.idle_ms -= left;
            clock_.advance_ms(left);
            return false;
        }
        clock_.advance_ms(front.idle_ms);
        if (!blocking)
            left -= front.idle_ms;
        script_.pop_front();
    }
}

std::optional<InputRecord> MemoryDevice::peek_input(std::size_t index) const
{
    for (const ScriptItem& item : script_) {
        // Records behind an idle item have not arrived yet, so they cannot be seen, whatever the
        // index.
        if (item.idle_ms > 0)
            break;
        if (index == 0)
            return item.input.record;
        --index;
    }
    return std::nullopt;
}

InputRecord MemoryDevice::read_input()
{
    // A wait without a timeout either returns with a record at the front or throws, so front()
    // below has an item to give.
    wait_input(-1);
    ScriptItem item = std::move(script_.front());
    script_.pop_front();
    return pastes_.deliver(std::move(item.input));
}

void MemoryDevice::hang_up()
{
    hung_up_ = true;
    script_.clear();
}

void MemoryDevice::flush_input()
{
    // Only input that has already arrived is dropped; the first idle item and what follows it
    // stay.
    while (!script_.empty() && script_.front().idle_ms == 0)
        script_.pop_front();
}

void MemoryDevice::drop_script_items(std::size_t n)
{
    // Idle items count too, and a key counts as two, its press and its release.
    while (n-- > 0 && !script_.empty())
        script_.pop_front();
}

// --- Script builders ---

void MemoryDevice::push(const InputRecord& r)
{
    script_.push_back({{r, std::nullopt}, 0});
    ended_ = false;
}

KeyEvent MemoryDevice::key_event(const KeyLayoutRow& row, std::uint32_t mods) const
{
    return key_event_for(row, mods | locks_, code_page_);
}

void MemoryDevice::push_key(const KeyLayoutRow& row, std::uint32_t mods)
{
    InputRecord r;
    r.kind = InputRecord::Kind::key;
    r.key = key_event(row, mods);
    push(r);
    // The release repeats the press, character included, with only `down` changed.
    r.key.down = false;
    push(r);
}

void MemoryDevice::push_chord(char c, std::uint32_t mods)
{
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    // The cast keeps a negative char from being sign-extended into an unrelated UTF-16 unit.
    std::optional<KeyStroke> stroke = key_for_character(static_cast<unsigned char>(upper));
    if (!stroke)
        throw std::invalid_argument("no key gives this character");
    // An upper-case letter names its key; only other characters bring their Shift.
    const bool letter = upper >= 'A' && upper <= 'Z';
    // So 'c' and 'C' both give the chord without Shift, while '!' gives the '1' key with Shift
    // added.
    const std::uint32_t shift = letter ? 0 : (stroke->mods & STATE_SHIFT);
    push_key(*stroke->row, mods | shift);
}

void MemoryDevice::push_mouse(int col, int row, std::uint32_t buttons, std::uint32_t flags)
{
    InputRecord r;
    r.kind = InputRecord::Kind::mouse;
    r.mouse = {col, row, buttons, flags, locks_};
    push(r);
}

MemoryDevice& MemoryDevice::type(std::string_view utf8)
{
    while (!utf8.empty()) {
        const std::optional<char32_t> ch = cp::take_utf8(utf8);
        if (!ch)
            throw std::invalid_argument("typed text is not valid UTF-8");
        // Enter gives character 13, so a line feed is mapped by hand; looking up 10 would call for
        // a key with Ctrl.
        if (*ch == U'\n') {
            push_key(*key_by_vk(VK_RETURN), 0);
            continue;
        }
        // The range check comes before the cast, which would cut U+10041 down to 'A'.
        const std::optional<KeyStroke> stroke =
            *ch <= 0xFFFF ? key_for_character(static_cast<char16_t>(*ch)) : std::nullopt;
        if (stroke) {
            std::uint32_t mods = stroke->mods;
            // With Caps Lock on, a capital letter needs no Shift and a small one does.
            if (stroke->row->caps_lock && (locks_ & STATE_CAPS_LOCK) && !(mods & STATE_CTRL))
                mods ^= STATE_SHIFT;
            push_key(*stroke->row, mods);
            continue;
        }
        // Each UTF-16 unit gets its own press and release, so a character beyond U+FFFF makes four
        // records.
        for (const KeyEvent& k : packet_events(*ch, locks_, code_page_)) {
            InputRecord r;
            r.kind = InputRecord::Kind::key;
            r.key = k;
            push(r);
            r.key.down = false;
            push(r);
        }
    }
    return *this;
}

MemoryDevice& MemoryDevice::key(std::uint16_t vk, std::uint32_t mods)
{
    const KeyLayoutRow* row = key_by_vk(vk);
    if (!row)
        throw std::invalid_argument("no key has this virtual-key code");
    push_key(*row, mods);
    return *this;
}

MemoryDevice& MemoryDevice::ctrl(char c)
{
    push_chord(c, STATE_LEFT_CTRL);
    return *this;
}

MemoryDevice& MemoryDevice::alt(char c)
{
    push_chord(c, STATE_LEFT_ALT);
    return *this;
}

MemoryDevice& MemoryDevice::ctrl_shift(char c)
{
    push_chord(c, STATE_LEFT_CTRL | STATE_SHIFT);
    return *this;
}

MemoryDevice& MemoryDevice::alt_shift(char c)
{
    push_chord(c, STATE_LEFT_ALT | STATE_SHIFT);
    return *this;
}

MemoryDevice& MemoryDevice::ctrl_alt(char c)
{
    push_chord(c, STATE_LEFT_CTRL | STATE_LEFT_ALT);
    return *this;
}

MemoryDevice& MemoryDevice::click(int col, int row)
{
    push_mouse(col, row, MOUSE_LEFT, 0);
    // A record with no buttons held is the release.
    push_mouse(col, row, 0, 0);
    return *this;
}

MemoryDevice& MemoryDevice::right_click(int col, int row)
{
    push_mouse(col, row, MOUSE_RIGHT, 0);
    push_mouse(col, row, 0, 0);
    return *this;
}

MemoryDevice& MemoryDevice::double_click(int col, int row)
{
    // The first click is an ordinary one; only the second press carries the double-click flag,
    // four records in all.
    click(col, row);
    push_mouse(col, row, MOUSE_LEFT, MOUSE_DOUBLE_CLICK);
    push_mouse(col, row, 0, 0);
    return *this;
}

MemoryDevice& MemoryDevice::paste(std::string_view utf8)
{
    // The whole paste is a single script item, however long the text.
    script_.push_back({pasted_input(std::string(utf8), locks_, code_page_), 0});
    return *this;
}

MemoryDevice& MemoryDevice::resize(int cols, int rows)
{
    InputRecord r;
    r.kind = InputRecord::Kind::resize;
    r.resize = {cols, rows};
    push(r);
    return *this;
}

MemoryDevice& MemoryDevice::record(const InputRecord& r)
{
    push(r);
    return *this;
}

MemoryDevice& MemoryDevice::idle(int ms)
{
    // An item with 0 ms would be taken for a record that is ready, so no item is added for zero or
    // negative times.
    if (ms > 0)
        script_.push_back({{}, ms});
    ended_ = false;
    return *this;
}

MemoryDevice& MemoryDevice::set_locks(bool caps, bool num, bool scroll)
{
    locks_ = (caps ? STATE_CAPS_LOCK : 0) | (num ? STATE_NUM_LOCK : 0) |
             (scroll ? STATE_SCROLL_LOCK : 0);
    return *this;
}

// --- Snapshots ---

std::string MemoryDevice::row_text(int row) const
{
    const std::span<const Cell> cells = screen_.row(row);
    std::u16string chars;
    chars.reserve(cells.size());
    for (const Cell& cell : cells)
        chars.push_back(cell.ch == 0 ? u' ' : cell.ch);
    // A blank row gives npos, which wraps to 0 and leaves an empty string.
    chars.erase(chars.find_last_not_of(u' ') + 1);
    return to_text(chars);
}

std::vector<std::string> MemoryDevice::text() const
{
    const int rows = screen_.size().rows;
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        out.push_back(row_text(row));
    return out;
}

Cell MemoryDevice::cell_at(int col, int row) const { return screen_.cell_at(col, row); }

std::uint16_t MemoryDevice::attr_at(int col, int row) const { return cell_at(col, row).attr; }

// Unlike row_text this trims nothing: each row has one attribute per column.
std::vector<std::vector<std::uint16_t>> MemoryDevice::attrs() const
{
    const int rows = screen_.size().rows;
    std::vector<std::vector<std::uint16_t>> out(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        for (const Cell& cell : screen_.row(row))
            out[static_cast<std::size_t>(row)].push_back(cell.attr);
    return out;
}

std::string MemoryDevice::title() const { return to_text(title_); }

}  // namespace veldor::plat::con
