// The temporary render texture pool over a recording device: sizes taken
// from the current camera, exact-match reuse, names, ageing, invalid
// requests and a release of a texture the pool never handed out.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <gtest/gtest.h>

namespace
{
class TempBuffers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The created count and the texture names start over only with a new manager, and the
        // tests compare both with exact numbers.
        CleanupRenderBufferManager();
        InitializeRenderBufferManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 768));
        camera = &cameratest::MakeCamera();
        // Sizes below 1 are resolved against this camera, which covers the 1024 x 768 window set
        // above.
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override
    {
        // Textures are destroyed before the camera goes. The getter makes a manager if a test has
        // ended its own, so this line works in either case.
        GetRenderBufferManager().Cleanup();
        CleanupRenderBufferManager();
        GetRenderManager().SetCurrentCamera(nullptr);
        cameratest::DestroyCamera(*camera);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
    }
    // Depth format and read/write mode are fixed here, so two requests differ only in the
    // arguments a test passes.
    RenderTexture* Get(int width, int height, int flags = 0, int antiAliasing = 1, int format = kRTFormatARGB32)
    {
        return GetRenderBufferManager().GetTempBuffer(width, height, kDepthFormat24, format, flags,
                                                     kTempBufferReadWriteLinear, antiAliasing);
    }
    // As a fixture member it is constructed before SetUp and destroyed after TearDown, so it
    // exists whenever the pool makes or destroys textures.
    GfxDeviceTests::RecordingGfxDevice device;
    Camera* camera = nullptr;
};

TEST_F(TempBuffers, SizesBelowOneComeFromTheCurrentCamera)
{
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    // The camera gives 1024 x 768. Hence -2 halves both sides, 256 x 0 loses its own width because
    // the height is missing, and -4 x 100 divides only the width, 1024 / 4 = 256.
    const Case cases[] = {{-2, -2, 512, 384}, {0, 0, 1024, 768}, {256, 0, 1024, 768}, {-4, 100, 256, 100},
                          {64, 32, 64, 32}};
    for (const Case& c : cases)
    {
        RenderTexture* texture = Get(c.width, c.height);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(texture->GetDataHeight(), c.expectedHeight) << c.width << " x " << c.height;
    }
    // Without a camera a size below 1 cannot be resolved, so the request is refused before a
    // texture is made.
    GetRenderManager().SetCurrentCamera(nullptr);
    EXPECT_EQ(Get(0, 0), nullptr) << "no camera to take the size from";
}

TEST_F(TempBuffers, InvalidRequestsGiveNull)
{
    EXPECT_EQ(Get(128, 64, kTempBufferCube), nullptr) << "a cube must be square";
    EXPECT_EQ(Get(96, 96, kTempBufferCube), nullptr) << "a cube must be a power of two";
    EXPECT_EQ(Get(-1, -1, kTempBufferCube), nullptr) << "a cube cannot take the camera's size";
    // Only 1, 2, 4 and 8 samples are accepted, so both 3 and 0 are refused.
    EXPECT_EQ(Get(64, 64, 0, 3), nullptr);
    EXPECT_EQ(Get(64, 64, 0, 0), nullptr);
    RenderTexture* cube = Get(128, 128, kTempBufferCube);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), kTextureDimensionCube);
    // The five refused requests returned before the counter was raised, so only the valid cube
    // counts.
    EXPECT_EQ(GetRenderBufferManager().GetCreatedCount(), 1);
}

TEST_F(TempBuffers, AReleasedTextureIsHandedOutAgainForTheSameDescription)
{
    RenderTexture* first = Get(64, 64);
    // The first texture is still taken, so an equal description has to give a second one.
    RenderTexture* second = Get(64, 64);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetName(), std::string("TempBuffer 1"));
    EXPECT_EQ(second->GetName(), std::string("TempBuffer 2"));
    EXPECT_EQ(first->GetHideFlags(), 4);

    GetRenderBufferManager().ReleaseTempBuffer(first);
    // This request and the next each create a texture, and the released one stays in the free list
    // for the exact match after them.
    EXPECT_NE(Get(64, 32), first) << "another size does not match";
    EXPECT_NE(Get(64, 64, kTempBufferDepthOption), first) << "another depth option does not match";
    EXPECT_EQ(Get(64, 64), first);
    // Two 64 x 64 textures, the 64 x 32 one and the one with the depth option; the reuse adds
    // nothing.
    EXPECT_EQ(GetRenderBufferManager().GetCreatedCount(), 4);
}

TEST_F(TempBuffers, TheDeviceDefaultFormatMatchesItsOwnNumber)
{
    RenderTexture* byDefault = Get(32, 32, 0, 1, kRTFormatDefault);
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(byDefault->GetColorFormat(), device.GetDefaultRTFormat());
    GetRenderBufferManager().ReleaseTempBuffer(byDefault);
    // The stored texture carries the resolved format, so naming that format directly finds it.
    EXPECT_EQ(Get(32, 32, 0, 1, device.GetDefaultRTFormat()), byDefault);
}

TEST_F(TempBuffers, AReusedTextureGetsPlainSamplingBack)
{
    RenderTexture* texture = Get(16, 16);
    // Changes made by a borrower must not reach the next one.
    texture->GetSettings().m_FilterMode = kTexFilterPoint;
    texture->GetSettings().m_WrapMode = kTexWrapRepeat;
    GetRenderBufferManager().ReleaseTempBuffer(texture);
    // The discard flag differs from the first request, yet the same texture comes back: the hint
    // is applied on reuse, not compared.
    ASSERT_EQ(Get(16, 16, kTempBufferDiscardHint), texture);
    EXPECT_EQ(texture->GetFilterMode(), kTexFilterBilinear);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);
    EXPECT_TRUE(texture->GetDiscardHint());
}

TEST_F(TempBuffers, AFreeTextureIsDestroyedAfterFifteenUnusedFrames)
{
    RenderBufferManager& manager = GetRenderBufferManager();
    RenderTexture* kept = Get(8, 8);
    // The first texture has not been released, so this is a different one in spite of the equal
    // size.
    RenderTexture* aged = Get(8, 8);
    const int agedID = aged->GetInstanceID();
    manager.ReleaseTempBuffer(aged);
    // Released at counter 0, the texture has age 15 after this loop, and only an age above 15
    // destroys it.
    for (int frame = 0; frame < RenderBufferManager::kUnusedFramesBeforeDestroy; ++frame)
        manager.GarbageCollect(RenderBufferManager::kUnusedFramesBeforeDestroy);
    ASSERT_NE(Object::FindObjectByInstanceID(agedID), nullptr) << "fifteen frames are not yet too many";
    // The sixteenth call makes the age 16.
    manager.GarbageCollect(RenderBufferManager::kUnusedFramesBeforeDestroy);
    EXPECT_EQ(Object::FindObjectByInstanceID(agedID), nullptr);
    EXPECT_EQ(manager.GetFreeCount(), 0u);
    EXPECT_NE(Object::FindObjectByInstanceID(kept->GetInstanceID()), nullptr) << "a taken one lives on";

    // Taken again in the meantime, a texture survives.
    manager.ReleaseTempBuffer(kept);
    // Ten calls stay below the limit, and taking the texture back removes its entry together with
    // the old stamp.
    for (int frame = 0; frame < 10; ++frame)
        manager.GarbageCollect(RenderBufferManager::kUnusedFramesBeforeDestroy);
    EXPECT_EQ(Get(8, 8), kept);
    // This release stamps the entry anew. After the next ten calls its age is 10, although twenty
    // calls have passed since the first release.
    manager.ReleaseTempBuffer(kept);
    for (int frame = 0; frame < 10; ++frame)
        manager.GarbageCollect(RenderBufferManager::kUnusedFramesBeforeDestroy);
    EXPECT_NE(Object::FindObjectByInstanceID(kept->GetInstanceID()), nullptr);
    // The call itself raises the counter, so even a texture released just before it would have age
    // 1, which is more than 0.
    manager.GarbageCollect(0);
    EXPECT_EQ(manager.GetFreeCount(), 0u) << "frames 0 empties the free list";
}

TEST_F(TempBuffers, ReleasingATextureNotHandedOutIsReportedAndChangesNothing)
{
    testsupport::LogCapture log;
    RenderTexture* texture = Get(8, 8);
    GetRenderBufferManager().ReleaseTempBuffer(texture);
    // The first release moved the ID out of the taken set, so this one is reported.
    GetRenderBufferManager().ReleaseTempBuffer(texture);
    EXPECT_TRUE(log.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    EXPECT_EQ(GetRenderBufferManager().GetFreeCount(), 1u) << "one free entry, not two";
    GetRenderBufferManager().ReleaseTempBuffer(nullptr);
    // Only the repeated release logs; the null one returns silently.
    EXPECT_EQ(log.Count(), 1u);
}

TEST_F(TempBuffers, ATextureDestroyedElsewhereIsSkippedAndForgotten)
{
    RenderTexture* texture = Get(8, 8);
    GetRenderBufferManager().ReleaseTempBuffer(texture);
    // Destroyed without telling the pool, whose free entry now names a missing object.
    DestroyObjectAndFree(texture);
    // The stale entry cannot match, so a second texture is created under the next number.
    RenderTexture* fresh = Get(8, 8);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetName(), std::string("TempBuffer 2"));
    // Removes the stale entry although there is no texture left to destroy.
    GetRenderBufferManager().GarbageCollect(0);
    EXPECT_EQ(GetRenderBufferManager().GetFreeCount(), 0u);
}
TEST_F(TempBuffers, APoolEndedWhileHoldingTexturesDestroysThemAll)
{
    // IDs are kept instead of pointers, since both objects are gone by the time they are checked.
    const int taken = Get(8, 8)->GetInstanceID();
    RenderTexture* released = Get(16, 16);
    const int free = released->GetInstanceID();
    GetRenderBufferManager().ReleaseTempBuffer(released);
    // No separate Cleanup call comes first: ending the manager has to destroy both the taken and
    // the released texture.
    CleanupRenderBufferManager();
    EXPECT_EQ(Object::FindObjectByInstanceID(taken), nullptr) << "no one else would destroy a taken one";
    EXPECT_EQ(Object::FindObjectByInstanceID(free), nullptr);
    InitializeRenderBufferManager();
}
} // namespace
