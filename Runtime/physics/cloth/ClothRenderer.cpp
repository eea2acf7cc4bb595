/*
 * Turns the simulated cloth of the same game object into one draw from the dynamic buffer and into
 * the bounds of this renderer. UpdateTransformInfo and Render both bring new kit data over through
 * ProcessCloth, which refreshes the draw buffers, marks the write-back as taken and measures the
 * box from the result. Render then interleaves the channels that the material needs and the cloth
 * has. The visibility callbacks add and take back one reason to pause, paired through
 * m_PausedByVisibility. The cloth is looked up at each use, not stored, so the callers handle a
 * null one.
 */
#include "Runtime/physics/cloth/ClothRenderer.h"

#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/cloth/InteractiveCloth.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"

#include <cstring>

IMPLEMENT_CLASS(ClothRenderer)
IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

namespace
{
constexpr UInt32 kPositionBit = 1u << kShaderChannelVertex;
constexpr UInt32 kNormalBit = 1u << kShaderChannelNormal;
constexpr UInt32 kColorBit = 1u << kShaderChannelColor;
constexpr UInt32 kUV0Bit = 1u << kShaderChannelTexCoord0;
constexpr UInt32 kUV1Bit = 1u << kShaderChannelTexCoord1;
constexpr UInt32 kTangentBit = 1u << kShaderChannelTangent;
constexpr UInt32 kOpaqueWhite = 0xFFFFFFFFu;

// Copies the bytes of one value and returns the position just past them, so that calls chain into
// a packed vertex. memcpy keeps this valid where out is not aligned for T.
template <class T>
UInt8* Put(UInt8* out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    return out + sizeof(T);
}
} // namespace

ClothRenderer::ClothRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererCloth, label, mode) {}

void ClothRenderer::Reset()
{
    Super::Reset();
    m_PauseWhenNotVisible = true;
}

InteractiveCloth* ClothRenderer::Cloth() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<InteractiveCloth>() : nullptr;
}

// Positions, normals and colours are offered unconditionally, so Render has to fill the colours
// before it writes vertices. The other channels count only with one entry per draw position,
// because Render reads them with the same index: 100 positions with 80 texture coordinates give no
// uv0 bit.
UInt32 ClothRenderer::AvailableChannels(const InteractiveCloth& cloth)
{
    const size_t drawn = cloth.GetDrawVertices().size();
    UInt32 mask = kPositionBit | kNormalBit | kColorBit;
    if (!cloth.GetUV0().empty() && cloth.GetUV0().size() == drawn)
        mask |= kUV0Bit;
    if (!cloth.GetUV1().empty() && cloth.GetUV1().size() == drawn)
        mask |= kUV1Bit;
    if (!cloth.GetTangents().empty() && cloth.GetTangents().size() == drawn)
        mask |= kTangentBit;
    return mask;
}

void ClothRenderer::ProcessCloth(InteractiveCloth& cloth)
{
    // The order matters: the tear check inside this call compares the written count, which the
    // next call zeroes, and the bounds are measured from the refreshed buffers.
    cloth.ProcessMeshForRenderer();
    cloth.ClearWrittenVertexCount();
    UpdateBounds(&cloth);
}

void ClothRenderer::UpdateBounds(const InteractiveCloth* cloth)
{
    if (cloth == nullptr || cloth->GetVertexCount() == 0 || cloth->GetDrawVertexCount() == 0)
        m_Bounds = AABB::zero;
    else
    {
        const dynamic_array<Vector3f>& positions = cloth->GetDrawVertices();
        MinMaxAABB box(positions[0], positions[0]);
        // The buffers may have more room than is drawn, as a tearable cloth asks for twice its
        // counts, so the draw count ends the loop and the array size caps it.
        const UInt32 count = std::min<UInt32>(cloth->GetDrawVertexCount(), static_cast<UInt32>(positions.size()));
        for (UInt32 i = 1; i < count; ++i)
            box.Encapsulate(positions[i]);
        m_Bounds = box.ToAABB();
    }
    SetDirtyInScene();
    m_BoundsDirty = false;
}

void ClothRenderer::UpdateTransformInfo()
{
    InteractiveCloth* cloth = Cloth();
    if (m_BoundsDirty && cloth != nullptr)
        ProcessCloth(*cloth);
    RendererTransformInfo& info = GetWritableTransformInfo();
    // The cloth's vertices are in world space already.
    info.worldMatrix = Matrix4x4f::identity;
    info.transformType = 0;
    info.invScale = 1.0f;
    info.worldAABB = m_Bounds;
    // m_Bounds is in world space, so the local box is worked back through the position and
    // rotation; scale takes no part.
    Transform& transform = *GetGameObject().GetTransformPtr();
    InverseTransformAABBByRotation(m_Bounds, transform.GetPosition(), transform.GetRotation(), info.localAABB);
}

void ClothRenderer::Render(int, const ChannelAssigns& channels)
{
    InteractiveCloth* cloth = Cloth();
    // A written count alone is enough to go on, since ProcessCloth can then supply the vertices.
    if (cloth == nullptr || (cloth->GetVertexCount() == 0 && cloth->GetWrittenVertexCount() == 0))
        return;
    // ProcessCloth zeroes this count, so a second draw of the same write-back reuses the buffers
    // as they are.
    if (cloth->GetWrittenVertexCount() != 0)
        ProcessCloth(*cloth);
    // Has to come before the vertex loop, which reads a colour for each drawn vertex; positions
    // without a mesh colour get white.
    cloth->FillDrawColors(kOpaqueWhite);
    // The position bit is forced in because the loop below writes a position whatever the material
    // asks for.
    const UInt32 needed = channels.GetSourceMap() | kPositionBit;
    const UInt32 mask = needed & AvailableChannels(*cloth);
    const UInt32 vertexCount = cloth->GetDrawVertexCount();
    const UInt32 indexCount = cloth->GetDrawIndexCount();
    if (vertexCount == 0 || indexCount == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(mask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices))
        return;
    UInt8* out = static_cast<UInt8*>(vertices);
    // What is written per vertex must match the bits of mask, or the following vertices land at
    // wrong offsets. Position, normal, colour and uv0 together take 12 + 12 + 4 + 8 = 36 bytes.
    for (UInt32 i = 0; i < vertexCount; ++i)
    {
        // In the chunk's channel order: position, normal, colour, uv0, uv1, tangent.
        out = Put(out, cloth->GetDrawVertices()[i]);
        if (mask & kNormalBit)
            out = Put(out, cloth->GetDrawNormals()[i]);
        if (mask & kColorBit)
            out = Put(out, cloth->GetColors()[i]);
        if (mask & kUV0Bit)
            out = Put(out, cloth->GetUV0()[i]);
        if (mask & kUV1Bit)
            out = Put(out, cloth->GetUV1()[i]);
        if (mask & kTangentBit)
            out = Put(out, cloth->GetTangents()[i]);
    }
    std::memcpy(indices, cloth->GetDrawIndices().data(), indexCount * sizeof(UInt16));
    vbo.ReleaseChunk(vertexCount, indexCount);
    device.SetWorldMatrix(Matrix4x4f::identity);
    if (const RendererPropertyBlock* properties = GetCustomProperties())
        device.SetMaterialProperties(properties->GetDeviceData());
    vbo.DrawChunk(channels);
}

void ClothRenderer::BecameVisible()
{
    Super::BecameVisible();
    InteractiveCloth* cloth = Cloth();
    // Tests the flag and not m_PauseWhenNotVisible, so a reason added earlier is taken back even
    // if the setting was switched off while the cloth was out of view.
    if (cloth != nullptr && m_PausedByVisibility)
    {
        m_PausedByVisibility = false;
        cloth->ChangePauseCount(-1);
    }
}

void ClothRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    InteractiveCloth* cloth = Cloth();
    // The flag keeps a repeated call from adding a second reason, which a single BecameVisible
    // would not take back.
    if (cloth != nullptr && m_PauseWhenNotVisible && !m_PausedByVisibility)
    {
        m_PausedByVisibility = true;
        cloth->ChangePauseCount(1);
    }
}
