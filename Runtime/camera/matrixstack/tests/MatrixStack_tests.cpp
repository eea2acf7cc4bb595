// The script-side push and pop of the device matrices over a recording
// device: a pop gives back what the push saved; a full or empty stack says
// so once per stack and changes nothing.

#include "Runtime/camera/matrixstack/MatrixStack.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The comparison is bitwise, so a restored matrix has to be an exact copy; 0 and -0 would count as
// different.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.GetPtr(), b.GetPtr(), sizeof(Matrix4x4f)) == 0;
}

Matrix4x4f Numbered(float n)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(n, 2 * n, 3 * n));
    return m;
}

int CountLogged(const testsupport::LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const testsupport::LoggedEntry& entry : log.Entries())
        count += entry.message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

class DeviceMatrixStacks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stacks are globals that outlive a test, so whatever depth the previous test left has
        // to go first.
        GetViewMatrixStack().Reset();
        GetWorldMatrixStack().Reset();
        GetProjectionMatrixStack().Reset();
    }
    // View first: the device's view setter resets the world matrix.
    void Load(float n)
    {
        device.SetViewMatrix(Numbered(n));
        device.SetWorldMatrix(Numbered(n + 0.25f));
        device.SetProjectionMatrix(Numbered(n + 0.5f));
    }
    // The offsets of 0.25 and 0.5 make the three matrices differ for the same n, so one restored
    // from the wrong stack fails the check.
    bool Holds(float n) const
    {
        return SameMatrix(device.GetViewMatrix(), Numbered(n)) &&
               SameMatrix(device.GetWorldMatrix(), Numbered(n + 0.25f)) &&
               SameMatrix(device.GetProjectionMatrix(), Numbered(n + 0.5f));
    }
    GfxDeviceTests::RecordingGfxDevice device;
};

TEST_F(DeviceMatrixStacks, APopRestoresTheMatricesOfItsPush)
{
    Load(1);
    PushDeviceMatrices(device);
    Load(2);
    PushDeviceMatrices(device);
    // These matrices are never pushed; the first pop has to overwrite them with the second set.
    Load(3);
    PopDeviceMatrices(device);
    EXPECT_TRUE(Holds(2));
    PopDeviceMatrices(device);
    EXPECT_TRUE(Holds(1));
    EXPECT_EQ(GetWorldMatrixStack().GetDepth(), 1);
}

TEST_F(DeviceMatrixStacks, TheSixteenthPushIsRefusedOncePerStack)
{
    testsupport::LogCapture log;
    for (int i = 1; i <= 16; ++i)
    {
        Load(static_cast<float>(i));
        PushDeviceMatrices(device);
    }
    // Fifteen pushes bring each depth from 1 to 16; the sixteenth is refused by all three stacks,
    // which makes three messages.
    EXPECT_EQ(CountLogged(log, "Matrix stack full depth reached"), 3);
    EXPECT_EQ(GetViewMatrixStack().GetDepth(), MatrixStack::kMaxDepth);
    // A set that was never saved, so the matrices found after the pop can only come from the
    // stacks.
    Load(99);
    PopDeviceMatrices(device);
    EXPECT_TRUE(Holds(15)) << "the fifteenth saved matrices";
}

TEST_F(DeviceMatrixStacks, APopAtTheBottomIsRefusedAndLoadsSlotZero)
{
    testsupport::LogCapture log;
    Load(7);
    PopDeviceMatrices(device);
    EXPECT_EQ(CountLogged(log, "Matrix stack empty"), 3);
    // The refused pop leaves the depth at 1, yet the device is still given the tops, and slot 0
    // holds the identity from Reset.
    EXPECT_TRUE(device.GetViewMatrix().IsIdentity());
    EXPECT_TRUE(device.GetWorldMatrix().IsIdentity());
    EXPECT_TRUE(device.GetProjectionMatrix().IsIdentity());
    EXPECT_EQ(GetProjectionMatrixStack().GetDepth(), 1);
}
} // namespace
