/*
 * Turns a texture and a screen rect into triangles and hands them to the GUI draw batch.
 * DrawGUITexture settles the material, then the main texture's scale, then has WriteGeometry fill
 * arrays on its stack with a plain quad or a nine-slice grid. The batch draws or copies that
 * geometry before it returns, so nothing here outlives the call. The one thing kept between calls
 * is the built-in material, made on first use and dropped by CleanupGUITextureMaterial.
 */
#include "Runtime/camera/gui/GUITextureDrawing.h"

#include "Runtime/camera/gui/GUIDrawBatch.h"

#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/core/math/PowerOfTwo.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/ColoredTexturedVertex.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/base/Texture.h"

#include <cmath>
#include <cstdint>

namespace
{
PPtr<Material> g_GUITextureMaterial;

// The quad or nine-slice grid of the draw.
void WriteGeometry(const GUITextureDraw& draw, const Texture& texture, ColoredTexturedVertex* vertices,
                   uint16_t* indices, uint32_t& vertexCount, uint32_t& indexCount)
{
    const Rectf& r = draw.screenRect;
    // Both edges are rounded, not the origin and the width, so rects that share an edge still
    // meet. From x 10.4 with width 5.3 the edges are 10 and 16, and a neighbour starting at 15.7
    // starts at 16 too.
    const float xMin = RoundHalfUp(r.x), xMax = RoundHalfUp(r.x + r.width);
    const float yMin = RoundHalfUp(r.y), yMax = RoundHalfUp(r.y + r.height);
    const Rectf& s = draw.sourceRect;
    const float uMin = s.x, uMax = s.x + s.width;
    const float vMin = s.y, vMax = s.y + s.height;
    // One non-zero border is enough for the grid: 4 by 4 vertices, and 9 cells of 6 indices, hence
    // 54.
    const bool sliced = draw.leftBorder != 0 || draw.rightBorder != 0 || draw.topBorder != 0 || draw.bottomBorder != 0;
    vertexCount = sliced ? 16 : 4;
    indexCount = sliced ? 54 : 6;
    if (!sliced)
    {
        // Screen y runs down while v here runs up, so yMax, the lower edge on screen, takes vMin.
        // The grid below pairs its rows the same way.
        vertices[0] = {Vector3f(xMin, yMax, 0), draw.color, uMin, vMin};
        vertices[1] = {Vector3f(xMax, yMax, 0), draw.color, uMax, vMin};
        vertices[2] = {Vector3f(xMin, yMin, 0), draw.color, uMin, vMax};
        vertices[3] = {Vector3f(xMax, yMin, 0), draw.color, uMax, vMax};
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        for (int i = 0; i < 6; ++i)
            indices[i] = quad[i];
    }
    else
    {
        const float width = static_cast<float>(texture.GetDataWidth());
        const float height = static_cast<float>(texture.GetDataHeight());
        const float xs[4] = {xMin, xMin + draw.leftBorder, xMax - draw.rightBorder, xMax};
        // A border covers as many screen pixels as texture pixels, so only its texture coordinate
        // is divided by the size: a left border of 8 on a texture 64 wide ends at uMin + 0.125.
        // The data size is used, not the stored one, because padding is accounted for by the main
        // texture's scale.
        const float us[4] = {uMin, uMin + draw.leftBorder / width, uMax - draw.rightBorder / width, uMax};
        const float ys[4] = {yMax, yMax - draw.bottomBorder, yMin + draw.topBorder, yMin};
        const float vs[4] = {vMin, vMin + draw.bottomBorder / height, vMax - draw.topBorder / height, vMax};
        WriteNineSliceGrid(vertices, indices, xs, ys, us, vs, draw.color);
    }
}
} // namespace

// Writes scale only when it returns true; DrawGUITexture relies on this and passes in the plain UV
// scale as the fallback.
bool GetGUITexturePaddingScale(const Texture& texture, Vector2f& scale)
{
    const int dataWidth = texture.GetDataWidth(), dataHeight = texture.GetDataHeight();
    const auto powerOfTwo = [](int value) { return value <= 0 || IsPowerOfTwo(static_cast<uint32_t>(value)); };
    if (texture.GetDimension() != kTextureDimension2D || (powerOfTwo(dataWidth) && powerOfTwo(dataHeight)))
        return false;
    // Stored at its own size: the device takes it as it is.
    if (texture.GetGLWidth() == dataWidth && texture.GetGLHeight() == dataHeight)
        return false;
    // The master limit drops top mip levels, so it counts only for textures that have mips.
    const int shift = texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
    const auto ratio = [shift](int data, int stored) {
        // Data 100 stored as 128 gives 100 / 128 = 0.78125, and with a shift of 1 it is 50 / 64,
        // the same. A stored size shifted down to 0 gives 1 instead of a division by zero.
        const int divisor = stored >> shift;
        return divisor < 1 ? 1.0f : static_cast<float>(data >> shift) / static_cast<float>(divisor);
    };
    scale = Vector2f(ratio(dataWidth, texture.GetGLWidth()) * texture.GetUVScaleX(),
                     ratio(dataHeight, texture.GetGLHeight()) * texture.GetUVScaleY());
    return true;
}

void WriteNineSliceGrid(ColoredTexturedVertex* vertices, uint16_t* indices, const float xs[4], const float ys[4],
                        const float us[4], const float vs[4], ColorRGBA32 color)
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            vertices[4 * row + column] = {Vector3f(xs[column], ys[row], 0), color, us[column], vs[row]};
    }
    int n = 0;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            // Top-left index of the cell in the 4-wide vertex grid. Row 1, column 2 gives 6 and
            // the triangles 6, 10, 7 and 7, 10, 11, wound like the plain quad. The last cell
            // starts at 10 and ends at vertex 15.
            const uint16_t corner = static_cast<uint16_t>(4 * row + column);
            const uint16_t cell[6] = {corner, static_cast<uint16_t>(corner + 4), static_cast<uint16_t>(corner + 1),
                                      static_cast<uint16_t>(corner + 1), static_cast<uint16_t>(corner + 4),
                                      static_cast<uint16_t>(corner + 5)};
            for (uint16_t index : cell)
                indices[n++] = index;
        }
    }
}

// A failed lookup is not remembered, so the next call tries again. The class is checked before the
// cast to Shader.
Material* GetGUITextureMaterial()
{
    if (Material* material = g_GUITextureMaterial.Resolve())
        return material;
    const ShaderServices& services = GetShaderServices();
    Object* object = services.findBuiltinResource != nullptr
                         ? services.findBuiltinResource(ClassID(Shader), "Internal-GUITexture.shader")
                         : nullptr;
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Shader)))
        return nullptr;
    Material* material = Material::CreateMaterial(static_cast<Shader*>(object), kHideAndDontSave);
    g_GUITextureMaterial = material;
    return material;
}

void CleanupGUITextureMaterial()
{
    if (Material* material = g_GUITextureMaterial.Resolve())
        DestroyObjectAndFree(material);
    g_GUITextureMaterial = PPtr<Material>();
}

void DrawGUITexture(const GUITextureDraw& draw, Texture* texture, Material* material)
{
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (material == nullptr)
        material = GetGUITextureMaterial();
    if (material == nullptr)
    {
        ErrorString("DrawGUITexture: the built-in shader Internal-GUITexture.shader is missing");
        return;
    }
    // Starting value for when no padding correction applies.
    Vector2f scale(texture->GetUVScaleX(), texture->GetUVScaleY());
    GetGUITexturePaddingScale(*texture, scale);
    // Sized for the nine-slice grid, the larger of the two shapes.
    ColoredTexturedVertex vertices[16];
    uint16_t indices[54];
    uint32_t vertexCount = 0, indexCount = 0;
    WriteGeometry(draw, *texture, vertices, indices, vertexCount, indexCount);
    GfxDevice& device = GetGfxDevice();
    // Taken now because batched geometry may be drawn later, when the device's matrices have
    // changed.
    const Matrix4x4f modelView = device.GetViewMatrix() * device.GetWorldMatrix();
    AddGUIDrawBatchGeometry(*material, texture, scale, modelView, vertices, vertexCount, indices, indexCount);
}
