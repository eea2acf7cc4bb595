/*
 * Lends render textures out of two collections of instance IDs, one for textures in use and one
 * for released textures stamped with the frame counter. A request first settles its formats and
 * size, then searches the released list, and creates a texture only when no entry fits. A release
 * moves the ID back to the list, where the ageing call raises the counter and destroys what has
 * waited too long. Cleanup destroys the textures of both collections and then resets the grab
 * textures.
 */
#include "Runtime/camera/rendertextures/RenderBufferManager.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/core/math/PowerOfTwo.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/shaders/passes/GrabPass.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <cstdio>

namespace
{
constexpr int kHideDontSave = 4;
RenderBufferManager* g_RenderBufferManager = nullptr;

RenderTexture* ResolveTexture(int instanceID)
{
    // An ID can outlive its object, so the class is checked before the cast and null means the
    // entry has no usable texture.
    Object* object = Object::FindObjectByInstanceID(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(ClassID(RenderTexture)) ? static_cast<RenderTexture*>(object)
                                                                                       : nullptr;
}

bool IsValidAntiAliasing(int samples)
{
    return samples == 1 || samples == 2 || samples == 4 || samples == 8;
}
} // namespace

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat, int flags,
                                                  int readWrite, int antiAliasing)
{
    const bool hasDevice = IsGfxDeviceCreated();
    // Symbolic formats become concrete ones before the search, so a request for the default format
    // can match a texture requested by that format's own number.
    if (colorFormat == kRTFormatDefault)
        colorFormat = hasDevice ? GetGfxDevice().GetDefaultRTFormat() : kRTFormatARGB32;
    const int hdrFormat = hasDevice ? GetGfxDevice().GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = hdrFormat;
    // A colour format equal to the HDR format gets no sRGB conversion, even when the request asks
    // for it. The default mode follows the colour space.
    const bool sRGB = (readWrite == kTempBufferReadWriteSRGB ||
                       (readWrite == kTempBufferReadWriteDefault && IsLinearColorSpace())) &&
                      colorFormat != hdrFormat;
    const bool cube = (flags & kTempBufferCube) != 0;

    if (width < 1 || height < 1)
    {
        if (cube)
            return nullptr;
        const RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return nullptr;
        const RectInt pixels = RoundRectToRectInt(camera->GetScreenViewportRect(false));
        // A positive width is also replaced when only the height is below 1. With a 1024 x 768
        // viewport, 256 x 0 gives 1024 x 768, while -4 x 100 gives 256 x 100.
        if (width < 1)
            width = width < 0 ? pixels.width / -width : pixels.width;
        else if (height < 1)
            width = pixels.width;
        if (height < 1)
            height = height < 0 ? pixels.height / -height : pixels.height;
    }
    if (cube && (!IsPowerOfTwo(static_cast<UInt32>(width)) || width != height))
        return nullptr;
    if (!IsValidAntiAliasing(antiAliasing))
        return nullptr;
    const int dimension = cube ? kTextureDimensionCube : kTextureDimension2D;
    const bool depthOption = (flags & kTempBufferDepthOption) != 0;
    const bool discard = (flags & kTempBufferDiscardHint) != 0;

    for (auto it = m_FreeTextures.begin(); it != m_FreeTextures.end(); ++it)
    {
        RenderTexture* texture = ResolveTexture(it->textureID);
        // The whole description must match, since the texture is handed out without being rebuilt.
        // An entry whose texture is gone is passed over here and leaves the list when it ages out.
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat ||
            texture->GetColorFormat() != colorFormat || texture->GetDimension() != dimension ||
            texture->GetSRGBReadWrite() != sRGB || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetDepthSurfaceOption() != depthOption || texture->GetDataWidth() != width ||
            texture->GetDataHeight() != height)
            continue;
        // The ID is read before the erase, which invalidates the iterator. The loop is left by the
        // return below, so the iterator is not advanced afterwards.
        m_TakenTextures.insert(it->textureID);
        m_FreeTextures.erase(it);
        // Sampling settings are not part of the match and the previous user may have changed them,
        // so they are put back here. The discard hint is likewise set anew for each reuse.
        GLTextureSettings& settings = texture->GetSettings();
        settings.m_FilterMode = kTexFilterBilinear;
        settings.m_Aniso = 0;
        settings.m_MipBias = 0.0f;
        settings.m_WrapMode = kTexWrapClamp;
        texture->ApplySettings();
        texture->SetDiscardHint(discard);
        if (discard)
            texture->DiscardContents();
        return texture;
    }

    // Raised before creation, so names start at 1 and a failed creation still uses up a number.
    ++m_CreatedCount;
    RenderTexture* texture = static_cast<RenderTexture*>(Object::CreateByClassID(ClassID(RenderTexture)));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kHideDontSave);
    char name[32];
    std::snprintf(name, sizeof(name), "TempBuffer %d", m_CreatedCount);
    texture->SetName(name);
    // The description is complete before AwakeAfterLoad runs.
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthSurfaceOption(depthOption);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    m_TakenTextures.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const int id = texture->GetInstanceID();
    // A second release of the same texture fails this lookup, because the first took its ID out of
    // the set. That keeps an ID from entering the free list twice.
    auto taken = m_TakenTextures.find(id);
    if (taken == m_TakenTextures.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", id);
        return;
    }
    m_TakenTextures.erase(taken);
    m_FreeTextures.push_back({m_FrameCounter, id});
}

void RenderBufferManager::GarbageCollect(int frames)
{
    ++m_FrameCounter;
    for (auto it = m_FreeTextures.begin(); it != m_FreeTextures.end();)
    {
        // A texture released at counter 0 with frames 15 has age 15 after the fifteenth call and
        // stays; the sixteenth makes it 16 and destroys it. A stamp ahead of the counter gives a
        // negative age and is dropped too.
        const int age = m_FrameCounter - it->releaseFrame;
        if (age > frames || age < 0)
        {
            if (RenderTexture* texture = ResolveTexture(it->textureID))
                DestroyObjectAndFree(texture);
            // The entry goes even when its texture was already destroyed elsewhere, which is how
            // stale IDs leave the list.
            it = m_FreeTextures.erase(it);
        }
        else
            ++it;
    }
}

void RenderBufferManager::Cleanup()
{
    for (int id : m_TakenTextures)
        if (RenderTexture* texture = ResolveTexture(id))
            DestroyObjectAndFree(texture);
    m_TakenTextures.clear();
    for (const FreeEntry& entry : m_FreeTextures)
        if (RenderTexture* texture = ResolveTexture(entry.textureID))
            DestroyObjectAndFree(texture);
    m_FreeTextures.clear();
    // Grab passes may hold textures just destroyed: they must not hand them back.
    Tintora::ResetGrabTextures();
}

void InitializeRenderBufferManager()
{
    if (g_RenderBufferManager == nullptr)
        g_RenderBufferManager = new RenderBufferManager();
}

void CleanupRenderBufferManager()
{
    // The pool's textures are its own: no one else would ever destroy them.
    if (g_RenderBufferManager != nullptr)
        g_RenderBufferManager->Cleanup();
    delete g_RenderBufferManager;
    g_RenderBufferManager = nullptr;
    // Runs even when there was no manager to clean up.
    Tintora::ResetGrabTextures();
}

RenderBufferManager* GetRenderBufferManagerPtr()
{
    return g_RenderBufferManager;
}

RenderBufferManager& GetRenderBufferManager()
{
    // Creates the manager on demand, so calling this after shutdown brings one back. Code that
    // only wants to look uses the pointer version.
    InitializeRenderBufferManager();
    return *g_RenderBufferManager;
}

void CollectTemporaryRenderTextures(int unusedFrames)
{
    if (g_RenderBufferManager != nullptr)
        g_RenderBufferManager->GarbageCollect(unusedFrames);
}
