#pragma once
// What the UIKit stand-in's tests share: a fixture that puts every
// process-wide object (run loop, application, touches, screens, device,
// notifications) back to its start before and after each test, and the
// program's own temporary folder, used as sandbox and bundle.

#include <gtest/gtest.h>

#include <string>

namespace HostUIKitTests
{
/// The program's temporary folder (made at start, removed at exit).
const std::string& TestFolder();

/// The process's peak of address space so far, in KiB, from the kernel's
/// account: what a reader reserved for a file's claims shows here even when
/// the pages were never touched.
long PeakAddressSpaceKiB();

void ResetUIKit();

class UIKitTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetUIKit(); }
    void TearDown() override { ResetUIKit(); }
};
} // namespace HostUIKitTests
