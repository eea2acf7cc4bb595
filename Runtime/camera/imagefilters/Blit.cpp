/*
 * Draws a source texture over a whole render target as one quad, with a given material or the
 * built-in copy material. Both blit functions follow the same path: open a device frame if none is
 * open, choose the target, bind the source, load a unit orthographic projection, then draw the
 * quad once per pass. The multi-tap variant also gives each texture unit its own shifted
 * coordinates. BindSource decides whether the image is upside down, and that answer must reach
 * every DrawQuad call.
 */
#include "Runtime/camera/imagefilters/Blit.h"

#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/DeviceMatrixState.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/textures/render/RenderTexture.h"

namespace
{
constexpr int kMaxBlitUnits = 8;

PPtr<Material> g_BlitCopyMaterial;

// Corners in quad order with their base coordinates.
const float kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Looked up at each use: the name table is remade when the shader runtime restarts.
ShaderPropertyID MainTexID()
{
    return Tintora::GetPropertyID("_MainTex");
}

// Begins a frame when the device is outside one; ends it on destruction.
class BlitFrameScope
{
public:
    // Only a scope that began the frame ends it, so a blit issued inside a running frame leaves
    // that frame open for its caller.
    explicit BlitFrameScope(GfxDevice& device) : m_Device(device)
    {
        if (!device.IsInsideFrame())
        {
            device.BeginFrame();
            m_Began = true;
        }
    }
    ~BlitFrameScope()
    {
        if (m_Began)
            m_Device.EndFrame();
    }
    bool IsValid() { return m_Device.IsValidState(); }

private:
    GfxDevice& m_Device;
    bool m_Began = false;
};

void SetBlitTarget(RenderTexture* destination)
{
    // Read before SetActiveBuffers replaces the active target, because the last argument depends
    // on the old one.
    RenderTexture* active = RenderTexture::GetActive();
    const bool antiAliased = active != nullptr && active->GetAntiAliasing() > 1;
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    GetFilterTargetSurfaces(destination, color, depth);
    RenderTexture::SetActiveBuffers(1, &color, depth, destination, 0, -1, antiAliased ? 2 : 0);
}

bool ActiveTargetIsAntiAliased()
{
    RenderTexture* active = RenderTexture::GetActive();
    return active != nullptr && active->GetAntiAliasing() > 1;
}

bool PassIsValid(Material& material, int pass)
{
    // -1 stands for all passes. A material with 3 passes accepts -1 to 2; anything else is
    // reported and the blit is dropped.
    if (pass == -1 || (pass >= 0 && pass < material.GetPassCount()))
        return true;
    ErrorString("Invalid pass number for Graphics.Blit");
    return false;
}

void DrawQuad(GfxDevice& device, bool flipped, bool setColor, Texture* source, int offsetCount,
              const Vector2f* offsets)
{
    device.ImmediateBegin(kPrimitiveQuads);
    if (setColor)
        device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    const float width = source != nullptr ? static_cast<float>(source->GetDataWidth()) : 1.0f;
    const float height = source != nullptr ? static_cast<float>(source->GetDataHeight()) : 1.0f;
    for (const auto& corner : kCorners)
    {
        const float u = corner[0];
        // Flipping swaps the bottom and top coordinates and leaves the corner positions alone, so
        // the quad's winding stays the same.
        const float v = flipped ? 1.0f - corner[1] : corner[1];
        if (offsets == nullptr)
            device.ImmediateTexCoordAll(u, v, 0.0f);
        else
        {
            // With offsets given, only the units below offsetCount get coordinates, and those past
            // the eighth are ignored.
            for (int unit = 0; unit < offsetCount && unit < kMaxBlitUnits; ++unit)
            {
                float du = 0.0f, dv = 0.0f;
                if (source != nullptr)
                {
                    // Offsets are in texels: 2 on a texture 256 wide shifts u by 2 / 256, about
                    // 0.0078. The vertical offset changes sign along with v, so a tap still lands
                    // on the same side of the image.
                    du = offsets[unit].x / width;
                    dv = (flipped ? -offsets[unit].y : offsets[unit].y) / height;
                }
                device.ImmediateTexCoord(unit, u + du, v + dv, 0.0f);
            }
        }
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

bool BindSource(Material& material, Texture* source)
{
    if (source == nullptr)
        return false;
    // A material without _MainTex is left as it is, but the orientation is still reported. A null
    // source binds nothing and counts as upright.
    if (material.HasProperty(MainTexID()))
        material.SetTexture(MainTexID(), source);
    // A negative texel height marks a texture stored upside down.
    return source->GetTexelSizeY() < 0.0f;
}
} // namespace

Material* GetBlitCopyMaterial()
{
    // The material is made on first use and shared from then on. While the shader cannot be found
    // the result is null, and BlitWithMaterial then draws nothing.
    if (Material* material = g_BlitCopyMaterial.Resolve())
        return material;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kHideAndDontSave);
    g_BlitCopyMaterial = material;
    return material;
}

void CleanupBlitCopyMaterial()
{
    if (Material* material = g_BlitCopyMaterial.Resolve())
        DestroyObjectAndFree(material);
    g_BlitCopyMaterial = PPtr<Material>();
}

void GetFilterTargetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    GfxDevice& device = GetGfxDevice();
    // Null means the back buffer. Returning here also means the depth replacement below applies
    // only to real render textures.
    if (texture == nullptr)
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        return;
    }
    // The surfaces are read just below, so a texture not yet created has to be created first.
    if (!texture->IsCreated())
        texture->Create();
    color = texture->GetColorSurface();
    depth = texture->GetDepthSurface();
    // The last filter depth-tests against the scene the camera drew.
    RenderTexture* source = GetImageFilterChainSource();
    // Depth is borrowed only when both sizes match, since colour and depth are bound together. A
    // 1280 x 720 source and a 640 x 360 destination keep the destination's own depth.
    if (IsInsideImageFilter() && texture == GetImageFilterChainDestination() && source != nullptr &&
        source->GetDataWidth() == texture->GetDataWidth() && source->GetDataHeight() == texture->GetDataHeight())
        depth = source->GetDepthSurface();
}

void BlitTexture(Texture* source, RenderTexture* destination)
{
    BlitWithMaterial(source, destination, GetBlitCopyMaterial(), -1, true);
}

void BlitWithMaterial(Texture* source, RenderTexture* destination, Material* material, int pass,
                      bool setTarget)
{
    // Checked before the frame scope and the target change, so a rejected call leaves the device
    // untouched.
    if (material == nullptr || !PassIsValid(*material, pass))
        return;
    GfxDevice& device = GetGfxDevice();
    BlitFrameScope frame(device);
    // Returning here still runs the scope's destructor, which ends a frame it began.
    if (!frame.IsValid())
        return;
    // Even a caller that asked to keep the current target gets destination set when the active one
    // is anti-aliased.
    if (ActiveTargetIsAntiAliased() || setTarget)
        SetBlitTarget(destination);
    const bool flipped = BindSource(*material, source);

    // Destroyed before frame, as locals go in reverse order, so its clean-up still falls inside
    // the frame.
    DeviceMatrixState matrices(device);
    LoadOrthoUnit(-1.0f, 100.0f, false, device);
    // With 3 passes, -1 runs 0, 1 and 2, while pass 1 gives the range from 1 up to but not
    // including 2.
    const int first = pass == -1 ? 0 : pass;
    const int end = pass == -1 ? material->GetPassCount() : pass + 1;
    for (int i = first; i < end; ++i)
    {
        material->SetPass(i);
        DrawQuad(device, flipped, true, source, 0, nullptr);
    }
}

void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, int offsetCount,
                  const Vector2f* offsets)
{
    // There is no pass argument here: every pass is drawn, and the target is always set.
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    BlitFrameScope frame(device);
    if (!frame.IsValid())
        return;
    SetBlitTarget(destination);
    const bool flipped = BindSource(*material, source);

    DeviceMatrixState matrices(device);
    LoadOrthoUnit(-1.0f, 100.0f, false, device);
    const ShaderPropertyID blurOffsetsID = Tintora::GetPropertyID("_BlurOffsets");
    // Only the first offset goes to the shader, in texels as given; the full set reaches it
    // through the texture coordinates. Without offsets it is zero.
    const Vector2f first = offsetCount > 0 && offsets != nullptr ? offsets[0] : Vector2f(0.0f, 0.0f);
    for (int i = 0; i < material->GetPassCount(); ++i)
    {
        // Set ahead of SetPass so that the pass is applied with these values. The fourth component
        // is 1 for an upside-down source and 0 otherwise.
        material->SetColor(blurOffsetsID, ColorRGBAf(first.x, first.y, 0.0f, flipped ? 1.0f : 0.0f));
        material->SetPass(i);
        DrawQuad(device, flipped, false, source, offsetCount, offsets);
    }
}
