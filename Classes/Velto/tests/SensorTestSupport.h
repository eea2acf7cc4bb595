#pragma once
// The sensor tests' fixture: an input manager and player settings in their
// slots, the main run loop on its virtual clock (1/60 s a refresh), and every
// stand-in, shell sensor state and engine store back at its start state
// before and after each test.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/PlayerSettings.h"

#include <gtest/gtest.h>

#include <string>

class ShellSensorTest : public ::testing::Test
{
protected:
    ShellSensorTest();
    ~ShellSensorTest() override;

    void SetAccelerometerFrequency(int samplesPerSecond) { m_Settings->accelerometerFrequency = samplesPerSecond; }
    /// Refreshes of the main run loop, each moving the host clock by 1/60 s.
    static void RunRefreshes(int count);
    /// Waits, in real time and for a bounded while, until the acceleration
    /// store holds `count` samples; false when it never does.
    static bool WaitForAccelerationCount(int count);

    InputManager& Input() { return *m_Input; }
    /// The input manager's key of that name.
    bool KeyHeld(const std::string& keyName) const;
    bool KeyDown(const std::string& keyName) const;
    bool KeyUp(const std::string& keyName) const;
    /// The end of a player-loop frame: the per-frame key state is cleared.
    void EndFrame() { m_Input->EndFrame(); }

private:
    static void ResetEverything();

    InputManager* m_Input = nullptr;
    PlayerSettings* m_Settings = nullptr;
    GameManager* m_PreviousInput = nullptr;
    GameManager* m_PreviousSettings = nullptr;
};

::testing::AssertionResult SameVector(const Vector3f& actual, const Vector3f& expected);
::testing::AssertionResult SameQuaternion(const Quaternionf& actual, const Quaternionf& expected);
