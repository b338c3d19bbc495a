#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test ends. Its name is "veldor-" and digits only: a path shows up in headings that
// tests compare, and letters drawn at random could spell a code text that the output replaces.

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veldor::testing {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device seed;
        std::mt19937_64 draw(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = std::filesystem::temp_directory_path() /
                    ("veldor-" + std::to_string(100'000 + draw() % 900'000));
            if (::mkdir(path_.c_str(), 0700) == 0)
                return;
            if (errno != EEXIST)
                break;
        }
        throw std::runtime_error("cannot create a temporary folder");
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The full path of `name` inside the folder.
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

    void write(std::string_view name, std::string_view bytes) const
    {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(std::string_view name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

}  // namespace veldor::testing
