#pragma once
// What the shell's tests share: a fixture that puts the view system, the
// display manager and the shell's flags back to their start around each
// test, and the engine's console capture for the lines printed meanwhile.

#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"

#include <gtest/gtest.h>

class ShellTest : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
