// Tables of authorities (".toa" files) from outside: any input loads without a crash into a tree
// whose headings hold no control character and fit an entry, each subheading one level below
// its heading; written back, it reads to a tree that writes the same bytes, and the completion
// search runs on every heading's beginning.

#include "authority/authority_table.h"
#include "fuzz_support.h"
#include "indexdata/authority_settings.h"
#include "indexdata/file_primitives.h"
#include "indexdata/library_state.h"
#include "platform/key_layout.h"
#include "sortmerge/sort_comparison.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

// Enough answers for the messages of a damaged file: the box that names the lines without a
// sort letter, the flat-list question.
constexpr int ANSWERS = 64;

// Loads `path` on a console that answers every message with Esc; false when the answers ran
// out before the load ended.
bool load(const std::string& path)
{
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    for (int i = 0; i < ANSWERS; ++i)
        dev.idle(10).key(plat::con::VK_ESCAPE);
    bool finished = true;
    try {
        plat::fs::Stream stream = plat::fs::fopen(path, "rb");
        fuzz::expect(stream.is_open());
        fuzz::expect(load_authority_table(stream, false) == 0);
        use_authority_table();
    } catch (const plat::con::ScriptExhausted&) {
        finished = false;
    }
    plat::con::set_device(nullptr);
    return finished;
}

void check_level(const HeadingNodes& nodes, int level)
{
    for (const auto& node : nodes) {
        fuzz::expect(node->level == level);
        fuzz::expect(!node->text.empty() && node->text.size() <= MAX_LINE_CHARS);
        for (const char c : node->text)
            fuzz::expect(static_cast<unsigned char>(c) >= 32);
        check_level(node->children, level + 1);
    }
}

std::string written(const std::string& path)
{
    {
        plat::fs::Stream stream = plat::fs::fopen_replacing(path, false);
        fuzz::expect(heading_tree_write(*heading_tree, stream) == 0 && stream.close());
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every beginning of every main heading and of its first subheading finds a heading or none,
// within the level it lists.
void complete_beginnings()
{
    for (const auto& node : heading_tree->nodes) {
        for (std::size_t length = 1; length <= node->text.size() && length < 8; ++length) {
            HeadingNode* level_node = nullptr;
            const std::string typed = node->text.substr(0, length) +
                (node->children.empty() ? "" : ", " + node->children[0]->text.substr(0, 2));
            const std::int32_t found =
                heading_tree_complete(*heading_tree, typed, level_node, sort_key_fn);
            const std::int32_t listed = level_node ? static_cast<std::int32_t>(level_node->children.size())
                                                   : heading_tree->count();
            fuzz::expect(found >= -1 && found < listed);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("in.toa", std::string_view(reinterpret_cast<const char*>(data), size));
    reset_library_state();
    reset_authority_table();
    if (!load(folder / "in.toa"))
        return 0;
    check_level(heading_tree->nodes, 0);
    complete_beginnings();

    const std::string first = written(folder / "out.toa");
    reset_authority_table();
    fuzz::expect(load(folder / "out.toa"));
    check_level(heading_tree->nodes, 0);
    fuzz::expect(written(folder / "again.toa") == first);
    reset_authority_table();
    return 0;
}
