#pragma once
// What the shell's tests share: a fixture that puts the view system, the
// display manager and the shell's flags back to their start around each
// test, and a capture of the console lines printed meanwhile.

#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <string>

class ShellTest : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

/// Console lines go here instead of standard output while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string Text() const;
};
