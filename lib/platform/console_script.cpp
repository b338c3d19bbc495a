/*
 * Turns a text script into console input and runs a headless console on it. `parse_script` checks
 * the whole text up front, `queue_script_line` pushes one line's records into a MemoryDevice, and
 * `refill` does so bit by bit as the program uses up what was queued. `segments_` remembers which
 * line brought how many records, so a place in the script can be given as a line index and a
 * number of records taken. That place is handed to a child program and back through a file, which
 * lets parent and child read one script in turn.
 */
#include "platform/console_script.h"

#include "platform/code_pages.h"
#include "platform/key_layout.h"
#include "platform/process.h"
#include "platform/terminal_device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace veldor::plat::con {

namespace {

// The device whose child hooks are installed.
ScriptDevice* hooked_device = nullptr;

std::string lower(std::string_view s)
{
    std::string out(s);
    // The cast matters because `tolower` is undefined for negative values, which bytes of UTF-8
    // text can be where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The results are views into `s`, so its text must outlive them. Runs of blanks give no empty
// words.
std::vector<std::string_view> words(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void fail(int number, const std::string& why)
{
    throw ScriptError("script line " + std::to_string(number) + ": " + why);
}

// Only plain digits count, so "-1" and "+5" are refused. The nine-digit limit keeps `stoi` from
// overflowing: 999,999,999 still fits in an int.
std::optional<int> number(std::string_view s, int low, int high)
{
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    const int n = std::stoi(std::string(s));
    if (n < low || n > high)
        return std::nullopt;
    return n;
}

// Names are kept in lower case, because `parse_key` lowers the token before it compares.
struct NamedKey {
    std::string_view name;
    std::uint16_t vk;
};
constexpr auto named_keys = std::to_array<NamedKey>({
    {"enter", VK_RETURN},     {"return", VK_RETURN},    {"esc", VK_ESCAPE},
    {"escape", VK_ESCAPE},    {"tab", VK_TAB},          {"backspace", VK_BACK},
    {"bs", VK_BACK},          {"space", VK_SPACE},      {"insert", VK_INSERT},
    {"ins", VK_INSERT},       {"delete", VK_DELETE},    {"del", VK_DELETE},
    {"home", VK_HOME},        {"end", VK_END},          {"pgup", VK_PRIOR},
    {"pageup", VK_PRIOR},     {"pgdn", VK_NEXT},        {"pagedown", VK_NEXT},
    {"up", VK_UP},            {"down", VK_DOWN},        {"left", VK_LEFT},
    {"right", VK_RIGHT},      {"pause", VK_PAUSE},      {"capslock", VK_CAPITAL},
    {"numlock", VK_NUMLOCK},  {"scrolllock", VK_SCROLL}, {"nummul", VK_MULTIPLY},
    {"numadd", VK_ADD},       {"numsub", VK_SUBTRACT},  {"numdiv", VK_DIVIDE},
    {"numdot", VK_DECIMAL},
});

// Takes a count off the end of `token` ("Down*5"; a lone "*" is the character); 1 without one.
int take_count(std::string_view& token, int line)
{
    // The last star is the one that counts, so "**3" is the star key three times. "Down*" has
    // nothing after its star and stays whole, to be refused later as an unknown key.
    const auto star = token.rfind('*');
    if (star == std::string_view::npos || star == 0 || star + 1 == token.size())
        return 1;
    constexpr int most = static_cast<int>(max_line_items / 2);  // a press and a release each
    const auto count = number(token.substr(star + 1), 1, most);
    if (!count)
        fail(line, "the count in \"" + std::string(token) + "\" must be a number from 1 to " +
                       std::to_string(most));
    // Shortened only now, so that the message above could still quote the word as written.
    token = token.substr(0, star);
    return *count;
}

// Takes modifiers off the front one by one, then tries the rest as a function key, a keypad digit,
// a listed name and last a single character. None means that the word is no key.
std::optional<ScriptKey> parse_key(std::string_view token)
{
    ScriptKey key;
    for (;;) {
        // A plus at either end of what remains is not a separator. "Ctrl++" loses "Ctrl+" first,
        // and the remaining "+" is then the key itself.
        const auto plus = token.find('+');
        if (plus == std::string_view::npos || plus == 0 || plus + 1 == token.size())
            break;
        const std::string mod = lower(token.substr(0, plus));
        if (mod == "ctrl")
            key.mods |= STATE_LEFT_CTRL;
        else if (mod == "alt")
            key.mods |= STATE_LEFT_ALT;
        else if (mod == "shift")
            key.mods |= STATE_SHIFT;
        else
            return std::nullopt;
        token = token.substr(plus + 1);
    }
    const std::string name = lower(token);
    // The length check leaves a lone "f" to be read as a letter. "F25" is out of range, matches
    // nothing further down and is refused.
    if (name.size() >= 2 && name[0] == 'f') {
        if (const auto n = number(std::string_view(name).substr(1), 1, 24)) {
            key.vk = static_cast<std::uint16_t>(VK_F1 + *n - 1);
            return key;
        }
    }
    if (name.size() == 4 && name.starts_with("num") && name[3] >= '0' && name[3] <= '9') {
        key.vk = static_cast<std::uint16_t>(VK_NUMPAD0 + (name[3] - '0'));
        return key;
    }
    for (const NamedKey& k : named_keys) {
        if (k.name == name) {
            key.vk = k.vk;
            return key;
        }
    }
    // A character outside ASCII takes several bytes in UTF-8 and so fails the length test; it can
    // be given on a "type" line instead.
    if (token.size() != 1 || static_cast<unsigned char>(token[0]) < 0x20 ||
        static_cast<unsigned char>(token[0]) > 0x7E)
        return std::nullopt;
    const char c = token[0];
    if (key.mods == 0) {
        // Alone, a character is typed as it is: "A" is Shift+A.
        const std::optional<KeyStroke> stroke = key_for_character(static_cast<char16_t>(c));
        if (!stroke)
            return std::nullopt;
        key.vk = stroke->row->vk;
        key.mods = stroke->mods;
        return key;
    }
    // With a modifier, the letter is looked up in upper case, so "Ctrl+a" and "Ctrl+A" are the
    // same key. The Shift of the capital is not added; it has to be written as "Ctrl+Shift+A".
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::optional<KeyStroke> stroke = key_for_character(static_cast<char16_t>(upper));
    if (!stroke)
        return std::nullopt;
    key.vk = stroke->row->vk;
    // A letter names its key; other characters bring the Shift they need.
    if (!(upper >= 'A' && upper <= 'Z'))
        key.mods |= stroke->mods & STATE_SHIFT;
    return key;
}

// The loop ends on bad input too, since it stops at the first failure. A zero character is still a
// value in the optional and does not count as a failure.
bool is_utf8(std::string_view s)
{
    while (!s.empty())
        if (!cp::take_utf8(s))
            return false;
    return true;
}

// Removes the outer quotes and resolves the escapes. None for missing quotes, an unknown escape or
// a bare quote inside, so two quoted texts on one line are refused as well.
std::optional<std::string> quoted(std::string_view s)
{
    s = trim(s);
    // A lone quote would be both front and back, hence the minimum of two characters.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"')
            return std::nullopt;
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash just before the closing quote has nothing left to escape.
        if (++i == s.size())
            return std::nullopt;
        switch (s[i]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Binary mode leaves the bytes as they are; `parse_script` deals with carriage returns itself.
std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the console script \"" + path + "\"");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string program_name()
{
    const std::string path = proc::module_path();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Builds the list of lines or throws ScriptError at the first bad one, so a mistake near the end
// shows before the program has read a key. Blank and comment lines add nothing to the list but
// still count in the line numbers of messages.
Script parse_script(std::string_view text)
{
    Script script;
    int number_of_line = 0;
    bool first_item = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // On a last line without a newline `end` is npos, and `substr` then takes all that is
        // left.
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number_of_line;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // `raw` is kept beside the trimmed line because "type" needs the blanks at the end of its
        // text.
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        // Typed and pasted text must be characters that a keyboard or a terminal can give.
        if (!is_utf8(line))
            fail(number_of_line, "not UTF-8 text");
        // There is at least one word, since the trimmed line is not empty, so `w[0]` below exists.
        const std::vector<std::string_view> w = words(line);
        const std::string verb = lower(w[0]);
        ScriptLine l;
        l.number = number_of_line;
        // Sizes run from 1 to max_script_extent, cells from 0 to one less.
        auto two_numbers = [&](int low) {
            const int high = max_script_extent - 1 + low;
            const auto x = w.size() == 3 ? number(w[1], low, high) : std::nullopt;
            const auto y = w.size() == 3 ? number(w[2], low, high) : std::nullopt;
            if (!x || !y)
                fail(number_of_line, "\"" + verb + "\" takes two numbers from " +
                                         std::to_string(low) + " to " + std::to_string(high));
            l.x = *x;
            l.y = *y;
        };
        // The size goes into the script itself and not into its lines, because the device needs it
        // before the first record. Comments may stand before it.
        if (verb == "size") {
            if (!first_item)
                fail(number_of_line, "\"size\" must come first");
            two_numbers(1);
            script.size = Size{l.x, l.y};
            first_item = false;
            continue;
        }
        first_item = false;
        if (verb == "type") {
            l.kind = ScriptLine::Kind::text;
            const std::string_view from_verb = raw.substr(raw.find_first_not_of(" \t"));
            // Four letters and one blank come before the text, so "type  hi" types " hi" with its
            // second blank kept. Exactly five characters or fewer leave nothing to type.
            if (from_verb.size() <= 5)
                fail(number_of_line, "\"type\" needs text");
            l.text = std::string(from_verb.substr(5));
        } else if (verb == "click" || verb == "right-click" || verb == "double-click") {
            l.kind = verb == "click"         ? ScriptLine::Kind::click
                   : verb == "right-click" ? ScriptLine::Kind::right_click
                                           : ScriptLine::Kind::double_click;
            two_numbers(0);
        } else if (verb == "paste") {
            l.kind = ScriptLine::Kind::paste;
            const auto text_of = quoted(line.substr(5));
            if (!text_of)
                fail(number_of_line, "\"paste\" needs one quoted text");
            l.text = *text_of;
        } else if (verb == "resize") {
            l.kind = ScriptLine::Kind::resize;
            two_numbers(1);
        } else if (verb == "wait") {
            l.kind = ScriptLine::Kind::wait;
            const auto ms = w.size() == 2 ? number(w[1], 0, 100'000'000) : std::nullopt;
            if (!ms)
                fail(number_of_line, "\"wait\" takes milliseconds");
            l.x = *ms;
        } else if (verb == "locks") {
            l.kind = ScriptLine::Kind::locks;
            // One line carries the state of all three locks together, as `queue_script_line` hands
            // all three to the device.
            for (std::size_t i = 1; i < w.size(); ++i) {
                const std::string lock = lower(w[i]);
                if (lock == "caps")
                    l.caps = true;
                else if (lock == "num")
                    l.num = true;
                else if (lock == "scroll")
                    l.scroll = true;
                else
                    fail(number_of_line, "unknown lock \"" + std::string(w[i]) + "\"");
            }
        } else if (verb == "hangup") {
            l.kind = ScriptLine::Kind::hangup;
            if (w.size() != 1)
                fail(number_of_line, "\"hangup\" takes nothing after it");
        } else if (verb == "snapshot") {
            l.kind = ScriptLine::Kind::snapshot;
            l.text = std::string(trim(line.substr(8)));
        } else {
            l.kind = ScriptLine::Kind::keys;
            // Whatever is not a verb is read as keys, so a misspelt verb is reported as an unknown
            // key. The count comes off first, because `parse_key` does not know about counts.
            for (const std::string_view token : w) {
                std::string_view name = token;
                const int count = take_count(name, number_of_line);
                std::optional<ScriptKey> key = parse_key(name);
                if (!key)
                    fail(number_of_line, "unknown key \"" + std::string(token) + "\"");
                key->count = count;
                l.keys.push_back(*key);
            }
        }
        // Each count was limited on its own, but several words add up: two keys with the largest
        // count would bring about twice the limit.
        if (const std::size_t items = script_line_items(l); items > max_line_items)
            fail(number_of_line, "the line brings " + std::to_string(items) +
                                     " input records, more than " +
                                     std::to_string(max_line_items));
        script.lines.push_back(std::move(l));
    }
    return script;
}

// Works out the number of records without a device, for the limit in `parse_script`. `refill` does
// not rely on it and measures what the device took in. A new kind of line needs a case here and in
// `queue_script_line`.
std::size_t script_line_items(const ScriptLine& line)
{
    std::size_t items = 0;
    switch (line.kind) {
    case ScriptLine::Kind::keys:
        // "Down*5" gives 10: five presses and five releases.
        for (const ScriptKey& k : line.keys)
            items += 2 * static_cast<std::size_t>(k.count);
        break;
    case ScriptLine::Kind::text: {
        // A press and a release per UTF-16 unit: a key's character, or a packet.
        std::string_view text = line.text;
        // A character above U+FFFF is a surrogate pair in UTF-16, so it needs two presses and two
        // releases. A bad byte adds nothing but is still removed, so the loop ends.
        while (!text.empty())
            if (const auto ch = cp::take_utf8(text))
                items += *ch > 0xFFFF ? 4 : 2;
        break;
    }
    case ScriptLine::Kind::click:
    case ScriptLine::Kind::right_click: items = 2; break;
    case ScriptLine::Kind::double_click: items = 4; break;
    case ScriptLine::Kind::paste:
    case ScriptLine::Kind::resize: items = 1; break;
    case ScriptLine::Kind::wait: items = line.x > 0 ? 1 : 0; break;
    case ScriptLine::Kind::locks:
    case ScriptLine::Kind::snapshot:
    case ScriptLine::Kind::hangup: break;
    }
    return items;
}

// Pushes one line's input into the device at once. Snapshots and hang-ups do nothing here, because
// `refill` deals with them before it calls this.
void queue_script_line(MemoryDevice& device, const ScriptLine& line)
{
    switch (line.kind) {
    case ScriptLine::Kind::keys:
        for (const ScriptKey& k : line.keys)
            for (int i = 0; i < k.count; ++i)
                device.key(k.vk, k.mods);
        break;
    case ScriptLine::Kind::text: device.type(line.text); break;
    case ScriptLine::Kind::click: device.click(line.x, line.y); break;
    case ScriptLine::Kind::right_click: device.right_click(line.x, line.y); break;
    case ScriptLine::Kind::double_click: device.double_click(line.x, line.y); break;
    case ScriptLine::Kind::paste: device.paste(line.text); break;
    case ScriptLine::Kind::resize:
        // As a terminal's size change: the largest window follows it at once, and the
        // program hears of it when it asked to.
        device.set_largest_window(at_least_classic({line.x, line.y}));
        if (device.input_mode() & INPUT_WINDOW)
            device.resize(line.x, line.y);
        break;
    case ScriptLine::Kind::wait: device.idle(line.x); break;
    case ScriptLine::Kind::locks: device.set_locks(line.caps, line.num, line.scroll); break;
    case ScriptLine::Kind::snapshot:
    case ScriptLine::Kind::hangup: break;
    }
}

// --- The device ---

ScriptDevice::ScriptDevice(Options options) : options_(std::move(options))
{
    if (options_.program.empty())
        options_.program = program_name();
    // Read and parsed before the hooks are set, so a script that cannot be used throws without
    // leaving a hook that points at a dead device.
    script_ = parse_script(file_text(options_.script));
    memory_ = std::make_unique<MemoryDevice>(script_.size.value_or(Size{80, 25}));
    std::size_t line = 0;
    std::size_t taken = 0;
    // A nested program goes on where its parent stopped. A missing or garbled file, or a line past
    // the end, means the beginning; a line equal to the number of lines is valid and means a
    // script used up.
    if (!options_.owner) {
        std::ifstream in(position_file());
        if (!(in >> line >> taken) || line > script_.lines.size())
            line = taken = 0;
    }
    go_to(line, taken);
    if (!options_.overdraws.empty())
        overdraws_.emplace();
    memory_->set_refill([this] { refill(); });
    // The hooks capture nothing and find their device through this pointer, so the device
    // constructed last is the one they serve.
    hooked_device = this;
    proc::before_child_hook = [] { hooked_device->before_child(); };
    proc::after_child_hook = [] { hooked_device->after_child(); };
}

ScriptDevice::~ScriptDevice()
{
    // A later device may have taken the hooks over, and they must then stay in place.
    if (hooked_device == this) {
        hooked_device = nullptr;
        proc::reset_child_hooks();
    }
    // An exception leaving a destructor would end the process. The position is saved first, so a
    // failing dump cannot keep a parent from learning where this program stopped.
    try {
        save_position();
        dump("exit");
    } catch (...) {
        // Nothing more can be said at this point; the files are only test aids.
    }
}

// Puts the device at a place in the script: `line` is an index into the parsed lines, not a line
// number of the file, and `taken` is how many of its records are already used. What was queued is
// dropped and rebuilt from there.
void ScriptDevice::go_to(std::size_t line, std::size_t taken)
{
    memory_->drop_script_items(memory_->script_items());
    segments_.clear();
    // The caller may pass an index read from a file, so it is held to the end of the script.
    next_line_ = std::min(line, script_.lines.size());
    // Lock states set earlier in the script hold here too.
    memory_->set_locks(false, false, false);
    for (std::size_t i = 0; i < next_line_; ++i)
        if (script_.lines[i].kind == ScriptLine::Kind::locks)
            queue_script_line(*memory_, script_.lines[i]);
    if (taken > 0 && next_line_ < script_.lines.size()) {
        queue_script_line(*memory_, script_.lines[next_line_]);
        // The segment must hold the full count, so it is recorded before the drop. With 4 of the
        // 10 records of "Down*5" taken, 6 wait, and `position` gets back to 10 - 6 = 4.
        segments_.push_back({next_line_, memory_->script_items()});
        memory_->drop_script_items(taken);
        ++next_line_;
    }
}

// Finds the first record not yet taken, as the pair that `go_to` accepts. Several segments can
// wait at once, because `refill` queues a pause together with the line after it.
std::pair<std::size_t, std::size_t> ScriptDevice::position() const
{
    std::size_t left = memory_->script_items();
    // The items still waiting are the last ones pushed.
    std::vector<std::size_t> left_in(segments_.size(), 0);
    // Shares out the waiting records from the last segment backwards. With segments of 4 and 10
    // and 12 records left, the last gets 10 and the first 2, so the place is the first line with 4
    // - 2 = 2 taken.
    for (std::size_t i = segments_.size(); i-- > 0;) {
        left_in[i] = std::min(left, segments_[i].items);
        left -= left_in[i];
    }
    for (std::size_t i = 0; i < segments_.size(); ++i)
        if (left_in[i] > 0)
            return {segments_[i].line, segments_[i].items - left_in[i]};
    // Nothing waits, so the next line starts from its first record.
    return {next_line_, 0};
}

// Queues further lines once the device has used up the earlier ones. It is called by this class
// and also by the memory device when that runs dry, so it must do no harm when called again and
// again.
void ScriptDevice::refill()
{
    if (!memory_->script_finished())
        return;
    // No record of the old segments waits any more, so `position` can do without them.
    segments_.clear();
    // Lines go over until one brings a record, so that a pause and the key after it arrive
    // within one timed wait. A snapshot, a resize or a hang-up waits until what came before
    // it, pauses included, has been taken: the memory device asks again once it has. After a
    // hang-up nothing more comes.
    while (next_line_ < script_.lines.size() && !hung_up_) {
        const ScriptLine& line = script_.lines[next_line_];
        const bool in_its_turn = line.kind == ScriptLine::Kind::snapshot ||
                                 line.kind == ScriptLine::Kind::resize ||
                                 line.kind == ScriptLine::Kind::hangup;
        // `next_line_` stays on this line. For a pause followed by a snapshot, the first call
        // queues the pause and stops here, and a later call writes the dump.
        if (in_its_turn && !memory_->script_finished())
            return;
        if (line.kind == ScriptLine::Kind::hangup) {
            hung_up_ = true;
            ++next_line_;
            return;
        }
        if (line.kind == ScriptLine::Kind::snapshot) {
            dump("snapshot" + (line.text.empty() ? std::string() : " " + line.text));
            ++next_line_;
            continue;
        }
        // Measured and not assumed, because a line may bring nothing, such as a resize the program
        // did not ask to hear of. The loop then goes on to the next line.
        const std::size_t before = memory_->script_items();
        queue_script_line(*memory_, line);
        const std::size_t brought = memory_->script_items() - before;
        segments_.push_back({next_line_, brought});
        ++next_line_;
        if (line.kind != ScriptLine::Kind::wait && brought > 0)
            return;
    }
}

void ScriptDevice::write_cells(int col, int row, std::span<const Cell> cells)
{
    memory_->write_cells(col, row, cells);
    if (overdraws_) {
        overdraws_->written(col, row, cells, memory_->buffer_size());
        note_overdraws();
    }
}

void ScriptDevice::note_overdraws()
{
    const std::vector<std::string> found = overdraws_->take_findings();
    if (found.empty())
        return;
    // `next_line_` has already moved past the line queued last, so that line is one before it. The
    // report uses its number in the file, not its index.
    const std::string line =
        next_line_ > 0 ? "script line " + std::to_string(script_.lines[next_line_ - 1].number)
                       : "start";
    // Appending keeps earlier findings, including those of other programs that were given the same
    // file.
    std::ofstream out(options_.overdraws, std::ios::binary | std::ios::app);
    for (const std::string& finding : found)
        out << options_.program << ", " << line << ": " << finding << '\n';
}

// Brings in the next lines, then lets the memory device wait. Past the end of the script an
// endless wait throws at once, while timed waits are added up and throw when their sum exceeds
// `idle_after_end_ms`, so a program that polls with short waits ends too.
bool ScriptDevice::wait_input(int timeout_ms)
{
    // A program that waits for a key has shown what it drew; a look at the input is no wait.
    if (overdraws_ && timeout_ms != 0) {
        overdraws_->screen_shown();
        note_overdraws();
    }
    refill();
    // A hang-up is left out here, because it must end in TerminalGone and not in ScriptExhausted.
    if (!hung_up_ && memory_->script_finished() && next_line_ >= script_.lines.size()) {
        if (timeout_ms < 0) {
            ended_ = true;
            throw ScriptExhausted("waited for input past the end of the script");
        }
        idle_after_end_ += timeout_ms;
        if (idle_after_end_ > idle_after_end_ms) {
            ended_ = true;
            throw ScriptExhausted("still waiting for input long after the end of the script");
        }
    }
    // The hangup line may be reached within the wait, once a pause before it has passed.
    bool arrived = false;
    // Records queued before the hang-up are still delivered; only when none is left is the memory
    // device no longer asked.
    if (!hung_up_ || !memory_->script_finished()) {
        try {
            arrived = memory_->wait_input(timeout_ms);
        } catch (const ScriptExhausted&) {
            // The memory device may reach the hangup line through `refill` during its wait and
            // then find nothing more. That is the hang-up at work and is reported below.
            if (!hung_up_)
                throw;
        }
    }
    // A look with a zero timeout just gets false, even after the hang-up; only a real wait throws.
    if (!arrived && hung_up_ && timeout_ms != 0)
        throw TerminalGone("the terminal hung up");
    return arrived;
}

std::optional<InputRecord> ScriptDevice::peek_input(std::size_t index) const
{
    // A look has to bring in the next line as well, or a program that only peeks would see an
    // empty queue. This can change the position and write a snapshot although the method is const.
    const_cast<ScriptDevice*>(this)->refill();
    return memory_->peek_input(index);
}

InputRecord ScriptDevice::read_input()
{
    // Going through `wait_input` applies the overdraw check and the rules for the script's end and
    // a hang-up to a plain read too.
    wait_input(-1);
    return memory_->read_input();
}

void ScriptDevice::flush_input()
{
    // Type-ahead is what has arrived; the script's later lines have not yet.
    memory_->flush_input();
}

// Adds the whole screen under a heading line, or does nothing when no dump file was named.
// Appending lets a parent and its nested programs write to one file in the order they run.
void ScriptDevice::dump(std::string_view heading) const
{
    if (options_.dump.empty())
        return;
    std::ofstream out(options_.dump, std::ios::binary | std::ios::app);
    out << "=== " << options_.program << ' ' << heading << " ===\n";
    for (const std::string& row : memory_->text())
        out << row << '\n';
}

// Writes the line index and the records taken, in the form that the constructor and `after_child`
// read. Truncating leaves only the latest place in the file.
void ScriptDevice::save_position() const
{
    const auto [line, taken] = position();
    std::ofstream out(position_file(), std::ios::binary | std::ios::trunc);
    out << line << ' ' << taken << '\n';
}

// The place must be on disk before the child starts, since the child reads it in its constructor.
// The variable makes `open_console` treat the child as nested, so it reads that place instead of
// starting over.
void ScriptDevice::before_child()
{
    save_position();
    saved_env_.set("VELDOR_CONSOLE_NESTED", "1");
}

// Takes over the place where the child stopped, which its destructor wrote. A child that never
// opened a scripted console leaves the file as `before_child` wrote it, so the parent returns to
// its own place.
void ScriptDevice::after_child()
{
    saved_env_.restore();
    std::ifstream in(position_file());
    std::size_t line = 0;
    std::size_t taken = 0;
    // If the file cannot be read, the queue and the position stay as they were before the child
    // ran.
    if (in >> line >> taken)
        go_to(line, taken);
}

}  // namespace veldor::plat::con
