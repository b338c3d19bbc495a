#pragma once
// vd9main run headless in a test's folder, as the launcher runs it: key scripts in, screens and
// files out. The program runs in UTC, so that the dates and times its fake clock gives are the
// same on every machine.

#include "batch_file_bytes.h"
#include "headless_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef VELDOR_BIN_DIR
#error "VELDOR_BIN_DIR names the folder of the built programs"
#endif

namespace veldor::testing {

class EditProgramTest : public HeadlessProgramTest {
protected:
    static std::string program() { return std::string(VELDOR_BIN_DIR) + "/vd9main.vdc"; }

    // Runs vd9main in the test's folder on `script`; its exit status.
    int run(const std::string& script, std::vector<std::string> arguments)
    {
        return run_in_folder(program(), script, arguments);
    }

    std::string index() const { return folder / "book"; }

    // The value of a row of the option file `file` of the test's folder.
    std::string option_row(const std::string& file, const std::string& key)
    {
        std::istringstream lines(folder.read(file));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first, value;
            if (words >> first >> value && first == key)
                return value;
        }
        return "(no row " + key + ")";
    }

    // The value of a row of the index's definition file.
    std::string definition_row(const std::string& key) { return option_row("book.vd9", key); }

    // A new index of record length 300 (or the one given), made by a first run that leaves with
    // Exit and Save. Its first entry is the query that records its creation, typed before the
    // menu opens for the user's keys with the Input menu pulled down (Esc closes it).
    void make_index(int record_length = 300) { make_index_at(index(), record_length); }
    // The same at `path`.
    void make_index_at(const std::string& path, int record_length = 300)
    {
        const std::string length =
            record_length == 300 ? "" : "Backspace*3\ntype " + std::to_string(record_length) + "\n";
        ASSERT_EQ(run("Enter\n" + length + "Enter\nEsc\nQ\nEnter\n", {"-N" + path}), 1);
        ASSERT_TRUE(std::filesystem::exists(path + ".vd9"));
    }

    // Batches 1 to 11 of the index, in records of `record` bytes, holding `batches` (none for a
    // batch not named), each header counting the whole index's entries.
    void write_batches(const std::map<int, std::vector<std::string>>& batches,
                       std::size_t record = 300)
    {
        for (const auto& [batch, bytes] : index_batch_bytes(batches, record))
            folder.write("book" + std::to_string(batch) + ".IND", bytes);
    }

    // The entries of batch `batch` of the index, in records of `record` bytes, as stored.
    std::vector<std::string> batch_entries(int batch, std::size_t record = 300) const
    {
        const std::string bytes = folder.read("book" + std::to_string(batch) + ".IND");
        std::array<char, BATCH_HEADER_SIZE> header{};
        std::copy_n(bytes.begin(), std::min(bytes.size(), header.size()), header.begin());
        const auto count = static_cast<std::size_t>(decode_batch_header(header).record_count);
        std::vector<std::string> entries;
        for (std::size_t r = 1; r < count && (r + 1) * record <= bytes.size(); ++r) {
            const std::string text = bytes.substr(r * record, record);
            entries.push_back(text.substr(0, text.find('\0')));
        }
        return entries;
    }

    // The path of an index "book" in a folder made below the test's, `length` characters in
    // all: a path too long for its row beside the figures of the exit screen.
    std::string long_index_path(std::size_t length) const
    {
        std::string below = folder.path().string() + "/";
        below += std::string(length - below.size() - std::string("/book").size(), 'd');
        std::filesystem::create_directory(below);
        return below + "/book";
    }

    // Every file of the test's folder by name, with its bytes.
    std::map<std::string, std::string> folder_files() const
    {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            all[entry.path().filename().string()] = folder.read(entry.path().filename().string());
        return all;
    }

    // `bytes` with the test folder's path written "<folder>", as the first entry of a new index
    // names it. In batch files (records of `record` bytes) each record keeps its length: the
    // zeros after its text give or take the difference.
    std::string folder_named(const std::string& bytes, std::size_t record = 0) const
    {
        const std::string path = folder.path().string();
        auto named = [&path](std::string text) {
            for (std::size_t at = text.find(path); at != std::string::npos;
                 at = text.find(path, at + 1))
                text.replace(at, path.size(), "<folder>");
            return text;
        };
        if (record == 0)
            return named(bytes);
        std::string all;
        for (std::size_t at = 0; at < bytes.size(); at += record) {
            std::string one = named(bytes.substr(at, record));
            one.resize(std::min(bytes.size() - at, record), '\0');
            all += one;
        }
        return all;
    }

    // The screen dumped under `label` ("exit" for the last one).
    std::string screen(const std::string& label) const
    {
        return dumped_screen(folder.read("dump.txt"), label);
    }
};

}  // namespace veldor::testing
