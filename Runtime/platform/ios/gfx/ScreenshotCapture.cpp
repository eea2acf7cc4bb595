/*
 * Turns a pending request into an image and moves it to the writer. CaptureScreen chooses between
 * one read-back and SuperSampleScreen, which brackets its passes with SuperSampleState's Save and
 * Restore. Cameras and textures are kept as instance IDs and looked up again at each use, so one
 * that no longer resolves is skipped. A null image means failure at any stage, and
 * TakePendingScreenshot reports it in one place.
 */
#include "Runtime/platform/ios/gfx/ScreenshotCapture.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/platform/ios/gfx/ScreenshotWriter.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/screenshot/ScreenshotRequest.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/base/Texture.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
struct ScreenRect
{
    int x, y, width, height;
};

// Gives null for an unknown ID and for an object of another class, so the cast is reached only
// after the class check.
Camera* ResolveCameraID(int instanceID)
{
    Object* object = Object::FindObjectByInstanceID(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(ClassID(Camera)) ? static_cast<Camera*>(object) : nullptr;
}

Texture* ResolveTextureID(int instanceID)
{
    Object* object = Object::FindObjectByInstanceID(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(ClassID(Texture)) ? static_cast<Texture*>(object)
                                                                                : nullptr;
}

// The pixels go straight into the image's memory, so the image must be RGBA32 and of the screen
// rectangle's size, as both callers make it.
bool ReadScreenInto(uint32_t framebuffer, const ScreenRect& screen, Image& image)
{
    return image.GetImageData() != nullptr && VeltoReadbackPixels(framebuffer, screen.x, screen.y, screen.width,
                                                                  screen.height, image.GetImageData());
}

std::unique_ptr<Image> ReadScreen(uint32_t framebuffer, const ScreenRect& screen)
{
    auto image = std::make_unique<Image>(screen.width, screen.height, TextureFormat::RGBA32);
    if (!ReadScreenInto(framebuffer, screen, *image))
        return nullptr;
    return image;
}

/// What a super-sampled capture changes, to put back afterwards.
class SuperSampleState
{
public:
    void Save(RenderManager& manager, int factor)
    {
        // The limits first: applying the textures' settings below uses them.
        GetAnisotropyLimits(m_AnisoMin, m_AnisoMax);
        // Minimum and maximum are set alike, which leaves 16 as the only level during the passes.
        SetAnisotropyLimits(16, 16);
        for (int id : manager.GetOnscreenCameras())
            if (Camera* camera = ResolveCameraID(id))
            {
                // The matrix is stored only for a script's own projection; an automatic one is
                // computed again by a reset.
                SavedCamera saved{id, camera->GetNormalizedViewportRect(), camera->IsImplicitProjectionMatrix(), {}};
                if (!saved.implicitProjection)
                    saved.projection = camera->GetProjectionMatrix();
                m_Cameras.push_back(saved);
            }
        // Each pass samples the textures at the result's resolution.
        const float biasChange = -1.0f - std::log2(static_cast<float>(factor));
        std::vector<int> ids;
        Object::FindObjectIDsOfClass(ClassID(Texture), &ids, true);
        for (int id : ids)
            if (Texture* texture = ResolveTextureID(id))
            {
                // The old bias is stored before it is changed. With factor 2 the change is -1 - 1
                // = -2, so a bias of 0.25 becomes -1.75; with factor 4 the change is -3.
                m_Textures.push_back({id, texture->GetSettings().m_MipBias});
                if (texture->HasMipMap())
                    texture->GetSettings().m_MipBias += biasChange;
                // Applied even without mip maps, since the anisotropy limits have changed for
                // those textures too.
                texture->ApplySettings();
            }
    }

    /// Moves every camera by the sample's sub-pixel offset, from the
    /// projection it had before the capture.
    void OffsetCameras(int u, int v, int factor)
    {
        for (const SavedCamera& saved : m_Cameras)
        {
            Camera* camera = ResolveCameraID(saved.id);
            if (camera == nullptr)
                continue;
            // The previous pass left its shifted matrix on the camera; without this reset the
            // offsets would add up from pass to pass.
            if (saved.implicitProjection)
                camera->ResetProjectionMatrix();
            Matrix4x4f projection = saved.implicitProjection ? camera->GetProjectionMatrix() : saved.projection;
            const Rectf viewport = camera->GetScreenViewportRect(false);
            // An empty viewport would make the divisions below divide by zero.
            if (viewport.width <= 0.0f || viewport.height <= 0.0f)
                continue;
            // Clip space is 2 units wide, so one pixel is 1 / (width / 2). For a viewport 8 wide
            // and factor 3, u = 0, 1, 2 give about -0.125, -0.042 and 0.042, steps of a third of a
            // pixel.
            const float dx = (static_cast<float>(u) / factor - 0.5f) / (viewport.width * 0.5f);
            const float dy = (static_cast<float>(v) / factor - 0.5f) / (viewport.height * 0.5f);
            if (camera->GetOrthographic())
            {
                // Elements 12 and 13 are the translation, which shifts an orthographic image
                // directly.
                projection[12] -= dx;
                projection[13] -= dy;
            }
            else
            {
                // Elements 8 and 9 are multiplied by view-space z, and the later division by w =
                // -z flips the sign. Adding here therefore moves the image the same way as
                // subtracting does in the orthographic case.
                projection[8] += dx;
                projection[9] += dy;
            }
            camera->SetProjectionMatrix(projection);
        }
    }

    void Restore()
    {
        // The limits go back before the textures are applied, or those would be set up again with
        // the capture's limits.
        SetAnisotropyLimits(m_AnisoMin, m_AnisoMax);
        for (const SavedTexture& saved : m_Textures)
            if (Texture* texture = ResolveTextureID(saved.id))
            {
                texture->GetSettings().m_MipBias = saved.mipBias;
                texture->ApplySettings();
            }
        for (const SavedCamera& saved : m_Cameras)
            if (Camera* camera = ResolveCameraID(saved.id))
            {
                camera->SetNormalizedViewportRect(saved.viewport);
                // A script's own projection survives the capture.
                if (saved.implicitProjection)
                    camera->ResetProjectionMatrix();
                else
                    camera->SetProjectionMatrix(saved.projection);
            }
    }

private:
    struct SavedCamera
    {
        int id;
        Rectf viewport;
        // Tells Restore and OffsetCameras whether projection holds a real matrix or was left at
        // its initial value.
        bool implicitProjection;
        Matrix4x4f projection;
    };
    struct SavedTexture
    {
        int id;
        float mipBias;
    };
    // Save appends to both lists and Restore does not clear them, so one object serves one
    // capture.
    std::vector<SavedCamera> m_Cameras;
    std::vector<SavedTexture> m_Textures;
    int m_AnisoMin = 1;
    int m_AnisoMax = 16;
};

std::unique_ptr<Image> SuperSampleScreen(uint32_t framebuffer, RenderManager& manager, const ScreenRect& screen,
                                         int factor)
{
    auto result = std::make_unique<Image>(screen.width * factor, screen.height * factor, TextureFormat::RGBA32);
    Image pass(screen.width, screen.height, TextureFormat::RGBA32);
    // Checked before Save, so this return has nothing to put back. If the pass image has no
    // memory, ReadScreenInto fails instead.
    if (result->GetImageData() == nullptr)
        return nullptr;
    SuperSampleState state;
    state.Save(manager, factor);
    const PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    // A failed read-back ends the loops through this flag rather than by returning, so that
    // Restore still runs.
    bool complete = true;
    for (int v = 0; v < factor && complete; ++v)
        for (int u = 0; u < factor && complete; ++u)
        {
            state.OffsetCameras(u, v, factor);
            RunHook(subsystems.renderOnscreenCameras);
            RunHook(subsystems.repaintGUI);
            complete = ReadScreenInto(framebuffer, screen, pass);
            // Pass pixel (row i, column k) is result pixel (row v + i s, column u + k s).
            for (int i = 0; i < screen.height && complete; ++i)
            {
                // Pixels are copied as whole 32-bit values, which relies on both images being
                // RGBA32.
                const UInt32* from = reinterpret_cast<const UInt32*>(pass.GetRowPtr(i));
                UInt32* to = reinterpret_cast<UInt32*>(result->GetRowPtr(v + i * factor)) + u;
                for (int k = 0; k < screen.width; ++k)
                    to[static_cast<size_t>(k) * factor] = from[k];
            }
        }
    state.Restore();
    if (!complete)
        return nullptr;
    return result;
}

std::unique_ptr<Image> CaptureScreen(int superSize)
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return nullptr;
    const Rectf& window = manager->GetWindowRect();
    const ScreenRect screen{static_cast<int>(window.x), static_cast<int>(window.y), static_cast<int>(window.width),
                            static_cast<int>(window.height)};
    // The casts above drop fractions, so a window less than one pixel wide or high ends here too.
    if (screen.width <= 0 || screen.height <= 0)
        return nullptr;
    const int factor = LimitScreenshotSuperSize(superSize, screen.width, screen.height);
    if (factor < superSize)
        WarningString(FormatString("CaptureScreenshot: a size factor of %d would make an image of %d x %d pixels, "
                                   "more than a capture may take (%lld MB); the factor is lowered to %d",
                                   superSize, screen.width * superSize, screen.height * superSize,
                                   kMaxScreenshotImageBytes / (1024 * 1024), factor));
    // Fetched once before any pass renders, so every read-back names the framebuffer that was
    // bound on entry.
    const uint32_t framebuffer = VeltoBoundFramebuffer();
    // Factors of 0 and below also take the single read-back, since the limit hands them through
    // unchanged.
    return factor < 2 ? ReadScreen(framebuffer, screen) : SuperSampleScreen(framebuffer, *manager, screen, factor);
}
} // namespace

int LimitScreenshotSuperSize(int asked, int width, int height)
{
    int factor = asked;
    // The long long constant keeps the arithmetic in 64 bits: 20000 x 20000 at factor 3 needs 14.4
    // billion bytes, beyond a 32-bit int.
    const long long pixelBytes = 4ll * width * height;
    // For 1000 x 1000 and an asked 8, factors 8, 7 and 6 need 256, 196 and 144 million bytes, over
    // the bound of about 134 million; 5 needs 100 million and is kept.
    while (factor > 1 && pixelBytes * factor * factor > kMaxScreenshotImageBytes)
        --factor;
    return factor;
}

void TakePendingScreenshot()
{
    ScreenshotRequest request;
    if (!TakeScreenshotRequest(request))
        return;
    std::unique_ptr<Image> image = CaptureScreen(request.superSize);
    if (image == nullptr)
    {
        ErrorString("Failed to capture screen shot");
        return;
    }
    // Starting the writer first joins its previous run, so a second capture in quick succession
    // can wait here for the earlier file.
    StartScreenshotWriter(request.path, std::move(image));
}

void InstallScreenshotHooks()
{
    GetPlayerSubsystemHooks().waitForScreenshotWriter = &WaitForScreenshotWriter;
}
