#pragma once
// What draws a sprite: its texture, the triangles of its mesh (a quad or a
// tight mesh around the opaque pixels), the texture region that mesh samples
// and the packing settings. Serialized as "SpriteRenderData"; a vertex is
// stored as its position only, its UV computed after load from uvTransform.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/objects/serialize/SerializeTraits.h"

class Texture2D;

/// Bits of SpriteRenderData::settingsRaw.
enum SpriteSettingsBits : UInt32
{
    kSpritePacked = 1u << 0,
    /// Valid when packed.
    kSpritePackingMode = 1u << 1,
    /// Bits 2-5: the packing rotation, valid when packed.
    kSpritePackingRotationShift = 2,
    kSpritePackingRotationMask = 0xFu << kSpritePackingRotationShift,
    kSpriteTightMesh = 1u << 6,
    /// The vertex UVs come from uvTransform.
    kSpriteUVsFromTransform = 1u << 7,
};

/// A 16-bit index can name no more vertices.
constexpr size_t kMaxSpriteVertices = 65536;

struct SpriteRenderData
{
    PPtr<Texture2D> texture;
    /// Position and UV; the UVs are valid once uvsDirty is clear.
    dynamic_array<SpriteVertex> vertices = dynamic_array<SpriteVertex>(kMemDynamicArray);
    /// Three per triangle, each below the vertex count.
    dynamic_array<UInt16> indices = dynamic_array<UInt16>(kMemDynamicArray);
    /// In texture pixels.
    Rectf textureRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    /// textureRect's corner minus the sprite rectangle's.
    Vector2f textureRectOffset = Vector2f(0.0f, 0.0f);
    UInt32 settingsRaw = 0;
    /// u pixel = x * pos.x + y, v pixel = z * pos.y + w.
    Vector4f uvTransform = Vector4f(1.0f, 0.0f, 1.0f, 0.0f);
    bool uvsDirty = true;

    /// The UVs from uvTransform over the texture's size, when they are dirty
    /// and the texture resolves (else they stay dirty).
    void UpdateUVs();
    /// Loaded data must not make a draw read outside the vertices: indices
    /// that are not whole triangles or name a missing vertex, and more
    /// vertices than 16-bit indices reach, empty both arrays (reported with
    /// the sprite's instance ID).
    void CheckLoadedMesh(int ownerInstanceID);

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template <>
struct SerializeTraits<SpriteVertex>
{
    static const char* GetTypeString() { return "SpriteVertex"; }
    static constexpr bool IsBasicType() { return false; }
    static constexpr bool MightContainPPtr() { return false; }
    template <class TransferFunction>
    static void Transfer(SpriteVertex& data, TransferFunction& transfer)
    {
        Vector3f pos(data.position[0], data.position[1], data.position[2]);
        transfer.Transfer(pos, "pos");
        data.position[0] = pos.x;
        data.position[1] = pos.y;
        data.position[2] = pos.z;
    }
};

template <class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(vertices, "vertices");
    transfer.Transfer(indices, "indices");
    transfer.Align();
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset");
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform");
    if constexpr (TransferFunction::IsReading())
        uvsDirty = true;
}
