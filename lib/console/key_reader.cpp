#include "console/key_reader.h"

#include "console/key_tables.h"
#include "console/keyboard_macros.h"
#include "console/message_printer.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/string_helpers.h"
#include "console/text_window.h"
#include "indexdata/colours.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_codes.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/console_device.h"

#include <algorithm>
#include <optional>

namespace veldor {

namespace {

namespace con = plat::con;
namespace kt = key_tables;

constexpr int idle_poll_ms = 1000;

// The hint shown while a dead key waits for its letter.
TextWindow dead_key_window;
bool dead_key_window_open = false;

// The shift state of the last key the keyboard service 0 gave.
std::int32_t kept_shift_state = 0;

// What one console event comes to: a code to return (recorded through the macro recorder or
// not), a paste to start, or nothing (read the next event).
struct Outcome {
    enum class Kind { code, next_event, paste } kind = Kind::next_event;
    KeyCode code = 0;
    bool recorded = true;
};

Outcome recorded(KeyCode code) { return {Outcome::Kind::code, code, true}; }
Outcome unrecorded(KeyCode code) { return {Outcome::Kind::code, code, false}; }
constexpr Outcome next_event{};
constexpr Outcome start_paste{Outcome::Kind::paste, 0, true};

void close_dead_key_window()
{
    if (dead_key_window_open) {
        window_close(dead_key_window);
        dead_key_window_open = false;
    }
}

void end_paste()
{
    paste_active = 0;
    paste_text.clear();
    paste_pos = 0;
    paste_wide_text.clear();
    paste_wide_pos = 0;
    paste_pending.clear();
}

// Starts delivering the clipboard's text; false (nothing started) when it holds none.
bool begin_paste(int wide)
{
    macro_record_key(KEY_PASTE);
    auto text = plat::clip::paste_text();
    if (!text || text->empty())
        return false;
    end_paste();
    paste_active = 1;
    if (wide)
        paste_wide_text = codes_to_unicode(*text, 1252);
    else
        paste_text = std::move(*text);
    return true;
}

// The next pasted character, or 0 when the paste has ended.
KeyCode next_pasted(int wide)
{
    if (!paste_pending.empty()) {
        const auto c = static_cast<unsigned char>(paste_pending.front());
        paste_pending.erase(0, 1);
        return c;
    }
    // A paste started in the other mode goes on from the copy it made.
    if (!paste_wide_text.empty() || (wide && paste_text.empty())) {
        while (paste_wide_pos < paste_wide_text.size() && paste_wide_text[paste_wide_pos] == u'\n')
            ++paste_wide_pos;
        if (paste_wide_pos >= paste_wide_text.size()) {
            end_paste();
            return 0;
        }
        const char16_t ch = paste_wide_text[paste_wide_pos++];
        if (wide)
            return ch;
        const auto byte = plat::cp::from_unicode(code_page, ch);
        return byte ? *byte : '?';
    }
    while (paste_pos < paste_text.size() && paste_text[paste_pos] == '\n')
        ++paste_pos;
    if (paste_pos >= paste_text.size()) {
        end_paste();
        return 0;
    }
    const auto byte = static_cast<std::uint8_t>(paste_text[paste_pos++]);
    if (wide)
        return plat::cp::to_unicode(code_page, byte);
    if (!TRANSLATE_TO_ANSI_FOR_CLIPBOARD)
        return byte;
    // A character the code page lacks comes as its replacement code, a character at a time.
    const std::string text = ansi_char_text(byte);
    paste_pending = text.substr(1);
    return static_cast<unsigned char>(text[0]);
}

// Plays slot `slot`: its first key is returned (a paste key starts a paste) and the rest are
// queued in place of whatever was queued.
Outcome play_slot(int slot)
{
    if (slot < 0 || slot >= MACRO_SLOTS || macro_recording)
        return unrecorded(0);
    const MacroSlot& keys = macro_table[static_cast<std::size_t>(slot)];
    if (keys[0] == 0)
        return unrecorded(0);
    key_buffer.clear();
    for (std::size_t i = 1; i < keys.size() && keys[i] != 0; ++i)
        key_buffer.push_back(static_cast<char16_t>(keys[i]));
    if (keys[0] == KEY_PASTE)
        return start_paste;
    return unrecorded(keys[0]);
}

// Queues `text` when it fits with `room` to spare below the buffer's size.
void queue_with_room(std::u16string_view text, std::size_t room)
{
    if (key_buffer.size() + room < KEY_BUFFER_SIZE)
        key_buffer.append(text);
}

int pick(const kt::LetterChar& row, bool capital)
{
    return keyboard_char(capital ? row.capital : row.small, row.occurrence);
}

kt::Mods mods_of(std::uint32_t state)
{
    kt::Mods m;
    m.shift = state & con::STATE_SHIFT;
    m.ctrl = state & con::STATE_CTRL;
    m.alt = state & con::STATE_ALT;
    m.caps = state & con::STATE_CAPS_LOCK;
    return m;
}

Outcome ctrl_shift_key(char letter, int scan, bool& handled)
{
    handled = true;
    // The first character is the key; the rest is queued, with the cursor moved back into it.
    auto queued = [](char16_t first, std::u16string_view rest, std::size_t lefts,
                     std::size_t room) {
        queue_with_room(std::u16string(rest) + std::u16string(lefts, KEY_LEFT), room);
        return recorded(first);
    };
    switch (letter) {
    case 'Q': return queued(u'{', u"[;;]}{[::]}", 6, 20);
    case 'T':
    case 'S': return queued(u'{', u"[S]}{[s]}", 5, 15);
    case 'U': return queued(u'{', u"[U]}{[u]}", 5, 15);
    case 'A': return queued(u'{', u"[A]}{[a]}", 5, 15);
    case 'I': return queued(u'^', u"^ ", 2, 4);
    case 'B': return queued(u'\\', u"\\ ", 2, 4);
    case 'E': return recorded(KEY_CTRL_SHIFT_E);
    case 'Y': return recorded(KEY_CTRL_SHIFT_Y);
    case 'P': return recorded(KEY_CTRL_SHIFT_P);
    case 'D': return recorded(KEY_CTRL_SHIFT_D);
    case 'L': return recorded(KEY_CTRL_SHIFT_L);
    case 'H': return recorded(KEY_CTRL_SHIFT_H);
    case 'K': return recorded(KEY_CTRL_SHIFT_K);
    case 'C': return unrecorded(KEY_CTRL_C);
    case 'G':
        greek_mode = greek_mode_notice(greek_mode);
        return recorded(INSERT_FLAG ? KEY_ALT_3 : KEY_ALT_4);
    case 'N':
        if (!IGNORE_NUM_LOCK)
            break;
        diacritic_mode = diacritic_mode_notice(diacritic_mode);
        return recorded(INSERT_FLAG ? KEY_ALT_3 : KEY_ALT_4);
    case 'M':
        macro_record_start();
        return next_event;
    default:
        if (scan == 57)  // the space bar
            return recorded(KEY_CTRL_SHIFT_SPACE);
        break;
    }
    handled = false;
    return next_event;
}

void open_dead_key_window(int state)
{
    close_dead_key_window();
    const int col = cursor_col;
    const int row = cursor_row;
    window_open(dead_key_window, 4, 1, 17, 3, colour_information,
                BORDER_SINGLE);
    dead_key_window_open = true;
    window_printf(dead_key_window, "%h%n%s", 0, colour_question,
                  diacritic_names[static_cast<std::size_t>(state)]);
    cursor_col = static_cast<std::int16_t>(col);
    cursor_row = static_cast<std::int16_t>(row);
    show_cursor();
    dead_key_state = state;
}

// Steps from the modifiers on: the tables and special keys, in their order of precedence.
Outcome translate_key(const con::KeyEvent& event, int wide, int plain)
{
    const kt::Mods m = mods_of(event.state);
    const bool capital = m.shift || m.caps;
    // Where the terminal cannot tell the Num Lock state, the accent mode is left alone.
    if (!IGNORE_NUM_LOCK && con::device().lock_states_known())
        diacritic_mode = (event.state & con::STATE_NUM_LOCK) ? 1 : 0;
    // Menus want their Alt hot keys, so circumflex/grave entry is off for their calls.
    const bool diacritic = diacritic_mode && !plain;
    const int scan = event.scan;
    scan_code = scan;
    const char letter = kt::letter_of_scan(scan);

    // A character typed as unicode keeps its value in wide mode; everything else goes by the
    // code-page byte.
    const bool wide_char = wide && event.unicode >= 128;
    int c = wide_char ? event.unicode : event.byte;

    if (CAPS_LOCK_CORRECTION && m.caps && !m.ctrl && !m.alt) {
        if (const int corrected = kt::caps_lock_character(event.vk, COUNTRY_CODE != 0, m.shift))
            c = corrected;
    }
    if (c == '\t')
        c = KEY_TAB;
    if (scan == kt::SCAN_KEYPAD_STAR)
        c = KEY_KEYPAD_STAR;
    if (m.caps && scan == kt::SCAN_ESCAPE)
        c = KEY_ESCAPE;

    if (scan == kt::SCAN_BACKSPACE)
        return recorded(m.ctrl ? KEY_CTRL_BACKSPACE : KEY_BACKSPACE);
    if (scan == kt::SCAN_DELETE && c != '.')
        return recorded(m.ctrl ? KEY_CTRL_DELETE : KEY_DELETE);

    if (m.ctrl && m.shift && !m.alt) {
        bool handled = false;
        Outcome outcome = ctrl_shift_key(letter, scan, handled);
        if (handled)
            return outcome;
    }

    if (dead_key_state != 0) {
        const char32_t accented = kt::dead_key_result(dead_key_state, c);
        dead_key_state = 0;
        if (accented)
            return recorded(keyboard_char(accented));
    }
    if (wide && !m.alt && m.ctrl) {
        if (const int state = kt::dead_key_state_for(scan, m.shift)) {
            open_dead_key_window(state);
            return next_event;
        }
    }

    if (diacritic && !greek_mode && m.alt) {
        const kt::LetterChar* row =
            m.ctrl ? kt::find_letter(kt::grave_letters(), letter) : nullptr;
        if (!row)
            row = kt::find_letter(kt::circumflex_letters(), letter);
        if (row)
            return recorded(pick(*row, capital));
    }

    if (greek_mode) {
        con::device().beep();
        const kt::LetterChar* row = nullptr;
        if (!m.alt && !m.ctrl)
            row = kt::find_letter(kt::greek_letters(), letter);
        else if (m.alt && m.ctrl)
            row = kt::find_letter(kt::greek_tonos_letters(), letter);
        else if (m.alt && diacritic && (letter == 'U' || letter == 'I'))
            return recorded(keyboard_char(letter == 'U' ? U'\u03B0' : U'\u0390'));
        else if (m.alt)
            row = kt::find_letter(kt::greek_dialytika_letters(), letter);
        if (row)
            return recorded(pick(*row, capital));
    } else if (m.alt && m.ctrl) {
        if (letter == 'L')
            return recorded(capital ? KEY_ALT_CTRL_SHIFT_L : KEY_ALT_CTRL_L);
        if (const kt::LetterChar* row = kt::find_letter(kt::acute_letters(), letter))
            return recorded(pick(*row, capital));
    }

    if (m.alt && m.shift) {
        if (scan == kt::SCAN_DIGIT_1)
            return recorded(wide ? 161 : 173);
        if (const int code = kt::alt_shift_letter_code(letter))
            return recorded(code);
    }

    if (m.alt) {
        if (const int code = kt::alt_letter_code(letter))
            return recorded(code);
        if (const kt::LetterChar* row = kt::find_letter(kt::alt_letters(), letter))
            return recorded(pick(*row, capital));
        switch (scan) {
        case kt::SCAN_MINUS: return recorded(wide ? 8211 : 196);
        case kt::SCAN_EQUALS:
            queue_keys(u",} ");
            return recorded('{');
        case kt::SCAN_COMMA:
            if (m.shift)
                return recorded(wide ? 171 : 174);
            queue_keys(u",} ");
            return recorded('{');
        case kt::SCAN_FULL_STOP:
            if (m.shift)
                return recorded(wide ? 187 : 175);
            queue_keys(u".} ");
            return recorded('{');
        default: break;
        }
    }

    if (con::device().lock_states_known() && !(event.state & con::STATE_NUM_LOCK)) {
        if (scan == kt::SCAN_KEYPAD_MINUS)
            return recorded(KEY_ALT_UP);
        if (scan == kt::SCAN_KEYPAD_PLUS)
            return recorded(KEY_ALT_DOWN);
    }

    if (c == KEY_PASTE && m.ctrl && !m.shift && scan == kt::SCAN_V)
        return start_paste;
    if (c == KEY_CTRL_C && !m.alt)
        return unrecorded(KEY_CTRL_C_PRESSED);

    if (m.ctrl) {
        switch (scan) {
        case kt::SCAN_ESCAPE: c = KEY_ESCAPE; break;
        case kt::SCAN_COMMA: c = KEY_LEFT; break;
        case kt::SCAN_FULL_STOP: c = '.'; break;
        case kt::SCAN_SLASH: c = '/'; break;
        case kt::SCAN_DIGIT_0: c = '0'; break;
        case kt::SCAN_MINUS: c = '-'; break;
        case kt::SCAN_EQUALS: c = '='; break;
        default:
            if (scan >= 4 && scan <= 10)
                c = '3' + (scan - 4);
        }
    }
    if (c == KEY_CTRL_N && FUNCTION_KEY_SWAP)
        return recorded(KEY_F11);
    if (wide && c == 156)
        return recorded(163);
    const bool alt_digit = m.alt && c >= '0' && c <= '9';
    // 224 is the lead byte a keyboard once gave before an extended key, which has no
    // character of its own; a key that gives a character at 224 (code page 437's alpha, 850's
    // O acute) is that character.
    if (c != 0 && (c != 224 || event.unicode != 0) && !alt_digit)
        return recorded(c);

    // Keys without a character, by their place.
    if (m.alt && scan >= kt::SCAN_DIGIT_1 && scan <= kt::SCAN_DIGIT_0) {
        if (scan == kt::SCAN_DIGIT_1) {
            if (idle_autosave)
                idle_autosave();
            return next_event;
        }
        if (scan == kt::SCAN_DIGIT_1 + 1) {
            if (list_on_printer)
                restart_message_printer();
            return next_event;
        }
        return recorded(kt::alt_digit_code(scan));
    }
    const kt::FunctionKeyAction action = kt::function_key_action(scan, m, FUNCTION_KEY_SWAP);
    switch (action.kind) {
    case kt::FunctionKeyAction::Kind::code:
        if (action.value == KEY_TILDE && scan == 65)  // F7: the page blocker "~!~"
            queue_keys(u"!~");
        return recorded(action.value);
    case kt::FunctionKeyAction::Kind::slot: return play_slot(action.value);
    case kt::FunctionKeyAction::Kind::record_macro: macro_record_start(); return next_event;
    case kt::FunctionKeyAction::Kind::repeat_macro: return play_slot(ask_macro_repeat());
    case kt::FunctionKeyAction::Kind::none: break;
    }
    if (const int code = kt::cursor_key_code(scan, m))
        return recorded(code);
    return next_event;
}

// A resize record taken from the queue: the console follows the terminal, and a caller that
// asked for it gets KEY_RESIZE next.
bool resize_key_waiting = false;

void follow_resize(const con::InputRecord& record)
{
    if (follow_terminal_size(record.resize) && resize_key_wanted)
        resize_key_waiting = true;
}

bool take_resize_key() { return std::exchange(resize_key_waiting, false); }

bool gives_no_byte(const con::KeyEvent& key) { return key.scan == 0 && key.byte == 0; }

// A character beyond 16 bits (an emoji) comes as two key presses, its two halves. A wait that
// the first half ends takes the second with it: left waiting, it would end the next wait.
void take_second_half(const con::KeyEvent& first)
{
    if (first.unicode < 0xD800 || first.unicode > 0xDBFF)
        return;
    for (std::size_t i = 0;; ++i) {
        const auto r = con::device().peek_input(i);
        if (!r || r->kind != con::InputRecord::Kind::key)
            return;
        if (!r->key.down)
            continue;
        if (r->key.unicode >= 0xDC00 && r->key.unicode <= 0xDFFF)
            for (std::size_t taken = 0; taken <= i; ++taken)
                con::device().read_input();
        return;
    }
}

// Reads console events until one gives a result. With `any_press`, for a wait that any key
// ends, a press that gives a reader of bytes nothing (a character the code page lacks) gives 0.
Outcome read_events(int wide, int plain, bool any_press)
{
    show_cursor();
    for (;;) {
        con::InputRecord record = con::device().read_input();
        con::KeyEvent key;
        if (record.kind == con::InputRecord::Kind::mouse) {
            const con::MouseEvent& mouse = record.mouse;
            if (mouse.buttons & con::MOUSE_LEFT) {
                mouse_col = static_cast<std::int16_t>(mouse.col);
                mouse_row = static_cast<std::int16_t>(mouse.row);
                close_dead_key_window();
                return unrecorded((mouse.flags & con::MOUSE_DOUBLE_CLICK) ? KEY_MOUSE_DOUBLE_CLICK
                                                                          : KEY_MOUSE_CLICK);
            }
            if (!(mouse.buttons & con::MOUSE_RIGHT))
                continue;
            // The right button is Enter.
            key.unicode = key.byte = KEY_ENTER;
            key.scan = kt::SCAN_ENTER;
            key.vk = KEY_ENTER;
            key.state = 0;
        } else if (record.kind == con::InputRecord::Kind::key) {
            key = record.key;
            if (!key.down || kt::is_modifier_scan(key.scan))
                continue;
        } else {
            follow_resize(record);
            if (take_resize_key())
                return unrecorded(KEY_RESIZE);
            continue;
        }
        close_dead_key_window();
        const Outcome outcome = translate_key(key, wide, plain);
        if (any_press)
            take_second_half(key);
        if (outcome.kind != Outcome::Kind::next_event)
            return outcome;
        if (any_press && gives_no_byte(key))
            return unrecorded(0);
    }
}

KeyCode deliver(const Outcome& outcome)
{
    return outcome.recorded ? macro_record_key(outcome.code) : outcome.code;
}

}  // namespace

void reset_key_reader()
{
    resize_key_wanted = false;
    resize_key_waiting = false;
    key_buffer.clear();
    end_paste();
    dead_key_window = TextWindow{};
    dead_key_window_open = false;
    kept_shift_state = 0;
    dead_key_state = 0;
    scan_code = 0;
    mouse_col = mouse_row = 0;
    last_save_time = 0;
}

bool queue_keys(std::u16string_view keys)
{
    if (key_buffer.size() + keys.size() >= KEY_BUFFER_SIZE)
        return false;
    key_buffer.append(keys);
    return true;
}

bool push_keys_front(std::u16string_view keys)
{
    return wstr_prepend(key_buffer, keys, KEY_BUFFER_SIZE) == 0;
}

namespace {

bool idle_saves() { return idle_autosave && SAVE_INTERVAL > 0; }

// Waits until input waits that a read in mode `wide` takes, the index saved meanwhile as the
// idle save asks; true when the save queued keys instead.
bool wait_saving_when_idle(int wide)
{
    while (!input_waiting(wide)) {
        con::device().wait_input(idle_poll_ms);
        if (plat::clock().now_seconds() - last_save_time >= SAVE_INTERVAL)
            idle_autosave();
        if (!key_buffer.empty())
            return true;
    }
    return false;
}

// get_key; with `any_press` (a wait for one key) a key press that gives a reader of bytes
// nothing gives 0 instead of being passed over.
KeyCode read_key(int wide, int plain, bool any_press)
{
    // Screens a wait for one key kept at their old size draw themselves now, and a caller
    // that follows the size learns of it as of a resize.
    if (draw_owed_screens()) {
        take_resize_key();
        if (resize_key_wanted)
            return KEY_RESIZE;
    }
    for (;;) {
        if (take_resize_key())
            return KEY_RESIZE;
        if (paste_active) {
            if (const KeyCode pasted = next_pasted(wide))
                return pasted;
        }
        Outcome outcome;
        bool have_outcome = false;
        if (key_buffer.empty() && repeat_count >= 1) {
            --repeat_count;
            outcome = play_slot(repeat_slot);
            have_outcome = true;
        } else if (!key_buffer.empty()) {
            const KeyCode key = key_buffer.front();
            key_buffer.erase(0, 1);
            if (key == KEY_PASTE) {
                outcome = start_paste;
                have_outcome = true;
            } else if (key == KEY_MACRO_RECORD) {
                macro_record_start();
            } else {
                return key;
            }
        }
        if (!have_outcome) {
            const int col = cursor_col;
            const int row = cursor_row;
            if (macro_recording)
                show_macro_recording(col, row);
            if (idle_saves()) {
                if (wait_saving_when_idle(wide || any_press)) {
                    const KeyCode key = key_buffer.front();
                    key_buffer.erase(0, 1);
                    return key;
                }
                if (take_resize_key())
                    return KEY_RESIZE;
            }
            outcome = read_events(wide, plain, any_press);
        }
        if (outcome.kind == Outcome::Kind::paste) {
            if (!begin_paste(wide))
                return 0;
            continue;  // delivery starts at the top
        }
        return deliver(outcome);
    }
}

}  // namespace

KeyCode get_key(int wide, int plain) { return read_key(wide, plain, false); }

KeyCode get_any_key(int wide, int plain) { return read_key(wide, plain, true); }

KeyCode await_key(int wide, int plain)
{
    const KeyWaitOnResize kept;
    for (;;) {
        const KeyCode key = get_any_key(wide, plain);
        if (key != KEY_RESIZE)
            return key;
    }
}

int key_waiting() { return query_keyboard(1); }

namespace {

int shift_state_bits(std::uint32_t state)
{
    int bits = 0;
    if (state & con::STATE_SHIFT)
        bits |= 3;
    if (state & con::STATE_LEFT_CTRL)
        bits |= 4;
    if (state & con::STATE_LEFT_ALT)
        bits |= 8;
    if (state & con::STATE_SCROLL_LOCK)
        bits |= 16;
    if (state & con::STATE_NUM_LOCK)
        bits |= 32;
    if (state & con::STATE_CAPS_LOCK)
        bits |= 64;
    return bits;
}

// Function keys renumbered for the macro keys: 104 + slot for Alt, Shift, Alt+Shift and
// Ctrl+Shift, in slot order.
int macro_key_scan(int scan, std::uint32_t state)
{
    int index = -1;
    if (scan >= 59 && scan <= 68)
        index = scan - 59;
    else if (scan == 87 || scan == 88)
        index = scan - 77;
    if (index < 0)
        return scan;
    const bool shift = state & con::STATE_SHIFT;
    const bool alt = state & con::STATE_LEFT_ALT;
    const bool ctrl = state & con::STATE_LEFT_CTRL;
    if (alt && shift)
        return 128 + index;
    if (ctrl && shift)
        return 140 + index;
    if (alt)
        return 104 + index;
    if (shift)
        return 116 + index;
    return scan;
}

bool is_key_press(const con::InputRecord& r)
{
    return r.kind == con::InputRecord::Kind::key && r.key.down &&
           !kt::is_modifier_scan(r.key.scan);
}

}  // namespace

int query_keyboard(int service, MousePosition* position)
{
    switch (service) {
    case 0: {
        // What the key answers stays in view through a resize, as at await_key.
        const KeyWaitOnResize kept;
        for (;;) {
            const con::InputRecord r = con::device().read_input();
            if (r.kind == con::InputRecord::Kind::mouse && position) {
                if (r.mouse.buttons & (con::MOUSE_LEFT | con::MOUSE_RIGHT)) {
                    position->col = static_cast<std::int16_t>(r.mouse.col);
                    position->row = static_cast<std::int16_t>(r.mouse.row);
                    return (r.mouse.buttons & con::MOUSE_LEFT) ? -1 : -2;
                }
                continue;
            }
            if (r.kind == con::InputRecord::Kind::resize)
                follow_resize(r);
            if (!is_key_press(r))
                continue;
            kept_shift_state = shift_state_bits(r.key.state);
            return macro_key_scan(r.key.scan, r.key.state) * 256 + r.key.byte;
        }
    }
    case 1:
        for (;;) {
            const auto r = con::device().peek_input();
            if (!r)
                return 0;
            // A character the code page lacks gives neither a scan code nor a byte: no key to a
            // reader of bytes, which passes it over. Left in the queue it would hide every key
            // behind it from the checks that look here before they read (an abandon never seen).
            if (is_key_press(*r) && !gives_no_byte(r->key))
                return r->key.scan * 256 + r->key.byte;
            con::device().read_input();
            if (r->kind == con::InputRecord::Kind::resize)
                follow_resize(*r);
            else if (r->kind != con::InputRecord::Kind::key)
                return 0;
        }
    case 2: return kept_shift_state;
    default: return 0;
    }
}

std::optional<KeyCode> take_key_press()
{
    for (;;) {
        const auto r = con::device().peek_input();
        if (!r)
            return std::nullopt;
        if (is_key_press(*r))
            return await_key();
        con::device().read_input();
        if (r->kind == con::InputRecord::Kind::resize)
            follow_resize(*r);
    }
}

namespace {

// The code a waiting key press gives where a notice may ask for it: a character's code page
// byte when it is ASCII and typed without Alt (Esc, Enter and Ctrl+Q among them), and the code
// of a key without a character (F1, the arrows that move a box); 0 for any other key.
KeyCode notice_key_code(const con::KeyEvent& key)
{
    const kt::Mods m = mods_of(key.state);
    if (key.unicode != 0 || key.byte != 0)
        return !m.alt && key.byte < 128 ? key.byte : 0;
    const kt::FunctionKeyAction action = kt::function_key_action(key.scan, m, FUNCTION_KEY_SWAP);
    if (action.kind == kt::FunctionKeyAction::Kind::code)
        return action.value;
    if (action.kind != kt::FunctionKeyAction::Kind::none)
        return 0;
    return kt::cursor_key_code(key.scan, m);
}

}  // namespace

KeyCode await_notice_key(std::span<const KeyCode> answers)
{
    const auto answers_with = [answers](KeyCode key) {
        return key != 0 && std::find(answers.begin(), answers.end(), key) != answers.end();
    };
    const KeyWaitOnResize kept;
    const ScopedValue no_resize_key{resize_key_wanted, false};
    for (;;) {
        // Keys already queued (a macro, a paste) come before the console's, as get_key reads.
        if (paste_active || (key_buffer.empty() && repeat_count >= 1))
            return 0;
        if (!key_buffer.empty())
            return answers_with(key_buffer.front()) ? get_key(0, 0) : 0;
        if (idle_saves()) {
            if (wait_saving_when_idle(1))
                continue;
        } else {
            while (!input_waiting(1))
                con::device().wait_input(-1);
        }
        const auto r = con::device().peek_input();
        if (!r)
            continue;
        // A click, or a press that answers, is read as get_key reads it; any other press stays.
        if (r->kind == con::InputRecord::Kind::key && !answers_with(notice_key_code(r->key)))
            return 0;
        return get_key(0, 0);
    }
}

int input_waiting(int wide)
{
    for (;;) {
        const auto r = con::device().peek_input();
        if (!r)
            return 0;
        // A press the read would pass over is no input to wait for: a wait that looks here
        // would stop for it and then wait on for a key, its idle saves not made meanwhile.
        if (is_key_press(*r) && (wide || !gives_no_byte(r->key)))
            return 1;
        if (r->kind == con::InputRecord::Kind::mouse &&
            (r->mouse.buttons & (con::MOUSE_LEFT | con::MOUSE_RIGHT)))
            return 2;
        con::device().read_input();
        if (r->kind == con::InputRecord::Kind::resize) {
            follow_resize(*r);
            if (resize_key_waiting)
                return 1;
        }
    }
}

}  // namespace veldor
