// Image filters and blits on the OpenGL ES devices over Mesa: the order of
// the filters, the textures a chain passes along, a native filter that
// inverts the frame (read back against 255 minus the frame drawn without
// it), the copy of a depth-only camera's target, and the blits' pass check
// and mirrored source.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/imagefilters/Blit.h"
#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"

#include <string>
#include <vector>

namespace
{
using cameradevicetest::CameraDeviceTest;

// Records each call; draws nothing.
class RecordingInvoker : public ImageFilterInvoker
{
public:
    struct Call
    {
        // The pointers serve for comparison after the chain, when temporaries are back in the
        // pool; the format is therefore read during the call.
        Object* filter;
        RenderTexture* source;
        RenderTexture* destination;
        int destinationFormat;
    };
    void RenderImage(Object& filter, RenderTexture* source, RenderTexture* destination) override
    {
        // -1 stands for the screen, which has no texture to ask.
        calls.push_back({&filter, source, destination, destination != nullptr ? destination->GetColorFormat() : -1});
    }
    std::vector<Call> calls;
};

// Writes 255 minus each colour channel of the source into the destination.
class InvertInvoker : public ImageFilterInvoker
{
public:
    void RenderImage(Object&, RenderTexture* source, RenderTexture* destination) override
    {
        ++runs;
        // Pass -1 runs each pass of the material, and true makes the destination the target first,
        // so the invoker need not set it.
        BlitWithMaterial(source, destination, material, -1, true);
    }
    Material* material = nullptr;
    int runs = 0;
};

// Copies the source through unchanged.
class CopyInvoker : public ImageFilterInvoker
{
public:
    void RenderImage(Object&, RenderTexture* source, RenderTexture* destination) override
    {
        BlitTexture(source, destination);
    }
};

// Gives each test a camera with a solid background colour, made current. Tests drive the filter
// list directly through SetupRender and RenderImageFilters instead of a full camera render, so
// they have to keep the order prepare, draw, run themselves.
class ImageFiltersOnDevice : public CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        // A fatal assertion in the base only leaves the base's function, so it is checked here;
        // the camera then stays null, which TearDown allows for.
        if (HasFatalFailure())
            return;
        camera = &cameratest::MakeCamera();
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
        // Filter textures take their size from the current camera, so this has to be set before
        // any PrepareImageFilters.
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override
    {
        // The camera goes before the base fixture takes down what it was made on.
        if (camera != nullptr)
            cameratest::DestroyCamera(*camera);
        CameraDeviceTest::TearDown();
    }
    Component* AddComponent(int classID)
    {
        return GetComponentServices().AddComponent(camera->GetGameObject(), classID, nullptr, nullptr);
    }
    // Two colours: the background and a square in the lower left quarter.
    void DrawFrame()
    {
        camera->ClearForRenderLoop(false);
        // The background is 51, 102, 153 in bytes. Pixel (2, 2) falls into the square and (12, 12)
        // outside it, which the inversion test relies on.
        Camera::ClearRect(kGfxClearAll, Rectf(0, 0, kSize / 2, kSize / 2), ColorRGBAf(0.9f, 0.1f, 0.3f, 1.0f));
    }
    Camera* camera = nullptr;
};

TEST_P(ImageFiltersOnDevice, FiltersRunInTheOrderOfTheirComponents)
{
    // Components: transform 0, camera 1, then 2 and 3.
    Component* second = AddComponent(ClassID(Skybox));
    Component* third = AddComponent(ClassID(LODGroup));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    RecordingInvoker invoker;
    ImageFilters& filters = camera->GetImageFilters();
    // The indices arrive as 1, 3, 2, so the last filter has to be inserted in the middle;
    // appending would fail the checks below.
    filters.AddImageFilter({camera, &invoker, false, false});
    filters.AddImageFilter({third, &invoker, false, false});
    filters.AddImageFilter({second, &invoker, false, false});
    ASSERT_EQ(filters.GetFilters().size(), 3u);
    EXPECT_EQ(filters.GetFilters()[0].filterObj, camera);
    EXPECT_EQ(filters.GetFilters()[1].filterObj, second);
    EXPECT_EQ(filters.GetFilters()[2].filterObj, third);

    // The fourth member is the opaque flag, which sends this record to the other list. The one
    // removal below must then empty the opaque list and also take the regular record, leaving the
    // camera and the third component.
    filters.AddImageFilter({second, &invoker, false, true});
    EXPECT_EQ(filters.GetOpaqueFilters().size(), 1u);
    filters.RemoveImageFilter(second, &invoker);
    EXPECT_EQ(filters.GetOpaqueFilters().size(), 0u);
    ASSERT_EQ(filters.GetFilters().size(), 2u);
    EXPECT_EQ(filters.GetFilters()[1].filterObj, third);
}

TEST_P(ImageFiltersOnDevice, ThreeFiltersPingPongThroughOneTemporary)
{
    RecordingInvoker invoker;
    ImageFilters& filters = camera->GetImageFilters();
    // The same object three times: equal indices keep the order of adding, and the calls can be
    // told apart only by their textures.
    for (int i = 0; i < 3; ++i)
        filters.AddImageFilter({camera, &invoker, false, false});
    camera->SetupRender(kCameraSetupTarget | kCameraSetupPrepareImageFilters);
    RenderTexture* a = filters.GetTextureA();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(camera->GetCurrentTargetTexture(), a) << "the camera draws into texture A";
    // Read after the setup, so creating A and B does not count. B is still held during the run and
    // cannot serve as the temporary, which is why exactly one more texture is expected.
    const int createdBefore = GetRenderBufferManager().GetCreatedCount();
    filters.RenderImageFilters(nullptr, false, 0, false, false);
    ASSERT_EQ(invoker.calls.size(), 3u);
    RenderTexture* temporary = invoker.calls[0].destination;
    // The expected path is A to T, T to A, A to the screen: the second filter writes over A, whose
    // picture the first one has already consumed.
    EXPECT_EQ(invoker.calls[0].source, a);
    EXPECT_NE(temporary, a);
    EXPECT_EQ(invoker.calls[1].source, temporary);
    EXPECT_EQ(invoker.calls[1].destination, a);
    EXPECT_EQ(invoker.calls[2].source, a);
    EXPECT_EQ(invoker.calls[2].destination, nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetCreatedCount(), createdBefore + 1) << "one temporary";
    // The regular stage ends the render, so A and B go back along with the temporary.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u) << "everything goes back to the pool";
}

TEST_P(ImageFiltersOnDevice, AFilterThatTransformsToLDREndsTheHDRPartOfTheChain)
{
    RecordingInvoker invoker;
    ImageFilters& filters = camera->GetImageFilters();
    filters.AddImageFilter({camera, &invoker, false, false});
    // The third member marks this filter as the LDR step. It stands in the middle so that an HDR
    // target comes before it and an LDR source after it.
    filters.AddImageFilter({camera, &invoker, true, false});
    filters.AddImageFilter({camera, &invoker, false, false});
    // Called directly instead of through SetupRender in order to ask for HDR whatever the camera's
    // own setting is.
    filters.PrepareImageFilters(true, true, 1);
    ASSERT_NE(filters.GetTextureA(), nullptr);
    filters.RenderImageFilters(nullptr, false, 0, false, true);
    ASSERT_EQ(invoker.calls.size(), 3u);
    const int hdr = m_Device->GetDefaultHDRRTFormat();
    const int ldr = m_Device->GetDefaultRTFormat();
    // Filter 0 writes an HDR temporary and leaves A free for reuse. Filter 1 must not get A, which
    // is HDR, but a new LDR texture, and filter 2 reads that one.
    EXPECT_EQ(invoker.calls[0].destinationFormat, hdr);
    EXPECT_EQ(invoker.calls[1].destinationFormat, ldr) << "the marked filter writes LDR";
    EXPECT_EQ(invoker.calls[2].source, invoker.calls[1].destination) << "and the next one reads it";
    // Here the chain swaps the LDR texture into A's place midway; a count above zero would mean
    // that one of the exchanged textures was not handed back.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
}

TEST_P(ImageFiltersOnDevice, AnInvertingFilterShowsTheInverseOfTheFrame)
{
    // Without the prepare flag the frame goes straight to the screen and gives the reference.
    camera->SetupRender(kCameraSetupTarget);
    DrawFrame();
    const GfxDeviceTests::Pixels unfiltered = ReadBack();

    InvertInvoker invert;
    invert.material = MaterialOf(cameradevicetest::InvertShaderText());
    ASSERT_TRUE(invert.material->GetShader()->IsSupported());
    camera->GetImageFilters().AddImageFilter({camera, &invert, false, false});
    const float black[4] = {0, 0, 0, 0};
    // Wipes the reference frame, so a pixel the chain does not write reads 0 where, for the
    // background's red, 255 - 51 = 204 is expected.
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    camera->SetupRender(kCameraSetupTarget | kCameraSetupPrepareImageFilters);
    ASSERT_NE(camera->GetCurrentTargetTexture(), nullptr);
    DrawFrame();
    camera->GetImageFilters().RenderImageFilters(nullptr, false, 0, false, false);
    EXPECT_EQ(invert.runs, 1);
    // ReadBack reads the active target, so the screen has to be active again after the chain.
    RenderTexture::SetActive(nullptr);
    const GfxDeviceTests::Pixels filtered = ReadBack();

    int mismatches = 0;
    for (size_t i = 0; i < filtered.size(); ++i)
    {
        // Every fourth byte is alpha, which the inversion leaves out.
        if (i % 4 == 3)
            continue;
        // One step of tolerance for rounding: 0.9 * 255 is 229.5 and may be stored as 229 or 230,
        // and its inverse is rounded once more.
        if (std::abs(int(filtered[i]) - (255 - int(unfiltered[i]))) > 1)
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0) << "first pixel " << int(unfiltered[0]) << " -> " << int(filtered[0]);
    // A frame of one colour would not show whether the picture keeps its layout.
    EXPECT_NE(At(unfiltered, 2, 2), At(unfiltered, 12, 12)) << "the frame has two colours";
}

TEST_P(ImageFiltersOnDevice, ADepthOnlyCameraKeepsItsTargetsContentsThroughTheChain)
{
    RenderTexture* target = MakeTarget();
    ASSERT_TRUE(RenderTexture::SetActive(target));
    const float red[4] = {1, 0, 0, 1};
    // The red is in the target before the camera ever uses it, as if an earlier camera had drawn
    // it.
    m_Device->Clear(kGfxClearAll, red, 1.0f, 0);
    RenderTexture::SetActive(nullptr);

    camera->SetTargetTexture(target);
    // Such a camera does not clear colour, so what the target held has to show through. The chain
    // overwrites the target with texture A's picture, hence red survives only if it reached A
    // before the filter ran.
    camera->SetClearFlags(kCameraClearDepthOnly);
    CopyInvoker copy;
    camera->GetImageFilters().AddImageFilter({camera, &copy, false, false});
    camera->SetupRender(kCameraSetupTarget | kCameraSetupPrepareImageFilters);
    ASSERT_EQ(camera->GetCurrentTargetTexture(), camera->GetImageFilters().GetTextureA());
    camera->ClearForRenderLoop(false);
    camera->GetImageFilters().RenderImageFilters(target, false, 0, false, false);
    // The filter has written the target by now; it is made active to be read back.
    ASSERT_TRUE(RenderTexture::SetActive(target));
    const std::vector<int> kept = At(ReadBack(), 8, 8);
    EXPECT_EQ(kept, (std::vector<int>{255, 0, 0, 255}));
    camera->SetTargetTexture(nullptr);
}

TEST_P(ImageFiltersOnDevice, ABlitRefusesAPassTheMaterialDoesNotHave)
{
    testsupport::LogCapture log;
    std::string twoPasses = cameradevicetest::ReadAsset("Shaders/Internal-BlitCopy.shader");
    // Builds a second pass by copying the text from the first pass to the end of its subshader and
    // inserting it right behind. The search strings depend on the shader file's exact spacing; if
    // the first is not found, substr throws.
    const size_t pass = twoPasses.find("    Pass {");
    const size_t end = twoPasses.rfind("}\nFallback");
    const std::string passText = twoPasses.substr(pass, end - pass);
    twoPasses.insert(end, passText);
    Material* material = MaterialOf(twoPasses);
    // Passes 0 and 1 exist, so 5 is out of range while 1 and -1 (both in turn) are accepted below.
    ASSERT_EQ(material->GetPassCount(), 2);
    RenderTexture* source = MakeTarget();
    BlitWithMaterial(source, nullptr, material, 5, true);
    EXPECT_TRUE(log.Contains("Invalid pass number for Graphics.Blit"));
    // Drops the expected message, which would otherwise fail the last check.
    log.Clear();
    BlitWithMaterial(source, nullptr, material, 1, true);
    BlitWithMaterial(source, nullptr, material, -1, true);
    EXPECT_FALSE(log.Contains("Invalid pass number"));
}

TEST_P(ImageFiltersOnDevice, ARefusedBlitLeavesTheActiveTargetAsItWas)
{
    testsupport::LogCapture log;
    Material* material = MaterialOf(cameradevicetest::ReadAsset("Shaders/Internal-BlitCopy.shader"));
    RenderTexture* active = MakeTarget();
    RenderTexture* source = MakeTarget();
    RenderTexture* destination = MakeTarget();
    ASSERT_TRUE(RenderTexture::SetActive(active));
    // The pass check has to come before the target switch: with setTarget true, a late check would
    // leave the destination active.
    BlitWithMaterial(source, destination, material, 5, true);
    EXPECT_TRUE(log.Contains("Invalid pass number for Graphics.Blit"));
    EXPECT_EQ(RenderTexture::GetActive(), active);
    BlitWithMaterial(source, destination, material, 0, true);
    // An accepted blit, by contrast, leaves its destination active and does not restore the
    // previous target.
    EXPECT_EQ(RenderTexture::GetActive(), destination);
    RenderTexture::SetActive(nullptr);
}

TEST_P(ImageFiltersOnDevice, ASourceWithNegativeTexelHeightIsBlittedMirrored)
{
    RenderTexture* source = MakeTarget();
    ASSERT_TRUE(RenderTexture::SetActive(source));
    m_Device->SetViewport(0, 0, kSize, kSize);
    const float blue[4] = {0, 0, 1, 1};
    m_Device->Clear(kGfxClearAll, blue, 1.0f, 0);
    // The lower half red.
    Camera::ClearRect(kGfxClearColor, Rectf(0, 0, kSize, kSize / 2), ColorRGBAf(1, 0, 0, 1));
    RenderTexture::SetActive(nullptr);

    // The plain copy first fixes the orientation: row 2 is near the bottom and red, row 13 near
    // the top and blue.
    BlitTexture(source, nullptr);
    GfxDeviceTests::Pixels plain = ReadBack();
    EXPECT_EQ(At(plain, 8, 2)[0], 255);
    EXPECT_EQ(At(plain, 8, 13)[2], 255);

    // Only the sign of the height changes, the pixels stay as they are, so the swapped rows below
    // come from the blit alone.
    source->SetTexelSize(source->GetTexelSizeX(), -source->GetTexelSizeY());
    BlitTexture(source, nullptr);
    GfxDeviceTests::Pixels mirrored = ReadBack();
    EXPECT_EQ(At(mirrored, 8, 2)[2], 255) << "the top comes to the bottom";
    EXPECT_EQ(At(mirrored, 8, 13)[0], 255);
}

TEST_P(ImageFiltersOnDevice, AMultiTapBlitShiftsEachUnitByItsOffsetInTexels)
{
    RenderTexture* source = MakeTarget();
    ASSERT_TRUE(RenderTexture::SetActive(source));
    m_Device->SetViewport(0, 0, kSize, kSize);
    const float blue[4] = {0, 0, 1, 1};
    m_Device->Clear(kGfxClearAll, blue, 1.0f, 0);
    // The left half red.
    Camera::ClearRect(kGfxClearColor, Rectf(0, 0, kSize / 2, kSize), ColorRGBAf(1, 0, 0, 1));
    RenderTexture::SetActive(nullptr);

    const Vector2f none(0.0f, 0.0f);
    // A zero offset must act as a plain copy; this shows that column 2 is red before the shift.
    BlitMultiTap(source, nullptr, GetBlitCopyMaterial(), 1, &none);
    EXPECT_EQ(At(ReadBack(), 2, 8)[0], 255);
    // Half the width to the right: the left half reads the blue half.
    const Vector2f half(kSize / 2.0f, 0.0f);
    // The offset counts in texels, so kSize / 2 moves the coordinate by 0.5. Column 2 then reads
    // from the blue half. Column 13 reads beyond the right edge and gets the last blue column;
    // wrapping round would bring it back into the red half.
    BlitMultiTap(source, nullptr, GetBlitCopyMaterial(), 1, &half);
    const GfxDeviceTests::Pixels shifted = ReadBack();
    EXPECT_EQ(At(shifted, 2, 8), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(At(shifted, 13, 8), (std::vector<int>{0, 0, 255, 255})) << "clamped at the edge";
}

TEST_P(ImageFiltersOnDevice, WithoutRenderTexturesTheFiltersAreKeptButNeverRunAndThatIsSaidOnce)
{
    testsupport::LogCapture log;
    RecordingInvoker invoker;
    ImageFilters& filters = camera->GetImageFilters();
    filters.AddImageFilter({camera, &invoker, false, false});
    // A process-wide switch, turned on again before the checks so that later tests have render
    // textures whatever the outcome here.
    SetRenderTexturesEnabled(false);
    filters.PrepareImageFilters(false, false, 1);
    // The second call repeats the failure and must stay silent.
    filters.PrepareImageFilters(false, false, 1);
    filters.RenderImageFilters(nullptr, false, 0, false, false);
    SetRenderTexturesEnabled(true);
    EXPECT_EQ(filters.GetTextureA(), nullptr);
    EXPECT_TRUE(invoker.calls.empty());
    EXPECT_EQ(filters.GetFilters().size(), 1u);
    int said = 0;
    for (const testsupport::LoggedEntry& entry : log.Entries())
        said += entry.message.find("can't use image filters (npot-RT are not supported or RT are disabled "
                                   "completely)") != std::string::npos;
    // At most one, not exactly one: the flag behind the message lasts for the process, so when
    // this test runs for the second device level the message has already been given and the count
    // is 0.
    EXPECT_LE(said, 1) << "once per process";
}

// Each test runs once per level, with ES2 or ES3 as its name's suffix.
INSTANTIATE_TEST_SUITE_P(Levels, ImageFiltersOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
