#include "platform/memory_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace veldor::plat {
namespace {

// The figure agrees with the kernel's own count of total memory, within the page rounding.
TEST(MemoryInfo, PhysicalMemoryMatchesTheKernelsTotal)
{
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    std::int64_t kilobytes = 0;
    ASSERT_TRUE(meminfo >> label >> kilobytes);
    ASSERT_EQ(label, "MemTotal:");
    const std::int64_t bytes = physical_memory_bytes();
    EXPECT_GE(bytes, kilobytes * 1024);
    EXPECT_LT(bytes - kilobytes * 1024, std::int64_t{1} << 30);
}

}  // namespace
}  // namespace veldor::plat
