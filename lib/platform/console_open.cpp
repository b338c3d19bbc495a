#include "platform/console_open.h"

#include "platform/console_script.h"
#include "platform/memory_device.h"
#include "platform/terminal_device.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace veldor::plat::con {

namespace {

// A file-size limit (ulimit -f, a quota) must not kill the program half-way through a file
// with the terminal still raw: ignored, the signal leaves the write failing with EFBIG, which
// every writer reports as a full disk, keeping the old file and removing its temporary.
void survive_file_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace

std::unique_ptr<Device> open_console()
{
    survive_file_size_limit();
    const char* env = std::getenv("VELDOR_CONSOLE");
    const std::string_view chosen = env ? env : "";
    constexpr std::string_view script_prefix = "script:";
    if (chosen.empty())
        return std::make_unique<TerminalDevice>();
    if (!chosen.starts_with(script_prefix))
        throw BadConsoleSetting("VELDOR_CONSOLE=\"" + std::string(chosen) +
                                "\" is not script:<file> (unset it to use the terminal)");
    ScriptDevice::Options o;
    o.script = std::string(chosen.substr(script_prefix.size()));
    if (o.script.empty())
        throw BadConsoleSetting("VELDOR_CONSOLE=script: is missing the script file's name");
    if (const char* dump = std::getenv("VELDOR_SCREEN_DUMP"))
        o.dump = dump;
    if (const char* overdraws = std::getenv("VELDOR_OVERDRAWS"))
        o.overdraws = overdraws;
    const char* nested = std::getenv("VELDOR_CONSOLE_NESTED");
    o.owner = !(nested && std::string_view(nested) == "1");
    return std::make_unique<ScriptDevice>(std::move(o));
}

ConsoleSession::ConsoleSession(bool keep_last_words) : device_(open_console())
{
    // Headless runs dump their screen instead, and a nested program's screen is its parent's.
    const auto* terminal = dynamic_cast<const TerminalDevice*>(device_.get());
    if (keep_last_words && terminal && terminal->owner())
        watch_ = std::make_unique<LastWordsWatch>(*device_);
    set_device(watch_ ? watch_.get() : device_.get());
}

ConsoleSession::~ConsoleSession()
{
    // A terminal that went away has no screen to print on, however the program then ended.
    const bool gone = terminal_gone_ || device_->ended();
    const std::string words = watch_ && !gone ? watch_->words() : std::string();
    Device* const installed = installed_device();
    if (installed == device_.get() || (watch_ && installed == watch_.get()))
        set_device(nullptr);
    watch_.reset();
    device_.reset();
    if (!words.empty()) {
        std::fwrite(words.data(), 1, words.size(), stdout);
        std::fflush(stdout);
    }
}

int console_main(const std::function<int()>& body, int ended_code, bool keep_last_words)
{
    std::unique_ptr<ConsoleSession> session;
    try {
        session = std::make_unique<ConsoleSession>(keep_last_words);
    } catch (const std::runtime_error& e) {
        // NoTerminal, BadConsoleSetting, ScriptError, an unreadable script.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    try {
        const int result = body();
        session.reset();
        return result;
    } catch (const TerminalGone&) {
        session->drop_last_words();
        session.reset();
        return ended_code;
    } catch (const ScriptExhausted& e) {
        session.reset();
        // A script that ran out is a test that gave too few keys: say so, and end as a
        // failure whatever the program gives for a terminal that went away.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (...) {
        session.reset();
        throw;
    }
}

}  // namespace veldor::plat::con
