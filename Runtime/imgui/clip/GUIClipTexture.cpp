/*
 * Hides GUI drawing outside a rectangle by turning that rectangle into a matrix for looking up a
 * small alpha mask, which the graphics device receives as a builtin parameter. The mask, three
 * materials and the current rectangle sit in one shared static object. Creating a material also
 * makes sure the mask exists and is set globally. Cleanup empties the handles, and a later request
 * builds the objects again.
 */
#include "Runtime/imgui/clip/GUIClipTexture.h"

#include "Runtime/camera/gui/GUIDrawBatch.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int kClipTextureSize = 16;

struct ClipResources
{
    Rectf clipRect = Rectf(0, 0, 1, 1);
    PPtr<Texture2D> texture;
    PPtr<Material> blend, text, blit;
};

ClipResources& Resources()
{
    static ClipResources resources;
    return resources;
}

// Of 16 texels a side, 0 and 15 are transparent and 1 to 14 opaque. With clamped addressing,
// coordinates outside the texture therefore read 0 too.
void ClipTexturePixel(UInt8* pixel, int x, int y, int width, int height)
{
    *pixel = x != 0 && y != 0 && x != width - 1 && y != height - 1 ? 255 : 0;
}

// The handle is resolved at each call, so a material destroyed elsewhere is made again. A missing
// shader is not remembered: the next call looks it up anew.
Material* MaterialOf(PPtr<Material>& kept, const char* shaderName)
{
    if (Material* material = kept.Resolve())
        return material;
    InitializeGUIClipTexture();
    Shader* shader = GetBuiltinResourceManager().GetResource<Shader>(shaderName);
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kHideAndDontSave);
    kept = material;
    return material;
}

float ClipScale(float side)
{
    return side <= 0.0f ? std::numeric_limits<float>::infinity() : 0.875f / side;
}
} // namespace

void InitializeGUIClipTexture()
{
    ClipResources& resources = Resources();
    Texture2D* texture = resources.texture.Resolve();
    if (texture == nullptr)
    {
        texture = CreateTextureFromCallback(kClipTextureSize, kClipTextureSize, TextureFormat::Alpha8,
                                            &ClipTexturePixel, false);
        // Point sampling keeps the clip edge hard; blending neighbouring texels would fade the
        // alpha near the border.
        texture->GetSettings().m_FilterMode = kTexFilterPoint;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        texture->ApplySettings();
        resources.texture = texture;
    }
    Tintora::SetGlobalTexture("_GUIClipTexture", texture);
}

Texture2D* GetGUIClipTexture()
{
    return Resources().texture.Resolve();
}

Matrix4x4f CalculateGUIClipMatrix(const Rectf& r)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = ClipScale(r.width);
    m.Get(1, 1) = ClipScale(r.height);
    // For x 100 and width 200 the offset is 0.0625 - 0.4375 = -0.375, so pixel 100 lands on 0.0625
    // and pixel 300 on 0.9375.
    m.Get(0, 3) = 0.0625f - r.x * m.Get(0, 0);
    m.Get(1, 3) = 0.0625f - r.y * m.Get(1, 1);
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    return m;
}

void SetGUIClipRect(const Rectf& r)
{
    Resources().clipRect = r;
    if (IsGfxDeviceCreated())
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(kGUIClipTextureMatrixParam, CalculateGUIClipMatrix(r));
}

const Rectf& GetGUIClipRect()
{
    return Resources().clipRect;
}

void IntersectRect(Rectf& a, const Rectf& b)
{
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    // Spans 0..100 and 150..200 give 100 - 150 = -50, raised to 0. All results are computed before
    // a is overwritten, since each needs its old values.
    const float width = std::max(0.0f, std::min(a.x + a.width, b.x + b.width) - x);
    const float height = std::max(0.0f, std::min(a.y + a.height, b.y + b.height) - y);
    a = Rectf(x, y, width, height);
}

Material* GetGUIBlendMaterial()
{
    Material* material = MaterialOf(Resources().blend, "Internal-GUITextureClip.shader");
    AllowGUIDrawBatchMerging(material);
    return material;
}

Material* GetGUITextMaterial()
{
    Material* material = MaterialOf(Resources().text, "Internal-GUITextureClipText.shader");
    AllowGUIDrawBatchMerging(material);
    return material;
}

Material* GetGUIBlitMaterial()
{
    return MaterialOf(Resources().blit, "Internal-GUITextureBlit.shader");
}

void CleanupGUIClipResources()
{
    ClipResources& resources = Resources();
    for (PPtr<Material>* kept : {&resources.blend, &resources.text, &resources.blit})
    {
        if (Material* material = kept->Resolve())
        {
            // The merge permission is withdrawn while the pointer is still valid, before the
            // material is freed.
            DisallowGUIDrawBatchMerging(material);
            DestroyObjectAndFree(material);
        }
        *kept = PPtr<Material>();
    }
    if (Texture2D* texture = resources.texture.Resolve())
        DestroyObjectAndFree(texture);
    resources.texture = PPtr<Texture2D>();
}
