/*
 * Checks how a MeshCollider gets its kit mesh: shared from the Mesh asset, cooked for itself, or
 * none at all. The fixture places small meshes in the scene and casts rays downwards, so the
 * outcome is judged by what a ray hits as well as by pointers. Scale, changed vertices, unreadable
 * data and deletion of the mesh each alter which kit mesh a collider holds. The last two tests
 * leave colliders aside and check the cooked stream and the MemoryStream that carries it,
 * including damaged, short and oversized data.
 */
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/meshes/MemoryStream.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/physics/meshes/MeshCooking.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <algorithm>
#include <cstring>
#include <vector>

class MeshColliderTest : public PhysicsScene
{
protected:
    /// A 2x2 square in the xz plane, its front faces up.
    Mesh& MakeSquare(bool loaded = false)
    {
        const std::vector<Vector3f> corners = {Vector3f(-1, 0, -1), Vector3f(-1, 0, 1), Vector3f(1, 0, 1),
                                               Vector3f(1, 0, -1)};
        // The order of the corners decides the facing. For 0, 1, 2 the edges (0, 0, 2) and (2, 0,
        // 2) have the cross product (0, 4, 0), which points up, and 0, 2, 3 gives the same.
        // Reversing them would make every downward ray miss.
        const std::vector<UInt32> triangles = {0, 1, 2, 0, 2, 3};
        // The sharing test asks for a loaded mesh, because it needs one that carries shared
        // collision data.
        return loaded ? MakeLoadedMesh(corners, triangles) : MakeMesh(corners, triangles);
    }
    Mesh& MakeCube() { return MakeUnitCube(); }
    // Position and scale are set before the mesh is given, so the first shape is already made for
    // the final scale.
    MeshCollider& MakeMeshObject(const char* name, Mesh& mesh, const Vector3f& position,
                                 const Vector3f& scale = Vector3f(1, 1, 1))
    {
        GameObject& object = MakeObject(name, position);
        TransformOf(object).SetLocalScale(scale);
        MeshCollider& collider = Add<MeshCollider>(object);
        collider.SetSharedMesh(PPtr<Mesh>(&mesh));
        return collider;
    }
    bool HitsDown(const Vector3f& from, RaycastHit& hit)
    {
        return Manager().Raycast(Ray(from, Vector3f(0, -1, 0)), 100.0f, hit, -1);
    }
};

TEST_F(MeshColliderTest, UnscaledCollidersShareTheMeshsKitMeshAndScaledOnesCookTheirOwn)
{
    Mesh& square = MakeSquare(true);
    MeshCollider& plain = MakeMeshObject("plain", square, Vector3f(0, 0, 0));
    MeshCollider& twin = MakeMeshObject("twin", square, Vector3f(5, 0, 0));
    // At scale 3 the corner at 1 moves to 3, so this square ends at x = 10 + 3 = 13. The rays at
    // 12.9 and 13.1 fall on either side of that edge.
    MeshCollider& wide = MakeMeshObject("wide", square, Vector3f(10, 0, 0), Vector3f(3, 1, 3));
    ASSERT_NE(plain.GetShape(), nullptr);
    EXPECT_TRUE(plain.UsesSharedMesh());
    EXPECT_TRUE(twin.UsesSharedMesh());
    EXPECT_FALSE(wide.UsesSharedMesh());
    EXPECT_EQ(&plain.GetShape()->isTriangleMesh()->getTriangleMesh(),
              &twin.GetShape()->isTriangleMesh()->getTriangleMesh());
    // The asset and both unscaled colliders refer to one kit mesh, so it must not be released
    // while any of them still uses it.
    EXPECT_EQ(square.GetSharedCollisionMeshes().triangles, &plain.GetShape()->isTriangleMesh()->getTriangleMesh());
    // The scaled square reaches 3 out.
    RaycastHit hit;
    EXPECT_TRUE(HitsDown(Vector3f(12.9f, 5, 2.9f), hit));
    EXPECT_EQ(hit.collider, &wide);
    EXPECT_FALSE(HitsDown(Vector3f(13.1f, 5, 0), hit));
    // Scaled back to one it shares again.
    TransformOf(wide.GetGameObject()).SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_TRUE(wide.UsesSharedMesh());
    // A mesh changed by code cooks for each collider: its shared data is gone.
    const Vector3f moved[4] = {Vector3f(-2, 0, -2), Vector3f(-2, 0, 2), Vector3f(2, 0, 2), Vector3f(2, 0, -2)};
    ASSERT_TRUE(square.SetVertices(moved, 4));
    EXPECT_EQ(square.GetSharedCollisionMeshes().triangles, nullptr);
    MeshCollider& changed = MakeMeshObject("changed", square, Vector3f(20, 0, 0));
    EXPECT_FALSE(changed.UsesSharedMesh());
    // The changed square reaches 2 from its centre, so it ends at x = 22 and is hit at 21.9. The
    // first collider, still on the old data, ends at 1.
    EXPECT_TRUE(HitsDown(Vector3f(21.9f, 5, 0), hit));
    // The colliders made before keep the mesh they had until they are made again.
    EXPECT_FALSE(HitsDown(Vector3f(1.9f, 5, 0), hit));
    EXPECT_TRUE(HitsDown(Vector3f(0.9f, 5, 0), hit));
}

TEST_F(MeshColliderTest, BackFacesDoNotHitAndAMirroredMeshStillFacesOut)
{
    Mesh& square = MakeSquare();
    MakeMeshObject("plain", square, Vector3f(0, 0, 0));
    // A scale of -1 in x turns the winding round: the cross product of the first triangle becomes
    // (0, -4, 0) and would face down. The triangles have to be turned back for the upper side to
    // be hit.
    MeshCollider& mirrored = MakeMeshObject("mirrored", square, Vector3f(5, 0, 0), Vector3f(-1, 1, 1));
    RaycastHit hit;
    ASSERT_TRUE(HitsDown(Vector3f(0.5f, 3, 0.25f), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
    // The same point is tried from below. A miss here shows that only the front side counts, so
    // the hit from above says something about the facing.
    EXPECT_FALSE(Manager().Raycast(Ray(Vector3f(0.5f, -3, 0.25f), Vector3f(0, 1, 0)), 100.0f, hit, -1))
        << "a back face hit";
    // The object stands at x = 5, so 5.5 is the point -0.5 of the unmirrored square.
    ASSERT_TRUE(HitsDown(Vector3f(5.5f, 3, 0.25f), hit));
    EXPECT_EQ(hit.collider, &mirrored);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
    EXPECT_FALSE(Manager().Raycast(Ray(Vector3f(5.5f, -3, 0.25f), Vector3f(0, 1, 0)), 100.0f, hit, -1));
}

TEST_F(MeshColliderTest, AConvexColliderFallsOnADynamicBodyAndOneTriangleIsEnough)
{
    Mesh& cube = MakeCube();
    Mesh& square = MakeSquare();
    MeshCollider& ground = MakeMeshObject("ground", square, Vector3f(0, 0, 0), Vector3f(10, 1, 10));
    GameObject& falling = MakeObject("falling", Vector3f(0, 3, 0));
    Add<Rigidbody>(falling);
    MeshCollider& hull = Add<MeshCollider>(falling);
    // Convex is chosen before the mesh is given, so that the first shape made is already a hull
    // and not a triangle mesh.
    hull.SetConvex(true);
    hull.SetSharedMesh(PPtr<Mesh>(&cube));
    ASSERT_NE(hull.GetShape(), nullptr);
    ASSERT_NE(hull.GetShape()->isConvexMesh(), nullptr);
    // The fall of 2.5 metres takes about 0.7 seconds. With 10 steps to 0.2 seconds, 150 steps are
    // 3 seconds, which leaves time to come to rest. The centre then lies half a side, 0.5, above
    // the ground.
    Step(150);
    EXPECT_NEAR(TransformOf(falling).GetPosition().y, 0.5f, 0.03f) << "the hull did not land on the mesh";
    EXPECT_NE(ground.GetShape(), nullptr);

    Mesh& triangle = MakeMesh({Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0)}, {0, 1, 2});
    MeshCollider& single = MakeMeshObject("single", triangle, Vector3f(20, 0, 0));
    ASSERT_NE(single.GetShape(), nullptr);
    RaycastHit hit;
    // The point (0.2, 0.2) lies inside the triangle, since its coordinates add up to less than 1.
    // The corners are ordered so that it faces up.
    EXPECT_TRUE(HitsDown(Vector3f(20.2f, 1, 0.2f), hit));
}

TEST_F(MeshColliderTest, MeshesThatCannotBeCookedMakeNoShapeAndSaySo)
{
    testsupport::LogCapture log;
    Mesh& hidden = MakeSquare();
    hidden.SetIsReadable(false);
    // The scale of 2 forces a cooking of its own, which needs the vertices that the mesh no longer
    // lets be read.
    MeshCollider& unreadable = MakeMeshObject("unreadable", hidden, Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    EXPECT_EQ(unreadable.GetShape(), nullptr);
    EXPECT_TRUE(log.Contains("marked as non-accessible"));

    Mesh& lines = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)}, {});
    const UInt32 indices[4] = {0, 1, 2, 3};
    // Four indices make two lines and no triangle. There are vertices to work with, so the
    // topology is what gets this mesh refused.
    ASSERT_TRUE(lines.SetIndices(indices, 4, 0, kPrimitiveTopologyLines, kSetIndicesMarkCollisionDirty));
    MeshCollider& lined = MakeMeshObject("lines", lines, Vector3f(3, 0, 0));
    EXPECT_EQ(lined.GetShape(), nullptr);
    EXPECT_TRUE(log.Contains("non-triangle mesh"));

    // No mesh at all is no shape and no report.
    const size_t reports = log.Count();
    GameObject& empty = MakeObject("empty");
    EXPECT_EQ(Add<MeshCollider>(empty).GetShape(), nullptr);
    EXPECT_EQ(log.Count(), reports);
}

TEST_F(MeshColliderTest, ADeletedMeshTakesItsCollidersShapesWithIt)
{
    Mesh& square = MakeSquare();
    MeshCollider& plain = MakeMeshObject("plain", square, Vector3f(0, 0, 0));
    MeshCollider& scaled = MakeMeshObject("scaled", square, Vector3f(5, 0, 0), Vector3f(2, 1, 2));
    ASSERT_NE(plain.GetShape(), nullptr);
    ASSERT_NE(scaled.GetShape(), nullptr);
    // The mesh leaves the fixture's list before it is destroyed, or it would be freed a second
    // time. It must be in the list, as erasing the end iterator is undefined.
    m_Meshes.erase(std::find(m_Meshes.begin(), m_Meshes.end(), &square));
    DestroyObjectAndFree(&square);
    // Both kinds must let go: the collider without scale and the one that needed a scaled mesh.
    // The colliders themselves live on, only without a shape.
    EXPECT_EQ(plain.GetShape(), nullptr);
    EXPECT_EQ(scaled.GetShape(), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(HitsDown(Vector3f(0, 5, 0), hit));
}

TEST_F(MeshColliderTest, ACookedStreamMakesTheSameMeshAndABrokenOneNone)
{
    Mesh& cube = MakeCube();
    MemoryStream* cooked = CookMeshToStream(cube, false);
    ASSERT_NE(cooked, nullptr);
    ASSERT_GT(cooked->GetSize(), 0u);
    // The flag tells which type lies behind the untyped pointer: false is a triangle mesh, true a
    // hull. Cooking, loading and releasing must all be given the same one, and the cast below
    // relies on it.
    void* mesh = CreateMeshFromStream(false, *cooked);
    ASSERT_NE(mesh, nullptr);
    // Six faces of two triangles each make 12.
    EXPECT_EQ(static_cast<NxTriangleMesh*>(mesh)->getNbTriangles(), 12u);
    ReleaseKitMesh(false, mesh);

    // Every byte of the payload's checksum counts; a short stream is refused.
    testsupport::LogCapture log;
    std::vector<UInt8> bytes(cooked->GetData(), cooked->GetData() + cooked->GetSize());
    // Turns over a single bit in the middle and keeps the length, so only a check of the contents
    // can notice it.
    bytes[bytes.size() / 2] ^= 0x40;
    MemoryStream flipped(bytes.data(), static_cast<UInt32>(bytes.size()));
    EXPECT_EQ(CreateMeshFromStream(false, flipped), nullptr);
    MemoryStream shortened(cooked->GetData(), cooked->GetSize() - 5);
    EXPECT_EQ(CreateMeshFromStream(false, shortened), nullptr);
    EXPECT_EQ(CreateMeshFromStream(true, *cooked), nullptr) << "a triangle mesh read as a hull";
    EXPECT_GT(log.Count(), 0u);
    // Released at the end, because the copied bytes and the shortened stream above are both taken
    // from its data.
    ReleaseCookedStream(cooked);
}

TEST(MemoryStream, ReadsStopAtTheWrittenBytesAndOversizedWritesAreRefused)
{
    MemoryStream stream(64);
    stream.storeDword(0xA1B2C3D4u).storeFloat(2.5f);
    // Two values of four bytes each. The size counts the bytes written, not the capacity of 64.
    EXPECT_EQ(stream.GetSize(), 8u);
    EXPECT_EQ(stream.readDword(), 0xA1B2C3D4u);
    EXPECT_EQ(stream.readFloat(), 2.5f);
    // The capacity is 64, but nothing more was written.
    UInt8 buffer[4] = {7, 7, 7, 7};
    // A read past the end leaves the buffer as it was, here still 7, and does not move the read
    // position. A caller cannot tell from the buffer alone that nothing was read.
    stream.readBuffer(buffer, 4);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(stream.GetReadPosition(), 8u);

    // Growth past the first capacity keeps what was written.
    std::vector<UInt8> block(1000, 0x5A);
    stream.storeBuffer(block.data(), 1000);
    EXPECT_EQ(stream.GetSize(), 1008u);
    EXPECT_GE(stream.GetCapacity(), 1008u);
    // The block starts at byte 8, right behind the two values written first.
    EXPECT_EQ(std::memcmp(stream.GetData() + 8, block.data(), 1000), 0);

    testsupport::LogCapture log;
    // The block holds only 1000 bytes, so the size must be refused before anything is copied from
    // it. The refusal marks the stream as no longer good but leaves its 1008 bytes in place.
    stream.storeBuffer(block.data(), MemoryStream::kMaxSize);
    EXPECT_FALSE(stream.IsGood());
    EXPECT_EQ(stream.GetSize(), 1008u);
    EXPECT_TRUE(log.Contains("cannot grow beyond 2 GB"));

    const UInt8 borrowed[2] = {1, 2};
    // A stream over borrowed bytes can only be read. The write marks it as not good, yet the first
    // byte can still be read and is unchanged.
    MemoryStream reader(borrowed, 2);
    reader.storeByte(3);
    EXPECT_FALSE(reader.IsGood());
    EXPECT_EQ(reader.readByte(), 1);
}
