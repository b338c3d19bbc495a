#pragma once
// scripts/run.sh as a user runs it, from a copy of the source tree's scripts folder in a
// folder of the test's own: the copy's build step does nothing, and its build/ links to the
// build folder, so run.sh starts the programs the build made. Whatever a session leaves in the
// folder it starts in (the tree) shows up there.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#if !defined(VELDOR_SOURCE_DIR) || !defined(VELDOR_BUILD_DIR)
#error "VELDOR_SOURCE_DIR and VELDOR_BUILD_DIR name the source tree and the build folder"
#endif

namespace veldor::testing {

class RunScriptCopy {
public:
    explicit RunScriptCopy(const std::filesystem::path& tree) : tree_(tree)
    {
        namespace fs = std::filesystem;
        fs::create_directories(tree_ / "scripts");
        fs::copy_file(fs::path(VELDOR_SOURCE_DIR) / "scripts/run.sh", tree_ / "scripts/run.sh");
        std::ofstream(tree_ / "scripts/build.sh") << "#!/bin/sh\n# Built already.\n";
        fs::permissions(tree_ / "scripts/build.sh", fs::perms::owner_all);
        fs::create_directory_symlink(VELDOR_BUILD_DIR, tree_ / "build");
    }

    std::string run_sh() const { return (tree_ / "scripts/run.sh").string(); }

    // What the tree holds besides the copy.
    std::set<std::string> left_in_tree() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree_)) {
            const std::string name = entry.path().lexically_relative(tree_).string();
            if (name != "scripts" && name != "scripts/run.sh" && name != "scripts/build.sh" &&
                name != "build")
                names.insert(name);
        }
        return names;
    }

private:
    std::filesystem::path tree_;
};

}  // namespace veldor::testing
