#pragma once
// Bytes from a terminal turned into the input records a console delivers: key records with
// US-layout scan codes, mouse records, pastes, and the terminal's answers to the start-up
// probe. One decoder understands every form a terminal may send, whatever tier was asked for,
// except that win32 records are only looked for once they were asked for:
//
//   win32     CSI Vk;Sc;Uc;Kd;Cs;Rc _   whole console key records, releases and lock states
//             included. Characters the terminal generated itself (answers, mouse reports,
//             pastes) arrive as records without a key code and are put back together as bytes.
//   kitty     CSI code:shifted:base;mods:event;text u, and the CSI forms of the function keys.
//   modify    xterm's CSI 27;mods;code ~ and the CSI code;mods u form tmux sends.
//   legacy    CSI and SS3 forms of xterm, rxvt and the Linux console; control bytes as
//             Ctrl+letter; ESC before a key as Alt.
//
// Also SGR mouse reports (CSI < b;x;y M/m, double clicks made from timing), X10 mouse reports,
// and bracketed paste (CSI 200~ ... CSI 201~), whose text is handed over whole so that pasted
// bytes never act as keys. A sequence the tables do not know, or one too long to be ours, is
// dropped whole, never guessed at. How the bytes were split into reads never changes what they
// give, as long as no wait runs out between them.
//
// Time comes from plat::clock(): a lone ESC becomes the Esc key once it has waited the ESC
// delay with nothing after it; a left press on the same cell as the previous one within
// 500 ms is a double click.

#include "platform/console_device.h"
#include "platform/key_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::plat::con {

// The keyboard protocols, best first.
enum class KeyTier { win32, kitty, modify, legacy };

// "win32", "kitty", "modify", "legacy" (as VELDOR_KEYS spells them); none for anything else.
std::optional<KeyTier> parse_key_tier(std::string_view name);
std::string_view key_tier_name(KeyTier tier);

// What the terminal answered to a query.
struct TerminalReport {
    enum class Kind {
        device_attributes,  // CSI ? ... c (primary DA, the probe's sentinel)
        mode_state,         // CSI ? mode ; state $ y (DECRPM): number = mode, value = state
        kitty_flags,        // CSI ? flags u: value = flags
        modify_keys,        // CSI > resource ; value m: number = resource, value = value
        version,            // DCS > | text ST: text
        font,               // OSC 50 ; name BEL or ST (the font the terminal uses): text
    };
    Kind kind = Kind::device_attributes;
    int number = 0;
    int value = 0;
    std::string text;
    bool operator==(const TerminalReport&) const = default;
};

struct DecodedInput {
    enum class Kind { record, paste, report };
    Kind kind = Kind::record;
    InputRecord record;    // mouse cells are terminal cells, 0-based
    std::string paste;     // UTF-8, as the terminal sent it
    TerminalReport report;
    bool operator==(const DecodedInput&) const = default;
};

class KeyDecoder {
public:
    // Mouse buttons of a wheel record carry the wheel's step in their high 16 bits.
    static constexpr int wheel_step = 120;
    static constexpr int double_click_ms = 500;
    // How long the rest of a longer sequence may take before its start is dropped, and how
    // long a paste may stall before what came is taken as the whole paste.
    static constexpr int partial_sequence_ms = 500;
    static constexpr int paste_stall_ms = 2000;
    // Control sequences and answers longer than this are not ours: each is dropped whole,
    // however many reads it comes in.
    static constexpr std::size_t sequence_limit = 512;

    explicit KeyDecoder(int esc_delay_ms = 50) : esc_delay_ms_(esc_delay_ms) {}

    // Characters of key records get their byte in this code page.
    void set_code_page(int code_page) { code_page_ = code_page; }
    // Only in the win32 tier are CSI ... _ sequences taken as key records.
    void set_tier(KeyTier tier) { tier_ = tier; }
    KeyTier tier() const { return tier_; }
    // The Linux console numbers Shift with function keys its own way (CSI 25~ is Shift+F1
    // there, Shift+F3 in rxvt).
    void set_linux_console(bool on) { linux_console_ = on; }

    // Takes bytes as they were read. What waited too long before them is resolved first.
    void feed(std::string_view bytes);
    // Resolves bytes that have waited their time for the rest of a sequence.
    void expire();
    // Milliseconds until waiting bytes time out (0: due now); -1 when nothing waits.
    int ms_until_timeout() const;
    // The input decoded so far, oldest first; the decoder keeps nothing of it.
    std::vector<DecodedInput> take();

private:
    struct Params;
    // Where a control sequence stands, followed byte by byte.
    enum class SequenceState : std::uint8_t {
        csi,                // nothing after CSI yet
        csi_number,         // parameters so far all digits
        csi_params,
        csi_intermediates,
        ss3,
        dcs,
        dcs_escape,         // ESC inside a DCS: the start of its terminator?
    };
    // Where a control sequence ends; `whole` when it came to its final byte, else it was cut
    // short (by a byte that broke it off, which is not its own, by a timeout, or by its length)
    // and is dropped.
    struct SequenceEnd {
        std::size_t at;
        bool whole;
    };

    bool pending() const
    {
        return !raw_.empty() || !cooked_.empty() || in_paste_ || overlong_.has_value();
    }
    int timeout_ms() const;
    void pump(bool timed_out);
    void run_cooked(bool timed_out);
    // Each returns how many bytes of `s` it used; none when it needs more.
    std::optional<std::size_t> parse_one(std::string_view s, bool timed_out);
    std::optional<std::size_t> parse_simple(std::string_view s, bool timed_out,
                                            std::uint32_t extra);
    std::optional<std::size_t> parse_escape(std::string_view s, bool timed_out);
    std::optional<std::size_t> parse_csi(std::string_view s, bool timed_out);
    std::optional<std::size_t> parse_ss3(std::string_view s, bool timed_out);
    std::optional<std::size_t> parse_dcs(std::string_view s, bool timed_out);
    std::optional<std::size_t> parse_osc(std::string_view s, bool timed_out);
    std::optional<std::size_t> parse_alt_key(std::string_view s, bool timed_out);
    std::optional<std::size_t> parse_paste(std::string_view s, bool timed_out);
    static std::optional<SequenceEnd> follow_sequence(SequenceState& state, std::string_view s,
                                                      std::size_t from);
    std::optional<SequenceEnd> sequence_end(SequenceState state, std::string_view s,
                                            std::size_t from, bool timed_out);
    void drop_overlong();
    void dispatch_csi(std::string_view params, std::string_view inter, char final);
    void csi_u_key(const Params& p);
    void modified_code_key(std::uint32_t code, std::uint32_t state);
    void win32_record(const Params& p);
    void sgr_mouse(const Params& p, bool press);
    void mouse_event(int button, int col, int row, bool press, bool motion, std::uint32_t state);

    void emit_row(const KeyLayoutRow* row, std::uint32_t state, bool down = true);
    void emit_vk(std::uint16_t vk, std::uint32_t state);
    void emit_character(char32_t ch, std::uint32_t extra);
    void emit_packet(char32_t ch, std::uint32_t state);
    void emit_report(TerminalReport report);

    int esc_delay_ms_;
    int code_page_ = 850;
    KeyTier tier_ = KeyTier::legacy;
    bool linux_console_ = false;
    std::string raw_;     // as read; win32 records are taken out here
    std::string cooked_;  // everything else, and the characters win32 records carried
    std::int64_t last_byte_ms_ = 0;
    // A sequence that outgrew sequence_limit: the rest of it is dropped as it comes.
    std::optional<SequenceState> overlong_;
    bool in_paste_ = false;
    std::string paste_;
    char16_t high_surrogate_ = 0;
    std::uint32_t held_buttons_ = 0;
    bool have_click_ = false;
    std::int64_t click_ms_ = 0;
    int click_col_ = -1;
    int click_row_ = -1;
    std::vector<DecodedInput> out_;
};

}  // namespace veldor::plat::con
