#pragma once
// A console device installed for the length of a scope: library code that reports on a console
// (writing an index's batches in a test's set-up) gets one that shows nothing.

#include "platform/console_device.h"

namespace veldor::testing {

struct DeviceInstalled {
    explicit DeviceInstalled(plat::con::Device& device) { plat::con::set_device(&device); }
    ~DeviceInstalled() { plat::con::set_device(nullptr); }
    DeviceInstalled(const DeviceInstalled&) = delete;
    DeviceInstalled& operator=(const DeviceInstalled&) = delete;
};

}  // namespace veldor::testing
