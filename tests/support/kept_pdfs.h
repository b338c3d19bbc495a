#pragma once
// Printing to PDF files, kept in a folder "pdf" beside the test's index for as long as this
// lives, and the files printed.

#include "scoped_environment.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor::testing {

class KeptPdfs {
public:
    explicit KeptPdfs(const std::filesystem::path& folder)
        : folder_(make_folder(folder / "pdf")), printer_("VELDOR_PRINTER", "pdf"),
          kept_in_("VELDOR_PDF_DIR", folder_.string())
    {
    }

    std::vector<std::string> files() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            files.push_back(entry.path().string());
        return files;
    }

    // The one file printed; a failure, and "", unless there is exactly one.
    std::string only_file() const
    {
        const std::vector<std::string> kept = files();
        EXPECT_EQ(kept.size(), 1u);
        return kept.size() == 1 ? kept[0] : std::string();
    }

    // The words of the one file printed with their boxes, as pdftotext -bbox gives them.
    std::string boxes_of_only_file() const
    {
        const std::string file = only_file();
        std::string boxes;
        if (!file.empty()) {
            EXPECT_EQ(plat::proc::run_filter({"pdftotext", "-bbox", file, "-"}, {}, &boxes, 20000),
                      0);
        }
        return boxes;
    }

private:
    static std::filesystem::path make_folder(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::filesystem::path folder_;
    ScopedEnvironment printer_;
    ScopedEnvironment kept_in_;
};

}  // namespace veldor::testing
