// The entries of a harsh index for the merge's benchmarks, as a backup text file (CR LF): every
// heading in several cases and forms, a few headings with most of the entries, see and see-also
// references with up to `most targets` targets (the tests' generator):
//   harsh_lines <entries> [seed] [most targets] > file

#include "harsh_index_lines.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: harsh_lines <entries> [seed] [most targets]\n");
        return 2;
    }
    const int entries = std::atoi(argv[1]);
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::atoi(argv[2]) : 1);
    const int targets = argc > 3 ? std::atoi(argv[3]) : 3;
    for (const std::string& line : veldor::testing::harsh_index_lines(entries, seed, targets))
        std::printf("%s\r\n", line.c_str());
    return 0;
}
