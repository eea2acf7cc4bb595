/*
 * Keeps a list of flare sources and, for each registered camera, a parallel list of brightnesses,
 * so that a handle is an index into both. Sources arrive through AddFlare and UpdateFlare, called
 * by flare components directly and by lights through the functions installed in the light
 * services. RenderFlares works on the current camera: it has Update fade the brightnesses towards
 * what VisibilityTarget reports, then RenderFlare writes one quad per flare element in view space.
 * The manager and its material are shared by the process and made on demand, while code that frees
 * a slot only looks the manager up.
 */
#include "Runtime/camera/flares/FlareManager.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/flares/Flare.h"
#include "Runtime/camera/lights/LightServices.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/ColoredTexturedVertex.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// How far a directional source is looked for.
constexpr float kDirectionalRayLength = 10000.0f;

std::unique_ptr<FlareManager> g_FlareManager;
// Resolved at each use; when that yields null, GetFlareMaterial makes another.
PPtr<Material> g_FlareMaterial;
FlareRaycastFunction g_Raycast = nullptr;

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5, so 128. The clamp comes first because
// converting a float outside the byte's range is undefined, and a brightness above 1 can push a
// colour there.
UInt8 FlareUnitToByte(float value)
{
    return static_cast<UInt8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

ColorRGBA32 ToBytes(const ColorRGBAf& color)
{
    return ColorRGBA32(FlareUnitToByte(color.r), FlareUnitToByte(color.g), FlareUnitToByte(color.b),
                       FlareUnitToByte(color.a));
}

// The bounds are exclusive, so a source exactly on the edge counts as outside, as does a NaN
// coordinate, which fails the comparisons.
bool InsideViewport(const Vector3f& v)
{
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

// 1 when the camera sees the source, 0 when it is off screen or hidden.
float VisibilityTarget(Camera& camera, const FlareEntry& entry)
{
    const Vector3f eye = camera.GetPosition();
    const CameraProjection& projection = camera.GetProjection();
    Vector3f v;
    if (entry.directional)
    {
        projection.WorldToViewportPoint(eye + entry.position, v);
        if (!InsideViewport(v))
            return 0.0f;
    }
    else
    {
        projection.WorldToViewportPoint(entry.position, v);
        // Written as a negated less-than so that a NaN depth also counts as not seen.
        if (!(v.z < camera.GetFar()) || !InsideViewport(v))
            return 0.0f;
    }
    if (g_Raycast == nullptr)
        return 1.0f;
    // The ray test takes the layers that can hide the source, the complement of the ignored ones:
    // 6 (layers 1 and 2) becomes 0xFFFFFFF9.
    const UInt32 mask = ~entry.ignoreLayers;
    if (entry.directional)
        return g_Raycast(eye, -entry.position, kDirectionalRayLength, mask) ? 0.0f : 1.0f;
    // The ray stops at the source, so something behind it does not hide it.
    const Vector3f toSource = entry.position - eye;
    const float distance = Magnitude(toSource);
    return g_Raycast(eye, NormalizeSafe(toSource), distance, mask) ? 0.0f : 1.0f;
}

// Installed into the light services.
int AddFlareForLight()
{
    return GetFlareManager().AddFlare();
}

void UpdateFlareForLight(int handle, int flare, const Vector3f& position, bool directional, float brightness,
                         const ColorRGBAf& color, float fadeSpeed, UInt32 layerMask, UInt32 ignoreLayers)
{
    GetFlareManager().UpdateFlare(handle, flare, position, directional, brightness, color, fadeSpeed, layerMask,
                                  ignoreLayers);
}

void DeleteFlareForLight(int handle)
{
    // Looks the manager up without making one: a light torn down after DestroyFlareManager must
    // not bring a new manager to life just to free a slot.
    if (FlareManager* manager = GetFlareManagerPtr())
        manager->DeleteFlare(handle);
}
} // namespace

// Takes the lowest free slot before growing the list. Both paths keep each camera's brightness
// list as long as m_Entries, which the unchecked index in the loop relies on.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].used)
            continue;
        // Only the flag and the brightnesses are reset; the other fields hold the former source's
        // values until the caller's UpdateFlare.
        m_Entries[i].used = true;
        for (auto& camera : m_Brightness)
            camera.second[i] = 0.0f;
        return static_cast<int>(i);
    }
    m_Entries.push_back(FlareEntry());
    for (auto& camera : m_Brightness)
        camera.second.push_back(0.0f);
    return static_cast<int>(m_Entries.size() - 1);
}

void FlareManager::UpdateFlare(int handle, int flareInstanceID, const Vector3f& position, bool directional,
                               float brightness, const ColorRGBAf& color, float fadeSpeed, UInt32 layerMask,
                               UInt32 ignoreLayers)
{
    if (handle < 0 || static_cast<size_t>(handle) >= m_Entries.size())
        return;
    FlareEntry& entry = m_Entries[static_cast<size_t>(handle)];
    entry.flare = flareInstanceID;
    entry.position = position;
    entry.directional = directional;
    entry.brightness = brightness;
    entry.color = color;
    entry.fadeSpeed = fadeSpeed;
    entry.layerMask = layerMask;
    entry.ignoreLayers = ignoreLayers;
}

// Nothing is moved or erased, so the handles of other sources stay valid; Update and RenderFlares
// skip the slot from now on.
void FlareManager::DeleteFlare(int handle)
{
    if (handle >= 0 && static_cast<size_t>(handle) < m_Entries.size())
        m_Entries[static_cast<size_t>(handle)].used = false;
}

void FlareManager::AddCamera(const Camera& camera)
{
    // Assigned afresh, so a camera coming back starts every flare dark.
    m_Brightness[camera.GetInstanceID()] = std::vector<float>(m_Entries.size(), 0.0f);
}

void FlareManager::RemoveCamera(int cameraInstanceID)
{
    m_Brightness.erase(cameraInstanceID);
}

bool FlareManager::HasCamera(const Camera& camera) const
{
    return m_Brightness.count(camera.GetInstanceID()) != 0;
}

const std::vector<float>* FlareManager::GetBrightness(const Camera& camera) const
{
    auto found = m_Brightness.find(camera.GetInstanceID());
    return found != m_Brightness.end() ? &found->second : nullptr;
}

void FlareManager::Update()
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    auto found = m_Brightness.find(camera->GetInstanceID());
    if (found == m_Brightness.end())
        return;
    std::vector<float>& brightness = found->second;
    const CameraSetupServices& services = GetCameraSetupServices();
    // Outside play every update is one whole step.
    const float delta = IsGameRunning() ? (services.deltaTime != nullptr ? services.deltaTime() : 0.0f) : 1.0f;
    for (size_t i = 0; i < m_Entries.size() && i < brightness.size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        // A source whose own layer is among the ignored ones keeps its brightness as it is. The
        // same holds for a default entry, whose ignoreLayers has all bits set, until UpdateFlare
        // fills it.
        if (!entry.used || (entry.layerMask & ~entry.ignoreLayers) == 0)
            continue;
        const float step = entry.fadeSpeed * delta;
        const float target = VisibilityTarget(*camera, entry);
        float& b = brightness[i];
        if (target > b)
            b = std::min(b + step, 1.0f);
        else if (target < b)
            b = std::max(b - step * 0.5f, 0.0f);
    }
}

void FlareManager::RenderFlares()
{
    Material* material = GetFlareMaterial();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (material == nullptr || material->GetShader() == nullptr || camera == nullptr)
        return;
    // Each call advances the fade by one step. Without a material or shader the function has
    // already returned, so the brightnesses stand still too.
    Update();
    const std::vector<float>* brightness = GetBrightness(*camera);
    if (brightness == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // The flares are written in view space; the projection stays the camera's.
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const Texture* previous = nullptr;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < m_Entries.size() && i < brightness->size(); ++i)
    {
        const FlareEntry& entry = m_Entries[i];
        const float b = (*brightness)[i];
        if (!entry.used || !(b > 0.0f))
            continue;
        // Looked up by ID on each draw, so an ID that no longer leads to a Flare just skips the
        // entry.
        Flare* flare = dynamic_cast<Flare*>(DerefInstanceID(entry.flare));
        if (flare == nullptr)
            continue;
        Texture* texture = flare->GetTexture();
        if (texture == nullptr)
            continue;
        // A directional source has no position, so it is placed against its direction at twice the
        // near distance. That distance does not affect its size on screen, because RenderFlare
        // scales the quads with depth.
        const Vector3f p = entry.directional
                               ? -worldToCamera.MultiplyVector3(entry.position) * (2.0f * camera->GetNear())
                               : worldToCamera.MultiplyPoint3(entry.position);
        // The texture is set before the pass is applied, and neighbouring entries with the same
        // texture share one pass. Null textures were skipped above, so the first flare to get here
        // always applies it.
        if (texture != previous)
        {
            Tintora::SetGlobalTexture("_FlareTexture", texture);
            channels = material->SetPassWithShader(0, material->GetShader(), 0);
            previous = texture;
        }
        if (channels != nullptr)
            RenderFlare(*flare, p, b * entry.brightness, entry, *channels);
    }
    // The early returns all come before the matrices are replaced, so this is the one place that
    // has to restore them.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void FlareManager::RenderFlare(Flare& flare, const Vector3f& p, float intensity, const FlareEntry& entry,
                               const ChannelAssigns& channels)
{
    float hx = 0.0f, hy = 0.0f;
    flare.GetInset(hx, hy);
    float dx = 1.0f, dy = 0.0f;
    const float squared = p.x * p.x + p.y * p.y;
    // Close to the view axis the direction is undefined and the division could be by zero, so (1,
    // 0) stays in use.
    if (squared > 1e-5f)
    {
        const float length = std::sqrt(squared);
        dx = p.x / length;
        dy = p.y / length;
    }
    if (flare.m_UseFog)
    {
        if (const RenderSettings* settings = GetRenderSettingsPtr())
            intensity *= 1.0f - settings->FogFactorAt(p.z);
    }
    const size_t count = flare.m_Elements.size();
    if (count == 0)
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* memory = nullptr;
    const UInt32 vertexCount = static_cast<UInt32>(4 * count);
    // Checked before the chunk is requested because vertexCount may have wrapped: 0x40000000
    // elements times 4 is 0 in 32 bits.
    if (count > 0xFFFFFFFFu / 4 ||
        !vbo.GetChunk(kColoredTexturedVertexChannels, vertexCount, 0, kDrawQuads, &memory, nullptr))
        return;
    ColoredTexturedVertex* out = static_cast<ColoredTexturedVertex*>(memory);
    for (const FlareElement& element : flare.m_Elements)
    {
        const Rectf rect = FlareImageRect(flare.m_TextureLayout, element.m_ImageIndex, hx, hy);
        const float x0 = rect.x, x1 = rect.x + rect.width;
        const float y0 = rect.y, y1 = rect.y + rect.height;
        // Elements lie on the line from the source through the screen centre: position 0 is the
        // source, 1 the centre, 2 the mirrored point. With p.x = 2, position 1.5 gives -0.5 * 2 =
        // -1.
        const float along = 1.0f - element.m_Position;
        const Vector3f c(along * p.x, along * p.y, p.z);
        // Scaling with depth cancels the perspective shrink, so the size on screen does not depend
        // on distance. Size 20 at a depth of 10 makes a half side of 2 units, or 1 with m_Zoom and
        // an intensity of 0.5.
        const float h = element.m_Size * p.z * (element.m_Zoom ? intensity * 0.01f : 0.01f);
        // (ax, ay) is the offset to one corner, and the others are its quarter turns. Unrotated,
        // it is (h, h), an upright square. Rotated, a corner points along the line to the centre,
        // and 1.4 approximates the half diagonal so that the size stays about the same.
        const float ax = element.m_Rotate ? dx * 1.4f * h : h;
        const float ay = element.m_Rotate ? dy * 1.4f * h : h;
        ColorRGBAf color = element.m_Color;
        if (element.m_UseLightColor)
        {
            // With the light's colour, dimming depends on m_Fade: an element without it keeps full
            // colour until the brightness reaches 0 and RenderFlares skips the flare.
            color = color * entry.color;
            if (element.m_Fade)
                color = color * intensity;
        }
        else
        {
            color = color * intensity;
        }
        const ColorRGBA32 bytes = ToBytes(color);
        *out++ = ColoredTexturedVertex{Vector3f(c.x - ax, c.y - ay, c.z), bytes, x1, 1.0f - y0};
        *out++ = ColoredTexturedVertex{Vector3f(c.x + ay, c.y - ax, c.z), bytes, x0, 1.0f - y0};
        *out++ = ColoredTexturedVertex{Vector3f(c.x + ax, c.y + ay, c.z), bytes, x0, 1.0f - y1};
        *out++ = ColoredTexturedVertex{Vector3f(c.x - ay, c.y + ax, c.z), bytes, x1, 1.0f - y1};
    }
    // The chunk is released with the number of vertices written, four per element, before it is
    // drawn.
    vbo.ReleaseChunk(vertexCount, 0);
    vbo.DrawChunk(channels);
}

FlareManager& GetFlareManager()
{
    if (!g_FlareManager)
    {
        // The result is not needed here: if the shader is not found yet, RenderFlares asks for the
        // material again.
        GetFlareMaterial();
        g_FlareManager = std::make_unique<FlareManager>();
    }
    return *g_FlareManager;
}

FlareManager* GetFlareManagerPtr()
{
    return g_FlareManager.get();
}

// Clears the material pointer as well, so a later GetFlareManager starts over with a new manager
// and material.
void DestroyFlareManager()
{
    g_FlareManager.reset();
    if (Material* material = g_FlareMaterial.Resolve())
        DestroyObjectAndFree(material);
    g_FlareMaterial = PPtr<Material>();
}

Material* GetFlareMaterial()
{
    if (Material* material = g_FlareMaterial.Resolve())
        return material;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Flare") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kHideAndDontSave);
    g_FlareMaterial = material;
    return material;
}

void SetFlareRaycastFunction(FlareRaycastFunction raycast)
{
    g_Raycast = raycast;
}

void InstallLightFlareServices()
{
    // Starts from the current services so that the entries other than these three keep their
    // values.
    LightServices services = GetLightServices();
    services.addFlare = &AddFlareForLight;
    services.updateFlare = &UpdateFlareForLight;
    services.deleteFlare = &DeleteFlareForLight;
    SetLightServices(&services);
}
