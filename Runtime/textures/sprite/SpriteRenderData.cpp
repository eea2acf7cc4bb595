#include "Runtime/textures/sprite/SpriteRenderData.h"

#include "Runtime/core/math/PowerOfTwo.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

void SpriteRenderData::UpdateUVs()
{
    if (!uvsDirty)
        return;
    if ((settingsRaw & kSpriteUVsFromTransform) == 0)
    {
        uvsDirty = false;
        return;
    }
    Texture2D* resolved = texture;
    if (resolved == nullptr)
        return;

    // The device copy of a texture it could not take at its size is padded,
    // and the UVs must then span the device size.
    int width = resolved->GetDataWidth();
    int height = resolved->GetDataHeight();
    const bool dataSize = resolved->GetDimension() != kTextureDimension2D ||
                          (IsPowerOfTwo(static_cast<std::uint32_t>(width)) &&
                           IsPowerOfTwo(static_cast<std::uint32_t>(height))) ||
                          resolved->IsNonPowerOfTwoAllowed();
    if (!dataSize)
    {
        width = resolved->GetGLWidth();
        height = resolved->GetGLHeight();
    }
    const float w = width > 0 ? static_cast<float>(width) : 1.0f;
    const float h = height > 0 ? static_cast<float>(height) : 1.0f;
    for (SpriteVertex& vertex : vertices)
    {
        vertex.uv[0] = (uvTransform.x * vertex.position[0] + uvTransform.y) / w;
        vertex.uv[1] = (uvTransform.z * vertex.position[1] + uvTransform.w) / h;
    }
    uvsDirty = false;
}

void SpriteRenderData::CheckLoadedMesh(int ownerInstanceID)
{
    const char* fault = nullptr;
    if (vertices.size() > kMaxSpriteVertices)
        fault = "Sprite has more vertices than 16-bit indices reach; its mesh is dropped";
    else if (indices.size() % 3 != 0)
        fault = "Sprite indices are not whole triangles; its mesh is dropped";
    else
    {
        for (UInt16 index : indices)
        {
            if (index >= vertices.size())
            {
                fault = "Sprite index names a vertex it does not have; its mesh is dropped";
                break;
            }
        }
    }
    if (fault == nullptr)
        return;
    ErrorStringObject(fault, ownerInstanceID);
    vertices.clear_dealloc();
    indices.clear_dealloc();
}
