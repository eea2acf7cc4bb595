// The render texture script API over the test device: depth bits, the
// constructors' descriptions, settings refused once the surfaces exist, the
// active target, and the pool's temporaries (named in order, handed out
// again after release, destroyed once unused for more frames than the pool
// keeps them).
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <memory>

// Fixture for the tests that need no real surfaces. It widens the global caps and makes sure a
// temporary pool exists, then undoes both, so a test can count on every format being supported and
// on leaving no temporaries behind.
class RenderTextureScripts : public RenderingScriptsTest
{
protected:
    void SetUp() override
    {
        RenderingScriptsTest::SetUp();
        // The caps of a device that renders into textures of every format.
        m_SavedCaps = GetGraphicsCaps();
        // A reference to the global caps: the lines below change what the whole engine sees, which
        // is why a copy was saved first.
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.maxTextureSize = 4096;
        caps.npotRT = kNPOTFull;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        // An existing pool is used as it is. Only one made here is marked as owned, so that
        // TearDown does not destroy a pool that belongs to somebody else.
        if (GetRenderBufferManagerPtr() == nullptr)
        {
            InitializeRenderBufferManager();
            m_OwnsPool = true;
        }
    }

    void TearDown() override
    {
        // The active target is dropped before the pool is emptied, because the pool may be about
        // to destroy that very texture.
        RenderTexture::SetActive(nullptr);
        GetRenderBufferManager().Cleanup();
        if (m_OwnsPool)
            CleanupRenderBufferManager();
        GetGraphicsCaps() = m_SavedCaps;
        RenderingScriptsTest::TearDown();
    }

private:
    GraphicsCaps m_SavedCaps;
    bool m_OwnsPool = false;
};

/// The same over Mesa's OpenGL ES 3 device, which makes real surfaces.
class RenderTextureOnDevice : public RenderTextureScripts
{
protected:
    void SetUp() override
    {
        RenderTextureScripts::SetUp();
        // Remembers the device in use before the switch. This comes ahead of the skip below,
        // because TearDown puts the device back in skipped tests as well.
        m_Recording = &GetGfxDevice();
        // The context has to be current before the target and the device are made, since both
        // issue OpenGL ES calls. Without a context the test is skipped, m_Device stays null, and
        // TearDown passes over the device's part.
        m_Context = GfxDeviceTests::MakeCurrentContext(3);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no headless OpenGL ES context here";
        m_Target = std::make_unique<GfxDeviceTests::OffscreenTarget>(64, 64);
        m_Device = CreateGfxDeviceGLES30();
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
    }

    // Undoes SetUp in reverse. Surfaces go while their device still exists, then the device, then
    // the offscreen target while the context is still there, and the context last. The base class
    // then cleans up with the earlier device in place.
    void TearDown() override
    {
        // Null when SetUp skipped the test or failed to make a device; there are no surfaces to
        // give back then.
        if (m_Device != nullptr)
        {
            RenderTexture::SetActive(nullptr);
            GetRenderBufferManager().Cleanup();
            // Emptying the pool does not reach textures that scripts constructed themselves, and
            // those hold surfaces of this device too.
            ReleaseScriptRenderTextures();
            delete m_Device;
            m_Device = nullptr;
        }
        SetGfxDevice(m_Recording);
        m_Target.reset();
        if (m_Context != nullptr)
            GfxDeviceTests::ReleaseContext(m_Context);
        RenderTextureScripts::TearDown();
    }

    /// The surfaces go with the device that made them.
    static void ReleaseScriptRenderTextures()
    {
        std::vector<Object*> textures;
        // Searches by class because the tests keep no list of what the probes made. Only the
        // surfaces are released; the texture objects themselves stay.
        Object::FindObjectsOfClass(ClassID(RenderTexture), &textures, false);
        for (Object* texture : textures)
            static_cast<RenderTexture*>(texture)->Release();
    }

    /// The active target's pixels, RGBA rows from the bottom.
    static std::vector<uint8_t> ReadActive(int width, int height)
    {
        Image image(width, height, TextureFormat::RGBA32);
        // Reads from whatever target is active on the current device, so the caller must have the
        // wanted texture active and pass its size.
        EXPECT_TRUE(GetGfxDevice().ReadbackImage(image, 0, 0, width, height, 0, 0));
        const uint8_t* first = image.GetImageData();
        // Copies the bytes out because the image ends with this function. Four bytes per pixel
        // make 32 x 16 pixels 2048 bytes, and the cast comes first so that the product is computed
        // in size_t.
        return std::vector<uint8_t>(first, first + static_cast<size_t>(width) * height * 4);
    }

private:
    GfxDevice* m_Recording = nullptr;
    GfxDevice* m_Device = nullptr;
    std::unique_ptr<HostOpenGLES::GLContext> m_Context;
    std::unique_ptr<GfxDeviceTests::OffscreenTarget> m_Target;
};

// Each pair is the bits asked for and the bits given. In-between values go up, 8 to 16 and 17 to
// 24; 32 comes down to the largest, 24; -1 counts as no depth.
TEST_F(RenderTextureScripts, DepthBitsBecomeTheNearestDepthFormat)
{
    EXPECT_EQ(CallText("RenderTextureProbes", "DepthBits"), "8:16 32:24 -1:0 0:0 16:16 24:24 17:24");
}

TEST_F(RenderTextureScripts, ConstructorsAndTemporariesDescribeTheirTextures)
{
    // A gamma project: sRGB is never on, whatever was asked.
    EXPECT_EQ(CallText("RenderTextureProbes", "Descriptions"), "256x128 24 True False False False | 0 1 True False");
}

TEST_F(RenderTextureScripts, PowerOfTwoFollowsTheSizeAlone)
{
    EXPECT_EQ(CallText("RenderTextureProbes", "PowerOfTwo"), "True True False");
}

TEST_F(RenderTextureOnDevice, SettingsAreRefusedWhileTheSurfacesExist)
{
    EXPECT_EQ(CallText("RenderTextureProbes", "SurfacesAndSettings"), "1 True 1 32 16 False 64 True True");
    // This message is about the value, since 3 or the like is never allowed. The three that follow
    // are about timing: the settings are refused because the surfaces already exist.
    EXPECT_EQ(m_Log.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Setting anti-aliasing of already created render texture is not supported!"), 1);
    EXPECT_EQ(m_Log.Count("Resizing of render texture that is loaded not supported!"), 1);
    EXPECT_EQ(m_Log.Count("Setting depth of render texture that is loaded not supported!"), 1);
}

TEST_F(RenderTextureOnDevice, TheActiveTargetIsATextureOrTheScreen)
{
    EXPECT_EQ(CallText("RenderTextureProbes", "ActiveTarget"), "True True True True");
    // Releasing the active texture is reported but does not raise.
    EXPECT_EQ(m_Log.Count("Releasing render texture that is set to be RenderTexture.active!"), 1) << m_Log.Printed();
}

TEST_F(RenderTextureScripts, TemporariesAreNamedInOrderAndHandedOutAgainAfterRelease)
{
    // The pool may have served earlier tests, so the names are worked out from its count: after 4
    // created textures the next two are "TempBuffer 5" and "TempBuffer 6".
    const int created = GetRenderBufferManager().GetCreatedCount();
    const std::string first = "TempBuffer " + std::to_string(created + 1);
    const std::string second = "TempBuffer " + std::to_string(created + 2);
    // A texture the pool did not hand out is reported; anti-aliasing 3 is refused.
    EXPECT_EQ(CallText("RenderTextureProbes", "Temporaries"), first + "," + second + " True True True True");
    EXPECT_EQ(m_Log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1)
        << m_Log.Printed();
    // Every temporary the probe took was given back, even though one of its release calls was
    // refused.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
}

TEST_F(RenderTextureScripts, AReleasedTemporaryIsDestroyedAfterSixteenUnusedFrames)
{
    MonoObject* id = Call("RenderTextureProbes", "ReleasedTemporary");
    // The unboxed pointer leads into a managed object that the collector may reclaim, so the
    // number is copied out at once.
    const int instanceID = *static_cast<int*>(mono_object_unbox(id));
    // The bound is inclusive: a texture has to survive as many collections as the limit says. With
    // a limit of 16 it is alive after the 16th and destroyed by the 17th, the call after the loop.
    for (int frame = 1; frame <= RenderBufferManager::kUnusedFramesBeforeDestroy; ++frame)
    {
        CollectTemporaryRenderTextures(RenderBufferManager::kUnusedFramesBeforeDestroy);
        // Looked up again by instance ID each time, since a kept pointer would dangle after the
        // destruction. The assertion is fatal, so the message names the first frame that went
        // wrong.
        ASSERT_NE(PPtr<RenderTexture>::Deref(instanceID), nullptr) << "destroyed after frame " << frame;
    }
    CollectTemporaryRenderTextures(RenderBufferManager::kUnusedFramesBeforeDestroy);
    EXPECT_EQ(PPtr<RenderTexture>::Deref(instanceID), nullptr);
    // The script's own reference must notice the destruction as well.
    EXPECT_EQ(CallText("RenderTextureProbes", "KeptTemporaryAlive"), "False");
}

TEST_F(RenderTextureScripts, ADestroyedTextureRaisesWhereTheReceiverIsRequired)
{
    // The closing True comes from a use that does not require a live receiver, so it answers
    // instead of raising.
    EXPECT_EQ(CallText("RenderTextureProbes", "Destroyed"),
              "NullReferenceException '' | NullReferenceException '' | True");
}

TEST_F(RenderTextureOnDevice, ACameraRenderingIntoARenderTextureReadsBackItsColour)
{
    GameObject* gameObject = MakeObject("Into texture", nullptr, {"Camera"});
    Camera* camera = gameObject->QueryComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(CallText("RenderTextureProbes", "RenderInto", {Wrapper(camera)}), "True 32x16");
    // The probe left the texture active: its pixels are the camera's clear.
    const std::vector<uint8_t> pixels = ReadActive(32, 16);
    // Counts pixels, not channels: the joined conditions add at most 1 for each group of four
    // bytes. One total keeps a wrong clear from printing 512 failures, and the first pixel in the
    // message hints at the cause.
    int wrong = 0;
    // As fractions of 255 the expected bytes are 0.2, 0.4, 0.8 and 1, and each must match exactly.
    for (size_t at = 0; at < pixels.size(); at += 4)
        wrong += pixels[at] != 51 || pixels[at + 1] != 102 || pixels[at + 2] != 204 || pixels[at + 3] != 255;
    EXPECT_EQ(wrong, 0) << "first pixel " << int(pixels[0]) << " " << int(pixels[1]) << " " << int(pixels[2]) << " "
                        << int(pixels[3]);
}
