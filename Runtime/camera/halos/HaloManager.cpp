/*
 * Keeps a list of halo entries, ordered by handle, and turns the visible ones into a single
 * triangle strip per render. Components and lights change the list through handles; lights get
 * there through the three free functions that InstallLightHaloServices plugs into the light
 * services. Drawing transforms each entry into view space, asks HaloColorAtDepth whether and how
 * strongly it shows, and has WriteHaloVertices append its vertices. The material is shared by all
 * managers and stays until DestroyHaloMaterial.
 */
#include "Runtime/camera/halos/HaloManager.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lights/LightServices.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(HaloManager)
IMPLEMENT_OBJECT_SERIALIZE(HaloManager)

namespace
{
constexpr int kHaloRenderQueue = 3000;

PPtr<Material> g_HaloMaterial;

int AddHaloForLight()
{
    // Without a manager the light gets 0, a handle AddHalo does not give out because it starts at
    // 1.
    HaloManager* manager = GetHaloManagerPtr();
    return manager != nullptr ? manager->AddHalo() : 0;
}

void UpdateHaloForLight(int handle, const Vector3f& position, const ColorRGBA32& color, float size, UInt32 layerMask)
{
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->UpdateHalo(handle, position, color, size, layerMask);
}

void DeleteHaloForLight(int handle)
{
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->DeleteHalo(handle);
}

// Each channel times (k + 1) / 256.
ColorRGBA32 ScaleColor(const ColorRGBA32& c, int k)
{
    // k = 255 gives a factor of 256 and leaves the channel exact; k = 127 turns 200 into (200 *
    // 128) >> 8 = 100.
    const int f = k + 1;
    return ColorRGBA32(static_cast<UInt8>((c.r * f) >> 8), static_cast<UInt8>((c.g * f) >> 8),
                       static_cast<UInt8>((c.b * f) >> 8), static_cast<UInt8>((c.a * f) >> 8));
}
} // namespace

HaloManager::~HaloManager()
{
    if (m_Registered)
    {
        // The render manager may already be gone when the scene's managers are torn down, hence
        // the pointer test.
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RemoveRenderable(this);
    }
}

void HaloManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeAfterLoad(mode);
    RenderManager& manager = GetRenderManager();
    // Awoken again, it must not be drawn twice.
    if (m_Registered)
        manager.RemoveRenderable(this);
    manager.AddRenderable(kHaloRenderQueue, this);
    m_Registered = true;
}

int HaloManager::AddHalo()
{
    // The last entry has the highest handle, so adding 1 keeps handles unique. Deleting the last
    // entry frees its number for reuse: with 1 and 3 held, deleting 3 makes the next handle 2. A
    // holder must therefore forget its handle once it has deleted it.
    const int handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    HaloEntry entry;
    entry.handle = handle;
    m_Halos.push_back(entry);
    return handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size,
                             UInt32 layerMask)
{
    for (HaloEntry& entry : m_Halos)
    {
        if (entry.handle != handle)
            continue;
        entry.position = position;
        entry.color = color;
        entry.size = size;
        entry.layerMask = layerMask;
        return;
    }
}

void HaloManager::DeleteHalo(int handle)
{
    // Erasing shifts the later entries down without reordering them, which AddHalo relies on when
    // it reads the highest handle from the back. An unknown handle is ignored.
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const HaloEntry& e) { return e.handle == handle; });
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

bool HaloColorAtDepth(float viewZ, float size, const ColorRGBA32& color, ColorRGBA32& out)
{
    // On false, out is left unwritten. This test also keeps a size of zero or less away from the
    // division below, since the fading range is then empty.
    if (viewZ > -size)
        return false;
    out = color;
    if (viewZ > -2.0f * size)
    {
        // Size 1 at depth -1.5 gives 255 * 0.5 = 127.5, rounded to 128, so ScaleColor multiplies
        // by 129 / 256 and a red of 200 becomes 100. The clamp holds k in range against rounding
        // at either end.
        const int k = static_cast<int>(std::lround(255.0f * (-viewZ / size - 1.0f)));
        out = ScaleColor(color, std::clamp(k, 0, 255));
    }
    return true;
}

void WriteHaloVertices(const Vector3f& v, float s, const ColorRGBA32& c, ColoredTexturedVertex* out)
{
    // The centre is raised towards the eye so the disc reads as a soft dome.
    const ColoredTexturedVertex centre{Vector3f(v.x, v.y, v.z + 0.333f * s), c, 0.5f, 0.5f};
    auto rim = [&](float dx, float dy, float u, float w) {
        return ColoredTexturedVertex{Vector3f(v.x + dx, v.y + dy, v.z), c, u, w};
    };
    // The rim walks the corners and edge middles of a square with side 2s and repeats its first
    // point to close the ring. Rim, centre, rim makes a real triangle, while centre, rim, centre
    // has no area. The doubled centres at both ends make the triangles leading to the next halo
    // empty too.
    const ColoredTexturedVertex strip[kHaloStripVertices] = {
        centre, centre, rim(-s, 0, 0, 0.5f), centre, rim(-s, -s, 0, 0),     centre, rim(0, -s, 0.5f, 0),
        centre, rim(s, -s, 1, 0),           centre, rim(s, 0, 1, 0.5f),    centre, rim(s, s, 1, 1),
        centre, rim(0, s, 0.5f, 1),         centre, rim(-s, s, 0, 1),      centre, rim(-s, 0, 0, 0.5f),
        centre, centre,
    };
    std::copy(strip, strip + kHaloStripVertices, out);
}

void HaloManager::RenderRenderable(const CullingOutput& culling)
{
    if (m_Halos.empty() || culling.replacementShader != nullptr)
        return;
    Material* material = GetHaloMaterial();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (material == nullptr || material->GetShader() == nullptr || camera == nullptr)
        return;
    // The limit counts entries from the front of the list before any visibility test, so hidden
    // halos use it up as well.
    const size_t count = std::min(m_Halos.size(), kMaxDrawnHalos);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* memory = nullptr;
    // Space is reserved for the worst case, since the number of visible halos is known only after
    // the loop.
    if (!vbo.GetChunk(kColoredTexturedVertexChannels, static_cast<UInt32>(kHaloStripVertices * count), 0,
                      kDrawTriangleStrip, &memory, nullptr))
        return;
    ColoredTexturedVertex* out = static_cast<ColoredTexturedVertex*>(memory);
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const UInt32 cullingMask = camera->GetCullingMask();
    UInt32 written = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const HaloEntry& entry = m_Halos[i];
        const Vector3f v = worldToCamera.MultiplyPoint3(entry.position);
        const float s = entry.size;
        ColorRGBA32 color;
        // The mask is tested first; color is set only when HaloColorAtDepth returns true, so
        // nothing below may run otherwise.
        if ((entry.layerMask & cullingMask) == 0 || !HaloColorAtDepth(v.z, s, entry.color, color))
            continue;
        WriteHaloVertices(v, s, color, out + written);
        // Advances only for halos that were written, which leaves no gaps in the strip.
        written += kHaloStripVertices;
    }
    // The chunk is handed back even when nothing was written, so this must stay ahead of the early
    // return.
    vbo.ReleaseChunk(written, 0);
    if (written == 0)
        return;
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    // The strip is written in view space.
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    // Without channels the draw is skipped, but the matrices are still restored below.
    if (const ChannelAssigns* channels = material->SetPassWithShader(0, material->GetShader(), 0))
        vbo.DrawChunk(*channels);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

HaloManager* GetHaloManagerPtr()
{
    return dynamic_cast<HaloManager*>(GetManagerPtrFromSlot(kHaloManagerSlot));
}

Material* GetHaloMaterial()
{
    // A failed shader lookup is not remembered, so a later call tries again; after a success the
    // same material is returned for as long as it resolves.
    if (Material* material = g_HaloMaterial.Resolve())
        return material;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Halo") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kHideAndDontSave);
    g_HaloMaterial = material;
    return material;
}

void DestroyHaloMaterial()
{
    if (Material* material = g_HaloMaterial.Resolve())
        DestroyObjectAndFree(material);
    g_HaloMaterial = PPtr<Material>();
}

void InstallLightHaloServices()
{
    // Starts from a copy of the current services so that the entries not replaced here keep their
    // values.
    LightServices services = GetLightServices();
    services.addHalo = &AddHaloForLight;
    services.updateHalo = &UpdateHaloForLight;
    services.deleteHalo = &DeleteHaloForLight;
    SetLightServices(&services);
}
