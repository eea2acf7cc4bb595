/*
 * Checks a Mesh through its public calls, mostly starting from Quad(), a unit square whose exact
 * indices, byte offsets and bounds the tests can state. Refused calls are judged by the message a
 * LogCapture caught and by mesh data staying as it was. Listeners count or record what the mesh
 * tells them, and the buffer tests put in a device that counts uploads, creations and deletions,
 * so one upload too many shows as a wrong number. Order matters: vertices go in before the indices
 * that refer to them, and a device, or a listener still registered, outlives the mesh.
 */
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/objects/model/GameObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Counts what reaches the device's buffers.
class CountingVBO : public GfxDeviceTests::RecordingVBO
{
public:
    // The base call stays in, so the recording device's own bookkeeping goes on as it would
    // without the counter.
    void UploadVertexData(const VertexBufferData& data) override
    {
        ++vertexUploads;
        lastVertexData = data;
        RecordingVBO::UploadVertexData(data);
    }
    void UploadIndexData(const uint16_t* indices, int count) override
    {
        ++indexUploads;
        RecordingVBO::UploadIndexData(indices, count);
    }
    int vertexUploads = 0;
    int indexUploads = 0;
    // Description passed with the latest upload, overwritten by the next. It shows the layout the
    // buffer was given, which can hold more channels than the mesh itself has.
    VertexBufferData lastVertexData;
};

// Hands out CountingVBO objects, which is what makes the static_cast from VBO in the buffer tests
// valid. Creations and deletions are counted apart, so a buffer given back can be told from one
// the mesh merely stopped pointing to.
class CountingDevice : public GfxDeviceTests::RecordingGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        ++created;
        CountingVBO* vbo = new CountingVBO();
        GetWritableVBOList().PushBack(*vbo);
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override
    {
        ++deleted;
        delete vbo;
    }
    int created = 0;
    int deleted = 0;
};

using meshtest::MeshDeleter;
using meshtest::MeshPtr;

// The MeshPtr owns the new mesh and destroys it at the end of the scope, also when an ASSERT
// leaves the test early.
MeshPtr NewMesh()
{
    return MeshPtr(ProduceObject<Mesh>());
}

// A quad of four vertices with normals and uvs, two triangles.
MeshPtr Quad()
{
    MeshPtr mesh = NewMesh();
    // 0x0B is binary 1011: bit 0 position, bit 1 normal, bit 3 the first uv set. Bit 2, colour, is
    // left out on purpose of the buffer tests, which watch it being added. The resize has to come
    // before the iterators below, which point into the block it lays out.
    mesh->ResizeVertices(4, 0x0B);
    const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    auto positions = mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition);
    auto normals = mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal);
    auto uvs = mesh->GetVertexData().GetChannelIterator<Vector2f>(kVertexChannelTexCoord0);
    for (int v = 0; v < 4; ++v)
    {
        positions[v] = corners[v];
        normals[v] = Vector3f(0, 0, -1);
        uvs[v] = Vector2f(corners[v].x, corners[v].y);
    }
    const UInt16 indices[6] = {0, 1, 2, 0, 2, 3};
    // Needs the four vertices in place, since SetIndices refuses an index at or past the vertex
    // count.
    EXPECT_TRUE(mesh->SetIndices(indices, 6, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit));
    // Gives centre (0.5, 0.5, 0) and extent (0.5, 0.5, 0), the box that later tests compare with.
    mesh->RecalculateBounds();
    return mesh;
}

using meshtest::Indices;
} // namespace

TEST(Mesh, NewMeshHasOneEmptySubMesh)
{
    MeshPtr mesh = NewMesh();
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetBounds(), AABB::zero);
    EXPECT_TRUE(mesh->IsReadable());
    EXPECT_TRUE(mesh->AreVerticesDirty());
    EXPECT_TRUE(mesh->AreIndicesDirty());
}

TEST(Mesh, SetIndicesRefusesBadInputAndKeepsTheMesh)
{
    testsupport::LogCapture log;
    MeshPtr mesh = Quad();
    // Index 4 is the first one past the quad's four vertices (0 to 3). The first three entries are
    // valid, so the case that passes only those fails for its submesh and nothing else.
    const UInt32 outOfRange[6] = {0, 1, 2, 0, 2, 4};
    const UInt32 five[5] = {0, 1, 2, 0, 2};
    struct Case
    {
        const void* indices;
        UInt32 count;
        UInt32 submesh;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, 3, 0, "failed setting triangles. triangles is NULL"},
        {outOfRange, 3, 1, "Failed setting triangles. Submesh index is out of bounds."},
        {five, 5, 0, "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {outOfRange, 6, 0, "Failed setting triangles. Some indices are referencing out of bounds vertices."},
    };
    for (const Case& c : cases)
    {
        // Without this a message left by an earlier case could satisfy the check for the current
        // one.
        log.Clear();
        // Flag 0 reads the input as 32-bit indices, matching the UInt32 arrays; the UInt16 arrays
        // elsewhere need kSetIndices16Bit.
        EXPECT_FALSE(mesh->SetIndices(c.indices, c.count, c.submesh, kPrimitiveTopologyTriangles, 0));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(Indices(*mesh, 0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    }
}

TEST(Mesh, SetIndicesMovesLaterSubMeshes)
{
    MeshPtr mesh = Quad();
    mesh->SetSubMeshCount(3);
    const UInt32 a[3] = {3, 2, 1};
    // A triangle on one vertex, so the submesh's vertex range and box have a plain answer: first
    // vertex 1, count 1, and a box of no size at (1, 0, 0).
    const UInt32 b[3] = {1, 1, 1};
    ASSERT_TRUE(mesh->SetIndices(a, 3, 1, kPrimitiveTopologyTriangles, 0));
    ASSERT_TRUE(mesh->SetIndices(b, 3, 2, kPrimitiveTopologyTriangles, 0));
    // Offsets are in bytes and stored indices take two each: 6 indices of submesh 0 and 3 of
    // submesh 1 make (6 + 3) * 2 = 18. When submesh 1 grows to 6 indices, submesh 2 moves to (6 +
    // 6) * 2 = 24 and must keep its contents.
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 18u);
    const UInt32 longer[6] = {0, 1, 3, 3, 2, 1};
    ASSERT_TRUE(mesh->SetIndices(longer, 6, 1, kPrimitiveTopologyTriangles, 0));
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 24u);
    EXPECT_EQ(Indices(*mesh, 0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Indices(*mesh, 1), (std::vector<int>{0, 1, 3, 3, 2, 1}));
    EXPECT_EQ(Indices(*mesh, 2), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(mesh->GetSubMesh(2).firstVertex, 1u);
    EXPECT_EQ(mesh->GetSubMesh(2).vertexCount, 1u);
    EXPECT_EQ(mesh->GetSubMesh(2).localAABB, AABB(Vector3f(1, 0, 0), Vector3f(0, 0, 0)));
    const UInt32 shorter[3] = {2, 3, 0};
    ASSERT_TRUE(mesh->SetIndices(shorter, 3, 0, kPrimitiveTopologyTriangles, 0));
    // Shrinking moves data the other way: submesh 0 now has 3 indices, so submesh 1 starts at 3 *
    // 2 = 6. The total is 3 + 6 + 3 = 12 indices, or 1 + 2 + 1 = 4 triangles.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(Indices(*mesh, 2), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(mesh->GetTotalIndexCount(), 12u);
    EXPECT_EQ(mesh->GetPrimitiveCount(), 4);
}

TEST(Mesh, TrianglesOfEachTopology)
{
    testsupport::LogCapture log;
    MeshPtr mesh = Quad();
    // A quad a, b, c, d splits into a, b, c and a, c, d. The second one, 3, 2, 1, 0, therefore
    // gives 3, 2, 1 and 3, 1, 0.
    const UInt16 quads[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    ASSERT_TRUE(mesh->SetIndices(quads, 8, 0, kPrimitiveTopologyQuads, kSetIndices16Bit));
    std::vector<int> triangles;
    mesh->GetTrianglesOfSubMesh(triangles, 0);
    EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 3, 2, 1, 3, 1, 0}));

    // A degenerate joint in the strip is skipped; odd triangles turn back.
    const UInt16 strip[6] = {0, 1, 2, 3, 3, 2};
    // The windows of three are 0 1 2, then 1 2 3, which is odd and comes out as 2 1 3, then 2 3 3
    // and 3 3 2, which repeat a vertex and are dropped.
    ASSERT_TRUE(mesh->SetIndices(strip, 6, 0, kPrimitiveTopologyTriangleStrip, kSetIndices16Bit));
    mesh->GetTrianglesOfSubMesh(triangles, 0);
    EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 2, 1, 3}));
    int triangle[3];
    EXPECT_TRUE(mesh->GetTriangle(1, triangle));
    EXPECT_EQ(triangle[2], 3);
    // The two dropped windows yield no triangle, so index 2 is already past the end.
    EXPECT_FALSE(mesh->GetTriangle(2, triangle));

    const UInt16 lines[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh->SetIndices(lines, 4, 0, kPrimitiveTopologyLines, kSetIndices16Bit));
    mesh->GetTrianglesOfSubMesh(triangles, 0);
    // The vector still held the strip's triangles, so this also shows that a refused call empties
    // it rather than leaving stale data.
    EXPECT_TRUE(triangles.empty());
    EXPECT_TRUE(log.Contains("Failed getting triangles. Submesh topology is lines or points."));
    mesh->GetTrianglesOfSubMesh(triangles, 5);
    EXPECT_TRUE(log.Contains("Failed getting triangles. Submesh index is out of bounds."));
    mesh->GetIndices(triangles, 5);
    EXPECT_TRUE(log.Contains("Failed getting indices. Submesh index is out of bounds."));
}

TEST(Mesh, SubMeshCountAndBoundsMessages)
{
    MeshPtr mesh = Quad();
    MeshMessageRecorder* user = ProduceObject<MeshMessageRecorder>();
    mesh->AddMeshUser(*user);
    mesh->SetSubMeshCount(3);
    EXPECT_EQ(mesh->GetSubMeshCount(), 3);
    // New submeshes start at the end of the index data, after the quad's 6 * 2 = 12 bytes.
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 12u);
    EXPECT_EQ(user->messages, (std::vector<std::string>{"OnDidModifyMeshBounds"}));
    // Cleared between steps so that each comparison sees just the messages of the step before it.
    // Growing the count sent one bounds message; shrinking it must send none.
    user->messages.clear();
    mesh->SetSubMeshCount(1);
    EXPECT_TRUE(user->messages.empty());
    EXPECT_EQ(mesh->GetBounds(), AABB(Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0)));

    // Marking positions (bit 0) changed reaches the users and also marks the collision mesh as out
    // of date.
    mesh->SetChannelsDirty(1, false);
    EXPECT_EQ(user->messages, (std::vector<std::string>{"OnDidModifyMesh"}));
    EXPECT_TRUE(mesh->IsCollisionMeshDirty());
    user->messages.clear();
    mesh->Release();
    EXPECT_EQ(user->messages, (std::vector<std::string>{"OnDidModifyMeshDelete"}));
    // The recorder has to leave the list before it is destroyed, because the mesh lives on until
    // the end of the test and would otherwise hold a dead user.
    mesh->RemoveMeshUser(*user);
    DestroyObjectAndFree(user);
}

TEST(Mesh, ObjectUsersHearDeletionAndBounds)
{
    struct User : MeshObjectUser
    {
        int deleted = 0;
        int bounds = 0;
        void OnMeshDeleted() override { ++deleted; }
        // Declared outside the inner block so that it is still alive when the mesh's destruction
        // calls OnMeshDeleted. It is never removed by hand.
        void OnMeshBoundsChanged() override { ++bounds; }
    } user;
    {
        MeshPtr mesh = Quad();
        mesh->AddObjectUser(user);
        mesh->SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)));
        EXPECT_EQ(user.bounds, 1);
    }
    EXPECT_EQ(user.deleted, 1);
}

TEST(Mesh, RecalculateBoundsIncludesBlendShapes)
{
    MeshPtr mesh = Quad();
    BlendShapeVertex moved;
    moved.vertex = Vector3f(0, 0, 4);
    // The shape reaches z = 4 while the quad lies at z = 0, so the whole mesh spans 0 to 4 in z:
    // centre 2, extent 2.
    moved.index = 2;
    mesh->GetBlendShapeData().vertices.push_back(moved);
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->GetBounds(), AABB(Vector3f(0.5f, 0.5f, 2), Vector3f(0.5f, 0.5f, 2)));
    // Submesh bounds leave the shapes out.
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB, AABB(Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0)));
}

TEST(Mesh, ResizeVerticesRefusesMoreThan16BitIndicesReach)
{
    testsupport::LogCapture log;
    MeshPtr mesh = Quad();
    // Both resizes return 0, so the return value does not tell a refusal from a success here; the
    // vertex count and the log do.
    EXPECT_EQ(mesh->ResizeVertices(kMaxMeshVertexCount, 0x0B), 0u);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    // Asks for one vertex too many and for colour as well (0x0F). The mask staying 0x0B shows that
    // a refused resize applies no part of the request.
    EXPECT_EQ(mesh->ResizeVertices(kMaxMeshVertexCount + 1, 0x0F), 0u);
    EXPECT_TRUE(log.Contains("65535"));
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0x0Bu);
}

TEST(Mesh, ClearKeepsLayoutOnRequest)
{
    MeshPtr mesh = Quad();
    // Keeping the layout leaves the channel mask without vertices, ready for a refill;
    // Clear(false) below drops the mask and the vertex block too.
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0x0Bu);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    MeshPtr other = Quad();
    other->Clear(false);
    EXPECT_EQ(other->GetAvailableChannels(), 0u);
    EXPECT_EQ(other->GetVertexData().GetDataPtr(), nullptr);
}

TEST(Mesh, CopyTransformedKeepsUnitNormalsAndBounds)
{
    MeshPtr source = Quad();
    MeshPtr copy = NewMesh();
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2, 2, 2));
    copy->CopyTransformed(*source, matrix);
    // Corner (1, 1, 0) doubles to (2, 2, 0). A normal scaled the same way would have length 2, so
    // it must come back to unit length, and uvs are not touched by the matrix.
    EXPECT_EQ(copy->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition)[2], Vector3f(2, 2, 0));
    EXPECT_EQ(copy->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal)[1], Vector3f(0, 0, -1));
    EXPECT_EQ(copy->GetVertexData().GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[2], Vector2f(1, 1));
    // The box is carried over as it was, not scaled with the positions; RecalculateBounds is the
    // call that fits it to them.
    EXPECT_EQ(copy->GetBounds(), source->GetBounds());
    EXPECT_EQ(Indices(*copy, 0), Indices(*source, 0));
}

TEST(Mesh, InstantiateForOwnerCopiesAndLeavesTheSharedMeshAlone)
{
    testsupport::LogCapture log;
    MeshPtr shared = Quad();
    shared->SetName("Hill");
    GameObject* owner = ProduceObject<GameObject>();
    owner->SetName("Rider");
    MeshPtr copy(InstantiateMeshForOwner(shared.get(), *owner));
    ASSERT_NE(copy.get(), shared.get());
    EXPECT_STREQ(copy->GetName(), "Hill Instance");
    EXPECT_EQ(copy->GetVertexCount(), 4u);
    EXPECT_EQ(Indices(*copy, 0), Indices(*shared, 0));
    // A mesh that already belongs to this owner comes back as it is. No second object exists then,
    // so the result needs no MeshPtr.
    EXPECT_EQ(InstantiateMeshForOwner(copy.get(), *owner), copy.get());

    // A shared mesh whose data was dropped after upload is not reset in place.
    shared->GetVertexData().Deallocate();
    MeshPtr fresh(InstantiateMeshForOwner(shared.get(), *owner));
    ASSERT_NE(fresh.get(), shared.get());
    EXPECT_STREQ(fresh->GetName(), "Rider");
    EXPECT_EQ(fresh->GetOwnerInstanceID(), owner->GetInstanceID());
    EXPECT_STREQ(shared->GetName(), "Hill");
    EXPECT_EQ(shared->GetVertexCount(), 4u);
    EXPECT_EQ(shared->GetTotalIndexCount(), 6u);
    EXPECT_EQ(shared->GetOwnerInstanceID(), 0);
    DestroyObjectAndFree(owner);
}

TEST(MeshSkin, TablesAndBoneBounds)
{
    MeshPtr mesh = Quad();
    dynamic_array<BoneInfluence>& skin = mesh->GetSkin();
    skin.resize_initialized(4, BoneInfluence());
    // Weights 0.3 and 0.1 sum to 0.4, so the two-bone table must hold 0.3 / 0.4 = 0.75 and 0.1 /
    // 0.4 = 0.25.
    skin[0] = {{0.3f, 0.1f, 0, 0}, {1, 2, 0, 0}};
    skin[1] = {{0, 0, 0, 0}, {3, 1, 0, 0}}; // no weight at all
    skin[2] = {{1, 0, 0, 0}, {0, 0, 0, 5}};
    skin[3] = {{1, 0, 0, 0}, {-2, 0, 0, 0}};
    // The 5 sits in a slot of vertex 2 with zero weight: the highest index counts every slot, used
    // or not.
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 5);
    const BoneInfluence2* pairs = static_cast<const BoneInfluence2*>(mesh->GetSkinInfo(2));
    ASSERT_NE(pairs, nullptr);
    EXPECT_FLOAT_EQ(pairs[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(pairs[0].weight[1], 0.25f);
    // With no weight to divide by, the vertex goes wholly to its first bone, here 3.
    EXPECT_EQ(pairs[1].weight[0], 1.0f);
    EXPECT_EQ(pairs[1].weight[1], 0.0f);
    EXPECT_EQ(pairs[1].boneIndex[0], 3);
    const int* ones = static_cast<const int*>(mesh->GetSkinInfo(1));
    EXPECT_EQ(ones[2], 0);
    EXPECT_EQ(mesh->GetSkinInfo(3), nullptr);

    Matrix4x4f shift;
    shift.SetTranslate(Vector3f(10, 0, 0));
    mesh->GetBindPoses().clear();
    mesh->GetBindPoses().push_back(shift);
    mesh->GetBindPoses().push_back(Matrix4x4f::identity);
    mesh->GetBindPoses().push_back(Matrix4x4f::identity);
    mesh->GetBindPoses().push_back(Matrix4x4f::identity);
    const dynamic_array<MinMaxAABB>& bounds = mesh->GetCachedBonesBounds();
    ASSERT_EQ(bounds.size(), 4u);
    EXPECT_EQ(bounds[0].min, Vector3f(11, 1, 0)); // vertex 2 only; vertex 3's bone is negative
    // Vertex 1, at (1, 0, 0), also names bone 1 but with zero weight. Were it counted, the maximum
    // would be (1, 0, 0); only vertex 0 at the origin is in. Bone 3 has just such a weightless
    // vertex, so its box stays invalid.
    EXPECT_EQ(bounds[1].max, Vector3f(0, 0, 0));
    EXPECT_EQ(bounds[2].max, Vector3f(0, 0, 0));
    EXPECT_FALSE(bounds[3].IsValid());
}

TEST(MeshBuffers, UploadsOnlyWhatChanged)
{
    // Declared before the mesh and so destroyed after it, which lets the mesh give its buffer back
    // to a live device.
    CountingDevice device;
    MeshPtr mesh = Quad();
    CountingVBO* vbo = static_cast<CountingVBO*>(mesh->GetSharedVBO(0x01));
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(vbo->vertexUploads, 1);
    EXPECT_EQ(vbo->indexUploads, 1);
    // uv0 stands in for the missing second set.
    EXPECT_EQ(vbo->lastVertexData.channels[kVertexChannelTexCoord1].offset,
              vbo->lastVertexData.channels[kVertexChannelTexCoord0].offset);
    EXPECT_TRUE(vbo->lastVertexData.streams[0].channelMask & (1u << kVertexChannelTexCoord1));
    // Nothing changed since the last call, so the same buffer returns without an upload.
    EXPECT_EQ(mesh->GetSharedVBO(0x01), vbo);
    EXPECT_EQ(vbo->vertexUploads, 1);
    EXPECT_EQ(vbo->indexUploads, 1);
    // A channel the buffer lacks is added: here colour, which the mesh gets in white.
    mesh->GetSharedVBO(0x05);
    EXPECT_EQ(vbo->vertexUploads, 2);
    // Adding a vertex channel leaves the indices alone, so they are not sent again.
    EXPECT_EQ(vbo->indexUploads, 1);
    EXPECT_EQ(mesh->GetVertexData().GetChannelIterator<UInt32>(kVertexChannelColor)[3], 0xFFFFFFFFu);
    mesh->Clear(false);
    // A mesh without vertices has no buffer to share, and the old one went back to the device.
    // From here vbo points to a deleted object and must not be read.
    EXPECT_EQ(mesh->GetSharedVBO(0x01), nullptr);
    EXPECT_EQ(device.deleted, 1);
}

TEST(MeshBuffers, UploadMeshDataDropsStaticDataButKeepsSkinned)
{
    CountingDevice device;
    MeshPtr still = Quad();
    still->UploadMeshData(true);
    EXPECT_FALSE(still->IsReadable());
    EXPECT_EQ(still->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_EQ(still->GetTotalIndexCount(), 0u);
    // The quad had no colour; the upload added it before the data was dropped, when it could still
    // be filled in.
    EXPECT_TRUE(still->GetAvailableChannels() & (1u << kVertexChannelColor));
    ASSERT_NE(still->GetVBOIfAny(), nullptr);
    // Asking again must return the existing buffer: the data to build another is gone.
    EXPECT_EQ(still->GetSharedVBO(0x01), still->GetVBOIfAny());

    MeshPtr skinned = Quad();
    skinned->GetSkin().resize_initialized(4, BoneInfluence());
    // The same call on a mesh with a skin makes it unreadable too, but its vertices and indices
    // stay in memory and no shared buffer is made.
    skinned->UploadMeshData(true);
    EXPECT_FALSE(skinned->IsReadable());
    EXPECT_NE(skinned->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_EQ(skinned->GetTotalIndexCount(), 6u);
    EXPECT_EQ(skinned->GetVBOIfAny(), nullptr);
}
