#include "platform/memory_device.h"

#include "platform/code_pages.h"

#include <algorithm>

namespace veldor::plat::con {

namespace {

// Screen coordinates are 16-bit in the classic console, which bounds the buffer.
constexpr int max_buffer_extent = 32767;

std::string to_text(std::u16string_view chars)
{
    std::string out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t ch = chars[i];
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < chars.size() && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        }
        cp::append_utf8(out, ch);
    }
    return out;
}

Size checked_size(Size size)
{
    if (size.cols < 1 || size.rows < 1 || size.cols > max_buffer_extent ||
        size.rows > max_buffer_extent)
        throw std::invalid_argument("console size out of range");
    return size;
}

}  // namespace

MemoryDevice::MemoryDevice(Size size)
    : buffer_(checked_size(size)),
      window_{0, 0, size.cols - 1, size.rows - 1},
      largest_(size),
      cells_(static_cast<std::size_t>(size.cols) * static_cast<std::size_t>(size.rows)),
      previous_clock_(&plat::clock())
{
    set_clock(&clock_);
}

MemoryDevice::~MemoryDevice() { set_clock(previous_clock_); }

// --- Screen buffer and window ---

bool MemoryDevice::set_buffer_size(Size size)
{
    // The window must stay inside the buffer, so the buffer cannot shrink below its extent.
    if (size.cols < window_.right + 1 || size.rows < window_.bottom + 1 ||
        size.cols > max_buffer_extent || size.rows > max_buffer_extent)
        return false;
    std::vector<Cell> cells(static_cast<std::size_t>(size.cols) *
                            static_cast<std::size_t>(size.rows));
    const int keep_cols = std::min(size.cols, buffer_.cols);
    for (int row = 0; row < std::min(size.rows, buffer_.rows); ++row) {
        const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(index(0, row));
        std::copy(from, from + keep_cols,
                  cells.begin() + static_cast<std::ptrdiff_t>(row) * size.cols);
    }
    cells_ = std::move(cells);
    buffer_ = size;
    cursor_.col = std::min(cursor_.col, size.cols - 1);
    cursor_.row = std::min(cursor_.row, size.rows - 1);
    return true;
}

bool MemoryDevice::set_window(Rect window)
{
    if (window.left < 0 || window.top < 0 || window.width() < 1 || window.height() < 1)
        return false;
    if (window.right >= buffer_.cols || window.bottom >= buffer_.rows)
        return false;
    if (window.width() > largest_.cols || window.height() > largest_.rows)
        return false;
    window_ = window;
    return true;
}

std::size_t MemoryDevice::index(int col, int row) const
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(buffer_.cols) +
           static_cast<std::size_t>(col);
}

void MemoryDevice::write_cells(int col, int row, std::span<const Cell> cells)
{
    if (row < 0 || row >= buffer_.rows)
        return;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto c = static_cast<std::int64_t>(col) + static_cast<std::int64_t>(i);
        if (c >= buffer_.cols)
            break;
        if (c >= 0)
            cells_[index(static_cast<int>(c), row)] = cells[i];
    }
}

void MemoryDevice::read_cells(int col, int row, std::span<Cell> cells) const
{
    if (row < 0 || row >= buffer_.rows)
        return;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto c = static_cast<std::int64_t>(col) + static_cast<std::int64_t>(i);
        if (c >= buffer_.cols)
            break;
        if (c >= 0)
            cells[i] = cells_[index(static_cast<int>(c), row)];
    }
}

// --- Cursor, code page ---

void MemoryDevice::set_cursor_position(int col, int row)
{
    // The console refuses a position outside the buffer and leaves the cursor where it was.
    if (col < 0 || row < 0 || col >= buffer_.cols || row >= buffer_.rows)
        return;
    cursor_.col = col;
    cursor_.row = row;
}

void MemoryDevice::set_cursor_shape(int size, bool visible)
{
    cursor_.size = std::clamp(size, 1, 100);
    cursor_.visible = visible;
}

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
    if (timeout_ms < 0) {
        while (!script_.empty() && script_.front().idle_ms > 0) {
            clock_.advance_ms(script_.front().idle_ms);
            script_.pop_front();
        }
        if (script_.empty())
            throw ScriptExhausted("waited for input past the end of the script");
        return true;
    }
    int left = timeout_ms;
    for (;;) {
        if (script_.empty()) {
            clock_.advance_ms(left);
            return false;
        }
        ScriptItem& front = script_.front();
        if (front.idle_ms == 0)
            return true;
        if (front.idle_ms > left) {
            front.idle_ms -= left;
            clock_.advance_ms(left);
            return false;
        }
        clock_.advance_ms(front.idle_ms);
        left -= front.idle_ms;
        script_.pop_front();
    }
}

std::optional<InputRecord> MemoryDevice::peek_input(std::size_t index) const
{
    for (const ScriptItem& item : script_) {
        if (item.idle_ms > 0)
            break;
        if (index == 0)
            return item.record;
        --index;
    }
    return std::nullopt;
}

InputRecord MemoryDevice::read_input()
{
    wait_input(-1);
    ScriptItem item = std::move(script_.front());
    script_.pop_front();
    if (item.paste)
        pastes_.push_back(std::move(*item.paste));
    return item.record;
}

void MemoryDevice::flush_input()
{
    while (!script_.empty() && script_.front().idle_ms == 0)
        script_.pop_front();
}

void MemoryDevice::drop_script_items(std::size_t n)
{
    while (n-- > 0 && !script_.empty())
        script_.pop_front();
}

std::optional<std::string> MemoryDevice::take_paste()
{
    if (pastes_.empty())
        return std::nullopt;
    std::string text = std::move(pastes_.front());
    pastes_.pop_front();
    return text;
}

// --- Script builders ---

void MemoryDevice::push(const InputRecord& r, std::optional<std::string> paste)
{
    script_.push_back({r, std::move(paste), 0});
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
    r.key.down = false;
    push(r);
}

void MemoryDevice::push_chord(char c, std::uint32_t mods)
{
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    std::optional<KeyStroke> stroke = key_for_character(static_cast<unsigned char>(upper));
    if (!stroke)
        throw std::invalid_argument("no key gives this character");
    // An upper-case letter names its key; only other characters bring their Shift.
    const bool letter = upper >= 'A' && upper <= 'Z';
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
        if (*ch == U'\n') {
            push_key(*key_by_vk(VK_RETURN), 0);
            continue;
        }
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
        std::u16string units;
        if (*ch > 0xFFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((*ch - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((*ch - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(*ch));
        }
        for (char16_t unit : units) {
            InputRecord r;
            r.kind = InputRecord::Kind::key;
            r.key.vk = VK_PACKET;
            r.key.unicode = unit;
            r.key.byte = cp::from_unicode(code_page_, unit).value_or(0);
            r.key.state = locks_;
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
    click(col, row);
    push_mouse(col, row, MOUSE_LEFT, MOUSE_DOUBLE_CLICK);
    push_mouse(col, row, 0, 0);
    return *this;
}

MemoryDevice& MemoryDevice::paste(std::string_view utf8)
{
    InputRecord r;
    r.kind = InputRecord::Kind::key;
    r.key = key_event(*key_by_vk('V'), STATE_LEFT_CTRL);
    push(r, std::string(utf8));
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
    if (ms > 0)
        script_.push_back({InputRecord{}, std::nullopt, ms});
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
    if (row < 0 || row >= buffer_.rows)
        throw std::out_of_range("row outside the screen buffer");
    std::u16string chars;
    chars.reserve(static_cast<std::size_t>(buffer_.cols));
    for (int col = 0; col < buffer_.cols; ++col) {
        const char16_t ch = cells_[index(col, row)].ch;
        chars.push_back(ch == 0 ? u' ' : ch);
    }
    chars.erase(chars.find_last_not_of(u' ') + 1);
    return to_text(chars);
}

std::vector<std::string> MemoryDevice::text() const
{
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(buffer_.rows));
    for (int row = 0; row < buffer_.rows; ++row)
        rows.push_back(row_text(row));
    return rows;
}

Cell MemoryDevice::cell_at(int col, int row) const
{
    if (col < 0 || row < 0 || col >= buffer_.cols || row >= buffer_.rows)
        throw std::out_of_range("cell outside the screen buffer");
    return cells_[index(col, row)];
}

std::uint16_t MemoryDevice::attr_at(int col, int row) const { return cell_at(col, row).attr; }

std::vector<std::vector<std::uint16_t>> MemoryDevice::attrs() const
{
    std::vector<std::vector<std::uint16_t>> rows(static_cast<std::size_t>(buffer_.rows));
    for (int row = 0; row < buffer_.rows; ++row)
        for (int col = 0; col < buffer_.cols; ++col)
            rows[static_cast<std::size_t>(row)].push_back(cells_[index(col, row)].attr);
    return rows;
}

std::string MemoryDevice::title() const { return to_text(title_); }

}  // namespace veldor::plat::con
