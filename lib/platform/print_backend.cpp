/*
 * Finds, loads and remembers the printing module. print_backend() tries the candidate paths in
 * order until load_from() returns a table, and keeps the table or the error text in one
 * process-wide LoadState under its mutex. Failure is remembered like success, so later calls do
 * not search again until reset_print_backend() is called.
 */
#include "platform/print_backend.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace veldor::plat::print {

namespace {

struct LoadState {
    std::mutex mutex;
    bool tried = false;
    const PrintBackend* backend = nullptr;
    std::string error;
};

LoadState& load_state()
{
    static LoadState state;
    return state;
}

std::string running_program_folder()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink() cuts a long path without saying so and adds no terminator, so a completely filled
    // buffer counts as a failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer)
        return {};
    const std::string path(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    // "/opt/app/prog" gives "/opt/app"; a program directly under the root gives an empty string,
    // which the caller skips like a failure.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The table of the module at `path`; null with `error` set when it is missing, broken or of
// another version. A module that loads but is refused stays mapped (never unloaded).
const PrintBackend* load_from(const std::string& path, std::string& error)
{
    // RTLD_NOW makes an unresolved function fail here, with a reason, rather than in the middle of
    // printing.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        error = reason ? reason : path + ": cannot be loaded";
        return nullptr;
    }
    const auto entry = reinterpret_cast<PrintBackendEntry>(::dlsym(handle, PRINT_BACKEND_ENTRY));
    const PrintBackend* backend = entry ? entry() : nullptr;
    // The version is compared before any function pointer is used, since another version may lay
    // out the table differently.
    if (!backend || backend->version != PRINT_BACKEND_VERSION) {
        error = path + ": not a printing module of this version";
        return nullptr;
    }
    return backend;
}

}  // namespace

std::vector<std::string> print_module_candidates()
{
    if (const char* path = std::getenv("VELDOR_PRINT_MODULE"); path && *path)
        return {path};
    std::vector<std::string> paths;
    if (const std::string folder = running_program_folder(); !folder.empty())
        paths.push_back(folder + "/" + PRINT_MODULE_NAME);
    paths.emplace_back(VELDOR_PRINT_MODULE_BUILT);
    return paths;
}

const PrintBackend* print_backend()
{
    LoadState& state = load_state();
    std::lock_guard lock(state.mutex);
    if (state.tried)
        return state.backend;
    state.tried = true;
    // The first candidate's reason is the one worth showing: that is where the module belongs.
    std::string first_error;
    for (const std::string& path : print_module_candidates()) {
        std::string error;
        state.backend = load_from(path, error);
        if (state.backend) {
            state.error.clear();
            return state.backend;
        }
        if (first_error.empty())
            first_error = error;
    }
    state.error = "Printing is not available: " + first_error;
    return nullptr;
}

std::string print_backend_error()
{
    // Called before locking: it takes the same mutex, which is not recursive, and holding it here
    // would deadlock.
    print_backend();
    LoadState& state = load_state();
    std::lock_guard lock(state.mutex);
    return state.error;
}

void reset_print_backend()
{
    LoadState& state = load_state();
    std::lock_guard lock(state.mutex);
    state.tried = false;
    state.backend = nullptr;
    state.error.clear();
}

}  // namespace veldor::plat::print
