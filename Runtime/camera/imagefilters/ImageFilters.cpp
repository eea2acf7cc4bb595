/*
 * Keeps a camera's filters in two lists sorted by component index and runs one list at a time as a
 * chain of source-to-target calls. PrepareImageFilters takes textures A and B from the buffer
 * pool, the camera draws into the one GetCameraTargetTexture picks, and RenderImageFilters hands
 * the picture from filter to filter. The opaque stage has to run before the regular one, because
 * the regular run gives A and B back to the pool. The ends of the running chain sit in one
 * file-wide state, which the free query functions report.
 */
#include "Runtime/camera/imagefilters/ImageFilters.h"

#include "Runtime/camera/imagefilters/Blit.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>

namespace
{
// Shared by all cameras and not reset here, so the first report silences the later ones.
bool g_ReportedNoRenderTextures = false;

struct ChainState
{
    // True only around an invoker's call; the two textures below are the ends of the whole chain,
    // not those of the current filter.
    bool insideFilter = false;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
ChainState g_Chain;

bool SupportsFilterTextures()
{
    return AreRenderTexturesUsable() && GetGraphicsCaps().npotRT != kNPOTNone;
}

int ComponentIndex(Object* object)
{
    // An object without a place among components gets -1, which sorts it ahead of real indices.
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Component)))
        return -1;
    Component& component = static_cast<Component&>(*object);
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
}

void InsertInOrder(std::vector<ImageFilter>& filters, const ImageFilter& filter)
{
    // Indices 1 and 3 with a new 2 become 1, 2, 3. An equal index goes behind those already there,
    // so filters of one component keep the order they were added in.
    const int index = ComponentIndex(filter.filterObj);
    auto position = filters.begin();
    for (auto it = filters.begin(); it != filters.end(); ++it)
        if (ComponentIndex(it->filterObj) <= index)
            position = it + 1;
    filters.insert(position, filter);
}

void RemoveFrom(std::vector<ImageFilter>& filters, Object* object, ImageFilterInvoker* invoker)
{
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                 [&](const ImageFilter& f) { return f.filterObj == object && f.invoker == invoker; }),
                  filters.end());
}

void DiscardUnlessBackBuffer(GfxDevice& device, RenderSurfaceHandle surface)
{
    // A texture's old pixels are given up before the filter runs, so a filter has to write the
    // whole target and cannot blend over what was there.
    if (surface != nullptr && surface != device.GetBackBufferColorSurface() &&
        surface != device.GetBackBufferDepthSurface())
        device.DiscardContents(surface);
}
} // namespace

RenderTexture* GetImageFilterTexture(bool depth, bool hdr, bool linear, int antiAliasing, bool halfWidth,
                                     bool halfHeight)
{
    GfxDevice& device = GetGfxDevice();
    const int format = hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
    // sRGB conversion applies only to LDR textures in linear colour space; HDR ones hold linear
    // values.
    const int readWrite = linear && !hdr ? kTempBufferReadWriteSRGB : kTempBufferReadWriteLinear;
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(
        halfWidth ? -2 : -1, halfHeight ? -2 : -1, depth ? kDepthFormat24 : kDepthFormatNone, format, 0, readWrite,
        antiAliasing);
    if (texture != nullptr)
        texture->ApplyTexelSizeFlip(true);
    return texture;
}

void ReleaseImageFilterTexture(RenderTexture* texture)
{
    if (texture != nullptr)
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}

bool IsInsideImageFilter()
{
    return g_Chain.insideFilter;
}

RenderTexture* GetImageFilterChainSource()
{
    return g_Chain.source;
}

RenderTexture* GetImageFilterChainDestination()
{
    return g_Chain.destination;
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    InsertInOrder(filter.opaque ? m_OpaqueFilters : m_Filters, filter);
}

void ImageFilters::RemoveImageFilter(Object* filter, ImageFilterInvoker* invoker)
{
    RemoveFrom(m_OpaqueFilters, filter, invoker);
    RemoveFrom(m_Filters, filter, invoker);
}

void ImageFilters::PrepareImageFilters(bool force, bool hdr, int antiAliasing)
{
    // A chain prepared before and never finished gives its textures back first.
    ReleaseChainTextures();
    if (IsEmpty() && !force)
        return;
    if (!SupportsFilterTextures())
    {
        if (!g_ReportedNoRenderTextures)
        {
            g_ReportedNoRenderTextures = true;
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        }
        return;
    }
    const bool linear = IsLinearColorSpace();
    // Taken before the loop can lower hdr: the scene still needs the full range in A, while B
    // receives the opaque filters' output, which is LDR once one of them has transformed it.
    m_TextureA = GetImageFilterTexture(true, hdr, linear, antiAliasing);
    for (const ImageFilter& filter : m_OpaqueFilters)
        if (filter.transformsToLDR)
            hdr = false;
    m_TextureB = GetImageFilterTexture(false, hdr, linear, antiAliasing);
}

void ImageFilters::ReleaseChainTextures()
{
    // The final texture may be A or B itself and must not outlive their release.
    if (m_FinalTexture != nullptr && (m_FinalTexture == m_TextureA || m_FinalTexture == m_TextureB))
        m_FinalTexture = nullptr;
    ReleaseImageFilterTexture(m_TextureA);
    ReleaseImageFilterTexture(m_TextureB);
    m_TextureA = m_TextureB = nullptr;
}

RenderTexture* ImageFilters::GetCameraTargetTexture(bool opaqueStage, int stage) const
{
    // Has to agree with the choices in RenderImageFilters: what is drawn after the opaque filters
    // must land on top of their output in B.
    if (!m_OpaqueFilters.empty() && (!m_Filters.empty() || opaqueStage) && (opaqueStage || stage != 1))
        return m_TextureB;
    return m_TextureA;
}

void ImageFilters::RenderImageFilters(RenderTexture* destination, bool opaqueStage, int stage, bool grabbed,
                                      bool hdr)
{
    if (!SupportsFilterTextures())
        return;
    GfxDevice& device = GetGfxDevice();
    m_FinalTexture = RenderTexture::GetActive();
    const bool opaqueList = stage == 1;
    // A copy, so a filter that adds or removes filters while it runs does not disturb this loop.
    const std::vector<ImageFilter> filters = opaqueList ? m_OpaqueFilters : m_Filters;
    const bool linear = IsLinearColorSpace();

    RenderTexture* source;
    if (opaqueList)
    {
        source = m_TextureA;
        if ((!m_Filters.empty() && !grabbed) || opaqueStage)
            destination = m_TextureB;
    }
    else
        source = !m_OpaqueFilters.empty() && (!m_Filters.empty() || opaqueStage) && (opaqueStage || !grabbed)
                     ? m_TextureB
                     : m_TextureA;

    // A filter may render another camera with a chain of its own; the outer chain's state is put
    // back at the end.
    const ChainState saved = g_Chain;
    g_Chain = {false, source, destination};

    RenderTexture* temporary = nullptr;
    bool chainHDR = hdr;
    const size_t count = filters.size();
    for (size_t i = 0; i < count; ++i)
    {
        const ImageFilter& filter = filters[i];
        bool turnedToLDR = false;
        // Say filter 1 of 0..2 is marked. Filter 0 wrote HDR texture H and left A as the
        // temporary; A now goes back to the pool and the LDR texture takes over its member, so the
        // release at the end still finds it. After the filter, H is released too.
        if (filter.transformsToLDR && chainHDR)
        {
            RenderTexture* ldr = GetImageFilterTexture(false, false, linear, 1);
            if (temporary != nullptr)
            {
                ReleaseImageFilterTexture(temporary);
                if (temporary == m_TextureA)
                    m_TextureA = ldr;
                else if (temporary == m_TextureB)
                    m_TextureB = ldr;
            }
            temporary = ldr;
            chainHDR = false;
            turnedToLDR = true;
        }
        const bool last = i + 1 == count;
        // With three filters and no LDR step the path is A to T, T to A, A to destination: one
        // temporary is enough, and a single filter needs none.
        if (!last && temporary == nullptr)
            temporary = GetImageFilterTexture(false, chainHDR, linear, 1);
        RenderTexture* target = last ? destination : temporary;

        g_Chain.insideFilter = true;
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        GetFilterTargetSurfaces(target, color, depth);
        DiscardUnlessBackBuffer(device, color);
        DiscardUnlessBackBuffer(device, depth);
        if (filter.invoker != nullptr && filter.filterObj != nullptr)
            filter.invoker->RenderImage(*filter.filterObj, source, target);
        g_Chain.insideFilter = false;

        if (last)
            break;
        // Ping-pong: this output is the next input.
        RenderTexture* oldSource = source;
        source = target;
        if (turnedToLDR)
        {
            if (oldSource != m_TextureA && oldSource != m_TextureB)
                ReleaseImageFilterTexture(oldSource);
            temporary = nullptr;
        }
        else
        {
            // The recycled texture gets the same flip call as a fresh one from
            // GetImageFilterTexture.
            if (oldSource != nullptr)
                oldSource->ApplyTexelSizeFlip(true);
            temporary = oldSource;
        }
    }

    // With no regular filter to carry it on, the picture is still in the source and has to be
    // copied out.
    if (!opaqueList && opaqueStage && filters.empty())
    {
        BlitTexture(source, destination);
        m_FinalTexture = destination;
    }
    else if (!filters.empty())
        m_FinalTexture = destination;

    if (temporary != nullptr && temporary != m_TextureA && temporary != m_TextureB)
        ReleaseImageFilterTexture(temporary);
    if (source != nullptr && source != m_TextureA && source != m_TextureB && source != temporary)
        ReleaseImageFilterTexture(source);
    // After the opaque stage A and B stay taken, since the regular stage reads one of them.
    if (!opaqueList)
    {
        if (m_FinalTexture == m_TextureB)
            m_FinalTexture = nullptr;
        ReleaseImageFilterTexture(m_TextureA);
        ReleaseImageFilterTexture(m_TextureB);
        m_TextureA = m_TextureB = nullptr;
    }

    device.SetSRGBWrite(false);
    g_Chain = saved;
}
