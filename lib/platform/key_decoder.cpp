#include "platform/key_decoder.h"

#include "platform/clock.h"
#include "platform/code_pages.h"

#include <algorithm>
#include <array>

namespace veldor::plat::con {

namespace {

constexpr char ESC = '\x1b';
constexpr std::string_view paste_end = "\x1b[201~";
// A paste larger than this keeps only its start: the clipboard is for text, not floods.
constexpr std::size_t paste_limit = 16u << 20;

// xterm's and kitty's modifier parameter: one more than a bit set.
std::uint32_t state_from_modifiers(long value)
{
    if (value < 1)
        return 0;
    const auto bits = static_cast<std::uint32_t>(value - 1);
    std::uint32_t state = 0;
    if (bits & 1)
        state |= STATE_SHIFT;
    if (bits & 2)
        state |= STATE_LEFT_ALT;
    if (bits & 4)
        state |= STATE_LEFT_CTRL;
    // 8, 16 and 32 are Super, Hyper and Meta, which a console key record has no bit for.
    if (bits & 64)
        state |= STATE_CAPS_LOCK;
    if (bits & 128)
        state |= STATE_NUM_LOCK;
    return state;
}

// CSI number ~ keys. 25-34 are Shift with function keys, which rxvt and the Linux console
// number differently (rxvt from Shift+F3, the Linux console from Shift+F1); these are rxvt's,
// the Linux console's follow.
struct TildeKey {
    int number;
    std::uint16_t vk;
    std::uint32_t state;
};
constexpr auto tilde_keys = std::to_array<TildeKey>({
    {1, VK_HOME, 0},       {2, VK_INSERT, 0},     {3, VK_DELETE, 0},     {4, VK_END, 0},
    {5, VK_PRIOR, 0},      {6, VK_NEXT, 0},       {7, VK_HOME, 0},       {8, VK_END, 0},
    {11, VK_F1, 0},        {12, VK_F2, 0},        {13, VK_F3, 0},        {14, VK_F4, 0},
    {15, VK_F5, 0},        {17, VK_F6, 0},        {18, VK_F7, 0},        {19, VK_F8, 0},
    {20, VK_F9, 0},        {21, VK_F10, 0},       {23, VK_F11, 0},       {24, VK_F12, 0},
    {25, VK_F3, STATE_SHIFT}, {26, VK_F4, STATE_SHIFT}, {28, VK_F5, STATE_SHIFT},
    {29, VK_F6, STATE_SHIFT}, {31, VK_F7, STATE_SHIFT}, {32, VK_F8, STATE_SHIFT},
    {33, VK_F9, STATE_SHIFT}, {34, VK_F10, STATE_SHIFT},
});
constexpr auto linux_console_shift_keys = std::to_array<TildeKey>({
    {25, VK_F1, STATE_SHIFT}, {26, VK_F2, STATE_SHIFT}, {28, VK_F3, STATE_SHIFT},
    {29, VK_F4, STATE_SHIFT}, {31, VK_F5, STATE_SHIFT}, {32, VK_F6, STATE_SHIFT},
    {33, VK_F7, STATE_SHIFT}, {34, VK_F8, STATE_SHIFT},
});

// CSI [mods] letter and SS3 letter keys.
struct LetterKey {
    char final;
    std::uint16_t vk;
};
constexpr auto letter_keys = std::to_array<LetterKey>({
    {'A', VK_UP}, {'B', VK_DOWN}, {'C', VK_RIGHT}, {'D', VK_LEFT}, {'H', VK_HOME},
    {'F', VK_END}, {'E', VK_CLEAR}, {'P', VK_F1}, {'Q', VK_F2}, {'R', VK_F3}, {'S', VK_F4},
});

// SS3 keys of the keypad in application mode.
struct PadKey {
    char final;
    std::uint16_t vk;
};
constexpr auto ss3_pad_keys = std::to_array<PadKey>({
    {'j', VK_MULTIPLY}, {'k', VK_ADD},      {'m', VK_SUBTRACT}, {'n', VK_DECIMAL},
    {'o', VK_DIVIDE},   {'p', VK_NUMPAD0},  {'q', VK_NUMPAD1},  {'r', VK_NUMPAD2},
    {'s', VK_NUMPAD3},  {'t', VK_NUMPAD4},  {'u', VK_NUMPAD5},  {'v', VK_NUMPAD6},
    {'w', VK_NUMPAD7},  {'x', VK_NUMPAD8},  {'y', VK_NUMPAD9},
});

// rxvt's lower-case arrows: Shift with CSI, Ctrl with SS3.
constexpr std::uint16_t rxvt_arrow(char c)
{
    switch (c) {
    case 'a': return VK_UP;
    case 'b': return VK_DOWN;
    case 'c': return VK_RIGHT;
    case 'd': return VK_LEFT;
    default: return 0;
    }
}

// The kitty protocol's codes for keys that have no character, by the key's place: the
// set-1 scan code with the enhanced flag, and for keypad keys the Num Lock state whose row
// fits (the keypad's digit keys report which they are, not what they give).
struct KittyKey {
    std::uint32_t code;
    std::uint16_t vk;     // found by code when no scan code is given
    std::uint16_t scan;
    bool enhanced;
    bool num_lock;
};
constexpr auto kitty_keys = std::to_array<KittyKey>({
    {9, VK_TAB, 0, false, false},
    {13, VK_RETURN, 0, false, false},
    {27, VK_ESCAPE, 0, false, false},
    {127, VK_BACK, 0, false, false},
    {57358, VK_CAPITAL, 0, false, false},
    {57359, VK_SCROLL, 0, false, false},
    {57360, VK_NUMLOCK, 0, false, false},
    {57362, VK_PAUSE, 0, false, false},
    {57376, VK_F13, 0, false, false}, {57377, VK_F14, 0, false, false},
    {57378, VK_F15, 0, false, false}, {57379, VK_F16, 0, false, false},
    {57380, VK_F17, 0, false, false}, {57381, VK_F18, 0, false, false},
    {57382, VK_F19, 0, false, false}, {57383, VK_F20, 0, false, false},
    {57384, VK_F21, 0, false, false}, {57385, VK_F22, 0, false, false},
    {57386, VK_F23, 0, false, false}, {57387, VK_F24, 0, false, false},
    {57399, 0, 82, false, true},  // keypad 0
    {57400, 0, 79, false, true},
    {57401, 0, 80, false, true},
    {57402, 0, 81, false, true},
    {57403, 0, 75, false, true},
    {57404, 0, 76, false, true},
    {57405, 0, 77, false, true},
    {57406, 0, 71, false, true},
    {57407, 0, 72, false, true},
    {57408, 0, 73, false, true},  // keypad 9
    {57409, 0, 83, false, true},  // keypad decimal
    {57410, VK_DIVIDE, 0, false, false},
    {57411, VK_MULTIPLY, 0, false, false},
    {57412, VK_SUBTRACT, 0, false, false},
    {57413, VK_ADD, 0, false, false},
    {57414, 0, 28, true, false},  // keypad Enter
    {57417, 0, 75, false, false},  // keypad Left ... Delete and Begin, Num Lock off
    {57418, 0, 77, false, false},
    {57419, 0, 72, false, false},
    {57420, 0, 80, false, false},
    {57421, 0, 73, false, false},
    {57422, 0, 81, false, false},
    {57423, 0, 71, false, false},
    {57424, 0, 79, false, false},
    {57425, 0, 82, false, false},
    {57426, 0, 83, false, false},
    {57427, 0, 76, false, false},
    {57441, 0, 42, false, false},  // left Shift
    {57442, 0, 29, false, false},  // left Ctrl
    {57443, 0, 56, false, false},  // left Alt
    {57447, 0, 54, false, false},  // right Shift
    {57448, 0, 29, true, false},   // right Ctrl
    {57449, 0, 56, true, false},   // right Alt
});

const TildeKey* find_tilde_key(long number, bool linux_console)
{
    if (linux_console)
        for (const TildeKey& k : linux_console_shift_keys)
            if (k.number == number)
                return &k;
    for (const TildeKey& k : tilde_keys)
        if (k.number == number)
            return &k;
    return nullptr;
}

const KeyLayoutRow* kitty_row(const KittyKey& k)
{
    return k.vk != 0 ? key_by_vk(k.vk) : key_by_scan(k.scan, k.enhanced, k.num_lock);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Parameters of a control sequence: fields split by ';', sub-parameters by ':'. A missing
// value reads as the caller's fallback.
struct KeyDecoder::Params {
    std::vector<std::vector<long>> fields;
    bool valid = true;

    explicit Params(std::string_view s)
    {
        fields.emplace_back();
        long value = -1;
        for (char c : s) {
            if (is_digit(c)) {
                value = std::min((value < 0 ? 0L : value) * 10 + (c - '0'), 100'000'000L);
            } else if (c == ':' || c == ';') {
                fields.back().push_back(value);
                value = -1;
                if (c == ';')
                    fields.emplace_back();
            } else {
                valid = false;
            }
        }
        fields.back().push_back(value);
    }

    long get(std::size_t field, std::size_t sub = 0, long fallback = -1) const
    {
        if (field >= fields.size() || sub >= fields[field].size() || fields[field][sub] < 0)
            return fallback;
        return fields[field][sub];
    }
};

std::optional<KeyTier> parse_key_tier(std::string_view name)
{
    for (KeyTier t : {KeyTier::win32, KeyTier::kitty, KeyTier::modify, KeyTier::legacy})
        if (name == key_tier_name(t))
            return t;
    return std::nullopt;
}

std::string_view key_tier_name(KeyTier tier)
{
    switch (tier) {
    case KeyTier::win32: return "win32";
    case KeyTier::kitty: return "kitty";
    case KeyTier::modify: return "modify";
    case KeyTier::legacy: return "legacy";
    }
    return "legacy";
}

// --- Feeding and time ---

void KeyDecoder::feed(std::string_view bytes)
{
    if (bytes.empty())
        return;
    expire();
    raw_.append(bytes);
    last_byte_ms_ = plat::clock().now_ms();
    pump(false);
}

void KeyDecoder::expire()
{
    if (pending() && plat::clock().now_ms() - last_byte_ms_ >= timeout_ms())
        pump(true);
}

int KeyDecoder::timeout_ms() const
{
    if (in_paste_)
        return paste_stall_ms;
    // ESC alone, or with one byte that may start a sequence, is a key when nothing follows.
    const std::size_t waiting = cooked_.size() + raw_.size();
    if (waiting != 0 && waiting <= 2 && (cooked_.empty() ? raw_ : cooked_).front() == ESC)
        return esc_delay_ms_;
    return std::max(esc_delay_ms_, partial_sequence_ms);
}

int KeyDecoder::ms_until_timeout() const
{
    if (!pending())
        return -1;
    const std::int64_t left = last_byte_ms_ + timeout_ms() - plat::clock().now_ms();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, 1'000'000));
}

std::vector<DecodedInput> KeyDecoder::take()
{
    std::vector<DecodedInput> out;
    out.swap(out_);
    return out;
}

// --- The two levels: win32 records out of the raw bytes, then everything else ---

void KeyDecoder::pump(bool timed_out)
{
    while (!raw_.empty()) {
        // Only a terminal asked for win32 records sends them; it then sends everything as
        // records, pasted text included.
        if (raw_[0] == ESC && tier_ == KeyTier::win32) {
            std::size_t i = 1;
            bool could_be = true;
            bool complete = false;
            if (raw_.size() > 1 && raw_[1] != '[')
                could_be = false;
            for (i = 2; could_be && i < raw_.size(); ++i) {
                if (raw_[i] == '_') {
                    complete = true;
                    break;
                }
                if ((!is_digit(raw_[i]) && raw_[i] != ';') || i > 64)
                    could_be = false;
            }
            if (complete) {
                const Params p(std::string_view(raw_).substr(2, i - 2));
                raw_.erase(0, i + 1);
                win32_record(p);
                continue;
            }
            if (could_be && !timed_out)
                return;
        }
        const std::size_t next = raw_.find(ESC, 1);
        cooked_.append(raw_, 0, next);
        raw_.erase(0, next);
        run_cooked(false);
    }
    if (timed_out)
        run_cooked(true);
}

void KeyDecoder::run_cooked(bool timed_out)
{
    while (!cooked_.empty() || (timed_out && in_paste_)) {
        if (overlong_) {
            drop_overlong();
            continue;
        }
        const std::optional<std::size_t> used = parse_one(cooked_, timed_out);
        if (!used)
            return;
        cooked_.erase(0, *used);
    }
    if (timed_out)
        overlong_.reset();  // what comes after the wait is new
}

void KeyDecoder::drop_overlong()
{
    const std::optional<SequenceEnd> end = follow_sequence(*overlong_, cooked_, 0);
    cooked_.erase(0, end ? end->at : cooked_.size());
    if (end)
        overlong_.reset();
}

std::optional<std::size_t> KeyDecoder::parse_one(std::string_view s, bool timed_out)
{
    if (in_paste_)
        return parse_paste(s, timed_out);
    if (s[0] == ESC)
        return parse_escape(s, timed_out);
    return parse_simple(s, timed_out, 0);
}

// A control byte, a printable character or a UTF-8 sequence, with `extra` modifiers (Alt
// after an ESC).
std::optional<std::size_t> KeyDecoder::parse_simple(std::string_view s, bool timed_out,
                                                    std::uint32_t extra)
{
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x20 || c == 0x7F) {
        if (c == 0x00)
            emit_vk(VK_SPACE, STATE_LEFT_CTRL | extra);
        else if (c == 0x09)
            emit_vk(VK_TAB, extra);
        else if (c == 0x0D)
            emit_vk(VK_RETURN, extra);
        else if (c <= 0x1A)
            emit_vk(static_cast<std::uint16_t>('A' + c - 1), STATE_LEFT_CTRL | extra);
        else if (c == 0x1C)
            emit_vk(VK_OEM_5, STATE_LEFT_CTRL | extra);
        else if (c == 0x1D)
            emit_vk(VK_OEM_6, STATE_LEFT_CTRL | extra);
        else if (c == 0x1E)
            emit_vk('6', STATE_LEFT_CTRL | STATE_SHIFT | extra);
        else if (c == 0x1F)
            emit_vk(VK_OEM_MINUS, STATE_LEFT_CTRL | STATE_SHIFT | extra);
        else if (c == 0x7F)
            emit_vk(VK_BACK, extra);
        // 0x1B never gets here: it starts an escape.
        return 1;
    }
    if (c < 0x80) {
        emit_character(c, extra);
        return 1;
    }
    std::size_t length = 0;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        length = 4;
    else
        return 1;  // not a lead byte
    for (std::size_t i = 1; i < std::min(length, s.size()); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 1;
    if (s.size() < length)
        return timed_out ? std::optional<std::size_t>(s.size()) : std::nullopt;
    std::string_view one = s.substr(0, length);
    const std::optional<char32_t> ch = cp::take_utf8(one);
    if (!ch)
        return 1;
    emit_character(*ch, extra);
    return length;
}

std::optional<std::size_t> KeyDecoder::parse_escape(std::string_view s, bool timed_out)
{
    if (s.size() == 1) {
        if (!timed_out)
            return std::nullopt;
        emit_vk(VK_ESCAPE, 0);
        return 1;
    }
    switch (s[1]) {
    case '[':
        return parse_csi(s, timed_out);
    case 'O':
        return parse_ss3(s, timed_out);
    case 'P':
        if (s.size() == 2 && !timed_out)
            return std::nullopt;
        if (s.size() > 2 && s[2] == '>')
            return parse_dcs(s, timed_out);
        emit_character('P', STATE_LEFT_ALT);
        return 2;
    case ']':
        return parse_osc(s, timed_out);
    case ESC:
        // Alt+Esc never reaches a console program; two ESCs are two Esc keys.
        emit_vk(VK_ESCAPE, 0);
        return 1;
    default:
        return parse_alt_key(s, timed_out);
    }
}

std::optional<std::size_t> KeyDecoder::parse_alt_key(std::string_view s, bool timed_out)
{
    const std::optional<std::size_t> used = parse_simple(s.substr(1), timed_out, STATE_LEFT_ALT);
    if (!used)
        return std::nullopt;
    return *used + 1;
}

// The one operating-system command a terminal sends: its answer to the question which font it
// uses. Anything else after ESC ] is Alt+].
std::optional<std::size_t> KeyDecoder::parse_osc(std::string_view s, bool timed_out)
{
    constexpr std::string_view font_answer = "\x1b]50;";
    const std::size_t known = std::min(s.size(), font_answer.size());
    if (s.substr(0, known) != font_answer.substr(0, known))
        return parse_alt_key(s, timed_out);
    if (s.size() < font_answer.size())
        return timed_out ? parse_alt_key(s, timed_out) : std::nullopt;
    const std::optional<SequenceEnd> end =
        sequence_end(SequenceState::dcs, s, font_answer.size(), timed_out);
    if (!end)
        return std::nullopt;
    if (end->whole) {
        const std::size_t terminator = s[end->at - 1] == '\x07' ? 1 : 2;
        emit_report({TerminalReport::Kind::font, 0, 0,
                     std::string(s.substr(font_answer.size(),
                                          end->at - terminator - font_answer.size()))});
    }
    return end->at;
}

// Follows a control sequence from `from` on, from `state`, which is left where the sequence
// stands; none when `s` ends first.
std::optional<KeyDecoder::SequenceEnd> KeyDecoder::follow_sequence(SequenceState& state,
                                                                   std::string_view s,
                                                                   std::size_t from)
{
    using S = SequenceState;
    for (std::size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        switch (state) {
        case S::dcs:
        case S::dcs_escape:
            if (c == '\x07' || (c == '\\' && state == S::dcs_escape))
                return SequenceEnd{i + 1, true};
            state = c == ESC ? S::dcs_escape : S::dcs;
            continue;
        case S::ss3:
            if (is_digit(c) || c == ';')
                continue;
            break;
        case S::csi:
        case S::csi_number:
        case S::csi_params:
            if (is_digit(c) && state != S::csi_params) {
                state = S::csi_number;
                continue;
            }
            if (c >= 0x30 && c <= 0x3F) {
                state = S::csi_params;
                continue;
            }
            // rxvt's Shift forms end in '$' (CSI 2 $), which is otherwise an intermediate
            // byte; no answer a terminal sends has '$' after a lone number.
            if (c == '$' && state == S::csi_number)
                return SequenceEnd{i + 1, true};
            [[fallthrough]];
        case S::csi_intermediates:
            if (c >= 0x20 && c <= 0x2F) {
                state = S::csi_intermediates;
                continue;
            }
            break;
        }
        // A final byte ends the sequence; any other breaks it off and is not its own.
        const bool final = c >= 0x40 && c <= 0x7E;
        return SequenceEnd{final ? i + 1 : i, final};
    }
    return std::nullopt;
}

// Where the sequence that starts `s` ends, or none while it may go on. One that outgrows
// sequence_limit is cut short at once, and the rest of it is dropped as it comes, so that it
// goes whole however the reads split it.
std::optional<KeyDecoder::SequenceEnd> KeyDecoder::sequence_end(SequenceState state,
                                                                std::string_view s,
                                                                std::size_t from, bool timed_out)
{
    if (std::optional<SequenceEnd> end = follow_sequence(state, s, from)) {
        end->whole = end->whole && end->at <= sequence_limit;
        return end;
    }
    if (timed_out)
        return SequenceEnd{s.size(), false};
    if (s.size() > sequence_limit) {
        overlong_ = state;
        return SequenceEnd{s.size(), false};
    }
    return std::nullopt;
}

std::optional<std::size_t> KeyDecoder::parse_csi(std::string_view s, bool timed_out)
{
    if (s.size() == 2) {
        if (!timed_out)
            return std::nullopt;
        emit_character('[', STATE_LEFT_ALT);
        return 2;
    }
    // The Linux console's F1-F5: ESC [ [ A ... ESC [ [ E.
    if (s[2] == '[') {
        if (s.size() == 3)
            return timed_out ? std::optional<std::size_t>(3) : std::nullopt;
        if (s[3] >= 'A' && s[3] <= 'E')
            emit_vk(static_cast<std::uint16_t>(VK_F1 + (s[3] - 'A')), 0);
        return 4;
    }
    const std::optional<SequenceEnd> end = sequence_end(SequenceState::csi, s, 2, timed_out);
    if (!end)
        return std::nullopt;
    if (!end->whole)
        return end->at;
    const std::string_view body = s.substr(2, end->at - 3);
    const char final = s[end->at - 1];
    if (final == '$') {
        if (const TildeKey* k = find_tilde_key(Params(body).get(0), linux_console_))
            emit_vk(k->vk, k->state | STATE_SHIFT);
        return end->at;
    }
    const std::string_view params = body.substr(0, body.find_first_not_of("0123456789:;<=>?"));
    const std::string_view inter = body.substr(params.size());
    // X10 mouse reports: CSI M and three bytes, each offset by 32.
    if (final == 'M' && body.empty()) {
        if (s.size() < end->at + 3)
            return timed_out ? std::optional<std::size_t>(s.size()) : std::nullopt;
        const int b = static_cast<unsigned char>(s[end->at]) - 32;
        const int x = static_cast<unsigned char>(s[end->at + 1]) - 33;
        const int y = static_cast<unsigned char>(s[end->at + 2]) - 33;
        if (b >= 0 && x >= 0 && y >= 0) {
            // X10 releases do not say which button; all are up.
            const bool release = (b & 3) == 3 && !(b & 64) && !(b & 32);
            mouse_event(b, x, y, !release, (b & 32) != 0, 0);
        }
        return end->at + 3;
    }
    dispatch_csi(params, inter, final);
    return end->at;
}

void KeyDecoder::dispatch_csi(std::string_view params, std::string_view inter, char final)
{
    if (!params.empty() && params[0] >= '<' && params[0] <= '?') {
        const char marker = params[0];
        const Params p(params.substr(1));
        if (!p.valid)
            return;
        if (marker == '<' && inter.empty() && (final == 'M' || final == 'm'))
            sgr_mouse(p, final == 'M');
        else if (marker == '?' && inter.empty() && final == 'c')
            emit_report({TerminalReport::Kind::device_attributes, 0, 0, {}});
        else if (marker == '?' && inter.empty() && final == 'u')
            emit_report({TerminalReport::Kind::kitty_flags, 0,
                         static_cast<int>(p.get(0, 0, 0)), {}});
        else if (marker == '?' && inter == "$" && final == 'y')
            emit_report({TerminalReport::Kind::mode_state, static_cast<int>(p.get(0)),
                         static_cast<int>(p.get(1, 0, 0)), {}});
        else if (marker == '>' && inter.empty() && final == 'm')
            emit_report({TerminalReport::Kind::modify_keys, static_cast<int>(p.get(0)),
                         static_cast<int>(p.get(1, 0, 0)), {}});
        return;
    }
    const Params p(params);
    if (!inter.empty() || !p.valid)
        return;
    const long number = p.get(0);
    const std::uint32_t state = state_from_modifiers(p.get(1, 0, 1));
    const bool down = p.get(1, 1, 1) != 3;  // kitty's event type: 3 is a release
    switch (final) {
    case '~':
        if (number == 200) {
            in_paste_ = true;
            paste_.clear();
        } else if (number == 27) {
            if (p.get(2) >= 0)
                modified_code_key(static_cast<std::uint32_t>(p.get(2)), state);
        } else if (const TildeKey* k = find_tilde_key(number, linux_console_)) {
            emit_row(key_by_vk(k->vk), k->state | state, down);
        }
        return;
    case 'u':
        csi_u_key(p);
        return;
    case 'Z':
        emit_vk(VK_TAB, STATE_SHIFT | state);
        return;
    case '^':
    case '@':
        // rxvt: Ctrl, and Ctrl+Shift.
        if (const TildeKey* k = find_tilde_key(number, linux_console_))
            emit_vk(k->vk, k->state | STATE_LEFT_CTRL | (final == '@' ? STATE_SHIFT : 0));
        return;
    default:
        break;
    }
    if (const std::uint16_t arrow = rxvt_arrow(final); arrow != 0) {
        if (params.empty())
            emit_vk(arrow, STATE_SHIFT);
        return;
    }
    for (const LetterKey& k : letter_keys)
        if (k.final == final)
            emit_row(key_by_vk(k.vk), state, down);
}

std::optional<std::size_t> KeyDecoder::parse_ss3(std::string_view s, bool timed_out)
{
    if (s.size() == 2) {
        if (!timed_out)
            return std::nullopt;
        emit_character('O', STATE_LEFT_ALT);
        return 2;
    }
    const std::optional<SequenceEnd> end = sequence_end(SequenceState::ss3, s, 2, timed_out);
    if (!end)
        return std::nullopt;
    if (!end->whole)
        return end->at;
    const char final = s[end->at - 1];
    // Modifiers come as SS3 1;5P from some terminals and as SS3 5P from older ones.
    const Params p(s.substr(2, end->at - 3));
    const std::uint32_t state =
        state_from_modifiers(p.fields.size() > 1 ? p.get(1, 0, 1) : p.get(0, 0, 1));
    if (const std::uint16_t arrow = rxvt_arrow(final); arrow != 0) {
        emit_vk(arrow, STATE_LEFT_CTRL | state);
        return end->at;
    }
    if (final == 'M') {
        emit_row(key_by_scan(28, true, false), state);
        return end->at;
    }
    for (const LetterKey& k : letter_keys)
        if (k.final == final)
            emit_vk(k.vk, state);
    for (const PadKey& k : ss3_pad_keys)
        if (k.final == final)
            emit_vk(k.vk, state);
    return end->at;
}

std::optional<std::size_t> KeyDecoder::parse_dcs(std::string_view s, bool timed_out)
{
    const std::optional<SequenceEnd> end = sequence_end(SequenceState::dcs, s, 3, timed_out);
    if (!end)
        return std::nullopt;
    if (end->whole) {
        // It ends in BEL, or in ESC and a backslash.
        const std::size_t terminator = s[end->at - 1] == '\x07' ? 1 : 2;
        const std::string_view body = s.substr(3, end->at - terminator - 3);
        if (!body.empty() && body[0] == '|')
            emit_report({TerminalReport::Kind::version, 0, 0, std::string(body.substr(1))});
    }
    return end->at;
}

std::optional<std::size_t> KeyDecoder::parse_paste(std::string_view s, bool timed_out)
{
    const auto add = [&](std::string_view text) {
        paste_.append(text.substr(0, paste_limit - std::min(paste_limit, paste_.size())));
    };
    const std::size_t end = s.find(paste_end);
    if (end != std::string_view::npos || timed_out) {
        add(s.substr(0, end));
        in_paste_ = false;
        DecodedInput d;
        d.kind = DecodedInput::Kind::paste;
        d.paste = std::move(paste_);
        paste_.clear();
        out_.push_back(std::move(d));
        return end == std::string_view::npos ? s.size() : end + paste_end.size();
    }
    // Keep back what may be the start of the end marker.
    std::size_t keep = std::min(s.size(), paste_end.size() - 1);
    while (keep > 0 && !paste_end.starts_with(s.substr(s.size() - keep)))
        --keep;
    if (s.size() == keep)
        return std::nullopt;
    add(s.substr(0, s.size() - keep));
    return s.size() - keep;
}

// --- Keys ---

void KeyDecoder::csi_u_key(const Params& p)
{
    const long code = p.get(0);
    if (code < 0)
        return;
    const long shifted = p.get(0, 1);
    const long base = p.get(0, 2);
    std::uint32_t state = state_from_modifiers(p.get(1, 0, 1));
    const bool down = p.get(1, 1, 1) != 3;

    for (const KittyKey& k : kitty_keys) {
        if (k.code == static_cast<std::uint32_t>(code)) {
            emit_row(kitty_row(k), state, down);
            return;
        }
    }
    if (code >= 57344 && code <= 63743)
        return;  // other keys of the private-use range: media, Super, Hyper ...

    std::vector<char32_t> text;
    if (p.fields.size() > 2)
        for (long v : p.fields[2])
            if (v > 0 && v <= 0x10FFFF)
                text.push_back(static_cast<char32_t>(v));

    // The key's place on a US keyboard: the base-layout key when the terminal gives one.
    const long place = base >= 0 ? base : code;
    const std::optional<KeyStroke> stroke =
        place > 0 && place <= 0xFFFF ? key_for_character(static_cast<char16_t>(place))
                                     : std::nullopt;
    // What the key gives: the terminal's text; else, for a key away from the US layout
    // without Ctrl or Alt, the code itself (shifted when Shift is down).
    char32_t given = 0;
    if (!text.empty())
        given = text[0];
    else if (!(state & (STATE_CTRL | STATE_ALT)) && (!stroke || place != code))
        given = static_cast<char32_t>((state & STATE_SHIFT) && shifted > 0 ? shifted : code);

    if (!stroke) {
        emit_packet(given != 0 ? given : static_cast<char32_t>(code), state);
        return;
    }
    state |= stroke->mods & STATE_SHIFT;
    KeyEvent k = key_event_for(*stroke->row, state, code_page_);
    if (given != 0 && given <= 0xFFFF && (given < 0xD800 || given > 0xDFFF)) {
        k.unicode = static_cast<char16_t>(given);
        k.byte = cp::from_unicode(code_page_, k.unicode).value_or(0);
    }
    k.down = down;
    InputRecord r;
    r.kind = InputRecord::Kind::key;
    r.key = k;
    out_.push_back({DecodedInput::Kind::record, r, {}, {}});
    for (std::size_t i = 1; i < text.size(); ++i)
        emit_packet(text[i], 0);
}

void KeyDecoder::modified_code_key(std::uint32_t code, std::uint32_t state)
{
    for (const KittyKey& k : kitty_keys) {
        if (k.code == code && k.code < 128) {
            emit_row(kitty_row(k), state);
            return;
        }
    }
    if (code < 0x20 || code == 0x7F)
        return;  // other control codes name no key
    const std::optional<KeyStroke> stroke =
        code <= 0xFFFF ? key_for_character(static_cast<char16_t>(code)) : std::nullopt;
    if (!stroke) {
        emit_packet(code, state);
        return;
    }
    emit_row(stroke->row, state | (stroke->mods & STATE_SHIFT));
}

void KeyDecoder::win32_record(const Params& p)
{
    const long vk = p.get(0, 0, 0);
    const long scan = p.get(1, 0, 0);
    const long unicode = p.get(2, 0, 0);
    const bool down = p.get(3, 0, 0) != 0;
    const long state = p.get(4, 0, 0);
    const long repeat = p.get(5, 0, 1);
    if (!p.valid || vk > 0xFFFF || scan > 0xFFFF || unicode > 0xFFFF)
        return;
    if (vk == 0) {
        // A character the terminal made itself (an answer, a mouse report, pasted text): it
        // goes back into the byte stream, where the rest of its sequence follows.
        if (!down || unicode == 0)
            return;
        const auto unit = static_cast<char16_t>(unicode);
        char32_t ch = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_surrogate_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (high_surrogate_ == 0)
                return;
            ch = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) +
                 (unit - 0xDC00);
        }
        high_surrogate_ = 0;
        std::string bytes;
        cp::append_utf8(bytes, ch);
        cooked_.append(bytes);
        run_cooked(false);
        return;
    }
    // A key pressed while the terminal's own characters wait for the rest of their
    // sequence ends that wait: what came before the key comes first.
    if (!in_paste_)
        run_cooked(true);
    KeyEvent k;
    k.down = down;
    k.repeat = static_cast<std::uint16_t>(std::clamp(repeat, 1L, 0xFFFFL));
    k.vk = static_cast<std::uint16_t>(vk);
    k.scan = static_cast<std::uint16_t>(scan);
    k.unicode = static_cast<char16_t>(unicode);
    k.byte = unicode != 0 ? cp::from_unicode(code_page_, k.unicode).value_or(0) : 0;
    k.state = static_cast<std::uint32_t>(state) & 0x01FF;
    InputRecord r;
    r.kind = InputRecord::Kind::key;
    r.key = k;
    out_.push_back({DecodedInput::Kind::record, r, {}, {}});
}

// --- Mouse ---

void KeyDecoder::sgr_mouse(const Params& p, bool press)
{
    const long b = p.get(0);
    const long x = p.get(1);
    const long y = p.get(2);
    if (b < 0 || x < 1 || y < 1 || x > 32767 || y > 32767)
        return;
    mouse_event(static_cast<int>(b), static_cast<int>(x - 1), static_cast<int>(y - 1), press,
                (b & 32) != 0, 0);
}

void KeyDecoder::mouse_event(int b, int col, int row, bool press, bool motion,
                             std::uint32_t state)
{
    if (b & 128)
        return;  // buttons beyond the fifth
    if (b & 4)
        state |= STATE_SHIFT;
    if (b & 8)
        state |= STATE_LEFT_ALT;
    if (b & 16)
        state |= STATE_LEFT_CTRL;
    InputRecord r;
    r.kind = InputRecord::Kind::mouse;
    r.mouse.col = col;
    r.mouse.row = row;
    r.mouse.state = state;
    if (b & 64) {
        if (!press || (b & 3) > 1)
            return;  // sideways wheels have no console record here
        const int step = (b & 3) == 0 ? wheel_step : -wheel_step;
        r.mouse.flags = MOUSE_WHEELED;
        r.mouse.buttons = held_buttons_ |
                          (static_cast<std::uint32_t>(static_cast<std::uint16_t>(step)) << 16);
    } else if (motion) {
        r.mouse.flags = MOUSE_MOVED;
        r.mouse.buttons = held_buttons_;
    } else {
        static constexpr std::array<std::uint32_t, 4> bits = {MOUSE_LEFT, MOUSE_MIDDLE,
                                                              MOUSE_RIGHT, 0};
        const std::uint32_t bit = bits[static_cast<std::size_t>(b & 3)];
        if (press) {
            if (bit == 0)
                return;
            held_buttons_ |= bit;
            if (bit == MOUSE_LEFT) {
                const std::int64_t now = plat::clock().now_ms();
                if (have_click_ && col == click_col_ && row == click_row_ &&
                    now - click_ms_ <= double_click_ms) {
                    r.mouse.flags = MOUSE_DOUBLE_CLICK;
                    have_click_ = false;  // a third press starts over
                } else {
                    have_click_ = true;
                    click_ms_ = now;
                    click_col_ = col;
                    click_row_ = row;
                }
            }
        } else {
            held_buttons_ = bit == 0 ? 0 : held_buttons_ & ~bit;
        }
        r.mouse.buttons = held_buttons_;
    }
    out_.push_back({DecodedInput::Kind::record, r, {}, {}});
}

// --- Emitting ---

void KeyDecoder::emit_row(const KeyLayoutRow* row, std::uint32_t state, bool down)
{
    if (!row)
        return;
    InputRecord r;
    r.kind = InputRecord::Kind::key;
    r.key = key_event_for(*row, state, code_page_);
    r.key.down = down;
    out_.push_back({DecodedInput::Kind::record, r, {}, {}});
}

void KeyDecoder::emit_vk(std::uint16_t vk, std::uint32_t state) { emit_row(key_by_vk(vk), state); }

void KeyDecoder::emit_character(char32_t ch, std::uint32_t extra)
{
    const std::optional<KeyStroke> stroke =
        ch <= 0xFFFF ? key_for_character(static_cast<char16_t>(ch)) : std::nullopt;
    if (stroke)
        emit_row(stroke->row, stroke->mods | extra);
    else
        emit_packet(ch, extra);
}

void KeyDecoder::emit_packet(char32_t ch, std::uint32_t state)
{
    if (ch == 0)
        return;  // no character, so nothing to send
    for (const KeyEvent& k : packet_events(ch, state, code_page_)) {
        InputRecord r;
        r.kind = InputRecord::Kind::key;
        r.key = k;
        out_.push_back({DecodedInput::Kind::record, r, {}, {}});
    }
}

void KeyDecoder::emit_report(TerminalReport report)
{
    DecodedInput d;
    d.kind = DecodedInput::Kind::report;
    d.report = std::move(report);
    out_.push_back(std::move(d));
}

}  // namespace veldor::plat::con
