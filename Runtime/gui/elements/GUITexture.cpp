/*
 * Draws a texture as a screen-space nine-slice through a hidden material that each element owns.
 * That material is built from the shared GUI material's shader after loading and whenever the
 * texture or colour is set; drawing rebuilds it when the texture's size or mip limit differs from
 * the cached values or the material is gone. Position, borders, inset and colour are read at draw
 * time and go into the vertices, so the material carries only the texture and its scale.
 */
#include "Runtime/gui/elements/GUITexture.h"

#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/camera/gui/GUITextureDrawing.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/DeviceMatrixState.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/ColoredTexturedVertex.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/base/Texture.h"

#include <algorithm>
#include <cmath>

namespace
{

// The shared material belongs to no single element, so it is released here and not in the
// destructor.
void CleanupGUITexture()
{
    CleanupGUITextureMaterial();
}

// Clamps before the cast, because converting an out-of-range float to a byte is undefined. Rounds
// half up: 0.5 becomes 127.5 + 0.5 = 128.
UInt8 ColorByte(float value)
{
    return static_cast<UInt8>(std::floor(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// A texture without mips reports 0, so a change of the global limit does not make its element
// rebuild.
int MipLimit(const Texture* texture)
{
    if (texture == nullptr)
        return Texture::GetMasterTextureLimit();
    return texture->HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
}
} // namespace

IMPLEMENT_CLASS_WITH_CALLBACKS(GUITexture, nullptr, nullptr, &CleanupGUITexture)
IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode)
    : GUIElement(label, mode), m_CachedMipLimit(Texture::GetMasterTextureLimit())
{
}

GUITexture::~GUITexture()
{
    ReleaseSheet();
}

void GUITexture::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_PixelInset = Rectf(0, 0, 0, 0);
}

void GUITexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The cache is filled before the build, so the first draw finds matching values and does not
    // build a second time.
    CacheTextureSize(m_Texture.Resolve());
    BuildPropertySheet();
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture.Resolve();
}

void GUITexture::CacheTextureSize(Texture* texture)
{
    m_CachedWidth = texture != nullptr ? texture->GetDataWidth() : 0;
    m_CachedHeight = texture != nullptr ? texture->GetDataHeight() : 0;
    m_CachedMipLimit = MipLimit(texture);
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = texture;
    CacheTextureSize(texture);
    BuildPropertySheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    BuildPropertySheet();
}

void GUITexture::SetBorders(int left, int right, int top, int bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

Material* GUITexture::GetSheetMaterial() const
{
    return m_Sheet.Resolve();
}

void GUITexture::ReleaseSheet()
{
    // Resolve gives null when there is no material or it is already gone, so a repeated call does
    // nothing.
    if (Material* sheet = m_Sheet.Resolve())
        DestroyObjectAndFree(sheet);
    m_Sheet = PPtr<Material>();
}

void GUITexture::BuildPropertySheet()
{
    Material* shared = GetGUITextureMaterial();
    Texture* texture = m_Texture.Resolve();
    // Returns before ReleaseSheet, so an existing material stays when there is nothing to build
    // from.
    if (shared == nullptr || texture == nullptr)
        return;
    ReleaseSheet();
    Material* sheet = Material::CreateMaterial(shared->GetShader(), kHideAndDontSave);
    if (sheet == nullptr)
        return;
    m_Sheet = sheet;
    ++m_SheetBuilds;
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    sheet->SetTexture(mainTex, texture);
    Vector2f scale(1, 1);
    GetGUITexturePaddingScale(*texture, scale);
    sheet->SetTextureScale(mainTex, scale);
    sheet->SetTextureOffset(mainTex, Vector2f(0, 0));
}

// Scale is a fraction of the camera rect centred on the position; the inset shifts the result and
// adds to its size. With a width of 800, p.x 0.5, s.x 0.25 and an inset of x 10, width 20, the
// left edge is 310 and the right one 530.
Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    const float cw = cameraRect.width, ch = cameraRect.height;
    const Rectf& inset = m_PixelInset;
    const float x = inset.x + cw * (p.x - s.x / 2);
    const float right = cw * (p.x + s.x / 2) + inset.x + inset.width;
    const float y = inset.y + ch * (p.y - s.y / 2);
    const float top = ch * (p.y + s.y / 2) + inset.y + inset.height;
    return Rectf(x, y, right - x, top - y);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = m_Texture.Resolve();
    if (texture == nullptr)
        return;
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        MipLimit(texture) != m_CachedMipLimit || m_Sheet.Resolve() == nullptr)
    {
        CacheTextureSize(texture);
        BuildPropertySheet();
    }
    // Resolved again, since the build above can return without a material; the next draw then
    // tries once more.
    Material* sheet = m_Sheet.Resolve();
    if (sheet == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    DeviceMatrixState saved(device);
    LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), device, true, false);
    device.SetWorldMatrix(Matrix4x4f::identity);

    const Rectf r = GetScreenRect(cameraRect);
    // Edges are rounded, not sizes, so elements that share an edge meet on the same pixel. From x
    // 10.4 and width 20.3 the edges are 10 and 31.
    const float x0 = RoundHalfUp(r.x), x1 = RoundHalfUp(r.x + r.width);
    const float y0 = RoundHalfUp(r.y), y1 = RoundHalfUp(r.y + r.height);
    const float texWidth = static_cast<float>(texture->GetDataWidth());
    const float texHeight = static_cast<float>(texture->GetDataHeight());
    // A border covers as many screen pixels as texels, so only the middle stretches: a left border
    // of 8 on a texture 64 wide ends at u 0.125.
    const float xs[4] = {x0, x0 + m_LeftBorder, x1 - m_RightBorder, x1};
    const float us[4] = {0.0f, m_LeftBorder / texWidth, 1.0f - m_RightBorder / texWidth, 1.0f};
    const float ys[4] = {y0, y0 + m_BottomBorder, y1 - m_TopBorder, y1};
    const float vs[4] = {0.0f, m_BottomBorder / texHeight, 1.0f - m_TopBorder / texHeight, 1.0f};
    const ColorRGBA32 color(ColorByte(m_Color.r), ColorByte(m_Color.g), ColorByte(m_Color.b), ColorByte(m_Color.a));

    DynamicVBO& vbo = device.GetDynamicVBO();
    // One chunk is drawn at most once, so each pass fills its own.
    for (int pass = 0; pass < sheet->GetPassCount(); ++pass)
    {
        const ChannelAssigns* channels = sheet->SetPass(pass);
        if (channels == nullptr)
            continue;
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        // The 4 x 4 grid has 16 vertices, and its nine cells of two triangles take 54 indices.
        if (!vbo.GetChunk(kColoredTexturedVertexChannels, 16, 54, kDrawIndexedTriangles, &vertexMemory, &indexMemory))
            return;
        WriteNineSliceGrid(static_cast<ColoredTexturedVertex*>(vertexMemory), static_cast<uint16_t*>(indexMemory), xs,
                           ys, us, vs, color);
        vbo.ReleaseChunk(16, 54);
        vbo.DrawChunk(*channels);
    }
}
