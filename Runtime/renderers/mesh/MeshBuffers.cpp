// The mesh's device buffer, uploaded lazily from the two dirty flags, and the
// skinning tables computed on first demand.

#include "Runtime/renderers/mesh/Mesh.h"

#include "Runtime/core/memory/ScriptObjectRequest.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/VBO.h"

#include <algorithm>

// The description borrows the mesh's own vertex memory, so it holds only until the vertices are
// next resized or freed. wantedChannels matters here for colour alone; the other channels are
// described as the mesh stores them, asked for or not.
void Mesh::GetVertexBufferData(VertexBufferData& description, UInt32 wantedChannels)
{
    const UInt32 color = 1u << kVertexChannelColor;
    if (m_VertexData.GetDataPtr() != nullptr && (wantedChannels & color) && !m_VertexData.HasChannel(kVertexChannelColor))
    {
        // A mesh without colours gets a real colour channel the first time one is wanted, which is
        // why this method can't be const. ResizeVertices leaves the new channel's contents to its
        // caller, so InitChannels has to follow. Both must run before the copies below, as the
        // relayout can move channels, streams and the data pointer.
        ResizeVertices(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask() | color);
        InitChannels(0, m_VertexData.GetVertexCount(), color);
    }
    for (int c = 0; c < kVertexChannelCount; ++c)
        description.channels[c] = m_VertexData.GetChannel(c);
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = m_VertexData.GetStream(s);
        description.streams[s].channelMask = stream.channelMask;
        description.streams[s].offset = stream.offset;
        description.streams[s].stride = stream.stride;
    }
    // The device reads the first texture coordinates for both sets.
    if (!m_VertexData.HasChannel(kVertexChannelTexCoord1) && m_VertexData.HasChannel(kVertexChannelTexCoord0))
    {
        // Only the description changes: the second set points at the bytes of the first, and the
        // mesh's own channel mask still lacks it. The stream's mask needs the bit as well, so that
        // stream and channel agree.
        description.channels[kVertexChannelTexCoord1] = description.channels[kVertexChannelTexCoord0];
        description.streams[description.channels[kVertexChannelTexCoord0].stream].channelMask |=
            1u << kVertexChannelTexCoord1;
    }
    description.buffer = m_VertexData.GetDataPtr();
    description.bufferSize = m_VertexData.GetDataSize();
    description.vertexCount = static_cast<int>(m_VertexData.GetVertexCount());
}

// Topologies 0 and 2 among the submeshes give the mask 1 | 4 = 5. Values outside 0..31 are passed
// over, because shifting a 32-bit one by them is undefined.
const UInt16* Mesh::GetIndexBufferData(int& indexCount, UInt32& topologyMask) const
{
    indexCount = static_cast<int>(m_IndexBuffer.size() / 2);
    topologyMask = 0;
    for (const SubMesh& submesh : m_SubMeshes)
    {
        if (submesh.topology >= 0 && submesh.topology < 32)
            topologyMask |= 1u << submesh.topology;
    }
    return m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const UInt16*>(m_IndexBuffer.data());
}

void Mesh::UploadToVBO(UInt32 wantedChannels)
{
    // The condition is read on entry, before a buffer is created, so only an upload that starts
    // without one counts.
    scriptobjects::RequestScope request(m_VBO == nullptr && m_MadeForScript);
    if (m_IndexBuffer.empty())
    {
        if (m_VBO != nullptr)
        {
            GetGfxDevice().DeleteVBO(m_VBO);
            m_VBO = nullptr;
            // With no channels recorded, the next upload sends the vertices even if
            // m_VerticesDirty is false by then.
            m_VBOChannels = 0;
        }
        return;
    }
    if (m_VBO == nullptr)
    {
        // Tools and tests load meshes without a device: the data waits for one.
        if (!IsGfxDeviceCreated())
            return;
        m_VBO = GetGfxDevice().CreateVBO();
        if (m_VBO == nullptr)
            return;
        m_VBOChannels = 0;
    }
    // A channel the buffer has not served yet forces a full vertex upload. The earlier channels
    // are added to the request so that users who asked before keep theirs: a buffer with position
    // and normal that is asked for colour is refilled for all three.
    if (m_VerticesDirty || (wantedChannels & ~m_VBOChannels))
    {
        if (m_Dynamic)
            m_VBO->SetStreamMode(0, 2);
        VertexBufferData description;
        GetVertexBufferData(description, wantedChannels | m_VBOChannels);
        m_VBO->UploadVertexData(description);
    }
    if (m_IndicesDirty)
    {
        if (m_Dynamic)
            m_VBO->SetIndicesDynamic(true);
        int indexCount = 0;
        UInt32 topologies = 0;
        const UInt16* indices = GetIndexBufferData(indexCount, topologies);
        m_VBO->UploadIndexData(indices, indexCount);
    }
    // The flags fall only here, so the early returns above (no indices, no device, no buffer)
    // leave the work pending for a later call.
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    // Channels are recorded as requested, even those the mesh doesn't have. Otherwise each request
    // for a missing channel would upload the vertices again.
    m_VBOChannels |= wantedChannels;
}

// Fills a buffer the caller owns and leaves m_VBO, its channel record and the dirty flags alone.
// The mesh itself may still gain a colour channel through GetVertexBufferData.
bool Mesh::CopyToVBO(UInt32 wantedChannels, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData description;
    GetVertexBufferData(description, wantedChannels);
    vbo.UploadVertexData(description);
    int indexCount = 0;
    UInt32 topologies = 0;
    const UInt16* indices = GetIndexBufferData(indexCount, topologies);
    vbo.UploadIndexData(indices, indexCount);
    return true;
}

VBO* Mesh::GetSharedVBO(UInt32 wantedChannels)
{
    // A request for nothing would not trigger the vertex upload of a new buffer when
    // m_VerticesDirty is already false.
    if (wantedChannels == 0)
        wantedChannels = 1u << kVertexChannelPosition;
    // Its data may be gone: the buffer is all there is.
    if (!m_IsReadable && !m_KeepVertices && m_VBO != nullptr)
        return m_VBO;
    // This test must stay behind the early return above: UploadMeshData may have cleared the index
    // buffer, and UploadToVBO deletes the device buffer of a mesh without indices.
    if (m_Dynamic && m_VBO != nullptr && m_VBO->HasLostVertexBuffer())
        m_VerticesDirty = true;
    if ((wantedChannels & ~m_VBOChannels) || m_VerticesDirty || m_IndicesDirty || m_VBO == nullptr)
        UploadToVBO(wantedChannels);
    return m_VBO;
}

void Mesh::SwapColorsIfNeeded()
{
    // The devices here take colours in the stored order: the flag stays false
    // and no value is rewritten.
    m_ColorsInDeviceOrder = false;
}

void Mesh::RefreshVertexLayout()
{
    // Count and channels stay the same; the call is made for its side effect of moving the data to
    // the layouts the mesh now prefers.
    ResizeVertices(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask());
    SwapColorsIfNeeded();
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCaches();
    ResizeVertices(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask());
    SwapColorsIfNeeded();

    // Skinned meshes stop here: nothing is uploaded and their vertices and indices stay in memory,
    // even when marked unreadable.
    if (!m_Skin.empty())
        return;
    if (m_IsReadable)
    {
        UploadToVBO(m_VertexData.GetChannelMask());
        return;
    }
    // Once the vertices are dropped no channel can be added, so colour goes in now for any later
    // user that wants it.
    UploadToVBO(m_VertexData.GetChannelMask() | (m_KeepVertices ? 0u : 1u << kVertexChannelColor));
    // The devices copy what they are given, so the mesh's copies can go.
    if (!m_KeepVertices && m_VBO != nullptr)
    {
        // Without a device there is no buffer, and the data stays for a later upload.
        m_VertexData.Deallocate();
        m_VBO->UnloadSourceVertices();
    }
    if (!m_KeepIndices && m_VBO != nullptr)
        m_IndexBuffer.clear();
}

int Mesh::GetMaxBoneIndex()
{
    // -1 stands for not computed yet. An empty skin gives 0, and bones with zero weight count too.
    if (m_MaxBoneIndex >= 0)
        return m_MaxBoneIndex;
    int largest = 0;
    for (const BoneInfluence& influence : m_Skin)
    {
        for (int bone : influence.boneIndex)
            largest = std::max(largest, bone);
    }
    m_MaxBoneIndex = largest;
    return largest;
}

// The element type follows the argument: BoneInfluence for 4, BoneInfluence2 for 2, int for 1. The
// tables are recognised as current by their size alone, so a skin changed without changing its
// length needs ClearSkinCaches first.
const void* Mesh::GetSkinInfo(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return m_Skin.data();
    if (bonesPerVertex == 2)
    {
        if (m_CachedSkin2.size() != m_Skin.size())
        {
            m_CachedSkin2.resize_uninitialized(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
            {
                const BoneInfluence& in = m_Skin[v];
                BoneInfluence2& out = m_CachedSkin2[v];
                // The first two bones are taken as they stand, without looking for the heaviest.
                // Weights 0.5 and 0.3 sum to 0.8 and become 0.625 and 0.375.
                const float sum = in.weight[0] + in.weight[1];
                // No weight on either bone: the vertex follows bone 0 alone rather than dividing by zero.
                if (sum > 0.0f)
                {
                    out.weight[0] = in.weight[0] / sum;
                    out.weight[1] = in.weight[1] / sum;
                }
                else
                {
                    out.weight[0] = 1.0f;
                    out.weight[1] = 0.0f;
                }
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_CachedSkin2.data();
    }
    if (bonesPerVertex == 1)
    {
        if (m_CachedSkin1.size() != m_Skin.size())
        {
            m_CachedSkin1.resize_uninitialized(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
                m_CachedSkin1[v] = m_Skin[v].boneIndex[0];
        }
        return m_CachedSkin1.data();
    }
    return nullptr;
}

const dynamic_array<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    const size_t bones = m_BindPose.size();
    // Only the number of bones is compared, so changed poses, skin or positions go unnoticed until
    // the cache is cleared.
    if (m_CachedBonesAABB.size() == bones)
        return m_CachedBonesAABB;
    m_CachedBonesAABB.clear();
    // A bone that moves no vertex keeps this default box.
    m_CachedBonesAABB.resize_initialized(bones, MinMaxAABB());
    const StrideIterator<Vector3f> positions = m_VertexData.GetChannelIterator<Vector3f>(kVertexChannelPosition);
    const size_t vertices = std::min<size_t>(positions.IsNull() ? 0 : m_VertexData.GetVertexCount(), m_Skin.size());
    if (vertices == 0)
        return m_CachedBonesAABB;

    // Each vertex's reach over its blend shapes, as a low and a high corner.
    std::vector<Vector3f> low;
    std::vector<Vector3f> high;
    const bool shapes = !m_Shapes.vertices.empty();
    if (shapes)
    {
        low.resize(vertices);
        high.resize(vertices);
        for (size_t v = 0; v < vertices; ++v)
            low[v] = high[v] = positions[v];
        for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        {
            if (shapeVertex.index >= vertices)
                continue;
            const Vector3f moved = positions[shapeVertex.index] + shapeVertex.vertex;
            // Each shape offset is applied alone at full strength, and the corners start at the
            // rest position. A vertex at x = 1 with offsets +0.5 and -0.2 reaches from 0.8 to 1.5.
            low[shapeVertex.index] = Min(low[shapeVertex.index], moved);
            high[shapeVertex.index] = Max(high[shapeVertex.index], moved);
        }
    }
    for (size_t v = 0; v < vertices; ++v)
    {
        const BoneInfluence& influence = m_Skin[v];
        for (int k = 0; k < 4; ++k)
        {
            const int bone = influence.boneIndex[k];
            if (influence.weight[k] <= 0.0f || bone < 0 || static_cast<size_t>(bone) >= bones)
                continue;
            // The bind pose takes the mesh-space point into the bone's space, so the box can later
            // follow the bone.
            const Matrix4x4f& pose = m_BindPose[static_cast<size_t>(bone)];
            if (shapes)
            {
                m_CachedBonesAABB[static_cast<size_t>(bone)].Encapsulate(pose.MultiplyPoint3(low[v]));
                m_CachedBonesAABB[static_cast<size_t>(bone)].Encapsulate(pose.MultiplyPoint3(high[v]));
            }
            else
                m_CachedBonesAABB[static_cast<size_t>(bone)].Encapsulate(pose.MultiplyPoint3(positions[v]));
        }
    }
    return m_CachedBonesAABB;
}
