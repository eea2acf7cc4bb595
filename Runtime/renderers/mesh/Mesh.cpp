/*
 * Holds a mesh's vertices, 16-bit indices and submesh records, and keeps what is derived from them
 * in step. Edits first release the device resource, then change the data, and finally pass through
 * SetChannelsDirty, which marks buffers for renewal, drops stale caches and tells the users. The
 * submeshes share one index buffer, where each record names its first byte and its index count, so
 * changing one stretch moves those behind it. Two kinds of users are told of changes: objects that
 * receive messages, and MeshObjectUser entries that are called directly.
 */
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/MeshTransfer.h"

#include "Runtime/core/memory/IDFreeList.h"
#include "Runtime/core/memory/ScriptObjectRequest.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/mesh/TransformVertices.h"
#include "Runtime/textures/strips/TriangleStrips.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(Mesh)
IMPLEMENT_OBJECT_SERIALIZE(Mesh)

namespace
{
// The pool is built on first use, so it does not depend on the order in which static objects of
// other source files are set up.
IDFreeList& MeshIndexPool()
{
    static IDFreeList pool;
    return pool;
}

// An empty box gets zero centre and extent.
AABB BoundsOf(const MinMaxAABB& box)
{
    if (!box.IsValid())
        return AABB::zero;
    return AABB((box.max + box.min) * 0.5f, (box.max - box.min) * 0.5f);
}

// Narrowing drops the high bits, so a wide index of 65537 would turn into 1. SetIndices therefore
// compares indices with the vertex count before it copies them.
void CopyIndices(UInt8* destination, const void* indices, UInt32 count, bool sixteenBit)
{
    if (sixteenBit)
    {
        std::memcpy(destination, indices, count * 2u);
        return;
    }
    const UInt32* wide = static_cast<const UInt32*>(indices);
    for (UInt32 i = 0; i < count; ++i)
    {
        const UInt16 narrow = static_cast<UInt16>(wide[i]);
        std::memcpy(destination + 2 * i, &narrow, 2);
    }
}
} // namespace

// A new mesh starts with one submesh, so SetIndices can fill submesh 0 without a call to
// SetSubMeshCount. Whether a script asked for the mesh is recorded now, as the request is a
// passing state.
Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_IndexBuffer(kMemVertexData), m_SubMeshes(1),
      m_MadeForScript(scriptobjects::InScriptRequest())
{
}

// Clear empties the geometry, its caches and the users' view of it; the settings it leaves alone
// are put back to their defaults here.
void Mesh::Reset()
{
    Super::Reset();
    Clear(false);
    m_LocalAABB = AABB::zero;
    m_BindPose.clear();
    m_BoneNameHashes.clear();
    m_RootBoneNameHash = 0;
    m_MeshCompression = 0;
    m_StreamCompression = 0;
    m_IsReadable = true;
    m_KeepVertices = false;
    m_KeepIndices = false;
    m_MeshUsageFlags = 0;
}

bool Mesh::ReleaseResources()
{
    return Release();
}

Mesh::~Mesh()
{
    Release();
}

namespace
{
// The mesh holds the shared collision meshes as plain handles and leaves freeing them to this
// hook, which stays null until it is set.
Mesh::ReleaseSharedCollisionMeshesFunction g_ReleaseSharedCollisionMeshes = nullptr;
}

void Mesh::SetReleaseSharedCollisionMeshesFunction(ReleaseSharedCollisionMeshesFunction function)
{
    g_ReleaseSharedCollisionMeshes = function;
}

// Called on each change of positions or indices, so the early return keeps the usual case of no
// collision meshes cheap. The handles are cleared after the hook has seen them, so a second call
// does not hand them over again.
void Mesh::ReleaseSharedCollisionMeshes()
{
    if (m_SharedCollisionMeshes.convex == nullptr && m_SharedCollisionMeshes.triangles == nullptr)
        return;
    if (g_ReleaseSharedCollisionMeshes != nullptr)
        g_ReleaseSharedCollisionMeshes(m_SharedCollisionMeshes);
    m_SharedCollisionMeshes = SharedCollisionMeshes();
}

// Runs from ReleaseResources and again from the destructor. The buffer pointer and the mesh index
// are zeroed once given back, so the second run does not free them twice.
bool Mesh::Release()
{
    ReleaseDeviceResource();
    MessageData data = MessageData::FromPointer(ClassID(Mesh), this);
    // Users release their shapes before the shared collision meshes go.
    m_MeshUsers.TellEach([&](Object& user) { SendMessageToObject(user, kOnDidModifyMeshDelete, data); });
    NotifyObjectUsers(kMeshObjectUserDeleted);
    ReleaseSharedCollisionMeshes();
    if (m_VBO != nullptr)
    {
        GetGfxDevice().DeleteVBO(m_VBO);
        m_VBO = nullptr;
        m_VBOChannels = 0;
    }
    if (m_MeshIndex != 0)
    {
        MeshIndexPool().Free(m_MeshIndex);
        m_MeshIndex = 0;
    }
    return true;
}

// Loading can happen again on a live mesh, so an index is taken only while none is held (0).
// Release gives it back.
void Mesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UploadMeshData(!m_IsReadable);
    if (m_MeshIndex == 0)
        m_MeshIndex = MeshIndexPool().Allocate();
}

// Skinned meshes and those with blend shapes use the split layout. Filling m_Skin or m_Shapes thus
// changes the answer, and the next ResizeVertices rebuilds the data even if count and channels are
// the same.
const VertexStreamsLayout& Mesh::GetStreamsLayout() const
{
    return !m_Skin.empty() || !m_Shapes.channels.empty() ? kStreamsLayoutSplit : kStreamsLayoutSingle;
}

// Both compressed layouts need half-float vertices on the device. Without them, levels 1 and 2
// fall back to plain floats.
const VertexChannelsLayout& Mesh::GetChannelsLayout() const
{
    const bool halves = GetGraphicsCaps().gles.hasHalfFloatVertices;
    if (m_StreamCompression == 2 && halves)
        return kChannelsLayoutPacked;
    if (m_StreamCompression == 1 && halves)
        return kChannelsLayoutHalf;
    return kChannelsLayoutFloat;
}

// Returns null for a bad submesh number, an empty buffer or a start beyond its end. The pointer
// leads into m_IndexBuffer, so resizing that buffer makes it invalid.
const UInt16* Mesh::GetSubMeshIndexPointer(int submesh) const
{
    if (submesh < 0 || submesh >= GetSubMeshCount() || m_IndexBuffer.empty())
        return nullptr;
    const UInt32 firstByte = m_SubMeshes[static_cast<size_t>(submesh)].firstByte;
    if (firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const UInt16*>(m_IndexBuffer.data() + firstByte);
}

// Incomplete primitives are dropped by the integer division. A quad counts as two triangles, and
// dividing first matters: 6 indices give 6 / 4 * 2 = 2, not 3. A strip of 5 indices gives 3
// triangles.
int Mesh::GetPrimitiveCount() const
{
    int primitives = 0;
    for (const SubMesh& submesh : m_SubMeshes)
    {
        const int count = static_cast<int>(submesh.indexCount);
        switch (submesh.topology)
        {
        case kPrimitiveTopologyTriangles: primitives += count / 3; break;
        case kPrimitiveTopologyTriangleStrip: primitives += std::max(count - 2, 0); break;
        case kPrimitiveTopologyQuads: primitives += count / 4 * 2; break;
        case kPrimitiveTopologyLines: primitives += count / 2; break;
        case kPrimitiveTopologyLineStrip: primitives += std::max(count - 1, 0); break;
        case kPrimitiveTopologyPoints: primitives += count; break;
        default: break;
        }
    }
    return primitives;
}

// The index runs over the triangles of all submeshes in order. Every call expands the whole mesh
// into a list, so loops over many triangles should call GetTriangles once instead. On failure, out
// is left untouched.
bool Mesh::GetTriangle(int index, int out[3]) const
{
    std::vector<int> triangles;
    GetTriangles(triangles);
    if (index < 0 || triangles.size() < static_cast<size_t>(index) * 3 + 3)
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = triangles[static_cast<size_t>(index) * 3 + static_cast<size_t>(k)];
    return true;
}

// Submeshes of lines or points add nothing, but each reports an error on the way.
void Mesh::GetTriangles(std::vector<int>& out) const
{
    out.clear();
    std::vector<int> one;
    for (int s = 0; s < GetSubMeshCount(); ++s)
    {
        GetTrianglesOfSubMesh(one, s);
        out.insert(out.end(), one.begin(), one.end());
    }
}

void Mesh::GetTrianglesOfSubMesh(std::vector<int>& out, int submeshIndex) const
{
    out.clear();
    if (submeshIndex < 0 || submeshIndex >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& submesh = m_SubMeshes[static_cast<size_t>(submeshIndex)];
    const UInt16* indices = GetSubMeshIndexPointer(submeshIndex);
    // With no index pointer the count becomes 0, so the branches below yield an empty list without
    // reading through null.
    const UInt32 count = indices != nullptr ? submesh.indexCount : 0;
    switch (submesh.topology)
    {
    case kPrimitiveTopologyTriangles:
        out.assign(indices, indices + count);
        break;
    case kPrimitiveTopologyQuads:
        // Each quad is split along its first diagonal, so 0 1 2 3 gives 0 1 2 and 0 2 3 with the
        // same winding. One to three indices left at the end are ignored.
        for (UInt32 q = 0; q + 4 <= count; q += 4)
            out.insert(out.end(), {indices[q], indices[q + 1], indices[q + 2], indices[q], indices[q + 2], indices[q + 3]});
        break;
    case kPrimitiveTopologyTriangleStrip:
    {
        dynamic_array<uint32_t> triangles;
        AppendStripAsTriangles(indices, static_cast<int>(count), triangles);
        out.assign(triangles.begin(), triangles.end());
        break;
    }
    default:
        ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
        break;
    }
}

// Unlike GetTrianglesOfSubMesh, this returns the indices as stored, whatever the topology. A
// submesh without index data gives an empty list and no error.
void Mesh::GetIndices(std::vector<int>& out, int submeshIndex) const
{
    out.clear();
    if (submeshIndex < 0 || submeshIndex >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const UInt16* indices = GetSubMeshIndexPointer(submeshIndex);
    if (indices != nullptr)
        out.assign(indices, indices + m_SubMeshes[static_cast<size_t>(submeshIndex)].indexCount);
}

// Returns the channels that were added, so that a caller can fill them with InitChannels. With
// position and normal present, asking for colour as well returns just the colour bit. The result
// is 0 when nothing was added and also on failure, so 0 alone does not tell the two apart.
UInt32 Mesh::ResizeVertices(UInt32 count, UInt32 channels)
{
    if (count > kMaxMeshVertexCount)
    {
        ErrorStringObject(FormatString("Mesh.vertices is too large. A mesh may not have more than %d vertices.",
                                       kMaxMeshVertexCount),
                          GetInstanceID());
        return 0;
    }
    const UInt32 before = m_VertexData.GetChannelMask();
    const VertexStreamsLayout& streams = GetStreamsLayout();
    const VertexChannelsLayout& layout = GetChannelsLayout();
    // The layouts are compared too, since skin, blend shapes or stream compression may have
    // changed since the data was laid out.
    if (count != m_VertexData.GetVertexCount() || channels != before ||
        !m_VertexData.ConformsToStreamsLayout(streams) || !m_VertexData.ConformsToChannelsLayout(layout))
    {
        ReleaseDeviceResource();
        if (!m_VertexData.Resize(count, channels, streams, layout))
            return 0;
        // A skinned mesh has one influence per vertex, so the skin must follow the new count.
        if (!m_Skin.empty())
            m_Skin.resize_initialized(count, BoneInfluence());
    }
    return m_VertexData.GetChannelMask() & ~before;
}

// Gives fresh vertices their defaults: colours get all bits set, a second UV set copies the first,
// and everything else becomes zero. Channels the mesh does not have are ignored.
void Mesh::InitChannels(UInt32 firstVertex, UInt32 count, UInt32 channels)
{
    const UInt32 vertexCount = m_VertexData.GetVertexCount();
    if (firstVertex >= vertexCount)
        return;
    // The check above guarantees that firstVertex is below vertexCount, so the subtraction cannot
    // wrap. Comparing with firstVertex + count could overflow for a huge count.
    count = std::min(count, vertexCount - firstVertex);
    channels &= m_VertexData.GetChannelMask();
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if (!(channels & (1u << c)))
            continue;
        const ChannelInfo& info = m_VertexData.GetChannel(c);
        StrideIterator<UInt8> it = m_VertexData.GetChannelIterator<UInt8>(c) + firstVertex;
        const size_t bytes = static_cast<size_t>(GetVertexFormatSize(info.format)) * info.dimension;
        StrideIterator<UInt8> uv0 = m_VertexData.GetChannelIterator<UInt8>(kVertexChannelTexCoord0) + firstVertex;
        const ChannelInfo& uv0Info = m_VertexData.GetChannel(kVertexChannelTexCoord0);
        for (UInt32 v = 0; v < count; ++v, ++it)
        {
            UInt8* at = &*it;
            if (c == kVertexChannelColor)
                std::memset(at, 0xFF, bytes);
            else if (c == kVertexChannelTexCoord1 && m_VertexData.HasChannel(kVertexChannelTexCoord0) &&
                     uv0Info.format == info.format && uv0Info.dimension == info.dimension)
                std::memcpy(at, &uv0[v], bytes);
            else
                std::memset(at, 0, bytes);
        }
    }
}

void Mesh::SendMeshMessage(const MessageDescriptor& message)
{
    MessageData data = MessageData::FromPointer(ClassID(Mesh), this);
    m_MeshUsers.TellEach([&](Object& user) { SendMessageToObject(user, message, data); });
}

// The range includes both ends: indices 4, 9 and 6 give firstVertex 4 and vertexCount 6. Unused
// vertices in between are counted.
void Mesh::RecalculateSubMeshVertexRange(SubMesh& submesh)
{
    const UInt16* indices = m_IndexBuffer.empty() || submesh.firstByte >= m_IndexBuffer.size()
                                ? nullptr
                                : reinterpret_cast<const UInt16*>(m_IndexBuffer.data() + submesh.firstByte);
    if (indices == nullptr || submesh.indexCount == 0)
    {
        submesh.firstVertex = 0;
        submesh.vertexCount = 0;
        return;
    }
    // This is the largest 16-bit index, so the first index read replaces it or equals it.
    UInt32 lowest = 0xFFFF;
    UInt32 highest = 0;
    for (UInt32 i = 0; i < submesh.indexCount; ++i)
    {
        lowest = std::min<UInt32>(lowest, indices[i]);
        highest = std::max<UInt32>(highest, indices[i]);
    }
    submesh.firstVertex = lowest;
    submesh.vertexCount = highest - lowest + 1;
}

void Mesh::RecalculateSubMeshBounds(SubMesh& submesh)
{
    MinMaxAABB box;
    const StrideIterator<Vector3f> positions = m_VertexData.GetChannelIterator<Vector3f>(kVertexChannelPosition);
    const UInt16* indices = m_IndexBuffer.empty() || submesh.firstByte >= m_IndexBuffer.size()
                                ? nullptr
                                : reinterpret_cast<const UInt16*>(m_IndexBuffer.data() + submesh.firstByte);
    const UInt32 vertexCount = m_VertexData.GetVertexCount();
    if (indices != nullptr && !positions.IsNull())
    {
        for (UInt32 i = 0; i < submesh.indexCount; ++i)
        {
            // Indices can outlast the vertices they named, for instance after the vertex count was
            // reduced, and must not be read past the end.
            if (indices[i] < vertexCount)
                box.Encapsulate(positions[indices[i]]);
        }
    }
    submesh.localAABB = BoundsOf(box);
}

// Renews the mesh box and each submesh box, then tells both kinds of users. It reads every vertex
// and every index, so it is costly on large meshes.
void Mesh::RecalculateBounds()
{
    MinMaxAABB box;
    const StrideIterator<Vector3f> positions = m_VertexData.GetChannelIterator<Vector3f>(kVertexChannelPosition);
    const UInt32 vertexCount = positions.IsNull() ? 0 : m_VertexData.GetVertexCount();
    for (UInt32 v = 0; v < vertexCount; ++v)
        box.Encapsulate(positions[v]);
    // Shape vertices store offsets from the base position. Each is added at full weight so that
    // the mesh box also covers the deformed shape; the submesh boxes use base positions alone.
    for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
    {
        if (shapeVertex.index < vertexCount)
            box.Encapsulate(positions[shapeVertex.index] + shapeVertex.vertex);
    }
    m_LocalAABB = vertexCount > 0 ? BoundsOf(box) : AABB::zero;
    for (SubMesh& submesh : m_SubMeshes)
        RecalculateSubMeshBounds(submesh);
    SendMeshMessage(kOnDidModifyMeshBounds);
    NotifyObjectUsers(kMeshObjectUserBoundsChanged);
}

// Sets the mesh box as given and leaves the submesh boxes as they are. A later RecalculateBounds
// replaces it.
void Mesh::SetBounds(const AABB& aabb)
{
    m_LocalAABB = aabb;
    SendMeshMessage(kOnDidModifyMeshBounds);
    NotifyObjectUsers(kMeshObjectUserBoundsChanged);
}

// Replaces one submesh's indices and shifts the stretches behind it. All checks come before the
// first change to the buffer, so a refused call leaves indices and records as they were. The input
// must not point into m_IndexBuffer, because that buffer is resized before the input is copied.
bool Mesh::SetIndices(const void* indices, UInt32 count, UInt32 submeshIndex, int topology, int flags)
{
    ReleaseDeviceResource();
    const bool reserveOnly = (flags & kSetIndicesReserveOnly) != 0;
    const bool sixteenBit = (flags & kSetIndices16Bit) != 0;
    if (indices == nullptr && count != 0 && !reserveOnly)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (submeshIndex >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology < kPrimitiveTopologyTriangles || topology > kPrimitiveTopologyPoints)
    {
        ErrorStringObject(FormatString("Failed setting indices. The topology %d is none of the mesh topologies "
                                       "(0 to 5); the indices are left as they were.",
                                       topology),
                          GetInstanceID());
        return false;
    }
    if (topology == kPrimitiveTopologyTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    // Indices are checked against the current vertex count, so vertices must be set first. A
    // reservation brings no indices to check.
    if (!reserveOnly)
    {
        const UInt32 vertexCount = m_VertexData.GetVertexCount();
        for (UInt32 i = 0; i < count; ++i)
        {
            const UInt32 index = sixteenBit ? static_cast<const UInt16*>(indices)[i] : static_cast<const UInt32*>(indices)[i];
            if (index >= vertexCount)
            {
                ErrorStringObject("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                                  GetInstanceID());
                return false;
            }
        }
    }

    SubMesh& submesh = m_SubMeshes[submeshIndex];
    // The stretch as it lies, cut to the buffer should loaded records disagree with it.
    const size_t begin = std::min<size_t>(submesh.firstByte, m_IndexBuffer.size());
    const size_t oldBytes = std::min<size_t>(static_cast<size_t>(submesh.indexCount) * 2, m_IndexBuffer.size() - begin);
    const size_t newBytes = static_cast<size_t>(count) * 2;
    // The tail is what belongs to later submeshes. With begin 12, 12 old bytes and a 36-byte
    // buffer it is 12 bytes long; growing to 18 bytes makes the buffer 42 and moves the tail from
    // 24 to 30.
    const size_t tail = m_IndexBuffer.size() - begin - oldBytes;
    if (newBytes > oldBytes)
    {
        // The buffer must grow before the tail moves, or there would be no room for it. The
        // stretches can overlap, hence memmove.
        m_IndexBuffer.resize_initialized(m_IndexBuffer.size() + newBytes - oldBytes, 0);
        std::memmove(m_IndexBuffer.data() + begin + newBytes, m_IndexBuffer.data() + begin + oldBytes, tail);
        // The gap still holds old tail bytes. They are zeroed because a reservation copies nothing
        // over them.
        std::memset(m_IndexBuffer.data() + begin + oldBytes, 0, newBytes - oldBytes);
    }
    else if (newBytes < oldBytes)
    {
        // When shrinking, the order is reversed: the tail moves down first, since cutting the
        // buffer first would lose its end.
        std::memmove(m_IndexBuffer.data() + begin + newBytes, m_IndexBuffer.data() + begin + oldBytes, tail);
        m_IndexBuffer.resize_uninitialized(m_IndexBuffer.size() - (oldBytes - newBytes));
    }
    submesh.firstByte = static_cast<UInt32>(begin);
    submesh.indexCount = count;
    submesh.topology = topology;
    // Submeshes lie back to back in record order, so each later start follows from the record
    // before it.
    for (size_t s = submeshIndex + 1; s < m_SubMeshes.size(); ++s)
        m_SubMeshes[s].firstByte = m_SubMeshes[s - 1].firstByte + 2 * m_SubMeshes[s - 1].indexCount;
    // Copying waits until the tail has moved, as a longer list would otherwise overwrite the next
    // submesh's indices.
    if (!reserveOnly && count != 0)
        CopyIndices(m_IndexBuffer.data() + begin, indices, count, sixteenBit);

    if (flags & kSetIndicesUseMeshBounds)
    {
        m_SubMeshes[0].firstVertex = 0;
        m_SubMeshes[0].vertexCount = m_VertexData.GetVertexCount();
        m_SubMeshes[0].localAABB = m_LocalAABB;
    }
    else
    {
        RecalculateSubMeshVertexRange(submesh);
        RecalculateSubMeshBounds(submesh);
        SendMeshMessage(kOnDidModifyMeshBounds);
        NotifyObjectUsers(kMeshObjectUserBoundsChanged);
    }
    if (flags & kSetIndicesMarkCollisionDirty)
        m_CollisionMeshDirty = true;
    SetChannelsDirty(0, true);
    return true;
}

// Shrinking cuts the buffer where the first dropped submesh starts, which relies on the
// back-to-back order that SetIndices keeps. A count of 0 leaves no submesh at all, so SetIndices
// then fails until the count is raised.
void Mesh::SetSubMeshCount(UInt32 count)
{
    ReleaseDeviceResource();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < m_SubMeshes.size())
    {
        m_IndexBuffer.resize_uninitialized(std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize(count);
        return;
    }
    if (count == m_SubMeshes.size())
        return;
    SubMesh added;
    // All added submeshes start at the buffer's present end. SetIndices moves the later ones on as
    // the earlier ones are filled.
    added.firstByte = static_cast<UInt32>(m_IndexBuffer.size());
    m_SubMeshes.resize(count, added);
    // RecalculateBounds sends the bounds message and tells the object users.
    RecalculateBounds();
}

// Replaces the whole buffer without checks and leaves the submesh records alone, so the caller
// must keep the two in agreement. It marks the indices dirty but sends no message; count is in
// indices, not bytes.
void Mesh::AssignIndexBuffer(const UInt16* indices, size_t count)
{
    m_IndexBuffer.resize_uninitialized(count * 2);
    if (count > 0)
        std::memcpy(m_IndexBuffer.data(), indices, count * 2);
    m_IndicesDirty = true;
}

void Mesh::SetChannelsDirty(UInt32 vertexChannelsChanged, bool indicesChanged)
{
    // The flags are added to those already set, so several edits before an upload are not lost.
    m_VerticesDirty |= vertexChannelsChanged != 0;
    m_IndicesDirty |= indicesChanged;
    // Collision meshes and bone boxes depend on positions and triangles. A change of colours or
    // UVs alone keeps them.
    if ((vertexChannelsChanged & (1u << kVertexChannelPosition)) || indicesChanged)
    {
        m_CollisionMeshDirty = true;
        m_CachedBonesAABB.clear();
        ReleaseSharedCollisionMeshes();
    }
    SendMeshMessage(kOnDidModifyMesh);
}

// These caches are derived from the skin, so code that replaces or clears m_Skin must call this as
// well.
void Mesh::ClearSkinCaches()
{
    m_CachedBonesAABB.clear();
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    m_MaxBoneIndex = -1;
}

// Leaves one default submesh, as a new mesh has. With keepVertexLayout the vertex count drops to 0
// but the channels are asked for again; otherwise the vertex data is swapped for an empty one.
void Mesh::Clear(bool keepVertexLayout)
{
    ReleaseDeviceResource();
    // Taken before the data goes, so that SetChannelsDirty at the end can name the channels that
    // were lost.
    const UInt32 channels = m_VertexData.GetChannelMask();
    m_SubMeshes.assign(1, SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    if (m_VertexData.GetVertexCount() > 0)
    {
        if (keepVertexLayout)
            ResizeVertices(0, channels);
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    m_ColorsInDeviceOrder = false;
    ClearSkinCaches();
    SetChannelsDirty(channels, true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    const UInt32 count = source.GetVertexCount();
    const UInt32 channels = source.GetAvailableChannels();
    // The skin comes before ResizeVertices, which picks the split stream layout for a skinned
    // mesh.
    m_Skin = source.m_Skin;
    ResizeVertices(count, channels);
    const VertexData& in = source.m_VertexData;

    if (in.HasChannel(kVertexChannelPosition))
    {
        const StrideIterator<Vector3f> from = in.GetChannelIterator<Vector3f>(kVertexChannelPosition);
        const StrideIterator<Vector3f> to = m_VertexData.GetChannelIterator<Vector3f>(kVertexChannelPosition);
        for (UInt32 v = 0; v < count; ++v)
            to[v] = matrix.MultiplyPoint3(from[v]);
    }
    // Directions go through the inverse transpose, then back to unit length.
    Matrix3x3f normalMatrix(matrix);
    // With uneven scale the plain matrix would tilt normals off their surface. Scaling x by 2
    // turns normal (1, 1, 0) into (0.5, 1, 0) before it is normalised, which is still
    // perpendicular.
    normalMatrix.InvertTranspose();
    auto direction = [&](const Vector3f& d) {
        const Vector3f n = normalMatrix.MultiplyVector3(d);
        const float length = Magnitude(n);
        // A direction that has shrunk to almost nothing becomes zero, which avoids a division by
        // zero.
        return length > 0.00001f ? n / length : Vector3f(0, 0, 0);
    };
    if (in.HasChannel(kVertexChannelNormal) && in.GetChannel(kVertexChannelNormal).format == kChannelFormatFloat)
    {
        const StrideIterator<Vector3f> from = in.GetChannelIterator<Vector3f>(kVertexChannelNormal);
        const StrideIterator<Vector3f> to = m_VertexData.GetChannelIterator<Vector3f>(kVertexChannelNormal);
        for (UInt32 v = 0; v < count; ++v)
            to[v] = direction(from[v]);
    }
    if (in.HasChannel(kVertexChannelTangent) && in.GetChannel(kVertexChannelTangent).format == kChannelFormatFloat)
    {
        const StrideIterator<Vector4f> from = in.GetChannelIterator<Vector4f>(kVertexChannelTangent);
        const StrideIterator<Vector4f> to = m_VertexData.GetChannelIterator<Vector4f>(kVertexChannelTangent);
        for (UInt32 v = 0; v < count; ++v)
        {
            const Vector3f t = direction(Vector3f(from[v].x, from[v].y, from[v].z));
            // The w component is not part of the direction and passes through unchanged.
            to[v] = Vector4f(t.x, t.y, t.z, from[v].w);
        }
    }
    // Colours and UVs do not depend on placement, so they are copied as they are.
    VertexData::CopyChannels(count,
                             (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0) |
                                 (1u << kVertexChannelTexCoord1),
                             in, m_VertexData);
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    ClearSkinCaches();
}

// Mesh users are told by messages, including the one Release sends before the mesh goes. Object
// users, added below, get direct calls for deletion and changed bounds.
void Mesh::AddMeshUser(Object& user)
{
    m_MeshUsers.Add(user);
}

void Mesh::RemoveMeshUser(Object& user)
{
    m_MeshUsers.Remove(user);
}

void Mesh::AddObjectUser(MeshObjectUser& user)
{
    m_ObjectUsers.Add(user);
}

void Mesh::RemoveObjectUser(MeshObjectUser& user)
{
    m_ObjectUsers.Remove(user);
}

// Messages other than deletion and changed bounds are ignored.
void Mesh::NotifyObjectUsers(int message)
{
    m_ObjectUsers.TellEach([message](MeshObjectUser& user) {
        if (message == kMeshObjectUserDeleted)
            user.OnMeshDeleted();
        else if (message == kMeshObjectUserBoundsChanged)
            user.OnMeshBoundsChanged();
    });
    // Cleared after everyone has been told, so no user is called again for a mesh that is gone.
    if (message == kMeshObjectUserDeleted)
        m_ObjectUsers.Clear();
}
