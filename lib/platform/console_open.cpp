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
    const char* chosen = std::getenv("VELDOR_CONSOLE");
    constexpr std::string_view script_prefix = "script:";
    if (chosen && std::string_view(chosen).starts_with(script_prefix)) {
        ScriptDevice::Options o;
        o.script = std::string(std::string_view(chosen).substr(script_prefix.size()));
        if (const char* dump = std::getenv("VELDOR_SCREEN_DUMP"))
            o.dump = dump;
        const char* nested = std::getenv("VELDOR_CONSOLE_NESTED");
        o.owner = !(nested && std::string_view(nested) == "1");
        return std::make_unique<ScriptDevice>(std::move(o));
    }
    return std::make_unique<TerminalDevice>();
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
    } catch (const std::runtime_error& e) {  // NoTerminal, ScriptError, an unreadable script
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
    } catch (const ScriptExhausted&) {
        session.reset();
        return ended_code;
    } catch (...) {
        session.reset();
        throw;
    }
}

}  // namespace veldor::plat::con
