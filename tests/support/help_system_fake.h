#pragma once
// A pretend system under the help module: the programs it finds, the environment it reads and
// a record of the programs it starts. The help hooks are plain function pointers, so one fake
// is installed at a time; it puts the real hooks back when it goes.

#include "console/help_pages.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace veldor::testing {

class HelpSystemFake {
public:
    using Args = std::vector<std::string>;

    HelpSystemFake()
    {
        current() = this;
        help_program_finder = [](const std::string& p) {
            const auto& found = current()->found;
            return !found || found->count(p) ? "/usr/bin/" + p : std::string();
        };
        help_environment = [](const char* name) {
            const auto& env = current()->env;
            const auto it = env.find(name);
            return it == env.end() ? std::string() : it->second;
        };
        help_spawner = [](const std::string& program, const Args& args) {
            current()->spawned.push_back(args);
            current()->programs.push_back(program);
            return !program.empty();
        };
        help_page_exists = [](std::string_view path) {
            const auto& missing = current()->missing_pages;
            return std::find(missing.begin(), missing.end(), path) == missing.end();
        };
        help_terminal_runner = [](const std::string& program, const Args& args) {
            current()->waited.push_back(args);
            current()->programs.push_back(program);
            return 0;
        };
    }
    ~HelpSystemFake()
    {
        reset_help_hooks();
        current() = nullptr;
    }
    HelpSystemFake(const HelpSystemFake&) = delete;
    HelpSystemFake& operator=(const HelpSystemFake&) = delete;

    // The programs found on the path (as /usr/bin/<name>); none given: every program.
    std::optional<std::set<std::string>> found;
    // A graphical display unless a test takes it away.
    std::map<std::string, std::string> env = {{"DISPLAY", ":0"}};
    // What was started detached, and in the terminal (waited for), and the program of each.
    std::vector<Args> spawned;
    std::vector<Args> waited;
    std::vector<std::string> programs;
    // Help pages that are not there (by path); every other page is.
    std::vector<std::string> missing_pages;

private:
    static HelpSystemFake*& current()
    {
        static HelpSystemFake* fake = nullptr;
        return fake;
    }
};

}  // namespace veldor::testing
