#include "platform/console_open.h"

#include "platform/console_script.h"
#include "platform/memory_device.h"
#include "platform/terminal_device.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace veldor::plat::con {

std::unique_ptr<Device> open_console()
{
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
    const char* nested = std::getenv("VELDOR_CONSOLE_NESTED");
    o.owner = !(nested && std::string_view(nested) == "1");
    return std::make_unique<ScriptDevice>(std::move(o));
}

ConsoleSession::ConsoleSession() : device_(open_console()) { set_device(device_.get()); }

ConsoleSession::~ConsoleSession()
{
    if (installed_device() == device_.get())
        set_device(nullptr);
}

int console_main(const std::function<int()>& body, int ended_code)
{
    std::unique_ptr<ConsoleSession> session;
    try {
        session = std::make_unique<ConsoleSession>();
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
