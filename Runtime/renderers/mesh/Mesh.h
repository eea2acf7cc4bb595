#pragma once
// The geometry asset: vertex data, one 16-bit index buffer the submeshes
// share, bone influences, bind poses, blend shapes and bounds, and the device
// buffer kept in step with them. Users (filters, renderers, colliders) hear
// of changes through the mesh messages; object users (intermediate
// renderers) through MeshObjectUser. Every range that comes with loaded data
// is checked when the mesh is read: a mesh from a bundle never makes the
// engine read or write outside its arrays.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/renderers/mesh/BlendShapeData.h"
#include "Runtime/renderers/mesh/MeshCompression.h"
#include "Runtime/renderers/mesh/MeshUserList.h"
#include "Runtime/renderers/mesh/SubMesh.h"
#include "Runtime/renderers/mesh/VertexData.h"

#include <vector>

class VBO;

/// What scripts hear for a blend-shape index outside the mesh's channels.
constexpr const char* kBlendShapeIndexOutOfRange = "Blend shape data index out of range.";
struct MessageDescriptor;

/// What an object user of a mesh hears; it unlinks itself before it dies.
class MeshObjectUser
{
public:
    virtual ~MeshObjectUser() = default;
    /// The mesh is going away: forget it.
    virtual void OnMeshDeleted() = 0;
    virtual void OnMeshBoundsChanged() {}
};

enum MeshObjectUserMessage
{
    kMeshObjectUserDeleted = 0,
    kMeshObjectUserBoundsChanged = 1,
};

enum SetIndicesFlags
{
    kSetIndices16Bit = 1,
    kSetIndicesMarkCollisionDirty = 4,
    kSetIndicesReserveOnly = 8,
    kSetIndicesUseMeshBounds = 0x10,
};

enum
{
    /// The most vertices 16-bit indices reach.
    kMaxMeshVertexCount = 65535,
    /// The most submeshes a script may ask for, as many as vertices.
    kMaxMeshSubMeshCount = 65535,
    kMeshUsageConvexCollision = 2,
    kMeshUsageTriangleCollision = 4,
    /// Transfer option: the raw fields are used whatever the compression.
    kTransferIgnoreMeshCompression = 0x40,
};

class Mesh : public NamedObject
{
    REGISTER_DERIVED_CLASS(Mesh, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    bool ReleaseResources() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    bool IsDependencyScanStop() const override { return true; }

    /// Runs the release steps: users told, device buffer deleted, mesh index returned.
    bool Release();

    // Queries.
    UInt32 GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    UInt32 GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    int GetSubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[static_cast<size_t>(index)]; }
    const std::vector<SubMesh>& GetSubMeshes() const { return m_SubMeshes; }
    UInt32 GetTotalIndexCount() const { return static_cast<UInt32>(m_IndexBuffer.size() / 2); }
    /// Null when the buffer is empty or the submesh starts outside it.
    const UInt16* GetSubMeshIndexPointer(int submesh) const;
    int GetPrimitiveCount() const;
    bool GetTriangle(int index, int out[3]) const;
    void GetTriangles(std::vector<int>& out) const;
    void GetTrianglesOfSubMesh(std::vector<int>& out, int submesh) const;
    void GetIndices(std::vector<int>& out, int submesh) const;
    const AABB& GetBounds() const { return m_LocalAABB; }

    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    const dynamic_array<UInt8, 16>& GetIndexBuffer() const { return m_IndexBuffer; }
    dynamic_array<BoneInfluence>& GetSkin() { return m_Skin; }
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_Skin; }
    dynamic_array<Matrix4x4f>& GetBindPoses() { return m_BindPose; }
    const dynamic_array<Matrix4x4f>& GetBindPoses() const { return m_BindPose; }
    dynamic_array<UInt32>& GetBoneNameHashes() { return m_BoneNameHashes; }
    const dynamic_array<UInt32>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    UInt32 GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(UInt32 hash) { m_RootBoneNameHash = hash; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }

    const VertexStreamsLayout& GetStreamsLayout() const;
    const VertexChannelsLayout& GetChannelsLayout() const;

    // Changes.
    /// Relayouts with the mesh's layouts; the channels that are new (their
    /// contents, and those of new vertices, are the caller's to fill). More
    /// than 65535 vertices are refused (reported; nothing changes; returns 0).
    UInt32 ResizeVertices(UInt32 count, UInt32 channels);
    void InitChannels(UInt32 firstVertex, UInt32 count, UInt32 channels);
    /// indices are UInt16 with kSetIndices16Bit, else UInt32. Every check runs
    /// before the buffer changes; false (reported) leaves the mesh as it was.
    bool SetIndices(const void* indices, UInt32 count, UInt32 submesh, int topology, int flags);
    void SetSubMeshCount(UInt32 count);
    /// Replaces the whole index buffer; the submeshes are not touched.
    void AssignIndexBuffer(const UInt16* indices, size_t count);
    void SetBounds(const AABB& aabb);
    void RecalculateBounds();
    void SetChannelsDirty(UInt32 vertexChannelsChanged, bool indicesChanged);
    void Clear(bool keepVertexLayout);
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // Script access: arrays are checked against the vertex count; a refusal is
    // reported and changes nothing. Writes to a stream-compressed mesh are ignored.
    bool SetVertices(const Vector3f* vertices, UInt32 count);
    bool SetNormals(const Vector3f* normals, UInt32 count);
    bool SetTangents(const Vector4f* tangents, UInt32 count);
    bool SetUV(int index, const Vector2f* uvs, UInt32 count);
    bool SetColors32(const UInt32* colors, UInt32 count);
    /// r, g, b, a floats each; clamped to 0..1 (NaN as 0) and rounded to bytes.
    bool SetColors(const float* rgba, UInt32 count);
    bool SetBoneWeights(const BoneInfluence* weights, UInt32 count);
    void SetBindposes(const Matrix4x4f* matrices, UInt32 count);
    void RecalculateNormals();
    /// The strip's triangles, degenerate ones left out, as the submesh's triangle list.
    bool SetTriangleStrip(const UInt32* strip, UInt32 count, UInt32 submesh);
    /// The submesh's triangles as one strip; empty when they make no single strip.
    void GetTriangleStrip(std::vector<int>& out, int submesh) const;
    int GetBlendShapeChannelCount() const { return static_cast<int>(m_Shapes.channels.size()); }
    /// The channel's name; null for an index outside the channels, which
    /// scripts hear as kBlendShapeIndexOutOfRange.
    const char* GetBlendShapeName(int index) const;
    /// The first channel of that name, -1 when there is none.
    int GetBlendShapeIndex(const char* name) const { return m_Shapes.FindChannel(name); }
    /// Each copies GetVertexCount() elements; false (nothing written) without the channel.
    bool GetVertices(Vector3f* out) const;
    bool GetNormals(Vector3f* out) const;
    bool GetUV(int index, Vector2f* out) const;
    bool GetColors32(UInt32* out) const;
    bool GetColors(float* rgba) const;

    // Users.
    void AddMeshUser(Object& user);
    void RemoveMeshUser(Object& user);
    void AddObjectUser(MeshObjectUser& user);
    void RemoveObjectUser(MeshObjectUser& user);
    void NotifyObjectUsers(int message);
    size_t GetObjectUserCount() const { return m_ObjectUsers.GetCount(); }

    int GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    void SetOwnerInstanceID(int instanceID) { m_OwnerInstanceID = instanceID; }
    int GetMeshIndex() const { return m_MeshIndex; }
    UInt8 GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(UInt8 level) { m_MeshCompression = level; }
    UInt8 GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(UInt8 mode) { m_StreamCompression = mode; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    bool IsCollisionMeshDirty() const { return m_CollisionMeshDirty; }

    /// The kit meshes physics cooked from this mesh for all its colliders
    /// (opaque here); released through the installed function when the
    /// positions or indices change and when the mesh goes away.
    struct SharedCollisionMeshes
    {
        void* convex = nullptr;
        void* triangles = nullptr;
    };
    using ReleaseSharedCollisionMeshesFunction = void (*)(SharedCollisionMeshes& meshes);
    SharedCollisionMeshes& GetSharedCollisionMeshes() { return m_SharedCollisionMeshes; }
    static void SetReleaseSharedCollisionMeshesFunction(ReleaseSharedCollisionMeshesFunction function);

    // Device buffers.
    /// The mesh's VBO, uploaded first when something changed; null without indices.
    VBO* GetSharedVBO(UInt32 wantedChannels);
    /// The channels the device buffer holds; none before the first upload.
    UInt32 GetUploadedChannels() const { return m_VBOChannels; }
    void UploadToVBO(UInt32 wantedChannels);
    bool CopyToVBO(UInt32 wantedChannels, VBO& vbo);
    void GetVertexBufferData(VertexBufferData& description, UInt32 wantedChannels);
    /// Pointer (null when empty), index count, and the topology mask.
    const UInt16* GetIndexBufferData(int& indexCount, UInt32& topologyMask) const;
    void MarkDynamic() { m_Dynamic = true; }
    void SetVBOTag(bool tag) { m_VBOTag = tag; }
    void UploadMeshData(bool markNoLongerReadable);
    void SwapColorsIfNeeded();
    void RefreshVertexLayout();
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }
    VBO* GetVBOIfAny() const { return m_VBO; }

    // Skinning caches.
    int GetMaxBoneIndex();
    /// 4: the skin itself; 2: renormalised pairs; 1: the first bone; null otherwise.
    const void* GetSkinInfo(int bonesPerVertex);
    const dynamic_array<MinMaxAABB>& GetCachedBonesBounds();
    void ClearSkinCaches();

    /// Reads back what a loaded mesh says and refuses (reported; the mesh left
    /// without vertices and indices) any range outside its arrays.
    bool ValidateLoadedData();

private:
    enum ChannelWrite
    {
        kChannelWriteRefused,
        kChannelWriteValues,
        kChannelWriteRemoved,
    };
    /// The checks every channel setter makes; kChannelWriteValues when the
    /// channel is there to be written.
    ChannelWrite BeginChannelWrite(int channel, const void* values, UInt32 count);
    void ReleaseDeviceResource() {}
    void SendMeshMessage(const MessageDescriptor& message);
    void RecalculateSubMeshBounds(SubMesh& submesh);
    void RecalculateSubMeshVertexRange(SubMesh& submesh);
    void DropAllData();
    void ReleaseSharedCollisionMeshes();

    template <class TransferFunction>
    void TransferMeshData(TransferFunction& transfer);

    VertexData m_VertexData;
    UInt8 m_MeshCompression = 0;
    UInt8 m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    int m_MeshIndex = 0;
    int m_MeshUsageFlags = 0;
    dynamic_array<UInt8, 16> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    dynamic_array<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    dynamic_array<UInt32> m_BoneNameHashes;
    UInt32 m_RootBoneNameHash = 0;
    dynamic_array<MinMaxAABB> m_CachedBonesAABB;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_CachedSkin2;
    dynamic_array<int> m_CachedSkin1;
    int m_MaxBoneIndex = -1;
    AABB m_LocalAABB = AABB::zero;
    bool m_CollisionMeshDirty = false;
    SharedCollisionMeshes m_SharedCollisionMeshes;
    MeshUserList<Object> m_MeshUsers;
    MeshUserList<MeshObjectUser> m_ObjectUsers;
    int m_OwnerInstanceID = 0;
    VBO* m_VBO = nullptr;
    UInt32 m_VBOChannels = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_Dynamic = false;
    bool m_VBOTag = false;
    bool m_ColorsInDeviceOrder = false;
    /// Made for a script's request (new Mesh, a clone): its first upload, the
    /// device buffer of the object the script asked for, counts with the request.
    bool m_MadeForScript = false;
};

/// The owner's own copy of a shared mesh, made on first use: a copy of a
/// shared mesh with data, or a fresh mesh named after the owner when the
/// shared one has none (the shared mesh itself is never changed).
Mesh* InstantiateMeshForOwner(Mesh* shared, Object& owner);

void RegisterClass_Mesh();
